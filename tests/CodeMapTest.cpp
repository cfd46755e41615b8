/*
 * Checks that the map from a trace step to the game's source statements agrees with that source. A
 * step, together with the kind of the step before it, selects a chain: call frames from the
 * innermost statement out to main, plus lists of statements that ran without printing. Helpers
 * turn a place number back into its source line, so expectations are written as fragments of code
 * instead of line numbers. Later tests feed steps to a trail, which remembers what came before and
 * adds loop counts, and finally check the printed backtrace.
 */
#include "CodeMap.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "CodeText.h"
#include "CodeTrail.h"

namespace {

using Kind = TraceStep::Kind;

const CodeMap& map() {
    return CodeMap::game();
}

// The text of a statement's line in the game's source.
std::string sourceLine(int place) {
    // The place must be a valid index, since neither lookup here is bounds-checked; callers take
    // it from a chain or from a loop over the places.
    const CodeMap::Place& at = map().places()[static_cast<std::size_t>(place)];
    std::istringstream text{std::string(map().files()[static_cast<std::size_t>(at.file)].text)};
    std::string line;
    for (int number = 0; number < at.line; ++number) {
        std::getline(text, line);
    }
    return line;
}

// Fields not set here, such as `firstAttacker`, keep the defaults of TraceStep.
TraceStep stepOf(Kind kind, int player = 1, int index = 0) {
    TraceStep step;
    step.kind = kind;
    step.player = player;
    step.index = index;
    return step;
}

// A test that leaves out `before` gets the chain as if the start-up line had come just before, so
// a step whose chain depends on its predecessor has to name it.
const CodeMap::Chain& chainOf(const TraceStep& step, Kind before = Kind::kStartUp) {
    return map().chains()[static_cast<std::size_t>(map().chainOf(step, before))];
}

// The statements are found in the source the reader was built with, each
// on a line of its own file.
TEST(CodeMapTest, EveryStatementIsFoundInTheGameSource) {
    // With no places the loop below would check nothing and still pass, so an empty map stops the
    // test here.
    ASSERT_FALSE(map().places().empty());
    for (std::size_t place = 0; place < map().places().size(); ++place) {
        const CodeMap::Place& at = map().places()[place];
        SCOPED_TRACE(at.function);
        // Has to hold before sourceLine uses the file index. A negative index becomes a huge value
        // in the cast and fails here as well.
        ASSERT_LT(static_cast<std::size_t>(at.file), map().files().size());
        EXPECT_GT(at.line, 0);
        // Finding no character other than a space means that the line is blank or was not reached,
        // so the place points at no statement.
        EXPECT_NE(sourceLine(static_cast<int>(place)).find_first_not_of(" "), std::string::npos);
    }
}

TEST(CodeMapTest, EveryChainEndsInMainAndNamesKnownStatements) {
    for (const CodeMap::Chain& chain : map().chains()) {
        ASSERT_FALSE(chain.frames.empty());
        // Frames run from the innermost call outwards, which makes the last one main.
        EXPECT_EQ(map().places()[static_cast<std::size_t>(chain.frames.back())].function, "main");
        EXPECT_LT(chain.loopFrame, static_cast<int>(chain.frames.size()));
        // A negative `loopFrame` stands for no loop and must go together with kNone; otherwise it
        // is the index of the frame the loop runs in.
        EXPECT_EQ(chain.loopFrame >= 0, chain.loop != CodeMap::Loop::kNone);
    }
}

// A frame of a line's chain: its function and the text its statement holds.
struct FrameCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    TraceStep step;
    // The kind of the previous step. It matters for lines that look alike: the four kBlank rows
    // below differ in nothing else, yet lead to four different statements.
    Kind before;
    // Index into the chain's frames, 0 being the innermost. For a push, 0 is CDeck's push, 1 the
    // loop in pushCardStack and 3 cardGameRun.
    std::size_t depth;
    const char* function;
    // A fragment is enough, as it is searched for within the source line.
    const char* statement;
};

// GoogleTest calls this to show a failing case; without it the struct would be printed as raw
// bytes.
void PrintTo(const FrameCase& value, std::ostream* os) {
    *os << value.name;
}

// The result belongs to neither player, hence player 0; `firstAttacker` alone decides which of the
// two announcing statements the chain names.
TraceStep resultWith(int firstAttacker) {
    TraceStep step = stepOf(Kind::kResult, 0);
    step.firstAttacker = firstAttacker;
    return step;
}

