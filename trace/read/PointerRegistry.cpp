#include "PointerRegistry.h"

#include <algorithm>

#include "Translation.h"

using Translation::tr;

std::optional<std::string> PointerRegistry::misspelling(std::string_view pointer) {
    if (pointer == "0" || pointer.substr(0, 2) != "0x") {
        return std::nullopt;
    }
    std::string digits(pointer.substr(2));
    const auto firstNonZero = digits.find_first_not_of('0');
    if (firstNonZero == std::string::npos) {
        return tr("pointer {1} is null written in hexadecimal; the game writes 0", {pointer});
    }
    if (digits.size() > kMostDigits) {
        return tr("pointer {1}... has {2} hexadecimal digits; the game writes at most {3}",
                  {pointer.substr(0, 2 + kMostDigits), std::to_string(digits.size()),
                   std::to_string(kMostDigits)});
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
    return leadingZero
               ? tr("pointer {1} has a leading zero; the game writes 0x{2}", {pointer, digits})
               : tr("pointer {1} has uppercase digits; the game writes 0x{2}", {pointer, digits});
}

bool PointerRegistry::add(const std::string& pointer, const CardCell& card) {
    return m_cards.emplace(pointer, card).second;
}

std::optional<std::string> PointerRegistry::nameOf(const std::string& pointer) const {
    if (pointer == "0") {
        return tr("end of chain");
    }
    const auto found = m_cards.find(pointer);
    if (found == m_cards.end()) {
        return std::nullopt;
    }
    return found->second.name();
}
