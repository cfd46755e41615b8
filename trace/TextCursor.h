#pragma once

#include <optional>
#include <string_view>

// Reads the fixed-form fields of one line of a trace from left to right.
// Each read takes its field and moves past it only when the field is there.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : m_rest(text) {}

    bool literal(std::string_view expected);
    // One to `maxDigits` decimal digits, with no leading zero, as the game
    // writes its numbers.
    std::optional<int> number(int maxDigits);
    // A pointer as the game writes one: "0" for null, else "0x" and
    // lowercase hexadecimal digits.
    std::optional<std::string_view> pointer();
    std::optional<char> oneOf(std::string_view characters);

    [[nodiscard]] bool atEnd() const { return m_rest.empty(); }
    [[nodiscard]] std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};
