// The undo ring: slot arithmetic, group numbers, boundaries, enable states,
// action texts and tips, the capacity question and its faults.
#include "editor/core/ladder.h"
#include "editor/editing/blockshift.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/tests/undofixture.h"
#include "editor/ladderview/viewstate.h"
#include "platform/tests/scriptedsink.h"

namespace {

// One contact edit of the cell (column, row): recorded, then written.
void CellEdit(Editor& ed, int column, int row, const QString& text) {
  RecordCellUndo(ed, static_cast<int16_t>(column), static_cast<int16_t>(row));
  typLadderCell& c = ed.ladder.udtContactCells[column][row];
  c.code = 'A';
  c.component = text;
  CloseUndoGroup(ed);
}

TEST_F(UndoTest, SlotArithmeticWrapsAtTheEndOfTheRing) {
  edit().lngUndoPos = 1;
  EXPECT_EQ(UndoSlotAt(ed(), -3), 9999);
  EXPECT_EQ(UndoSlotAt(ed(), 10000), 0);
  EXPECT_EQ(UndoSlotAt(ed(), 2), 3);
  edit().lngUndoPos = 0;
  EXPECT_EQ(PrevUndoSlot(ed()), 10000);
  EXPECT_EQ(StepUndoBack(ed()), 10000);
  EXPECT_EQ(AdvanceUndoSlot(ed(), false), 0);
  EXPECT_EQ(edit().lngUndoPos, 0);
}

TEST_F(UndoTest, GroupCounterRunsFrom0To1000AndBack) {
  edit().intUndoGroup = 1000;
  NextUndoGroup(ed());
  EXPECT_EQ(edit().intUndoGroup, 0);
  PrevUndoGroup(ed());
  EXPECT_EQ(edit().intUndoGroup, 1000);
  // The first group after a reset gets 0, the 1,001st 1000, the 1,002nd 0.
  DrawSample();
  ResetUndo(ed());
  for (int i = 0; i < 1002; ++i) CellEdit(ed(), i % 10, 49, QStringLiteral("M%1").arg(i));
  EXPECT_EQ(rec(0).intGroup, 0);
  EXPECT_EQ(rec(1000).intGroup, 1000);
  EXPECT_EQ(rec(1001).intGroup, 0);
  EXPECT_EQ(rec(1002).intGroup, -1);
}

TEST_F(UndoTest, ResetEmptiesTheRingAndDisablesEverything) {
  DrawSample();
  CellEdit(ed(), 1, 0, QStringLiteral("M1"));
  ed().view.blnPasteReady = true;
  ResetUndo(ed());
  EXPECT_EQ(edit().lngUndoPos, 0);
  EXPECT_EQ(edit().intUndoGroup, 0);
  EXPECT_EQ(rec(0).intGroup, -1);
  EXPECT_TRUE(rec(0).strCode.isEmpty());
  EXPECT_FALSE(ed().view.blnPasteReady);
  EXPECT_FALSE(fwd_->undoMenu || fwd_->redoMenu || fwd_->undoButton || fwd_->redoButton);
}

TEST_F(UndoTest, AfterResetUndoDoesNothingAndRedoOnlyEnablesTheUndoButton) {
  DrawSample();
  const EditorSnapshot before = Snap();
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_FALSE(fwd_->undoButton);
  Redo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_TRUE(fwd_->undoButton);
  EXPECT_FALSE(fwd_->undoMenu);
  EXPECT_FALSE(fwd_->redoMenu);
  EXPECT_EQ(edit().lngUndoPos, 0);
}

TEST_F(UndoTest, MenuAndButtonStatesOfOneActionUndoneAndRedone) {
  DrawSample();
  const EditorSnapshot before = Snap();
  CellEdit(ed(), 2, 1, QStringLiteral("M9"));
  const EditorSnapshot after = Snap();
  EXPECT_TRUE(fwd_->undoMenu);
  EXPECT_TRUE(fwd_->undoButton);
  EXPECT_FALSE(fwd_->redoMenu);
  EXPECT_FALSE(fwd_->redoButton);
  EXPECT_EQ(edit().lngUndoPos, 1);
  EXPECT_EQ(rec(1).intGroup, -1);

  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_EQ(edit().lngUndoPos, 0);  // back on the group's first record
  EXPECT_FALSE(fwd_->undoMenu);     // the group was number 0
  EXPECT_FALSE(fwd_->undoButton);   // the slot before is empty
  EXPECT_TRUE(fwd_->redoMenu);
  EXPECT_TRUE(fwd_->redoButton);

  Redo(ed());
  EXPECT_SNAP(Snap(), after);
  EXPECT_EQ(edit().lngUndoPos, 1);
  EXPECT_FALSE(fwd_->redoButton);
  EXPECT_TRUE(fwd_->undoButton);
  EXPECT_TRUE(fwd_->traces.isEmpty()) << fwd_->traces.join(u'\n').toStdString();
}

TEST_F(UndoTest, UndoTwiceThenANewEditDropsTheRedoTail) {
  DrawSample();
  CellEdit(ed(), 1, 0, QStringLiteral("M1"));
  CellEdit(ed(), 1, 1, QStringLiteral("M2"));
  Undo(ed());
  Undo(ed());
  EXPECT_EQ(edit().lngUndoPos, 0);
  CellEdit(ed(), 1, 4, QStringLiteral("M3"));
  EXPECT_EQ(rec(0).strText, QStringLiteral("X2"));  // the saved text of (1, 4)
  EXPECT_EQ(rec(1).intGroup, -1);                    // the stale record ahead was cleared
  const EditorSnapshot now = Snap();
  Redo(ed());
  EXPECT_SNAP(Snap(), now);
  EXPECT_TRUE(fwd_->redoMenu);  // stays enabled, Redo finds nothing
}

TEST_F(UndoTest, AGroupWrapsAroundSlot10000) {
  DrawSample();
  edit().lngUndoPos = 9999;
  const EditorSnapshot before = Snap();
  // Three cells of row 5 cleared: 5 records in slots 9999, 10000, 0, 1, 2.
  ASSERT_TRUE(RecordAreaUndo(ed(), QStringLiteral("O"), 0, 5, 2, 5));
  for (int c = 0; c <= 2; ++c) cell(c, 5) = typLadderCell{};
  const EditorSnapshot after = Snap();
  EXPECT_EQ(edit().lngUndoPos, 3);
  EXPECT_EQ(rec(9999).strCode, QStringLiteral("@O"));
  EXPECT_EQ(rec(2).strCode, QStringLiteral("@O"));
  EXPECT_EQ(rec(2).strCount, QStringLiteral("3"));
  Undo(ed());
  EXPECT_SNAP(Snap(), before);
  EXPECT_EQ(edit().lngUndoPos, 9999);
  Redo(ed());
  EXPECT_SNAP(Snap(), after);
  EXPECT_EQ(edit().lngUndoPos, 3);
}

TEST_F(UndoTest, ActionTextsAndTips) {
  DrawSample();
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo"));
  EXPECT_EQ(RedoButtonTip(ed()), QStringLiteral("Redo"));
  CellEdit(ed(), 1, 0, QStringLiteral("M1"));
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo Contact"));
  Undo(ed());
  EXPECT_EQ(RedoButtonTip(ed()), QStringLiteral("Redo Contact"));
  EXPECT_EQ(UndoButtonTip(ed(), true), QStringLiteral("Undo Contact"));
  Redo(ed());

  // A jump-tag compound (Tidy Net) has no text of its own: "Undo ".
  CursorAt(0, 20);
  MarkJumpTagGroup(ed(), 1);
  ASSERT_TRUE(RecordAreaUndo(ed(), QStringLiteral("O"), 0, 20, 10, 21));
  MarkJumpTagGroup(ed(), 9);
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo "));

  struct Case {
    const char* code;
    QString text;
  };
  const Case cases[] = {
      {"@B", "Backspace"},      {"@C", "Net Comment"},     {"@D", "Delete a row"},
      {"@d", "Delete"},         {"@E", "Enter"},           {"@H", "Contact H"},
      {"@I", "Insert a row"},   {"@L", "Shift Left"},      {"@M", "Move Mark Area"},
      {"@md", "Drag & Drop"},   {"@N", "Edit Component Infomation"}, {"@O", "Overwrite"},
      {"@P", "Replace All"},    {"@Q", "File Register"},   {"@R", "Shift Right"},
      {"@r", "Insert a Horizontal Line"}, {"@S", "Replace"}, {"@t", "Tidy Net"},
      {"@U", "Resource Usage Status..."}, {"@V", "Vertical Line (branch)"},
      {"@W", "Component Edit"}, {"@Z", "Copy"},            {"@n+", ""},
      {"", ""},                 {"#O", ""},
  };
  for (const Case& c : cases) {
    rec(5000).strCode = QString::fromLatin1(c.code);
    EXPECT_EQ(UndoActionText(ed(), 5000), c.text) << c.code;
  }
  // "F": a coil into an empty output cell or a changed coil reads
  // "Output", everything else "Applied Instruction".
  rec(5000).strCode = QStringLiteral("@F");
  rec(5000).intRow = 0;  // row 0 holds a coil
  rec(5000).intKind = 0;
  EXPECT_EQ(UndoActionText(ed(), 5000), QStringLiteral("Output"));
  rec(5000).intKind = 'O';
  EXPECT_EQ(UndoActionText(ed(), 5000), QStringLiteral("Output"));
  rec(5000).intKind = 'U';
  EXPECT_EQ(UndoActionText(ed(), 5000), QStringLiteral("Applied Instruction"));
  rec(5000).intRow = 2;  // a function box
  rec(5000).intKind = 0;
  EXPECT_EQ(UndoActionText(ed(), 5000), QStringLiteral("Applied Instruction"));
}

TEST_F(UndoTest, AJumpTagOperationThatRecordedNothingLeavesNoGroup) {
  DrawSample();
  CellEdit(ed(), 1, 0, QStringLiteral("M1"));
  const int32_t pos = edit().lngUndoPos;
  CursorAt(0, 20);
  MarkJumpTagGroup(ed(), 1);
  MarkJumpTagGroup(ed(), 9);
  EXPECT_EQ(edit().lngUndoPos, pos);
  EXPECT_EQ(rec(pos).intGroup, -1);
  EXPECT_EQ(UndoButtonTip(ed(), false), QStringLiteral("Undo Contact"));
  // With nothing before it, Undo is disabled again.
  ResetUndo(ed());
  MarkJumpTagGroup(ed(), 1);
  EXPECT_TRUE(fwd_->undoButton);
  MarkJumpTagGroup(ed(), 9);
  EXPECT_FALSE(fwd_->undoButton);
  EXPECT_FALSE(fwd_->undoMenu);
  EXPECT_EQ(edit().lngUndoPos, 0);
}

TEST_F(UndoTest, RedoOfAnUnknownLetterIsReported) {
  DrawSample();
  rec(0).intGroup = 0;
  rec(0).strCode = QStringLiteral("@Q");
  const EditorSnapshot before = Snap();
  Redo(ed());
  // The grid is unchanged (the step texts were replayed before the letter
  // was looked at).
  EXPECT_TRUE(Snap().grid == before.grid);
  ASSERT_EQ(fwd_->traces.size(), 1);
  EXPECT_EQ(fwd_->traces[0], QStringLiteral("Redo(), @Q"));
}

// ---- Capacity ----------------------------------------------------------------

TEST_F(UndoTest, RecordCountsOfTheGrowingGroups) {
  EXPECT_EQ(UndoRecordsForDeleteRows(5), 57);
  EXPECT_EQ(UndoRecordsForDeleteRows(908), 9990);
  EXPECT_FALSE(UndoRecordsFit(UndoRecordsForDeleteRows(909)));
  EXPECT_FALSE(UndoRecordsFit(UndoRecordsForPastedRows(909)));
  EXPECT_TRUE(UndoRecordsFit(10000));
  EXPECT_FALSE(UndoRecordsFit(10001));
  DrawSample();
  // A comment row inside the area: "O" saves its 10 contact cells too,
  // "d" only its output cell.
  EXPECT_EQ(UndoRecordsForArea(ed(), QStringLiteral("O"), 8, 2, 10, 3), 2 + 3 + 11);
  EXPECT_EQ(UndoRecordsForArea(ed(), QStringLiteral("d"), 8, 2, 10, 3), 2 + 3 + 1);
}

TEST_F(UndoTest, A100By101BlockOverwriteAsks8490) {
  DrawSample();
  ed().ladder.intLadderLength = 3000;
  BlockMark(0, 0, 9, 1009);  // 10 x 1,010 = 10,100 cells
  CursorAt(0, 0);
  CellEdit(ed(), 5, 45, QStringLiteral("M3"));
  const int32_t pos = edit().lngUndoPos;

  boxes_.Answer(2);  // Cancel: nothing happens
  const EditorSnapshot before = TakeSnapshot(ed(), 1200);
  view().intRowOffset = 0;
  ed().ladder.intMarkRowFrom = 0;
  CursorAt(0, 14);
  OverwriteBlockAtCursor(ed());
  ASSERT_EQ(Boxes(), QStringList{QStringLiteral("Can't Undo! Are you Sure?")});
  EXPECT_EQ(msgbox::ButtonsOf(boxes_.boxes[0]), 1);
  EXPECT_SNAP(TakeSnapshot(ed(), 1200), before);
  EXPECT_EQ(edit().lngUndoPos, pos);

  boxes_.Answer(1);  // OK: done without undo; the older history is gone
  OverwriteBlockAtCursor(ed());
  EXPECT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(cell(0, 14).component, QStringLiteral("X0"));
  EXPECT_EQ(edit().lngUndoPos, 0);
  EXPECT_EQ(rec(PrevUndoSlot(ed())).intGroup, -1);
  const EditorSnapshot done = TakeSnapshot(ed(), 1200);
  Undo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), 1200), done);
}

