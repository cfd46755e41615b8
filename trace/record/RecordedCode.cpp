/*
 * Turns a recording into index tables: the constructor stores each file and each distinct place
 * once, and keeps for each output line the number of a chain that refers to places by index.
 * chainOf builds a chain through placeOf, which looks files up in m_fileIndex, so the files are
 * entered before the first chain is made. next then hands out the chain numbers in order, and
 * m_nextLine only moves forward.
 */
#include "RecordedCode.h"

RecordedCode::RecordedCode(const Recording& recording) {
    // Chain 0 names no statement: that of a line the recording tells
    // nothing of.
    m_chains.emplace_back();
    for (const Recording::File& file : recording.files()) {
        // The index is the size before the push below. Where two files share a name, emplace keeps
        // the first one's index.
        m_fileIndex.emplace(file.name, static_cast<int>(m_files.size()));
        m_files.push_back({file.name, file.text});
    }
    for (const Recording::Line& line : recording.lines()) {
        m_lineChains.push_back(chainOf(line.frames, line.ran));
    }
    const Recording::End& end = recording.end();
    // Where the run stopped comes first; errorFrames serve only where frames is empty, as endOf
    // leaves it for a program that exited. With both empty, m_endChain stays 0, the chain that
    // names nothing.
    const std::vector<Recording::Place>& ended = end.frames.empty() ? end.errorFrames : end.frames;
    if (!ended.empty()) {
        m_endChain = chainOf(ended, end.ran);
    }
}

int RecordedCode::placeOf(const std::string& function, const std::string& file, int line) {
    const auto known = m_fileIndex.find(file);
    if (known == m_fileIndex.end()) {
        return -1;
    }
    const auto key = std::make_tuple(function, known->second, line);
    // A new place gets the index it is about to take; for a known one emplace changes nothing and
    // found holds the old index.
    const auto [found, added] = m_placeIndex.emplace(key, static_cast<int>(m_places.size()));
    if (added) {
        m_places.push_back({function, known->second, line});
    }
    return found->second;
}

// A frame or a statement in a file the recording does not hold is left out:
// the page could not show it.
int RecordedCode::chainOf(const std::vector<Recording::Place>& frames,
                          const std::vector<Recording::Ran>& ran) {
    CodeMap::Chain chain;
    for (const Recording::Place& frame : frames) {
        const int place = placeOf(frame.function, frame.file, frame.line);
        if (place >= 0) {
            chain.frames.push_back(place);
        }
    }
    for (const Recording::Ran& statement : ran) {
        const int place = placeOf("", statement.file, statement.line);
        if (place >= 0) {
            chain.ran.push_back({place, statement.count});
        }
    }
    m_chains.push_back(std::move(chain));
    return static_cast<int>(m_chains.size()) - 1;
}

LineCode::Written RecordedCode::next(const TraceStep& /*step*/) {
    Written written;
    if (m_nextLine < m_lineChains.size()) {
        written.chain = m_lineChains[m_nextLine++];
    }
    return written;
}
