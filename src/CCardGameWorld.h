#pragma once

#include <iosfwd>
#include <optional>

#include "CPlayer.h"

// One game: prepares both players' hands, asks each player for a card and
// announces who attacks first.
class CCardGameWorld {
public:
    // False when the input ended before both players had chosen; the game is
    // then undecided and nothing more is written to standard output.
    [[nodiscard]] bool cardGameRun(CPlayer& player1, CPlayer& player2) const;

    // Reads words from `in` until one is a position from 1 to 6 and returns
    // it. Any other word drops the rest of its line and is answered on `out`
    // with a notice and the positions again. Empty at the end of input.
    static std::optional<int> readChoice(std::istream& in, std::ostream& out);
};
