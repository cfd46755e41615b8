// cardgame-trace as a user runs it: on saved runs of the game, from a file
// or standard input, with its output, messages and exit statuses.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "Cp949.h"
#include "GameText.h"
#include "GameTranscript.h"
#include "MissingTool.h"
#include "SavedTrace.h"
#include "TemporaryFolder.h"
#include "TraceChecker.h"

namespace {

// Input is empty by default, so a test that names a file or expects a usage message need not
// supply any.
ProgramRun runTool(const std::vector<std::string>& arguments, const std::string& input = "") {
    return runTraceTool(arguments, input);
}

// The played run is shared by the tests of a suite, so they must treat the trace as read-only and
// copy it before changing it. The fixtures derived from this one inherit both static functions, so
// each of those suites plays a run of its own and frees it afterwards.
class TraceToolTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Player 1 answers 1 and player 2 answers 6. No seed is given here, so tests on this trace
        // must not count on particular cards.
        trace = new std::string(playedTrace("1 6\n"));
        folder = new TemporaryFolder;
        path = new std::string(folder->path("run.txt"));
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test has the tool open it. Binary mode keeps the trace's CP949 bytes
        // as they are.
        std::ofstream(*path, std::ios::binary) << *trace;
    }
    static void TearDownTestSuite() {
        delete trace;
        delete path;
        delete folder;
    }
    // These point to live objects only between SetUpTestSuite and TearDownTestSuite. Teardown
    // leaves the old addresses in place, and the next suite's setup overwrites them.
    static std::string* trace;
    static std::string* path;
    static TemporaryFolder* folder;
};

std::string* TraceToolTest::trace = nullptr;
std::string* TraceToolTest::path = nullptr;
TemporaryFolder* TraceToolTest::folder = nullptr;

