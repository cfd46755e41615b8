/*
 * Holds each Korean text of the game, in both of its encodings, against a readable UTF-8 spelling
 * of the same text. Every row of one table feeds two parameterized tests: one converts the
 * readable spelling to CP949 and compares the bytes, the other compares the UTF-8 constant
 * directly. A text added to the game is covered only once it has a row here.
 */
#include "GameText.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "Cp949.h"

namespace {

// `utf8` is the reference that the two `GameText` spellings, `bytes` and `utf8Bytes`, are compared
// with.
struct KoreanText {
    const char* name;
    const char* bytes;
    const char* utf8Bytes;
    const char* utf8;
};

void PrintTo(const KoreanText& value, std::ostream* os) {
    *os << value.name;
}

const KoreanText kKoreanTexts[] = {
    {"Player1HandHeading", GameText::kPlayer1HandHeading, GameText::Utf8::kPlayer1HandHeading,
     "플레이어1의 6장의 카드 리스트 목록"},
    {"Player1Prompt", GameText::kPlayer1Prompt, GameText::Utf8::kPlayer1Prompt,
     "[player 1]은 한 장의 카드를 선택하세요"},
    {"Player2HandHeading", GameText::kPlayer2HandHeading, GameText::Utf8::kPlayer2HandHeading,
     "플레이어2의 6장의 카드 리스트 목록"},
    {"Player2Prompt", GameText::kPlayer2Prompt, GameText::Utf8::kPlayer2Prompt,
     "[player 2]은 한 장의 카드를 선택하세요"},
    {"Gamer1First", GameText::kGamer1First, GameText::Utf8::kGamer1First, "[선공:Gamer1]:"},
    {"Gamer2Second", GameText::kGamer2Second, GameText::Utf8::kGamer2Second, "[후공:Gamer2]:"},
    {"Gamer2First", GameText::kGamer2First, GameText::Utf8::kGamer2First, "[선공:Gamer2]:"},
    {"Gamer1Second", GameText::kGamer1Second, GameText::Utf8::kGamer1Second, "[후공:Gamer1]:"},
    {"InvalidChoice", GameText::kInvalidChoice, GameText::Utf8::kInvalidChoice,
     "잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요."},
};

class KoreanTextTest : public testing::TestWithParam<KoreanText> {};

// The converter is the C library's, or the table of texts made when the
// reader is built: either way independent of how the game spells its bytes.
TEST_P(KoreanTextTest, IsCp949) {
    EXPECT_EQ(Cp949::fromUtf8(GetParam().utf8), std::string(GetParam().bytes));
}

TEST_P(KoreanTextTest, IsUtf8WithTheSameMeaning) {
    // Making one side a std::string compares contents; two char pointers would be compared by
    // address.
    EXPECT_EQ(std::string(GetParam().utf8Bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(, KoreanTextTest, testing::ValuesIn(kKoreanTexts), CaseName());

}  // namespace
