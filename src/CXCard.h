#pragma once

#include "CCard.h"

// A card of the X side; the side itself is carried in `type`.
class CXCard : public CCard {
public:
    CXCard() = default;
    ~CXCard() override = default;

    [[nodiscard]] Card getCard() const override;
    void setCard(Card value) override;
};