TEST_F(TraceToolTest, CheckReadsAFileOrStandardInput) {
    // A file name, an explicit "-" and no argument at all must give the same verdict. The trace is
    // passed as standard input in all three rounds, though the first names a file.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check", *path}, {"check", "-"}, {"check"}}) {
        const ProgramRun run = runTool(arguments, *trace);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        // regex_match has to cover the whole output, so an extra line would fail. The pattern
        // "positions? [0-9, or]+" takes both "position 2" and "positions 1 or 4", since an
        // unseeded deal may put the chosen number in a hand more than once.
        EXPECT_TRUE(std::regex_match(run.out, std::regex("consistent: 257 lines; player 1 chose "
                                                         "positions? [0-9, or]+ \\(O [0-9]+\\), "
                                                         "player 2 chose positions? [0-9, or]+ "
                                                         "\\(X [0-9]+\\); player [12] attacks "
                                                         "first\n")))
            << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// One command line that the tool must refuse, with what it finds on standard input and what it
// must say. The arguments exclude the program's own name.
struct Unusable {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    // Takes one of three forms, which StatusTwo tells apart: null for the bare usage line, text
    // starting with "; " for a reason added to the usage line, and anything else for the whole of
    // standard error.
    const char* message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of a dump of the struct's bytes. It must therefore stay in the same namespace as Unusable.
void PrintTo(const Unusable& value, std::ostream* os) {
    *os << value.name;
}

// The binary inputs give their length, 7, because a std::string made from a bare literal would end
// at the first NUL. Their literal is split after \x7f because E is a hexadecimal digit and would
// otherwise be read as part of the escape.
const Unusable kUnusable[] = {
    {"EmptyInput", {"check"}, "", "cardgame-trace: standard input: the input is empty\n"},
    {"BinaryInput",
     {"text"},
     std::string("\x7f"
                 "ELF\0\0\0",
                 7),
     "cardgame-trace: standard input: line 1: not text: the line holds a NUL byte\n"},
    {"NotATrace",
     {"dot"},
     "hello\n",
     "cardgame-trace: standard input: line 1: not a trace of the card game: it does not begin "
     "with \"Memory Leak? 0\", found \"hello\"\n"},
    {"MissingFile",
     {"check", "/nonexistent/run.txt"},
     "",
     "cardgame-trace: cannot open /nonexistent/run.txt: No such file or directory\n"},
    {"Directory", {"check", "/"}, "", "cardgame-trace: cannot open /: Is a directory\n"},
    {"NoCommand", {}, "", nullptr},
    {"UnknownCommand", {"draw"}, "", nullptr},
    {"TooManyArguments", {"text", "a", "b"}, "", nullptr},
    {"UnknownOption", {"--verbose"}, "", nullptr},
    {"OptionsEndAtDoubleDash",
     {"check", "--", "--seed"},
     "",
     "cardgame-trace: cannot open --seed: No such file or directory\n"},
    {"SeedWithoutCheck",
     {"dot", "--seed", "42"},
     "",
     "; --seed, --choices and --format go with check"},
    {"FormatWithoutCheck",
     {"dot", "--format", "csv"},
     "",
     "; --seed, --choices and --format go with check"},
    {"ChoicesWithoutCheck",
     {"text", "--choices", "2,5"},
     "",
     "; --seed, --choices and --format go with check"},
    {"ChoicesWithoutPositions",
     {"check", "--choices"},
     "",
     "; option '--choices' requires two positions"},
    {"ChoiceOutOfRange",
     {"check", "--choices", "2,7"},
     "",
     "; invalid choices '2,7': give two positions from 1 to 6, as 2,5"},
    {"OneChoice",
     {"check", "--choices=2"},
     "",
     "; invalid choices '2': give two positions from 1 to 6, as 2,5"},
    {"ThreeChoices",
     {"check", "--choices", "2,5,1"},
     "",
     "; invalid choices '2,5,1': give two positions from 1 to 6, as 2,5"},
    {"CodeWithoutText", {"html", "--code"}, "", "; --code goes with text"},
    {"CodeWithCheck", {"check", "--code", "a", "b"}, "", "; --code goes with text"},
    {"BadSeed",
     {"check", "--seed", "-1"},
     "",
     "; invalid seed '-1': give a whole number from 0 to 18446744073709551615"},
    {"BadFormat", {"check", "--format=xml"}, "", "; invalid format 'xml': give table, csv or json"},
    {"StandardInputTwice",
     {"check", "-", "-"},
     "",
     "; standard input (\"-\") can be read only once"},
    {"RecordWithoutOutput",
     {"record", "--", "build/cardgame"},
     "",
     "; record needs -o FILE and, after --, the program to run"},
    {"RecordWithoutProgram",
     {"record", "-o", "run.json"},
     "",
     "; record needs -o FILE and, after --, the program to run"},
    {"OutputWithoutFile",
     {"record", "--input", "in.txt", "-o"},
     "",
     "; option '-o' requires a file"},
    {"OutputWithCheck", {"check", "-o", "run.json"}, "", "; -o and --input go with record"},
    {"RecordFromAFolder",
     {"record", "-o", "/nonexistent/run.json", "--input", "/", "--", "/bin/true"},
     "",
     "cardgame-trace: cannot open /: Is a directory\n"},
    {"CompareOneRun", {"compare", "-"}, "", nullptr},
    {"CompareThreeRuns", {"compare", "a", "b", "c"}, "", nullptr},
    {"CompareStandardInputTwice",
     {"compare", "-", "-"},
     "",
     "; standard input (\"-\") can be read only once"},
    {"CompareWithSeed",
     {"compare", "--seed", "42", "a", "b"},
     "",
     "; --seed, --choices and --format go with check"},
    {"CompareMissingChangedRun",
     {"compare", "-", "/nonexistent/run.txt"},
     "Memory Leak? 0\n",
     "cardgame-trace: cannot open /nonexistent/run.txt: No such file or directory\n"},
    {"DotOfTwoRuns", {"dot", "a", "b"}, "", nullptr},
    {"PageOfThreeRuns", {"html", "a", "b", "c"}, "", nullptr},
    // The changed run is read twice: once held against the original, once
    // made into its page.
    {"PageOfAChangeFromStandardInput",
     {"html", "a", "-"},
     "",
     "; html reads CHANGED twice: give it as a file, not as \"-\""},
    {"PageOfAChangeWhoseOriginalIsMissing",
     {"html", "/nonexistent/run.txt", "/dev/null"},
     "",
     "cardgame-trace: cannot open /nonexistent/run.txt: No such file or directory\n"},
    {"CompareBinaryRun",
     {"compare", "/dev/null", "-"},
     std::string("\x7f"
                 "ELF\0\0\0",
                 7),
     "cardgame-trace: standard input: line 1: not text: the line holds a NUL byte\n"},
};

class TraceToolUnusableTest : public testing::TestWithParam<Unusable> {};

TEST_P(TraceToolUnusableTest, StatusTwo) {
    const ProgramRun run = runTool(GetParam().arguments, GetParam().input);
    // Status 2 means that the tool could not do its work. A trace that was read but departs from
    // the rules gives 1 instead, as ARunThatDepartsIsShownWhole expects.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    // The usage error is a single line, unlike the text of --help, which spreads the same forms
    // over several. A change to the tool's options has to be made in both expectations.
    const std::string usage =
        "usage: cardgame-trace check [--seed N] [--choices P1,P2] [--format table|csv|json] "
        "[FILE...] | text [--code] [FILE] | dot|html [FILE] | html ORIGINAL CHANGED | "
        "compare ORIGINAL CHANGED | record -o FILE [--input FILE] -- PROGRAM [ARGUMENT...]";
    // A std::string must not be built from a null pointer, so null becomes the empty string, which
    // selects the last branch below.
    const std::string message = GetParam().message != nullptr ? GetParam().message : "";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // For "; --code goes with text" the expected line is the usage, then that reason, then the
    // hint about --help.
    if (message.rfind("; ", 0) == 0) {
        EXPECT_EQ(run.err, usage + message + " (cardgame-trace --help tells more)\n");
    } else if (!message.empty()) {
        EXPECT_EQ(run.err, message);
    } else {
        EXPECT_EQ(run.err, usage + " (cardgame-trace --help tells more)\n");
    }
}

// With an empty instantiation name the tests are called TraceToolUnusableTest.StatusTwo/ and the
// case's name, with nothing in front. Case names must be unique and hold only characters that
// GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(, TraceToolUnusableTest, testing::ValuesIn(kUnusable), CaseName());

// Without GDB nothing is recorded, and the one line says how to get it.
TEST(TraceToolRecordTest, WithoutGdbSaysHowToInstallIt) {
    const TemporaryFolder folder;
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE, "record", "-o",
                     folder.path("run.json"),   "--",     CARDGAME_EXECUTABLE};
    // PATH names a single folder that this test never creates, so the search for gdb fails even on
    // a machine that has it. The tool and the game are given by CMake-style macros rather than
    // looked up by name.
    setup.environment = {"PATH=" + folder.path("bin")};
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "cardgame-trace: record runs the program under GDB, which is not installed: "
              "sudo apt-get install gdb\n");
    // The refusal must come before the output is opened: not even an empty run.json may be left
    // behind.
    EXPECT_FALSE(std::ifstream(folder.path("run.json")).good());
}

