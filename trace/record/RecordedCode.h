#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CodeMap.h"
#include "LineCode.h"
#include "Recording.h"

// The code a recorded run was built from, and where each of its lines was
// written, as the step-through page shows them beside the run: the files
// the recording holds, each statement named once, and for each line the
// calls that wrote it and every statement that ran since the line before,
// with how often. Reads the recording it is made from, which outlives it.
class RecordedCode : public LineCode {
public:
    explicit RecordedCode(const Recording& recording);

    // The chain of the recording's next line; one that names no statement
    // past the lines it holds.
    Written next(const TraceStep& step) override;
    std::optional<Written> nextUnchecked() override { return next(TraceStep{}); }
    // Where the program last wrote to standard error before it ended, or
    // where it stopped, as the recording tells; a chain that names no
    // statement where it tells neither.
    [[nodiscard]] int inputEndedChain(int /*player*/) const override { return m_endChain; }
    // Where the program stopped, where it did not exit by itself.
    [[nodiscard]] int endChain() const { return m_endChain; }

    [[nodiscard]] const std::vector<SourceFile>& files() const { return m_files; }
    [[nodiscard]] const std::vector<CodeMap::Place>& places() const { return m_places; }
    [[nodiscard]] const std::vector<CodeMap::Chain>& chains() const { return m_chains; }

private:
    int placeOf(const std::string& function, const std::string& file, int line);
    int chainOf(const std::vector<Recording::Place>& frames,
                const std::vector<Recording::Ran>& ran);

    std::vector<SourceFile> m_files;
    std::map<std::string, int> m_fileIndex;
    std::vector<CodeMap::Place> m_places;
    std::map<std::tuple<std::string, int, int>, int> m_placeIndex;
    std::vector<CodeMap::Chain> m_chains;
    std::vector<int> m_lineChains;
    int m_endChain = 0;
    std::size_t m_nextLine = 0;
};
