#pragma once

#include "CodeMap.h"
#include "LineCode.h"
#include "TraceStep.h"

// Follows a trace's steps in order through the code map: the chain of each
// line, which for an empty line depends on the line before it, and for the
// reading of a choice on whether that line asked for the positions again.
class CodeTrail : public LineCode {
public:
    explicit CodeTrail(const CodeMap& map = CodeMap::game());

    Written next(const TraceStep& step) override;
    // None: the game's code as shipped never writes such a line.
    std::optional<Written> nextUnchecked() override { return std::nullopt; }
    [[nodiscard]] int inputEndedChain(int player) const override;

private:
    const CodeMap& m_map;
    TraceStep::Kind m_before = TraceStep::Kind::kStartUp;
    // Whether the line before asked for the positions again.
    bool m_askedAgain = false;
};
