#pragma once

#include <istream>
#include <string>

// Reads a saved trace a line at a time, in constant memory: lines end in LF
// or in CRLF, the same way throughout, as the first line sets. Anything that
// cannot be a line of text ends the reading with a reason.
class LineSource {
public:
    static constexpr std::size_t kLongestLine = 4096;

    enum class Status {
        kLine,
        kEnd,
        kUnreadable,     // the stream failed; `reason` says why
        kNotText,        // a NUL byte, or a line longer than kLongestLine
        kMixedLineEnds,  // a line that ends otherwise than the first
        kUnfinished,     // the last line has no line end
    };

    explicit LineSource(std::istream& in);

    // The next line, without its line end, in `line`.
    Status next(std::string& line);

    [[nodiscard]] int lineNumber() const { return m_lineNumber; }
    [[nodiscard]] bool endsInCrlf() const { return m_endsInCrlf; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }

private:
    bool refill();

    std::istream& m_in;
    char m_buffer[1 << 16];
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    int m_lineNumber = 0;
    bool m_endsInCrlf = false;
    std::string m_reason;
};
