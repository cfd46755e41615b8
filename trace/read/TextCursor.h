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
    // What stands where a pointer should: "0", or "0x" (or "0X") and hexadecimal
    // digits of either case. Whether it is spelt as the game writes
    // pointers is for the caller to judge.
    std::optional<std::string_view> pointer();
    std::optional<char> oneOf(std::string_view characters);
    // A space and an aside in parentheses, as "(O 12)", with no parenthesis
    // inside it.
    bool aside();

    [[nodiscard]] bool atEnd() const { return m_rest.empty(); }
    [[nodiscard]] std::string_view rest() const { return m_rest; }

private:
    std::string_view m_rest;
};
