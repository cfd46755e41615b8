/*
 * Finds the card that was pushed under a pointer's text. find() turns away whatever misspelling()
 * objects to before addressOf() makes a number of the digits, and add() and nameOf() both look
 * cards up through it.
 */
#include "PointerRegistry.h"

#include <algorithm>

#include "Translation.h"

using Translation::tr;

namespace {

// "0x" and at most 16 lowercase hexadecimal digits, as misspelling allows.
std::uint64_t addressOf(std::string_view pointer) {
    // Each digit shifts in four bits, so 16 digits just fill the 64: "0x1f" gives 1, then 1 << 4 |
    // 15 = 31.
    std::uint64_t address = 0;
    for (const char digit : pointer.substr(2)) {
        address = address << 4 |
                  static_cast<std::uint64_t>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    return address;
}

}  // namespace

std::optional<std::string> PointerRegistry::misspelling(std::string_view pointer) {
    // Text without a hexadecimal prefix is not objected to either, so an empty result alone does
    // not prove a pointer; find() tests the prefix itself.
    if (pointer == "0" || (pointer.substr(0, 2) != "0x" && pointer.substr(0, 2) != "0X")) {
        return std::nullopt;
    }
    // As the game writes them, which is nearly always, without a copy.
    const bool uppercaseX = pointer[1] == 'X';
    // At least one digit must follow the prefix, as front() below needs one; TextCursor::pointer()
    // returns no bare "0x".
    const std::string_view written = pointer.substr(2);
    if (!uppercaseX && written.size() <= kMostDigits && written.front() != '0' &&
        std::all_of(written.begin(), written.end(),
                    [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
        return std::nullopt;
    }
    std::string digits(pointer.substr(2));
    const auto firstNonZero = digits.find_first_not_of('0');
    // Comes before the length check, so zeros alone are called null however many there are.
    if (firstNonZero == std::string::npos) {
        return tr("pointer {1} is null written in hexadecimal; the game writes 0", {pointer});
    }
    // Leading zeros count towards the length here, and the message quotes only the prefix and the
    // first 16 digits.
    if (digits.size() > kMostDigits) {
        return tr("pointer {1}... has {2} hexadecimal digits; the game writes at most {3}",
                  {pointer.substr(0, 2 + kMostDigits), std::to_string(digits.size()),
                   std::to_string(kMostDigits)});
    }
    const bool leadingZero = firstNonZero > 0;
    const bool uppercase =
        std::any_of(digits.begin(), digits.end(), [](char c) { return c >= 'A' && c <= 'F'; });
    if (!leadingZero && !uppercase && !uppercaseX) {
        return std::nullopt;
    }
    // Zeros and case are both put right before a message is chosen, so the suggested spelling is
    // whole though only one deviation is named: 0X00AB is answered with 0xab.
    digits.erase(0, firstNonZero);
    std::transform(digits.begin(), digits.end(), digits.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (uppercaseX) {
        return tr("pointer {1} begins with 0X; the game writes 0x{2}", {pointer, digits});
    }
    return leadingZero
               ? tr("pointer {1} has a leading zero; the game writes 0x{2}", {pointer, digits})
               : tr("pointer {1} has uppercase digits; the game writes 0x{2}", {pointer, digits});
}

std::optional<std::int64_t> PointerRegistry::add(const std::string& pointer, const CardCell& card,
                                                 std::int64_t line) {
    // A null or misspelt pointer finds nothing either, so the caller must rule both out before
    // adding.
    if (const Pushed* named = find(pointer)) {
        return named->line;
    }
    m_cards.push_back({addressOf(pointer), card, line});
    return std::nullopt;
}

const PointerRegistry::Pushed* PointerRegistry::find(std::string_view pointer) const {
    if (misspelling(pointer) || pointer.substr(0, 2) != "0x") {
        return nullptr;
    }
    const std::uint64_t address = addressOf(pointer);
    const auto found =
        std::find_if(m_cards.begin(), m_cards.end(),
                     [address](const Pushed& pushed) { return pushed.address == address; });
    // Points into m_cards, so it holds only until the next add() or clear().
    return found == m_cards.end() ? nullptr : &*found;
}

std::optional<std::string> PointerRegistry::nameOf(const std::string& pointer) const {
    if (pointer == "0") {
        return tr("end of chain");
    }
    const Pushed* found = find(pointer);
    // Covers a misspelt pointer as well as one that no push has recorded.
    if (found == nullptr) {
        return std::nullopt;
    }
    return found->card.name();
}
