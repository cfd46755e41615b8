/*
 * Turns the arguments into a command, its files and the options' values, or into a usage error
 * with at most one message. The constructor walks the arguments once, handing options that take a
 * value to takeOption, which moves the shared index past a value it consumes. Whether an option
 * suits the command is tested after that walk, since the command may stand after its options. The
 * action doubles as the error state: fail sets it, the walk stops on it, and --help or --version
 * is granted after the other tests have passed.
 */
#include "TraceCommandLine.h"

#include <algorithm>

#include "Seed.h"
#include "Translation.h"

using Translation::tr;

// This text and kHelp restate by hand what the constructor and takeOption accept, so a change to
// an option or to a number of files has to be made in all of these places.
const char* const TraceCommandLine::kUsage = Translation::translatable(
    "usage: cardgame-trace check [--seed N] [--choices P1,P2] [--format table|csv|json] "
    "[FILE...] | text [--code] [FILE] | dot|html [FILE] | html ORIGINAL CHANGED | "
    "compare ORIGINAL CHANGED | "
    "record -o FILE [--input FILE] -- PROGRAM [ARGUMENT...]");

const char* const TraceCommandLine::kHelp = Translation::translatable(
    "usage: cardgame-trace check [--seed N] [--choices P1,P2] [--format table|csv|json]\n"
    "                            [FILE...]\n"
    "       cardgame-trace text [--code] [FILE]\n"
    "       cardgame-trace dot|html [FILE]\n"
    "       cardgame-trace html ORIGINAL CHANGED\n"
    "       cardgame-trace compare ORIGINAL CHANGED\n"
    "       cardgame-trace record -o FILE [--input FILE] -- PROGRAM [ARGUMENT...]\n"
    "Read back a trace that cardgame wrote.\n"
    "  check  exit 0 when the saved trace keeps the game's rules, else name the first\n"
    "         rule broken and its line and exit 1. Given several files, --seed,\n"
    "         --choices or --format, a report: one line per file and a count of each\n"
    "         verdict, e.g. for a class's runs:\n"
    "         cardgame-trace check --seed 42 --choices 2,5 runs/*.txt\n"
    "    --seed N  each run must also be the deal of seed N, as the Linux program or\n"
    "              the Windows programs deal it (cardgame --seed N)\n"
    "    --choices P1,P2\n"
    "              say of each run whether its players chose the positions P1 and\n"
    "              P2 (each 1 to 6), as they were asked to\n"
    "    --format table|csv|json\n"
    "              the verdicts as a table for people (the default), as CSV for a\n"
    "              spreadsheet, or as a JSON array of one object per file\n"
    "  text   the trace in UTF-8, each pointer followed by the card it names\n"
    "    --code    each line followed by where the game's code wrote it: the calls\n"
    "              that led to the statement, innermost first, as file:line and\n"
    "              function, and the statements that ran before it unprinted\n"
    "  dot    a Graphviz graph of both players' stacks, e.g.\n"
    "         cardgame-trace dot my-run.txt | dot -Tsvg > my-stacks.svg\n"
    "  html   one self-contained web page that steps through the run line by line,\n"
    "         drawing both stacks and hands as they change, e.g.\n"
    "         cardgame-trace html my-run.txt > my-run.html\n"
    "         Given ORIGINAL too, the page of CHANGED also says at each line how it\n"
    "         departs from ORIGINAL there, as compare does, e.g.\n"
    "         cardgame-trace html original.txt changed.json > changed.html\n"
    "  compare  how CHANGED, a run of a changed game, departs from ORIGINAL, a run\n"
    "         of the same seed and input: first the line where they part, then each\n"
    "         difference by what it means (pushes, copies, cards freed, lines of its\n"
    "         own, a run cut short), at its line and counted, e.g.\n"
    "         cardgame-trace compare original.txt changed.txt\n"
    "         ORIGINAL and CHANGED may each be a trace or a recording. text, dot and\n"
    "         html read a recording too: text --code writes its program's own calls\n"
    "         and statements after each line, and how the run ended; html shows\n"
    "         them beside each line, in the program's own code.\n"
    "  record   plays PROGRAM, any build of the game, under GDB and records the run\n"
    "         in FILE: its output, and for each line the calls that wrote it and the\n"
    "         statements that ran before it, with the program's own source. The\n"
    "         player plays as usual, or the choices come from --input FILE. A run\n"
    "         is stopped after 20000 lines or 100000 statements, e.g.\n"
    "         cardgame-trace record -o changed.json -- build-changed/cardgame --seed 42\n"
    "FILE is a trace the game wrote (its Korean texts in CP949 or UTF-8, LF or CRLF\n"
    "line ends, or as Windows saves text: UTF-8 or UTF-16 after a byte-order mark);\n"
    "standard input when it is missing or \"-\"; \"--\" ends the options.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Exit status: 0 consistent (in a report, also re-saved: the genuine run read\n"
    "through an editor's damage), 1 a rule is broken (in a report, also a game left\n"
    "unfinished), 2 no trace, unreadable input, lost output, no memory or a wrong\n"
    "command line; of several files, the worst. compare: 0 when the runs do not\n"
    "differ (pointer values aside), 1 when they do, 2 when one cannot be read.\n"
    "record: 0 recorded to the program's end, 1 stopped at a limit, 2 nothing\n"
    "recorded.\n");

