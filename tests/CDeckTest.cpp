/*
 * Follows a stack of linked heap cards through push, pop and destruction, checking the trace, the
 * links and which cards are freed. The fixture pushes three counted cards and keeps the trace of
 * those pushes; each test then goes on from the full stack. The deck owns what is pushed, so the
 * tests never delete the cards themselves. Separate tests start from an empty deck.
 */
#include "CDeck.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CapturedOutput.h"
#include "CountedCard.h"
#include "TraceLines.h"

namespace {

// A deck with three counted heap cards A, B and C pushed in that order.
class CDeckTest : public testing::Test {
protected:
    void SetUp() override {
        captureStdout([&] {
            a = new CountedCard(1, destroyedA);
            b = new CountedCard(2, destroyedB);
            c = new CountedCard(3, destroyedC);
        });
        // Captured apart from the construction above, so pushTrace holds nothing but what push
        // wrote.
        pushTrace = captureStdout([&] {
            deck->push(a);
            deck->push(b);
            deck->push(c);
        });
    }

    int destroyedA = 0;
    int destroyedB = 0;
    int destroyedC = 0;
    CCard* a = nullptr;
    CCard* b = nullptr;
    CCard* c = nullptr;
    // Held in an optional so that a test can destroy it while watching.
    std::optional<CDeck<CCard*>> deck{std::in_place};
    std::string pushTrace;
};

TEST_F(CDeckTest, PushLinksEachCardOnTopAndTracesOldAndNewTop) {
    // pushLine takes the old top and then the new one; the first push finds null.
    EXPECT_EQ(pushTrace, pushLine(nullptr, a) + pushLine(a, b) + pushLine(b, c));
    EXPECT_EQ(deck->m_top, c);
    EXPECT_EQ(c->nodeNext, b);
    EXPECT_EQ(b->nodeNext, a);
    EXPECT_EQ(a->nodeNext, nullptr);
}

TEST_F(CDeckTest, PopReturnsTheTopAndFreesIt) {
    CCard drawn;
    // drawn was built before the capture and assignment prints nothing, so the trace is that of
    // pop alone.
    const std::string trace = captureStdout([&] { drawn = deck->pop(); });
    EXPECT_EQ(trace, popLines(c, b));
    EXPECT_EQ(drawn.number, 3);
    EXPECT_EQ(drawn.type, kOCardType);
    // A copy that kept its link to b would delete b, still on the stack, when drawn is destroyed.
    EXPECT_EQ(drawn.nodeNext, nullptr);
    EXPECT_EQ(deck->m_top, b);
    EXPECT_EQ(destroyedC, 1);
    EXPECT_EQ(destroyedB, 0);
    EXPECT_EQ(destroyedA, 0);
}

TEST_F(CDeckTest, PoppingEveryCardEmptiesTheStackInReverseOrder) {
    std::string trace;
    int numbers[3] = {};
    for (int& number : numbers) {
        trace += captureStdout([&] { number = deck->pop().number; });
    }
    EXPECT_EQ(trace, popLines(c, b) + popLines(b, a) + popLines(a, nullptr));
    EXPECT_EQ(numbers[0], 3);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[2], 1);
    EXPECT_EQ(deck->m_top, nullptr);
    EXPECT_EQ(destroyedA + destroyedB + destroyedC, 3);
}

TEST_F(CDeckTest, DestroyingTheDeckFreesWhatIsLeftSilently) {
    captureStdout([&] { deck->pop(); });
    // A linked card prints a line when it is destroyed, so silence means that the two remaining
    // cards were unlinked before they were deleted.
    EXPECT_EQ(captureStdout([&] { deck.reset(); }), "");
    EXPECT_EQ(destroyedA + destroyedB + destroyedC, 3);
}

TEST(CDeckEmptyTest, PopReturnsTheEmptyStackCard) {
    CDeck<CCard*> deck;
    CCard drawn;
    const std::string trace = captureStdout([&] { drawn = deck.pop(); });
    // The second and third lines are a blank card being made and then copied out as the result.
    EXPECT_EQ(trace, "stack is empty\nCCard()\nCCard(const CCard & copyCard)\n");
    EXPECT_EQ(drawn.number, 0);
    EXPECT_EQ(drawn.type, kEmptyStackCardType);
    EXPECT_EQ(drawn.nodeNext, nullptr);
    EXPECT_EQ(deck.m_top, nullptr);
}

TEST(CDeckEmptyTest, DestroyingAnEmptyStackWritesNothing) {
    EXPECT_EQ(captureStdout([] { CDeck<CCard*> deck; }), "");
}

}  // namespace
