/*
 * Measures, checks and writes UTF-8 one sequence at a time. Validation steps from lead byte to
 * lead byte, each step as long as the sequence just measured, and gives up at the first spot where
 * none is well formed. Encoding goes the other way, from a code point to its bytes. No state is
 * kept between calls.
 */
#include "Utf8.h"

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

}  // namespace

bool Utf8::isValid(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = sequenceAt(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// `at` must lie inside the text, as the lead byte is read unchecked.
std::size_t Utf8::sequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // The bounds of the byte after the lead, which rule out overlong forms,
    // surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so after E0 the second byte starts
        // at A0; ED A0 80 would be the surrogate U+D800, so after ED it ends at 9F.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed; the reads below rely on this.
    if (text.size() - at < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

std::size_t Utf8::encode(char32_t letter, char* out) {
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    if (letter < 0x80) {
        bytes[0] = static_cast<unsigned char>(letter);
        return 1;
    }
    // U+00E9 gives C3 (C0 | 3) and A9 (80 | 29).
    if (letter < 0x800) {
        bytes[0] = static_cast<unsigned char>(0xc0 | letter >> 6);
        bytes[1] = static_cast<unsigned char>(0x80 | (letter & 0x3f));
        return 2;
    }
    if (letter < 0x10000) {
        bytes[0] = static_cast<unsigned char>(0xe0 | letter >> 12);
        bytes[1] = static_cast<unsigned char>(0x80 | (letter >> 6 & 0x3f));
        bytes[2] = static_cast<unsigned char>(0x80 | (letter & 0x3f));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xf0 | letter >> 18);
    bytes[1] = static_cast<unsigned char>(0x80 | (letter >> 12 & 0x3f));
    bytes[2] = static_cast<unsigned char>(0x80 | (letter >> 6 & 0x3f));
    bytes[3] = static_cast<unsigned char>(0x80 | (letter & 0x3f));
    return 4;
}
