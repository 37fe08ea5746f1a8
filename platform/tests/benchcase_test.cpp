// A case run inside a test reports its failure, its message, its iterations
// and its counters as the benchmark program would.
#include "platform/tests/benchcase.h"

#include <gtest/gtest.h>

namespace {

void Counts(benchmark::State& state, int step) {
  int64_t done = 0;
  for (auto _ : state) done += step;
  state.counters["done"] = static_cast<double>(done);
  if (done == 0) state.SkipWithError("nothing was done");
}

TEST(BenchCase, ReportsWhatTheCaseDid) {
  const bench::CaseReport good = bench::RunCase("Counts", [](benchmark::State& s) { Counts(s, 1); }, 3);
  EXPECT_TRUE(good.ran);
  EXPECT_FALSE(good.failed);
  EXPECT_EQ(good.iterations, 3);
  EXPECT_EQ(good.counters.at("done"), 3.0);

  const bench::CaseReport idle = bench::RunCase("Counts", [](benchmark::State& s) { Counts(s, 0); }, 2);
  EXPECT_TRUE(idle.ran);
  EXPECT_TRUE(idle.failed);
  EXPECT_EQ(idle.error, "nothing was done");
}

}  // namespace
