// How a changed game's run is held against the original's: by what its
// lines mean, whatever the heap gave either run, and whatever the change
// writes.
#include "RunComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RunLines.h"
#include "RunMeaning.h"
#include "SavedTrace.h"

namespace {

using Lines = std::vector<std::string>;

// An unreadable text fails the test through EXPECT_TRUE but does not stop it: the caller goes on
// with an empty run, so later failures may only follow from this one.
RunLines runOf(const std::string& text) {
    std::istringstream in(text);
    RunLines::Problem problem;
    std::optional<RunLines> run = RunLines::read(in, problem);
    EXPECT_TRUE(run.has_value()) << problem.message;
    return run.value_or(RunLines{});
}

// The departures' messages, the first line where the runs part first.
Lines compared(const std::string& original, const std::string& changed) {
    // Each stage is a named local, so the runs outlive the meanings built from them, and the
    // meanings outlive the comparison.
    const RunLines originalRun = runOf(original);
    const RunLines changedRun = runOf(changed);
    const RunMeaning originalMeaning(originalRun);
    const RunMeaning changedMeaning(changedRun);
    const RunComparison comparison(originalMeaning, changedMeaning);
    // Runs that do not differ give an empty list, and first() is asked for only once a difference
    // is known.
    if (!comparison.differ()) {
        return {};
    }
    // Element 0 says where the runs first part; the departures follow from element 1 on. The tests
    // below rely on that offset.
    Lines messages{comparison.first().message};
    for (const RunComparison::Departure& departure : comparison.departures()) {
        messages.push_back(departure.message);
    }
    return messages;
}

// Each pointer of a line spelt as "0x..." and hexadecimal digits.
std::vector<std::string> pointersIn(const std::string& line) {
    std::vector<std::string> pointers;
    // The search goes on just past the "0x" it found, so a line with several pointers yields them
    // from left to right, repeats included.
    for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) {
        const std::size_t end = line.find_first_not_of("0123456789abcdef", at + 2);
        // In "0x1a2b  x" the first other character is at 6, so six characters are taken from 0. A
        // pointer that ends the line gives npos, which substr takes as the rest of the line.
        pointers.push_back(line.substr(at, end == std::string::npos ? end : end - at));
    }
    return pointers;
}

// A run of seed 42 where the players choose 2 and 5, as the classes play it.
class RunComparisonTest : public testing::Test {
protected:
    // Played once for a whole suite, not for each test. RunComparisonChangeTest inherits this, so
    // its suite plays the game again and sets the pointer anew before its own tests.
    static void SetUpTestSuite() {
        original = new std::string(playedTrace("2\n5\n", {"--seed", "42"}));
    }
    static void TearDownTestSuite() { delete original; }

    // Splits afresh on each call, so a test may change its lines without touching the shared
    // trace.
    static Lines lines() { return splitLines(*original); }

    static std::string* original;
};

std::string* RunComparisonTest::original = nullptr;

TEST_F(RunComparisonTest, AnotherRunOfTheSameGameDoesNotDiffer) {
    // The game is started a second time here, so the two traces come from separate processes that
    // share only their input and seed.
    EXPECT_EQ(compared(*original, playedTrace("2\n5\n", {"--seed", "42"})), Lines{});
}

TEST_F(RunComparisonTest, PointersAreKnownByWhereTheyFirstAppear) {
    // Every address moved, as on another run, and spelt as the Windows
    // programs spell a pointer: the same run.
    Lines moved = lines();
    for (std::string& line : moved) {
        for (const std::string& pointer : pointersIn(line)) {
            std::string windows = pointer.substr(2);
            // Drops "0x", fills up to 16 digits with zeros and makes the first digit 1: 0x55d0c0
            // becomes 100000000055d0c0. Pointers of up to 15 digits stay distinct, and equal ones
            // stay equal, which is all the comparison may rely on.
            windows.insert(0, 16 - windows.size(), '0');
            windows[0] = '1';
            // Pointers are replaced from left to right and the new spelling holds no "0x", so
            // find() always lands on the pointer in hand, even where a line names the same one
            // twice.
            line.replace(line.find(pointer), pointer.size(), windows);
        }
    }
    EXPECT_EQ(compared(*original, joinLines(moved)), Lines{});

    // One draw naming another card below its top: a difference, though
    // every pointer in it is one the run names elsewhere.
    Lines relinked = lines();
    const std::size_t below = lineStarting(relinked, "m_top->nodeNext : ");
    // The new link is borrowed from the line four further down, so it is an address this run
    // really writes and only its place is wrong.
    relinked[below] = "m_top->nodeNext : " + pointersIn(relinked[below + 4]).front();
    const Lines messages = compared(*original, joinLines(relinked));
    ASSERT_FALSE(messages.empty());
    // The index counts from 0 and the message from 1, hence below + 1.
    EXPECT_EQ(messages.front().rfind("the runs first depart at line " + std::to_string(below + 1) +
                                         ": \"m_top->nodeNext : ",
                                     0),
              0U)
        << messages.front();
}