TEST(TraceToolHelpTest, HelpAndVersionGoToStandardOutput) {
    const ProgramRun help = runTool({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Only the beginning of the help is pinned down; the explanations after the list of forms may
    // change freely.
    EXPECT_EQ(help.out.rfind("usage: cardgame-trace check [--seed N] [--choices P1,P2] "
                             "[--format table|csv|json]\n                            [FILE...]\n"
                             "       cardgame-trace text [--code] [FILE]\n"
                             "       cardgame-trace dot|html [FILE]\n"
                             "       cardgame-trace html ORIGINAL CHANGED\n"
                             "       cardgame-trace compare ORIGINAL CHANGED\n"
                             "       cardgame-trace record -o FILE [--input FILE] -- PROGRAM "
                             "[ARGUMENT...]\n",
                             0),
              0U);
    EXPECT_EQ(help.err, "");
    const ProgramRun version = runTool({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // Any three-part number passes, so raising the version does not break the test.
    EXPECT_TRUE(
        std::regex_match(version.out, std::regex("cardgame-trace [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}

TEST_F(TraceToolTest, TextIsUtf8WithEveryPointerNamed) {
    const ProgramRun run = runTool({"text", *path});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\n플레이어1의 6장의 카드 리스트 목록\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n[player 2]은 한 장의 카드를 선택하세요\n"), std::string::npos);
    // The first card pushed has no card beneath it, so its nodeNext is null. The tool prints that
    // as "0 (end of chain)", while m_top on the same line already names a card.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\n\\[1\\]:card->nodeNext : 0 \\(end of "
                                                      "chain\\)                m_top  : "
                                                      "0x[0-9a-f]+ \\(O [0-9]+\\)\n")));
    // A null pointer is written as plain 0 and so does not match, which is why the count below is
    // lower than the number of pointers printed.
    const std::regex namedPointer("0x[0-9a-f]+ \\([OX] [0-9]+\\)");
    const auto named = std::distance(
        std::sregex_iterator(run.out.begin(), run.out.end(), namedPointer), std::sregex_iterator());
    // Per player: 25 pushes name 49 pointers, six draws name 12.
    EXPECT_EQ(named, 2 * (49 + 12));
    // The trace itself has 257 lines, so text annotates lines in place and neither adds nor drops
    // any.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 257);
}

// Each line of the trace, as `text` writes it, is followed by the calls in
// the game's code that wrote it, innermost first, down to main.
TEST_F(TraceToolTest, TextWithCodeFollowsEachLineWithItsCalls) {
    // The output without --code is the yardstick: once the call lines are taken out of the other
    // run, the two must be equal.
    const ProgramRun plain = runTool({"text", *path});
    const ProgramRun run = runTool({"text", "--code", *path});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::string traceLines;
    std::string previous;
    // The number the next call line must carry. It goes back to 0 at each trace line, because
    // every trace line starts a call list of its own.
    int frames = 0;
    while (std::getline(lines, line)) {
        // Four leading spaces mark what --code adds; anything else is taken as a line of the
        // trace.
        if (line.rfind("    ", 0) != 0) {
            // When a new trace line begins, the call list before it must have ended in main, the
            // five characters " main" being the last of its final line. The first trace line has
            // no list before it, hence the test for an empty traceLines.
            EXPECT_TRUE(traceLines.empty() || previous.find(" main") == previous.size() - 5)
                << previous << "\nbefore: " << line;
            traceLines += line + "\n";
            frames = 0;
        } else if (line.rfind("    #", 0) == 0) {
            // The counter rises as it is compared, so the calls must read #0, #1, #2 without a gap
            // or a repeat, each with a place under src/.
            EXPECT_EQ(line.rfind("    #" + std::to_string(frames++) + " src/", 0), 0U) << line;
            previous = line;
        }
    }
    EXPECT_EQ(traceLines, plain.out);
    // Push 7 stands for the rest: CDeck's push is the innermost call, and the line for its caller
    // also says which round of the 25 it was. Source line numbers are left open so that edits to
    // the game do not break this.
    EXPECT_TRUE(std::regex_search(
        run.out,
        std::regex("\n\\[7\\]:card->nodeNext : [^\n]*\n"
                   "    #0 src/CDeck\\.cpp:[0-9]+ CDeck<CCard\\*>::push\n"
                   "    #1 src/CPlayer\\.cpp:[0-9]+ CPlayer::pushCardStack, push 7 of 25\n")));
}

TEST_F(TraceToolTest, DotRendersUnderGraphviz) {
    if (std::string(DOT_EXECUTABLE).empty()) {
        SKIP_FOR_MISSING_TOOL("Graphviz's dot is not installed: apt-get install graphviz");
    }
    const ProgramRun graph = runTool({"dot", *path});
    ASSERT_EQ(graph.exitStatus, 0) << graph.err;
    ProgramSetup render;
    render.command = {DOT_EXECUTABLE, "-Tsvg"};
    // The graph goes to dot through its standard input, so no file is needed and a syntax error in
    // it shows up as a failed exit status.
    render.input = graph.out;
    const ProgramRun svg = runProgram(render);
    ASSERT_EQ(svg.exitStatus, 0) << svg.err;

    // Counts matches that do not overlap in the rendered SVG. It holds svg by reference, so it may
    // be used only while svg exists.
    auto count = [&svg](const std::string& pattern) {
        const std::regex found(pattern);
        return std::distance(std::sregex_iterator(svg.out.begin(), svg.out.end(), found),
                             std::sregex_iterator());
    };
    // Each player: 25 cards after the pushes; 19 linked cards and six hand
    // values after the draws.
    EXPECT_EQ(count("<title>p[12]_after_pushes_0x[0-9a-f]+</title>"), 2 * 25);
    // Six of the 25 cards have been drawn, which leaves 25 - 6 = 19 linked in each player's stack.
    EXPECT_EQ(count("<title>p[12]_after_draws_0x[0-9a-f]+</title>"), 2 * 19);
    EXPECT_EQ(count("<title>p[12]_after_draws_hand[0-5]</title>"), 2 * 6);
    // nodeNext links, the last to the end of the chain, and m_top.
    EXPECT_EQ(count("<text[^>]*>nodeNext</text>"), 2 * (25 + 19));
    // Graphviz escapes the arrow in an edge's title, so "->" appears as "&#45;&gt;". Two players,
    // each drawn after the pushes and after the draws, give 4 m_top edges.
    EXPECT_EQ(count("<title>p[12]_after_(pushes|draws)_m_top&#45;&gt;p"), 4);
    // Each stack has one nodeNext edge per linked card and one m_top edge: 26 after the pushes and
    // 20 after the draws, so 2 * 46 = 92 edges in all.
    EXPECT_EQ(count("class=\"edge\""), 2 * (25 + 1 + 19 + 1));
}

// The graph's statements, as "from -> to" for edges and "name" for nodes,
// each name without its quotes.
std::set<std::string> graphStatements(const std::string& graph) {
    // A set makes the comparison independent of the order in which the tool writes its statements;
    // a statement written twice counts once.
    std::set<std::string> statements;
    // The third group tells a nodeNext link from a plain edge such as m_top's. An edge with some
    // other attribute list fits neither this pattern nor the one for nodes, so it is passed over.
    const std::regex edge("^ *\"([^\"]+)\" -> \"([^\"]+)\"( \\[label=\"nodeNext\"\\])?;$");
    // A node must have its attribute list straight after the quoted name, which keeps edges from
    // matching.
    const std::regex node("^ *\"([^\"]+)\" \\[.*\\];$");
    for (const std::string& line : splitLines(graph)) {
        std::smatch found;
        if (std::regex_match(line, found, edge)) {
            if (line.find("style=invis") == std::string::npos) {
                statements.insert(found[1].str() + " -> " + found[2].str() +
                                  (found[3].matched ? " nodeNext" : ""));
            }
        } else if (std::regex_match(line, found, node)) {
            statements.insert(found[1].str());
        }
    }
    return statements;
}

// What each stack of the checked trace should be drawn as: every linked card
// a node whose nodeNext is the card pushed before it, the first one's the
// end of the chain, m_top the last card pushed; after the draws, the hand's
// six values beside the 19 cards left.
std::set<std::string> expectedStatements(const TraceSummary& summary) {
    // With 25 distinct cards a player contributes 53 statements after the pushes (2 + 1 + 25 + 25)
    // and 47 after the draws (2 + 1 + 19 + 19 + 6), so the two players make 200.
    std::set<std::string> statements;
    for (int p = 0; p < 2; ++p) {
        const PlayerTrace& player = summary.players[p];
        for (const bool drawn : {false, true}) {
            const std::string stack =
                "p" + std::to_string(p + 1) + (drawn ? "_after_draws_" : "_after_pushes_");
            // Draws take cards from the top, so the ones left are the first 19 in order of
            // pushing, and pushed[0] to pushed[18] describe the second stack as well.
            const std::size_t linked = drawn ? 19 : 25;
            statements.insert(stack + "m_top");
            statements.insert(stack + "null");
            // The top is the last card still linked: pushed[24] after the pushes and pushed[18]
            // after the draws.
            statements.insert(stack + "m_top -> " + stack + player.pushed[linked - 1]);
            for (std::size_t i = 0; i < linked; ++i) {
                statements.insert(stack + player.pushed[i]);
                statements.insert(stack + player.pushed[i] + " -> " + stack +
                                  (i == 0 ? "null" : player.pushed[i - 1]) + " nodeNext");
            }
            // The test of drawn in the loop's condition leaves out the hand for the stack after
            // the pushes, when no card has been drawn yet.
            for (int slot = 0; drawn && slot < 6; ++slot) {
                statements.insert(stack + "hand" + std::to_string(slot));
            }
        }
    }
    return statements;
}

TEST_F(TraceToolTest, DotDrawsTheStacksTheTraceBuilt) {
    const ProgramRun graph = runTool({"dot", *path});
    ASSERT_EQ(graph.exitStatus, 0) << graph.err;
    // The same trace is checked inside the test process, so the expected drawing comes from
    // TraceChecker's summary and not from the output of the tool run above.
    std::istringstream in(*trace);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(in);
    // An assertion, not an expectation, because the summary used below describes a full game only
    // if the whole trace was accepted.
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent);
    EXPECT_EQ(graphStatements(graph.out), expectedStatements(verdict.summary));
    for (int p = 0; p < 2; ++p) {
        for (int slot = 0; slot < 6; ++slot) {
            // The graph's source holds a backslash and an n here, which dot turns into a line
            // break inside the label; hence the doubled backslash.
            EXPECT_NE(graph.out.find("label=\"hand[" + std::to_string(slot) + "]\\n" +
                                     verdict.summary.players[p].hand[slot].name() + "\""),
                      std::string::npos);
        }
    }
}

// The verdict names the position each player typed with the card it holds;
// a hand that holds the number chosen more than once gives each position.
TEST(TraceToolChoiceTest, NamesThePositionsTyped) {
    // Fixed seeds make the deals repeatable. With seed 42 each chosen number is in the hand once.
    // With seed 7 player 1's hand holds 12 at positions 1 and 4, so typing 1 must be reported as
    // "positions 1 or 4".
    const struct {
        const char* seed;
        const char* choices;
        const char* outcome;
    } kRuns[] = {
        {"42", "2 5\n", "player 1 chose position 2 (O 10), player 2 chose position 5 (X 2)"},
        {"7", "1 1\n", "player 1 chose positions 1 or 4 (O 12), player 2 chose position 1 (X 12)"},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.seed);
        const std::string trace = playedTrace(run.choices, {"--seed", run.seed});
        EXPECT_NE(runTool({"check"}, trace).out.find(run.outcome), std::string::npos);
        const std::string csv = runTool({"check", "--format", "csv"}, trace).out;
        EXPECT_NE(csv.find(",player1_positions,player2_positions,chose_as_asked,other_line,"
                           "same_run_as\n"),
                  std::string::npos)
            << csv;
        const std::string json = runTool({"check", "--format", "json"}, trace).out;
        // Only two seeds are played, so the first digit is enough to tell them apart: player 2
        // chose position 5 with seed 42 and position 1 with seed 7.
        EXPECT_NE(json.find(R"("player2_positions": [)" +
                            std::string(run.seed[0] == '4' ? "5" : "1") + "]"),
                  std::string::npos)
            << json;
    }
    const std::string duplicated =
        runTool({"check", "--format", "csv"}, playedTrace("1 1\n", {"--seed", "7"})).out;
    // The last ten characters of the row are the end of the line and its five last columns: "1 4"
    // for player 1, where a space parts the positions, "1" for player 2, and three empty ones,
    // since no seed, choices or other run were given to check.
    EXPECT_EQ(duplicated.substr(duplicated.size() - 10), ",1 4,1,,,\n");
}

// The result line of a deal whose hands share a number is rewritten as a
// tie.
TEST_F(TraceToolTest, CheckSaysPlayer2AttacksFirstOnATie) {
    // Not every deal has a number in both hands, so seeds are tried in order until one does. The
    // seeds are fixed, so a given build of the game settles on the same deal every time.
    for (int seed = 0; seed < 100; ++seed) {
        std::vector<std::string> lines =
            splitLines(playedTrace("1 1\n", {"--seed", std::to_string(seed)}));
        std::istringstream in(joinLines(lines));
        TraceChecker checker;
        const TraceSummary summary = checker.check(in).summary;
        for (const CardCell& card : summary.players[0].hand) {
            const auto& hand2 = summary.players[1].hand;
            if (std::any_of(hand2.begin(), hand2.end(), [&card](const CardCell& other) {
                    return other.number == card.number;
                })) {
                // The result is the last line of the trace. The checker works out the choices from
                // the numbers in it, so a number found in both hands is a possible choice for both
                // players and the altered trace stays within the rules.
                lines.back() = resultLine(card.number, card.number);
                const ProgramRun run = runTool({"check"}, joinLines(lines));
                EXPECT_EQ(run.exitStatus, 0) << run.err;
                const std::string number = std::to_string(card.number);
                EXPECT_TRUE(std::regex_match(
                    run.out,
                    std::regex("consistent: 257 lines; player 1 chose positions? [0-9, or]+ "
                               "\\(O " +
                               number +
                               "\\), player 2 chose positions? [0-9, or]+ "
                               "\\(X " +
                               number + "\\); player 2 attacks first\n")))
                    << run.out;
                return;
            }
        }
    }
    // Reached only when no seed gave a usable deal; without it the test would pass having checked
    // nothing.
    FAIL() << "no deal of seeds 0 to 99 had a number in both hands";
}

// A trace written with --encoding utf-8 is read exactly as its CP949 twin:
// the same run's output, converted as iconv -f cp949 -t utf-8 converts it.
class TraceToolUtf8Test : public testing::TestWithParam<const char*> {};

TEST_P(TraceToolUtf8Test, ReadsAsItsCp949Twin) {
    const std::string cp949 = playedTrace(GetParam());
    const std::optional<std::string> utf8 = Cp949::toUtf8(cp949);
    ASSERT_TRUE(utf8.has_value());
    // If the conversion changed nothing, the comparisons below would hold one input against itself
    // and prove nothing.
    ASSERT_NE(*utf8, cp949);
    for (const char* command : {"check", "text", "dot", "html"}) {
        SCOPED_TRACE(command);
        const ProgramRun fromCp949 = runTool({command}, cp949);
        const ProgramRun fromUtf8 = runTool({command}, *utf8);
        EXPECT_EQ(fromUtf8.exitStatus, fromCp949.exitStatus);
        // Equal statuses alone would let both encodings fail in the same way, so success is asked
        // for as well.
        EXPECT_EQ(fromUtf8.exitStatus, 0) << fromUtf8.err;
        EXPECT_EQ(fromUtf8.out, fromCp949.out);
        EXPECT_EQ(fromUtf8.err, fromCp949.err);
    }
}

// Besides a plain game, the inputs mix in words that are not positions from 1 to 6, and the last
// two run out before both players have chosen. Such an unfinished run must still be read with
// status 0.
INSTANTIATE_TEST_SUITE_P(Inputs, TraceToolUtf8Test,
                         testing::Values("1 6\n", "abc 3\n7\n2 5\n", "4\n", "x\n"));

// One command whose standard output cannot take what is written, with the system's reason that the
// tool must pass on.
struct LostOutput {
    const char* name;
    std::vector<std::string> arguments;
    OutputSink sink;
    const char* reason;
    // Whether the trace also breaks a rule, after everything else.
    bool broken = false;
};

void PrintTo(const LostOutput& value, std::ostream* os) {
    *os << value.name;
}

// "Broken pipe" can be reported only by a process that outlives the write, so the tool must not
// let SIGPIPE end it when its reader has gone.
const LostOutput kLostOutputs[] = {
    {"CheckToFullDisk", {"check"}, OutputSink::kFullDevice, "No space left on device"},
    {"CheckToClosed", {"check"}, OutputSink::kClosed, "Bad file descriptor"},
    {"CheckToGoneReader", {"check"}, OutputSink::kReaderGone, "Broken pipe"},
    {"TextToFullDisk", {"text"}, OutputSink::kFullDevice, "No space left on device"},
    {"TextToClosed", {"text"}, OutputSink::kClosed, "Bad file descriptor"},
    {"TextToGoneReader", {"text"}, OutputSink::kReaderGone, "Broken pipe"},
    {"DotToFullDisk", {"dot"}, OutputSink::kFullDevice, "No space left on device"},
    {"DotToClosed", {"dot"}, OutputSink::kClosed, "Bad file descriptor"},
    {"DotToGoneReader", {"dot"}, OutputSink::kReaderGone, "Broken pipe"},
    {"HtmlToFullDisk", {"html"}, OutputSink::kFullDevice, "No space left on device"},
    {"HtmlToClosed", {"html"}, OutputSink::kClosed, "Bad file descriptor"},
    {"BrokenTextToFullDisk", {"text"}, OutputSink::kFullDevice, "No space left on device", true},
    {"CsvToFullDisk",
     {"check", "--format", "csv"},
     OutputSink::kFullDevice,
     "No space left on device"},
    {"JsonToClosed", {"check", "--format=json"}, OutputSink::kClosed, "Bad file descriptor"},
    {"CsvToGoneReader", {"check", "--format", "csv", "-"}, OutputSink::kReaderGone, "Broken pipe"},
};

// The fixture is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in that base a second time.
class TraceToolLostOutputTest : public TraceToolTest,
                                public testing::WithParamInterface<LostOutput> {};

// The trace is longer than any output buffer, so `text` meets the failure
// while it still reads. Lost output is the one thing said, whatever else
// was found.
TEST_P(TraceToolLostOutputTest, RealReason) {
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE};
    setup.command.insert(setup.command.end(), GetParam().arguments.begin(),
                         GetParam().arguments.end());
    std::string words;
    for (int i = 0; i < 3000; ++i) {
        words += "x\n";
    }
    // The 3000 rejected words lengthen the trace before the two valid choices end the game. For a
    // broken case an "x" line follows the result, where the rules allow none, so the tool meets
    // the fault only at the very end.
    setup.input = playedTrace(words + "1 6\n") + (GetParam().broken ? "x\n" : "");
    // Guards the premise of the test: the trace must exceed 2^17 = 131072 bytes, which takes about
    // 44 bytes for each rejected word. If the game's messages became much shorter, the count of
    // words would have to grow.
    ASSERT_GT(setup.input.size(), std::size_t{1} << 17);
    setup.outputSink = GetParam().sink;
    const ProgramRun run = runProgram(setup);
    // This holds for the broken trace too: lost output outranks the status 1 that a departure from
    // the rules would give.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, std::string("cardgame-trace: cannot write to standard output: ") +
                           GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(, TraceToolLostOutputTest, testing::ValuesIn(kLostOutputs), CaseName());

// The page carries the whole run; a run of rejected words is one step of it,
// so even 100,000 of them keep it small.
TEST_F(TraceToolTest, HtmlPageStaysSmall) {
    const ProgramRun normal = runTool({"html", *path});
    EXPECT_EQ(normal.exitStatus, 0) << normal.err;
    EXPECT_LT(normal.out.size(), std::size_t{256} << 10);
    EXPECT_EQ(normal.out.rfind("<!DOCTYPE html>", 0), 0U);

    std::string words;
    for (int i = 0; i < 100000; ++i) {
        words += "x\n";
    }
    const ProgramRun rejected = runTool({"html"}, playedTrace(words + "1 6\n"));
    EXPECT_EQ(rejected.exitStatus, 0) << rejected.err;
    // Two mebibytes for 100,000 rejected words is about 21 bytes a word, too little for a step of
    // its own for each. The count checked next shows that they were merged and not dropped.
    EXPECT_LT(rejected.out.size(), std::size_t{2} << 20);
    EXPECT_NE(rejected.out.find("\"count\":100000"), std::string::npos);
}

// A changed game's run that breaks the rules is still shown whole: past the
// line where it departs, each line as the program wrote it, the page saying
// where and how; the status and the message still say that it departs.
TEST_F(TraceToolTest, ARunThatDepartsIsShownWhole) {
    // A copy, because the other tests of the suite still need the shared trace unchanged.
    std::string departing = *trace;
    std::size_t afterFirstPush = 0;
    for (int line = 0; line < 128; ++line) {
        afterFirstPush = departing.find('\n', afterFirstPush) + 1;
    }
    departing.insert(afterFirstPush, "DEBUG pushed 5\n");
    const std::string broken = "line 129: expected push line [2]";

    const ProgramRun text = runTool({"text"}, departing);
    EXPECT_EQ(text.exitStatus, 1);
    // The 257 lines of the game and the one put in: nothing is cut off at the departure.
    EXPECT_EQ(std::count(text.out.begin(), text.out.end(), '\n'), 258);
    EXPECT_NE(text.out.find("\nDEBUG pushed 5\n[2]:card->nodeNext : 0x"), std::string::npos);
    EXPECT_NE(text.err.find(broken), std::string::npos) << text.err;

    const ProgramRun page = runTool({"html"}, departing);
    EXPECT_EQ(page.exitStatus, 1);
    EXPECT_NE(page.err.find(broken), std::string::npos) << page.err;
    EXPECT_NE(page.out.find(R"({"l":129,"k":"unchecked","t":"DEBUG pushed 5","p":1,"dl":129,)"
                            R"("d":"expected push line [2])"),
              std::string::npos);
    // The push after it, read by its text: player 1's second.
    EXPECT_NE(page.out.find(R"(,"p":1,"m":"push","i":2,"a":"0x)"), std::string::npos);
    std::size_t unchecked = 0;
    // Going on from at + 1 finds the next occurrence after the present one.
    for (std::size_t at = page.out.find(R"("k":"unchecked")"); at != std::string::npos;
         at = page.out.find(R"("k":"unchecked")", at + 1)) {
        ++unchecked;
    }
    EXPECT_EQ(unchecked, 130U);
}

// Held against the original run, a changed run's page tells at each line how
// it departs there, as compare says it; a run held against itself, nothing.
TEST_F(TraceToolTest, APageOfAChangeSaysAtEachLineHowItDeparts) {
    std::string departing = *trace;
    std::size_t afterFirstPush = 0;
    for (int line = 0; line < 128; ++line) {
        afterFirstPush = departing.find('\n', afterFirstPush) + 1;
    }
    departing.insert(afterFirstPush, "DEBUG pushed 5\n");
    // Both files are closed at the end of their statements, before the tool opens them. The
    // changed run has to be a file, because html reads it twice.
    std::ofstream(folder->path("original.txt"), std::ios::binary) << *trace;
    std::ofstream(folder->path("changed.txt"), std::ios::binary) << departing;

    const ProgramRun page =
        runTool({"html", folder->path("original.txt"), folder->path("changed.txt")}, "");
    EXPECT_EQ(page.exitStatus, 1);
    EXPECT_NE(page.err.find("line 129: expected push line [2]"), std::string::npos) << page.err;
    const std::size_t line129 = page.out.find(R"({"l":129,)");
    const std::size_t line130 = page.out.find(R"({"l":130,)");
    ASSERT_NE(line130, std::string::npos);
    const std::string step129 = page.out.substr(line129, line130 - line129);
    EXPECT_NE(step129.find(R"("cd":["the runs first depart at line 129: \"DEBUG pushed 5\" where)"),
              std::string::npos)
        << step129;
    EXPECT_NE(
        step129.find(R"(","line 129: a line the original never writes, \"DEBUG pushed 5\""])"),
        std::string::npos)
        << step129;
    // The run's end, a line past the original's, is told by its last line.
    EXPECT_NE(page.out.find(R"("cd":["the run goes on to line 258, where the original ends at )"
                            R"(line 257"]})"),
              std::string::npos);
    EXPECT_EQ(page.out.find(R"("cd")", line130), page.out.find(R"("cd":["the run goes on)"));

    // A run held against itself still gives a page, but one without a single "cd" entry.
    const ProgramRun same =
        runTool({"html", folder->path("original.txt"), folder->path("original.txt")}, "");
    EXPECT_EQ(same.exitStatus, 0) << same.err;
    EXPECT_EQ(same.out.find(R"("cd")"), std::string::npos);
    EXPECT_NE(same.out.find("<!DOCTYPE html>"), std::string::npos);
}

// A game given only rejected words writes them without end; once its output
// is lost, `text` must stop reading rather than go on to an end that never
// comes.
TEST_F(TraceToolTest, TextStopsReadingOnceItsOutputIsLost) {
    // With no input the game stops at its first question, so endless rejections can follow this
    // text as they would in a real run.
    const std::string untilTheFirstChoice = playedTrace("");
    const std::string rejection =
        std::string(GameText::kInvalidChoice) + "\n" + GameText::kPositions;
    std::ofstream(folder->path("start"), std::ios::binary) << untilTheFirstChoice;
    std::ofstream(folder->path("rejection"), std::ios::binary) << rejection;
    ProgramSetup setup;
    // The shell writes the start once, and yes then repeats the rejection for ever, adding the
    // newline that ends each copy. The tool is last in the pipeline, so its exit status becomes
    // the shell's. Once it exits, yes loses its reader and ends too. The "sh" after the script is
    // $0, which makes the paths $1 to $3.
    setup.command = {"/bin/sh",
                     "-c",
                     "{ cat \"$1\"; yes \"$(cat \"$2\")\"; } | exec \"$3\" text",
                     "sh",
                     folder->path("start"),
                     folder->path("rejection"),
                     CARDGAME_TRACE_EXECUTABLE};
    setup.outputSink = OutputSink::kFullDevice;
    const ProgramRun run = runProgram(setup);
    // Were the tool to go on reading, the pipeline would never end, and the run would be stopped
    // by its time limit instead.
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "cardgame-trace: cannot write to standard output: No space left on device\n");
}

