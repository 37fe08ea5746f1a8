// crossref_bench fails when its work is taken away: a scan that lists
// nothing, a sort that leaves the scan's order, a click that moves nothing;
// with the real scan, sort and clicks every case passes.
#include <gtest/gtest.h>

#include "editor/crossref/bench/crossrefcases.h"
#include "platform/tests/benchcase.h"

namespace {

// The largest program, made once for every case.
crossrefbench::Largest& Big() {
  // Built on first use and never deleted, so the tests of this process share one program and
  // whatever an earlier case left in it.
  static crossrefbench::Largest* big = new crossrefbench::Largest;
  return *big;
}

void NoBuild(Editor&, CrossRefList&) {}
void NoSort(CrossRefList&) {}
int NoClick(CrossRefList&, CrossRefSortState&, int, int column, bool, bool* acted) {
  // Reports the click as acted on although nothing moved, so a case that trusted this flag alone
  // would pass wrongly.
  if (acted) *acted = true;
  return column;
}
int RealClick(CrossRefList& list, CrossRefSortState& sort, int row, int column, bool translated, bool* acted) {
  return CrossRefColumnClick(list, sort, row, column, translated, acted);
}

TEST(CrossRefBench, BuildAndSortFailWithoutTheirWork) {
  using crossrefbench::BuildAndDefaultSort;
  // The sort is real here; with nothing scanned, the count of entries is what fails.
  EXPECT_EQ(bench::RunCase("NoBuild", [](benchmark::State& s) { BuildAndDefaultSort(s, Big(), NoBuild, SortCrossRefDefault); }).error,
            "the largest program listed fewer than 100,000 entries");
  // The real scan fills the list, so the count passes and the check of the order has to catch the
  // missing sort.
  EXPECT_EQ(bench::RunCase("NoSort", [](benchmark::State& s) { BuildAndDefaultSort(s, Big(), BuildCrossRef, NoSort); }).error,
            "the list was not left in the default order");
  const bench::CaseReport real =
      bench::RunCase("Real", [](benchmark::State& s) { BuildAndDefaultSort(s, Big(), BuildCrossRef, SortCrossRefDefault); });
  EXPECT_FALSE(real.failed) << real.error;
  // The counter must exist as well, since at() throws for a missing name.
  EXPECT_GT(real.counters.at("entries"), 100000.0);

  EXPECT_EQ(bench::RunCase("NoSort", [](benchmark::State& s) { crossrefbench::DefaultSort(s, Big(), NoSort); }).error,
            "the default sort did not sort the largest list");
  const bench::CaseReport sorted =
      bench::RunCase("Real", [](benchmark::State& s) { crossrefbench::DefaultSort(s, Big(), SortCrossRefDefault); });
  EXPECT_FALSE(sorted.failed) << sorted.error;
}

TEST(CrossRefBench, EveryColumnClickFailsWithoutItsSort) {
  // The first pair spells out its type and the braced ones take theirs from it. kCrCol comes
  // twice, untranslated and translated, as in the benchmark's arguments.
  for (const auto& [column, translated] : {std::pair{kCrDrive, 0}, {kCrNumber, 0}, {kCrNickname, 0}, {kCrRow, 0},
                                           {kCrCol, 0}, {kCrD32, 0}, {kCrRemark, 0}, {kCrCol, 1}}) {
    SCOPED_TRACE(column);
    // The bindings are copied into named captures because C++17 does not let a lambda capture a
    // structured binding directly.
    auto run = [column = column, translated = translated](crossrefbench::Click click) {
      return bench::RunCase(
          "Click", [&](benchmark::State& s) { crossrefbench::ColumnSort(s, Big(), click, column, translated != 0); });
    };
    // The same column runs with both clicks, so the failure can come only from the missing sort.
    EXPECT_EQ(run(NoClick).error, "a pair of clicks did not sort the largest list");
    const bench::CaseReport real = run(RealClick);
    EXPECT_FALSE(real.failed) << real.error;
  }
}

}  // namespace
