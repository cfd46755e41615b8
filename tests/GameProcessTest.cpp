// The built game run as a separate process, with real standard input and its
// real standard output, standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CaseName.h"
#include "GameTranscript.h"

namespace {

struct RunResult {
    int exitStatus;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

RunResult runGame(const std::string& input, const std::string& launcher = "") {
    // Unique per process, since the test runner may run tests side by side.
    const std::string base = testing::TempDir() + "cardgame_run_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    const std::string command = launcher + " '" CARDGAME_EXECUTABLE "' < '" + base + ".in' > '" +
                                base + ".out' 2> '" + base + ".err'";
    const int status = std::system(command.c_str());
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {exitStatus, readFile(base + ".out"), readFile(base + ".err")};
}

struct GameCase {
    const char* name;
    std::string input;
    Play play;
    int exitStatus;
};

void PrintTo(const GameCase& value, std::ostream* os) {
    *os << value.name;
}

Play chose(std::optional<int> first, std::optional<int> second, int rejections1 = 0,
           int rejections2 = 0) {
    Play play;
    play.choices[0] = first;
    play.choices[1] = second;
    play.rejections[0] = rejections1;
    play.rejections[1] = rejections2;
    return play;
}

const GameCase kGameCases[] = {
    {"OneChoicePerLine", "1\n6\n", chose(1, 6), 0},
    {"BothChoicesOnOneLine", "6 1", chose(6, 1), 0},
    {"RejectedWordsFirst", "abc\n0 7\n3\n+2 -1\n2\n", chose(3, 2, 2, 1), 0},
    {"NoInput", "", chose(std::nullopt, std::nullopt), 1},
    {"InputEndsBeforePlayerTwo", "4\n", chose(4, std::nullopt), 1},
    {"InputEndsAfterARejection", "4\n9999999999999999999999", chose(4, std::nullopt, 0, 1), 1},
};

class GameProcessTest : public testing::TestWithParam<GameCase> {};

TEST_P(GameProcessTest, WritesTheWholeGameAndEndsWithTheRightStatus) {
    const RunResult run = runGame(GetParam().input);
    EXPECT_TRUE(checkTranscript(run.out, GetParam().play));
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    if (GetParam().exitStatus == 0) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find("No choice was entered"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.back(), '\n');
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "more than one line: " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, GameProcessTest, testing::ValuesIn(kGameCases), CaseName());

struct Comparison {
    const char* name;
    // The sign of player 1's chosen number minus player 2's.
    int order;
};

void PrintTo(const Comparison& value, std::ostream* os) {
    *os << value.name;
}

const Comparison kComparisons[] = {{"PlayerOneHigher", 1}, {"Tie", 0}, {"PlayerTwoHigher", -1}};

// Positions in the two hands whose numbers compare in `order`, if any.
std::optional<std::pair<int, int>> positionsWith(const Deal& deal, int order) {
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const int a = deal.hands[0][i].number;
            const int b = deal.hands[1][j].number;
            if ((a > b) - (a < b) == order) {
                return std::make_pair(i + 1, j + 1);
            }
        }
    }
    return std::nullopt;
}

class GameResultTest : public testing::TestWithParam<Comparison> {};

// Runs started within the same second deal the same cards, so a first run
// shows the hands and a second one chooses from them. The result line itself
// is checked by the transcript for whichever numbers were chosen.
TEST_P(GameResultTest, HigherNumberAttacksFirstAndATieGoesToPlayerTwo) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        Deal shown;
        ASSERT_TRUE(checkTranscript(runGame("1 1\n").out, chose(1, 1), &shown));
        const auto positions = positionsWith(shown, GetParam().order);
        if (positions) {
            const Play play = chose(positions->first, positions->second);
            const RunResult run = runGame(std::to_string(positions->first) + "\n" +
                                          std::to_string(positions->second) + "\n");
            Deal played;
            ASSERT_TRUE(checkTranscript(run.out, play, &played));
            if (played == shown) {
                EXPECT_EQ(run.exitStatus, 0);
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    FAIL() << "no deal within 20 seconds allowed that comparison";
}

INSTANTIATE_TEST_SUITE_P(Comparisons, GameResultTest, testing::ValuesIn(kComparisons), CaseName());

class GameMemoryTest : public testing::TestWithParam<GameCase> {};

TEST_P(GameMemoryTest, FreesEveryHeapBlockAndMakesNoMemoryError) {
    const RunResult run =
        runGame(GetParam().input, "'" VALGRIND_EXECUTABLE
                                  "' --leak-check=full --show-leak-kinds=all "
                                  "--errors-for-leak-kinds=all --error-exitcode=99");
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus) << run.err;
    EXPECT_TRUE(checkTranscript(run.out, GetParam().play));
    EXPECT_NE(run.err.find("All heap blocks were freed -- no leaks are possible"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("ERROR SUMMARY: 0 errors"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Runs, GameMemoryTest,
                         testing::Values(GameCase{"Played", "2\n5\n", chose(2, 5), 0},
                                         GameCase{"EndedByEndOfInput", "x\n",
                                                  chose(std::nullopt, std::nullopt, 1), 1}),
                         CaseName());

}  // namespace
