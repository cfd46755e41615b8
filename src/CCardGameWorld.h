#pragma once

#include <iosfwd>
#include <optional>

#include "CPlayer.h"
#include "GameText.h"

// How a game run ended.
enum class GameOutcome {
    kDecided,     // both players chose and the first attacker was announced
    kInputEnded,  // the input ended before both players had chosen
    kFailed,      // standard output could not be written or standard input read
};

// One game: prepares both players' hands, asks each player for a card and
// announces who attacks first.
class CCardGameWorld {
public:
    // Unless the game is decided, nothing more is written to standard output
    // and one line on standard error says why. The Korean texts are written
    // in `encoding`.
    [[nodiscard]] GameOutcome cardGameRun(CPlayer& player1, CPlayer& player2,
                                          TextEncoding encoding = TextEncoding::kCp949) const;

    // Reads words from `in` until one is a position from 1 to 6 and returns
    // it. Any other word drops the rest of its line and is answered on `out`
    // with a notice and the positions again. Empty at the end of input, when
    // `in` cannot be read, or once `out` has failed. Reads through the stream
    // buffer and keeps nothing of a word but its value, so input of any length
    // is read quickly in constant memory.
    static std::optional<int> readChoice(std::istream& in, std::ostream& out,
                                         TextEncoding encoding = TextEncoding::kCp949);
};