namespace {

// The match is exact and case-sensitive. A command added here also needs its number of files in
// the constructor's `usable` test, where it would otherwise be held to one at most.
bool isCommand(const std::string& word) {
    return word == "check" || word == "text" || word == "dot" || word == "html" ||
           word == "compare" || word == "record";
}

}  // namespace

TraceCommandLine::TraceCommandLine(int argc, const char* const* argv) {
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    std::vector<std::string> operands;
    // Index 0 is the program's name. The walk ends at the first usage error, and takeOption may
    // advance i past an option's value.
    for (int i = 1; i < argc && m_action != Action::kUsageError; ++i) {
        const std::string argument = argv[i];
        // rfind with position 0 tests just the first character. An empty argument therefore counts
        // as an operand, as does "-", which stands for standard input.
        if (optionsEnded || argument == "-" || argument.rfind('-', 0) != 0) {
            operands.push_back(argument);
        } else if (argument == "--") {
            // A second "--" is an operand, because optionsEnded is tested first. In `record -o f
            // -- prog --seed 42` this keeps --seed for the program.
            optionsEnded = true;
        } else if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--code") {
            m_code = true;
        } else if (!takeOption(argument, argc, argv, i)) {
            // The option is unknown. The empty problem leaves the explanation to the usage line.
            fail("");
        }
    }
    if (m_action == Action::kUsageError) {
        return;
    }
    // The first operand is the command even when options stand before it, as in `--seed 42 check
    // a.txt`.
    if (!operands.empty()) {
        m_command = operands.front();
        m_files.assign(operands.begin() + 1, operands.end());
    }
    const bool checking = m_command == "check";
    const bool comparing = m_command == "compare";
    const bool recording = m_command == "record";
    // check and record take any number of operands here, compare exactly two, html up to two, text
    // and dot up to one.
    const bool usable = !operands.empty() && isCommand(m_command) &&
                        (checking || recording ||
                         (comparing             ? m_files.size() == 2
                          : m_command == "html" ? m_files.size() <= 2
                                                : m_files.size() <= 1));
    // --help and --version may stand without a command, but a wrong command or number of files
    // beside them is still an error.
    if (!usable && !(operands.empty() && (help || version))) {
        fail("");
    } else if (recording && !help && !version && (m_output.empty() || m_files.empty())) {
        // For record, m_files holds the program and its arguments, so an empty list means no
        // program was named. Help or version lifts this demand.
        fail(tr("record needs -o FILE and, after --, the program to run"));
    } else if (!recording && (!m_output.empty() || !m_input.empty())) {
        // takeOption refuses an empty file name, so a non-empty string is enough to show that the
        // option was given.
        fail(tr("-o and --input go with record"));
    } else if (!checking && (m_seed || m_choices || m_formatGiven)) {
        // A format of table equals the default, so m_formatGiven is what tells that --format was
        // used.
        fail(tr("--seed, --choices and --format go with check"));
    } else if (m_code && m_command != "text") {
        fail(tr("--code goes with text"));
    } else if (!recording && std::count(m_files.begin(), m_files.end(), "-") > 1) {
        // Record is exempt: a "-" among its operands is an argument of the program it plays.
        fail(tr("standard input (\"-\") can be read only once"));
    } else if (m_command == "html" && m_files.size() == 2 && m_files[1] == "-") {
        fail(tr("html reads CHANGED twice: give it as a file, not as \"-\""));
    } else if (help || version) {
        // This comes last, so a misplaced option outranks --help, and --help outranks --version.
        m_action = help ? Action::kHelp : Action::kVersion;
    }
    // The default is added after the tests because record has to see an empty list when no program
    // was given.
    if (m_files.empty()) {
        m_files.emplace_back("-");
    }
}

