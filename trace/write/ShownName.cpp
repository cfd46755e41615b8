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
        default:
            return "\\x" + hex(byte);
    }
}

// U+0080 to U+009F, the C1 controls, which some terminals obey too.
bool isC1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xc2 &&
           static_cast<unsigned char>(sequence[1]) < 0xa0;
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
        if (length == 0 || byte < 0x20 || byte == 0x7f) {
            shown += escapedByte(byte);
            ++at;
        } else if (isC1Control(sequence)) {
            shown += "\\u00" + hex(static_cast<unsigned char>(sequence[1]));
            at += length;
        } else {
            shown += sequence;
            at += length;
        }
    }
    return shown;
}
