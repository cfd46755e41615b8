#pragma once

#include "CCard.h"
#include "CDeck.h"

// One player: a set of kCardSetSize card pointers that it shuffles, lists and
// piles onto its own stack, and a hand of six plain card values drawn from the
// top of that stack. The set's pointers only refer to cards; once stacked, the
// cards belong to the stack, which frees those drawn at once and the rest when
// the player is destroyed.
class CPlayer {
public:
    static constexpr int kHandSize = 6;

    explicit CPlayer(CCard** cards);
    CPlayer();

    void cardShuffle();
    void cardPrint(int count) const;
    void showCard(const CCard* cards, int count) const;
    void pushCardStack();
    void getSixCard();
    CCard popCardStack();
    [[nodiscard]] int getScore() const;
    void putCardGrid();
    static void cardSwap(CCard** a, CCard** b);

    [[nodiscard]] const CCard* getHand() const;

private:
    CCard m_hand[kHandSize];
    std::int32_t m_score;
    CDeck<CCard*> m_deck;
    CCard* m_cards[kCardSetSize];
};
