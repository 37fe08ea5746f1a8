// Undo kinds of cells, branches, comment rows and rows: "A", "F", "S", "V",
// "B", "H", "C", "I", "D", "M", "L", "R" and "r".
#include "editor/core/gridcells.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/startup_state.h"
#include "editor/editing/blockshift.h"
#include "editor/editing/editstate.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowcopy.h"
#include "editor/editing/rowops.h"
#include "editor/editing/steptexts.h"
#include "editor/editing/undo.h"
#include "editor/editing/undo_internal.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/core/roles.h"

using namespace undo_internal;

namespace {

// RedoShift compares the stored text with "True", so these words can't be changed here alone.
QString BoolText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// "@" + letter at the position, then close: advance, empty slot, next group.
void FinishOneRecordGroup(Editor& ed) {
  Advance(ed);
  Cur(ed).intGroup = -1;
  NextUndoGroup(ed);
}

// Copies, unlike the swaps below: the record keeps its content, so a later undo of the same group
// finds it unchanged.
void AssignCellFromRecord(Editor& ed, const typUndoRecord& r) {
  if (typLadderCell* c = GridCellAt(ed, r.intCol, r.intRow)) {
    c->code = r.intKind;
    c->component = r.strText;
    c->downLink = r.intDown;
    c->upLink = r.intUp;
  }
}

void AssignOcfFromRecord(Editor& ed, const typUndoRecord& r) {
  if (typLadderRow* o = GridOcfAt(ed, r.intRow)) {
    o->code = r.intKind;
    o->operand = r.strText;
    o->instruction = r.strText2;
    o->downLink = r.intDown;
    o->upLink = r.intUp;
  }
}

void SetRowContacts(Editor& ed, int row, const typLadderCell& cell) {
  for (int c = 0; c < kLadderColumns; ++c)
    if (typLadderCell* p = GridCellAt(ed, c, row)) *p = cell;
}

}  // namespace

// ---- Swaps -----------------------------------------------------------------

void SwapCellText(Editor& ed, int16_t column, int16_t row) {
  // The links are left alone, since the "A" and "S" records hold code and text. The exchange puts
  // the grid's content into the record, so the same call serves undo and then redo.
  typUndoRecord& r = Cur(ed);
  if (typLadderCell* c = GridCellAt(ed, column, row)) {
    std::swap(c->code, r.intKind);
    std::swap(c->component, r.strText);
  }
}

void SwapOcfText(Editor& ed, int16_t row) {
  typUndoRecord& r = Cur(ed);
  if (typLadderRow* o = GridOcfAt(ed, row)) {
    std::swap(o->code, r.intKind);
    std::swap(o->operand, r.strText);
    std::swap(o->instruction, r.strText2);
  }
}

void SwapCellLinks(Editor& ed, int16_t column, int16_t row) {
  typUndoRecord& r = Cur(ed);
  // A vertical line is stored twice, as downLink of this cell and as upLink of the cell below.
  // Both halves are swapped so that the two ends agree; where there is no row below, the second
  // half is skipped.
  if (typLadderCell* c = GridCellAt(ed, column, row)) std::swap(c->downLink, r.intDown);
  if (typLadderCell* c = GridCellAt(ed, column, row + 1)) std::swap(c->upLink, r.intUp);
}

void SwapOcfLinks(Editor& ed, int16_t row) {
  typUndoRecord& r = Cur(ed);
  if (typLadderRow* o = GridOcfAt(ed, row)) std::swap(o->downLink, r.intDown);
  if (typLadderRow* o = GridOcfAt(ed, row + 1)) std::swap(o->upLink, r.intUp);
}

void SwapNetCommentOcf(Editor& ed, int16_t row) { SwapOcfText(ed, row); }

// ---- Full records ------------------------------------------------------------

void RecordCellFull(Editor& ed, int16_t column, int16_t row) {
  // Neither checks for room nor advances: the caller must have made room with GuardRecords and can
  // still change the code of the record, as RecordDeleteRowsUndo does.
  if (column == 10) {
    RecordOcfFull(ed, row);
    return;
  }
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@A"), row, column);
  if (const typLadderCell* c = GridCellAt(ed, column, row)) {
    r.intKind = c->code;
    r.strText = c->component;
    r.intDown = c->downLink;
    r.intUp = c->upLink;
  } else {
    r.intKind = r.intDown = r.intUp = 0;
  }
}

