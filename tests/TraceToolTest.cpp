// cardgame-trace as a user runs it: on saved runs of the game, from a file
// or standard input, with its output, messages and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

#include "CaseName.h"
#include "ProgramRun.h"

namespace {

ProgramRun runTool(const std::vector<std::string>& arguments, const std::string& input = "") {
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE};
    setup.command.insert(setup.command.end(), arguments.begin(), arguments.end());
    setup.input = input;
    return runProgram(setup);
}

class TraceToolTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ProgramSetup game;
        game.command = {CARDGAME_EXECUTABLE};
        game.input = "1 6\n";
        trace = new std::string(runProgram(game).out);
        path = new std::string(temporaryPath("saved_trace"));
        std::ofstream(*path, std::ios::binary) << *trace;
    }
    static void TearDownTestSuite() {
        delete trace;
        delete path;
    }
    static std::string* trace;
    static std::string* path;
};

std::string* TraceToolTest::trace = nullptr;
std::string* TraceToolTest::path = nullptr;

TEST_F(TraceToolTest, CheckAcceptsASavedRunFromAFileOrStandardInput) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"check", *path}, {"check", "-"}, {"check"}}) {
        const ProgramRun run = runTool(arguments, *trace);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_TRUE(std::regex_match(run.out, std::regex("consistent: 257 lines; player 1 chose "
                                                         "[0-9]+, player 2 chose [0-9]+; player "
                                                         "[12] attacks first\n")))
            << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(TraceToolTest, CheckNamesTheFirstRuleBrokenAndItsLine) {
    std::string corrupted = *trace;
    const std::size_t copy = corrupted.find("CCard(const CCard & copyCard)\n");
    corrupted.erase(copy, std::string("CCard(const CCard & copyCard)\n").size());
    const int brokenLine =
        static_cast<int>(std::count(corrupted.begin(), corrupted.begin() + copy, '\n')) + 2;
    const ProgramRun run = runTool({"check"}, corrupted);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cardgame-trace: standard input: line " + std::to_string(brokenLine) +
                           ": expected \"CCard(const CCard & copyCard)\"\n");
}

struct Unusable {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    const char* message;
};

void PrintTo(const Unusable& value, std::ostream* os) {
    *os << value.name;
}

const Unusable kUnusable[] = {
    {"EmptyInput", {"check"}, "", "cardgame-trace: standard input: the input is empty\n"},
    {"BinaryInput",
     {"text"},
     std::string("\x7f"
                 "ELF\0\0\0",
                 7),
     "cardgame-trace: standard input: line 1: not text: a NUL byte, or a line over 4096 "
     "bytes\n"},
    {"NotATrace",
     {"dot"},
     "hello\n",
     "cardgame-trace: standard input: line 1: not a trace of the card game: it does not begin "
     "with \"Memory Leak? 0\"\n"},
    {"MissingFile",
     {"check", "/nonexistent/run.txt"},
     "",
     "cardgame-trace: cannot open /nonexistent/run.txt: No such file or directory\n"},
    {"Directory", {"check", "/"}, "", "cardgame-trace: /: cannot read the trace: Is a directory\n"},
    {"NoCommand", {}, "", nullptr},
    {"UnknownCommand", {"draw"}, "", nullptr},
    {"TooManyArguments", {"check", "a", "b"}, "", nullptr},
};

class TraceToolUnusableTest : public testing::TestWithParam<Unusable> {};

TEST_P(TraceToolUnusableTest, EndsWithStatusTwoAndSaysWhy) {
    const ProgramRun run = runTool(GetParam().arguments, GetParam().input);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    if (GetParam().message != nullptr) {
        EXPECT_EQ(run.err, GetParam().message);
    } else {
        EXPECT_EQ(run.err.rfind("usage: cardgame-trace check|text|dot [FILE]\n", 0), 0U) << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, TraceToolUnusableTest, testing::ValuesIn(kUnusable), CaseName());

TEST_F(TraceToolTest, LostOutputIsNoSuccess) {
    ProgramSetup setup;
    setup.command = {CARDGAME_TRACE_EXECUTABLE, "text", *path};
    setup.outputSink = OutputSink::kFullDevice;
    const ProgramRun run = runProgram(setup);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err,
              "cardgame-trace: cannot write to standard output: No space left on device\n");
}

TEST_F(TraceToolTest, TextIsUtf8WithEveryPointerNamed) {
    const ProgramRun run = runTool({"text", *path});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\n플레이어1의 6장의 카드 리스트 목록\n"), std::string::npos);
    EXPECT_NE(run.out.find("\n[player 2]은 한 장의 카드를 선택하세요\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(run.out, std::regex("\n\\[1\\]:card->nodeNext : 0 \\(end of "
                                                      "chain\\)                m_top  : "
                                                      "0x[0-9a-f]+ \\(O [0-9]+\\)\n")));
    const std::regex namedPointer("0x[0-9a-f]+ \\([OX] [0-9]+\\)");
    const auto named = std::distance(
        std::sregex_iterator(run.out.begin(), run.out.end(), namedPointer), std::sregex_iterator());
    // Per player: 25 pushes name 49 pointers, six draws name 12.
    EXPECT_EQ(named, 2 * (49 + 12));
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 257);
}

TEST_F(TraceToolTest, DotGraphRendersBothStacksBeforeAndAfterTheDraws) {
    if (std::string(DOT_EXECUTABLE).empty()) {
        if (runningInCi()) {
            FAIL() << "Graphviz's dot is needed to render the graph";
        }
        GTEST_SKIP() << "Graphviz's dot is not installed: apt-get install graphviz";
    }
    const ProgramRun graph = runTool({"dot", *path});
    ASSERT_EQ(graph.exitStatus, 0) << graph.err;
    ProgramSetup render;
    render.command = {DOT_EXECUTABLE, "-Tsvg"};
    render.input = graph.out;
    const ProgramRun svg = runProgram(render);
    ASSERT_EQ(svg.exitStatus, 0) << svg.err;

    auto count = [&svg](const std::string& pattern) {
        const std::regex found(pattern);
        return std::distance(std::sregex_iterator(svg.out.begin(), svg.out.end(), found),
                             std::sregex_iterator());
    };
    // Each player: 25 cards after the pushes; 19 linked cards and six hand
    // values after the draws.
    EXPECT_EQ(count("<title>p[12]_after_pushes_0x[0-9a-f]+</title>"), 2 * 25);
    EXPECT_EQ(count("<title>p[12]_after_draws_0x[0-9a-f]+</title>"), 2 * 19);
    EXPECT_EQ(count("<title>p[12]_after_draws_hand[0-5]</title>"), 2 * 6);
    // nodeNext links, the last to the end of the chain, and m_top.
    EXPECT_EQ(count("<text[^>]*>nodeNext</text>"), 2 * (25 + 19));
    EXPECT_EQ(count("<title>p[12]_after_(pushes|draws)_m_top&#45;&gt;p"), 4);
    EXPECT_EQ(count("class=\"edge\""), 2 * (25 + 1 + 19 + 1));
}

}  // namespace
