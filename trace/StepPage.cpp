/*
 * Passes each line and its step on to `m_steps`, whose JSON write() sets between two fixed page
 * texts.
 */
#include "StepPage.h"

#include "StepPageText.h"

StepPage::StepPage(const AnnotatedText& text) : m_steps(text) {}

void StepPage::add(const std::string& line, const TraceStep& step) {
    m_steps.add(line, step);
}

void StepPage::write(std::ostream& out, const TraceSummary& summary) {
    out << StepPageText::kBeforeData << m_steps.json(summary) << StepPageText::kAfterData;
}
