// The cross reference of the largest program: every row of the grid used,
// ten contacts and an output a row, three of four outputs a box of three
// operands (about 121,000 entries). Times the scan with the default sort
// (as the window opens the list), and the sort of each column the user can
// click, both directions.
#include <benchmark/benchmark.h>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/crossref/crossref.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"

namespace {

void FillLargestProgram(Editor& ed) {
  ed.model.lngPlcType = kModelKY2;
  SetPlcType(ed, kModelKY2);
  BuildInstructionTables(ed);
  ed.doc.strFileState = QStringLiteral("New");
  for (int r = 0; r < kLadderRowLimit; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell& cell = ed.ladder.udtContactCells[c][r];
      cell.code = 'A';
      cell.component = (c % 2 ? QStringLiteral("M") : QStringLiteral("X")) +
                        QString::number(c % 2 ? (r * 10 + c) % 2000 : (r + c) % 64, c % 2 ? 10 : 8);
    }
    typLadderRow& o = ed.ladder.udtOcfCells[r];
    if (r % 4 == 0) {
      o.code = 'O';
      o.operand = QStringLiteral("Y") + QString::number(r % 64, 8);
    } else {
      o.code = 'U';
      o.instruction = QStringLiteral("ADD D%1 D%2 D%3").arg(r % 500).arg((r + 1) % 500).arg((r * 7) % 4000);
    }
  }
  ed.ladder.intLadderLength = kLadderRowLimit + 1;
}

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
  state.counters["entries"] = big.list.intCrossRefRows - 1;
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
}
BENCHMARK(BM_CrossRefDefaultSort)->Unit(benchmark::kMillisecond);

// A click on the column's header: the first sorts ascending, the second
// (on the same column) descending.
void BM_CrossRefColumnSort(benchmark::State& state) {
  Largest big;
  const int column = static_cast<int>(state.range(0));
  const bool translated = state.range(1) != 0;
  CrossRefList copy;  // copied and freed outside the timing
  for (auto _ : state) {
    state.PauseTiming();
    copy = big.list;
    CrossRefSortState sort;
    state.ResumeTiming();
    CrossRefColumnClick(copy, sort, 1, column, translated);
    CrossRefColumnClick(copy, sort, 1, column, translated);
    benchmark::DoNotOptimize(copy.rows.data());
  }
}
BENCHMARK(BM_CrossRefColumnSort)
    ->ArgsProduct({{kCrDrive, kCrNumber, kCrNickname, kCrRow, kCrCol, kCrStep, kCrD32, kCrRemark}, {0}})
    ->Args({kCrCol, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
