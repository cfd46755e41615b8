// cardgame-trace: reads back a saved trace of the card game.
//   check [FILE]  exit 0 when the trace keeps the game's rules, else 1 and
//                 the first rule broken with its line number
//   text [FILE]   the trace in UTF-8, each pointer followed by its card
//   dot [FILE]    a Graphviz graph of both players' stacks
//   html [FILE]   a web page that steps through the run
// Standard input when FILE is missing or "-". Status 2 for input that is
// not a trace or cannot be read, for a bad command line, when the output
// cannot be written and when memory runs out; always with one line on
// standard error.
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "AnnotatedText.h"
#include "DescriptorOutput.h"
#include "StackGraph.h"
#include "StepPage.h"
#include "TraceChecker.h"

namespace {

constexpr int kConsistent = 0;
constexpr int kInconsistent = 1;
constexpr int kUnusable = 2;

constexpr char kUsage[] = "usage: cardgame-trace check|text|dot|html [FILE]";

constexpr char kHelp[] =
    "usage: cardgame-trace check|text|dot|html [FILE]\n"
    "Read back a trace that cardgame wrote.\n"
    "  check  exit 0 when the saved trace keeps the game's rules, else name the first\n"
    "         rule broken and its line and exit 1\n"
    "  text   the trace in UTF-8, each pointer followed by the card it names\n"
    "  dot    a Graphviz graph of both players' stacks, e.g.\n"
    "         cardgame-trace dot my-run.txt | dot -Tsvg > my-stacks.svg\n"
    "  html   one self-contained web page that steps through the run line by line,\n"
    "         drawing both stacks and hands as they change, e.g.\n"
    "         cardgame-trace html my-run.txt > my-run.html\n"
    "FILE is a trace the game wrote (its Korean texts in CP949 or UTF-8, LF or CRLF\n"
    "line ends); standard input when it is missing or \"-\".\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Exit status: 0 consistent, 1 a rule is broken, 2 no trace, unreadable input,\n"
    "lost output, no memory or a wrong command line.\n";

// What a message calls standard input, where it would name a file.
constexpr char kStandardInput[] = "standard input";

// Written without allocating: there may be no memory left for it.
[[noreturn]] void reportOutOfMemory() {
    std::fputs("cardgame-trace: out of memory: ", stderr);
    std::fputs(std::strerror(ENOMEM), stderr);
    std::fputs("\n", stderr);
    std::_Exit(kUnusable);
}

std::string describe(const TraceSummary& summary) {
    std::string text = std::to_string(summary.lineCount) + " lines";
    if (summary.endedBeforePlayer != 0) {
        return text + "; the input ended before player " +
               std::to_string(summary.endedBeforePlayer) + " chose";
    }
    const int number1 = *summary.chosenNumbers[0];
    const int number2 = *summary.chosenNumbers[1];
    return text + "; player 1 chose " + std::to_string(number1) + ", player 2 chose " +
           std::to_string(number2) + "; player " + (number1 > number2 ? "1" : "2") +
           " attacks first";
}

// Lost output outweighs whatever the trace was found to be: the reading
// stopped there, and what was written is not what was asked for.
int report(const TraceVerdict& verdict, const std::string& source, DescriptorOutput& output) {
    if (!output.flush()) {
        std::cerr << "cardgame-trace: cannot write to standard output: "
                  << std::strerror(output.error()) << '\n';
        return kUnusable;
    }
    switch (verdict.status) {
        case TraceVerdict::Status::kConsistent:
            return kConsistent;
        case TraceVerdict::Status::kInconsistent:
            std::cerr << "cardgame-trace: " << source << ": line " << verdict.line << ": "
                      << verdict.message << '\n';
            return kInconsistent;
        case TraceVerdict::Status::kNotATrace:
        case TraceVerdict::Status::kStopped:
            break;
    }
    std::cerr << "cardgame-trace: " << source << ": "
              << (verdict.line > 0 ? "line " + std::to_string(verdict.line) + ": " : "")
              << verdict.message << '\n';
    return kUnusable;
}

int run(const std::string& command, std::istream& in, const std::string& source) {
    DescriptorOutput output(STDOUT_FILENO);
    std::ostream& out = output.stream();
    TraceChecker checker;
    if (command == "text") {
        AnnotatedText text(checker, out);
        checker.observeLines([&text, &output](const std::string& line, const TraceStep&) {
            text.write(line);
            return output.error() == 0;
        });
        return report(checker.check(in), source, output);
    }
    if (command == "html") {
        AnnotatedText text(checker, out);
        StepPage page(text);
        checker.observeLines([&page](const std::string& line, const TraceStep& step) {
            page.add(line, step);
            return true;
        });
        const TraceVerdict verdict = checker.check(in);
        if (verdict.status == TraceVerdict::Status::kConsistent) {
            page.write(out, verdict.summary, source == kStandardInput ? "" : source);
        }
        return report(verdict, source, output);
    }
    const TraceVerdict verdict = checker.check(in);
    if (verdict.status == TraceVerdict::Status::kConsistent) {
        if (command == "check") {
            out << "consistent: " << describe(verdict.summary) << '\n';
        } else {
            StackGraph(verdict.summary).write(out);
        }
    }
    return report(verdict, source, output);
}

int answer(const std::string& text) {
    DescriptorOutput output(STDOUT_FILENO);
    output.stream() << text;
    return report(TraceVerdict{}, "", output);
}

bool isCommand(const std::string& word) {
    return word == "check" || word == "text" || word == "dot" || word == "html";
}

// Every argument is read before anything is answered, as by the game: a
// stray one is a usage error wherever it stands, and --help outranks
// --version.
int runCommandLine(int argc, char** argv) {
    bool help = false;
    bool version = false;
    bool unknownOption = false;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            unknownOption = true;
        } else {
            operands.push_back(argument);
        }
    }
    const bool usable =
        !unknownOption && operands.size() <= 2 && (operands.empty() || isCommand(operands[0]));
    if (usable && help) {
        return answer(kHelp);
    }
    if (usable && version) {
        return answer("cardgame-trace " CARDGAME_VERSION "\n");
    }
    if (!usable || operands.empty()) {
        std::cerr << kUsage << " (cardgame-trace --help tells more)\n";
        return kUnusable;
    }
    const std::string& command = operands[0];
    const std::string path = operands.size() == 2 ? operands[1] : "-";
    if (path == "-") {
        return run(command, std::cin, kStandardInput);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno == ENOMEM) {
            reportOutOfMemory();
        }
        std::cerr << "cardgame-trace: cannot open " << path << ": " << std::strerror(errno) << '\n';
        return kUnusable;
    }
    return run(command, file, path);
}

}  // namespace

// A failed allocation ends the program at once: with no memory left, even
// the exception that would report it may not be thrown.
int main(int argc, char** argv) {
    std::set_new_handler(reportOutOfMemory);
#ifdef _WIN32
    // Bytes as they are, as on Linux: a trace's CR and a byte 0x1a are its
    // own, and what is written ends its lines in LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        std::ios::sync_with_stdio(false);
        return runCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    }
}
