/*
 * Inserts and deletes grid rows, deletes the element under the cursor, and leads the user through
 * the elements that still lack a device number. InsertRows and DeleteRows check the request and
 * record it for undo, then leave the shifting to ShiftRowsDown and RemoveRows, which record
 * nothing and also keep the length and the mark in step. FastEntry goes through the ladder a
 * screenful at a time, scrolls to a page with gaps and lets EditMissingNumbers open the entry
 * dialogs there. Undo records are taken before the cells they cover are shifted or emptied.
 */
#include "editor/editing/rowops.h"

#include <algorithm>

#include "editor/core/gridcells.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/editing/wrappedrows.h"
#include "editor/ladderview/ladderview.h"
#include "editor/editing/roles.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"
#include "editor/editing/marks.h"

namespace {

// Row dst takes every field of row src (ten contact cells and the output
// cell, mark flags included); a source outside the grid counts as empty.
void CopyWholeRow(Editor& ed, int dst, int src) {
  // A destination outside the grid is ignored, so the shifting loops need no bounds test of their
  // own.
  if (!IsLadderRow(dst)) return;
  LadderState& g = ed.ladder;
  if (IsLadderRow(src)) {
    for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][dst] = g.udtContactCells[c][src];
    g.udtOcfCells[dst] = g.udtOcfCells[src];
  } else {
    for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][dst] = typLadderCell{};
    g.udtOcfCells[dst] = typLadderRow{};
  }
}

void RedrawFromTop(Editor& ed) {
  RedrawLadder(ed);
}

// Only these contact codes need a device; an empty component under another code is not reported as
// missing.
bool IsBitContact(int16_t code) {
  return code == 'A' || code == 'B' || code == 'S' || code == 'P' || code == 'F';
}

bool IsSetResetText(const QString& text) {
  return text == QLatin1String("SET") || text == QLatin1String("RST") || text == QLatin1String("PLS") ||
         text == QLatin1String("PLF");
}

// An output cell that still waits for its device number; withEmptyFunction
// also counts a function cell without an instruction text.
bool OutputMissesNumber(const typLadderRow& out, bool withEmptyFunction) {
  // A bare "T" or "C" is a device letter whose number has not been entered yet, so it counts as
  // missing just like an empty operand.
  if (out.code == 'O') {
    return out.operand.isEmpty() || out.operand == QLatin1String("T") || out.operand == QLatin1String("C");
  }
  if (out.code == 'U') {
    // The text "Function" stands for an instruction not yet chosen and counts whatever the flag
    // says. SET, RST, PLS and PLF count only while the operand is empty, so SET with Y0 is
    // complete.
    if (out.instruction == QLatin1String("Function")) return true;
    if (withEmptyFunction && out.instruction.isEmpty()) return true;
    return IsSetResetText(out.instruction) && out.operand.isEmpty();
  }
  return false;
}

}  // namespace

// A row equal to the length is accepted and appends. False means that nothing was changed or
// recorded. The column is used for the undo record only; whole rows are opened.
bool InsertRows(Editor& ed, int16_t column, int16_t row, int16_t n, bool recordUndo) {
  if (n <= 0 || row < 0 || row > ed.ladder.intLadderLength) return false;
  // The opened rows must fit in the rows a ladder may use.
  if (ed.ladder.intLadderLength + n > kLadderRowLimit) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation, QString());
    return false;
  }
  if (recordUndo) RecordInsertRowsUndo(ed, column, row, n);
  ShiftRowsDown(ed, row, n);
  return true;
}

// Opens n empty rows at row and raises the length itself, unlike OpenRowsAtCursor, which leaves
// the gap filled and the length alone.
void ShiftRowsDown(Editor& ed, int16_t row, int16_t n) {
  if (n <= 0 || row < 0) return;
  LadderState& g = ed.ladder;
  const int top = std::min(g.intLadderLength + n, kLadderRows - 1);
  // Goes from the bottom up so that no row is overwritten before it is read: with length 10, row 4
  // and n 2, row 10 goes to 12 first and row 4 to 6 last.
  for (int i = top; i >= row + n; --i) CopyWholeRow(ed, i, i - n);
  // Also from the bottom up, because ClearOpenedRow looks at the row below. With rows 4 and 5
  // opened, 5 takes its links from the shifted row 6, and 4 then takes them from 5, so a vertical
  // line runs through the whole gap.
  for (int r = std::min(row + n - 1, kLadderRows - 1); r >= row; --r) ClearOpenedRow(ed, static_cast<int16_t>(r));
  g.intLadderLength = static_cast<int16_t>(std::min(g.intLadderLength + n, static_cast<int>(kLadderRowLimit)));
  // Inserting exactly at the first marked row pushes the mark down together with its rows.
  if (AnyMark(ed.ladder) && row <= ed.ladder.intMarkRowFrom) {
    ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom + n);
    ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo + n);
  }
}

