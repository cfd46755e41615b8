/*
 * Fills a table of card values for one side, then turns such a table into heap cards. The type
 * stored in each record, not the method called, decides which class is built.
 */
#include "CCardGameManager.h"

#include "COCard.h"
#include "CXCard.h"

namespace {

// Both sides hold 1 to 12 twice, then a second 3.
void fillCardSet(Card* init, std::int32_t type) {
    constexpr std::int32_t kHighestNumber = 12;
    constexpr std::int32_t kLastCardNumber = 3;
    for (int i = 0; i < kCardSetSize - 1; ++i) {
        // Index 11 gives 12 and index 12 starts again at 1.
        init[i] = {i % kHighestNumber + 1, type};
    }
    init[kCardSetSize - 1] = {kLastCardNumber, type};
}

CCard* createCardOfType(std::int32_t type) {
    switch (type) {
        case kOCardType:
            return new COCard();
        case kXCardType:
            return new CXCard();
        default:
            return nullptr;
    }
}

}  // namespace

void CCardGameManager::setOcardMemberInit(Card* init) const {
    fillCardSet(init, kOCardType);
}

void CCardGameManager::setXcardMemberInit(Card* init) const {
    fillCardSet(init, kXCardType);
}

void CCardGameManager::setCard(CCard** cards, const Card* init) const {
    // Both arrays must have room for kCardSetSize entries.
    for (int i = 0; i < kCardSetSize; ++i) {
        CCard* card = createCardOfType(init[i].type);
        if (card != nullptr) {
            cards[i] = card;
            // Virtual, since the base class ignores the value.
            card->setCard(init[i]);
        }
    }
}
