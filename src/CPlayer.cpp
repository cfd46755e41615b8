/*
 * Takes one player's cards from a table of pointers, through the stack, into a hand of values.
 * cardShuffle and cardPrint work on m_cards, pushCardStack hands those cards to m_deck, and
 * getSixCard draws from it, which frees each card drawn. m_cards keeps its old pointers, so
 * cardPrint has to come before the draw, and the set may be stacked only once.
 */
#include "CPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "ConsoleOutput.h"

namespace {

constexpr int kCardsPerRow = 3;

void writeCardCell(const CCard& card) {
    // Any type but kOCardType shows as X, the empty-stack card's 100 included.
    const char mark = card.type == kOCardType ? 'O' : 'X';
    std::printf("[%2c / %2d]\t", mark, static_cast<int>(card.number));
}

// Rows of three cells, each row begun by a newline; no trailing newline.
template <typename CardAt>
void writeCardRows(int count, CardAt cardAt) {
    for (int k = 0; k < count; ++k) {
        if (k % kCardsPerRow == 0) {
            writeNewline();
        }
        writeCardCell(cardAt(k));
    }
}

}  // namespace

CPlayer::CPlayer(CCard** cards) : m_score(0), m_cards() {
    for (int i = 0; i < kCardSetSize; ++i) {
        m_cards[i] = cards[i];
    }
    for (const CCard* card : m_cards) {
        std::cout << " Player card number : " << card->number
                  << " / Player card type : " << card->type;
        endLine();
    }
    writeNewline();
}

CPlayer::CPlayer() : m_score(0), m_cards() {}

void CPlayer::cardShuffle() {
    for (int i = 0; i < kCardSetSize; ++i) {
        // partner ends up between 1 and 24: at i = 0 the remainder is 0 to 24, at i = 24 it is 0,
        // and 0 becomes 1.
        int partner = std::rand() % (kCardSetSize - i);
        if (partner == 0) {
            partner = 1;
        }
        cardSwap(&m_cards[i], &m_cards[partner]);
    }
}

void CPlayer::cardPrint(int count) const {
    writeLine("**********[CARD SHUFFLE]**********");
    writeCardRows(count, [this](int k) -> const CCard& { return *m_cards[k]; });
    writeNewline();
}

void CPlayer::showCard(const CCard* cards, int count) const {
    writeCardRows(count, [cards](int k) -> const CCard& { return cards[k]; });
}

void CPlayer::pushCardStack() {
    writeNewline();
    for (int n = 1; n <= kCardSetSize; ++n) {
        std::cout << "[" << n << "]:";
        m_deck.push(m_cards[n - 1]);
    }
    writeLine("card push to stack success");
}

void CPlayer::getSixCard() {
    // The last card pushed comes off first, so slot 0 gets m_cards[24] and slot 5 gets
    // m_cards[19].
    for (CCard& slot : m_hand) {
        slot = m_deck.pop();
    }
    writeLine("success get six card");
}

CCard CPlayer::popCardStack() {
    return m_deck.pop();
}

int CPlayer::getScore() const {
    return m_score;
}

void CPlayer::putCardGrid() {}

void CPlayer::cardSwap(CCard** a, CCard** b) {
    CCard* const held = *a;
    *a = *b;
    *b = held;
}

const CCard* CPlayer::getHand() const {
    return m_hand;
}
