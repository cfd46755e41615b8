#pragma once

#include <string>
#include <vector>

#include "TraceSummary.h"

// What one checked line of a trace did in the game, as the walk over the
// trace found it: the views of a trace (text, graph, page) are drawn from
// these rather than from the lines again.
struct TraceStep {
    enum class Kind {
        kStartUp,         // the fixed start-up line
        kCardMade,        // a card of a set made on the heap; `index` 1 to 25
        kHandSlotMade,    // a hand card made with its player; `index` 1 to 6
        kSetCardListed,   // the player lists a card of its set; `index`, `card`
        kBlank,           // an empty line
        kListingHeading,  // the heading above a shuffled set
        kListingRow,      // a row of the shuffled set; `index` of its first card
        kPush,            // push `index`: `card` at `pointer` on `below`
        kPushesDone,      // all 25 cards stacked
        kDrawTop,         // draw `index`: the top, `card` at `pointer`
        kDrawBelow,       // draw `index`: the card below the top, at `pointer`
        kCopiedOut,       // draw `index`: the top copied into a local card
        kCopyReturned,    // draw `index`: the top freed, a copy returned to the hand
        kDrawsDone,       // six cards drawn
        kHandHeading,     // the heading above a hand
        kHandLabel,       // the player's label above a hand
        kHandRow,         // a row of the hand; `index` of its first slot
        kPrompt,          // the player is asked to choose
        kPositions,       // the positions to choose from
        kRejection,       // a rejected word's notice
        kChose,           // the empty line after player 1's choice
        kResult,          // who attacks first, with both chosen numbers
        // The game's line on standard error, saved with its output (2>&1),
        // where the input ended before the player chose.
        kInputEndedNotice,
    };

    Kind kind = Kind::kStartUp;
    // 1 or 2, or 0 for a line of neither player.
    int player = 0;
    // A 1-based position: of a card in a set, a push, a draw or a hand slot.
    int index = 0;
    CardCell card;
    std::vector<CardCell> cards;
    std::string pointer;
    std::string below;
    // The chosen numbers on the result line, player 1's first, and who
    // attacks first.
    int numbers[2] = {0, 0};
    int firstAttacker = 0;
};
