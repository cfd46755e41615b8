// Feeds arbitrary bytes to the trace checker, with the text writer and the
// step-through page watching every line it accepts, and draws the graph and
// the page of whatever it finds consistent; then checks them again against
// seed 42's deal, which only ever adds a broken rule, and once more read
// through an editor's damage, which must find some where the bytes as they
// stand break a rule that the repaired lines keep.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "AnnotatedText.h"
#include "LineSource.h"
#include "StackGraph.h"
#include "StepPage.h"
#include "TraceChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream text;
    TraceChecker checker;
    AnnotatedText annotated(checker, text);
    StepPage page(annotated);
    checker.observeLines([&annotated, &page](const std::string& line, const TraceStep& step) {
        annotated.write(line);
        page.add(line, step);
        return true;
    });
    // Past a broken rule the page shows each line as the program wrote it.
    checker.observeUncheckedLines([&page](const std::string& line) {
        page.addUnchecked(line);
        return true;
    });
    const TraceVerdict verdict = checker.check(in);
    const bool consistent = verdict.status == TraceVerdict::Status::kConsistent;
    // Every verdict but a consistent one names what is wrong.
    if (consistent == !verdict.message.empty()) {
        __builtin_trap();
    }
    std::ostringstream written;
    if (consistent) {
        StackGraph(verdict.summary).write(written);
    }
    if (consistent || verdict.status == TraceVerdict::Status::kInconsistent) {
        page.write(written, verdict, "");
    }
    in.clear();
    in.seekg(0);
    TraceChecker seeded;
    seeded.expectDealOf(42);
    const TraceVerdict dealt = seeded.check(in);
    const bool dealtConsistent = dealt.status == TraceVerdict::Status::kConsistent;
    if ((dealtConsistent && (!consistent || !dealt.summary.dealer)) ||
        (dealt.status != TraceVerdict::Status::kInconsistent && dealt.status != verdict.status)) {
        __builtin_trap();
    }
    in.clear();
    in.seekg(0);
    LineSource source(in);
    source.readThroughDamage();
    TraceChecker repairing;
    const TraceVerdict repaired = repairing.check(source);
    if (repaired.status == TraceVerdict::Status::kConsistent && !consistent &&
        !source.damage().any()) {
        __builtin_trap();
    }
    return 0;
}
