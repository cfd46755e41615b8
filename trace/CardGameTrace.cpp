// cardgame-trace: reads back a saved trace of the card game.
//   check [FILE...]  exit 0 when the trace keeps the game's rules, else 1 and
//                 the first rule broken with its line number; of several
//                 files, or with --seed or --format, a report with a
//                 verdict on each and the worst status; with --seed N, each
//                 run must also be the deal of seed N
//   text [FILE]   the trace in UTF-8, each pointer followed by its card
//   dot [FILE]    a Graphviz graph of both players' stacks
//   html [FILE]   a web page that steps through the run
//   html ORIGINAL CHANGED
//                 the page of CHANGED, saying at each line how it departs
//                 from ORIGINAL there
//   compare ORIGINAL CHANGED
//                 how a changed game's run departs from the original's, by
//                 what its lines mean; exit 0 when they do not differ,
//                 pointer values aside, else 1
//   record -o FILE [--input FILE] -- PROGRAM [ARGUMENT...]
//                 plays any build of the game under GDB and records the run
// Standard input when FILE is missing or "-". Status 2 for input that is
// not a trace or cannot be read, for a bad command line, when the output
// cannot be written and when memory runs out; always with one line on
// standard error.
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AnnotatedText.h"
#include "CheckReport.h"
#include "CodeJson.h"
#include "CodeText.h"
#include "DescriptorOutput.h"
#include "RecordedCode.h"
#include "Recording.h"
#include "RecordingText.h"
#include "RunComparison.h"
#include "RunLines.h"
#include "RunMeaning.h"
#ifndef _WIN32
#include "RunRecorder.h"
#endif
#include "StackGraph.h"
#include "StepPage.h"
#include "TraceChecker.h"
#include "TraceCommandLine.h"
#include "TraceFile.h"
#include "Translation.h"
#ifdef _WIN32
#include "WindowsArguments.h"
#endif

using Translation::tr;

