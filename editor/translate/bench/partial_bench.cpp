// Partial translation of a full-size program after one edited network,
// beside the full translation of the same grid (partialcases.h).
#include "editor/translate/bench/partialcases.h"

namespace {

using namespace partialbench;

void BM_PartialParseAfterOneEdit(benchmark::State& state) { PartialAfterOneEdit(state, PartialParseLadder); }
BENCHMARK(BM_PartialParseAfterOneEdit)->Unit(benchmark::kMicrosecond);

void BM_FullParseOfTheSameProgram(benchmark::State& state) { FullParse(state, ParseLadder); }
BENCHMARK(BM_FullParseOfTheSameProgram)->Unit(benchmark::kMicrosecond);

void BM_FullParseWithEventLoop(benchmark::State& state) { FullParseWithEventLoop(state, ParseLadder); }
BENCHMARK(BM_FullParseWithEventLoop)->Unit(benchmark::kMillisecond);

}  // namespace
