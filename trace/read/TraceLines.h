#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "LineSource.h"
#include "TraceStep.h"
#include "TraceSummary.h"

// The first rule a trace breaks, thrown out of the walk over it.
struct TraceBroken {
    TraceVerdict::Status status;
    std::int64_t line;
    std::string message;
    // Where the rule is two lines that disagree, the later of them.
    std::int64_t otherLine = 0;
};

// Hands a trace's lines to the walk over it one at a time and turns each
// rule it breaks into a message a reader can act on: what was expected and
// what was found, with invisible differences made visible. Once the walk has
// taken the line after one, that line has been checked and goes on to the
// observer; lines the walk holds back go on only once it lets them, so a
// line whose rule is judged later is never passed on before it is.
class TraceLines {
public:
    // Sees each checked line, without its line end, with what it did;
    // returns false to stop the reading, as when the output it writes to is
    // lost.
    using Observer = std::function<bool(const std::string& line, const TraceStep& step)>;

    TraceLines(LineSource& source, const Observer& observer);

    // The next line, or nothing at the end of the trace.
    const std::string* takeIfAny();
    // The next line, which must be there: `what()` says what it should be,
    // phrased only for a trace that ends before it.
    template <typename Describe>
    const std::string& take(const Describe& what) {
        if (takeIfAny() == nullptr) {
            endsEarly(what());
        }
        return m_line;
    }
    // The next line, which must read `expected`, and what it did.
    void expect(const std::string& expected, const TraceStep& step);
    // The same, where the line may also read `alternative`: true when it does.
    bool expectOneOf(const std::string& expected, const std::string& alternative,
                     const TraceStep& step);
    // What the line taken last did, once it has been checked; kept only for
    // an observer.
    void describe(const TraceStep& step) {
        if (m_observer) {
            m_step = step;
        }
    }

    // The number of the line taken last.
    [[nodiscard]] std::int64_t lineNumber() const { return m_source.lineNumber(); }
    // Whether the trace's lines end in CRLF, as the Windows programs end them.
    [[nodiscard]] bool endsInCrlf() const { return m_source.endsInCrlf(); }

    void holdBack();
    void letGo();

    // After a broken rule: each line not yet passed on, from the first not
    // checked to the trace's end, to `unchecked` until it returns false.
    // Reading stops quietly where no more lines can be read.
    void passOnUnchecked(const std::function<bool(const std::string& line)>& unchecked);

    // The line taken last breaks a rule.
    [[noreturn]] void fail(const std::string& message);
    // An earlier line, not yet let go, breaks a rule.
    [[noreturn]] void failAt(std::int64_t line, const std::string& message);
    // The line taken last disagrees with an earlier one: either may be the
    // one changed, and the earlier, read first, is the rule's line.
    [[noreturn]] void failAgainst(std::int64_t earlier, const std::string& message);
    [[noreturn]] void failNotATrace(const std::string& message);
    // " found ...": the line taken last, shown so that every byte can be seen.
    [[nodiscard]] std::string found() const;
    // A line as a message quotes it: in UTF-8 where it can be read so, its
    // first bytes only, with tabs, control characters and bytes that are no
    // text escaped so that every byte can be seen.
    [[nodiscard]] static std::string visible(const std::string& line);
    // A text of the trace as it reads: Korean in UTF-8, whichever encoding
    // it is written in.
    [[nodiscard]] static std::string shown(const std::string& text);
    // The text in UTF-8, from UTF-8 or CP949; empty when it is neither.
    [[nodiscard]] static std::optional<std::string> inUtf8(const std::string& text);

private:
    void passOn(const std::string& line, const TraceStep& step);
    // The trace ended where `what` was expected.
    [[noreturn]] void endsEarly(const std::string& what);
    [[noreturn]] void stop(TraceVerdict::Status status, std::int64_t line,
                           const std::string& message, std::int64_t otherLine = 0);

    LineSource& m_source;
    const Observer& m_observer;
    std::string m_line;
    TraceStep m_step;
    bool m_pending = false;
    LineSource::Status m_lastRead = LineSource::Status::kLine;
    bool m_holding = false;
    std::deque<std::pair<std::string, TraceStep>> m_held;
    std::int64_t m_firstHeldLine = 0;
};