namespace {

constexpr int kConsistent = 0;
constexpr int kInconsistent = 1;
constexpr int kUnusable = 2;

// What a message calls standard input, where it would name a file.
constexpr char kStandardInput[] = "-";

std::string shownName(const std::string& source) {
    return CheckReport::tableName(source);
}

// Written without allocating: there may be no memory left for it.
[[noreturn]] void reportOutOfMemory() {
    std::fputs(tr("cardgame-trace: out of memory: "), stderr);
    std::fputs(std::strerror(ENOMEM), stderr);
    std::fputs("\n", stderr);
    std::_Exit(kUnusable);
}

void reportLostOutput(const DescriptorOutput& output) {
    std::cerr << "cardgame-trace: "
              << tr("cannot write to standard output: {1}", {std::strerror(output.error())})
              << '\n';
}

// The message, and how the file was saved where it was not as written.
std::string withHowSaved(const std::string& message, const TraceSummary& summary) {
    const std::string howSaved = CheckReport::howSaved(summary.savedAs);
    return howSaved.empty() ? message : message + "; " + howSaved;
}

std::string describe(const TraceSummary& summary) {
    return tr("{1} lines; {2}", {std::to_string(summary.lineCount), CheckReport::outcome(summary)});
}

// Lost output outweighs whatever the trace was found to be: the reading
// stopped there, and what was written is not what was asked for.
int report(const TraceVerdict& verdict, const std::string& source, DescriptorOutput& output) {
    if (!output.flush()) {
        reportLostOutput(output);
        return kUnusable;
    }
    switch (verdict.status) {
        case TraceVerdict::Status::kConsistent:
            return kConsistent;
        case TraceVerdict::Status::kInconsistent:
            std::cerr << "cardgame-trace: "
                      << tr("{1}: line {2}: {3}", {shownName(source), std::to_string(verdict.line),
                                                   withHowSaved(verdict.message, verdict.summary)})
                      << '\n';
            return kInconsistent;
        case TraceVerdict::Status::kNotATrace:
        case TraceVerdict::Status::kUnreadable:
        case TraceVerdict::Status::kStopped:
            break;
    }
    const std::string message = withHowSaved(verdict.message, verdict.summary);
    std::cerr << "cardgame-trace: "
              << (verdict.line > 0 ? tr("{1}: line {2}: {3}",
                                        {shownName(source), std::to_string(verdict.line), message})
                                   : shownName(source) + ": " + message)
              << '\n';
    return kUnusable;
}

// A recorded run's code for its page, and how the program stopped where it
// did not exit by itself.
struct RecordedPage {
    RecordedCode code;
    std::string codeJson;
    std::string stopped;
};

// The ways a page's run departs from an original run, where it is held
// against one.
using Changes = std::vector<StepList::Change>;

int run(const TraceCommandLine& commandLine, std::istream& in, const std::string& source,
        RecordedPage* recorded = nullptr, const Changes& changes = {});

// text of a recording: the program's own lines, and with --code its own
// calls and statements; dot of one: the graph of the run it holds, and
// html of one the page of it beside the program's own code, both of a run
// that must keep the game's rules as any trace's.
int runRecording(const TraceCommandLine& commandLine, std::istream& in, const std::string& source,
                 const Changes& changes) {
    std::string problem;
    const std::optional<Recording> recording = Recording::read(in, problem);
    if (!recording) {
        std::cerr << "cardgame-trace: " << shownName(source) << ": " << problem << '\n';
        return kUnusable;
    }
    if (commandLine.command() == "text") {
        DescriptorOutput output(STDOUT_FILENO);
        RecordingText::write(*recording, commandLine.wantsCode(), output.stream());
        return report(TraceVerdict{}, source, output);
    }
    std::istringstream output(recording->output());
    if (commandLine.command() != "html") {
        return run(commandLine, output, source);
    }
    RecordedPage page{RecordedCode(*recording), "", ""};
    page.codeJson = CodeJson::of(page.code.files(), page.code.places(), page.code.chains());
    if (recording->end().kind != Recording::End::Kind::kExited) {
        page.stopped = recording->ending();
    }
    return run(commandLine, output, source, &page, changes);
}

int run(const TraceCommandLine& commandLine, std::istream& in, const std::string& source,
        RecordedPage* recorded, const Changes& changes) {
    const std::string& command = commandLine.command();
    if (recorded == nullptr && command != "check" && in.peek() != std::char_traits<char>::eof() &&
        Recording::beginsOne(static_cast<char>(in.peek()))) {
        return runRecording(commandLine, in, source, changes);
    }
    DescriptorOutput output(STDOUT_FILENO);
    std::ostream& out = output.stream();
    TraceChecker checker;
    if (command == "text") {
        AnnotatedText text(checker, out);
        std::optional<CodeText> code;
        if (commandLine.wantsCode()) {
            code.emplace(out);
        }
        checker.observeLines(
            [&text, &code, &output](const std::string& line, const TraceStep& step) {
                text.write(line);
                if (code) {
                    code->write(step);
                }
                return output.error() == 0;
            });
        checker.observeUncheckedLines([&text, &output](const std::string& line) {
            text.write(line);
            return output.error() == 0;
        });
        return report(checker.check(in), source, output);
    }
    if (command == "html") {
        AnnotatedText text(checker, out);
        StepPage page = recorded != nullptr ? StepPage(text, recorded->code, recorded->codeJson)
                                            : StepPage(text);
        page.changedFrom(changes);
        checker.observeLines([&page](const std::string& line, const TraceStep& step) {
            page.add(line, step);
            return true;
        });
        checker.observeUncheckedLines([&page](const std::string& line) {
            page.addUnchecked(line);
            return true;
        });
        const TraceVerdict verdict = checker.check(in);
        if (recorded != nullptr && !recorded->stopped.empty()) {
            page.stoppedAt(recorded->stopped, {recorded->code.endChain(), 0});
        }
        if (verdict.status == TraceVerdict::Status::kConsistent ||
            verdict.status == TraceVerdict::Status::kInconsistent) {
            page.write(out, verdict, source == kStandardInput ? "" : source);
        }
        return report(verdict, source, output);
    }
    const TraceVerdict verdict = checker.check(in);
    if (verdict.status == TraceVerdict::Status::kConsistent) {
        if (command == "check") {
            out << tr("consistent: {1}", {withHowSaved(describe(verdict.summary), verdict.summary)})
                << '\n';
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

// Opens a file to read a trace from; nothing, with errno set, where it
// cannot be opened.
std::unique_ptr<std::ifstream> openTrace(const std::string& path) {
    std::unique_ptr<std::ifstream> file = TraceFile::open(path);
    if (!file && errno == ENOMEM) {
        reportOutOfMemory();
    }
    return file;
}

// A file that breaks the game's rules, read again through what an editor,
// a terminal or a transfer does to a saved text; the damage found is kept
// where it changes the verdict: the genuine run, or a rule its lines break
// once read through it.
std::optional<TraceVerdict> readThroughDamage(const std::string& name, TraceChecker& checker,
                                              LineSource::Damage& damage) {
    // Only a file can be read again: a pipe's bytes are gone, and opening a
    // named pipe again would wait for another writer.
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(name, unknown)) {
        return std::nullopt;
    }
    const std::unique_ptr<std::ifstream> file = openTrace(name);
    if (!file) {
        return std::nullopt;
    }
    LineSource source(*file);
    source.readThroughDamage();
    TraceVerdict repaired = checker.check(source);
    const bool judged = repaired.status == TraceVerdict::Status::kConsistent ||
                        repaired.status == TraceVerdict::Status::kInconsistent;
    if (!judged || !source.damage().any()) {
        return std::nullopt;
    }
    damage = source.damage();
    return repaired;
}

CheckedFile checkFile(const std::string& name, TraceChecker& checker) {
    CheckedFile checked;
    checked.name = name;
    std::unique_ptr<std::ifstream> file;
    if (name != "-") {
        file = openTrace(name);
        if (!file) {
            checked.verdict = CheckedFile::Verdict::kUnreadable;
            checked.message = tr("cannot open: {1}", {std::strerror(errno)});
            return checked;
        }
    }
    const TraceVerdict asSaved = checker.check(file ? *file : std::cin);
    LineSource::Damage damage;
    const std::optional<TraceVerdict> repaired =
        file && asSaved.status != TraceVerdict::Status::kConsistent
            ? readThroughDamage(name, checker, damage)
            : std::nullopt;
    const TraceVerdict& verdict = repaired ? *repaired : asSaved;
    const std::string damageSaid = CheckReport::damageSaid(damage);
    checked.line = verdict.line;
    checked.otherLine = verdict.otherLine;
    checked.savedAs = verdict.summary.savedAs;
    switch (verdict.status) {
        case TraceVerdict::Status::kConsistent:
            if (verdict.summary.endedBeforePlayer != 0) {
                checked.verdict = CheckedFile::Verdict::kUnfinished;
            }
            checked.dealer = verdict.summary.dealer;
            checked.message = CheckReport::outcome(verdict.summary);
            if (damage.any()) {
                if (checked.verdict == CheckedFile::Verdict::kConsistent) {
                    checked.verdict = CheckedFile::Verdict::kReSaved;
                }
                checked.message += tr("; the genuine run, re-saved: {1}", {damageSaid});
            }
            for (int p = 0; p < 2; ++p) {
                checked.chosen[p] = verdict.summary.chosenNumbers[p];
                if (checked.chosen[p]) {
                    checked.positions[p] =
                        CheckReport::positionsOf(verdict.summary.players[p], *checked.chosen[p]);
                }
            }
            checked.firstAttacker = CheckReport::firstAttacker(verdict.summary);
            checked.run = CheckReport::runOf(verdict.summary);
            return checked;
        case TraceVerdict::Status::kInconsistent:
            checked.verdict = CheckedFile::Verdict::kBroken;
            break;
        case TraceVerdict::Status::kUnreadable:
            checked.verdict = CheckedFile::Verdict::kUnreadable;
            break;
        case TraceVerdict::Status::kNotATrace:
        case TraceVerdict::Status::kStopped:
            checked.verdict = CheckedFile::Verdict::kNotATrace;
            break;
    }
    checked.message = verdict.message;
    if (damage.any()) {
        checked.message += tr("; read through what an editor did: {1}", {damageSaid});
    }
    return checked;
}

// check of several files, or with a seed or a format: a verdict on each as
// it is read, so that a lost output stops the work.
int checkFiles(const TraceCommandLine& commandLine) {
    DescriptorOutput output(STDOUT_FILENO);
    CheckReport report(output.stream(), commandLine.format(), commandLine.files(),
                       commandLine.seed(), commandLine.choices());
    // One checker for every file: the seed's deals are made once.
    TraceChecker checker;
    if (commandLine.seed()) {
        checker.expectDealOf(*commandLine.seed());
    }
    report.begin();
    for (const std::string& name : commandLine.files()) {
        report.add(checkFile(name, checker));
        if (output.error() != 0) {
            break;
        }
    }
    report.end();
    if (!output.flush()) {
        reportLostOutput(output);
        return kUnusable;
    }
    return report.exitStatus();
}

// A run to compare, read whole; nothing, with the reason written, where it
// cannot be.
std::optional<RunLines> readRun(const std::string& path) {
    RunLines::Problem problem;
    std::optional<RunLines> run;
    if (path == "-") {
        run = RunLines::read(std::cin, problem);
    } else {
        const std::unique_ptr<std::ifstream> file = openTrace(path);
        if (!file) {
            std::cerr << "cardgame-trace: "
                      << tr("cannot open {1}: {2}", {shownName(path), std::strerror(errno)})
                      << '\n';
            return std::nullopt;
        }
        run = RunLines::read(*file, problem);
    }
    if (!run) {
        std::cerr << "cardgame-trace: "
                  << (problem.line > 0
                          ? tr("{1}: line {2}: {3}",
                               {shownName(path), std::to_string(problem.line), problem.message})
                          : shownName(path) + ": " + problem.message)
                  << '\n';
    }
    return run;
}

int compareRuns(const TraceCommandLine& commandLine) {
    const std::optional<RunLines> original = readRun(commandLine.files()[0]);
    if (!original) {
        return kUnusable;
    }
    const std::optional<RunLines> changed = readRun(commandLine.files()[1]);
    if (!changed) {
        return kUnusable;
    }
    const RunMeaning originalMeaning(*original);
    const RunMeaning changedMeaning(*changed);
    const RunComparison comparison(originalMeaning, changedMeaning);
    DescriptorOutput output(STDOUT_FILENO);
    std::ostream& out = output.stream();
    if (comparison.differ()) {
        out << comparison.first().message << '\n';
        for (const RunComparison::Departure& departure : comparison.departures()) {
            out << departure.message << '\n';
        }
    } else {
        out << tr("the runs do not differ, pointer values aside: both end at line {1}",
                  {std::to_string(original->count())})
            << '\n';
    }
    if (!output.flush()) {
        reportLostOutput(output);
        return kUnusable;
    }
    return comparison.differ() ? kInconsistent : kConsistent;
}

// How CHANGED departs from ORIGINAL, as compare says it, in the order of
// the lines where each shows; nothing, with the reason written, where
// either cannot be read.
std::optional<Changes> changesFrom(const std::string& originalPath,
                                   const std::string& changedPath) {
    const std::optional<RunLines> original = readRun(originalPath);
    if (!original) {
        return std::nullopt;
    }
    const std::optional<RunLines> changed = readRun(changedPath);
    if (!changed) {
        return std::nullopt;
    }
    const RunMeaning originalMeaning(*original);
    const RunMeaning changedMeaning(*changed);
    const RunComparison comparison(originalMeaning, changedMeaning);
    Changes changes;
    if (comparison.differ()) {
        changes.push_back({comparison.first().line, comparison.first().message});
        for (const RunComparison::Departure& departure : comparison.departures()) {
            changes.push_back({departure.line, departure.message});
        }
    }
    std::stable_sort(
        changes.begin(), changes.end(),
        [](const StepList::Change& a, const StepList::Change& b) { return a.line < b.line; });
    return changes;
}

int runCommandLine(int argc, const char* const* argv) {
    const TraceCommandLine commandLine(argc, argv);
    switch (commandLine.action()) {
        case TraceCommandLine::Action::kHelp:
            return answer(tr(TraceCommandLine::kHelp));
        case TraceCommandLine::Action::kVersion:
            return answer("cardgame-trace " CARDGAME_VERSION "\n");
        case TraceCommandLine::Action::kUsageError:
            std::cerr << tr(TraceCommandLine::kUsage)
                      << (commandLine.problem().empty() ? "" : "; " + commandLine.problem())
                      << tr(" (cardgame-trace --help tells more)") << '\n';
            return kUnusable;
        case TraceCommandLine::Action::kRun:
            break;
    }
    const std::string& command = commandLine.command();
    if (command == "check" && commandLine.wantsReport()) {
        return checkFiles(commandLine);
    }
    if (command == "compare") {
        return compareRuns(commandLine);
    }
    if (command == "record") {
#ifdef _WIN32
        std::cerr << "cardgame-trace: " << tr("record runs the program under GDB on Linux") << '\n';
        return kUnusable;
#else
        return RunRecorder::record(
            {commandLine.output(), commandLine.input(), commandLine.files()});
#endif
    }
    // html ORIGINAL CHANGED: the page of CHANGED, read again once held
    // against ORIGINAL.
    std::optional<Changes> changes;
    if (commandLine.files().size() == 2) {
        changes = changesFrom(commandLine.files()[0], commandLine.files()[1]);
        if (!changes) {
            return kUnusable;
        }
    }
    const std::string& path = commandLine.files().back();
    if (path == "-") {
        return run(commandLine, std::cin, kStandardInput);
    }
    const std::unique_ptr<std::ifstream> file = openTrace(path);
    if (!file) {
        std::cerr << "cardgame-trace: "
                  << tr("cannot open {1}: {2}", {shownName(path), std::strerror(errno)}) << '\n';
        return kUnusable;
    }
    return run(commandLine, *file, path, nullptr, changes ? *changes : Changes());
}

}  // namespace

// A failed allocation ends the program at once: with no memory left, even
// the exception that would report it may not be thrown.
int main(int argc, char** argv) {
    std::set_new_handler(reportOutOfMemory);
    Translation::setUp(Translation::Codeset::kUtf8);
#ifdef _WIN32
    // Bytes as they are, as on Linux: a trace's CR and a byte 0x1a are its
    // own, and what is written ends its lines in LF.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        std::ios::sync_with_stdio(false);
#ifdef _WIN32
        const std::vector<std::string> arguments = WindowsArguments::read();
        if (!arguments.empty()) {
            std::vector<const char*> words;
            for (const std::string& argument : arguments) {
                words.push_back(argument.c_str());
            }
            return runCommandLine(static_cast<int>(words.size()), words.data());
        }
#endif
        return runCommandLine(argc, argv);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
    }
}
