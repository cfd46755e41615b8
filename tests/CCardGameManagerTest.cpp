/*
 * Checks how the manager fills the fixed set of 25 card records and turns it into heap cards. The
 * side tests run once for O and once for X: the fill member named by the case writes the records,
 * then setCard makes cards from them while the constructor trace is captured. A last test alters
 * three records to show that setCard leaves their slots alone. Whoever calls setCard owns the
 * cards, so the tests delete them.
 */
#include "CCardGameManager.h"

#include <gtest/gtest.h>

#include <string>

#include "COCard.h"
#include "CXCard.h"
#include "CapturedOutput.h"
#include "CaseName.h"
#include "TraceLines.h"

namespace {

// The numbers 1 to 12 twice, then one more 3 as entry 24, which makes 25.
constexpr int kSetNumbers[kCardSetSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                                           2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};

struct Side {
    const char* name;
    void (CCardGameManager::*fillInit)(Card*) const;
    std::int32_t type;
    // Asks for the dynamic class, so a plain CCard carrying the right type value does not pass.
    bool (*isOfSideClass)(const CCard*);
};

void PrintTo(const Side& value, std::ostream* os) {
    *os << value.name;
}

const Side kSides[] = {
    {"O", &CCardGameManager::setOcardMemberInit, kOCardType,
     [](const CCard* card) { return dynamic_cast<const COCard*>(card) != nullptr; }},
    {"X", &CCardGameManager::setXcardMemberInit, kXCardType,
     [](const CCard* card) { return dynamic_cast<const CXCard*>(card) != nullptr; }},
};

class CCardGameManagerSideTest : public testing::TestWithParam<Side> {
protected:
    // Runs after a failed ASSERT too; slots that are still null are harmless to delete.
    void TearDown() override {
        for (CCard* card : cards) {
            delete card;
        }
    }

    CCardGameManager manager;
    Card init[kCardSetSize] = {};
    CCard* cards[kCardSetSize] = {};
};

TEST_P(CCardGameManagerSideTest, FillsTheFixedSet) {
    (manager.*GetParam().fillInit)(init);
    for (int i = 0; i < kCardSetSize; ++i) {
        EXPECT_EQ(init[i].number, kSetNumbers[i]) << "entry " << i;
        EXPECT_EQ(init[i].type, GetParam().type) << "entry " << i;
    }
}

TEST_P(CCardGameManagerSideTest, MakesOneCardPerEntry) {
    (manager.*GetParam().fillInit)(init);
    const std::string output = captureStdout([&] { manager.setCard(cards, init); });
    EXPECT_EQ(output, repeated("CCard()\n", kCardSetSize));
    for (int i = 0; i < kCardSetSize; ++i) {
        ASSERT_NE(cards[i], nullptr) << "entry " << i;
        EXPECT_TRUE(GetParam().isOfSideClass(cards[i])) << "entry " << i;
        EXPECT_EQ(cards[i]->number, kSetNumbers[i]) << "entry " << i;
        EXPECT_EQ(cards[i]->type, GetParam().type) << "entry " << i;
        EXPECT_EQ(cards[i]->nodeNext, nullptr) << "entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(, CCardGameManagerSideTest, testing::ValuesIn(kSides), CaseName());

TEST(CCardGameManagerTest, OtherTypesMakeNoCard) {
    CCardGameManager manager;
    Card init[kCardSetSize] = {};
    manager.setOcardMemberInit(init);
    init[3].type = 0;
    init[7].type = kEmptyStackCardType;
    init[24].type = -1;
    CCard keep;
    CCard* cards[kCardSetSize] = {};
    // A known address in the slot shows that setCard does not even write null there.
    cards[3] = &keep;

    const std::string output = captureStdout([&] { manager.setCard(cards, init); });

    EXPECT_EQ(output, repeated("CCard()\n", kCardSetSize - 3));
    EXPECT_EQ(cards[3], &keep);
    EXPECT_EQ(cards[7], nullptr);
    EXPECT_EQ(cards[24], nullptr);
    // keep lives on the stack, so its address must leave the array before the loop deletes the
    // rest.
    cards[3] = nullptr;
    for (CCard* card : cards) {
        delete card;
    }
}

}  // namespace
