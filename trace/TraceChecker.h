#pragma once

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>

#include "TraceSummary.h"

// Checks a saved trace of one game against the game's rules, line by line
// and in constant memory: the start-up and construction lines, every count,
// the listings, the push lines forming one chain, each pop naming the card
// that chain put on top with exactly two copy lines, one pointer per card,
// the hands, the prompts and rejection notices, and the result line with its
// rule. A trace may end early where the game waits for a choice.
class TraceChecker {
public:
    // Sees each line, without its line end, once it has been checked.
    using LineObserver = std::function<void(const std::string& line)>;

    void observeLines(LineObserver observer);

    TraceVerdict check(std::istream& in);

    // The card a pointer of the trace names, once the push that made it the
    // top has been read; the stack's end for "0".
    [[nodiscard]] std::optional<std::string> nameOf(const std::string& pointer) const;

private:
    LineObserver m_observer;
    std::map<std::string, CardCell> m_cardsByPointer;

    friend class TraceWalk;
};
