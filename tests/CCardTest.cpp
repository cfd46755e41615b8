/*
 * Pins down what a card prints and what it owns: the line each constructor writes, what copying
 * does to the link in nodeNext, and that deleting a linked card deletes the chain below it. Cards
 * are built or destroyed inside captureStdout, so the trace is compared exactly. Where a link
 * points at a card on the stack, the test clears it before the scope ends. The typed tests then
 * run on both COCard and CXCard.
 */
#include "CCard.h"

#include <gtest/gtest.h>

#include <memory>

#include "COCard.h"
#include "CXCard.h"
#include "CapturedOutput.h"
#include "CountedCard.h"

namespace {

TEST(CCardTest, DefaultIsABlankUnstackedCard) {
    // Declared outside the capture so that the card outlives it and can be inspected.
    std::unique_ptr<CCard> card;
    EXPECT_EQ(captureStdout([&] { card = std::make_unique<CCard>(); }), "CCard()\n");
    EXPECT_EQ(card->number, 0);
    EXPECT_EQ(card->type, 0);
    EXPECT_EQ(card->nodeNext, nullptr);
}

TEST(CCardTest, ConstructionFromARecordTakesItsValue) {
    std::unique_ptr<CCard> card;
    EXPECT_EQ(captureStdout([&] {
                  card = std::make_unique<CCard>(Card{7, kXCardType});
              }),
              "CCard(Card card)\n");
    EXPECT_EQ(card->number, 7);
    EXPECT_EQ(card->type, kXCardType);
    EXPECT_EQ(card->nodeNext, nullptr);
}

TEST(CCardTest, CopyConstructionCopiesTheLink) {
    CCard below;
    CCard original(Card{5, kOCardType});
    original.nodeNext = &below;
    std::unique_ptr<CCard> copy;
    EXPECT_EQ(captureStdout([&] { copy = std::make_unique<CCard>(original); }),
              "CCard(const CCard & copyCard)\n");
    EXPECT_EQ(copy->number, 5);
    EXPECT_EQ(copy->type, kOCardType);
    EXPECT_EQ(copy->nodeNext, &below);
    // A linked card deletes the one below it, and both cards now point at a stack object, so both
    // links must go before the destructors run.
    copy->nodeNext = nullptr;
    original.nodeNext = nullptr;
}

TEST(CCardTest, CopyAssignmentIsMemberWiseAndSilent) {
    CCard below;
    CCard source(Card{9, kXCardType});
    source.nodeNext = &below;
    CCard target;
    EXPECT_EQ(captureStdout([&] { target = source; }), "");
    EXPECT_EQ(target.number, 9);
    EXPECT_EQ(target.type, kXCardType);
    EXPECT_EQ(target.nodeNext, &below);
    // After the assignment two cards hold the same link, and neither may still have it when it is
    // destroyed.
    target.nodeNext = nullptr;
    source.nodeNext = nullptr;
}

TEST(CCardTest, DestroyingAnUnlinkedCardIsSilent) {
    int destroyed = 0;
    auto* card = new CountedCard(1, destroyed);
    EXPECT_EQ(captureStdout([&] { delete card; }), "");
    EXPECT_EQ(destroyed, 1);
}

TEST(CCardTest, DestroyingALinkedCardFreesTheWholeChainBelowIt) {
    int destroyed = 0;
    auto* bottom = new CountedCard(1, destroyed);
    auto* middle = new CountedCard(2, destroyed);
    auto* top = new CountedCard(3, destroyed);
    middle->nodeNext = bottom;
    top->nodeNext = middle;
    // One line for each card that has a successor: the top and the middle.
    EXPECT_EQ(captureStdout([&] { delete top; }), "~CCard()\n~CCard()\n");
    EXPECT_EQ(destroyed, 3);
}

TEST(CCardTest, PlainCardIgnoresSetCard) {
    CCard card(Card{4, kOCardType});
    // Both fields differ from the card's own, so a write to either would show.
    card.setCard(Card{11, kXCardType});
    EXPECT_EQ(card.number, 4);
    EXPECT_EQ(card.type, kOCardType);
}

template <typename SideCard>
class SideCardTest : public testing::Test {};

using SideCards = testing::Types<COCard, CXCard>;
TYPED_TEST_SUITE(SideCardTest, SideCards, );

TYPED_TEST(SideCardTest, ConstructsAsABlankCard) {
    std::unique_ptr<CCard> card;
    EXPECT_EQ(captureStdout([&] { card = std::make_unique<TypeParam>(); }), "CCard()\n");
    EXPECT_EQ(card->getCard().number, 0);
    EXPECT_EQ(card->getCard().type, 0);
}

TYPED_TEST(SideCardTest, SetCardKeepsTheLink) {
    CCard below;
    std::unique_ptr<CCard> card = std::make_unique<TypeParam>();
    card->nodeNext = &below;
    // COCard is given the X type as well and must hand it back: the value comes from the record,
    // not from the class.
    card->setCard(Card{12, kXCardType});
    const Card value = card->getCard();
    EXPECT_EQ(value.number, 12);
    EXPECT_EQ(value.type, kXCardType);
    EXPECT_EQ(card->nodeNext, &below);
    card->nodeNext = nullptr;
}

TYPED_TEST(SideCardTest, FreedFromAChainAsItself) {
    int destroyed = 0;
    auto* top = new CountedCard(2, destroyed);
    auto* below = new TypeParam();
    auto* bottom = new CountedCard(1, destroyed);
    below->nodeNext = bottom;
    top->nodeNext = below;
    // The middle card has no counter. That bottom is counted proves the middle one was destroyed,
    // since the chain is freed through it; the two lines come from top and the middle card, the
    // ones with a successor.
    EXPECT_EQ(captureStdout([&] { delete top; }), "~CCard()\n~CCard()\n");
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
