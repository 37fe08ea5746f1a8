// The cross reference of the largest program (crossrefcases.h): the scan
// with the default sort, the default sort alone and the sort of each column
// the user can click, both directions.
#include "editor/crossref/bench/crossrefcases.h"

namespace {

using crossrefbench::Largest;

int Click(CrossRefList& list, CrossRefSortState& sort, int row, int column, bool translated, bool* acted) {
  return CrossRefColumnClick(list, sort, row, column, translated, acted);
}

void BM_CrossRefBuildAndDefaultSort(benchmark::State& state) {
  Largest big;
  crossrefbench::BuildAndDefaultSort(state, big, BuildCrossRef, SortCrossRefDefault);
}
BENCHMARK(BM_CrossRefBuildAndDefaultSort)->Unit(benchmark::kMillisecond);

void BM_CrossRefDefaultSort(benchmark::State& state) {
  Largest big;
  crossrefbench::DefaultSort(state, big, SortCrossRefDefault);
}
BENCHMARK(BM_CrossRefDefaultSort)->Unit(benchmark::kMillisecond);

// The step column is left out: the largest program does not translate (it
// holds more than a program's steps), so every step is empty and a sort by
// it has nothing to order.
void BM_CrossRefColumnSort(benchmark::State& state) {
  Largest big;
  crossrefbench::ColumnSort(state, big, Click, static_cast<int>(state.range(0)), state.range(1) != 0);
}
BENCHMARK(BM_CrossRefColumnSort)
    ->ArgsProduct({{kCrDrive, kCrNumber, kCrNickname, kCrRow, kCrCol, kCrD32, kCrRemark}, {0}})
    ->Args({kCrCol, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
