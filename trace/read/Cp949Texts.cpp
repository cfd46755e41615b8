#include <cstring>

#include "Cp949.h"

// In a browser and on Windows there is no iconv to convert with: the
// reader's own Korean texts, converted when the reader was built, are the
// only ones it needs, and a checked trace holds no others.

namespace {

struct KoreanText {
    const char* utf8;
    const char* cp949;
};

#include "KoreanTexts.inc"

}  // namespace

std::optional<std::string> Cp949::fromUtf8(const std::string& utf8) {
    for (const KoreanText& text : kKoreanTexts) {
        if (utf8 == text.utf8) {
            return std::string(text.cp949);
        }
    }
    return std::nullopt;
}

// Each of the texts where one begins, ASCII as it is between them; any
// other byte cannot be converted.
std::optional<std::string> Cp949::toUtf8(const std::string& cp949) {
    std::string utf8;
    std::size_t at = 0;
    while (at < cp949.size()) {
        const KoreanText* found = nullptr;
        for (const KoreanText& text : kKoreanTexts) {
            if (cp949.compare(at, std::strlen(text.cp949), text.cp949) == 0) {
                found = &text;
                break;
            }
        }
        if (found != nullptr) {
            utf8 += found->utf8;
            at += std::strlen(found->cp949);
        } else if (static_cast<unsigned char>(cp949[at]) < 0x80) {
            utf8 += cp949[at++];
        } else {
            return std::nullopt;
        }
    }
    return utf8;
}