void ClearOpenedRow(Editor& ed, int16_t row) {
  if (!IsLadderRow(row)) return;
  LadderState& g = ed.ladder;
  const bool below = IsLadderRow(row + 1);
  for (int c = 0; c < kLadderColumns; ++c) {
    typLadderCell& cell = g.udtContactCells[c][row];
    cell = typLadderCell{};
    // A cell below that links upwards would lose its connection to the row above the gap, so the
    // empty cell gets both an up and a down link and carries the line through. The output cell is
    // treated the same way.
    if (below && g.udtContactCells[c][row + 1].upLink != 0) {
      cell.upLink = 1;
      cell.downLink = 2;
    }
  }
  typLadderRow& out = g.udtOcfCells[row];
  out = typLadderRow{};
  if (below && g.udtOcfCells[row + 1].upLink != 0) {
    out.upLink = 1;
    out.downLink = 2;
  }
}

// False means that nothing was deleted: the request was invalid or the user gave up at the undo
// question.
bool DeleteRows(Editor& ed, int16_t row, int16_t n, bool recordUndo) {
  if (n <= 0 || row < 0 || row >= ed.ladder.intLadderLength) return false;
  // Only rows in use are deleted; a count past the end would empty rows
  // that were not asked for.
  n = static_cast<int16_t>(std::min<int>(n, ed.ladder.intLadderLength - row));
  // The record has to be taken while the rows still hold their contents. Answer 2 cancels, 0
  // records, and any other answer deletes without a record.
  if (recordUndo) {
    const int16_t answer = ConfirmUndoRecords(ed, UndoRecordsForDeleteRows(n));
    if (answer == 2) return false;
    if (answer == 0) {
      RecordDeleteRowsUndo(ed, row, n);
    } else {
      // Carried out without a record: the partial translation cannot follow.
      ed.doc.blnPartialParseOK = false;
    }
  }
  RemoveRows(ed, row, n);
  return true;
}

// Closes the gap from the top down, the reverse of ShiftRowsDown, so each source row is read
// before it is overwritten. With length 10, row 3 and n 2, row 5 goes to 3 and row 9 to 7; the
// length becomes 8 and rows 8 and 9 are emptied.
void RemoveRows(Editor& ed, int16_t row, int16_t n) {
  if (n <= 0 || row < 0) return;
  LadderState& g = ed.ladder;
  for (int i = row; i <= g.intLadderLength - 2; ++i) CopyWholeRow(ed, i, i + n);
  g.intLadderLength = static_cast<int16_t>(std::max(0, g.intLadderLength - n));
  for (int r = g.intLadderLength; r < g.intLadderLength + n && r < kLadderRows; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) ClearGridCell(ed, c, r);
    ClearGridRowRecord(ed, r);
  }
  // The ladder never gets shorter than one screen. This must follow the clearing loop, which
  // starts at the true new length; raised earlier, it would leave old rows behind.
  g.intLadderLength = std::max(g.intLadderLength, ed.start.intRowsPerScreen);
  // Deleting at the first marked row itself leaves the mark where it is; only a deletion that
  // starts above moves it up.
  if (AnyMark(ed.ladder) && row < ed.ladder.intMarkRowFrom) {
    ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom - n);
    ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo - n);
  }
}

// Moves the rows below the mark up over it. With length 10, a mark from row 4 and n 3, rows 7 to 9
// go to 4 to 6. Neither the length nor the old contents of rows 7 to 9 are changed here.
void ShiftRowsUpOverMark(Editor& ed, int16_t n) {
  if (n <= 0 || ed.ladder.intMarkRowFrom < 0) return;
  for (int i = ed.ladder.intMarkRowFrom; i <= ed.ladder.intLadderLength - 1 - n; ++i) CopyWholeRow(ed, i, i + n);
  if (AnyMark(ed.ladder) && CursorGridRow(ed) < ed.ladder.intMarkRowFrom) {
    ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom - n);
    ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo - n);
  }
}

void InsertRowBelowCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  const int16_t d = CursorGridRow(ed);
  if (ed.ladder.intLadderLength >= kLadderRowLimit) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation, QString());
    return;
  }
  // At grid row 0 the new row opens at row 0 itself and the old first row moves down. Everywhere
  // else it opens under the cursor row, through the variant that also deals with jump tags.
  if (d == 0) {
    if (!InsertRows(ed, v.intCursorCol, 0, 1, true)) return;
  } else {
    if (InsertRowsWithJumpTags(ed, v.intCursorCol, static_cast<int16_t>(d + 1), 1) <= 0) return;
  }
  GetNewVScrollBar_Max(ed);
  ClearOldCursor(ed);
  // The cursor goes to the first column of the next screen row: from screen row 3 to cell 40. On
  // the last shown row the view scrolls down by one instead and the cursor keeps its screen row.
  if (v.intCursorRow < v.intRowsShown - 1) {
    int16_t cell = static_cast<int16_t>((v.intCursorRow + 1) * 10);
    SetNewCursorTo_Invert_Contact(ed, cell);
  } else {
    SetVScroll1Value(ed, v.ctl.VScroll1.value + 1);
    ClearOldCursor(ed);
    int16_t cell = static_cast<int16_t>(v.intCursorRow * 10);
    SetNewCursorTo_Invert_Contact(ed, cell);
  }
  SetModified(ed);
  RedrawFromTop(ed);
}

void DeleteCellWithUndo(Editor& ed) {
  const LadderViewState& v = ed.view;
  const int row = CursorGridRow(ed);
  if (!IsLadderCell(v.intCursorCol, row)) return;
  RecordCellUndo(ed, v.intCursorCol, static_cast<int16_t>(row));
  CloseUndoGroup(ed);
  typLadderCell& cell = ed.ladder.udtContactCells[v.intCursorCol][row];
  cell.code = 0;
  cell.component.clear();
  // Vertical links survive the deletion of an element, except in the first column, where they go
  // with it.
  if (v.intCursorCol == 0) {
    cell.upLink = 0;
    cell.downLink = 0;
  }
}

// Empties the code and both texts but keeps the links of the output cell.
void DeleteOcfWithUndo(Editor& ed) {
  const int row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  RecordOcfUndo(ed, static_cast<int16_t>(row));
  CloseUndoGroup(ed);
  typLadderRow& out = ed.ladder.udtOcfCells[row];
  out.code = 0;
  out.operand.clear();
  out.instruction.clear();
}

void DeleteElementAtCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  const int row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  if (v.blnCursorInContact) {
    if (!IsLadderCell(v.intCursorCol, row)) return;
    const typLadderCell& cell = ed.ladder.udtContactCells[v.intCursorCol][row];
    if (cell.code == 0 || cell.code == 'J' || cell.code == 'j') return;
    // Copied because cell refers to the grid, whose text the deletion clears. The release comes
    // after the deletion, so that this cell no longer counts as a use of the device.
    const QString text = cell.component;
    DeleteCellWithUndo(ed);
    if (!text.isEmpty()) ReleaseCompIfUnused(ed, text);
    return;
  }
  const typLadderRow& out = ed.ladder.udtOcfCells[row];
  if (out.code == 0) return;
  // Jump tags cannot be deleted this way: on the output side the user is told so, while on the
  // contact side the command simply does nothing.
  if (out.code == 'J' || out.code == 'j') {
    ShowMessage(GetResText(kTextJumpTagChanged), msgbox::Exclamation, QString());
    return;
  }
  // A network comment takes up the whole row, so the codes of its contact cells are cleared as
  // well. The screen cells are reset only while the cursor's screen row is 0 to 35, which keeps
  // the index below 360.
  if (out.code == 'U' && IsNetCommentRow(ed, row)) {
    for (int c = 0; c < kLadderColumns; ++c) {
      ed.ladder.udtContactCells[c][row].code = 0;
      int16_t index = static_cast<int16_t>(v.intCursorRow * 10 + c);
      if (v.intCursorRow >= 0 && v.intCursorRow < 36) ClrOldCursorTo_Normal_Contact(ed, index);
    }
  }
  const QString operand = out.operand;
  DeleteOcfWithUndo(ed);
  if (!operand.isEmpty()) ReleaseCompIfUnused(ed, operand);
}

// Rows have moved under a cursor that stayed in place, so it may now stand on a comment row. There
// it is put on the output cell of the same screen row, since such a row has no contact to edit.
void AfterRowInsertDelete(Editor& ed) {
  LadderViewState& v = ed.view;
  if (IsNetCommentRow(ed, CursorGridRow(ed)) && v.blnCursorInContact) {
    v.blnCursorInContact = false;
    v.intCursorCol = kOutputColumn;
    v.intCursorOcfRow = v.intCursorRow;
  }
  RedrawFromTop(ed);
  SetModified(ed);
}

// Both ends are included and rows outside the grid are skipped. Function cells without an
// instruction count here but not in EditMissingNumbers, so a page with only those is scrolled to
// without a dialog being opened.
bool PageHasMissingNumbers(const Editor& ed, int16_t first, int16_t last) {
  const LadderState& g = ed.ladder;
  for (int row = std::max<int>(0, first); row <= last && row < kLadderRows; ++row) {
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& cell = g.udtContactCells[c][row];
      if (IsBitContact(cell.code) && cell.component.isEmpty()) return true;
    }
    if (OutputMissesNumber(g.udtOcfCells[row], true)) return true;
  }
  return false;
}

