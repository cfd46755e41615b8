#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "AnnotatedText.h"
#include "LineCode.h"
#include "StepList.h"
#include "TraceStep.h"

// A self-contained HTML page that steps through a checked trace: the trace
// in UTF-8 with each pointer named, and beside it the stacks, the hands and
// the dialogue as each line left them, drawn by the page's script from the
// steps the checker's walk reported. Meant as the checker's line observer;
// the page is written only once the whole trace has been checked.
// The code beside it is the game's as shipped, or the code a recorded run
// was built from, given with where each of its lines was written.
class StepPage {
public:
    explicit StepPage(const AnnotatedText& text);
    // `codeJson` as CodeJson writes it, `code` telling each line's chain in it.
    StepPage(const AnnotatedText& text, LineCode& code, std::string codeJson);

    void changedFrom(std::vector<StepList::Change> changes) {
        m_steps.changedFrom(std::move(changes));
    }
    void add(const std::string& line, const TraceStep& step);
    // A line past a broken rule, shown as the program wrote it.
    void addUnchecked(const std::string& line) { m_steps.addUnchecked(line); }
    void stoppedAt(const std::string& how, LineCode::Written written) {
        m_steps.stoppedAt(how, written);
    }
    // `source` names the file the trace was read from, in the page's title
    // and heading; empty for standard input.
    // Where the trace broke a rule, the page says so at that line.
    void write(std::ostream& out, const TraceVerdict& verdict, const std::string& source);

private:
    StepList m_steps;
    std::string m_codeJson;
};
