// A benchmark program of two cases for the tests of the run's exit status:
// one that counts its work and one that fails.
#include <benchmark/benchmark.h>

namespace {

void BM_Counts(benchmark::State& state) {
  int64_t done = 0;
  for (auto _ : state) benchmark::DoNotOptimize(++done);
  state.counters["done"] = static_cast<double>(done);
  if (done == 0) state.SkipWithError("nothing was done");
}
BENCHMARK(BM_Counts)->Iterations(3);

void BM_Fails(benchmark::State& state) {
  for (auto _ : state) {
  }
  state.SkipWithError("this case fails");
}
BENCHMARK(BM_Fails)->Iterations(1);

}  // namespace
