#pragma once

#include <cstdint>

// A card's plain value: its face number and its side. The tag keeps the
// name the game has always used for it.
struct _Card {  // NOLINT(bugprone-reserved-identifier)
    std::int32_t number;
    std::int32_t type;
};
using Card = _Card;

// Side codes carried in `type`.
inline constexpr std::int32_t kOCardType = 1;
inline constexpr std::int32_t kXCardType = 2;
inline constexpr std::int32_t kEmptyStackCardType = 100;

// How many cards make one player's set.
inline constexpr int kCardSetSize = 25;
