/*
 * Checks which byte strings Utf8::isValid accepts, first with a table of valid and malformed texts
 * and then with views that end inside a sequence.
 */
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "CaseName.h"
#include "GameText.h"

namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

void PrintTo(const Utf8Case& value, std::ostream* os) {
    *os << value.name;
}

// F4 8F BF BF is U+10FFFF, the last code point; F4 90 80 80 would be the next and must fail.
// Overlong forms spell a character in more bytes than it needs. In the last row the x is no
// hexadecimal digit, so it ends the escape and stands where a continuation byte should be.
const Utf8Case kUtf8Cases[] = {
    {"Empty", "", true},
    {"Ascii", "[1] [2] [3] [4] [5] [6]", true},
    {"Korean", GameText::Utf8::kInvalidChoice, true},
    {"FourBytes", "\xf0\x9f\x82\xa1", true},
    {"LargestCodePoint", "\xf4\x8f\xbf\xbf", true},
    {"EveryGameTextInCp949", std::string(GameText::kPlayer1HandHeading) + GameText::kPlayer1Prompt,
     false},
    {"Cp949ResultLabel", GameText::kGamer2Second, false},
    {"Cp949Notice", GameText::kInvalidChoice, false},
    {"LoneContinuation", "\x80", false},
    {"OverlongSlash", "\xc0\xaf", false},
    {"OverlongThreeBytes", "\xe0\x80\xaf", false},
    {"Surrogate", "\xed\xa0\x80", false},
    {"PastTheLargestCodePoint", "\xf4\x90\x80\x80", false},
    {"CutShort", "\xec\x9d", false},
    {"ContinuationMissing", "\xec\x9dx", false},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, IsValid) {
    EXPECT_EQ(Utf8::isValid(GetParam().text), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(, Utf8Test, testing::ValuesIn(kUtf8Cases), CaseName());

// A view ends where it ends, though the bytes after it would finish the
// sequence; a heap block of exactly the view lets AddressSanitizer see a
// read past it.
TEST(Utf8ViewTest, ACutInsideASequenceIsWhereTheTextEnds) {
    const std::string whole = "\xec\x9d\x98";
    // The whole sequence is valid, so the failures below come from the cut alone.
    ASSERT_TRUE(Utf8::isValid(whole));
    EXPECT_FALSE(Utf8::isValid(std::string_view(whole).substr(0, 2)));
    const auto cut = std::make_unique<char[]>(2);
    std::copy_n(whole.data(), 2, cut.get());
    EXPECT_FALSE(Utf8::isValid(std::string_view(cut.get(), 2)));
}

}  // namespace
