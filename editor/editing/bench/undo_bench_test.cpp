// undo_bench fails when its work is taken away: an undo or redo that does
// nothing, or a recording that records nothing; with the real work both
// cases pass.
#include <gtest/gtest.h>

#include "editor/editing/bench/undocases.h"
#include "platform/tests/benchcase.h"

namespace {

void NoStep(Editor&) {}
void NoRecord(Editor&, int, int) {}
void Record(Editor& ed, int first, int rows) { RecordDeleteRowsUndo(ed, first, rows); }

TEST(UndoBench, FailsWithoutItsWork) {
  using namespace undobench;
  const char* kUndone = "undo or redo did not bring the 900 rows back or take them away again";
  EXPECT_EQ(bench::RunCase("NoUndo", [](benchmark::State& s) { UndoRedoDelete900Rows(s, NoStep, Redo); }).error, kUndone);
  EXPECT_EQ(bench::RunCase("NoRedo", [](benchmark::State& s) { UndoRedoDelete900Rows(s, Undo, NoStep); }).error, kUndone);
  const bench::CaseReport real =
      bench::RunCase("UndoRedo", [](benchmark::State& s) { UndoRedoDelete900Rows(s, Undo, Redo); }, 2);
  EXPECT_FALSE(real.failed) << real.error;

  EXPECT_EQ(bench::RunCase("NoRecord", [](benchmark::State& s) { RecordDelete900Rows(s, NoRecord); }).error,
            "nothing was recorded");
  EXPECT_FALSE(bench::RunCase("Record", [](benchmark::State& s) { RecordDelete900Rows(s, Record); }).failed);
}

}  // namespace
