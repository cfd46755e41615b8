#include "SeedDeal.h"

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

int indexOf(Dealer dealer) {
    return dealer == Dealer::kLinux ? 0 : 1;
}

Dealer dealerAt(int index) {
    return index == 0 ? Dealer::kLinux : Dealer::kWindows;
}

}  // namespace

SeedDeal::SeedDeal(std::uint64_t seed)
    : m_seed(seed), m_deals{dealOf(seed, Dealer::kLinux), dealOf(seed, Dealer::kWindows)} {}

void SeedDeal::begin(Dealer likely) {
    m_likely = likely;
    for (int d = 0; d < kDealers; ++d) {
        m_possible[d] = true;
        m_firstDifference[d].reset();
    }
}

SeedDeal::Deal SeedDeal::dealOf(std::uint64_t seed, Dealer dealer) {
    const unsigned int value = Seed::forSrand(seed);
    return dealer == Dealer::kLinux ? dealWith(GlibcRandom(value)) : dealWith(MsvcrtRandom(value));
}

std::optional<SeedDeal::Mismatch> SeedDeal::follow(int p, const std::vector<CardCell>& listing) {
    const std::size_t position = listing.size() - 1;
    bool anyAgrees = false;
    for (int d = 0; d < kDealers; ++d) {
        if (position == 0) {
            m_firstDifference[d].reset();
        }
        if (!m_possible[d]) {
            continue;
        }
        if (!m_firstDifference[d] && m_deals[d][p][position] != listing[position]) {
            m_firstDifference[d] = position;
        }
        anyAgrees = anyAgrees || !m_firstDifference[d];
    }
    if (!anyAgrees) {
        const int named = namedAtMismatch();
        Mismatch mismatch;
        mismatch.card = *m_firstDifference[named];
        mismatch.message =
            tr("not the deal of seed {1}: player {2}'s card {3} is {4}, the deal has "
               "{5} ({6})",
               {std::to_string(m_seed), std::to_string(p + 1), std::to_string(mismatch.card + 1),
                listing[mismatch.card].name(), m_deals[named][p][mismatch.card].name(),
                dealtBy(dealerAt(named))});
        return mismatch;
    }
    if (position + 1 == m_deals[0][p].size()) {
        for (int d = 0; d < kDealers; ++d) {
            m_possible[d] = m_possible[d] && !m_firstDifference[d];
        }
    }
    return std::nullopt;
}

// The program the run's line ends point to, unless the other's deal agrees
// with the listing so much longer that chance cannot explain it: then the
// line ends changed on the way (a zip, an editor) and a card was edited.
int SeedDeal::namedAtMismatch() const {
    // Another seed's deal agrees with a listing's first three cards by
    // chance about once in a hundred runs, its first four about once in
    // seven hundred.
    constexpr std::size_t kLongerThanChance = 4;
    const int likely = indexOf(m_likely);
    const int other = 1 - likely;
    if (!m_possible[likely]) {
        return other;
    }
    if (m_possible[other] &&
        *m_firstDifference[other] >= *m_firstDifference[likely] + kLongerThanChance) {
        return other;
    }
    return likely;
}

std::optional<Dealer> SeedDeal::dealer() const {
    if (m_possible[indexOf(m_likely)]) {
        return m_likely;
    }
    const int other = 1 - indexOf(m_likely);
    return m_possible[other] ? std::optional(dealerAt(other)) : std::nullopt;
}

std::string SeedDeal::dealtBy(Dealer dealer) {
    return dealer == Dealer::kLinux ? tr("as the Linux program deals it")
                                    : tr("as the Windows programs deal it");
}
