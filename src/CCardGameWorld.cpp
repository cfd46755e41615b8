#include "CCardGameWorld.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "ConsoleOutput.h"
#include "GameText.h"

namespace {

struct Seat {
    const char* name;
    const char* handHeading;
    const char* label;
    const char* prompt;
};

constexpr Seat kSeat1{"player 1", GameText::kPlayer1HandHeading, GameText::kPlayer1Label,
                      GameText::kPlayer1Prompt};
constexpr Seat kSeat2{"player 2", GameText::kPlayer2HandHeading, GameText::kPlayer2Label,
                      GameText::kPlayer2Prompt};

using Traits = std::istream::traits_type;

bool isBlank(Traits::int_type c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isEnd(Traits::int_type c) {
    return Traits::eq_int_type(c, Traits::eof());
}

// Reads the next whitespace-separated word and leaves the character that ends
// it unread. Returns the position it names, 0 for any word that names none,
// or nothing at the end of input. Only the value is kept, so a word of any
// length costs no memory.
std::optional<int> readPositionWord(std::istream& in) {
    Traits::int_type c = in.peek();
    while (!isEnd(c) && isBlank(c)) {
        in.get();
        c = in.peek();
    }
    if (isEnd(c)) {
        return std::nullopt;
    }
    constexpr int kPastLastPosition = CPlayer::kHandSize + 1;
    bool onlyDigits = true;
    int value = 0;
    while (!isEnd(c) && !isBlank(c)) {
        in.get();
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), kPastLastPosition);
        } else {
            onlyDigits = false;
        }
        c = in.peek();
    }
    const bool isPosition = onlyDigits && value >= 1 && value <= CPlayer::kHandSize;
    return isPosition ? value : 0;
}

void preparePlayer(CPlayer& player) {
    player.cardShuffle();
    player.cardPrint(kCardSetSize);
    player.pushCardStack();
    player.getSixCard();
}

std::optional<int> showHandAndAskChoice(const CPlayer& player, const Seat& seat) {
    writeLine(seat.handHeading);
    writeLine(seat.label);
    player.showCard(player.getHand(), CPlayer::kHandSize);
    writeNewline();
    writeLine(seat.prompt);
    writeLine(GameText::kPositions);
    std::optional<int> choice = CCardGameWorld::readChoice(std::cin, std::cout);
    if (!choice) {
        std::cerr << "No choice was entered for " << seat.name
                  << " before the end of input; the game cannot be decided." << std::endl;
    }
    return choice;
}

int chosenNumber(const CPlayer& player, int position) {
    return player.getHand()[position - 1].number;
}

void writeResult(const char* firstLabel, int firstNumber, const char* secondLabel,
                 int secondNumber) {
    std::cout << firstLabel << firstNumber << GameText::kResultSeparator << secondLabel
              << secondNumber << std::endl;
}

}  // namespace

bool CCardGameWorld::cardGameRun(CPlayer& player1, CPlayer& player2) const {
    preparePlayer(player1);
    preparePlayer(player2);

    const std::optional<int> choice1 = showHandAndAskChoice(player1, kSeat1);
    if (!choice1) {
        return false;
    }
    writeNewline();
    const std::optional<int> choice2 = showHandAndAskChoice(player2, kSeat2);
    if (!choice2) {
        return false;
    }

    const int number1 = chosenNumber(player1, *choice1);
    const int number2 = chosenNumber(player2, *choice2);
    if (number1 > number2) {
        writeResult(GameText::kGamer1First, number1, GameText::kGamer2Second, number2);
    } else {
        writeResult(GameText::kGamer2First, number2, GameText::kGamer1Second, number1);
    }
    return true;
}

std::optional<int> CCardGameWorld::readChoice(std::istream& in, std::ostream& out) {
    for (;;) {
        const std::optional<int> position = readPositionWord(in);
        if (!position || *position != 0) {
            return position;
        }
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        out << GameText::kInvalidChoice << std::endl;
        out << GameText::kPositions << std::endl;
    }
}
