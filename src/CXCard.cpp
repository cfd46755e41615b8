/*
 * Reads and writes a card's number and type together as one Card value.
 */
#include "CXCard.h"

Card CXCard::getCard() const {
    return {number, type};
}

void CXCard::setCard(Card value) {
    number = value.number;
    type = value.type;
}
