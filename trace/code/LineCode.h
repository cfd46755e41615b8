#pragma once

#include <optional>

#include "TraceStep.h"

// Where in the code each line of a run was written, lines taken in order:
// the chain of calls of each, as an index into the chains of the code the
// page is given.
class LineCode {
public:
    struct Written {
        int chain = 0;
        // How far the chain's loop had come; 0 where it has none.
        int loopCount = 0;
    };

    LineCode() = default;
    LineCode(const LineCode&) = delete;
    LineCode& operator=(const LineCode&) = delete;
    virtual ~LineCode() = default;

    virtual Written next(const TraceStep& step) = 0;
    // The next line, past one that broke the game's rules: where the code
    // tells it, as no map of the game's own can.
    virtual std::optional<Written> nextUnchecked() = 0;
    // The chain of the game's line on standard error where the input ended
    // before `player` chose: a line of no trace.
    [[nodiscard]] virtual int inputEndedChain(int player) const = 0;
};
