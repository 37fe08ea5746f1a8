// The step-text history: texts follow inserted, deleted, moved and copied
// rows, the dirty row, and undo and redo of both.
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/tests/undofixture.h"
#include "editor/ladderview/viewstate.h"

namespace {

// The tests read and write strRowStepNo directly, so no translation has to run first. Since row r
// is numbered r * 10, a text found in another row tells where it came from: "130" in row 10 was in
// row 13.
class StepTextsTest : public UndoTest {
 protected:
  QString& step(int row) { return ed().prog.strRowStepNo[row]; }
  // Every row r of 0..49 gets the text "r * 10" (row 0 "0").
  void NumberRows() {
    for (int r = 0; r < 50; ++r) step(r) = QString::number(r * 10);
  }
};

// 32767 stands for no dirty row; being the largest 16-bit value, it lies above every real row. The
// reset moves the position back to 0 and does not wipe the entries.
TEST_F(StepTextsTest, ResetClearsTheDirtyRowAndThePosition) {
  ed().view.intFirstDirtyRow = 12;
  edit().intStepTextRingPos = 77;
  edit().intStepTextRing[3] = 5;
  ed().doc.blnPartialParseOK = true;
  ResetStepTextHistory(ed());
  EXPECT_EQ(ed().view.intFirstDirtyRow, 32767);
  EXPECT_EQ(edit().intStepTextRingPos, 0);
  EXPECT_FALSE(ed().doc.blnPartialParseOK);
  EXPECT_EQ(edit().intStepTextRing[3], 5);  // the ring's contents stay
}

// An entry holds the old dirty row, then one number for each saved row, then -1 as its end. Here
// slots 0 to 3 get 30, 20, 0 and 40, and the position rests on the -1 in slot 4, where the next
// entry would begin. The pop goes back four slots and restores both the texts and the dirty row.
TEST_F(StepTextsTest, PushAndPopOneEntry) {
  NumberRows();
  step(3).clear();
  ed().view.intFirstDirtyRow = 30;
  PushStepTexts(ed(), 2, 3, -1);
  EXPECT_EQ(ed().view.intFirstDirtyRow, 2);
  EXPECT_EQ(edit().intStepTextRingPos, 4);
  EXPECT_EQ(edit().intStepTextRing[0], 30);
  EXPECT_EQ(edit().intStepTextRing[1], 20);
  EXPECT_EQ(edit().intStepTextRing[2], 0);  // the empty text
  EXPECT_EQ(edit().intStepTextRing[3], 40);
  EXPECT_EQ(edit().intStepTextRing[4], -1);
  for (int r = 2; r <= 4; ++r) step(r) = QStringLiteral("x");
  PopStepTexts(ed(), 2, 3);
  EXPECT_EQ(step(2), QStringLiteral("20"));
  EXPECT_EQ(step(3), QString());
  EXPECT_EQ(step(4), QStringLiteral("40"));
  EXPECT_EQ(ed().view.intFirstDirtyRow, 30);
  EXPECT_EQ(edit().intStepTextRingPos, 0);
}

// An empty text and "0" are both saved as the number 0. The pop tells them apart by the row: row 0
// gets "0" back, another row gets the empty text.
TEST_F(StepTextsTest, Row0KeepsItsZero) {
  NumberRows();
  PushStepTexts(ed(), 0, 2, -1);
  step(0).clear();
  step(1).clear();
  PopStepTexts(ed(), 0, 2);
  EXPECT_EQ(step(0), QStringLiteral("0"));
  EXPECT_EQ(step(1), QStringLiteral("10"));
  // Any other row whose saved number is 0 gets the empty text.
  step(5) = QStringLiteral("0");
  PushStepTexts(ed(), 5, 1, -1);
  PopStepTexts(ed(), 5, 1);
  EXPECT_EQ(step(5), QString());
}

// Slots run from 0 to 5000, so the ring has 5001. An entry for two rows takes three slots: 4999 +
// 3 - 5001 = 1. The pop wraps the other way, from 1 back to 4999.
TEST_F(StepTextsTest, TheRingWrapsAt5000) {
  NumberRows();
  edit().intStepTextRingPos = 4999;
  PushStepTexts(ed(), 7, 2, -1);  // slots 4999, 5000, 0; -1 in 1
  EXPECT_EQ(edit().intStepTextRingPos, 1);
  EXPECT_EQ(edit().intStepTextRing[5000], 70);
  EXPECT_EQ(edit().intStepTextRing[0], 80);
  step(7).clear();
  step(8).clear();
  PopStepTexts(ed(), 7, 2);
  EXPECT_EQ(step(7), QStringLiteral("70"));
  EXPECT_EQ(step(8), QStringLiteral("80"));
  EXPECT_EQ(edit().intStepTextRingPos, 4999);
}

// No row was dirty before the deletion, so undo must bring back 32767 and not leave row 40 marked.
TEST_F(StepTextsTest, AContactInRow40MarksItDirtyAndUndoClearsIt) {
  DrawSample();
  NumberRows();
  ScrollTo(30);
  CursorAt(1, 40);
  DeleteCellWithUndo(ed());
  EXPECT_EQ(ed().view.intFirstDirtyRow, 40);
  Undo(ed());
  EXPECT_EQ(ed().view.intFirstDirtyRow, 32767);
  Redo(ed());
  EXPECT_EQ(ed().view.intFirstDirtyRow, 40);
}

// Row 13's text moves up to row 10 and row 23's to row 20. The texts of the three deleted rows are
// then gone from the array, so undo has to take them from the ring.
TEST_F(StepTextsTest, DeletingRows10To12MovesTheTextsUpAndUndoPutsThemBack) {
  DrawSample();
  NumberRows();
  ASSERT_TRUE(DeleteRows(ed(), 10, 3, true));
  EXPECT_EQ(step(10), QStringLiteral("130"));
  EXPECT_EQ(step(20), QStringLiteral("230"));
  EXPECT_EQ(ed().view.intFirstDirtyRow, 10);
  Undo(ed());
  for (int r = 0; r < 50; ++r) EXPECT_EQ(step(r), QString::number(r * 10)) << r;
  EXPECT_EQ(ed().view.intFirstDirtyRow, 32767);
  Redo(ed());
  EXPECT_EQ(step(10), QStringLiteral("130"));
}

// The opened rows 20 to 23 have no step number yet. Old row 20 is now row 24, and old row 26 is
// row 30.
TEST_F(StepTextsTest, Inserting4RowsAtRow20) {
  DrawSample();
  NumberRows();
  ASSERT_TRUE(InsertRows(ed(), 0, 20, 4, true));
  for (int r = 20; r < 24; ++r) EXPECT_EQ(step(r), QString()) << r;
  EXPECT_EQ(step(24), QStringLiteral("200"));
  EXPECT_EQ(step(30), QStringLiteral("260"));
  Undo(ed());
  for (int r = 0; r < 50; ++r) EXPECT_EQ(step(r), QString::number(r * 10)) << r;
}

// Rows 10 to 12 move in front of row 3. Old rows 3 to 9 go down by three, and row 13 keeps its
// place because as many rows were removed above it as were inserted. Row 3, the first of the moved
// rows, has an empty text until undo.
TEST_F(StepTextsTest, MovedRowsTakeTheirTextsAlongAndBack) {
  DrawSample();
  NumberRows();
  LineMark(10, 12);
  CursorAt(0, 3);
  MoveMarkedLines(ed(), true);
  EXPECT_EQ(step(3), QString());
  EXPECT_EQ(step(6), QStringLiteral("30"));
  EXPECT_EQ(step(12), QStringLiteral("90"));
  EXPECT_EQ(step(13), QStringLiteral("130"));
  Undo(ed());
  for (int r = 0; r < 50; ++r) EXPECT_EQ(step(r), QString::number(r * 10)) << r;
}

TEST_F(StepTextsTest, ACopyPastRow8232IsOverRangeAndChangesNothing) {
  DrawSample();
  NumberRows();
  // 8230 rows and the 5 of the record make 8235, which is past 8232.
  ed().ladder.intLadderLength = 8230;
  const int16_t pos = edit().intStepTextRingPos;
  // An "@Z" record of 5 rows at the position, notified.
  typUndoRecord& r = rec(edit().lngUndoPos);
  r.intGroup = 0;
  r.strCode = QStringLiteral("@Z");
  r.intKind = 5;
  r.intRow = 10;
  ShiftRowStepTexts(ed(), 10);
  EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Over range!")});
  EXPECT_EQ(boxes_.boxes[0].Icon(), 48);
  EXPECT_EQ(edit().intStepTextRingPos, pos);
  for (int k = 0; k < 50; ++k) EXPECT_EQ(step(k), QString::number(k * 10)) << k;
}

// With the position at 0, a one-row entry would have its text number in slot 5000. The -1 there
// means that nothing was saved, so the pop leaves the text, the position and the dirty row as they
// are.
TEST_F(StepTextsTest, AnEntryNeverWrittenRestoresNothing) {
  NumberRows();
  ed().view.intFirstDirtyRow = 9;
  edit().intStepTextRing[5000] = -1;
  edit().intStepTextRingPos = 0;
  PopStepTexts(ed(), 3, 1);
  EXPECT_EQ(step(3), QStringLiteral("30"));
  EXPECT_EQ(edit().intStepTextRingPos, 0);
  EXPECT_EQ(ed().view.intFirstDirtyRow, 9);
}

}  // namespace