// Several rows come in pairs that differ in one value. Listing row 4 is ended inside
// writeCardRows, where the next row begins, while row 25 has no successor and is ended by
// cardPrint.
const FrameCase kFrameCases[] = {
    {"StartUp", stepOf(Kind::kStartUp, 0), Kind::kStartUp, 0, "main", "writeLine(startUpText);"},
    {"SetCardMadeThroughItsSide", stepOf(Kind::kCardMade, 1, 3), Kind::kCardMade, 1,
     "COCard::COCard()", "COCard() = default;"},
    {"XCardMadeBySecondCall", stepOf(Kind::kCardMade, 2, 3), Kind::kCardMade, 4, "buildCardSets",
     "manager.setCard(player2Cards"},
    {"HandSlotInTheConstructor", stepOf(Kind::kHandSlotMade, 2, 1), Kind::kCardMade, 2, "main",
     "CPlayer player2(player2Cards);"},
    {"BlankAfterTheSetIsListed", stepOf(Kind::kBlank), Kind::kSetCardListed, 0,
     "CPlayer::CPlayer(CCard**)", "writeNewline();"},
    {"BlankBeforeTheListingRows", stepOf(Kind::kBlank), Kind::kListingHeading, 1,
     "CPlayer::cardPrint", "writeCardRows("},
    {"BlankBeforeThePushes", stepOf(Kind::kBlank), Kind::kListingRow, 0, "CPlayer::pushCardStack",
     "writeNewline();"},
    {"BlankBeforeTheHandRows", stepOf(Kind::kBlank), Kind::kHandLabel, 1, "CPlayer::showCard",
     "writeCardRows("},
    {"ListingRowEndedWhereTheNextBegins", stepOf(Kind::kListingRow, 1, 4), Kind::kListingRow, 0,
     "writeCardRows", "writeNewline();"},
    {"LastListingRowEndedByThePrint", stepOf(Kind::kListingRow, 1, 25), Kind::kListingRow, 0,
     "CPlayer::cardPrint", "writeNewline();"},
    {"PushPrintsInTheStack", stepOf(Kind::kPush, 1, 7), Kind::kPush, 0, "CDeck<CCard*>::push",
     "endLine();"},
    {"PushCalledFromTheLoop", stepOf(Kind::kPush, 1, 7), Kind::kPush, 1, "CPlayer::pushCardStack",
     "m_deck.push("},
    {"SecondPlayersPushes", stepOf(Kind::kPush, 2, 7), Kind::kPush, 3,
     "CCardGameWorld::cardGameRun", "preparePlayer(player2);"},
    {"DrawTopInPop", stepOf(Kind::kDrawTop, 1, 2), Kind::kCopyReturned, 0, "CDeck<CCard*>::pop",
     "endLine();"},
    {"DrawCalledByGetSixCard", stepOf(Kind::kDrawBelow, 1, 2), Kind::kDrawTop, 1,
     "CPlayer::getSixCard", "slot = m_deck.pop();"},
    {"FirstCopyIsTheLocalCard", stepOf(Kind::kCopiedOut, 1, 2), Kind::kDrawBelow, 1,
     "CDeck<CCard*>::pop", "value_type drawn(*m_top);"},
    {"SecondCopyIsTheReturnedCard", stepOf(Kind::kCopyReturned, 1, 2), Kind::kCopiedOut, 1,
     "CDeck<CCard*>::pop", "return value_type(drawn);"},
    {"CopyConstructorPrints", stepOf(Kind::kCopyReturned, 1, 2), Kind::kCopiedOut, 0,
     "CCard::CCard(const CCard&)", "writeLine("},
    {"LastHandRowEndedByTheAsking", stepOf(Kind::kHandRow, 1, 4), Kind::kHandRow, 0,
     "showHandAndAskChoice", "writeNewline();"},
    {"RejectionInReadChoice", stepOf(Kind::kRejection, 2, 1), Kind::kPositions, 0,
     "CCardGameWorld::readChoice", "invalidChoice"},
    {"PositionsAgainInReadChoice", stepOf(Kind::kPositions, 2, 1), Kind::kRejection, 0,
     "CCardGameWorld::readChoice", "kPositions"},
    {"PositionsFirstAsked", stepOf(Kind::kPositions, 2, 0), Kind::kPrompt, 1,
     "CCardGameWorld::cardGameRun", "showHandAndAskChoice(player2"},
    {"ResultPlayer1First", resultWith(1), Kind::kChose, 1, "CCardGameWorld::cardGameRun",
     "firstLabels[0]"},
    {"ResultPlayer2First", resultWith(2), Kind::kChose, 1, "CCardGameWorld::cardGameRun",
     "firstLabels[1]"},
};

class CodeMapFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(CodeMapFrameTest, NamesTheStatement) {
    const FrameCase& frame = GetParam();
    const CodeMap::Chain& chain = chainOf(frame.step, frame.before);
    // Guards the indexing on the next line: a chain shorter than expected ends this case with a
    // failure instead of reading past the end.
    ASSERT_LT(frame.depth, chain.frames.size());
    const int place = chain.frames[frame.depth];
    EXPECT_EQ(map().places()[static_cast<std::size_t>(place)].function, frame.function);
    EXPECT_NE(sourceLine(place).find(frame.statement), std::string::npos) << sourceLine(place);
}

// The empty first argument leaves out the usual prefix, giving names such as
// CodeMapFrameTest.NamesTheStatement/StartUp.
INSTANTIATE_TEST_SUITE_P(, CodeMapFrameTest, testing::ValuesIn(kFrameCases), CaseName());

// Compares text, not positions, so an identical statement elsewhere in the game would match too.
// An empty list gives false, which means an EXPECT_FALSE on it also passes when the list holds
// nothing at all.
bool marks(const std::vector<int>& places, const std::string& statement) {
    for (const int place : places) {
        if (sourceLine(place).find(statement) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// What ran between two lines without printing is what the drawing shows
// changed unprinted.
TEST(CodeMapTest, MarksWhatRanUnprinted) {
    const CodeMap::Chain& returned = chainOf(stepOf(Kind::kCopyReturned, 1, 1));
    for (const char* statement : {"drawn.nodeNext = nullptr;", "m_top = oldTop->nodeNext;",
                                  "oldTop->nodeNext = nullptr;", "delete oldTop;"}) {
        EXPECT_TRUE(marks(returned.silent, statement)) << statement;
    }
    // Shuffling prints nothing, so its swaps can only show up as silent statements ahead of the
    // listing's heading.
    EXPECT_TRUE(marks(chainOf(stepOf(Kind::kListingHeading)).silent, "cardSwap("));
    // The last set card is stored just before player 1's hand is made; player
    // 2's hand follows player 1's listing, with no card stored between.
    EXPECT_TRUE(
        marks(chainOf(stepOf(Kind::kHandSlotMade, 1, 1)).silent, "card->setCard(init[i]);"));
    EXPECT_FALSE(
        marks(chainOf(stepOf(Kind::kHandSlotMade, 2, 1)).silent, "card->setCard(init[i]);"));
    const CodeMap::Chain& push = chainOf(stepOf(Kind::kPush, 1, 2));
    EXPECT_TRUE(marks(push.silent, "card->nodeNext = oldTop;"));
    EXPECT_TRUE(marks(push.silent, "m_top = card;"));
    // `begun` is kept apart from `silent`: it holds statements that wrote an earlier part of the
    // same output line, which a later statement then ended.
    EXPECT_TRUE(marks(push.begun, "std::cout << \"[\""));
    // A draw's card is assigned to its slot once the draw has returned.
    EXPECT_FALSE(marks(chainOf(stepOf(Kind::kDrawTop, 1, 1)).silent, "slot = m_deck.pop();"));
    // Only the index differs from the check above. Draw 2 carries the assignment that completed
    // draw 1, while draw 1 has no earlier draw to complete.
    EXPECT_TRUE(marks(chainOf(stepOf(Kind::kDrawTop, 1, 2)).silent, "slot = m_deck.pop();"));
}

// The trace holds no input: what only some input runs is told apart from
// what every input runs.
TEST(CodeMapTest, MarksWhatTheTypedInputMayHaveRun) {
    // `silent` lists what ran whatever was typed, `typed` what ran for some inputs only. A
    // rejected word may be "x", which is not all digits, or "9", which is but lies out of range.
    const CodeMap::Chain& rejected = chainOf(stepOf(Kind::kRejection, 1), Kind::kPositions);
    EXPECT_TRUE(marks(rejected.silent, "bool onlyDigits = true;"));
    EXPECT_TRUE(marks(rejected.typed, "onlyDigits = false;"));
    EXPECT_TRUE(marks(rejected.typed, "value = std::min("));
    const CodeMap::Chain& chosen = chainOf(stepOf(Kind::kChose, 1), Kind::kPositions);
    // A choice from 1 to 6 has at least one digit, so the statement that builds the value is now
    // certain to have run and moves from `typed` to `silent`.
    EXPECT_TRUE(marks(chosen.silent, "value = std::min("));
    EXPECT_FALSE(marks(chosen.typed, "value = std::min("));
    EXPECT_FALSE(marks(chosen.typed, "onlyDigits = false;"));
}

// After a rejection, the reading goes on in its own loop: the choice is
// not asked for again.
TEST(CodeMapTest, ReadsOnInTheLoopAfterAskingAgain) {
    const TraceStep rejection = stepOf(Kind::kRejection, 2);
    const CodeMap::Chain& first = chainOf(rejection, Kind::kPositions);
    // The third argument says that the positions before this step were a repeated asking, not the
    // first one.
    const CodeMap::Chain& again =
        map().chains()[static_cast<std::size_t>(map().chainOf(rejection, Kind::kPositions, true))];
    // Binding the stream buffer happens once, on entry to readChoice, so it belongs to the first
    // reading alone; the check of `out` follows a repeated asking.
    EXPECT_TRUE(marks(first.silent, "std::streambuf& input"));
    EXPECT_FALSE(marks(again.silent, "std::streambuf& input"));
    EXPECT_TRUE(marks(again.silent, "if (!out)"));
    // The rejection is printed by the same calls both times; only the statements leading up to it
    // differ.
    EXPECT_EQ(first.frames, again.frames);
    // A line no asking comes before keeps one chain.
    EXPECT_EQ(map().chainOf(stepOf(Kind::kPrompt, 2), Kind::kBlank, true),
              map().chainOf(stepOf(Kind::kPrompt, 2), Kind::kBlank));
}

// The trail tells a line after the first asking from one after an asking
// again, and so does the input's end.
TEST(CodeTrailTest, FollowsTheAskingAgain) {
    CodeTrail trail;
    // Each call also moves the trail one step on, so the order of the calls below is part of the
    // test.
    const auto silentOf = [&trail](const TraceStep& step) {
        return map().chains()[static_cast<std::size_t>(trail.next(step).chain)].silent;
    };
    // Index 0 marks the first asking and higher ones a repeat. The rejection that follows is
    // therefore expected without the check of `out`, and the one after index 1 with it.
    trail.next(stepOf(Kind::kPositions, 1, 0));
    EXPECT_FALSE(marks(silentOf(stepOf(Kind::kRejection, 1)), "if (!out)"));
    trail.next(stepOf(Kind::kPositions, 1, 1));
    EXPECT_TRUE(marks(silentOf(stepOf(Kind::kRejection, 1)), "if (!out)"));
    trail.next(stepOf(Kind::kPositions, 1, 2));
    const CodeMap::Chain& ended =
        map().chains()[static_cast<std::size_t>(trail.inputEndedChain(1))];
    // The trail last saw asking number 2, so the input's end must get the repeated-asking chain,
    // which lacks the set-up on entry.
    EXPECT_FALSE(marks(ended.silent, "std::streambuf& input"));
}

TEST(CodeMapTest, NamesWhatRanBeforeTheInputEnded) {
    const CodeMap::Chain& asked =
        map().chains()[static_cast<std::size_t>(map().inputEndedChain(1, false))];
    const CodeMap::Chain& again =
        map().chains()[static_cast<std::size_t>(map().inputEndedChain(1, true))];
    // Setting the end-of-file bit is certain when input ends at the first asking, but only
    // possible after a repeated one, so it changes lists.
    EXPECT_TRUE(marks(asked.silent, "in.setstate(std::ios::eofbit);"));
    EXPECT_TRUE(marks(again.typed, "in.setstate(std::ios::eofbit);"));
    EXPECT_TRUE(marks(again.silent, "if (std::ferror(stdin)"));
}

struct LoopCase {
    const char* name;
    TraceStep step;
    Kind before;
    CodeMap::Loop loop;
    // The loop's pass when the line was ended, which need not be the step's own index: the listing
    // row that starts at card 22 ends when the loop reaches card 25, and hand row 1 ends at card
    // 4.
    int count;
    // The number of passes the loop makes, 25 for a set and 6 for a hand; both numbers are 0 where
    // no loop applies.
    int total;
};

void PrintTo(const LoopCase& value, std::ostream* os) {
    *os << value.name;
}

const LoopCase kLoopCases[] = {
    {"Push", stepOf(Kind::kPush, 1, 7), Kind::kPush, CodeMap::Loop::kPush, 7, 25},
    {"Draw", stepOf(Kind::kCopiedOut, 2, 3), Kind::kDrawBelow, CodeMap::Loop::kDraw, 3, 6},
    {"CardMade", stepOf(Kind::kCardMade, 2, 25), Kind::kCardMade, CodeMap::Loop::kCard, 25, 25},
    {"HandSlot", stepOf(Kind::kHandSlotMade, 1, 4), Kind::kHandSlotMade, CodeMap::Loop::kHandCard,
     4, 6},
    {"ListingRowEndsAtTheNextRowsCard", stepOf(Kind::kListingRow, 1, 22), Kind::kListingRow,
     CodeMap::Loop::kNextRowCard, 25, 25},
    {"RowsBeginAtTheFirstCard", stepOf(Kind::kBlank, 1), Kind::kListingHeading,
     CodeMap::Loop::kCard, 1, 25},
    {"HandRow", stepOf(Kind::kHandRow, 1, 1), Kind::kBlank, CodeMap::Loop::kNextRowHandCard, 4, 6},
    {"NoLoopOnTheResult", resultWith(1), Kind::kChose, CodeMap::Loop::kNone, 0, 0},
};

class CodeTrailLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(CodeTrailLoopTest, CountsWhatTheTraceImplies) {
    const LoopCase& loop = GetParam();
    CodeTrail trail;
    // Gives the trail its predecessor, which it takes from the steps it was fed instead of from an
    // argument. The result is not needed.
    trail.next(stepOf(loop.before, loop.step.player, loop.step.index));
    const CodeTrail::Written written = trail.next(loop.step);
    const CodeMap::Chain& chain = map().chains()[static_cast<std::size_t>(written.chain)];
    EXPECT_EQ(chain.loop, loop.loop);
    // The count changes from step to step and comes with the trail's answer, whereas the total is
    // stored in the chain.
    EXPECT_EQ(written.loopCount, loop.count);
    EXPECT_EQ(chain.loopTotal, loop.total);
}

INSTANTIATE_TEST_SUITE_P(, CodeTrailLoopTest, testing::ValuesIn(kLoopCases), CaseName());

TEST(CodeTextTest, WritesTheBacktraceInnermostFirst) {
    std::ostringstream out;
    CodeText text(out);
    // The first two steps set the scene: a blank after a listing row is the one pushCardStack
    // writes, and the push then follows that blank.
    text.write(stepOf(Kind::kListingRow, 1, 25));
    text.write(stepOf(Kind::kBlank, 1));
    text.write(stepOf(Kind::kPush, 1, 3));
    const std::string written = out.str();
    // Line numbers are matched as any digits, so edits that move statements within the game's
    // files leave these patterns valid.
    EXPECT_TRUE(std::regex_search(
        written, std::regex("\n    #0 src/CPlayer\\.cpp:[0-9]+ CPlayer::pushCardStack\n"
                            "    #1 src/CCardGameWorld\\.cpp:[0-9]+ preparePlayer\n")))
        << written;
    // The loop's progress stands on the frame that runs the loop, not on the push itself.
    // Neighbouring places in one file share its name, so the last row expects four silent
    // statements from CDeck.cpp.
    EXPECT_TRUE(std::regex_search(
        written, std::regex("\n    #0 src/CDeck\\.cpp:[0-9]+ CDeck<CCard\\*>::push\n"
                            "    #1 src/CPlayer\\.cpp:[0-9]+ CPlayer::pushCardStack, push 3 of 25\n"
                            "    #2 src/CCardGameWorld\\.cpp:[0-9]+ preparePlayer\n"
                            "    #3 src/CCardGameWorld\\.cpp:[0-9]+ CCardGameWorld::cardGameRun\n"
                            "    #4 src/Main\\.cpp:[0-9]+ main\n"
                            "    wrote the start of the line: src/CPlayer\\.cpp:[0-9]+, "
                            "src/CDeck\\.cpp:[0-9]+\n"
                            "    ran before it, printing nothing: src/CDeck\\.cpp:[0-9]+, "
                            "[0-9]+, [0-9]+, [0-9]+\n$")))
        << written;
}

}  // namespace
