#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a saved trace of one game says happened, as far as it goes.

// One card as a listing or a hand shows it: its side's mark and its number.
struct CardCell {
    char mark = 'X';
    int number = 0;
    bool operator==(const CardCell& other) const {
        return mark == other.mark && number == other.number;
    }
    bool operator!=(const CardCell& other) const { return !(*this == other); }
    // "O 12"
    [[nodiscard]] std::string name() const;
};

// The program that deals a run as the C library of its system does.
enum class Dealer { kLinux, kWindows };

// How a file holds a trace's bytes: as the game wrote them, or as an editor
// or a shell on Windows saved them, behind a byte-order mark.
enum class SavedAs { kAsWritten, kUtf8WithMark, kUtf16LeWithMark, kUtf16BeWithMark };

struct PlayerTrace {
    // The shuffled set, in the order the player listed and stacked it.
    std::vector<CardCell> listing;
    // The line each card of the listing stands on.
    std::vector<std::int64_t> listingLines;
    // Each card's pointer, in push order: pushed[i] names listing[i].
    std::vector<std::string> pushed;
    // The line of each push, in push order.
    std::vector<std::int64_t> pushLines;
    // The six cards drawn, hand slot 0 first.
    std::vector<CardCell> hand;
    // Words rejected before this player's choice.
    int rejections = 0;
};

struct TraceSummary {
    PlayerTrace players[2];
    // The numbers on the result line; empty unless the game was decided.
    std::optional<int> chosenNumbers[2];
    // 1 or 2 when the input ended before that player chose; 0 when decided.
    int endedBeforePlayer = 0;
    std::int64_t lineCount = 0;
    // Where the listings were held against a seed's deal: who deals them so.
    std::optional<Dealer> dealer;
    SavedAs savedAs = SavedAs::kAsWritten;
};

struct TraceVerdict {
    enum class Status {
        kConsistent,
        kInconsistent,  // a trace of the game that breaks one of its rules
        kNotATrace,     // empty, binary or not this game's output
        kUnreadable,    // the input could not be read
        kStopped,       // the line observer stopped the reading
    };
    Status status = Status::kConsistent;
    // The line of the first rule broken, counted from 1; 0 for the input as
    // a whole.
    std::int64_t line = 0;
    std::string message;
    // Where the rule broken is two lines that disagree, the later of them;
    // `line` is the earlier.
    std::int64_t otherLine = 0;
    TraceSummary summary;
};