void RecordOcfFull(Editor& ed, int16_t row) {
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@F"), row, 10);
  if (const typLadderRow* o = GridOcfAt(ed, row)) {
    r.intKind = o->code;
    r.strText = o->operand;
    r.strText2 = o->instruction;
    r.intDown = o->downLink;
    r.intUp = o->upLink;
  } else {
    r.intKind = r.intDown = r.intUp = 0;
  }
}

// ---- "A" contact cell, "F" output cell, "S" one replace ------------------------

void RecordCellUndo(Editor& ed, int16_t column, int16_t row) {
  if (column == 10) {
    RecordOcfUndo(ed, row);
    return;
  }
  if (!GuardRecords(ed, 1)) return;
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@A"), row, column);
  const typLadderCell* c = GridCellAt(ed, column, row);
  r.intKind = c ? c->code : 0;
  r.strText = c ? c->component : QString();
  // The position stays on the record, which lets RecordReplaceUndo change its letter before the
  // group is closed.
  Notify(ed, row);
}

void RecordOcfUndoFrom(Editor& ed, int16_t row, const typLadderRow& cell) {
  if (!GuardRecords(ed, 1)) return;
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@F"), row, 10);
  r.intKind = cell.code;
  r.strText = cell.operand;
  // An output cell with code 0 is recorded without its second text, so undo doesn't bring back a
  // leftover instruction in an empty cell.
  r.strText2 = cell.code != 0 ? cell.instruction : QString();
  Notify(ed, row);
}

void RecordOcfUndo(Editor& ed, int16_t row) {
  const typLadderRow* o = GridOcfAt(ed, row);
  RecordOcfUndoFrom(ed, row, o ? *o : typLadderRow{});
}

void RecordReplaceUndo(Editor& ed) {
  // Checked here as well as in the recorders called below, because the code is rewritten at the
  // end: had nothing been recorded, "@S" would land in a slot that isn't this edit's.
  if (!GuardRecords(ed, 1)) return;
  const int16_t row = CursorGridRow(ed);
  if (ed.view.intCursorCol == 10)
    RecordOcfUndo(ed, row);
  else
    RecordCellUndo(ed, ed.view.intCursorCol, row);
  Cur(ed).strCode = QStringLiteral("@S");
  CloseUndoGroup(ed);
}

void UndoCellEdit(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  // The position stays on this record, which now holds the undone content. RedoCellEdit therefore
  // starts from the same slot, swaps again and then steps past it.
  SwapCellText(ed, r.intCol, r.intRow);
  AfterUndoStep(ed);
  PrevUndoGroup(ed);
}

