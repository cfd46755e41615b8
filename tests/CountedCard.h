#pragma once

#include "CCard.h"

// A heap card that counts its own destruction, so that a test can see which
// cards an operation freed.
class CountedCard : public CCard {
public:
    CountedCard(int cardNumber, int& destroyedCount) : destroyed(destroyedCount) {
        number = cardNumber;
        type = kOCardType;
    }
    CountedCard(const CountedCard&) = delete;
    CountedCard& operator=(const CountedCard&) = delete;
    ~CountedCard() override { ++destroyed; }

private:
    int& destroyed;
};