// One row of the table: an edit of the original's lines and two things the comparison must then
// say. Line numbers count from 1.
struct Change {
    const char* name;
    // Changes the original's lines into the changed run's.
    std::function<void(Lines&)> change;
    // The first line where the runs part, and a departure named among the
    // rest, whole.
    int firstDeparture;
    const char* departure;
};

void afterEachPush(Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("]:card->nodeNext : ") != std::string::npos) {
            // For "[12]:card->nodeNext : " this takes the two characters between the brackets,
            // "12".
            const std::string number = lines[i].substr(1, lines[i].find(']') - 1);
            // ++i moves to the place after the push line, where the new line goes; the loop's own
            // step then passes over the inserted line.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(++i),
                         "DEBUG pushed " + number);
        }
    }
}

void copyBeforeEachDraw(Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("m_top           : ", 0) == 0) {
            // The insertion pushes the matched line one place down. i++ follows it there; without
            // that the loop would meet the same line again and insert for ever.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i++),
                         "CCard(const CCard & copyCard)");
        }
    }
}

// The first draw frees the 24 cards below its top and the run ends three
// lines into the next, as the game does when the drawn card keeps its link.
void freeBelowFirstDraw(Lines& lines) {
    const std::size_t firstCopy = lineStarting(lines, "CCard(const CCard & copyCard)");
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(firstCopy) + 1, 24, "~CCard()");
    // Keeps the 156 lines up to the copy, the 24 inserted and 4 more: 184 lines, the end that the
    // RunCutShort case names.
    lines.resize(firstCopy + 1 + 24 + 4);
}

void pushTwentyEach(Lines& lines) {
    for (const char* const push : {"[21]:", "[22]:", "[23]:", "[24]:", "[25]:"}) {
        lines.erase(
            std::remove_if(lines.begin(), lines.end(),
                           [push](const std::string& line) { return line.rfind(push, 0) == 0; }),
            lines.end());
    }
}

void listTwentyFourEach(Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "**********[CARD SHUFFLE]**********") {
            // One line out of each listing brings its 25 cards to 24. The heading stays at i, so
            // the loop needs no correction after the erase.
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i) + 10);
        }
    }
}

void swapFirstTwoCards(Lines& lines) {
    std::string& row = lines[lineStarting(lines, "[ O /")];
    // A card takes ten characters, as in "[ O /  2]" and its tab, so the first two cells change
    // places and the rest stays. The row must hold at least 20 characters, or substr throws.
    row = row.substr(10, 10) + row.substr(0, 10) + row.substr(20);
}

void drawFromEmptyStacks(Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A player's first draw comes right after the success line and is left alone, so five of
        // the six draws become draws from an empty stack. The prefix is tested first, which keeps
        // lines[i - 1] from being read for the opening line.
        if (lines[i].rfind("m_top           : ", 0) == 0 &&
            lines[i - 1] != "card push to stack success") {
            lines[i] = "stack is empty";
            lines[i + 1] = "CCard()";
        }
    }
}

const Change kChanges[] = {
    {"OwnLineAfterEachPush", afterEachPush, 129,
     "line 129: a line the original never writes, \"DEBUG pushed 1\" (50 such lines)"},
    {"ThirdCopyBeforeEachDraw", copyBeforeEachDraw, 154,
     "from line 154: copies made by each draw: 3, not 2 (36 in all, not 24)"},
    {"DrawnCardFreesThoseBelow", freeBelowFirstDraw, 157,
     "from line 157: destroying player 1's drawn card frees the cards below it too; "
     "\"~CCard()\" lines: 24"},
    {"RunCutShort", freeBelowFirstDraw, 157,
     "the run ends at line 184, where the original goes on to line 257"},
    {"TwentyPushes", pushTwentyEach, 148, "from line 148: cards that player 1 pushes: 20, not 25"},
    {"TwentyPushesOfPlayer2", pushTwentyEach, 148,
     "from line 206: cards that player 2 pushes: 20, not 25"},
    {"ListingOfTwentyFour", listTwentyFourEach, 126,
     "from line 126: cards in player 1's shuffled set: 24, not 25"},
    {"ShuffledOtherwise", swapFirstTwoCards, 118,
     "from line 118: player 1's shuffled set is in another order"},
    {"DrawsFromAnEmptyStack", drawFromEmptyStacks, 158,
     "from line 158: draws from player 1's empty stack: 5, not 0"},
};

// Inherits the played trace and lines(), and adds the edit as the parameter.
class RunComparisonChangeTest : public RunComparisonTest,
                                public testing::WithParamInterface<Change> {};

TEST_P(RunComparisonChangeTest, NamesTheFirstLineAndTheChange) {
    Lines changed = lines();
    GetParam().change(changed);
    const Lines messages = compared(*original, joinLines(changed));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(
        messages.front().rfind(
            "the runs first depart at line " + std::to_string(GetParam().firstDeparture) + ":", 0),
        0U)
        << messages.front();
    // The search starts past the opening message, which is not a departure; the ASSERT above makes
    // begin() + 1 valid.
    EXPECT_NE(std::find(messages.begin() + 1, messages.end(), GetParam().departure), messages.end())
        << testing::PrintToString(messages);
}