void RedoCellEdit(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  SwapCellText(ed, r.intCol, r.intRow);
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

void UndoOcfEdit(Editor& ed) {
  SwapOcfText(ed, Cur(ed).intRow);
  AfterUndoStep(ed);
  PrevUndoGroup(ed);
}

void RedoOcfEdit(Editor& ed) {
  SwapOcfText(ed, Cur(ed).intRow);
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

void UndoReplace(Editor& ed) {
  if (Cur(ed).intCol == 10)
    UndoOcfEdit(ed);
  else
    UndoCellEdit(ed);
}

void RedoReplace(Editor& ed) {
  if (Cur(ed).intCol == 10)
    RedoOcfEdit(ed);
  else
    RedoCellEdit(ed);
}

// ---- "V" branch line ---------------------------------------------------------

void RecordBranchUndo(Editor& ed, int16_t column, int16_t row) {
  if (!GuardRecords(ed, 1)) return;
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@V"), row, column);
  r.intKind = 'V';
  // Saves both halves of the line below the cell, its own downLink and the upLink of the cell
  // under it, in the fields that SwapOcfLinks and SwapCellLinks exchange. Where there is no row
  // below, the second half is recorded as 0.
  if (column == 10) {
    const typLadderRow* o = GridOcfAt(ed, row);
    const typLadderRow* below = GridOcfAt(ed, row + 1);
    r.intDown = o ? o->downLink : 0;
    r.intUp = below ? below->upLink : 0;
  } else {
    const typLadderCell* c = GridCellAt(ed, column, row);
    const typLadderCell* below = GridCellAt(ed, column, row + 1);
    r.intDown = c ? c->downLink : 0;
    r.intUp = below ? below->upLink : 0;
  }
  Notify(ed, row);
  FinishOneRecordGroup(ed);
}

namespace {

// Undo and redo of a branch both swap the recorded links with the cell's.
void SwapRecordedBranchLinks(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  if (r.intCol == 10)
    SwapOcfLinks(ed, r.intRow);
  else
    SwapCellLinks(ed, r.intCol, r.intRow);
  AfterUndoStep(ed);
}

}  // namespace

void UndoBranch(Editor& ed) {
  SwapRecordedBranchLinks(ed);
  PrevUndoGroup(ed);
}

void RedoBranch(Editor& ed) {
  SwapRecordedBranchLinks(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "B" Backspace -------------------------------------------------------------

void RecordBackspaceUndo(Editor& ed, int16_t column, int16_t row, int16_t count) {
  if (!GuardRecords(ed, 1)) return;
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@B"), row, column);
  r.strCount = QString::number(count);
  // The cell left of the given column is the one that gets deleted, so its content can't be
  // recovered from the grid. The others are merely pulled left, and their count is enough to push
  // them back.
  const typLadderCell* c = GridCellAt(ed, column - 1, row);
  r.intKind = c ? c->code : 0;
  r.strText = c ? c->component : QString();
  Notify(ed, row);
  FinishOneRecordGroup(ed);
}

void UndoBackspace(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const int column = r.intCol;
  const int row = r.intRow;
  const int count = CountOf(r);
  // Moves the cells back to the right, starting at the far end so that a cell is read before it is
  // overwritten. With column 4 and count 2, cell 5 takes cell 4, cell 4 takes cell 3, and cell 3
  // then comes from the record. The start is held at the last contact column.
  for (int i = std::min(column + count - 1, kLadderColumns - 1); i >= column; --i) {
    typLadderCell* to = GridCellAt(ed, i, row);
    const typLadderCell* from = GridCellAt(ed, i - 1, row);
    if (to && from) {
      to->code = from->code;
      to->component = from->component;
    }
  }
  if (typLadderCell* c = GridCellAt(ed, column - 1, row)) {
    c->code = r.intKind;
    c->component = r.strText;
  }
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoBackspace(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  // Carries out the deletion again without reading the saved content, which stays in the record
  // for the next undo.
  DeleteCellPullLeft(ed, r.intCol, r.intRow, false);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "H" row filled with lines -------------------------------------------------------

void RecordLineFillUndo(Editor& ed, int16_t step, int16_t column, int16_t row) {
  UndoWork& w = ed.edit.udtUndoWork;
  if (step == 1) {
    BeginOpenGroup(ed, kOpenLineFill);
    // The group has no separate opening record: step 3 turns the record of the first filled cell
    // into it, and this is the slot it will look up. Three filled cells take four slots, the
    // fourth being the closing "@H".
    w.lngFillFirst = ed.edit.lngUndoPos;
    w.intFillCount = 0;
  } else if (step == 2) {
    if (!GuardRecords(ed, 1)) return;
    typUndoRecord& r = StartRecord(ed, QString(), row, column);
    r.intKind = 0;
    Advance(ed);
    ++w.intFillCount;
  } else if (step == 3) {
    // Without a filled cell the remembered slot isn't this group's, so nothing may be written to
    // it.
    if (!RecordingSuppressed(ed) && w.intFillCount > 0) {
      typUndoRecord& first = Rec(ed, w.lngFillFirst);
      first.strCode = QStringLiteral("@H");
      first.strCount = QString::number(w.intFillCount);
      const int16_t firstRow = first.intRow;
      typUndoRecord& last = StartRecord(ed, QStringLiteral("@H"), firstRow, 10);
      last.strCount = QString::number(w.intFillCount);
      Advance(ed);
      NextUndoGroup(ed);
      Cur(ed).intGroup = -1;
    }
    w.intFillCount = 0;
    EndOpenGroup(ed, kOpenLineFill);
  }
}

void UndoLineFill(Editor& ed) {
  // With cells in slots 5..7 and the closing record in 8, the loop visits 7, 6 and 5. It ends on
  // 5, which is both the first cell and the opening record, so no further step back follows as it
  // does for areas.
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    const typUndoRecord& r = Cur(ed);
    if (typLadderCell* c = GridCellAt(ed, r.intCol, r.intRow)) c->code = 0;
  }
  AfterUndoStep(ed);
  PrevUndoGroup(ed);
}

void RedoLineFill(Editor& ed) {
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    const typUndoRecord& r = Cur(ed);
    // The cell is written before the step, because the opening record is itself a cell. After
    // slots 5..7 the position is on the closing record in 8, and the last advance leaves the
    // group.
    if (typLadderCell* c = GridCellAt(ed, r.intCol, r.intRow)) c->code = 'H';
    AdvanceUndoSlot(ed, false);
  }
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "C" net-comment row -----------------------------------------------------------

void RecordNetCommentUndo(Editor& ed, int16_t row) {
  if (!GuardRecords(ed, 1)) return;
  // The contact cells of the row aren't recorded; undo and redo rebuild them from udtEmptyCell and
  // udtLineCell.
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@C"), row, 10);
  if (const typLadderRow* o = GridOcfAt(ed, row)) {
    r.intKind = o->code;
    r.strText = o->operand;
    r.strText2 = o->instruction;
  }
  Notify(ed, row);
  Advance(ed);
  NextUndoGroup(ed);
  Cur(ed).intGroup = -1;
}

void UndoNetComment(Editor& ed) {
  const int16_t row = Cur(ed).intRow;
  SwapNetCommentOcf(ed, row);
  // A row that was a comment row before keeps its cells (the line cells of
  // a comment row); any other row gets its empty cells back.
  if (!IsNetCommentRow(ed, row)) SetRowContacts(ed, row, ed.edit.udtEmptyCell);
  PrevUndoGroup(ed);
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
}

void RedoNetComment(Editor& ed) {
  const int16_t row = Cur(ed).intRow;
  SwapNetCommentOcf(ed, row);
  SetRowContacts(ed, row, ed.edit.udtLineCell);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
}

// ---- "I" rows inserted -----------------------------------------------------------------

void RecordRowsUndo(Editor& ed, int16_t column, int16_t row, const QString& letter, int16_t count) {
  if (!GuardRecords(ed, 1)) return;
  // For "I" the position and the count are enough: undo removes that many rows, and redo inserts
  // them again through InsertRows.
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@") + letter, row, column);
  r.strCount = QString::number(count);
  Notify(ed, row);
  FinishOneRecordGroup(ed);
}

void RecordInsertRowsUndo(Editor& ed, int16_t column, int16_t row, int16_t count) {
  RecordRowsUndo(ed, column, row, QStringLiteral("I"), count);
}

void UndoInsertRowsAlone(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const int16_t row = r.intRow;
  const int16_t count = static_cast<int16_t>(CountOf(r));
  ed.view.intCursorCol = r.intCol;
  ed.view.intCursorRow = static_cast<int16_t>(row - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  DeleteRows(ed, row, count, false);
  PrevUndoGroup(ed);
}

void UndoInsertRowsInGroup(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const int16_t row = r.intRow;
  const int16_t count = static_cast<int16_t>(CountOf(r));
  ed.view.intCursorRow = static_cast<int16_t>(row - ed.view.intRowOffset + 1);
  ScrollCursorIntoPane(ed);
  // The step texts and the network table are not touched here: the compound's walk has handled
  // them through InnerUndoBookkeeping before this call.
  RemoveRows(ed, row, count);
  GetNewVScrollBar_Max(ed);
  AfterUndoStep(ed);
  PrevUndoGroup(ed);
}

void RedoInsertRows(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  InsertRows(ed, r.intCol, r.intRow, static_cast<int16_t>(CountOf(r)), false);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "D" rows deleted ---------------------------------------------------------------------

bool RecordDeleteRowsUndo(Editor& ed, int16_t row, int16_t count) {
  if (count <= 0 || !IsLadderRow(row)) return true;
  // kLadderRowLimit is the last row that can be saved, so the count is cut to what lies up to it:
  // starting one row above the limit, a count of 5 becomes 2.
  if (row + count - 1 > kLadderRowLimit) count = static_cast<int16_t>(kLadderRowLimit - row + 1);
  // A delete larger than the ring goes on unrecorded; the history, which
  // would point at moved rows, is emptied.
  if (!GuardRecords(ed, UndoRecordsForDeleteRows(count))) return true;
  typUndoRecord& first = StartRecord(ed, QStringLiteral("@D"), row, 0);
  first.strCount = QString::number(count);
  Advance(ed);
  for (int r = row; r < row + count; ++r) {
    // A row takes 11 records, columns 0 to 9 and then the output cell. UndoDeleteRows depends on
    // this order, as it reads backward and expects the output cell first. Two rows make 22 records
    // between the two "@D" ends.
    for (int c = 0; c < kLadderColumns; ++c) {
      RecordCellFull(ed, static_cast<int16_t>(c), static_cast<int16_t>(r));
      // RecordCellFull has written "@A" into the record. Inside this group the cell records carry
      // no code; the "@D" records at its ends do.
      Cur(ed).strCode.clear();
      Advance(ed);
    }
    RecordOcfFull(ed, static_cast<int16_t>(r));
    Cur(ed).strCode.clear();
    Advance(ed);
  }
  typUndoRecord& last = StartRecord(ed, QStringLiteral("@D"), row, 0);
  last.strCount = QString::number(count);
  Notify(ed, row);
  NextUndoGroup(ed);
  Advance(ed);
  Cur(ed).intGroup = -1;
  return true;
}

void UndoDeleteRows(Editor& ed) {
  const typUndoRecord& last = Cur(ed);
  const int16_t row = last.intRow;
  const int count = CountOf(last);
  ed.view.intCursorRow = static_cast<int16_t>(row - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  // The gap is opened before a record is written back; the restored cells would otherwise
  // overwrite the rows that had moved up.
  ShiftRowsDown(ed, row, static_cast<int16_t>(count));
  GetNewVScrollBar_Max(ed);
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    AssignOcfFromRecord(ed, Cur(ed));
    // The contact cells of the same row, column 9 down to 0.
    for (int guard = 0; guard < kLadderColumns; ++guard) {
      StepUndoBack(ed);
      const typUndoRecord& r = Cur(ed);
      AssignCellFromRecord(ed, r);
      // Column 0 is the row's first record. The next step back lands on the output cell of the row
      // above or, after the top row, on the opening record.
      if (r.intCol == 0) break;
    }
  }
  StepUndoBack(ed);
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoDeleteRows(Editor& ed) {
  const typUndoRecord& first = Cur(ed);
  const int16_t row = first.intRow;
  const int count = CountOf(first);
  // ShiftRowsUpOverMark works on the mark, so the mark is first laid over the deleted rows: row 5
  // with count 3 gives 5..7.
  ed.ladder.intMarkRowFrom = row;
  ed.ladder.intMarkRowTo = static_cast<int16_t>(row + count - 1);
  AdvanceUndoSlot(ed, false);
  ShiftRowsUpOverMark(ed, static_cast<int16_t>(count));
  // The rows freed at the end would keep copies of the rows moved up.
  const int oldLength = ed.ladder.intLadderLength;
  // With a length of 20 and 3 rows deleted, rows 17..19 are cleared. When the deletion reached
  // past the end, the start is held at row, so that the rows above it stay.
  for (int r = std::max<int>(oldLength - count, row); r < oldLength; ++r) {
    if (!IsLadderRow(r)) continue;
    for (int c = 0; c < kLadderColumns; ++c) ClearGridCell(ed, c, r);
    ClearGridRowRecord(ed, r);
  }
  // As the delete itself (RemoveRows): not below the rows of one screen.
  ed.ladder.intLadderLength =
      static_cast<int16_t>(std::max<int>(std::max(0, oldLength - count), ed.start.intRowsPerScreen));
  GetNewVScrollBar_Max(ed);
  // The opening record has already been left by the advance above, so 11 steps per row lead to the
  // closing one. With the opening in slot 5 and 2 rows, 22 steps go from 6 to 28, and the advance
  // below ends on 29.
  for (int i = 0; i < 11 * count; ++i) AdvanceUndoSlot(ed, false);
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "M" rows moved ---------------------------------------------------------------------

void RecordMoveRowsUndo(Editor& ed, int16_t column, int16_t target, int16_t source, int16_t count) {
  if (!GuardRecords(ed, 1)) return;
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@M"), target, column);
  r.strCount = QString::number(count);
  r.intDown = 0;
  // The moved rows survive in the grid, so one record suffices: intRow holds the target and intUp
  // the source.
  r.intUp = source;
  Notify(ed, target);
  FinishOneRecordGroup(ed);
}

void UndoMoveRows(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const int16_t target = r.intRow;
  const int16_t source = r.intUp;
  const int16_t count = static_cast<int16_t>(CountOf(r));
  ed.view.intCursorRow = static_cast<int16_t>(source - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  // After an upward move the rows stand above their old place, so the gap has to open count rows
  // further down. For rows 10..11 moved to row 3 it opens at 12, the copy goes to 12..13, and
  // taking out rows 3..4 brings it up to 10..11.
  if (target < source) ed.view.intCursorRow = static_cast<int16_t>(ed.view.intCursorRow + count);
  OpenRowsAtCursor(ed, count);
  ed.ladder.intLadderLength = static_cast<int16_t>(ed.ladder.intLadderLength + count);
  ed.ladder.intMarkRowFrom = target;
  ed.ladder.intMarkRowTo = static_cast<int16_t>(target + count - 1);
  CopyMarkedRowsToCursor(ed);
  ed.view.intCursorRow = static_cast<int16_t>(target - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  RemoveMarkedRows(ed);
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoMoveRows(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const int16_t count = static_cast<int16_t>(CountOf(r));
  ed.view.intCursorRow = static_cast<int16_t>(r.intRow - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  ed.ladder.intMarkRowFrom = r.intUp;
  ed.ladder.intMarkRowTo = static_cast<int16_t>(r.intUp + count - 1);
  ed.ladder.blnLineMark = true;
  MoveMarkedLines(ed, false);
  NextUndoGroup(ed);
  AdvanceUndoSlot(ed, false);
}

// ---- "L", "R" block shift ------------------------------------------------------------------

bool RecordShiftUndo(Editor& ed, const QString& letter, bool join, bool moveLinks) {
  const bool left = letter == QLatin1String("L");
  const int rows = ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1;
  if (rows <= 0) return true;
  if (!GuardRecords(ed, rows + 2)) return true;
  // The column whose content the shift overwrites and which must be saved. A mark over columns
  // 2..5 gives 1 for "L" and 6 for "R"; a mark ending in column 9 has no contact column to its
  // right and gives 9.
  const int d = left ? ed.ladder.intMarkColFrom - 1 : (ed.ladder.intMarkColTo + 1 < 10 ? ed.ladder.intMarkColTo + 1 : ed.ladder.intMarkColTo);
  const int c = left ? -1 : 1;
  typUndoRecord& first = StartRecord(ed, QStringLiteral("@") + letter, ed.ladder.intMarkRowFrom, ed.ladder.intMarkColFrom);
  first.intDown = ed.ladder.intMarkColTo;
  first.intUp = ed.ladder.intMarkRowTo;
  first.strCount = QString::number(rows);
  // The options of the shift, so that redo repeats the same shift.
  first.strNick = BoolText(join);
  first.strWire = BoolText(moveLinks);
  Advance(ed);
  for (int r = ed.ladder.intMarkRowFrom; r <= ed.ladder.intMarkRowTo; ++r) {
    typUndoRecord& rec = StartRecord(ed, QString(), static_cast<int16_t>(r), static_cast<int16_t>(d));
    if (const typLadderCell* cell = GridCellAt(ed, d, r)) {
      rec.intKind = cell->code;
      rec.strText = cell->component;
      rec.intDown = cell->downLink;
      rec.intUp = cell->upLink;
    } else {
      rec.intKind = rec.intDown = rec.intUp = 0;
    }
    // A left shift also needs the links of the first marked column. As intDown and intUp are taken
    // by the cell in column d, they go as text into strNick and strWire, and UndoShift writes them
    // back one column right of d.
    if (left) {
      const typLadderCell* from = GridCellAt(ed, ed.ladder.intMarkColFrom, r);
      rec.strNick = QString::number(from ? from->downLink : 0);
      rec.strWire = QString::number(from ? from->upLink : 0);
    }
    Advance(ed);
  }
  typUndoRecord& last = StartRecord(ed, QStringLiteral("@") + letter, ed.ladder.intMarkRowFrom,
                                    static_cast<int16_t>(ed.ladder.intMarkColFrom + c));
  // The closing record holds the rectangle after the shift, moved by c. UndoShift starts here and
  // marks the block where it now stands, while RedoShift starts from the opening record with the
  // old rectangle.
  last.intDown = static_cast<int16_t>(ed.ladder.intMarkColTo + c);
  last.intUp = ed.ladder.intMarkRowTo;
  last.strCount = QString::number(rows);
  Notify(ed, ed.ladder.intMarkRowFrom);
  FinishOneRecordGroup(ed);
  return true;
}

void UndoShift(Editor& ed, const QString& letter) {
  const typUndoRecord& last = Cur(ed);
  ed.ladder.intMarkColFrom = last.intCol;
  ed.ladder.intMarkRowFrom = last.intRow;
  ed.ladder.intMarkColTo = last.intDown;
  ed.ladder.intMarkRowTo = last.intUp;
  const int rows = ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1;
  ed.view.intCursorRow = static_cast<int16_t>(ed.ladder.intMarkRowFrom - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  const bool left = letter == QLatin1String("L");
  if (left) {
    ShiftBlockRight(ed, false, false);
    ed.view.intCursorCol = static_cast<int16_t>(ed.ladder.intMarkColFrom + 1);
  } else {
    ShiftBlockLeft(ed);
    ed.view.intCursorCol = static_cast<int16_t>(std::max(ed.ladder.intMarkColTo - 1, 0));
  }
  if (ed.view.intCursorCol > 9) ed.view.intCursorCol = 9;
  // The saved column is written back after the block has returned. Done earlier, the shift would
  // move or overwrite the restored cells.
  for (int i = 0; i < rows; ++i) {
    StepUndoBack(ed);
    const typUndoRecord& r = Cur(ed);
    AssignCellFromRecord(ed, r);
    if (left) {
      if (typLadderCell* right = GridCellAt(ed, r.intCol + 1, r.intRow)) {
        right->downLink = static_cast<int16_t>(r.strNick.toInt());
        right->upLink = static_cast<int16_t>(r.strWire.toInt());
      }
    }
  }
  StepUndoBack(ed);
  PrevUndoGroup(ed);
  if (ed.view.intCursorRow > 35) ed.view.intCursorRow = 0;
  // A screen row has ten contact cells, so row 3, column 4 is cell 34.
  int16_t cell = static_cast<int16_t>(ed.view.intCursorRow * 10 + ed.view.intCursorCol);
  SetNewCursorTo_Invert_Contact(ed, cell);
}

namespace {
void RedoShift(Editor& ed, bool right) {
  const typUndoRecord& first = Cur(ed);
  ed.ladder.intMarkColFrom = first.intCol;
  ed.ladder.intMarkRowFrom = first.intRow;
  ed.ladder.intMarkColTo = first.intDown;
  ed.ladder.intMarkRowTo = first.intUp;
  ed.ladder.blnBlockMark = true;
  const int count = CountOf(first);
  if (right)
    ShiftBlockRight(ed, first.strNick == QLatin1String("True"), first.strWire == QLatin1String("True"));
  else
    ShiftMarkLeft(ed, false);
  // The shift was repeated without reading the cell records. The count plus 2 steps pass the
  // opening record, the cells and the closing record: for 4 rows, from slot 5 to slot 11.
  for (int i = 0; i < count + 2; ++i) AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}
}  // namespace

void RedoShiftRight(Editor& ed) { RedoShift(ed, true); }
void RedoShiftLeft(Editor& ed) { RedoShift(ed, false); }

// ---- "r" component space ----------------------------------------------------------------------

void RecordInsertSpaceUndo(Editor& ed, int16_t step, int16_t row, bool join, bool moveLinks) {
  EditState& e = ed.edit;
  // "r" is a shift group whose two ends are renamed. "rv" over three rows is "@rv", three "#F"
  // output cells, "#Rv", three saved cells and a closing "@rv". The steps must come in ascending
  // order, since a step writes where the one before it left the position.
  UndoWork& w = e.udtUndoWork;
  switch (step) {
    case 1: {
      BeginOpenGroup(ed, kOpenInsertSpace);
      if (!GuardRecords(ed, 1)) return;
      w.lngSpaceFirst = e.lngUndoPos;
      w.strSpaceCode = QStringLiteral("r");
      typUndoRecord& r = StartRecord(ed, QStringLiteral("@r"), ed.ladder.intMarkRowFrom, ed.ladder.intMarkColFrom);
      r.intDown = ed.ladder.intMarkColTo;
      r.intUp = ed.ladder.intMarkRowTo;
      r.strCount = QString::number(ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1);
      Advance(ed);
      break;
    }
    case 2:
      if (!GuardRecords(ed, 1)) return;
      w.strSpaceCode = QStringLiteral("rv");
      RecordOcfFull(ed, row);
      Cur(ed).strCode = QStringLiteral("#F");
      Advance(ed);
      break;
    case 3:
      if (RecordingSuppressed(ed)) return;
      if (w.strSpaceCode == QLatin1String("rv")) w.lngSpaceShift = e.lngUndoPos;
      break;
    case 4:
      if (RecordingSuppressed(ed)) return;
      // The shift group takes the place of the "@r" record.
      if (w.strSpaceCode == QLatin1String("r")) BackOneSlot(ed);
      RecordShiftUndo(ed, QStringLiteral("R"), join, moveLinks);
      break;
    case 5: {
      if (!RecordingSuppressed(ed)) {
        const int16_t cursorRow = CursorGridRow(ed);
        if (w.strSpaceCode == QLatin1String("rv")) {
          typUndoRecord& shiftFirst = Rec(ed, w.lngSpaceShift);
          shiftFirst.strCode = QStringLiteral("#Rv");
          // RedoInsertSpace reaches this record after the "#F" records and reads the row of the
          // opened cell from its intKind, so the row is stored here as well as on the outer ends.
          shiftFirst.intKind = cursorRow;
        }
        // The field now takes the slot of the closing record, so the loop below renames the first
        // and the last record of the whole group.
        w.lngSpaceShift = PrevUndoSlot(ed);
        for (int32_t slot : {w.lngSpaceFirst, w.lngSpaceShift}) {
          typUndoRecord& r = Rec(ed, slot);
          r.strCode = QStringLiteral("@") + w.strSpaceCode;
          r.intKind = cursorRow;
        }
      }
      EndOpenGroup(ed, kOpenInsertSpace);
      break;
    }
    default:
      break;
  }
}

void UndoInsertSpace(Editor& ed) {
  const typUndoRecord& last = Cur(ed);
  const int column = last.intCol;
  const int row = last.intKind;
  if (column - 1 < 0) return;
  typLadderCell* to = GridCellAt(ed, column - 1, row);
  const typLadderCell* from = GridCellAt(ed, column, row);
  if (to && from) {
    // The closing record holds the shifted rectangle, so column is one right of the mark's old
    // first column. Before the block goes back, the opened cell in this row takes the code and
    // text of its right neighbour.
    to->code = from->code;
    to->component = from->component;
  }
  UndoShift(ed, QStringLiteral("R"));
  // UndoShift has ended on the first record of the shift. Its third character tells the layouts
  // apart: "#Rv" has a 'v' there, "@r" has nothing. Its intRow and intUp give the rows whose
  // output cells are still to be swapped.
  if (Cur(ed).strCode.mid(2, 1) == QLatin1String("v")) {
    ed.ladder.intMarkRowFrom = Cur(ed).intRow;
    ed.ladder.intMarkRowTo = Cur(ed).intUp;
    for (int r = ed.ladder.intMarkRowFrom; r <= ed.ladder.intMarkRowTo; ++r) {
      StepUndoBack(ed);
      SwapAreaOcf(ed, Cur(ed).intRow);
    }
    StepUndoBack(ed);
  }
}

void RedoInsertSpace(Editor& ed) {
  if (Cur(ed).strCode.mid(2, 1) == QLatin1String("v")) {
    ed.ladder.intMarkRowFrom = Cur(ed).intRow;
    ed.ladder.intMarkRowTo = Cur(ed).intUp;
    for (int r = ed.ladder.intMarkRowFrom; r <= ed.ladder.intMarkRowTo; ++r) {
      AdvanceUndoSlot(ed, false);
      SwapAreaOcf(ed, Cur(ed).intRow);
    }
    // Leads from the last "#F" record to "#Rv", which RedoShiftRight needs as its starting point:
    // the rectangle and the options of the shift are stored there.
    AdvanceUndoSlot(ed, false);
  }
  // Column and row are copied now, since RedoShiftRight moves the position past the group.
  const int16_t column = Cur(ed).intCol;
  const int16_t row = Cur(ed).intKind;
  RedoShiftRight(ed);
  FillOpenedCell(ed, column, row);
  ClearOldCursor(ed);
  int screenRow = row - ed.view.intRowOffset;
  // A row outside the 36 screen rows falls back to 0, as does a column outside 0..9 below. Row 42
  // with an offset of 30 and column 3 give 12 * 10 + 3 = 123.
  if (screenRow < 0 || screenRow > 35) screenRow = 0;
  int16_t cell = static_cast<int16_t>(screenRow * 10 + (column >= 0 && column <= 9 ? column : 0));
  SetNewCursorTo_Invert_Contact(ed, cell);
}