// --seed N, --choices P1,P2, --format F, -o FILE and --input FILE, also
// written --seed=N and so on; a later one overrides an earlier one.
bool TraceCommandLine::takeOption(const std::string& argument, int argc, const char* const* argv,
                                  int& i) {
    std::string name = argument;
    std::optional<std::string> value;
    // The first '=' splits, so --input=a=b gives the value "a=b". An empty value, as in --seed=,
    // still counts as given and does not draw in the next argument.
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
    }
    const bool isFile = name == "-o" || name == "--input";
    if (name != "--seed" && name != "--format" && name != "--choices" && !isFile) {
        // False means the name is unknown. A known option with a bad value returns true, having
        // already reported its own problem.
        return false;
    }
    if (!value) {
        if (i + 1 == argc) {
            fail(name == "--seed"      ? tr("option '{1}' requires a number", {name})
                 : name == "--choices" ? tr("option '{1}' requires two positions", {name})
                 : isFile              ? tr("option '{1}' requires a file", {name})
                                       : tr("option '{1}' requires table, csv or json", {name}));
            return true;
        }
        // The next argument is taken whatever it looks like, so `-o --` names a file "--".
        // Advancing the caller's index keeps it from being read again as an argument of its own.
        value = argv[++i];
    }
    if (name == "--choices") {
        m_choices = choicesIn(*value);
        if (!m_choices) {
            fail(tr("invalid choices '{1}': give two positions from 1 to 6, as 2,5", {*value}));
        }
        return true;
    }
    if (isFile) {
        // An empty name is refused because the empty string stands for "not given" in both
        // m_output and m_input.
        if (value->empty()) {
            fail(tr("option '{1}' requires a file", {name}));
        }
        (name == "-o" ? m_output : m_input) = *value;
        return true;
    }
    if (name == "--seed") {
        m_seed = Seed::parse(*value);
        if (!m_seed) {
            fail(tr("invalid seed '{1}': give a whole number from 0 to {2}",
                    {*value, std::to_string(Seed::kLargest)}));
        }
        return true;
    }
    m_formatGiven = true;
    if (*value == "table") {
        m_format = Format::kTable;
    } else if (*value == "csv") {
        m_format = Format::kCsv;
    } else if (*value == "json") {
        m_format = Format::kJson;
    } else {
        fail(tr("invalid format '{1}': give table, csv or json", {*value}));
    }
    return true;
}

// "2,5": a position from 1 to 6 for each player, nothing else.
std::optional<CheckReport::Choices> TraceCommandLine::choicesIn(const std::string& text) {
    // The length is tested first, which makes the three indexings valid. "2, 5" fails on its
    // length and "0,5" on its first digit.
    if (text.size() != 3 || text[1] != ',' || text[0] < '1' || text[0] > '6' || text[2] < '1' ||
        text[2] > '6') {
        return std::nullopt;
    }
    // Digits have consecutive codes in C++, so "2,5" becomes 2 and 5, still counted from 1.
    return CheckReport::Choices{text[0] - '0', text[2] - '0'};
}

// Keeps the first problem: later calls change nothing, so a general failure cannot replace a
// precise message.
void TraceCommandLine::fail(const std::string& problem) {
    if (m_action != Action::kUsageError) {
        m_problem = problem;
        m_action = Action::kUsageError;
    }
}
