#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TraceSummary.h"

// Whether a run is the deal of a seed: both players' sets, as listed, are
// the shuffles the game makes after seeding the C library's generator with
// it, either as the Linux program deals (glibc's rand) or as the Windows
// programs deal (Microsoft's).
class SeedDeal {
public:
    enum class Dealer { kLinux, kWindows };

    struct Match {
        // Who deals that way; nothing when neither does.
        std::optional<Dealer> dealer;
        // Where neither does: the line of the first card listed otherwise,
        // and what is listed there against what the deal has.
        std::int64_t line = 0;
        std::string message;
    };

    // Player 1's shuffled set, then player 2's, as listed.
    using Deal = std::array<std::vector<CardCell>, 2>;

    static Deal dealOf(std::uint64_t seed, Dealer dealer);

    // Holds the listings of a run that was read to its end against the deal
    // of `seed`. Where neither dealer's deal is listed, names the first
    // difference from the one that agrees with the listings longer.
    static Match match(const TraceSummary& summary, std::uint64_t seed);

    // "as the Linux program deals it"
    static std::string dealtBy(Dealer dealer);
};
