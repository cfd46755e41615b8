/*
 * Prints a trace summary as Graphviz DOT text: for each player, one cluster for the stack after
 * the pushes and one after the draws. The draws are not replayed: the second stack is the push
 * order with its last six entries cut off, and the hand comes from the summary's own list. The
 * summary is held by reference, so it must outlive the graph.
 */
#include "StackGraph.h"

#include <string>

namespace {

constexpr int kHandSize = 6;

// DOT merges nodes with equal ids, so the stack prefix keeps a pointer that appears in both of a
// player's clusters as two nodes. The name must hold no double quote, as none is escaped here.
std::string nodeId(const std::string& stack, const std::string& name) {
    return "\"" + stack + "_" + name + "\"";
}

}  // namespace

StackGraph::StackGraph(const TraceSummary& summary) : m_summary(summary) {}

void StackGraph::write(std::ostream& out) const {
    // newrank lets the rank=same of the hand take effect inside a cluster.
    out << "digraph stacks {\n"
           "  rankdir=TB;\n"
           "  newrank=true;\n"
           "  node [shape=box, fontname=\"monospace\", fontsize=10];\n"
           "  edge [fontname=\"monospace\", fontsize=8];\n";
    for (int player = 0; player < 2; ++player) {
        writeStack(out, player, false);
        writeStack(out, player, true);
    }
    out << "}\n";
}

// The top is drawn uppermost, the chain running down to its end.
void StackGraph::writeStack(std::ostream& out, int player, bool drawn) const {
    const PlayerTrace& trace = m_summary.players[player];
    const std::string stack =
        "p" + std::to_string(player + 1) + (drawn ? "_after_draws" : "_after_pushes");
    // With 25 pushes, 25 - 6 = 19 cards stay linked. The size is cast before subtracting so that
    // fewer than six pushes give a negative count, which skips both loops below, and not a huge
    // unsigned one.
    const int linked = static_cast<int>(trace.pushed.size()) - (drawn ? kHandSize : 0);

    out << "  subgraph \"cluster_" << stack << "\" {\n"
        << "    label=\"player " << player + 1 << ": "
        << (drawn ? "after the six draws" : "after the 25 pushes") << "\";\n"
        << "    " << nodeId(stack, "m_top") << " [shape=plaintext, label=\"m_top\"];\n"
        << "    " << nodeId(stack, "null") << " [shape=plaintext, label=\"0\"];\n";
    for (int i = 0; i < linked; ++i) {
        // Entry i of listing and of pushed describe the same card, so listing needs at least
        // `linked` entries. The doubled backslash leaves a DOT line break in the label.
        out << "    " << nodeId(stack, trace.pushed[i]) << " [label=\"" << trace.listing[i].name()
            << "\\n"
            << trace.pushed[i] << "\"];\n";
    }
    // The last card pushed is the top: index 18 when 19 are linked. With none linked, m_top points
    // at the null node.
    const std::string top = linked > 0 ? trace.pushed[linked - 1] : "null";
    out << "    " << nodeId(stack, "m_top") << " -> " << nodeId(stack, top) << ";\n";
    // Each card points to the one pushed just before it. With three linked the edges are 2 to 1, 1
    // to 0 and 0 to null.
    for (int i = linked - 1; i >= 0; --i) {
        const std::string below = i > 0 ? trace.pushed[i - 1] : "null";
        out << "    " << nodeId(stack, trace.pushed[i]) << " -> " << nodeId(stack, below)
            << " [label=\"nodeNext\"];\n";
    }
    if (drawn) {
        out << "    subgraph \"cluster_" << stack << "_hand\" {\n"
            << "      label=\"hand (copies, unlinked)\";\n      style=dashed;\n      rank=same;\n";
        for (int slot = 0; slot < static_cast<int>(trace.hand.size()); ++slot) {
            out << "      " << nodeId(stack, "hand" + std::to_string(slot))
                << " [style=rounded, label=\"hand[" << slot << "]\\n"
                << trace.hand[slot].name() << "\"];\n";
        }
        // Unseen edges keep the slots in order, slot 0 leftmost.
        for (int slot = 1; slot < static_cast<int>(trace.hand.size()); ++slot) {
            out << "      " << nodeId(stack, "hand" + std::to_string(slot - 1)) << " -> "
                << nodeId(stack, "hand" + std::to_string(slot)) << " [style=invis];\n";
        }
        out << "    }\n";
    }
    out << "  }\n";
}
