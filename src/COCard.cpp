/*
 * Reads and writes a card's number and type together as one Card value.
 */
#include "COCard.h"

Card COCard::getCard() const {
    return {number, type};
}

void COCard::setCard(Card value) {
    number = value.number;
    type = value.type;
}
