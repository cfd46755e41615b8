/*
 * Looks up each step's chain from the step and the kind of the one before it, so next() must be
 * given the steps one by one, in trace order.
 */
#include "CodeTrail.h"

CodeTrail::CodeTrail(const CodeMap& map) : m_map(map) {}

CodeTrail::Written CodeTrail::next(const TraceStep& step) {
    Written written;
    written.chain = m_map.chainOf(step, m_before);
    if (m_map.chains()[static_cast<std::size_t>(written.chain)].loop != CodeMap::Loop::kNone) {
        written.loopCount = CodeMap::loopCount(step);
    }
    // Set only after the lookup, which needs the previous kind.
    m_before = step.kind;
    return written;
}

int CodeTrail::inputEndedChain(int player) const {
    return CodeMap::inputEndedChain(player);
}
