#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "AnnotatedText.h"
#include "TraceStep.h"

// A self-contained HTML page that steps through a checked trace: the trace
// in UTF-8 with each pointer named, and beside it the stacks, the hands and
// the dialogue as each line left them, drawn by the page's script from the
// steps the checker's walk reported. Meant as the checker's line observer;
// the page is written only once the whole trace has been checked. A run of
// rejected words is one step, so the page stays small however many there
// were. A run whose input ended before a player chose ends with a step of
// its own that says so.
class StepPage {
public:
    explicit StepPage(const AnnotatedText& text);

    void add(const std::string& line, const TraceStep& step);
    void write(std::ostream& out, const TraceSummary& summary);

private:
    void closeRejections();

    const AnnotatedText& m_text;
    std::string m_steps;
    std::int64_t m_lineNumber = 0;
    // The open run of rejections: its player, first line, lines and count.
    int m_rejectingPlayer = 0;
    std::int64_t m_rejectionsFrom = 0;
    std::int64_t m_rejectionLines = 0;
    int m_rejections = 0;
    std::string m_rejectionText;
    std::string m_positionsText;
};
