#include "DepartedLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "TraceTexts.h"

namespace {

// A line read past the last checked one, as the page is told of it.
struct Read {
    std::string meaning;
    int player;
    int index;
    std::string pointer;
    std::string below;
    std::string cards;
};

struct DepartedCase {
    const char* name;
    TraceStep::Kind lastChecked;
    int lastPlayer;
    int lastIndex;
    std::vector<std::string> lines;
    std::vector<Read> read;
};

void PrintTo(const DepartedCase& value, std::ostream* os) {
    *os << value.name;
}

std::string cardsOf(const DepartedLines::Reading& reading) {
    std::string cards;
    for (const CardCell& card : reading.cards) {
        cards += (cards.empty() ? "" : ",") + card.name();
    }
    return cards;
}

const std::string kPush2 =
    "[2]:card->nodeNext : 0x55d0c2a4b2c0                m_top  : 0x55d0c2a4b300";
const std::string kWindowsPush = "[7]:card->nodeNext : 00A1B2C8                m_top  : 00A1B310";

const DepartedCase kCases[] = {
    {"APushAfterALineOfTheStudentsOwn",
     TraceStep::Kind::kPush,
     1,
     1,
     {"DEBUG pushed 5", kPush2, kWindowsPush, TraceTexts::kPushed},
     {{"", 1, 0, "", "", ""},
      {"push", 1, 2, "0x55d0c2a4b300", "0x55d0c2a4b2c0", ""},
      {"push", 1, 7, "00A1B310", "00A1B2C8", ""},
      {"pushesDone", 1, 0, "", "", ""}}},
    {"ADrawWithItsCopiesAndFrees",
     TraceStep::Kind::kPushesDone,
     2,
     0,
     {"m_top           : 0xa0", "m_top->nodeNext : 0", TraceTexts::kCopied, TraceTexts::kCopied,
      TraceTexts::kCopied, "~CCard()", "m_top           : 0xb0", TraceTexts::kStackEmpty,
      TraceTexts::kDrawn},
     {{"drawTop", 2, 1, "0xa0", "", ""},
      {"drawBelow", 2, 1, "0xa0", "0", ""},
      {"copied", 2, 1, "", "", ""},
      {"copied", 2, 1, "", "", ""},
      {"copied", 2, 1, "", "", ""},
      {"freed", 2, 1, "", "", ""},
      {"drawTop", 2, 2, "0xb0", "", ""},
      {"drawEmpty", 2, 3, "", "", ""},
      {"drawsDone", 2, 0, "", "", ""}}},
    // Player 1's draws over, a listing begins player 2's part; a push with
    // no listing before it too.
    {"TheNextPlayersPartAfterDraws",
     TraceStep::Kind::kDrawsDone,
     1,
     0,
     {TraceTexts::kListingHeading, "[ X /  4]\t[ X / 12]\t", "[ X /  1]\t"},
     {{"listingHeading", 2, 0, "", "", ""},
      {"listingRow", 2, 1, "", "", "X 4,X 12"},
      {"listingRow", 2, 3, "", "", "X 1"}}},
    {"APushAfterDraws",
     TraceStep::Kind::kCopyReturned,
     1,
     6,
     {kPush2},
     {{"push", 2, 2, "0x55d0c2a4b300", "0x55d0c2a4b2c0", ""}}},
    // A draw whose lines depart goes on counting from the checked draw.
    {"ADrawGoesOnFromTheCheckedOne",
     TraceStep::Kind::kCopiedOut,
     1,
     3,
     {"m_top->nodeNext : 0xc0", "m_top           : 0xc0"},
     {{"drawBelow", 1, 3, "", "0xc0", ""}, {"drawTop", 1, 4, "0xc0", "", ""}}},
    {"AListingGoesOnFromTheCheckedRow",
     TraceStep::Kind::kListingRow,
     1,
     22,
     {"[ O / 12]\t"},
     {{"listingRow", 1, 25, "", "", "O 12"}}},
    // Only what reads as what the game writes is drawn: a pointer that is
    // none, a push without its new top, a cell that is no card.
    {"WhatDoesNotReadAsItsKindNamesNothing",
     TraceStep::Kind::kPush,
     1,
     3,
     {"[4]:card->nodeNext : 0xa0                m_top  : 0x\"]", "[5]:card->nodeNext : 0xa0",
      "[4]:card->nodeNext : 0x12345678901234567                m_top  : 0xa0",
      "m_top           : (nil)", "m_top->nodeNext : 0x", "[ O / 1x]\t", "[ O /  7]\t[ O / 12\t"},
     {{"", 1, 0, "", "", ""},
      {"", 1, 0, "", "", ""},
      {"", 1, 0, "", "", ""},
      {"", 1, 0, "", "", ""},
      {"", 1, 0, "", "", ""},
      {"", 1, 0, "", "", ""},
      {"handRow", 1, 1, "", "", "O 7"}}},
};

// Reads `lines` on from `c`'s last checked line and holds each reading
// against `c.read`.
void expectReadings(const DepartedCase& c) {
    TraceStep last;
    last.kind = c.lastChecked;
    last.player = c.lastPlayer;
    last.index = c.lastIndex;
    if (last.kind == TraceStep::Kind::kListingRow) {
        last.cards.assign(3, CardCell{'O', 1});
    }
    DepartedLines lines(last);
    ASSERT_EQ(c.lines.size(), c.read.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const DepartedLines::Reading reading = lines.read(c.lines[i]);
        const Read& expected = c.read[i];
        SCOPED_TRACE(c.lines[i]);
        EXPECT_EQ(reading.meaning, expected.meaning);
        EXPECT_EQ(reading.player, expected.player);
        EXPECT_EQ(reading.index, expected.index);
        EXPECT_EQ(reading.pointer, expected.pointer);
        EXPECT_EQ(reading.below, expected.below);
        EXPECT_EQ(cardsOf(reading), expected.cards);
    }
}

class DepartedLinesTest : public testing::TestWithParam<DepartedCase> {};

TEST_P(DepartedLinesTest, ReadsEachLineByItsText) {
    expectReadings(GetParam());
}

INSTANTIATE_TEST_SUITE_P(, DepartedLinesTest, testing::ValuesIn(kCases), CaseName());

// The hands are named by their headings and prompts, in the game's Korean,
// whichever encoding it is written in.
TEST(DepartedLinesHandsTest, AreNamedByTheirHeadingsAndPrompts) {
    const TraceTexts* cp949 = TraceTexts::inCp949();
    ASSERT_NE(cp949, nullptr);
    const TraceTexts& utf8 = TraceTexts::inUtf8();
    expectReadings({"",
                    TraceStep::Kind::kDrawsDone,
                    2,
                    0,
                    {cp949->handHeadings[0], "[ O /  0]\t[ O /  0]\t[ O /  0]\t",
                     "[ O /  0]\t[ O /  0]\t[ O /  0]\t", utf8.prompts[0], utf8.handHeadings[1],
                     "[ X /  9]\t", cp949->prompts[1]},
                    {{"handHeading", 1, 0, "", "", ""},
                     {"handRow", 1, 1, "", "", "O 0,O 0,O 0"},
                     {"handRow", 1, 4, "", "", "O 0,O 0,O 0"},
                     {"prompt", 1, 0, "", "", ""},
                     {"handHeading", 2, 0, "", "", ""},
                     {"handRow", 2, 1, "", "", "X 9"},
                     {"prompt", 2, 0, "", "", ""}}});
}

// A row past the most cards drawn is shown, not drawn, however long the
// listing goes on.
TEST(DepartedLinesRowsTest, PastTheMostCardsDrawnAreNotDrawn) {
    TraceStep last;
    last.kind = TraceStep::Kind::kListingHeading;
    DepartedLines lines(last);
    const std::string row = "[ O /  1]\t[ O /  2]\t[ O /  3]\t";
    for (int first = 1; first + 2 <= DepartedLines::kMostCardsDrawn; first += 3) {
        EXPECT_EQ(lines.read(row).index, first);
    }
    EXPECT_EQ(lines.read(row).meaning, "");
    EXPECT_EQ(lines.read(row).meaning, "");
}

// The result line, in either encoding, names who attacks first with the
// numbers each player chose; one whose numbers are none names nothing.
TEST(DepartedLinesResultTest, NamesTheFirstAttackerAndTheChosenNumbers) {
    const TraceStep last;
    DepartedLines lines(last);
    const TraceTexts& utf8 = TraceTexts::inUtf8();
    const TraceTexts* cp949 = TraceTexts::inCp949();
    ASSERT_NE(cp949, nullptr);
    DepartedLines::Reading reading = lines.read(
        utf8.firstLabels[1] + "9" + TraceTexts::kResultSeparator + utf8.secondLabels[0] + "0");
    EXPECT_EQ(reading.meaning, "result");
    EXPECT_EQ(reading.firstAttacker, 2);
    EXPECT_EQ(reading.numbers[0], 0);
    EXPECT_EQ(reading.numbers[1], 9);
    reading = lines.read(cp949->firstLabels[0] + "12" + TraceTexts::kResultSeparator +
                         cp949->secondLabels[1] + "3");
    EXPECT_EQ(reading.firstAttacker, 1);
    EXPECT_EQ(reading.numbers[0], 12);
    EXPECT_EQ(reading.numbers[1], 3);
    for (const std::string& other :
         {utf8.firstLabels[0] + "x" + TraceTexts::kResultSeparator + utf8.secondLabels[1] + "3",
          utf8.firstLabels[0] + "1" + TraceTexts::kResultSeparator + utf8.secondLabels[0] + "3",
          utf8.firstLabels[0] + "1 of 3",
          utf8.firstLabels[0] + "1234567890" + TraceTexts::kResultSeparator + utf8.secondLabels[1] +
              "3"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(lines.read(other).meaning, "");
    }
}

}  // namespace
