/*
 * Writes trace lines as UTF-8, with a name after each pointer the checker can name. write passes a
 * line through inUtf8, which sends pure ASCII to annotated and leaves other lines to
 * TraceLines::shown, without names. The names come from the checker, which has to outlive this
 * object, as does the stream.
 */
#include "AnnotatedText.h"

#include <algorithm>

#include "TextCursor.h"
#include "TraceLines.h"

AnnotatedText::AnnotatedText(const TraceChecker& checker, std::ostream& out)
    : m_checker(checker), m_out(out) {}

void AnnotatedText::write(const std::string& line) {
    m_out << inUtf8(line) << '\n';
}

std::string AnnotatedText::inUtf8(const std::string& line) const {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? annotated(line) : TraceLines::shown(line);
}

// Only the stack's lines hold pointers, each after " : ".
std::string AnnotatedText::annotated(const std::string& line) const {
    // Searching backwards from position 0 can match only there, so this asks whether the line
    // begins with m_top.
    if (line.find("nodeNext : ") == std::string::npos && line.rfind("m_top", 0) != 0) {
        return line;
    }
    constexpr std::string_view kFieldStart = " : ";
    std::string result;
    std::size_t copied = 0;
    for (std::size_t at = line.find(kFieldStart); at != std::string::npos;
         at = line.find(kFieldStart, at + kFieldStart.size())) {
        const std::size_t fieldStart = at + kFieldStart.size();
        TextCursor cursor(std::string_view(line).substr(fieldStart));
        const std::optional<std::string_view> pointer = cursor.pointer();
        // A pointer has to end at a space or the line's end. Skipping leaves copied where it was,
        // so the text passed over goes out with the next append.
        if (!pointer || !(cursor.atEnd() || cursor.rest().front() == ' ')) {
            continue;
        }
        if (const auto name = m_checker.nameOf(std::string(*pointer))) {
            const std::size_t fieldEnd = fieldStart + pointer->size();
            result.append(line, copied, fieldEnd - copied);
            result += " (" + *name + ")";
            copied = fieldEnd;
        }
    }
    result.append(line, copied, std::string::npos);
    return result;
}
