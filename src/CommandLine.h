#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "GameText.h"

// What the game was asked to do on its command line: --help, --version, or
// a game, dealt from --seed N as if the clock had said N and written in the
// encoding --encoding names. Any other
// argument, wherever it stands, is a usage error; --help outranks
// --version.
class CommandLine {
public:
    enum class Action { kPlay, kHelp, kVersion, kUsageError };

    CommandLine(int argc, const char* const* argv);

    [[nodiscard]] Action action() const { return m_action; }
    // The seed given with --seed, if any.
    [[nodiscard]] std::optional<std::uint64_t> seed() const { return m_seed; }
    // The encoding given with --encoding, if any.
    [[nodiscard]] std::optional<TextEncoding> encoding() const { return m_encoding; }
    // What is wrong with the command line, for a usage error.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

    static const char* const kUsage;
    static const char* const kHelp;

private:
    bool takeSeed(const std::string& value);
    bool takeEncoding(const std::string& value);

    Action m_action = Action::kPlay;
    std::optional<std::uint64_t> m_seed;
    std::optional<TextEncoding> m_encoding;
    std::string m_problem;
};