TEST_F(UndoTest, AreasOf9999CellsAskWhile9998CellsFitAndUndo) {
  DrawSample();
  ed().ladder.intLadderLength = 6000;
  // 9 x 1,111 = 9,999 cells: 10,001 records would sweep the group's own
  // first record.
  BlockMark(0, 0, 8, 1110);
  CursorAt(0, 0);
  boxes_.Answer(2);
  EXPECT_FALSE(RecordBlockClearUndo(ed(), true));
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(edit().lngUndoPos, 0);

  // 2 x 4,999 = 9,998 cells: 10,000 records, undone in full.
  for (int r = 0; r < 4999; ++r) {
    cell(0, r).code = 'A';
    cell(0, r).component = QStringLiteral("X%1").arg(r % 8);
    cell(1, r).code = 'B';
    cell(1, r).component = QStringLiteral("M%1").arg(r);
  }
  edit().lngUndoPos = 7000;  // the group wraps, too
  BlockMark(0, 0, 1, 4998);
  const EditorSnapshot before = TakeSnapshot(ed(), 5000);
  ASSERT_TRUE(RecordBlockClearUndo(ed(), true));
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(edit().lngUndoPos, (7000 + 10000) % 10001);
  ClearBlockCells(ed());
  EXPECT_EQ(cell(1, 4998).code, 0);
  const EditorSnapshot after = TakeSnapshot(ed(), 5000);
  Undo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), 5000), before);
  EXPECT_EQ(edit().lngUndoPos, 7000);
  Redo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), 5000), after);
}

