#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>

#include "LineSource.h"
#include "PointerRegistry.h"
#include "SeedDeal.h"
#include "TraceLines.h"
#include "TraceSummary.h"

// Checks a saved trace of one game against the game's rules, line by line
// and in constant memory: the start-up and construction lines, every count,
// the listings, the push lines forming one chain, each pop naming the card
// that chain put on top with exactly two copy lines, one pointer per card,
// each written as the game writes pointers, the hands, the prompts and
// rejection notices, and the result line with its rule. A trace may end
// early where the game waits for a choice.
class TraceChecker {
public:
    // A writer sees each line as it is checked, and asks the checker back
    // (nameOf) while it does: the cards the pointers name are known only as
    // far as the walk has read, so a trace is written in one pass, in
    // constant memory, instead of being read twice.
    void observeLines(TraceLines::Observer observer);
    // A writer that shows a trace whole sees, past a broken rule, each line
    // from the first not checked on, as the program wrote it; it returns
    // false to stop the reading.
    void observeUncheckedLines(std::function<bool(const std::string& line)> observer);
    // Each trace checked from now on must also be the deal of `seed`: a
    // listed card that is not is a broken rule at its line.
    void expectDealOf(std::uint64_t seed) { m_deal.emplace(seed); }

    // Throws std::bad_alloc when memory runs out.
    TraceVerdict check(std::istream& in);
    TraceVerdict check(LineSource& source);

    // The card a pointer of the trace names, once the push that made it the
    // top has been read; the stack's end for "0".
    [[nodiscard]] std::optional<std::string> nameOf(const std::string& pointer) const;

private:
    TraceLines::Observer m_observer;
    std::function<bool(const std::string& line)> m_uncheckedObserver;
    std::optional<SeedDeal> m_deal;
    PointerRegistry m_pointers;
};
