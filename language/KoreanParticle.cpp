#include "KoreanParticle.h"

#include <optional>

namespace {

// How a word ends when read aloud: in a consonant, and whether that is ㄹ.
struct Ending {
    bool consonant;
    bool rieul;
};

// Digits as Korean reads them: 일, 이, 삼, 사, 오, 육, 칠, 팔, 구; a final 0
// is 영, or 십, 백, 천 or 만 in a longer number, all ending in a consonant.
Ending digitEnding(char digit) {
    constexpr bool kConsonant[] = {true, true, false, true, false, false, true, true, true, false};
    constexpr bool kRieul[] = {false, true, false, false, false, false, false, true, true, false};
    const int d = digit - '0';
    return {kConsonant[d], kRieul[d]};
}

// Latin letters by their names: 엘 and 알 end in ㄹ, 엠 and 엔 in another
// consonant, the rest (에이, 비, 씨, ... 엑스, 와이) in a vowel.
Ending letterEnding(char letter) {
    const char lower = static_cast<char>(letter | 0x20);
    return {lower == 'l' || lower == 'r' || lower == 'm' || lower == 'n',
            lower == 'l' || lower == 'r'};
}

// The ending of the last letter, digit or Hangul syllable of `word`.
std::optional<Ending> endingOf(std::string_view word) {
    std::size_t end = word.size();
    while (end > 0) {
        const auto byte = static_cast<unsigned char>(word[end - 1]);
        if (byte >= '0' && byte <= '9') {
            return digitEnding(static_cast<char>(byte));
        }
        if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') {
            return letterEnding(static_cast<char>(byte));
        }
        if (byte == '"' || byte == '\'' || byte == ')' || byte == ']' || byte == ' ') {
            --end;
            continue;
        }
        // A Hangul syllable, U+AC00 to U+D7A3, is three bytes in UTF-8.
        if (end >= 3 && (static_cast<unsigned char>(word[end - 3]) & 0xf0) == 0xe0) {
            const char32_t letter = (static_cast<unsigned char>(word[end - 3]) & 0x0f) << 12 |
                                    (static_cast<unsigned char>(word[end - 2]) & 0x3f) << 6 |
                                    (byte & 0x3f);
            if (letter >= 0xac00 && letter <= 0xd7a3) {
                const int final = static_cast<int>((letter - 0xac00) % 28);
                constexpr int kRieulFinal = 8;
                return Ending{final != 0, final == kRieulFinal};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

struct Particle {
    const char* both;
    const char* afterConsonant;
    const char* afterVowel;
    // 로, not 으로, after ㄹ.
    bool rieulAsVowel;
};

// In UTF-8, and in CP949, which is EUC-KR for these syllables: the code
// page of a Korean Windows and of a ko_KR.EUC-KR locale.
constexpr Particle kParticles[] = {
    {"이(가)", "이", "가", false},
    {"은(는)", "은", "는", false},
    {"을(를)", "을", "를", false},
    {"과(와)", "과", "와", false},
    {"(으)로", "으로", "로", true},
    {"\xc0\xcc(\xb0\xa1)", "\xc0\xcc", "\xb0\xa1", false},
    {"\xc0\xba(\xb4\xc2)", "\xc0\xba", "\xb4\xc2", false},
    {"\xc0\xbb(\xb8\xa6)", "\xc0\xbb", "\xb8\xa6", false},
    {"\xb0\xfa(\xbf\xcd)", "\xb0\xfa", "\xbf\xcd", false},
    {"(\xc0\xb8)\xb7\xce", "\xc0\xb8\xb7\xce", "\xb7\xce", true},
};

}  // namespace

std::size_t KoreanParticle::choose(std::string_view word, std::string_view after,
                                   std::string& out) {
    const std::string_view closing = after.substr(0, after.find_first_not_of("\"')]"));
    const std::string_view rest = after.substr(closing.size());
    for (const Particle& particle : kParticles) {
        const std::string_view both = particle.both;
        if (rest.substr(0, both.size()) != both) {
            continue;
        }
        const std::optional<Ending> ending = endingOf(word);
        if (!ending) {
            return 0;
        }
        const bool consonant = ending->consonant && !(ending->rieul && particle.rieulAsVowel);
        out += closing;
        out += consonant ? particle.afterConsonant : particle.afterVowel;
        return closing.size() + both.size();
    }
    return 0;
}
