#pragma once

#include <ostream>
#include <string>

#include "TraceChecker.h"

// Writes a trace's lines as UTF-8 with each pointer followed by the card it
// names, e.g. "0x55bfff666f80 (O 12)", and null as the end of the chain.
// Meant as the checker's line observer, so that every pointer it annotates
// has been checked.
class AnnotatedText {
public:
    AnnotatedText(const TraceChecker& checker, std::ostream& out);

    void write(const std::string& line);

    // The line in UTF-8, each pointer followed by the card it names.
    [[nodiscard]] std::string inUtf8(const std::string& line) const;

private:
    [[nodiscard]] std::string annotated(const std::string& line) const;

    const TraceChecker& m_checker;
    std::ostream& m_out;
};