TEST_F(UndoTest, ADeleteOfMoreThan908RowsAsksAndOkEmptiesTheHistory) {
  DrawSample();
  ed().ladder.intLadderLength = 2000;
  CellEdit(ed(), 5, 45, QStringLiteral("M3"));
  boxes_.Answer(2);
  EXPECT_FALSE(DeleteRows(ed(), 10, 909, true));
  EXPECT_EQ(ed().ladder.intLadderLength, 2000);
  EXPECT_EQ(boxes_.boxes.size(), 1);

  // 908 rows fit: no question, undone in full.
  const EditorSnapshot before = TakeSnapshot(ed(), 1200);
  EXPECT_TRUE(DeleteRows(ed(), 10, 908, true));
  EXPECT_EQ(boxes_.boxes.size(), 1);
  Undo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), 1200), before);

  boxes_.Answer(1);
  EXPECT_TRUE(DeleteRows(ed(), 10, 909, true));
  EXPECT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(ed().ladder.intLadderLength, 2000 - 909);
  // Older records would point at moved rows: the history is empty.
  EXPECT_EQ(rec(PrevUndoSlot(ed())).intGroup, -1);
  EXPECT_FALSE(fwd_->undoButton);
  const EditorSnapshot done = TakeSnapshot(ed(), 1200);
  Undo(ed());
  EXPECT_SNAP(TakeSnapshot(ed(), 1200), done);
}