// Every call of malloc a command makes, failed in its own child of one run,
// ends that child with the one line and status 2, while the run itself
// reads the trace through.
class TraceToolMemoryTest : public TraceToolTest,
                            public testing::WithParamInterface<const char*> {};

TEST_P(TraceToolMemoryTest, RunsOutOfMemoryAtEveryAllocation) {
    constexpr char kOutOfMemory[] = "cardgame-trace: out of memory: Cannot allocate memory\n";
    const char* command = GetParam();
    // The suite's commands share one folder, so the report carries the command's name to keep each
    // one's results apart.
    const std::string report = folder->path(std::string(command) + "-children");
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE, command, *path};
    // In the C locale, whatever the tester's: a child forked inside the C
    // library's setlocale, which holds a lock there, could never take it.
    setup.environment = {"LD_PRELOAD=" FAILING_MALLOC, "FAIL_MALLOC_EACH=" + report, "LC_ALL=C"};
    const ProgramRun run = runProgram(setup);
    // Only the children have an allocation fail; the process that forks them must finish as in an
    // ordinary run.
    EXPECT_EQ(run.exitStatus, 0);

    std::ifstream children(report);
    long calls = 0;
    long call = 0;
    int status = 0;
    // The report holds pairs of a call's number and its child's wait status. Reading stops at the
    // end of the file, or at once if no report was written, which the minimum count below then
    // turns into a failure.
    while (children >> call >> status) {
        ++calls;
        ASSERT_EQ(call, calls) << "the children's calls are not 1, 2, 3, ...";
        // The status is in the form wait gives it, so the exit code must be unpacked. WIFEXITED
        // comes first because a child killed by a signal has no exit code.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
            << "call " << call << " ended with wait status " << status;
    }
    EXPECT_GT(calls, 100) << "reading a trace should need memory";
    // Line by line: a failure names the first line that differs, not all
    // of the thousands.
    std::istringstream errorLines(run.err);
    std::string line;
    long lines = 0;
    while (std::getline(errorLines, line)) {
        ++lines;
        if (line + "\n" != kOutOfMemory) {
            ADD_FAILURE() << "line " << lines << " of standard error: " << line;
            break;
        }
    }
    // Together with the comparison above, this shows that each child wrote its one line, and that
    // the run which read the trace through wrote none.
    EXPECT_EQ(lines, calls) << "lines on standard error, one per child";
    std::cerr << command << ": " << calls << " calls of malloc, each failed in a child\n";
}

