// Translating a full grid and what follows an upload of the full program
// (translatecases.h).
#include "editor/translate/tests/translatecases.h"

namespace {

using namespace translatebench;

void BM_ParseLadderFullGrid(benchmark::State& state) { ParseFullGrid(state, ParseLadder); }
BENCHMARK(BM_ParseLadderFullGrid)->Unit(benchmark::kMillisecond);

void BM_UploadedProgramIntoLadder(benchmark::State& state) { Uploads(state, false, TakeUploadedWords); }
BENCHMARK(BM_UploadedProgramIntoLadder)->Unit(benchmark::kMillisecond);

// The same upload into an editor that holds the translated program already
// (an upload over the open project): the old ladder is cleared first.
void BM_UploadedProgramOverHeldProgram(benchmark::State& state) { Uploads(state, true, TakeUploadedWords); }
BENCHMARK(BM_UploadedProgramOverHeldProgram)->Unit(benchmark::kMillisecond);

}  // namespace
