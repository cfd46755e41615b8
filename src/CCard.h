#pragma once

#include "Card.h"

// A card that can lie on a CDeck: the stack links cards through `nodeNext`.
// While `nodeNext` is set, this card owns the chain below it and destroying it
// frees that chain; a card that is not stacked has a null `nodeNext`.
// Every constructor announces itself on standard output.
class CCard {
public:
    CCard();
    explicit CCard(Card card);
    CCard(const CCard& copyCard);
    CCard& operator=(const CCard& other) = default;
    virtual ~CCard();

    [[nodiscard]] virtual Card getCard() const;
    // A plain card keeps its value; the concrete sides store it.
    virtual void setCard(Card value);

    std::int32_t number;
    std::int32_t type;
    CCard* nodeNext;
};
