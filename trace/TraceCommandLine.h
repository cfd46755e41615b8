#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CheckReport.h"

// What cardgame-trace was asked to do: a command and its files, or --help
// or --version. Every argument is read before anything is answered, as by
// the game: a stray one is a usage error wherever it stands, --help
// outranks --version, and "--" ends the options.
class TraceCommandLine {
public:
    enum class Action { kRun, kHelp, kVersion, kUsageError };
    using Format = CheckReport::Format;

    TraceCommandLine(int argc, const char* const* argv);

    [[nodiscard]] Action action() const { return m_action; }
    // check, text, dot, html, compare or record.
    [[nodiscard]] const std::string& command() const { return m_command; }
    // The files in the order given, "-" for standard input; "-" alone when
    // none was given; two, the original's run first, for compare and for
    // html of a changed run held against the original's; the
    // program and its arguments for record.
    [[nodiscard]] const std::vector<std::string>& files() const { return m_files; }
    // With check: the seed whose deal the runs must be.
    [[nodiscard]] std::optional<std::uint64_t> seed() const { return m_seed; }
    // With check: the positions each player was asked to choose, from 1.
    [[nodiscard]] const std::optional<CheckReport::Choices>& choices() const { return m_choices; }
    // With check: how the verdicts are written.
    [[nodiscard]] Format format() const { return m_format; }
    // With check: a report, a row per file, rather than the one line of a
    // single file: for several files, a seed, choices or a format.
    [[nodiscard]] bool wantsReport() const {
        return m_files.size() > 1 || m_seed || m_choices || m_formatGiven;
    }
    // With record: where the recording goes, and where the program's
    // standard input comes from (empty for standard input).
    [[nodiscard]] const std::string& output() const { return m_output; }
    [[nodiscard]] const std::string& input() const { return m_input; }
    // With text: each line followed by where the game's code wrote it.
    [[nodiscard]] bool wantsCode() const { return m_code; }
    // What is wrong, for a usage error: empty where the usage line says it.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

    static const char* const kUsage;
    static const char* const kHelp;

private:
    bool takeOption(const std::string& argument, int argc, const char* const* argv, int& i);
    static std::optional<CheckReport::Choices> choicesIn(const std::string& text);
    void fail(const std::string& problem);

    Action m_action = Action::kRun;
    std::string m_command;
    std::vector<std::string> m_files;
    std::optional<std::uint64_t> m_seed;
    std::optional<CheckReport::Choices> m_choices;
    Format m_format = Format::kTable;
    bool m_formatGiven = false;
    bool m_code = false;
    std::string m_output;
    std::string m_input;
    std::string m_problem;
};
