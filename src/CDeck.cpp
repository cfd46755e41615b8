/*
 * Implements the linked stack through m_top: push puts a card in front, and pop copies the front
 * card's value, unhooks the card and deletes it. Pushing A and then B links B to A, so pop returns
 * B first.
 */
#include "CDeck.h"

#include <iostream>

#include "ConsoleOutput.h"

template <typename CardPointer>
CDeck<CardPointer>::CDeck() : m_top(nullptr) {}

template <typename CardPointer>
CDeck<CardPointer>::~CDeck() {
    while (m_top != nullptr) {
        CardPointer card = m_top;
        // The link lives inside the card, so it is read before the delete.
        m_top = card->nodeNext;
        card->nodeNext = nullptr;
        delete card;
    }
}

template <typename CardPointer>
void CDeck<CardPointer>::push(CardPointer card) {
    CardPointer oldTop = m_top;
    card->nodeNext = oldTop;
    m_top = card;
    std::cout << "card->nodeNext : " << formatPointer(oldTop)
              << "                m_top  : " << formatPointer(m_top);
    endLine();
}

template <typename CardPointer>
typename CDeck<CardPointer>::value_type CDeck<CardPointer>::pop() {
    if (m_top == nullptr) {
        writeLine("stack is empty");
        value_type emptyStackCard;
        emptyStackCard.type = kEmptyStackCardType;
        // Returned as an explicit copy so that the copy is traced on every
        // compiler instead of being elided.
        return value_type(emptyStackCard);
    }
    std::cout << "m_top           : " << formatPointer(m_top);
    endLine();
    std::cout << "m_top->nodeNext : " << formatPointer(m_top->nodeNext);
    endLine();

    value_type drawn(*m_top);
    // The returned copy must not point at a card the stack still owns.
    drawn.nodeNext = nullptr;

    CardPointer oldTop = m_top;
    m_top = oldTop->nodeNext;
    oldTop->nodeNext = nullptr;
    delete oldTop;

    return value_type(drawn);
}

// The member definitions are visible only here, so another pointer type needs its own
// instantiation.
template class CDeck<CCard*>;
