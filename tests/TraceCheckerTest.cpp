// The trace checker on real runs of the game, on single corruptions of one,
// and on input that is no trace at all.
#include "TraceChecker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "Cp949.h"
#include "SavedTrace.h"
#include "TraceTexts.h"

namespace {

// Uses a new checker for each call, so no test sees what another trace left behind.
TraceVerdict check(const std::string& trace) {
    std::istringstream in(trace);
    TraceChecker checker;
    return checker.check(in);
}

class TraceOfARun : public testing::Test {
protected:
    // The game is played once and its trace shared by the suite; tests that alter it work on split
    // copies.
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
    // The input was "1 6": the first player takes the first card of the hand, index 0, and the
    // second takes the sixth, index 5.
    EXPECT_EQ(summary.chosenNumbers[0], summary.players[0].hand[0].number);
    EXPECT_EQ(summary.chosenNumbers[1], summary.players[1].hand[5].number);
}

TEST_F(TraceOfARun, OneCheckerChecksOneTraceAfterAnother) {
    TraceChecker checker;
    // The second round would fail if the checker carried lines, cards or pointers over from the
    // first.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        std::istringstream in(*played);
        const TraceVerdict verdict = checker.check(in);
        EXPECT_EQ(verdict.status, TraceVerdict::Status::kConsistent) << verdict.message;
        EXPECT_EQ(verdict.summary.lineCount, 257);
    }
}

TEST_F(TraceOfARun, NamesEachPointerAfterTheCardItPushed) {
    std::istringstream in(*played);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(in);
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent) << verdict.message;
    for (const PlayerTrace& player : verdict.summary.players) {
        for (std::size_t i = 0; i < player.pushed.size(); ++i) {
            // Cards are pushed in the order they are listed, so the pointer of push i belongs to
            // card i of the listing.
            EXPECT_EQ(checker.nameOf(player.pushed[i]), player.listing[i].name());
        }
    }
    // "0" is the null link below the bottom card. 0x1 is no address of this run, so it has no
    // name.
    EXPECT_EQ(checker.nameOf("0"), "end of chain");
    EXPECT_EQ(checker.nameOf("0x1"), std::nullopt);
}

// The longest pointer a 64-bit program writes: 16 hexadecimal digits.
TEST_F(TraceOfARun, APointerOf16DigitsIsAsTheGameWritesIt) {
    std::vector<std::string> lines = splitLines(*played);
    const std::string pointer = newTopOf(lines[lineStarting(lines, "[4]:")]);
    // Fills the front with f up to 16 digits: a pointer of 12 digits gets 4 more, and with "0x"
    // the length is 18. It is then replaced in every line, so the trace still agrees with itself.
    const std::string longest =
        "0x" + std::string(16 - (pointer.size() - 2), 'f') + pointer.substr(2);
    ASSERT_EQ(longest.size(), 18U);
    replaceEverywhere(lines, pointer, longest);
    const TraceVerdict verdict = check(joinLines(lines));
    EXPECT_EQ(verdict.status, TraceVerdict::Status::kConsistent)
        << "line " << verdict.line << ": " << verdict.message;
}

TEST_F(TraceOfARun, CrlfLineEndsAreLineEnds) {
    EXPECT_EQ(check(joinLines(splitLines(*played), "\r\n")).status,
              TraceVerdict::Status::kConsistent);
}

// endedBeforePlayer is the player whose choice never came, or 0 when both chose.
struct RunCase {
    const char* name;
    std::string input;
    int endedBeforePlayer;
    int rejections[2];
};

void PrintTo(const RunCase& value, std::ostream* os) {
    *os << value.name;
}

// The counts fit a game that drops the rest of a line after a rejected word. x and 7 are rejected,
// and the 1 goes with the 7; player 1 then takes 3, player 2 has 0 rejected and takes 2, which
// gives 2 and 1.
const RunCase kRunCases[] = {
    {"RejectedWordsFirst", "x\n7 1\n3\n0\n2\n", 0, {2, 1}},
    {"InputEndsBeforePlayerOne", "", 1, {0, 0}},
    {"InputEndsBeforePlayerTwo", "4\nabc", 2, {0, 1}},
};

class TraceOfRunTest : public testing::TestWithParam<RunCase> {};

TEST_P(TraceOfRunTest, CountsTyping) {
    const TraceVerdict verdict = check(playedTrace(GetParam().input));
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent)
        << "line " << verdict.line << ": " << verdict.message;
    EXPECT_EQ(verdict.summary.endedBeforePlayer, GetParam().endedBeforePlayer);
    EXPECT_EQ(verdict.summary.players[0].rejections, GetParam().rejections[0]);
    EXPECT_EQ(verdict.summary.players[1].rejections, GetParam().rejections[1]);
}

