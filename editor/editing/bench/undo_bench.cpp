// Undo and redo of the largest row delete the undo ring holds, on a full
// ladder, and its recording (undocases.h).
#include "editor/editing/bench/undocases.h"

namespace {

void Record(Editor& ed, int first, int rows) { RecordDeleteRowsUndo(ed, first, rows); }

void BM_UndoRedoDelete900Rows(benchmark::State& state) { undobench::UndoRedoDelete900Rows(state, Undo, Redo); }
BENCHMARK(BM_UndoRedoDelete900Rows)->Unit(benchmark::kMillisecond);

void BM_RecordDelete900Rows(benchmark::State& state) { undobench::RecordDelete900Rows(state, Record); }
BENCHMARK(BM_RecordDelete900Rows)->Unit(benchmark::kMillisecond);

}  // namespace