TEST_F(UndoTest, RecordersNeverWriteAGroupLargerThanTheRing) {
  DrawSample();
  CellEdit(ed(), 5, 45, QStringLiteral("M3"));
  // A delete recorded without the question (a caller that did not ask).
  ed().ladder.intLadderLength = 2000;
  EXPECT_TRUE(RecordDeleteRowsUndo(ed(), 10, 950));
  EXPECT_EQ(edit().lngUndoPos, 0);
  EXPECT_EQ(rec(PrevUndoSlot(ed())).intGroup, -1);
  // An import of 909 rows from the row buffer.
  CellEdit(ed(), 5, 45, QStringLiteral("M4"));
  edit().udtRowBufContacts.assign(909, {});
  edit().udtRowBufOcf.assign(909, {});
  EXPECT_FALSE(RecordPastedRowsUndo(ed(), 0, 20, 909));
  EXPECT_EQ(edit().lngUndoPos, 0);
  EXPECT_EQ(rec(PrevUndoSlot(ed())).intGroup, -1);
}

TEST_F(UndoTest, ImportOf909RowsAsksTheQuestion) {
  DrawSample();
  edit().udtRowBufContacts.assign(909, {});
  edit().udtRowBufOcf.assign(909, {});
  for (auto& row : edit().udtRowBufContacts) row[0].code = 'A';
  edit().intRowBufCount = 909;
  CursorAt(0, 5);
  boxes_.Answer(2);
  const EditorSnapshot before = TakeSnapshot(ed(), 1000);
  ImportRows(ed());
  EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Can't Undo! Are you Sure?")});
  EXPECT_SNAP(TakeSnapshot(ed(), 1000), before);
}

