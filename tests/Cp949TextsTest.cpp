#include <gtest/gtest.h>

#include <string>

#include "Cp949.h"
#include "GameText.h"
#include "TraceTexts.h"

// The converter made at build time, for a browser, knows only the reader's
// own texts: every line of a checked trace is made of them and ASCII.
namespace {

TEST(Cp949TextsTest, ConvertsAResultLineTextByTextAndAsciiBetween) {
    const std::string line = std::string(GameText::kGamer2First) + "12" +
                             GameText::kResultSeparator + GameText::kGamer1Second + "3";
    EXPECT_EQ(Cp949::toUtf8(line), "[선공:Gamer2]:12 / [후공:Gamer1]:3");
}

TEST(Cp949TextsTest, ConvertsEachTextBackAsItWasGiven) {
    for (const char* text :
         {GameText::kPlayer1HandHeading, GameText::kPlayer2Prompt, GameText::kInvalidChoice}) {
        const auto utf8 = Cp949::toUtf8(text);
        ASSERT_TRUE(utf8.has_value()) << text;
        EXPECT_EQ(Cp949::fromUtf8(*utf8), std::string(text));
    }
}

// The reader converts all its Korean texts before it reads a line: one the
// table lacks would leave a browser's reader unable to read any trace.
TEST(Cp949TextsTest, HoldsEveryKoreanTextOfTheReader) {
    const TraceTexts* texts = TraceTexts::inCp949();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(Cp949::toUtf8(texts->inputEndedNotices[1]),
              TraceTexts::inUtf8().inputEndedNotices[1]);
}

TEST(Cp949TextsTest, LeavesAsciiAsItIs) {
    EXPECT_EQ(Cp949::toUtf8("[1] [2] [3] [4] [5] [6]"), "[1] [2] [3] [4] [5] [6]");
    EXPECT_EQ(Cp949::toUtf8(""), "");
}

TEST(Cp949TextsTest, RefusesWhatIsNoneOfItsTexts) {
    EXPECT_EQ(Cp949::fromUtf8("카드"), std::nullopt);
    // The heading's first character alone, and the heading cut short.
    EXPECT_EQ(Cp949::toUtf8("\xc7\xc3"), std::nullopt);
    EXPECT_EQ(Cp949::toUtf8(std::string(GameText::kInvalidChoice).substr(0, 20)), std::nullopt);
    // The first byte past ASCII, alone and after ASCII; ASCII's last is kept.
    EXPECT_EQ(Cp949::toUtf8("\x80"), std::nullopt);
    EXPECT_EQ(Cp949::toUtf8("[1] \x80"), std::nullopt);
    EXPECT_EQ(Cp949::toUtf8("\x7f"), "\x7f");
}

}  // namespace
