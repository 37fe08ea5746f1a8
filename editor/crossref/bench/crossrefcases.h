// The cases of crossref_bench on the largest program (largestprogram.h): the
// scan with the default sort (as the window opens the list), the default
// sort alone of the list as the scan leaves it, and the sort of each column
// the user can click, both directions. Each reports the entries it built or
// sorted and fails unless it did its work: the scan must list every entry,
// the default sort must leave the list in the default order, a pair of
// clicks must move entries. The scan and the sorts
// are parameters, so that a test can run a case with work that does nothing
// and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include "editor/crossref/bench/largestprogram.h"
#include "editor/crossref/crossref.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace crossrefbench {

using Build = void (*)(Editor& ed, CrossRefList& list);
using Sort = void (*)(CrossRefList& list);
using Click = int (*)(CrossRefList& list, CrossRefSortState& sort, int currentRow, int column, bool translated,
                      bool* acted);

inline int64_t Entries(const CrossRefList& list) { return list.intCrossRefRows - 1; }

// The largest program, its list as the scan leaves it and sorted by default.
struct Largest {
  Editor ed;
  CrossRefList scanned;
  CrossRefList list;
  msgbox::ScriptedSink boxes;
  Largest() {
    FillLargestProgram(ed);
    ResetCrossRefList(scanned);
    BuildCrossRef(ed, scanned);
    list = scanned;
    SortCrossRefDefault(list);
  }
};

// The entries of both lists stand in the same order (each entry known by
// its device and its cell).
inline bool SameOrder(const CrossRefList& a, const CrossRefList& b) {
  if (a.intCrossRefRows != b.intCrossRefRows) return false;
  for (int i = 1; i < a.intCrossRefRows; ++i)
    if (a.rows[i][kCrCellIndex] != b.rows[i][kCrCellIndex] || a.rows[i][kCrNumber] != b.rows[i][kCrNumber])
      return false;
  return true;
}

inline void BuildAndDefaultSort(benchmark::State& state, Largest& big, Build build, Sort sort) {
  CrossRefList list;
  for (auto _ : state) {
    ResetCrossRefList(list);
    build(big.ed, list);
    sort(list);
    benchmark::DoNotOptimize(list.rows.data());
  }
  state.counters["entries"] = static_cast<double>(Entries(list));
  if (Entries(list) < 100000)
    state.SkipWithError("the largest program listed fewer than 100,000 entries");
  else if (!SameOrder(list, big.list))
    state.SkipWithError("the list was not left in the default order");
}

inline void DefaultSort(benchmark::State& state, Largest& big, Sort sort) {
  CrossRefList copy;  // copied and freed outside the timing
  int64_t sorted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    copy = big.scanned;
    state.ResumeTiming();
    sort(copy);
    benchmark::DoNotOptimize(copy.rows.data());
    state.PauseTiming();
    sorted += SameOrder(copy, big.list) ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["entries"] = static_cast<double>(Entries(copy));
  state.counters["sorted"] = static_cast<double>(sorted);
  if (Entries(copy) < 100000 || sorted < int64_t(state.iterations()))
    state.SkipWithError("the default sort did not sort the largest list");
}

// A click on the column's header: the first sorts ascending, the second
// (on the same column) descending. On the list in its default order one of
// the two always moves entries (the first may find them in its order
// already, the second then reverses them), so a pair of clicks that moves
// none did no sort.
inline void ColumnSort(benchmark::State& state, Largest& big, Click click, int column, bool translated) {
  CrossRefList copy, before;  // copied and freed outside the timing
  int64_t sorted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    copy = big.list;
    CrossRefSortState sort;
    state.ResumeTiming();
    bool first = false, second = false;
    click(copy, sort, 1, column, translated, &first);
    state.PauseTiming();
    bool moved = !SameOrder(copy, big.list);
    before = copy;
    state.ResumeTiming();
    click(copy, sort, 1, column, translated, &second);
    state.PauseTiming();
    moved = moved || !SameOrder(copy, before);
    sorted += first && second && moved ? 1 : 0;
    state.ResumeTiming();
    benchmark::DoNotOptimize(copy.rows.data());
  }
  state.counters["entries"] = static_cast<double>(Entries(copy));
  state.counters["sorted"] = static_cast<double>(sorted);
  if (sorted < int64_t(state.iterations()) || Entries(copy) < 100000)
    state.SkipWithError("a pair of clicks did not sort the largest list");
}

}  // namespace crossrefbench
