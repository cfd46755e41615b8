/*
 * Builds the number digit by digit, giving up at the first bad character.
 */
#include "Seed.h"

std::optional<std::uint64_t> Seed::parse(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t seed = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying: after 1844674407370955161 a 5 still fits, a 6 does not.
        if (c < '0' || c > '9' || seed > (kLargest - digit) / 10) {
            return std::nullopt;
        }
        seed = seed * 10 + digit;
    }
    return seed;
}
