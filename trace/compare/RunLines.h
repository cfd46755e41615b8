#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// A whole run of the game, or of a changed build of it, as its lines: read
// as leniently as any text, since a changed game may write anything, but
// within bounds, since a program that never ends writes without any.
class RunLines {
public:
    // More lines than any run of the game writes by far, so that a run with
    // a line of its own in every loop still fits.
    static constexpr std::int64_t kMostLines = 200000;

    // Why a run could not be read, and at which line; 0 for the whole input.
    struct Problem {
        std::int64_t line = 0;
        std::string message;
    };

    // The lines without their line ends, of a trace or of the output a
    // recording holds; nothing, with `problem` saying why, where the input
    // cannot be read, holds a NUL byte or a line too long for a trace, has
    // more than kMostLines lines, or begins as a recording and is none.
    static std::optional<RunLines> read(std::istream& in, Problem& problem);

    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(m_lines.size()); }
    // Line `number`, counted from 1.
    [[nodiscard]] const std::string& line(std::int64_t number) const {
        return m_lines[static_cast<std::size_t>(number - 1)];
    }
    // Of a recording whose program did not exit by itself, how it stopped:
    // "with SIGSEGV (Segmentation fault) in ..."; else empty.
    [[nodiscard]] const std::string& howItStopped() const { return m_howItStopped; }

private:
    static std::optional<RunLines> readText(std::istream& in, Problem& problem);

    std::vector<std::string> m_lines;
    std::string m_howItStopped;
};