TEST_F(UndoTest, AfterUndoStepPlacesTheCursor) {
  DrawSample();
  ed().ladder.intLadderLength = 200;
  view().blnWindowLoaded = true;
  GetNewVScrollBar_Max(ed());
  SetVScroll1Value(ed(), 50);
  ASSERT_EQ(view().intRowOffset, 50);
  struct Case {
    int row, col;
    int cursorRow;  // expected screen row
    int offset;     // expected pane offset afterwards
  } cases[] = {
      {55, 3, 5, 50},    // on screen
      {40, 4, 0, 50},    // above the pane: screen row 0, no scroll
      {90, 2, 0, 50},    // 36 or more rows below: screen row 0, no scroll
      {75, 10, -1, -1},  // 25 rows below (beyond the 20 shown): GotoLadderCell scrolls
  };
  for (const Case& c : cases) {
    SetVScroll1Value(ed(), 50);
    rec(edit().lngUndoPos).intRow = static_cast<int16_t>(c.row);
    rec(edit().lngUndoPos).intCol = static_cast<int16_t>(c.col);
    AfterUndoStep(ed());
    if (c.cursorRow >= 0) {
      EXPECT_EQ(view().intCursorRow, c.cursorRow) << c.row;
      EXPECT_EQ(view().intRowOffset, c.offset) << c.row;
      EXPECT_EQ(view().intCursorCol, c.col) << c.row;
    } else {
      EXPECT_EQ(view().intRowOffset + view().intCursorRow, c.row);
      EXPECT_EQ(view().intCursorCol, c.col);
    }
  }
}

}  // namespace