INSTANTIATE_TEST_SUITE_P(, RunComparisonChangeTest, testing::ValuesIn(kChanges), CaseName());

TEST_F(RunComparisonTest, ARunCutShortSaysItOnceNotForEachPartItLacks) {
    Lines changed = lines();
    freeBelowFirstDraw(changed);
    EXPECT_EQ(compared(*original, joinLines(changed)).size(), 3U)
        << testing::PrintToString(compared(*original, joinLines(changed)));
}

TEST_F(RunComparisonTest, DeparturesComeInTheOrderOfTheirLines) {
    Lines changed = lines();
    afterEachPush(changed);
    copyBeforeEachDraw(changed);
    const Lines messages = compared(*original, joinLines(changed));
    ASSERT_EQ(messages.size(), 4U) << testing::PrintToString(messages);
    EXPECT_EQ(messages[1].rfind("line 129: a line the original never writes", 0), 0U);
    EXPECT_EQ(messages[2].rfind("from line 179: copies made by each draw: 3, not 2", 0), 0U)
        << messages[2];
    EXPECT_EQ(messages[3], "the run goes on to line 319, where the original ends at line 257");
}

TEST_F(RunComparisonTest, AnEndOnEitherSide) {
    EXPECT_EQ(compared("", ""), Lines{});
    // An empty run has its own wording for the end, since it has no last line to name.
    EXPECT_EQ(compared(*original, ""),
              (Lines{"the runs first depart at line 1: the run has ended, where the original "
                     "writes \"Memory Leak? 0\"",
                     "the run writes nothing; the original ends at line 257"}));
    Lines longer = lines();
    longer.emplace_back("bye");
    EXPECT_EQ(compared(*original, joinLines(longer)),
              (Lines{"the runs first depart at line 258: \"bye\", where the original has ended",
                     "line 258: a line the original never writes, \"bye\"",
                     "the run goes on to line 258, where the original ends at line 257"}));
}

// A changed game may write anything: what a message quotes of it shows
// every byte and cannot steer a terminal.
TEST_F(RunComparisonTest, QuotedLinesShowEveryByte) {
    Lines changed = lines();
    changed.insert(changed.begin() + 1, "\x1b[2J\tcleared\xff");
    const Lines messages = compared(*original, joinLines(changed));
    ASSERT_GE(messages.size(), 2U);
    EXPECT_EQ(messages[1], "line 2: a line the original never writes, \"\\x1b[2J\\tcleared\\xff\"");
}

struct Unreadable {
    const char* name;
    std::string text;
    // Counts from 1; 0 marks a problem of the run as a whole, such as too many lines.
    std::int64_t line;
    const char* message;
};

// The NUL case gives its length, 23, because a string built from the bare literal would stop at
// the NUL and lose the rest.
const Unreadable kUnreadable[] = {
    {"NulByte", std::string("Memory Leak? 0\nCC\0rd()\n", 23), 2,
     "not text: the line holds a NUL byte"},
    {"LineTooLong", "Memory Leak? 0\n" + std::string(5000, 'x') + "\n", 2,
     "not text: the line is longer than 4096 bytes"},
    {"OneLineTooMany", std::string(RunLines::kMostLines + 1, '\n'), 0,
     "more than 200000 lines, far more than a run of the game writes"},
};

class RunLinesUnreadableTest : public testing::TestWithParam<Unreadable> {};

TEST_P(RunLinesUnreadableTest, SaysWhyAndWhere) {
    std::istringstream in(GetParam().text);
    RunLines::Problem problem;
    EXPECT_FALSE(RunLines::read(in, problem).has_value());
    EXPECT_EQ(problem.line, GetParam().line);
    EXPECT_EQ(problem.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(, RunLinesUnreadableTest, testing::ValuesIn(kUnreadable), CaseName());

// A program cut off may leave its last line unended, and an editor may have
// mixed the line ends: every line is read all the same.
TEST(RunLinesTest, ReadsAsManyLinesAsAllowed) {
    // Exactly the limit, the counterpart of OneLineTooMany above: together they fix the bound as
    // inclusive.
    std::istringstream in(std::string(RunLines::kMostLines, '\n'));
    RunLines::Problem problem;
    const std::optional<RunLines> run = RunLines::read(in, problem);
    ASSERT_TRUE(run.has_value()) << problem.message;
    EXPECT_EQ(run->count(), RunLines::kMostLines);
}

TEST(RunLinesTest, ReadsAnyLineEnds) {
    // One CRLF, one LF and a last line without an end; the carriage return must not remain in
    // "one".
    std::istringstream in("one\r\ntwo\nthree");
    RunLines::Problem problem;
    const std::optional<RunLines> run = RunLines::read(in, problem);
    ASSERT_TRUE(run.has_value()) << problem.message;
    EXPECT_EQ(run->lines(), (Lines{"one", "two", "three"}));
}

}  // namespace
