/*
 * Runs one walk over a trace and turns its outcome into a verdict: readGame fills the summary as
 * it goes, and a TraceBroken thrown out of it supplies the status, the line and the message.
 * Observers and the seed stay set from one check to the next, while the pointers' cards belong to
 * a single trace.
 */
#include "TraceChecker.h"

#include "TraceTexts.h"
#include "TraceWalk.h"
#include "Translation.h"

void TraceChecker::observeLines(TraceLines::Observer observer) {
    m_observer = std::move(observer);
}

TraceVerdict TraceChecker::check(std::istream& in) {
    LineSource source(in);
    return check(source);
}

TraceVerdict TraceChecker::check(LineSource& source) {
    // Cleared at the start, not at the end, so that nameOf still answers for this trace after
    // check returns.
    m_pointers.clear();
    TraceVerdict verdict;
    const TraceTexts* texts = TraceTexts::inCp949();
    if (texts == nullptr) {
        verdict.status = TraceVerdict::Status::kNotATrace;
        verdict.message = Translation::tr("this system cannot convert text to CP949");
        return verdict;
    }
    // Declared outside the try, as the handler still needs its held and pending lines.
    TraceLines lines(source, m_observer);
    TraceWalk walk(lines, m_pointers, *texts, m_deal ? &*m_deal : nullptr);
    try {
        walk.readGame(verdict.summary);
    } catch (const TraceBroken& broken) {
        verdict.status = broken.status;
        verdict.line = broken.line;
        verdict.message = broken.message;
        verdict.otherLine = broken.otherLine;
        if (broken.status == TraceVerdict::Status::kInconsistent && m_uncheckedObserver) {
            lines.passOnUnchecked(m_uncheckedObserver);
        }
    }
    verdict.summary.savedAs = source.savedAs();
    return verdict;
}

void TraceChecker::observeUncheckedLines(std::function<bool(const std::string& line)> observer) {
    m_uncheckedObserver = std::move(observer);
}

std::optional<std::string> TraceChecker::nameOf(const std::string& pointer) const {
    return m_pointers.nameOf(pointer);
}

std::string CardCell::name() const {
    return std::string(1, mark) + " " + std::to_string(number);
}
