// Download time of a full 16,384-step program to the simulated PLC over a
// pseudo-terminal at 115,200 baud (opscases.h), beside the time its frames
// take on a real line of that speed.
//
// Run: build/bin/ops_bench (plcsim is found beside it).
#include "editor/comm/bench/opscases.h"

namespace {

void BM_FullDownloadStopped(benchmark::State& state) { opsbench::FullDownload(state, false, DownloadProgram); }
void BM_FullDownloadRunning(benchmark::State& state) { opsbench::FullDownload(state, true, DownloadProgram); }
BENCHMARK(BM_FullDownloadStopped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FullDownloadRunning)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
