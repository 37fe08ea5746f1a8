// Download time of a full 16,384-step program to the simulated PLC over a
// pseudo-terminal at 115,200 baud (opscases.h), beside the time its frames
// take on a real line of that speed.
//
// Run: build/bin/ops_bench (plcsim is found beside it).
#include "editor/comm/bench/opscases.h"

namespace {

// A case counts only the downloads that sent every program sector and were
// said to be complete, and fails unless every one was.
void FullDownloads(benchmark::State& state, bool running) {
  const std::string why = opsbench::FullDownload(state, running, DownloadProgram);
  if (!why.empty()) state.SkipWithError(why.c_str());
}

void BM_FullDownloadStopped(benchmark::State& state) { FullDownloads(state, false); }
void BM_FullDownloadRunning(benchmark::State& state) { FullDownloads(state, true); }
BENCHMARK(BM_FullDownloadStopped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FullDownloadRunning)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
