#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
