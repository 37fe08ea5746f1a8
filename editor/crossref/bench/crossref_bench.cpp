// The cross reference of the largest program (largestprogram.h): the scan
// with the default sort (as the window opens the list), the default sort
// alone, and the sort of each column the user can click, both directions.
// Each reports the entries it built or sorted.
#include <benchmark/benchmark.h>

#include "editor/crossref/bench/largestprogram.h"
#include "editor/crossref/crossref.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

int64_t Entries(const CrossRefList& list) { return list.intCrossRefRows - 1; }

struct Largest {
  Editor ed;
  CrossRefList list;
  msgbox::ScriptedSink boxes;
  Largest() {
    FillLargestProgram(ed);
    ResetCrossRefList(list);
    BuildCrossRef(ed, list);
    SortCrossRefDefault(list);
  }
};

void BM_CrossRefBuildAndDefaultSort(benchmark::State& state) {
  Largest big;
  for (auto _ : state) {
    ResetCrossRefList(big.list);
    BuildCrossRef(big.ed, big.list);
    SortCrossRefDefault(big.list);
    benchmark::DoNotOptimize(big.list.rows.data());
  }
  if (Entries(big.list) < 100000) state.SkipWithError("the largest program listed fewer than 100,000 entries");
  state.counters["entries"] = static_cast<double>(Entries(big.list));
}
BENCHMARK(BM_CrossRefBuildAndDefaultSort)->Unit(benchmark::kMillisecond);

void BM_CrossRefDefaultSort(benchmark::State& state) {
  Largest big;
  CrossRefList copy;  // copied and freed outside the timing
  for (auto _ : state) {
    state.PauseTiming();
    copy = big.list;
    state.ResumeTiming();
    SortCrossRefDefault(copy);
    benchmark::DoNotOptimize(copy.rows.data());
  }
  // The copy was sorted: it is in the order of the list sorted at start.
  if (Entries(copy) < 100000 || copy.rows[1][kCrSortKey] != big.list.rows[1][kCrSortKey] ||
      copy.rows.back()[kCrSortKey] != big.list.rows.back()[kCrSortKey])
    state.SkipWithError("the default sort did not sort the largest list");
  state.counters["entries"] = static_cast<double>(Entries(copy));
}
BENCHMARK(BM_CrossRefDefaultSort)->Unit(benchmark::kMillisecond);

// A click on the column's header: the first sorts ascending, the second
// (on the same column) descending.
void BM_CrossRefColumnSort(benchmark::State& state) {
  Largest big;
  const int column = static_cast<int>(state.range(0));
  const bool translated = state.range(1) != 0;
  CrossRefList copy;  // copied and freed outside the timing
  int64_t sorts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    copy = big.list;
    CrossRefSortState sort;
    state.ResumeTiming();
    bool first = false, second = false;
    CrossRefColumnClick(copy, sort, 1, column, translated, &first);
    CrossRefColumnClick(copy, sort, 1, column, translated, &second);
    sorts += (first ? 1 : 0) + (second ? 1 : 0);
    benchmark::DoNotOptimize(copy.rows.data());
  }
  if (sorts == 0 || Entries(copy) < 100000) state.SkipWithError("no click sorted the largest list");
  state.counters["entries"] = static_cast<double>(Entries(copy));
  state.counters["sorts"] = static_cast<double>(sorts);
}
BENCHMARK(BM_CrossRefColumnSort)
    ->ArgsProduct({{kCrDrive, kCrNumber, kCrNickname, kCrRow, kCrCol, kCrStep, kCrD32, kCrRemark}, {0}})
    ->Args({kCrCol, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
