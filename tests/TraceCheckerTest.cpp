// The trace checker on real runs of the game, on single corruptions of one,
// and on input that is no trace at all.
#include "TraceChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "GameText.h"
#include "ProgramRun.h"

namespace {

std::string playedTrace(const std::string& input) {
    ProgramSetup setup;
    setup.command = {CARDGAME_EXECUTABLE};
    setup.input = input;
    return runProgram(setup).out;
}

TraceVerdict check(const std::string& trace) {
    std::istringstream in(trace);
    TraceChecker checker;
    return checker.check(in);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// The index of the first line that begins with `start`, from `from` on.
std::size_t lineStarting(const std::vector<std::string>& lines, const std::string& start,
                         std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].rfind(start, 0) == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no line begins with " << start;
    return 0;
}

class TraceOfARun : public testing::Test {
protected:
    static void SetUpTestSuite() { played = new std::string(playedTrace("1 6\n")); }
    static void TearDownTestSuite() {
        delete played;
        played = nullptr;
    }
    static std::string* played;
};

std::string* TraceOfARun::played = nullptr;

TEST_F(TraceOfARun, PlayedGameIsConsistentAndSummarised) {
    const TraceVerdict verdict = check(*played);
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent) << verdict.message;
    const TraceSummary& summary = verdict.summary;
    EXPECT_EQ(summary.lineCount, 257);
    EXPECT_EQ(summary.endedBeforePlayer, 0);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(summary.players[p].listing.size(), 25U);
        EXPECT_EQ(summary.players[p].pushed.size(), 25U);
        EXPECT_EQ(summary.players[p].hand.size(), 6U);
    }
    EXPECT_EQ(summary.chosenNumbers[0], summary.players[0].hand[0].number);
    EXPECT_EQ(summary.chosenNumbers[1], summary.players[1].hand[5].number);
}

TEST_F(TraceOfARun, NamesEachPointerAfterTheCardItPushed) {
    std::istringstream in(*played);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(in);
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent) << verdict.message;
    for (const PlayerTrace& player : verdict.summary.players) {
        for (std::size_t i = 0; i < player.pushed.size(); ++i) {
            EXPECT_EQ(checker.nameOf(player.pushed[i]), player.listing[i].name());
        }
    }
    EXPECT_EQ(checker.nameOf("0"), "end of chain");
    EXPECT_EQ(checker.nameOf("0x1"), std::nullopt);
}

TEST_F(TraceOfARun, CrlfLineEndsAreLineEnds) {
    EXPECT_EQ(check(joinLines(splitLines(*played), "\r\n")).status,
              TraceVerdict::Status::kConsistent);
}

struct RunCase {
    const char* name;
    std::string input;
    int endedBeforePlayer;
    int rejections[2];
};

void PrintTo(const RunCase& value, std::ostream* os) {
    *os << value.name;
}

const RunCase kRunCases[] = {
    {"RejectedWordsFirst", "x\n7 1\n3\n0\n2\n", 0, {2, 1}},
    {"InputEndsBeforePlayerOne", "", 1, {0, 0}},
    {"InputEndsBeforePlayerTwo", "4\nabc", 2, {0, 1}},
};

class TraceOfRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(TraceOfRunTest, IsConsistentAndCountsWhatThePlayersTyped) {
    const TraceVerdict verdict = check(playedTrace(GetParam().input));
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent)
        << "line " << verdict.line << ": " << verdict.message;
    EXPECT_EQ(verdict.summary.endedBeforePlayer, GetParam().endedBeforePlayer);
    EXPECT_EQ(verdict.summary.players[0].rejections, GetParam().rejections[0]);
    EXPECT_EQ(verdict.summary.players[1].rejections, GetParam().rejections[1]);
}

INSTANTIATE_TEST_SUITE_P(Runs, TraceOfRunTest, testing::ValuesIn(kRunCases), CaseName());

// One change to a played trace, and the line the checker must name for it.
struct Corruption {
    const char* name;
    std::function<std::size_t(std::vector<std::string>&)> apply;
    const char* lineEnd = "\n";
};

void PrintTo(const Corruption& value, std::ostream* os) {
    *os << value.name;
}

