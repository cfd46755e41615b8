/*
 * Runs a player through listing, shuffling, stacking and drawing, and compares the traces with
 * text built from the same cards. The fixture makes the 25 O cards, hands the pointers to the
 * player and keeps its own array as the record of the original slots. Ownership passes to the
 * player on stacking, which the stacked flag records. The shuffle is checked by seeding rand,
 * working out the expected order separately and reading the real order back from the push trace.
 */
#include "CPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "CCardGameManager.h"
#include "CapturedOutput.h"
#include "TraceLines.h"

namespace {

const char kHeading[] = "**********[CARD SHUFFLE]**********\n";

// A player holding the O set in its fixed order. The cards belong to this
// fixture until the player stacks them; from then on the player's stack frees
// them.
class CPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        captureStdout([&] {
            manager.setOcardMemberInit(init);
            manager.setCard(cards, init);
        });
        // The player's own lines are kept apart from those of the cards, which were made in the
        // capture above.
        constructionOutput = captureStdout([&] { player.emplace(cards); });
    }

    void TearDown() override {
        player.reset();
        // Once stacked, the cards have already been freed by the reset above, and deleting them
        // here would free them twice.
        if (!stacked) {
            for (CCard* card : cards) {
                delete card;
            }
        }
    }

    std::string stackCards() {
        stacked = true;
        return captureStdout([&] { player->pushCardStack(); });
    }

    // The set's order as the stacking trace shows it: the card pushed n-th
    // was in slot n-1.
    std::vector<int> stackedSlotOrder() {
        // Slots are told apart by address because the numbers repeat: a 3, for example, sits in
        // slots 2, 14 and 24. The fixture's array must stay in its original order for this to
        // work.
        std::map<std::string, int> slotOfPointer;
        for (int i = 0; i < kCardSetSize; ++i) {
            slotOfPointer[formatPointer(cards[i])] = i;
        }
        const std::string trace = stackCards();
        const std::regex newTop("m_top  : (0x[0-9a-f]+)\n");
        std::vector<int> order;
        for (auto it = std::sregex_iterator(trace.begin(), trace.end(), newTop);
             it != std::sregex_iterator(); ++it) {
            // at() throws for an address that is not in the set, so a stray pointer fails the test
            // instead of counting as slot 0.
            order.push_back(slotOfPointer.at((*it)[1].str()));
        }
        return order;
    }

    CCardGameManager manager;
    Card init[kCardSetSize] = {};
    CCard* cards[kCardSetSize] = {};
    std::optional<CPlayer> player;
    std::string constructionOutput;
    bool stacked = false;
};

TEST_F(CPlayerTest, ConstructionListsTheSetInOrder) {
    // The six lines come from the blank hand slots, which are built before the set is listed.
    std::string expected = repeated("CCard()\n", CPlayer::kHandSize);
    for (const Card& card : init) {
        expected += " Player card number : " + std::to_string(card.number) +
                    " / Player card type : " + std::to_string(card.type) + "\n";
    }
    expected += "\n";
    EXPECT_EQ(constructionOutput, expected);
    EXPECT_EQ(player->getScore(), 0);
}

TEST_F(CPlayerTest, CardPrintListsRowsOfThree) {
    // Each row begins with its newline, and one more ends the last row. 25 cards make eight full
    // rows and one row with a single card.
    const std::string expected = std::string(kHeading) +
                                 "\n[ O /  1]\t[ O /  2]\t[ O /  3]\t"
                                 "\n[ O /  4]\t[ O /  5]\t[ O /  6]\t"
                                 "\n[ O /  7]\t[ O /  8]\t[ O /  9]\t"
                                 "\n[ O / 10]\t[ O / 11]\t[ O / 12]\t"
                                 "\n[ O /  1]\t[ O /  2]\t[ O /  3]\t"
                                 "\n[ O /  4]\t[ O /  5]\t[ O /  6]\t"
                                 "\n[ O /  7]\t[ O /  8]\t[ O /  9]\t"
                                 "\n[ O / 10]\t[ O / 11]\t[ O / 12]\t"
                                 "\n[ O /  3]\t"
                                 "\n";
    EXPECT_EQ(captureStdout([&] { player->cardPrint(kCardSetSize); }), expected);
}

TEST_F(CPlayerTest, CardPrintOfNoCardsIsTheHeading) {
    EXPECT_EQ(captureStdout([&] { player->cardPrint(0); }), std::string(kHeading) + "\n");
}

TEST_F(CPlayerTest, ShowCardMarksAllButTypeOneAsX) {
    // Besides real X cards, the hand holds an empty-stack card and one of type 0, which are shown
    // as X too.
    const CCard hand[CPlayer::kHandSize] = {
        CCard(Card{1, kOCardType}),          CCard(Card{12, kXCardType}),
        CCard(Card{0, kEmptyStackCardType}), CCard(Card{7, 0}),
        CCard(Card{10, kOCardType}),         CCard(Card{3, kXCardType})};
    EXPECT_EQ(captureStdout([&] { player->showCard(hand, CPlayer::kHandSize); }),
              "\n[ O /  1]\t[ X / 12]\t[ X /  0]\t"
              "\n[ X /  7]\t[ O / 10]\t[ X /  3]\t");
    EXPECT_EQ(captureStdout([&] { player->showCard(hand, 0); }), "");
}

