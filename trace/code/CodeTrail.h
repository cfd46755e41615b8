#pragma once

#include "CodeMap.h"
#include "TraceStep.h"

// Follows a trace's steps in order through the code map: the chain of each
// line, which for an empty line depends on the line before it.
class CodeTrail {
public:
    struct Written {
        int chain = 0;
        // How far the chain's loop had come; 0 where it has none.
        int loopCount = 0;
    };

    explicit CodeTrail(const CodeMap& map = CodeMap::game());

    Written next(const TraceStep& step);

private:
    const CodeMap& m_map;
    TraceStep::Kind m_before = TraceStep::Kind::kStartUp;
};
