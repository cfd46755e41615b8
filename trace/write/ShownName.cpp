#include "ShownName.h"

#include "Cp949.h"
#include "Utf8.h"

namespace {

std::string hex(unsigned char byte) {
    constexpr char kHex[] = "0123456789abcdef";
    return {kHex[byte >> 4], kHex[byte & 15]};
}

std::string escapedByte(unsigned char byte) {
    switch (byte) {
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\\':
            return "\\\\";
        default:
            return "\\x" + hex(byte);
    }
}

// U+0080 to U+009F, the C1 controls, which some terminals obey too.
bool isC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
           static_cast<unsigned char>(sequence[1]) < 0xa0;
}

// The code point of a three-byte sequence (U+0800 to U+FFFF).
unsigned int codePointOf3(std::string_view sequence) {
    return (static_cast<unsigned char>(sequence[0]) & 0x0fU) << 12 |
           (static_cast<unsigned char>(sequence[1]) & 0x3fU) << 6 |
           (static_cast<unsigned char>(sequence[2]) & 0x3fU);
}

// The marks and overrides that turn the direction of the text after them
// (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): a name holding one
// would show its letters in another order than they are.
bool isBidiControl(std::string_view sequence) {
    if (sequence.size() != 3) {
        return false;
    }
    const unsigned int letter = codePointOf3(sequence);
    return letter == 0x200e || letter == 0x200f || (letter >= 0x202a && letter <= 0x202e) ||
           (letter >= 0x2066 && letter <= 0x2069);
}

}  // namespace

std::string ShownName::of(const std::string& name) {
    std::string text = name;
    if (!Utf8::isValid(name)) {
        text = Cp949::toUtf8(name).value_or(name);
    }
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8::sequenceAt(text, at);
        const std::string_view sequence = std::string_view(text).substr(at, length);
        if (length == 0 || byte < 0x20 || byte == 0x7f || byte == '\\') {
            shown += escapedByte(byte);
            ++at;
        } else if (isC1Control(sequence)) {
            shown += "\\u00" + hex(static_cast<unsigned char>(sequence[1]));
            at += length;
        } else if (isBidiControl(sequence)) {
            const unsigned int letter = codePointOf3(sequence);
            shown += "\\u" + hex(static_cast<unsigned char>(letter >> 8)) +
                     hex(static_cast<unsigned char>(letter & 0xffU));
            at += length;
        } else {
            shown += sequence;
            at += length;
        }
    }
    return shown;
}