TEST_F(CPlayerTest, PushCardStackNumbersEachPush) {
    std::string expected = "\n";
    for (int n = 1; n <= kCardSetSize; ++n) {
        // Push n puts cards[n - 1] on top of cards[n - 2]; the first one has nothing below it.
        expected += "[" + std::to_string(n) +
                    "]:" + pushLine(n == 1 ? nullptr : cards[n - 2], cards[n - 1]);
    }
    expected += "card push to stack success\n";
    EXPECT_EQ(stackCards(), expected);
}

TEST_F(CPlayerTest, GetSixCardDrawsTheTopSix) {
    stackCards();
    std::string expected;
    // The last card pushed is drawn first, so this runs from slot 24 down to slot 19, and the
    // lowest card named as next is in slot 18.
    for (int slot = kCardSetSize - 1; slot >= kCardSetSize - CPlayer::kHandSize; --slot) {
        expected += popLines(cards[slot], cards[slot - 1]);
    }
    expected += "success get six card\n";
    EXPECT_EQ(captureStdout([&] { player->getSixCard(); }), expected);

    const CCard* hand = player->getHand();
    for (int k = 0; k < CPlayer::kHandSize; ++k) {
        // Hand slot k holds the card from slot 24 - k: hand[0] is the final 3, hand[1] the 12 from
        // slot 23.
        EXPECT_EQ(hand[k].number, init[kCardSetSize - 1 - k].number) << "slot " << k;
        EXPECT_EQ(hand[k].type, kOCardType) << "slot " << k;
        EXPECT_EQ(hand[k].nodeNext, nullptr) << "slot " << k;
    }

    CCard next;
    const std::string trace = captureStdout([&] { next = player->popCardStack(); });
    // Six cards are gone, so the seventh draw takes slot 18, whose number is 7.
    EXPECT_EQ(trace, popLines(cards[18], cards[17]));
    EXPECT_EQ(next.number, init[18].number);
}

TEST(CPlayerWithoutCardsTest, DrawsEmptyStackCards) {
    std::optional<CPlayer> player;
    EXPECT_EQ(captureStdout([&] { player.emplace(); }), repeated("CCard()\n", CPlayer::kHandSize));
    const std::string trace = captureStdout([&] { player->getSixCard(); });
    // Each of the six draws finds the stack empty and yields a substitute card, yet the closing
    // success line is still written.
    EXPECT_EQ(trace, repeated("stack is empty\nCCard()\nCCard(const CCard & copyCard)\n",
                              CPlayer::kHandSize) +
                         "success get six card\n");
    for (int k = 0; k < CPlayer::kHandSize; ++k) {
        EXPECT_EQ(player->getHand()[k].number, 0);
        EXPECT_EQ(player->getHand()[k].type, kEmptyStackCardType);
    }
    EXPECT_EQ(player->getScore(), 0);
}

TEST(CPlayerSwapTest, CardSwapExchangesThePointers) {
    CCard first;
    CCard second;
    CCard* a = &first;
    CCard* b = &second;
    // Only the two pointers change places; the cards themselves are not copied.
    CPlayer::cardSwap(&a, &b);
    EXPECT_EQ(a, &second);
    EXPECT_EQ(b, &first);
}

// The shuffle's rule written out plainly: pass i exchanges slot i with slot
// rand() % (25 - i), where a draw of 0 means slot 1.
std::vector<int> shuffledSlotOrder(unsigned seed) {
    std::vector<int> slots;
    for (int i = 0; i < kCardSetSize; ++i) {
        slots.push_back(i);
    }
    std::srand(seed);
    for (int i = 0; i < kCardSetSize; ++i) {
        // The range shrinks with each pass: pass 0 draws 0 to 24, pass 23 draws 0 or 1, pass 24
        // can only draw 0. The last two passes therefore both exchange with slot 1, whatever the
        // seed.
        const int draw = std::rand() % (kCardSetSize - i);
        std::swap(slots[i], slots[draw == 0 ? 1 : draw]);
    }
    return slots;
}

// Adds a seed to the plain fixture, so its set-up and helpers serve these tests unchanged.
class CPlayerShuffleTest : public CPlayerTest, public testing::WithParamInterface<unsigned> {};

TEST_P(CPlayerShuffleTest, FollowsTheShuffleRuleForTheSeed) {
    const std::vector<int> expected = shuffledSlotOrder(GetParam());
    // The prediction has used up part of the rand sequence, so it must be restarted for
    // cardShuffle to see the same draws.
    std::srand(GetParam());
    player->cardShuffle();
    EXPECT_EQ(stackedSlotOrder(), expected);
}

INSTANTIATE_TEST_SUITE_P(, CPlayerShuffleTest, testing::Values(1U, 2U, 42U, 1700000000U));

// Searches for the seed at run time because the sequence rand gives for a seed differs between C
// libraries. It tries seeds from 1 upwards and leaves rand already advanced by one draw, so the
// caller has to seed again.
unsigned seedWhoseFirstDrawIsZero() {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % kCardSetSize == 0) {
            return seed;
        }
    }
}

TEST_F(CPlayerTest, AFirstDrawOfZeroExchangesSlotZeroWithSlotOne) {
    std::srand(seedWhoseFirstDrawIsZero());
    player->cardShuffle();
    // Slot 0 is never a partner, so it keeps what the first pass gave it.
    EXPECT_EQ(stackedSlotOrder().front(), 1);
}

}  // namespace
