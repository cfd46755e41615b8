// A Korean particle after a value, chosen by how the value ends when read
// aloud: digits, Latin letters and Hangul, through closing quotes and
// brackets, and text that is no particle left alone.
#include "KoreanParticle.h"

#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"

namespace {

struct ParticleCase {
    const char* name;
    const char* word;
    const char* after;
    const char* written;
};

void PrintTo(const ParticleCase& value, std::ostream* os) {
    *os << value.name;
}

const ParticleCase kParticleCases[] = {
    // 구, 이, 사, 오: a vowel; 삼, 육, and 십 or 영 for 0: a consonant.
    {"NineEndsInAVowel", "O 9", "이(가) 있습니다", "가 있습니다"},
    {"ThreeEndsInAConsonant", "O 3", "이(가) 있습니다", "이 있습니다"},
    {"TwelveEndsAsTwo", "12", "이(가)", "가"},
    {"TenEndsInAConsonant", "10", "은(는)", "은"},
    {"SixTakesTheObjectForm", "6", "을(를)", "을"},
    {"FourTakesTheOtherObjectForm", "4", "을(를)", "를"},
    {"AndWithAConsonant", "3", "과(와)", "과"},
    {"AndWithAVowel", "2", "과(와)", "와"},
    // (으)로 takes 로 after ㄹ as after a vowel: 일, 칠, 팔.
    {"ToAfterRieul", "7", "(으)로 씁니다", "로 씁니다"},
    {"ToAfterOne", "1", "(으)로", "로"},
    {"ToAfterAConsonant", "0", "(으)로", "으로"},
    {"ToAfterAVowel", "9", "(으)로", "로"},
    {"ThroughAClosingQuote", "\"Memory Leak? 0", "\"(으)로 시작", "\"으로 시작"},
    {"ThroughABracketAndQuote", "\"[ O /  7", "]\"(으)로", "]\"로"},
    // Letters by their names: 에프 a vowel, 엘 ㄹ, 엠 a consonant.
    {"LetterF", "CRLF", "(으)로", "로"},
    {"LetterL", "l", "(으)로", "로"},
    {"LetterM", "m", "이(가)", "이"},
    {"HexDigit", "0xd00", "을(를)", "을"},
    {"HangulWithAFinal", "한국", "은(는)", "은"},
    {"HangulWithoutAFinal", "포인터", "은(는)", "는"},
    {"HangulEndingInRieul", "파일", "(으)로", "로"},
    // The first and the last Hangul syllables.
    {"FirstSyllable", "가", "이(가)", "가"},
    {"LastSyllable", "힣", "이(가)", "이"},
    // As a Korean Windows console and a ko_KR.EUC-KR locale get them.
    {"Cp949SubjectAfterAVowel", "O 9", "\xc0\xcc(\xb0\xa1) ", "\xb0\xa1 "},
    {"Cp949TopicAfterAConsonant", "25", "\xc0\xba(\xb4\xc2)", "\xb4\xc2"},
    {"Cp949ObjectAfterAConsonant", "0x1230", "\xc0\xbb(\xb8\xa6)", "\xc0\xbb"},
    {"Cp949AndAfterAVowel", "2", "\xb0\xfa(\xbf\xcd)", "\xbf\xcd"},
    {"Cp949ToAfterRieul", "CRLF", "(\xc0\xb8)\xb7\xce", "\xb7\xce"},
    {"Cp949ToAfterAConsonant", "\"Memory Leak? 0", "\"(\xc0\xb8)\xb7\xce", "\"\xc0\xb8\xb7\xce"},
};

class KoreanParticleTest : public testing::TestWithParam<ParticleCase> {};

TEST_P(KoreanParticleTest, FollowsTheWord) {
    const ParticleCase& particle = GetParam();
    std::string written;
    const std::size_t used = KoreanParticle::choose(particle.word, particle.after, written);
    written += std::string(particle.after).substr(used);
    EXPECT_EQ(written, particle.written);
}

INSTANTIATE_TEST_SUITE_P(, KoreanParticleTest, testing::ValuesIn(kParticleCases), CaseName());

TEST(KoreanParticleLeftAloneTest, TakesNothingThatIsNoParticleOrFollowsNoReadableWord) {
    for (const auto& [word, after] :
         {std::pair{"3", "이지만"}, std::pair{"3", " 이(가)"}, std::pair{"...", "이(가)"},
          std::pair{"", "을(를)"}, std::pair{"3", "\"만"}}) {
        std::string written;
        EXPECT_EQ(KoreanParticle::choose(word, after, written), 0U) << word << after;
        EXPECT_EQ(written, "");
    }
}

}  // namespace
