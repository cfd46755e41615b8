/*
 * Runs one line behind the walk: takeIfAny passes on the line taken before, with the step describe
 * left for it, then reads the next into m_line, which the checks and messages work on. While
 * holding, passOn queues lines in m_held instead of showing them to the observer, until letGo or a
 * failure releases them. Failures go through stop, which throws TraceBroken once the held lines
 * before the broken one are out; passOnUnchecked can then hand out what is left, in trace order.
 */
#include "TraceLines.h"

#include <algorithm>

#include "Cp949.h"
#include "Translation.h"
#include "Utf8.h"

using Translation::tr;

namespace {

constexpr std::size_t kLongestShown = 120;

// Control characters and bytes that are no text are written as escapes.
std::string escaped(const std::string& text, bool keepHighBytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string result;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xc7 is negative: it would pass for a control
        // character and index kHex below its start.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            result += "\\t";
        } else if (c == '\r') {
            result += "\\r";
        } else if (c == '"' || c == '\\') {
            result += std::string("\\") + c;
        } else if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && !keepHighBytes)) {
            result += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

TraceLines::TraceLines(LineSource& source, const Observer& observer)
    : m_source(source), m_observer(observer) {}

const std::string* TraceLines::takeIfAny() {
    if (m_pending && m_observer) {
        passOn(m_line, m_step);
        m_step = TraceStep{};
    }
    // Cleared before the read, so that when the read fails passOnUnchecked does not hand out
    // m_line as a line still waiting.
    m_pending = false;
    m_lastRead = m_source.next(m_line);
    switch (m_lastRead) {
        case LineSource::Status::kLine:
            m_pending = true;
            return &m_line;
        case LineSource::Status::kEnd:
            return nullptr;
        case LineSource::Status::kUnreadable:
            stop(TraceVerdict::Status::kUnreadable, m_source.lineNumber(),
                 tr("cannot read the trace: {1}", {m_source.reason()}));
        case LineSource::Status::kNulByte:
            failNotATrace(tr("not text: the line holds a NUL byte"));
        case LineSource::Status::kLineTooLong:
            failNotATrace(tr("not text: the line is longer than {1} bytes",
                             {std::to_string(LineSource::kLongestLine)}));
        case LineSource::Status::kMixedLineEnds:
            fail(
                tr("the line ends in {1} but the trace's lines end in {2}",
                   {m_source.endsInCrlf() ? "LF" : "CRLF", m_source.endsInCrlf() ? "CRLF" : "LF"}));
        case LineSource::Status::kUnfinished:
            // Most often a file cut short on the way, inside the line.
            fail(tr("the trace is cut short: its last line has no line end") + found());
    }
    return nullptr;
}

void TraceLines::endsEarly(const std::string& what) {
    stop(TraceVerdict::Status::kInconsistent, m_source.lineNumber() + 1,
         tr("the trace ends early: expected {1}", {what}));
}

void TraceLines::expect(const std::string& expected, const TraceStep& step) {
    expectOneOf(expected, expected, step);
}

bool TraceLines::expectOneOf(const std::string& expected, const std::string& alternative,
                             const TraceStep& step) {
    // What was expected is phrased only for a line that breaks the rule:
    // most lines keep it.
    const auto quoted = [&expected] { return "\"" + escaped(shown(expected), true) + "\""; };
    take(quoted);
    // A failure here leaves the line pending, which makes it the first one passOnUnchecked gives
    // after any held lines.
    if (m_line != expected && m_line != alternative) {
        fail(tr("expected {1}", {quoted()}) + found());
    }
    describe(step);
    return m_line != expected;
}

void TraceLines::holdBack() {
    m_holding = true;
    m_firstHeldLine = m_source.lineNumber() + (m_pending ? 0 : 1);
}

void TraceLines::letGo() {
    // Must come before the loop: passOn would otherwise put each line back in the queue, which
    // would never empty.
    m_holding = false;
    while (!m_held.empty()) {
        const auto [line, step] = std::move(m_held.front());
        m_held.pop_front();
        passOn(line, step);
    }
}

void TraceLines::passOnUnchecked(const std::function<bool(const std::string& line)>& unchecked) {
    while (!m_held.empty()) {
        const std::string line = std::move(m_held.front().first);
        m_held.pop_front();
        if (!unchecked(line)) {
            return;
        }
    }
    if (m_pending && !unchecked(m_line)) {
        return;
    }
    m_pending = false;
    // Past a line that could not be read as one, the lines would be
    // numbered wrong.
    if (m_lastRead != LineSource::Status::kLine) {
        return;
    }
    while (m_source.next(m_line) == LineSource::Status::kLine) {
        if (!unchecked(m_line)) {
            return;
        }
    }
}

void TraceLines::fail(const std::string& message) {
    stop(TraceVerdict::Status::kInconsistent, m_source.lineNumber(), message);
}

void TraceLines::failAt(std::int64_t line, const std::string& message) {
    stop(TraceVerdict::Status::kInconsistent, line, message);
}

void TraceLines::failAgainst(std::int64_t earlier, const std::string& message) {
    stop(TraceVerdict::Status::kInconsistent, earlier, message, m_source.lineNumber());
}

void TraceLines::failNotATrace(const std::string& message) {
    stop(TraceVerdict::Status::kNotATrace, m_source.lineNumber(), message);
}

std::string TraceLines::found() const {
    if (m_line.empty()) {
        return tr(", found an empty line");
    }
    std::string result = tr(", found \"{1}\"", {visible(m_line)});
    // Counts bytes of the line as read, not of its escaped or converted text: a line of 123 bytes
    // gives 3 more. The min keeps the unsigned subtraction from wrapping on shorter lines.
    const std::size_t more = m_line.size() - std::min(m_line.size(), kLongestShown);
    if (more == 1) {
        result += tr(" and 1 byte more");
    } else if (more > 1) {
        result += tr(" and {1} bytes more", {std::to_string(more)});
    }
    const std::size_t lastNonBlank = m_line.find_last_not_of(' ');
    // A line of nothing but spaces has no last non-blank, so its whole length counts as trailing.
    const std::size_t trailing =
        m_line.size() - (lastNonBlank == std::string::npos ? 0 : lastNonBlank + 1);
    if (trailing == 1) {
        result += tr(", ending in 1 space");
    } else if (trailing > 1) {
        result += tr(", ending in {1} spaces", {std::to_string(trailing)});
    }
    return result;
}

std::string TraceLines::visible(const std::string& line) {
    const std::string text = line.substr(0, kLongestShown);
    const std::optional<std::string> utf8 = inUtf8(text);
    // Bytes from 0x80 up stay as letters after a conversion to UTF-8, and become escapes such as
    // \xff when the text fits neither encoding.
    return escaped(utf8.value_or(text), utf8.has_value());
}

std::string TraceLines::shown(const std::string& text) {
    return inUtf8(text).value_or(text);
}

// No text the game writes in CP949 is also valid UTF-8: its Korean lines
// all hold a byte that cannot stand where it does in UTF-8.
std::optional<std::string> TraceLines::inUtf8(const std::string& text) {
    if (Utf8::isValid(text)) {
        return text;
    }
    return Cp949::toUtf8(text);
}

void TraceLines::passOn(const std::string& line, const TraceStep& step) {
    if (m_holding) {
        m_held.emplace_back(line, step);
        return;
    }
    if (m_observer && !m_observer(line, step)) {
        stop(TraceVerdict::Status::kStopped, m_source.lineNumber(), tr("the reading was stopped"));
    }
}

// Lines before the broken one have been checked and go on; the rest do not.
void TraceLines::stop(TraceVerdict::Status status, std::int64_t line, const std::string& message,
                      std::int64_t otherLine) {
    // An observer that asked to stop must not be called again, so its held lines stay unsent. If
    // it asks while lines are being released below, the nested throw replaces the broken rule with
    // kStopped.
    if (status != TraceVerdict::Status::kStopped) {
        m_holding = false;
        // Held lines are numbered on from the first. With 10 to 13 held and 12 broken, 10 and 11
        // go to the observer, while 12 and 13 stay queued for passOnUnchecked.
        for (std::int64_t number = m_firstHeldLine; !m_held.empty() && number < line; ++number) {
            const auto [held, step] = std::move(m_held.front());
            m_held.pop_front();
            passOn(held, step);
        }
    }
    throw TraceBroken{status, line, message, otherLine};
}