INSTANTIATE_TEST_SUITE_P(, TraceOfRunTest, testing::ValuesIn(kRunCases), CaseName());

// A run saved with its standard error (2>&1): the game's line that the
// input ended, in the user's language, ends it as the input did.
struct NoticeCase {
    const char* name;
    std::string input;
    std::string notice;
    // The line the run breaks a rule at; 0 for a run that ended early.
    std::int64_t broken;
};

void PrintTo(const NoticeCase& value, std::ostream* os) {
    *os << value.name;
}

const std::string kKoreanNotice2 =
    u8"입력이 끝나기 전에 플레이어 2의 선택이 입력되지 않았습니다. 승부를 정할 수 없습니다.";

const NoticeCase kNoticeCases[] = {
    {"English", "", std::string(TraceTexts::kInputEndedNotices[0]) + "\n", 0},
    {"KoreanInUtf8", "4\n", kKoreanNotice2 + "\n", 0},
    {"KoreanInCp949", "4\n", *Cp949::fromUtf8(kKoreanNotice2) + "\n", 0},
    {"AfterRejections", "4\nabc", std::string(TraceTexts::kInputEndedNotices[1]) + "\n", 0},
    {"AnotherPlayers", "", std::string(TraceTexts::kInputEndedNotices[1]) + "\n", 249},
    {"FollowedByALine", "", std::string(TraceTexts::kInputEndedNotices[0]) + "\n\n", 250},
};

class TraceWithItsStandardErrorTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(TraceWithItsStandardErrorTest, EndsAsTheInputDid) {
    const std::string alone = playedTrace(GetParam().input);
    const TraceVerdict verdict = check(alone + GetParam().notice);
    // A broken run is judged by its status and line alone; the comparison with the run without its
    // notice is only for consistent ones.
    if (GetParam().broken != 0) {
        EXPECT_EQ(verdict.status, TraceVerdict::Status::kInconsistent);
        EXPECT_EQ(verdict.line, GetParam().broken);
        return;
    }
    ASSERT_EQ(verdict.status, TraceVerdict::Status::kConsistent)
        << "line " << verdict.line << ": " << verdict.message;
    EXPECT_EQ(verdict.summary.endedBeforePlayer, check(alone).summary.endedBeforePlayer);
    // The notice counts as one line more and changes nothing else compared here.
    EXPECT_EQ(verdict.summary.lineCount, check(alone).summary.lineCount + 1);
}

INSTANTIATE_TEST_SUITE_P(, TraceWithItsStandardErrorTest, testing::ValuesIn(kNoticeCases),
                         CaseName());

struct Garbage {
    const char* name;
    std::string bytes;
};

void PrintTo(const Garbage& value, std::ostream* os) {
    *os << value.name;
}

// The binary case gives its length so that the bytes after the NUL are kept. The huge lines are 8
// MiB, with and without a good first line before them.
const Garbage kGarbage[] = {
    {"Empty", ""},
    {"NotTheGame", "hello\nworld\n"},
    {"Binary", std::string("Memory Leak? 0\nCC\0rd()\n", 23)},
    {"OneHugeLine", "Memory Leak? 0\n" + std::string(8 << 20, 'x')},
    {"HugeLineWithoutALineEnd", std::string(8 << 20, 'x')},
};

class TraceGarbageTest : public testing::TestWithParam<Garbage> {};

TEST_P(TraceGarbageTest, IsNoTrace) {
    const TraceVerdict verdict = check(GetParam().bytes);
    EXPECT_EQ(verdict.status, TraceVerdict::Status::kNotATrace);
    EXPECT_FALSE(verdict.message.empty());
}

INSTANTIATE_TEST_SUITE_P(, TraceGarbageTest, testing::ValuesIn(kGarbage), CaseName());

// A trace of endless rejected words runs past 2^31 lines; its line numbers
// must not wrap. The lines are counted from just below that.
TEST_F(TraceOfARun, NamesALinePastTwoToTheThirtyFirst) {
    constexpr std::int64_t kLinesBefore = (std::int64_t{1} << 31) - 3;
    std::vector<std::string> lines = splitLines(*played);
    // Index 9 is the tenth line, hence the + 10 expected below, well past the point where a 32-bit
    // count would wrap.
    lines[9] = "CCard() ";
    std::istringstream in(joinLines(lines));
    LineSource source(in, kLinesBefore);
    TraceChecker checker;
    const TraceVerdict verdict = checker.check(source);
    EXPECT_EQ(verdict.status, TraceVerdict::Status::kInconsistent);
    EXPECT_EQ(verdict.line, kLinesBefore + 10);
}

}  // namespace
