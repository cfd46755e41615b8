#pragma once

#include <ostream>
#include <string>

#include "AnnotatedText.h"
#include "StepList.h"
#include "TraceStep.h"

// A self-contained HTML page that steps through a checked trace: the trace
// in UTF-8 with each pointer named, and beside it the stacks, the hands and
// the dialogue as each line left them, drawn by the page's script from the
// steps the checker's walk reported. Meant as the checker's line observer;
// the page is written only once the whole trace has been checked.
class StepPage {
public:
    explicit StepPage(const AnnotatedText& text);

    void add(const std::string& line, const TraceStep& step);
    // `source` names the file the trace was read from, in the page's title
    // and heading; empty for standard input.
    void write(std::ostream& out, const TraceSummary& summary, const std::string& source);

private:
    StepList m_steps;
};
