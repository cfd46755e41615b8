#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AnnotatedText.h"
#include "CodeTrail.h"
#include "DepartedLines.h"
#include "LineCode.h"
#include "TraceStep.h"

// The steps of a checked trace as the step-through view reads them: a JSON
// array with one object per line, its text in UTF-8 with each pointer named
// and what it did. A run of rejected words is one step, so the list stays
// small however many there were. A run whose input ended before a player
// chose ends with a step of its own that says so. Each step names the chain
// of calls that wrote its line: in the game's code as shipped, or in the
// code that `code` tells of, which outlives the list.
class StepList {
public:
    explicit StepList(const AnnotatedText& text);
    StepList(const AnnotatedText& text, LineCode& code);
    StepList(const StepList&) = delete;
    StepList& operator=(const StepList&) = delete;
    ~StepList() = default;

    // A way the run departs from an original run of the same seed and
    // input, at the line where it first shows, as a comparison says it.
    struct Change {
        std::int64_t line = 0;
        std::string message;
    };

    // The ways the run departs from an original run, in the order of their
    // lines; given before the first line, each is told by the step of its
    // line, or by the last step where the run ends before it.
    void changedFrom(std::vector<Change> changes) { m_changes = std::move(changes); }

    void add(const std::string& line, const TraceStep& step);
    // A line past the last one checked, where the run broke the game's
    // rules: shown as the program wrote it, and drawn as far as its text
    // says what it did.
    void addUnchecked(const std::string& line);
    // Where the run broke the rules and how: said by the first unchecked
    // line at or after `line`.
    void departsAt(std::int64_t line, const std::string& why);
    // A recorded program that did not exit by itself: its last step says
    // `how` it stopped, at the statement `written` names. It stands in for
    // the step of an input that ended.
    void stoppedAt(const std::string& how, LineCode::Written written);
    // The steps so far; closes an open run of rejections.
    std::string json(const TraceSummary& summary);

    // A JSON string that is safe inside a script element: no "<", ">" or
    // "&" stands in it as itself.
    static std::string quoted(const std::string& text);

private:
    void closeRejections();

    const AnnotatedText& m_text;
    CodeTrail m_gameTrail;
    LineCode& m_code;
    std::string m_steps;
    std::int64_t m_lineNumber = 0;
    // The open run of rejections: its player, first line, lines and count.
    struct Unchecked {
        std::int64_t line;
        std::string text;
        std::optional<LineCode::Written> written;
        DepartedLines::Reading reading;
    };
    // The unchecked lines' steps, and whether one of them said where the
    // run departs.
    [[nodiscard]] std::string uncheckedJson(bool& departureSaid);
    // The changes not yet told that show by `lastLine`, as a step's field.
    std::string changesBy(std::int64_t lastLine);
    void tellUntoldChanges(std::string& steps);
    [[nodiscard]] std::string departureFields() const;

    std::vector<Unchecked> m_unchecked;
    std::vector<Change> m_changes;
    std::size_t m_changesTold = 0;
    // The last line checked, from which the unchecked ones are read on.
    TraceStep m_lastChecked;
    std::optional<DepartedLines> m_departed;
    std::int64_t m_departureLine = 0;
    std::string m_departure;
    // The game's line that the input ended was saved with the trace: it is
    // the run's last step, and no step stands in for it.
    bool m_inputEndedNoticeSaved = false;
    std::string m_stopped;
    LineCode::Written m_stoppedAt;
    int m_rejectingPlayer = 0;
    std::int64_t m_rejectionsFrom = 0;
    std::int64_t m_rejectionLines = 0;
    int m_rejections = 0;
    LineCode::Written m_rejectionWritten;
    std::string m_rejectionText;
    std::string m_positionsText;
};
