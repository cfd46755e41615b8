#pragma once

#include <string>
#include <vector>

#include "LineKind.h"
#include "TraceStep.h"

// The lines of a run past the last one the game's rules explain, read by
// what each says of itself, so that a changed game's run can still be drawn:
// whose part of the run a line stands in, and for a push, a draw or a row of
// cards what it names. Parts follow one another as in the game: each
// player's listing, pushes and draws, then the hands, each named by its
// heading or prompt.
class DepartedLines {
public:
    struct Reading {
        // What the line does, as the step-through view names it: "push",
        // "drawTop", "handRow" and so on; empty for a line that changes
        // nothing that is drawn.
        std::string meaning;
        // 1 or 2.
        int player = 1;
        // A push's own number, a draw's count in its part, or the position
        // of a row's first card.
        int index = 0;
        // A push's new top and the old one it links to; a draw's top and
        // the card below it.
        std::string pointer;
        std::string below;
        std::vector<CardCell> cards;
        // Of a result: the numbers player 1 and player 2 chose, and who
        // attacks first.
        int numbers[2] = {0, 0};
        int firstAttacker = 0;
    };

    // Reading goes on from `lastChecked`, the last line the rules explain.
    explicit DepartedLines(const TraceStep& lastChecked);

    // The next line, as the run wrote it, without its line end.
    Reading read(const std::string& line);

    // Rows whose cards stand past this position in their set or hand are
    // not drawn: a changed game may list any number of cards.
    static constexpr int kMostCardsDrawn = 99;

private:
    enum class Part { kNone, kListing, kPushes, kDrawing, kHand };

    void enter(Part part);
    Reading cardRow(const std::string& text);
    static Reading result(const std::string& text);

    int m_player = 1;
    Part m_part = Part::kNone;
    // Cards listed or hand slots shown so far in this part, and draws made.
    int m_cardsShown = 0;
    int m_draws = 0;
    std::string m_top;
};
