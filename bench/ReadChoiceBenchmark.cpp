// How fast a choice is read after a long run of blanks or a long rejected
// word, through the same kind of stream buffer as standard input: one that
// reads through the C library, kept in step with it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <sstream>
#include <string>

#include "CCardGameWorld.h"

namespace {

constexpr std::size_t kInputSize = 16 << 20;

// The input lies in a temporary file, as when the game's input is redirected
// from one.
void readChoiceAfter(benchmark::State& state, const std::string& input) {
    FILE* file = std::tmpfile();
    if (file == nullptr || std::fwrite(input.data(), 1, input.size(), file) != input.size()) {
        state.SkipWithError("cannot write the input to a temporary file");
        return;
    }
    __gnu_cxx::stdio_sync_filebuf<char> buffer(file);
    std::istream in(&buffer);
    for (auto _ : state) {
        std::rewind(file);
        std::ostringstream out;
        benchmark::DoNotOptimize(CCardGameWorld::readChoice(in, out));
    }
    std::fclose(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void BM_ChoiceAfterBlanks(benchmark::State& state) {
    readChoiceAfter(state, std::string(kInputSize, ' ') + "2\n");
}

void BM_ChoiceAfterALongWord(benchmark::State& state) {
    readChoiceAfter(state, std::string(kInputSize, '7') + "\n2\n");
}

}  // namespace

BENCHMARK(BM_ChoiceAfterBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChoiceAfterALongWord)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
