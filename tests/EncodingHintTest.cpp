/*
 * Checks, with one table of locale names and a few direct calls, when a hint about the output
 * encoding is wanted and which environment value supplies the locale.
 */
#include "EncodingHint.h"

#include <gtest/gtest.h>

#include "CaseName.h"

namespace {

struct LocaleCase {
    const char* name;
    const char* locale;
    // True where the name gives UTF-8 in some spelling or gives no character set; a different set,
    // as in ko_KR.EUC-KR, makes it false.
    bool utf8OrNone;
};

void PrintTo(const LocaleCase& value, std::ostream* os) {
    *os << value.name;
}

const LocaleCase kLocaleCases[] = {
    {"CUtf8", "C.UTF-8", true},
    {"LowercaseWithoutHyphen", "en_US.utf8", true},
    {"WithAModifier", "de_DE.UTF-8@euro", true},
    {"NoLocaleAtAll", nullptr, true},
    {"CLocaleNamesNoCharacterSet", "C", true},
    {"PosixLocale", "POSIX", true},
    {"EucKr", "ko_KR.EUC-KR", false},
    {"Cp949", "ko_KR.CP949", false},
    {"Latin1WithAModifier", "de_DE.ISO-8859-1@euro", false},
    {"Utf16IsNotUtf8", "xx_XX.UTF-16", false},
};

class EncodingHintTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(EncodingHintTest, WantedOnlyAtATerminalWithoutAnEncodingGiven) {
    EXPECT_EQ(EncodingHint::isWanted(true, false, GetParam().locale), GetParam().utf8OrNone);
    // Away from a terminal, or with an encoding given, the locale no longer matters: the answer is
    // false for every row.
    EXPECT_FALSE(EncodingHint::isWanted(false, false, GetParam().locale));
    EXPECT_FALSE(EncodingHint::isWanted(true, true, GetParam().locale));
}

INSTANTIATE_TEST_SUITE_P(, EncodingHintTest, testing::ValuesIn(kLocaleCases), CaseName());

TEST(EncodingHintLocaleTest, TheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    EXPECT_STREQ(EncodingHint::localeOf("C.UTF-8", "ko_KR.EUC-KR", "C"), "C.UTF-8");
    // An empty value counts as unset, so the next one is taken.
    EXPECT_STREQ(EncodingHint::localeOf("", "ko_KR.EUC-KR", "C.UTF-8"), "ko_KR.EUC-KR");
    EXPECT_STREQ(EncodingHint::localeOf(nullptr, "", "C.UTF-8"), "C.UTF-8");
    EXPECT_EQ(EncodingHint::localeOf(nullptr, "", ""), nullptr);
}

}  // namespace
