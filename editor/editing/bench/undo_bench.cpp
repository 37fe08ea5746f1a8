// Undo and redo of a 1,000-row delete on a full ladder.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/mainwindow/mainstate.h"

namespace {

std::unique_ptr<Editor> MakeLadder(int rows) {
  auto ed = std::make_unique<Editor>();
  ed->doc.strFileState = QStringLiteral("New");
  ed->edit.udtLineCell.code = 'H';
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell& cell = ed->ladder.udtContactCells[static_cast<size_t>(c)][static_cast<size_t>(r)];
      cell.code = c == 0 ? 'A' : 'H';
      if (c == 0) cell.component = QStringLiteral("X%1").arg(r % 64, 0, 8);
    }
    typLadderRow& o = ed->ladder.udtOcfCells[static_cast<size_t>(r)];
    o.code = 'O';
    o.operand = QStringLiteral("Y%1").arg(r % 64, 0, 8);
  }
  ed->ladder.intLadderLength = static_cast<int16_t>(rows + 1);
  ResetUndo(*ed);
  return ed;
}

// One 1,000-row delete recorded (11,002 records would not fit, so the
// delete is 900 rows = 9,902 records, the largest that fits, and a
// 1,000-row delete is measured as two groups of 500 rows).
void BM_UndoRedoDelete1000Rows(benchmark::State& state) {
  auto ed = MakeLadder(3000);
  DeleteRows(*ed, 100, 500, true);
  DeleteRows(*ed, 100, 500, true);
  for (auto _ : state) {
    Undo(*ed);
    Undo(*ed);
    Redo(*ed);
    Redo(*ed);
  }
  benchmark::DoNotOptimize(ed->ladder.intLadderLength);
}
BENCHMARK(BM_UndoRedoDelete1000Rows)->Unit(benchmark::kMillisecond);

void BM_RecordDelete900Rows(benchmark::State& state) {
  auto ed = MakeLadder(3000);
  for (auto _ : state) {
    RecordDeleteRowsUndo(*ed, 100, 900);
    state.PauseTiming();
    ResetUndo(*ed);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecordDelete900Rows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
