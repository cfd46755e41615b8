#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A seed as the game takes it with --seed: the clock's seconds it stands
// for, written in decimal digits only, 0 to 18446744073709551615.
class Seed {
public:
    static constexpr std::uint64_t kLargest = UINT64_MAX;

    // The seed the text writes, or nothing when it writes no such number.
    static std::optional<std::uint64_t> parse(const std::string& text);

    // What srand is given for it: cut to the generator's width, as the
    // clock's seconds are.
    static unsigned int forSrand(std::uint64_t seed) { return static_cast<unsigned int>(seed); }
};
