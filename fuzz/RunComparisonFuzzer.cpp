// Feeds two arbitrary runs, traces or recordings, to the comparison: the
// first byte says where the rest splits into the original's and the
// changed run's. A run compared with itself never differs, and of two that
// differ the first line where they part is named, with every departure at
// a line of the changed run, in order.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "RunComparison.h"
#include "RunLines.h"
#include "RunMeaning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string runs(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = runs.size() * data[0] / 255;
    std::istringstream originalText(runs.substr(0, split));
    std::istringstream changedText(runs.substr(split));
    RunLines::Problem problem;
    const std::optional<RunLines> original = RunLines::read(originalText, problem);
    const std::optional<RunLines> changed = RunLines::read(changedText, problem);
    if (!original || !changed) {
        return 0;
    }
    const RunMeaning originalMeaning(*original);
    const RunMeaning changedMeaning(*changed);
    if (RunComparison(originalMeaning, originalMeaning).differ()) {
        __builtin_trap();
    }
    const RunComparison comparison(originalMeaning, changedMeaning);
    if (comparison.differ() != (comparison.first().line > 0) ||
        (comparison.differ() && comparison.first().message.empty())) {
        __builtin_trap();
    }
    std::int64_t before = 0;
    for (const RunComparison::Departure& departure : comparison.departures()) {
        if (departure.line < before || departure.line > changed->count() + 1 ||
            departure.message.empty()) {
            __builtin_trap();
        }
        before = departure.line;
    }
    return 0;
}
