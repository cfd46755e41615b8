#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TraceSummary.h"

// The cards a trace's pointers name. A card is known by its pointer's text,
// so a pointer counts only when it is spelt exactly as the game writes one:
// "0" for null, else "0x" and lowercase hexadecimal with no leading zero,
// at most 16 digits, as a 64-bit pointer is.
class PointerRegistry {
public:
    // Why `pointer` is not spelt as the game writes it, or nothing when it is.
    static std::optional<std::string> misspelling(std::string_view pointer);

    // Records the card that a push at `line` made the top, by a pointer
    // spelt as the game writes one; where the pointer already names a card,
    // of either player, records nothing and returns the line of that card's
    // push.
    std::optional<std::int64_t> add(const std::string& pointer, const CardCell& card,
                                    std::int64_t line);

    // The card a pointer names; the stack's end for "0".
    [[nodiscard]] std::optional<std::string> nameOf(const std::string& pointer) const;

    void clear() { m_cards.clear(); }

private:
    static constexpr std::size_t kMostDigits = 16;

    // A trace names 50 cards at most: a list searched from the start costs
    // less than a tree of strings, and a pointer is known by its value.
    struct Pushed {
        std::uint64_t address;
        CardCell card;
        std::int64_t line;
    };

    [[nodiscard]] const Pushed* find(std::string_view pointer) const;

    std::vector<Pushed> m_cards;
};
