/*
 * Announces each construction and, through nodeNext, frees a whole chain from its top card.
 */
#include "CCard.h"

#include "ConsoleOutput.h"

CCard::CCard() : number(0), type(0), nodeNext(nullptr) {
    writeLine("CCard()");
}

CCard::CCard(Card card) : number(card.number), type(card.type), nodeNext(nullptr) {
    writeLine("CCard(Card card)");
}

CCard::CCard(const CCard& copyCard)
    : number(copyCard.number), type(copyCard.type), nodeNext(copyCard.nodeNext) {
    writeLine("CCard(const CCard & copyCard)");
}

CCard::~CCard() {
    // The last card of a chain goes silently.
    if (nodeNext == nullptr) {
        return;
    }
    writeLine("~CCard()");
    // Recurses down the chain: three linked cards write the line twice.
    delete nodeNext;
}

Card CCard::getCard() const {
    return {number, type};
}

void CCard::setCard(Card /*value*/) {}
