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
// programs deal (Microsoft's). The listings are held against both deals a
// card at a time, as they are read, so that a card that is no deal's is
// named where it is listed.
class SeedDeal {
public:
    using Dealer = ::Dealer;

    // Player 1's shuffled set, then player 2's, as listed.
    using Deal = std::array<std::vector<CardCell>, 2>;

    // A listed card that neither deal still possible has there.
    struct Mismatch {
        // The 0-based position in the listing of the first card that differs
        // from the deal of the program named.
        std::size_t card = 0;
        std::string message;
    };

    // Both programs' deals of `seed`, made once for every trace held
    // against them.
    explicit SeedDeal(std::uint64_t seed);

    // Starts on a trace's listings. `likely` is the program the run's own
    // evidence points to: it is the one named where the listing is neither
    // program's deal, unless the other's agrees with it far longer.
    void begin(Dealer likely);

    static Deal dealOf(std::uint64_t seed, Dealer dealer);

    // Holds the card listed last of player `p`'s `listing`, read a card at
    // a time from the first, against the deals: a mismatch once no deal that
    // was possible when the listing began has every card listed so far.
    std::optional<Mismatch> follow(int p, const std::vector<CardCell>& listing);

    // The program whose deal every card listed so far is, that program
    // first that the evidence points to.
    [[nodiscard]] std::optional<Dealer> dealer() const;

    // "as the Linux program deals it"
    static std::string dealtBy(Dealer dealer);

private:
    static constexpr int kDealers = 2;

    // The deal a mismatch is named against, by its index.
    [[nodiscard]] int namedAtMismatch() const;

    std::uint64_t m_seed;
    Dealer m_likely = Dealer::kLinux;
    Deal m_deals[kDealers];
    // Whose deal the listings finished so far are, and, in the listing being
    // read, where each first differs from it.
    bool m_possible[kDealers] = {true, true};
    std::optional<std::size_t> m_firstDifference[kDealers];
};