std::string swappedResult(const std::string& line) {
    for (const auto& [first, second, newFirst, newSecond] :
         {std::make_tuple(GameText::kGamer1First, GameText::kGamer2Second, GameText::kGamer2First,
                          GameText::kGamer1Second),
          std::make_tuple(GameText::kGamer2First, GameText::kGamer1Second, GameText::kGamer1First,
                          GameText::kGamer2Second)}) {
        const std::string firstLabel = first;
        if (line.rfind(firstLabel, 0) == 0) {
            const std::size_t separator = line.find(" / ");
            const std::string firstNumber =
                line.substr(firstLabel.size(), separator - firstLabel.size());
            const std::string secondNumber =
                line.substr(separator + 3 + std::string(second).size());
            return newFirst + secondNumber + " / " + newSecond + firstNumber;
        }
    }
    return line;
}

const Corruption kCorruptions[] = {
    {"OnePointerChanged",
     [](std::vector<std::string>& lines) {
         const std::size_t push = lineStarting(lines, "[10]:");
         lines[push] = lines[push].substr(0, lines[push].rfind(": ") + 2) + "0x123abc";
         return push + 1;
     }},
    {"TwoPushLinesSwapped",
     [](std::vector<std::string>& lines) {
         const std::size_t push = lineStarting(lines, "[5]:");
         std::swap(lines[push], lines[push + 1]);
         return push;
     }},
    {"CopyLineDropped",
     [](std::vector<std::string>& lines) {
         const std::size_t copy = lineStarting(lines, "CCard(const CCard & copyCard)");
         lines.erase(lines.begin() + static_cast<long>(copy));
         return copy + 1;
     }},
    {"HandCardCellChanged",
     [](std::vector<std::string>& lines) {
         const std::size_t row = lineStarting(lines, "[player 1]") + 2;
         lines[row][7] = lines[row][7] == '1' ? '2' : '1';
         return row;
     }},
    {"PushNumberWithALeadingZero",
     [](std::vector<std::string>& lines) {
         const std::size_t push = lineStarting(lines, "[7]:");
         lines[push].insert(1, "0");
         return push;
     }},
    {"ListingCardMarkChanged",
     [](std::vector<std::string>& lines) {
         const std::size_t row = lineStarting(lines, "**********[CARD SHUFFLE]") + 2;
         lines[row][2] = 'X';
         return row;
     }},
    {"WrongFirstAttacker",
     [](std::vector<std::string>& lines) {
         lines.back() = swappedResult(lines.back());
         return lines.size() - 1;
     }},
    {"CutShortBeforeTheDraws",
     [](std::vector<std::string>& lines) {
         const std::size_t done = lineStarting(lines, "card push to stack success");
         lines.resize(done + 1);
         return done + 1;
     }},
    {"CrlfTraceWithOneLfLine",
     [](std::vector<std::string>& lines) {
         for (std::size_t i = 0; i < lines.size(); ++i) {
             if (i != 99) {
                 lines[i] += '\r';
             }
         }
         return std::size_t{99};
     }},
};

class TraceCorruptionTest : public TraceOfARun, public testing::WithParamInterface<Corruption> {};

TEST_P(TraceCorruptionTest, FailsAtTheLineThatBreaksARule) {
    std::vector<std::string> lines = splitLines(*played);
    const std::size_t broken = GetParam().apply(lines);
    const TraceVerdict verdict = check(joinLines(lines));
    EXPECT_EQ(verdict.status, TraceVerdict::Status::kInconsistent) << verdict.message;
    EXPECT_EQ(verdict.line, static_cast<int>(broken) + 1) << verdict.message;
    EXPECT_FALSE(verdict.message.empty());
}

INSTANTIATE_TEST_SUITE_P(Corruptions, TraceCorruptionTest, testing::ValuesIn(kCorruptions),
                         CaseName());

struct Garbage {
    const char* name;
    std::string bytes;
};

void PrintTo(const Garbage& value, std::ostream* os) {
    *os << value.name;
}

const Garbage kGarbage[] = {
    {"Empty", ""},
    {"NotTheGame", "hello\nworld\n"},
    {"Binary", std::string("Memory Leak? 0\nCC\0rd()\n", 23)},
    {"OneHugeLine", "Memory Leak? 0\n" + std::string(8 << 20, 'x')},
};

class TraceGarbageTest : public testing::TestWithParam<Garbage> {};

TEST_P(TraceGarbageTest, IsNoTrace) {
    const TraceVerdict verdict = check(GetParam().bytes);
    EXPECT_EQ(verdict.status, TraceVerdict::Status::kNotATrace);
    EXPECT_FALSE(verdict.message.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, TraceGarbageTest, testing::ValuesIn(kGarbage), CaseName());

}  // namespace
