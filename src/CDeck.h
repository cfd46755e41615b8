#pragma once

#include <type_traits>

#include "CCard.h"

// A last-in-first-out stack of heap cards, linked through the cards' own
// `nodeNext` (an intrusive singly linked list). A pushed card belongs to the
// stack: `pop` copies its value out and frees it, and destroying the stack
// frees every card still on it. Push and pop trace their links on standard
// output; freeing on destruction is silent.
template <typename CardPointer>
class CDeck {
public:
    using value_type = std::remove_pointer_t<CardPointer>;

    CDeck();
    ~CDeck();
    CDeck(const CDeck&) = delete;
    CDeck& operator=(const CDeck&) = delete;

    void push(CardPointer card);
    // The removed card's value with a null link; from an empty stack, a card
    // of type 100 and number 0.
    value_type pop();

    CardPointer m_top;
};

extern template class CDeck<CCard*>;
