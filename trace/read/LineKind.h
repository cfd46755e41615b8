#pragma once

#include <string>

// What a line of any run says it is, read from its text alone, without the
// game's rules: a changed game's lines are told apart as well as the game's.
struct LineKind {
    enum class Kind {
        kMade,     // "CCard()"
        kCopied,   // "CCard(const CCard & copyCard)"
        kFreed,    // "~CCard()"
        kSetCard,  // " Player card number : ..."
        kBlank,
        kListingHeading,  // the heading above a shuffled set
        kCardRow,         // a row of "[ O /  7]" cells, of a listing or a hand
        kPush,            // "[n]:card->nodeNext : ...   m_top  : ..."
        kPushesDone,
        kDrawTop,    // "m_top           : ..."
        kDrawBelow,  // "m_top->nodeNext : ..."
        kDrawEmpty,  // "stack is empty": a draw from an empty stack
        kDrawsDone,
        kOther,  // anything else: the game's own words, or the change's
    };

    // The kind of `text`, a line as it reads (Korean in UTF-8), without
    // its line end.
    static Kind of(const std::string& text);
};
