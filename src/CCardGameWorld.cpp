/*
 * Plays one round: both players are prepared, then each is shown a hand and asked for a position,
 * and the numbers at the two positions decide whose label leads the result. Each question yields
 * either a position or an outcome that ends the game at once. Choices are taken straight from the
 * input's stream buffer, and output errors are looked for before waiting on input and again before
 * the game counts as decided.
 */
#include "CCardGameWorld.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <variant>

#include "ConsoleOutput.h"
#include "GameText.h"
#include "Translation.h"

using Translation::tr;

namespace {

// What differs between the two turns: index picks the Korean texts, and inputEnded stays in
// English until it is reported through tr.
struct Seat {
    int index;
    const char* label;
    const char* inputEnded;
};

constexpr Seat kSeat1{0, GameText::kPlayer1Label,
                      Translation::translatable("No choice was entered for player 1 before the "
                                                "end of input; the game cannot be decided.")};
constexpr Seat kSeat2{1, GameText::kPlayer2Label,
                      Translation::translatable("No choice was entered for player 2 before the "
                                                "end of input; the game cannot be decided.")};

using Traits = std::istream::traits_type;

// A fixed set, independent of the locale; it takes int_type so that the end-of-input value can be
// passed too.
bool isBlank(Traits::int_type c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isEnd(Traits::int_type c) {
    return Traits::eq_int_type(c, Traits::eof());
}

void preparePlayer(CPlayer& player) {
    player.cardShuffle();
    player.cardPrint(kCardSetSize);
    player.pushCardStack();
    player.getSixCard();
}

GameOutcome reportOutputFailure() {
    std::cerr << tr("The game could not write to standard output: {1}",
                    {std::strerror(outputError())})
              << std::endl;
    return GameOutcome::kFailed;
}

// A choice, or why there is none.
using Answer = std::variant<int, GameOutcome>;

Answer showHandAndAskChoice(const CPlayer& player, const Seat& seat, TextEncoding encoding) {
    const KoreanTexts& korean = GameText::korean(encoding);
    writeLine(korean.handHeadings[seat.index]);
    writeLine(seat.label);
    player.showCard(player.getHand(), CPlayer::kHandSize);
    writeNewline();
    writeLine(korean.prompts[seat.index]);
    writeLine(GameText::kPositions);
    // A question that could not be written is not waited on.
    if (outputError() != 0) {
        return reportOutputFailure();
    }
    const std::optional<int> choice = CCardGameWorld::readChoice(std::cin, std::cout, encoding);
    // Saved at once, as later calls may change errno before it is reported.
    const int readError = errno;
    if (choice) {
        return *choice;
    }
    if (outputError() != 0) {
        return reportOutputFailure();
    }
    // readChoice sees a read error and the end of input alike, so the C stream's error flag tells
    // them apart.
    if (std::ferror(stdin) != 0) {
        std::cerr << tr("The game could not read standard input: {1}", {std::strerror(readError)})
                  << std::endl;
        return GameOutcome::kFailed;
    }
    std::cerr << tr(seat.inputEnded) << std::endl;
    return GameOutcome::kInputEnded;
}

int chosenNumber(const CPlayer& player, int position) {
    // Positions count from 1, and readChoice has already kept them within the hand.
    return player.getHand()[position - 1].number;
}

void writeResult(const char* firstLabel, int firstNumber, const char* secondLabel,
                 int secondNumber) {
    std::cout << firstLabel << firstNumber << GameText::kResultSeparator << secondLabel
              << secondNumber;
    endLine();
}

}  // namespace

GameOutcome CCardGameWorld::cardGameRun(CPlayer& player1, CPlayer& player2,
                                        TextEncoding encoding) const {
    preparePlayer(player1);
    preparePlayer(player2);

    const Answer choice1 = showHandAndAskChoice(player1, kSeat1, encoding);
    if (const auto* ended = std::get_if<GameOutcome>(&choice1)) {
        return *ended;
    }
    writeNewline();
    const Answer choice2 = showHandAndAskChoice(player2, kSeat2, encoding);
    if (const auto* ended = std::get_if<GameOutcome>(&choice2)) {
        return *ended;
    }

    const int number1 = chosenNumber(player1, std::get<int>(choice1));
    const int number2 = chosenNumber(player2, std::get<int>(choice2));
    const KoreanTexts& korean = GameText::korean(encoding);
    // Equal numbers take the else branch, so 7 against 7 puts player 2 first.
    if (number1 > number2) {
        writeResult(korean.firstLabels[0], number1, korean.secondLabels[1], number2);
    } else {
        writeResult(korean.firstLabels[1], number2, korean.secondLabels[0], number1);
    }
    return outputError() != 0 ? reportOutputFailure() : GameOutcome::kDecided;
}

// Returns the first blank-separated word that is a position in the hand. What follows an accepted
// word stays unread, so "1 2" on one line answers both players.
std::optional<int> CCardGameWorld::readChoice(std::istream& in, std::ostream& out,
                                              TextEncoding encoding) {
    std::streambuf& input = *in.rdbuf();
    constexpr int kPastLastPosition = CPlayer::kHandSize + 1;
    for (;;) {
        Traits::int_type c = input.sbumpc();
        while (isBlank(c)) {
            c = input.sbumpc();
        }
        if (isEnd(c)) {
            // Reading the buffer directly leaves the stream's state alone, so the end is recorded
            // by hand.
            in.setstate(std::ios::eofbit);
            return std::nullopt;
        }
        bool onlyDigits = true;
        int value = 0;
        for (; !isEnd(c) && !isBlank(c); c = input.sbumpc()) {
            if (c >= '0' && c <= '9') {
                // Held at one past the last position, so a long run of digits cannot overflow yet
                // stays out of range. Leading zeros do no harm: "02" reads as 2.
                value = std::min(value * 10 + (c - '0'), kPastLastPosition);
            } else {
                onlyDigits = false;
            }
        }
        if (onlyDigits && value >= 1 && value <= CPlayer::kHandSize) {
            return value;
        }
        // Drops the rest of the rejected line: "x 2" loses its 2. After "x" and a newline, c
        // already holds the newline, so the next line is kept.
        while (!isEnd(c) && c != '\n') {
            c = input.sbumpc();
        }
        out << GameText::korean(encoding).invalidChoice << std::endl;
        out << GameText::kPositions << std::endl;
        if (isEnd(c)) {
            in.setstate(std::ios::eofbit);
            return std::nullopt;
        }
        // Stops asking once the notice cannot be written.
        if (!out) {
            return std::nullopt;
        }
    }
}
