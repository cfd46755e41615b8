/*
 * Looks up each step's call chain in a code map, carrying what the previous step was into the next
 * lookup.
 */
#include "CodeTrail.h"

CodeTrail::CodeTrail(const CodeMap& map) : m_map(map) {}

CodeTrail::Written CodeTrail::next(const TraceStep& step) {
    Written written;
    written.chain = m_map.chainOf(step, m_before, m_askedAgain);
    if (m_map.chains()[static_cast<std::size_t>(written.chain)].loop != CodeMap::Loop::kNone) {
        written.loopCount = CodeMap::loopCount(step);
    }
    // Set after the lookup, which must see the previous step.
    m_before = step.kind;
    m_askedAgain = step.kind == TraceStep::Kind::kPositions && step.index > 0;
    return written;
}

int CodeTrail::inputEndedChain(int player) const {
    return m_map.inputEndedChain(player, m_askedAgain);
}
