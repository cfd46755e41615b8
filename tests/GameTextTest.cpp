#include "GameText.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "CaseName.h"

namespace {

// Converts UTF-8 text to CP949 with the C library's converter, independently
// of how the program spells its bytes.
std::string toCp949(const std::string& utf8) {
    iconv_t converter = iconv_open("CP949", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "this C library cannot convert to CP949";
        return {};
    }
    std::string input = utf8;
    std::string output(input.size() * 2, '\0');
    char* in = input.data();
    char* out = output.data();
    size_t inLeft = input.size();
    size_t outLeft = output.size();
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    EXPECT_NE(result, static_cast<size_t>(-1)) << "cannot convert: " << utf8;
    output.resize(output.size() - outLeft);
    return output;
}

struct KoreanText {
    const char* name;
    const char* bytes;
    const char* utf8;
};

void PrintTo(const KoreanText& value, std::ostream* os) {
    *os << value.name;
}

const KoreanText kKoreanTexts[] = {
    {"Player1HandHeading", GameText::kPlayer1HandHeading, "플레이어1의 6장의 카드 리스트 목록"},
    {"Player1Prompt", GameText::kPlayer1Prompt, "[player 1]은 한 장의 카드를 선택하세요"},
    {"Player2HandHeading", GameText::kPlayer2HandHeading, "플레이어2의 6장의 카드 리스트 목록"},
    {"Player2Prompt", GameText::kPlayer2Prompt, "[player 2]은 한 장의 카드를 선택하세요"},
    {"Gamer1First", GameText::kGamer1First, "[선공:Gamer1]:"},
    {"Gamer2Second", GameText::kGamer2Second, "[후공:Gamer2]:"},
    {"Gamer2First", GameText::kGamer2First, "[선공:Gamer2]:"},
    {"Gamer1Second", GameText::kGamer1Second, "[후공:Gamer1]:"},
    {"InvalidChoice", GameText::kInvalidChoice,
     "잘못된 입력입니다. 1부터 6 사이의 숫자를 입력하세요."},
};

class KoreanTextTest : public testing::TestWithParam<KoreanText> {};

TEST_P(KoreanTextTest, IsTheTextInCp949) {
    EXPECT_EQ(std::string(GetParam().bytes), toCp949(GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(GameTexts, KoreanTextTest, testing::ValuesIn(kKoreanTexts), CaseName());

}  // namespace
