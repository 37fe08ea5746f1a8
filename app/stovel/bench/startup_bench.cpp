// Start-up of the editor beside an empty Qt main window (startupcases.h).
#include "app/stovel/bench/startupcases.h"

namespace {

void BM_MinimalWindowToShown(benchmark::State& state) {
  startupbench::RunToShown(state, QStringLiteral(KELVO_MINIMAL_WINDOW_PROGRAM));
}
BENCHMARK(BM_MinimalWindowToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorToShown(benchmark::State& state) { startupbench::RunToShown(state, QStringLiteral(KELVO_STOVEL_PROGRAM)); }
BENCHMARK(BM_EditorToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
