#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "TraceSummary.h"

// Reads a saved trace a line at a time, in constant memory: lines end in LF
// or in CRLF, the same way throughout, as the first line sets. Anything that
// cannot be a line of text ends the reading with a reason. A file that
// begins with a byte-order mark, as Windows' editors and shells save text,
// is read as the text it holds: UTF-8 after its mark, and UTF-16 converted
// to UTF-8.
class LineSource {
public:
    // The longest line, without its line end.
    static constexpr std::size_t kLongestLine = 4096;

    enum class Status {
        kLine,
        kEnd,
        kUnreadable,     // the stream failed; `reason` says why
        kNulByte,        // the line holds a NUL byte
        kLineTooLong,    // the line is longer than kLongestLine
        kMixedLineEnds,  // a line that ends otherwise than the first
        kUnfinished,     // the last line has no line end
    };

    // What an editor, a terminal or a transfer did to a saved trace, read
    // through: the first line of each kind of damage, 0 for none.
    struct Damage {
        std::int64_t tabsBecameSpaces = 0;
        std::int64_t spacesBecameTabs = 0;
        std::int64_t trailingTabsTrimmed = 0;
        std::int64_t trailingSpacesAdded = 0;
        std::int64_t lineEndsMixed = 0;
        std::int64_t emptyLinesAtTheEnd = 0;
        bool lastLineEndLost = false;
        [[nodiscard]] bool any() const {
            return tabsBecameSpaces != 0 || spacesBecameTabs != 0 || trailingTabsTrimmed != 0 ||
                   trailingSpacesAdded != 0 || lineEndsMixed != 0 || emptyLinesAtTheEnd != 0 ||
                   lastLineEndLost;
        }
    };

    // Lines are numbered from `linesBefore` + 1.
    explicit LineSource(std::istream& in, std::int64_t linesBefore = 0);

    // From now on, each line is read as the game wrote it through what an
    // editor does to a saved text: tabs between a row's cards turned into
    // spaces or trimmed at its end, the spaces of a push or a draw line
    // turned into tabs, spaces added at a line's end, line ends of both
    // kinds, empty lines added at the end and the last line end lost.
    void readThroughDamage() { m_throughDamage = true; }
    [[nodiscard]] const Damage& damage() const { return m_damage; }

    // The next line, without its line end, in `line`.
    Status next(std::string& line);

    // The number of the line `next` last returned or stopped at.
    [[nodiscard]] std::int64_t lineNumber() const { return m_lineNumber; }
    [[nodiscard]] bool endsInCrlf() const { return m_endsInCrlf; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }
    // Known once the first line has been asked for.
    [[nodiscard]] SavedAs savedAs() const { return m_savedAs; }

private:
    // The next line as it stands in the input.
    Status nextAsSaved(std::string& line);
    // The line as the game wrote it, the damage found in it kept.
    void repair(std::string& line);
    bool refill();
    // Up to `size` bytes from the stream; 0 at its end, or when it failed,
    // with the reason kept.
    std::size_t readSome(char* into, std::size_t size);
    // Reads the byte-order mark, if any, at the start of the buffer.
    void readMark();
    bool refillFromUtf16();
    [[nodiscard]] char32_t utf16UnitAt(std::size_t at) const;
    void appendUtf8(char32_t letter);

    static constexpr std::size_t kBufferSize = 1 << 16;

    std::istream& m_in;
    // On the heap, so that a source on the stack is small: under a tight
    // limit on the address space the stack may not grow by the buffer's
    // size where the heap, which says when it cannot, still can.
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
    std::int64_t m_lineNumber;
    bool m_firstLine = true;
    bool m_endsInCrlf = false;
    std::string m_reason;
    SavedAs m_savedAs = SavedAs::kAsWritten;
    bool m_markRead = false;
    // UTF-16 read but not yet converted to UTF-8 in the buffer, once a
    // UTF-16 mark is read.
    std::vector<char> m_utf16;
    std::size_t m_utf16Size = 0;
    bool m_inputEnded = false;
    bool m_throughDamage = false;
    Damage m_damage;
    // Empty lines read ahead, to know whether only the end follows them,
    // and the line read after them.
    std::int64_t m_emptyAhead = 0;
    bool m_afterEmpty = false;
    Status m_afterEmptyStatus = Status::kEnd;
    std::string m_afterEmptyLine;
};
