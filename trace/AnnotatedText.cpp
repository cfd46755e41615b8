/*
 * Writes a trace's lines as UTF-8, putting after a pointer the name the checker has for it at that
 * moment.
 */
#include "AnnotatedText.h"

#include <algorithm>
#include <regex>

#include "Cp949.h"

AnnotatedText::AnnotatedText(const TraceChecker& checker, std::ostream& out)
    : m_checker(checker), m_out(out) {}

void AnnotatedText::write(const std::string& line) {
    const bool ascii = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // A line with a byte from 0x80 up is decoded from CP949 and gets no names; one that cannot be
    // decoded goes out as it came.
    m_out << (ascii ? annotated(line) : Cp949::toUtf8(line).value_or(line)) << '\n';
}

// Only the stack's lines hold pointers, each after " : ".
std::string AnnotatedText::annotated(const std::string& line) const {
    if (line.find("nodeNext : ") == std::string::npos && line.rfind("m_top", 0) != 0) {
        return line;
    }
    // The closing \b takes a field whole or not at all: " : 0x1g" matches nothing, rather than
    // 0x1.
    static const std::regex kPointer(R"( : (0x[0-9a-f]+|0)\b)");
    std::string result;
    auto copiedTo = line.cbegin();
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kPointer);
         it != std::sregex_iterator(); ++it) {
        const auto& field = (*it)[1];
        result.append(copiedTo, field.second);
        if (const auto name = m_checker.nameOf(field.str())) {
            result += " (" + *name + ")";
        }
        copiedTo = field.second;
    }
    result.append(copiedTo, line.cend());
    return result;
}