// The parameters are plain strings with no name field, so the command itself serves as the test's
// name.
INSTANTIATE_TEST_SUITE_P(, TraceToolMemoryTest, testing::Values("check", "text", "dot", "html"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.param);
                         });

// Under a tight limit on its address space the reader may fail before it
// starts (the loader's own message), run out of memory (the one line), or
// read the trace through; it never blames the system's CP949 converter for
// what is a want of memory.
TEST_F(TraceToolTest, RunsOutOfMemoryUnderAddressSpaceLimit) {
    constexpr long kKilobyte = 1024;
    bool ranOut = false;
    bool ranThrough = false;
    // From 1000 to 8000 KiB in steps of 50 makes 141 runs, meant to cross both borders: from not
    // starting to running out of memory, and from there to reading the whole trace.
    for (long limit = 1000; limit <= 8000; limit += 50) {
        ProgramSetup setup;
        setup.command = {CARDGAME_TRACE_EXECUTABLE, "check", *path};
        setup.addressSpaceLimit = limit * kKilobyte;
        const ProgramRun run = runProgram(setup);
        SCOPED_TRACE(std::to_string(limit) + " KiB");
        if (run.exitStatus == 2) {
            EXPECT_EQ(run.err, "cardgame-trace: out of memory: Cannot allocate memory\n");
            ranOut = true;
        } else if (run.exitStatus == 0) {
            EXPECT_EQ(run.out.rfind("consistent: ", 0), 0U);
            ranThrough = true;
        } else {
            // Any other status must come from before the tool's own code ran, so the message may
            // not begin with the tool's name.
            EXPECT_NE(run.err.rfind("cardgame-trace: ", 0), 0U) << run.err;
            // Limits only grow, so once the tool has started under one of them, a later failure to
            // start would be a contradiction.
            EXPECT_FALSE(ranOut || ranThrough) << "a larger limit failed to start";
        }
    }
    // Both outcomes must have occurred; otherwise the range of limits has missed a border and the
    // checks above were not put to use.
    EXPECT_TRUE(ranOut);
    EXPECT_TRUE(ranThrough);
}

}  // namespace
