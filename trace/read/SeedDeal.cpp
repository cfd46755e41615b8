#include "SeedDeal.h"

#include <iterator>

#include "GlibcRandom.h"
#include "MsvcrtRandom.h"
#include "Seed.h"
#include "TraceTexts.h"
#include "Translation.h"

using Translation::tr;

namespace {

// The game's own shuffle, kept on purpose: each position in turn is swapped
// with rand() % (positions left), where 0 stands for 1.
template <typename Generator>
std::vector<CardCell> shuffled(Generator& generator, char mark) {
    std::vector<CardCell> set;
    for (const int number : TraceTexts::kSetNumbers) {
        set.push_back({mark, number});
    }
    for (int i = 0; i < TraceTexts::kSetSize; ++i) {
        int partner = generator.next() % (TraceTexts::kSetSize - i);
        if (partner == 0) {
            partner = 1;
        }
        std::swap(set[i], set[partner]);
    }
    return set;
}

// Player 1 shuffles first, player 2 goes on with the same generator.
template <typename Generator>
SeedDeal::Deal dealWith(Generator generator) {
    SeedDeal::Deal deal;
    deal[0] = shuffled(generator, 'O');
    deal[1] = shuffled(generator, 'X');
    return deal;
}

// How many cards, player 1's then player 2's, the listings hold as the deal
// has them before the first that differs.
std::size_t agreeingCards(const TraceSummary& summary, const SeedDeal::Deal& deal) {
    std::size_t agreeing = 0;
    for (int p = 0; p < 2; ++p) {
        const std::vector<CardCell>& listing = summary.players[p].listing;
        for (std::size_t i = 0; i < deal[p].size(); ++i) {
            if (i >= listing.size() || listing[i] != deal[p][i]) {
                return agreeing;
            }
            ++agreeing;
        }
    }
    return agreeing;
}

}  // namespace

SeedDeal::Deal SeedDeal::dealOf(std::uint64_t seed, Dealer dealer) {
    const unsigned int value = Seed::forSrand(seed);
    return dealer == Dealer::kLinux ? dealWith(GlibcRandom(value)) : dealWith(MsvcrtRandom(value));
}

SeedDeal::Match SeedDeal::match(const TraceSummary& summary, std::uint64_t seed) {
    const Deal linux = dealOf(seed, Dealer::kLinux);
    const Deal windows = dealOf(seed, Dealer::kWindows);
    const std::size_t linuxAgrees = agreeingCards(summary, linux);
    const std::size_t windowsAgrees = agreeingCards(summary, windows);
    constexpr std::size_t kWholeDeal = std::size(TraceTexts::kSetNumbers) * 2;
    Match result;
    if (linuxAgrees == kWholeDeal) {
        result.dealer = Dealer::kLinux;
        return result;
    }
    if (windowsAgrees == kWholeDeal) {
        result.dealer = Dealer::kWindows;
        return result;
    }
    const bool nearerLinux = linuxAgrees >= windowsAgrees;
    const Deal& nearer = nearerLinux ? linux : windows;
    const std::size_t first = nearerLinux ? linuxAgrees : windowsAgrees;
    const int p = static_cast<int>(first / TraceTexts::kSetSize);
    const std::size_t card = first % TraceTexts::kSetSize;
    const PlayerTrace& player = summary.players[p];
    const std::string values[] = {
        std::to_string(seed),     std::to_string(p + 1),
        std::to_string(card + 1), card < player.listing.size() ? player.listing[card].name() : "",
        nearer[p][card].name(),   dealtBy(nearerLinux ? Dealer::kLinux : Dealer::kWindows)};
    if (card < player.listing.size()) {
        result.message =
            tr("not the deal of seed {1}: player {2}'s card {3} is {4}, the deal has "
               "{5} ({6})",
               {values[0], values[1], values[2], values[3], values[4], values[5]});
        result.line = player.listingLines[card];
    } else {
        result.message =
            tr("not the deal of seed {1}: player {2}'s card {3} is not listed, the "
               "deal has {5} ({6})",
               {values[0], values[1], values[2], values[3], values[4], values[5]});
    }
    return result;
}

std::string SeedDeal::dealtBy(Dealer dealer) {
    return dealer == Dealer::kLinux ? tr("as the Linux program deals it")
                                    : tr("as the Windows programs deal it");
}
