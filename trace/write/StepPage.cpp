/*
 * Assembles the HTML page from two fixed pieces of text, with the steps' JSON between them. Lines
 * passed to add only gather in m_steps; write then fills the source name and the code's JSON into
 * their marks and sends everything out in one pass.
 */
#include "StepPage.h"

#include <string_view>
#include <utility>

#include "CodeJson.h"
#include "StepPageText.h"

namespace {

constexpr std::string_view kSourceMark = "@source@";
constexpr std::string_view kCodeMark = "@code@";

// A file's name is anyone's text: in the page it stays text.
std::string escapedForHtml(const std::string& text) {
    std::string escaped;
    // Works on the input one character at a time, so the ampersands it adds are not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

StepPage::StepPage(const AnnotatedText& text)
    : m_steps(text), m_codeJson(CodeJson::of(CodeMap::game())) {}

StepPage::StepPage(const AnnotatedText& text, LineCode& code, std::string codeJson)
    : m_steps(text, code), m_codeJson(std::move(codeJson)) {}

void StepPage::add(const std::string& line, const TraceStep& step) {
    m_steps.add(line, step);
}

void StepPage::write(std::ostream& out, const TraceVerdict& verdict, const std::string& source) {
    // Must come before json below, which places the departure among the steps. For any other
    // status the departure line stays 0.
    if (verdict.status == TraceVerdict::Status::kInconsistent) {
        m_steps.departsAt(verdict.line, verdict.message);
    }
    const std::string named = source.empty() ? "" : ": " + escapedForHtml(source);
    const std::string_view before = StepPageText::kBeforeData;
    std::size_t copied = 0;
    // `copied` is the end of the last mark replaced: a mark found at 20 is 8 long, so copying
    // resumes at 28. An empty source still removes the marks.
    for (std::size_t mark = before.find(kSourceMark); mark != std::string_view::npos;
         mark = before.find(kSourceMark, copied)) {
        out << before.substr(copied, mark - copied) << named;
        copied = mark + kSourceMark.size();
    }
    const std::string_view after = StepPageText::kAfterData;
    // The text must contain this mark, and only its first occurrence is replaced.
    const std::size_t code = after.find(kCodeMark);
    out << before.substr(copied) << m_steps.json(verdict.summary) << after.substr(0, code)
        << m_codeJson << after.substr(code + kCodeMark.size());
}
