/*
 * Turns the arguments into one action, with an optional seed and encoding, or into a problem text.
 * The constructor walks the arguments once and compares each with a small table of valued options,
 * whose entries point to takeSeed or takeEncoding; these store the value, or set m_problem and
 * return false. The first error ends the walk, so m_problem describes that one. Messages are
 * translated as they are built, so Translation::setUp has to run before a CommandLine is made.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

#include "Seed.h"
#include "Translation.h"

using Translation::tr;

// Initialized before main calls Translation::setUp, so the text is passed to tr when it is
// printed, not here.
const char* const CommandLine::kUsage = Translation::translatable(
    "Usage: cardgame [--seed N] [--encoding cp949|utf-8] [--help] [--version]");

const char* const CommandLine::kHelp = Translation::translatable(
    "Usage: cardgame [--seed N] [--encoding cp949|utf-8] [--help] [--version]\n"
    "Play the opening of a two-player card game and trace its own workings: every\n"
    "card made, every link made or broken on a stack, and every finished stage.\n"
    "Each player then chooses a card of the hand by its position, 1 to 6, on\n"
    "standard input; the higher number attacks first.\n"
    "\n"
    "  --seed N   deal as if the clock had said N (a whole number from 0 to\n"
    "             18446744073709551615); the same seed deals the same cards with\n"
    "             the same C library. Without it the deal follows the clock.\n"
    "  --encoding ENC\n"
    "             write the Korean texts in ENC: cp949 (the default, as a Korean\n"
    "             Windows console shows them; also euc-kr) or utf-8 (also utf8),\n"
    "             for a terminal that reads UTF-8. Every other byte is the same.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the game was decided, 1 when the input ended before both\n"
    "players chose, 2 when the game could not do its job or the command line is\n"
    "wrong.\n");

namespace {

// An option that takes a value, as "--name value" or "--name=value".
struct ValuedOption {
    std::string name;
    const char* missingValue;
    bool (CommandLine::*take)(const std::string& value);
};

}  // namespace

// Every argument is read before anything is answered, so that a stray one
// is a usage error wherever it stands, before or after --help and
// --version. A later --seed or --encoding overrides an earlier one.
CommandLine::CommandLine(int argc, const char* const* argv) {
    const ValuedOption valued[] = {
        {"--seed", Translation::translatable("option '{1}' requires a number"),
         &CommandLine::takeSeed},
        {"--encoding", Translation::translatable("option '{1}' requires cp949 or utf-8"),
         &CommandLine::takeEncoding}};
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc && m_action != Action::kUsageError; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        bool known = false;
        for (const ValuedOption& option : valued) {
            std::optional<std::string> value;
            if (argument == option.name) {
                known = true;
                if (i + 1 == argc) {
                    m_problem = tr(option.missingValue, {option.name});
                    m_action = Action::kUsageError;
                } else {
                    // The next argument is consumed whatever it looks like: --seed --help hands
                    // --help to takeSeed. argument still holds the option's name, so the remaining
                    // table entries do not match it.
                    value = argv[++i];
                }
            } else if (argument.rfind(option.name + "=", 0) == 0) {
                known = true;
                // For --seed=42 the name has 6 characters, so the value starts at index 7 and is
                // 42. --seed= gives an empty value, which still goes to takeSeed instead of
                // counting as missing.
                value = argument.substr(option.name.size() + 1);
            }
            if (value && !(this->*option.take)(*value)) {
                m_action = Action::kUsageError;
            }
        }
        if (!known) {
            // Searching back from position 0 tests the first character alone. A lone - is
            // therefore an unrecognized option, while an empty argument is an unexpected one.
            m_problem = argument.rfind('-', 0) == 0 ? tr("unrecognized option '{1}'", {argument})
                                                    : tr("unexpected argument '{1}'", {argument});
            m_action = Action::kUsageError;
        }
    }
    // A usage error keeps its place over both flags, and --version --help gives kHelp in either
    // order.
    if (m_action != Action::kUsageError && (help || version)) {
        m_action = help ? Action::kHelp : Action::kVersion;
    }
}

bool CommandLine::takeSeed(const std::string& value) {
    m_seed = Seed::parse(value);
    if (!m_seed) {
        m_problem = tr("invalid seed '{1}': give a whole number from 0 to {2}",
                       {value, std::to_string(Seed::kLargest)});
        return false;
    }
    return true;
}

// Names as iconv and a locale spell them, in any case.
bool CommandLine::takeEncoding(const std::string& value) {
    std::string name = value;
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // CP949 extends EUC-KR, so both names select the same texts.
    if (name == "cp949" || name == "euc-kr" || name == "euckr") {
        m_encoding = TextEncoding::kCp949;
    } else if (name == "utf-8" || name == "utf8") {
        m_encoding = TextEncoding::kUtf8;
    } else {
        m_problem = tr("invalid encoding '{1}': give cp949 or utf-8", {value});
        return false;
    }
    return true;
}
