#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameText.h"
#include "TraceSummary.h"

// Checks what a whole run of the game wrote against the game's rules, with
// the same checker a user runs on a saved trace, and against what the
// players typed.

// What the players typed, as the game should have understood it.
struct Play {
    int rejections[2] = {0, 0};
    // Empty when the input ended before that player chose.
    std::optional<int> choices[2];
};

Play chose(std::optional<int> first, std::optional<int> second, int rejections1 = 0,
           int rejections2 = 0);

// The line on standard error when the input ends before `player` chose.
std::string noChoiceLine(int player, const std::string& lineEnd = "\n");

// One played game as a test table row: what was typed, how the game should
// have understood it, and how it should end.
struct GameCase {
    const char* name;
    std::string input;
    Play play;
    int exitStatus;
    std::string errorOutput;
};

inline void PrintTo(const GameCase& value, std::ostream* os) {
    *os << value.name;
}

// What the transcript dealt: each player's shuffled listing and hand.
struct Deal {
    std::vector<CardCell> listings[2];
    std::vector<CardCell> hands[2];
    bool operator==(const Deal& other) const {
        return listings[0] == other.listings[0] && listings[1] == other.listings[1];
    }
};

// The result line for the two chosen numbers: the higher one attacks first,
// and player 2 does on a tie.
std::string resultLine(int number1, int number2, TextEncoding encoding = TextEncoding::kCp949);

testing::AssertionResult checkTranscript(const std::string& output, const Play& play,
                                         Deal* deal = nullptr);
