/*
 * Prints an indented backtrace under a trace line, then up to three lists of places. The trail
 * answers each step with a chain's index and a loop count; the chain's frames index the map's
 * places, and a place's file indexes the map's files. Those indexes mean something in one map
 * only, so trail and writer share the same one.
 */
#include "CodeText.h"

#include "Translation.h"

using Translation::tr;

namespace {

// Each case hands tr a whole phrase with numbered slots, so a translation can put count and total
// in its own order.
std::string loopText(CodeMap::Loop loop, int count, int total) {
    const std::string n = std::to_string(count);
    const std::string of = std::to_string(total);
    switch (loop) {
        case CodeMap::Loop::kPush:
            return tr("push {1} of {2}", {n, of});
        case CodeMap::Loop::kDraw:
            return tr("draw {1} of {2}", {n, of});
        case CodeMap::Loop::kCard:
            return tr("card {1} of {2}", {n, of});
        case CodeMap::Loop::kHandCard:
            return tr("hand card {1} of {2}", {n, of});
        case CodeMap::Loop::kNextRowCard:
            return tr("card {1} of {2}, which begins the next row", {n, of});
        case CodeMap::Loop::kNextRowHandCard:
            return tr("hand card {1} of {2}, which begins the next row", {n, of});
        case CodeMap::Loop::kNone:
            break;
    }
    return "";
}

}  // namespace

// Stream and map are held by reference, so both must outlive this object.
CodeText::CodeText(std::ostream& out, const CodeMap& map) : m_out(out), m_map(map), m_trail(map) {}

std::string CodeText::placeName(int place) const {
    const CodeMap::Place& where = m_map.places()[static_cast<std::size_t>(place)];
    return std::string(m_map.files()[static_cast<std::size_t>(where.file)].name) + ":" +
           std::to_string(where.line);
}

void CodeText::write(const TraceStep& step) {
    // The trail is a member and lives across calls; it is asked once per step, and the answer
    // serves the whole backtrace.
    const CodeTrail::Written written = m_trail.next(step);
    const CodeMap::Chain& chain = m_map.chains()[static_cast<std::size_t>(written.chain)];
    for (std::size_t depth = 0; depth < chain.frames.size(); ++depth) {
        const int place = chain.frames[depth];
        m_out << "    #" << depth << ' ' << placeName(place) << ' '
              << m_map.places()[static_cast<std::size_t>(place)].function;
        if (static_cast<int>(depth) == chain.loopFrame) {
            m_out << ", " << loopText(chain.loop, written.loopCount, chain.loopTotal);
        }
        m_out << '\n';
    }
    writePlaces(tr("wrote the start of the line:"), chain.begun);
    writePlaces(tr("ran before it, printing nothing:"), chain.silent);
    writePlaces(tr("may have run before it, by what was typed:"), chain.typed);
}

void CodeText::writePlaces(const char* heading, const std::vector<int>& places) {
    if (places.empty()) {
        return;
    }
    // Each file named once for the lines of it that follow, as
    // "src/CDeck.cpp:22, 23, 24".
    m_out << "    " << heading;
    int file = -1;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const CodeMap::Place& where = m_map.places()[static_cast<std::size_t>(places[i])];
        m_out << (i == 0 ? " " : ", ");
        if (where.file == file) {
            m_out << where.line;
        } else {
            m_out << placeName(places[i]);
            file = where.file;
        }
    }
    m_out << '\n';
}
