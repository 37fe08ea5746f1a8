// Start-up of the editor beside an empty Qt main window (startupcases.h).
#include "app/stovel/bench/startupcases.h"

namespace {

// A case counts only the starts that showed the program's main window, and
// fails when one did not.
void StartsToShown(benchmark::State& state, const char* program) {
  const std::string why = startupbench::RunToShown(state, QString::fromLocal8Bit(program));
  if (!why.empty()) state.SkipWithError(why.c_str());
}

void BM_MinimalWindowToShown(benchmark::State& state) { StartsToShown(state, KELVO_MINIMAL_WINDOW_PROGRAM); }
BENCHMARK(BM_MinimalWindowToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorToShown(benchmark::State& state) { StartsToShown(state, KELVO_STOVEL_PROGRAM); }
BENCHMARK(BM_EditorToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
