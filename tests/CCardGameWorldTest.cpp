/*
 * Feeds readChoice from string streams and compares the choice it returns and the text it writes.
 * Each case reads twice from the same input: the first read gives the choice and the rejections,
 * the second shows where the first one stopped. Two further tests cover a word of millions of
 * digits and the notice in UTF-8.
 */
#include "CCardGameWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "GameText.h"
#include "TraceLines.h"

namespace {

struct ChoiceCase {
    const char* name;
    std::string input;
    std::optional<int> choice;
    // How often kRejection must appear in the output; 0 means that nothing at all is written.
    int rejections;
    // What the next reader finds: the second player's choice, if any.
    std::optional<int> nextChoice;
};

void PrintTo(const ChoiceCase& value, std::ostream* os) {
    *os << value.name;
}

// The Korean notice is checked against its text on its own; the positions are
// spelled out here.
const char kPositions[] = "[1] [2] [3] [4] [5] [6]";
const std::string kRejection = std::string(GameText::kInvalidChoice) + "\n" + kPositions + "\n";

// A word is accepted when it is all digits with a value from 1 to 6, leading zeros included. A
// rejected word takes the rest of its line with it, an accepted one does not: "abc 3 4\n5 6\n"
// gives one rejection, then 5, and leaves 6 for the next reader. 4294967297 is 2^32 + 1, which
// would pass as 1 if it were cut to 32 bits.
const ChoiceCase kChoiceCases[] = {
    {"PlainPosition", "3\n", 3, 0, std::nullopt},
    {"FirstAndLastPositions", "1\n6\n", 1, 0, 6},
    {"TwoChoicesOnOneLine", "1 6", 1, 0, 6},
    {"LeadingZeros", "0004\n", 4, 0, std::nullopt},
    {"SurroundingBlanksAndCarriageReturn", " \t\r\n 2\r\n5\r\n", 2, 0, 5},
    {"Zero", "0\n5\n", 5, 1, std::nullopt},
    {"Seven", "7\n5\n", 5, 1, std::nullopt},
    {"Negative", "-1\n5\n", 5, 1, std::nullopt},
    {"ExplicitPlus", "+3\n5\n", 5, 1, std::nullopt},
    {"TrailingLetter", "3x\n5\n", 5, 1, std::nullopt},
    {"Fraction", "0.5\n5\n", 5, 1, std::nullopt},
    {"Letters", "abc\n5\n", 5, 1, std::nullopt},
    {"WrapsToAPositionPastTwoToThe32nd", "4294967297\n5\n", 5, 1, std::nullopt},
    {"TooLargeForAnyInteger", "99999999999999999999999999999999999999\n5\n", 5, 1, std::nullopt},
    {"NonAsciiBytes", "\xbc\xb1\n5\n", 5, 1, std::nullopt},
    {"RestOfARejectedLineIsDropped", "abc 3 4\n5 6\n", 5, 1, 6},
    {"EveryRejectionIsAnswered", "x\n8\n\n  -2\n1\n", 1, 3, std::nullopt},
    {"EmptyInput", "", std::nullopt, 0, std::nullopt},
    {"OnlyBlanks", " \n\t\n", std::nullopt, 0, std::nullopt},
    {"EndsAfterARejection", "abc", std::nullopt, 1, std::nullopt},
    {"EndsInsideTheDroppedLine", "abc 3", std::nullopt, 1, std::nullopt},
};

class ReadChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ReadChoiceTest, Reads) {
    std::istringstream in(GetParam().input);
    std::ostringstream out;
    EXPECT_EQ(CCardGameWorld::readChoice(in, out), GetParam().choice);
    EXPECT_EQ(out.str(), repeated(kRejection, GetParam().rejections));

    std::ostringstream nextOut;
    EXPECT_EQ(CCardGameWorld::readChoice(in, nextOut), GetParam().nextChoice);
}

INSTANTIATE_TEST_SUITE_P(, ReadChoiceTest, testing::ValuesIn(kChoiceCases), CaseName());

// The word is 8 << 20 = 8388608 digits long. The 2 shares its line and is dropped with it, so the
// 6 is the choice after a single rejection.
TEST(ReadChoiceHugeWordTest, RejectsAWordOfManyMegabytes) {
    std::istringstream in(std::string(8 << 20, '1') + " 2\n6");
    std::ostringstream out;
    EXPECT_EQ(CCardGameWorld::readChoice(in, out), 6);
    EXPECT_EQ(out.str(), kRejection);
}

TEST(ReadChoiceEncodingTest, AnswersInTheGamesEncoding) {
    std::istringstream in("x\n3");
    std::ostringstream out;
    EXPECT_EQ(CCardGameWorld::readChoice(in, out, TextEncoding::kUtf8), 3);
    // The encoding changes the notice alone; the positions are the same ASCII text in both.
    EXPECT_EQ(out.str(), std::string(GameText::Utf8::kInvalidChoice) + "\n" + kPositions + "\n");
}

}  // namespace
