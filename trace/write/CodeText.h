#pragma once

#include <ostream>

#include "CodeMap.h"
#include "CodeTrail.h"
#include "TraceStep.h"

// Writes, after a trace's line, where the game's code wrote it: the calls
// that led to the statement, innermost first, as a debugger's backtrace
// names them (file:line and function), with the count of the loop the line
// stands in; then the statements that wrote the line's start, and those
// that ran since the line before and printed nothing.
class CodeText {
public:
    explicit CodeText(std::ostream& out, const CodeMap& map = CodeMap::game());

    void write(const TraceStep& step);

private:
    [[nodiscard]] std::string placeName(int place) const;
    void writePlaces(const char* heading, const std::vector<int>& places);

    std::ostream& m_out;
    const CodeMap& m_map;
    CodeTrail m_trail;
};
