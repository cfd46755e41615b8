#pragma once

#include "CCard.h"

// Builds the two card sets: fills an initialisation table of kCardSetSize
// records for a side, and turns such a table into heap cards of that side.
// The caller owns both tables; the cards it creates belong to whoever stacks
// them.
class CCardGameManager {
public:
    void setOcardMemberInit(Card* init) const;
    void setXcardMemberInit(Card* init) const;
    // Creates one COCard or CXCard per entry of type 1 or 2; entries of any
    // other type leave their slot in `cards` untouched.
    void setCard(CCard** cards, const Card* init) const;
};
