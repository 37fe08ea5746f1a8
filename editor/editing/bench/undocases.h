// The cases of undo_bench: undo and redo of the largest row delete the
// undo ring holds, on a full ladder, and the recording of such a delete.
// Each fails unless its work was done (the rows back and gone again, the
// records there); the undo, redo and recording are parameters, so that a
// test can run a case with work that does nothing and see it fail.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/mainwindow/mainstate.h"

namespace undobench {

using Step = void (*)(Editor& ed);
using Record = void (*)(Editor& ed, int firstRow, int rows);

inline std::unique_ptr<Editor> MakeLadder(int rows) {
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

// The largest delete the undo ring holds, undone and redone: 900 rows
// (9,904 records) as two groups of 450 rows. (Two groups of 500 rows, 11,004
// records, do not fit: the first group is dropped and its undo does nothing.)
inline void UndoRedoDelete900Rows(benchmark::State& state, Step undo, Step redo) {
  auto ed = MakeLadder(3000);
  // Row 100 shows its own device before the delete, that of row 1000 after
  // it and that of row 550 when only one group was undone.
  auto row100 = [&] { return ed->ladder.udtContactCells[0][100].component; };
  const QString kept = row100();
  DeleteRows(*ed, 100, 450, true);
  DeleteRows(*ed, 100, 450, true);
  const QString moved = row100();
  if (moved == kept) {
    state.SkipWithError("the rows were not deleted");
    return;
  }
  for (auto _ : state) {
    undo(*ed);
    undo(*ed);
    const bool restored = row100() == kept;
    redo(*ed);
    redo(*ed);
    if (!restored || row100() != moved) {
      state.SkipWithError("undo or redo did not bring the 900 rows back or take them away again");
      break;
    }
  }
}
inline void RecordDelete900Rows(benchmark::State& state, Record record) {
  auto ed = MakeLadder(3000);
  int32_t records = 0;
  for (auto _ : state) {
    record(*ed, 100, 900);
    state.PauseTiming();
    records = ed->edit.lngUndoPos;
    ResetUndo(*ed);
    state.ResumeTiming();
  }
  state.counters["records"] = records;
  if (records == 0) state.SkipWithError("nothing was recorded");
}
}  // namespace undobench
