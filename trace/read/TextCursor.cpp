/*
 * Reads text from the front, a piece at a time: each method tests the start of m_rest and removes
 * only what it accepts. A failed attempt leaves m_rest as it was, so another form can be tried at
 * the same place.
 */
#include "TextCursor.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool TextCursor::literal(std::string_view expected) {
    if (m_rest.substr(0, expected.size()) != expected) {
        return false;
    }
    m_rest.remove_prefix(expected.size());
    return true;
}

// Stops after maxDigits and leaves further digits unread: number(2) on "123" gives 12 and leaves
// "3". Up to nine digits fit a 32-bit int.
std::optional<int> TextCursor::number(int maxDigits) {
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && digits < static_cast<int>(m_rest.size()) &&
           isDigit(m_rest[digits])) {
        value = value * 10 + (m_rest[digits] - '0');
        ++digits;
    }
    // "0" is a number, "07" is not.
    if (digits == 0 || (digits > 1 && m_rest[0] == '0')) {
        return std::nullopt;
    }
    m_rest.remove_prefix(digits);
    return value;
}

// Accepts uppercase, leading zeros and any length, which PointerRegistry::misspelling() can then
// judge.
std::optional<std::string_view> TextCursor::pointer() {
    std::size_t length = 0;
    if (m_rest.substr(0, 2) == "0x" || m_rest.substr(0, 2) == "0X") {
        length = 2;
        while (length < m_rest.size() && isHexDigit(m_rest[length])) {
            ++length;
        }
        if (length == 2) {
            return std::nullopt;
        }
    } else if (!m_rest.empty() && m_rest[0] == '0') {
        length = 1;
    } else {
        return std::nullopt;
    }
    const std::string_view found = m_rest.substr(0, length);
    m_rest.remove_prefix(length);
    return found;
}

std::optional<char> TextCursor::oneOf(std::string_view characters) {
    if (m_rest.empty() || characters.find(m_rest[0]) == std::string_view::npos) {
        return std::nullopt;
    }
    const char found = m_rest[0];
    m_rest.remove_prefix(1);
    return found;
}

bool TextCursor::aside() {
    if (m_rest.substr(0, 2) != " (") {
        return false;
    }
    // The first parenthesis of either kind must be the closing one, so " (a)" is skipped and "
    // (a(b))" refused.
    const std::size_t closing = m_rest.find_first_of("()", 2);
    if (closing == std::string_view::npos || m_rest[closing] != ')') {
        return false;
    }
    m_rest.remove_prefix(closing + 1);
    return true;
}
