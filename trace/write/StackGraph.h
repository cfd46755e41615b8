#pragma once

#include <ostream>

#include "TraceSummary.h"

// Writes a Graphviz graph of both players' stacks from a checked trace: each
// stack after its 25 pushes (every card a node, `nodeNext` links as edges,
// `m_top` marked), and after the six draws (the 19 cards still linked, the
// six hand values beside them, linked to nothing).
class StackGraph {
public:
    explicit StackGraph(const TraceSummary& summary);

    void write(std::ostream& out) const;

private:
    void writeStack(std::ostream& out, int player, bool drawn) const;

    const TraceSummary& m_summary;
};
