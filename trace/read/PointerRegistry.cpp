#include "PointerRegistry.h"

#include <algorithm>

std::optional<std::string> PointerRegistry::misspelling(std::string_view pointer) {
    if (pointer == "0" || pointer.substr(0, 2) != "0x") {
        return std::nullopt;
    }
    std::string digits(pointer.substr(2));
    const auto firstNonZero = digits.find_first_not_of('0');
    const std::string written = "pointer " + std::string(pointer);
    if (firstNonZero == std::string::npos) {
        return written + " is null written in hexadecimal; the game writes 0";
    }
    if (digits.size() > kMostDigits) {
        return "pointer " + std::string(pointer.substr(0, 2 + kMostDigits)) + "... has " +
               std::to_string(digits.size()) + " hexadecimal digits; the game writes at most " +
               std::to_string(kMostDigits);
    }
    const bool leadingZero = firstNonZero > 0;
    const bool uppercase =
        std::any_of(digits.begin(), digits.end(), [](char c) { return c >= 'A' && c <= 'F'; });
    if (!leadingZero && !uppercase) {
        return std::nullopt;
    }
    digits.erase(0, firstNonZero);
    std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return written + (leadingZero ? " has a leading zero" : " has uppercase digits") +
           "; the game writes 0x" + digits;
}

bool PointerRegistry::add(const std::string& pointer, const CardCell& card) {
    return m_cards.emplace(pointer, card).second;
}

std::optional<std::string> PointerRegistry::nameOf(const std::string& pointer) const {
    if (pointer == "0") {
        return "end of chain";
    }
    const auto found = m_cards.find(pointer);
    if (found == m_cards.end()) {
        return std::nullopt;
    }
    return found->second.name();
}
