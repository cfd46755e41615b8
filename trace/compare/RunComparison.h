#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RunMeaning.h"

// How a changed game's run departs from the original's, by what the lines
// mean rather than how they read: pointer values aside, first the line
// where the runs part, then each way the change shows (more pushes or
// copies, cards freed, lines of its own, a run cut short), each at the
// changed run's line where it first shows and counted.
class RunComparison {
public:
    struct Departure {
        // A line of the changed run.
        std::int64_t line = 0;
        std::string message;
    };

    RunComparison(const RunMeaning& original, const RunMeaning& changed);

    // Whether the runs differ at all, pointer values aside.
    [[nodiscard]] bool differ() const { return m_first.line != 0; }
    // Where the runs first part, line by line; line 0 where they do not.
    [[nodiscard]] const Departure& first() const { return m_first; }
    // The ways the changed run departs, in the order of their lines.
    [[nodiscard]] const std::vector<Departure>& departures() const { return m_departures; }

private:
    using Stretch = RunMeaning::Stretch;

    void findFirst();
    // The changed run's line where two stretches first differ; 0 where
    // they do not.
    [[nodiscard]] std::int64_t firstDifference(const Stretch& original,
                                               const Stretch& changed) const;
    // Whether the changed run ended inside the stretch or before it, so that
    // what it lacks is said once, by the run's end.
    [[nodiscard]] bool cutOff(const Stretch& changed) const;
    void compareCounts(const Stretch& original, const Stretch& changed, const char* message,
                       const std::string& player);
    void comparePlayer(const RunMeaning::Player& original, const RunMeaning::Player& changed,
                       int number);
    void compareFrees(const RunMeaning::Player& original, const RunMeaning::Player& changed,
                      const std::string& player);
    void compareCopies();
    void compareOwnLines();
    void compareEnds();
    void add(std::int64_t line, std::string message);

    const RunMeaning& m_original;
    const RunMeaning& m_changed;
    Departure m_first;
    std::vector<Departure> m_departures;
};