// Expects the view to be scrolled so that first is the top row, because the positions it passes on
// are screen positions. True means that fast entry was switched off during a dialog; false means
// that the end of the page was reached.
bool EditMissingNumbers(Editor& ed, int16_t first, int16_t last) {
  LadderState& g = ed.ladder;
  for (int row = std::max<int>(0, first); row <= last && row < kLadderRows; ++row) {
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& cell = g.udtContactCells[c][row];
      if (!IsBitContact(cell.code) || !cell.component.isEmpty()) continue;
      // Screen index of the cell: row 23 and column 4 on a page starting at row 20 give 34.
      int16_t index = static_cast<int16_t>((row - first) * 10 + c);
      MoveCursorToContact(ed, index);
      EditElementAtCursor(ed);
      // Read again after each dialog, so the flag must be on before the walk starts or the first
      // dialog ends it. An element left empty is not asked for again; the walk goes on to the next
      // one.
      if (!ed.view.blnFastEntry) return true;
    }
    if (OutputMissesNumber(g.udtOcfCells[row], false)) {
      int16_t screenRow = static_cast<int16_t>(row - first);
      MoveCursorToOutput(ed, screenRow);
      EditElementAtCursor(ed);
      if (!ed.view.blnFastEntry) return true;
    }
  }
  return false;
}

void FastEntry(Editor& ed) {
  const int bound = ed.ladder.intLadderLength - 1;
  // Neighbouring pages share one row. The lower limit of 1 keeps the loop moving when only one row
  // is shown.
  const int step = std::max(1, ed.view.intRowsShown - 1);
  for (int p = 0; p <= bound; p += step) {
    const int shown = ed.view.intRowsShown;
    const int length = ed.ladder.intLadderLength;
    int first = p;
    int last = p + shown - 1;
    // The last page is pulled up to end at the last row. With 20 rows shown and length 50, the
    // pages start at 0, 19 and 38, and the third becomes rows 30 to 49. Rows seen twice do no
    // harm, as filled elements are skipped.
    if (last > length - 1) {
      first = std::max(0, length - shown);
      last = length - 1;
    }
    if (!PageHasMissingNumbers(ed, static_cast<int16_t>(first), static_cast<int16_t>(last))) continue;
    SetVScroll1Value(ed, first);
    if (EditMissingNumbers(ed, static_cast<int16_t>(first), static_cast<int16_t>(last))) {
      ShowMessage(GetResText(kTextQuitQuickInputMode), msgbox::OKOnly, QString());
      return;
    }
  }
  ShowMessage(GetResText(kTextQuickInputModeComponent), msgbox::OKOnly, QString());
}

// Does what a double click on the cell would do. Contacts are passed as a screen cell index,
// outputs as a screen row. Without a wired role nothing happens.
void EditElementAtCursor(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (CellDoubleClicks* c = ed.roles.cellDoubleClicks) {
    if (v.blnCursorInContact)
      c->OpenContactEntry(v.intCursorCell);
    else
      c->OpenOutputEntry(v.intCursorOcfRow);
  }
}

// Updates the shown nickname of one device without redrawing the ladder. Labels are found by their
// device caption, so every visible cell with that device is updated; nothing is done while
// comments are hidden.
void RefreshNameLabels(Editor& ed, const QString& deviceText, const QString& nickname) {
  if (!ed.view.blnFlagComment) return;
  lv::LadderControls& c = ed.view.ctl;
  QString line1, line2;
  SplitText8Cols(nickname, line1, line2);
  const int cells = std::min<int>(ed.view.intRowsShown * 10, lv::kScreenCells);
  for (int i = 0; i < cells; ++i) {
    if (c.lblCompNum[i].caption != deviceText) continue;
    SetCaption(ed, c.lblCompName[i], line1);
    // The label array holds all first lines and then all second lines, so the second line of a
    // cell lies kScreenCells further on. The output labels follow the same scheme with
    // kScreenRows.
    SetCaption(ed, c.lblCompName[i + lv::kScreenCells], line2);
  }
  const int rows = std::min<int>(ed.view.intRowsShown, lv::kScreenRows);
  for (int i = 0; i < rows; ++i) {
    if (c.lblCompNum_OCF[i].caption != deviceText) continue;
    SetCaption(ed, c.lblCompName_OCF[i], line1);
    SetCaption(ed, c.lblCompName_OCF[i + lv::kScreenRows], line2);
  }
  if (ed.view.notify) ed.view.notify();
}
