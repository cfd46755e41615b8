#pragma once

#include <string>
#include <vector>

#include "GameSource.h"
#include "TraceStep.h"

// Where in the game's code each line of a trace is written: the statement
// that ends the line and the calls that led to it, innermost first, as a
// debugger's call stack shows them. Each statement is found in the game's
// source by the text it holds, so the lines named follow the code as built.
class CodeMap {
public:
    // A statement: the function it stands in, its file and its line.
    struct Place {
        std::string function;
        int file = 0;
        int line = 0;
    };
    // What a loop in a chain counts: pushes of 25, draws of 6, cards of a set
    // or of a hand; for a row of cards, the card whose turn ends the row by
    // beginning the next.
    enum class Loop { kNone, kPush, kDraw, kCard, kHandCard, kNextRowCard, kNextRowHandCard };
    // A statement of a recorded run and how often it ran.
    struct Ran {
        int place = 0;
        int count = 0;
    };
    struct Chain {
        // Places, the statement that ends the line first, `main` last.
        std::vector<int> frames;
        // The frame whose loop the line stands in, and what it counts.
        int loopFrame = -1;
        Loop loop = Loop::kNone;
        int loopTotal = 0;
        // Statements that wrote the start of the line.
        std::vector<int> begun;
        // Statements that ran since the line before and printed nothing.
        std::vector<int> silent;
        // Statements that may also have run, by what was typed, which the
        // trace does not hold.
        std::vector<int> typed;
        // A recorded run tells, in place of those two, every statement that
        // ran since the line before, and how often.
        std::vector<Ran> ran;
    };

    static const CodeMap& game();

    [[nodiscard]] const std::vector<SourceFile>& files() const { return m_files; }
    [[nodiscard]] const std::vector<Place>& places() const { return m_places; }
    [[nodiscard]] const std::vector<Chain>& chains() const { return m_chains; }

    // The chain of a step's line; `before` is the kind of the line before it,
    // which tells the empty lines apart, and `askedAgain` says whether that
    // line asked for the positions again after a rejection.
    [[nodiscard]] int chainOf(const TraceStep& step, TraceStep::Kind before,
                              bool askedAgain = false) const;
    // The chain of the game's line on standard error where the input ended
    // before `player` chose: a line of no trace.
    [[nodiscard]] int inputEndedChain(int player, bool askedAgain) const;
    // How far the chain's loop had come at this step, counted from 1.
    [[nodiscard]] static int loopCount(const TraceStep& step);

    static const char* loopName(Loop loop);

private:
    CodeMap();

    std::vector<SourceFile> m_files;
    std::vector<Place> m_places;
    std::vector<Chain> m_chains;
    // Each line's chain for either player and either asking.
    std::vector<int> m_lineChains;
};
