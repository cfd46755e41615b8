#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TraceSummary.h"

// The cards a trace's pointers name. A card is known by its pointer's text,
// so a pointer counts only when it is spelt exactly as the game writes one:
// "0" for null, else "0x" and lowercase hexadecimal with no leading zero,
// at most 16 digits, as a 64-bit pointer is.
class PointerRegistry {
public:
    // Why `pointer` is not spelt as the game writes it, or nothing when it is.
    static std::optional<std::string> misspelling(std::string_view pointer);

    // Records the card that a push made the top; false when the pointer
    // already names a card, of either player.
    bool add(const std::string& pointer, const CardCell& card);

    // The card a pointer names; the stack's end for "0".
    [[nodiscard]] std::optional<std::string> nameOf(const std::string& pointer) const;

    void clear() { m_cards.clear(); }

private:
    static constexpr std::size_t kMostDigits = 16;

    std::map<std::string, CardCell, std::less<>> m_cards;
};
