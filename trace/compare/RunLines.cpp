/*
 * Reads a run either from plain text or from the output held in a recording. read() chooses by the
 * first byte, and both ways end in readText(), which gathers lines until the input ends or a
 * problem stops it. A recording also gives how its program stopped.
 */
#include "RunLines.h"

#include <sstream>

#include "LineSource.h"
#include "Recording.h"
#include "Translation.h"

using Translation::tr;

std::optional<RunLines> RunLines::read(std::istream& in, Problem& problem) {
    // Peeking leaves the byte in the stream for whichever reader follows. The end is tested first,
    // as it is no character to pass on.
    if (in.peek() == std::char_traits<char>::eof() ||
        !Recording::beginsOne(static_cast<char>(in.peek()))) {
        return readText(in, problem);
    }
    std::optional<Recording> recording = Recording::read(in, problem.message);
    if (!recording) {
        return std::nullopt;
    }
    std::istringstream output(recording->output());
    std::optional<RunLines> run = readText(output, problem);
    if (run) {
        run->m_howItStopped = recording->howItStopped();
    }
    return run;
}

std::optional<RunLines> RunLines::readText(std::istream& in, Problem& problem) {
    RunLines run;
    LineSource source(in);
    std::string line;
    for (;;) {
        const LineSource::Status status = source.next(line);
        switch (status) {
            case LineSource::Status::kEnd:
                return run;
            case LineSource::Status::kUnreadable:
                problem = {0, source.reason()};
                return std::nullopt;
            case LineSource::Status::kNulByte:
                problem = {source.lineNumber(), tr("not text: the line holds a NUL byte")};
                return std::nullopt;
            case LineSource::Status::kLineTooLong:
                problem = {source.lineNumber(), tr("not text: the line is longer than {1} bytes",
                                                   {std::to_string(LineSource::kLongestLine)})};
                return std::nullopt;
            // A run is compared line by line whatever its line ends, and a
            // program cut off may leave its last line unended.
            case LineSource::Status::kLine:
            case LineSource::Status::kMixedLineEnds:
            case LineSource::Status::kUnfinished:
                break;
        }
        // Tested before the line is added, so a run of exactly kMostLines lines is still accepted.
        if (run.count() == kMostLines) {
            problem = {0, tr("more than {1} lines, far more than a run of the game writes",
                             {std::to_string(kMostLines)})};
            return std::nullopt;
        }
        run.m_lines.push_back(line);
        // An unended line can only be the last, so it is kept and the run is complete.
        if (status == LineSource::Status::kUnfinished) {
            return run;
        }
    }
}
