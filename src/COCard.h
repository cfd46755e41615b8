#pragma once

#include "CCard.h"

// A card of the O side; the side itself is carried in `type`.
class COCard : public CCard {
public:
    COCard() = default;
    ~COCard() override = default;

    [[nodiscard]] Card getCard() const override;
    void setCard(Card value) override;
};
