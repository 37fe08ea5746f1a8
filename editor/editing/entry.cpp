/*
 * Turns editing keys into changes of the ladder grid at the cursor. EditingKeyDown picks an entry
 * or branch function, which checks that the element may go there and then writes the cell itself
 * in quick mode or lets a dialog do so. The functions share the cursor in ed.view and the cells in
 * ed.ladder, so the cursor has to stand on the target before a call. Undo is recorded ahead of the
 * write it covers, and ordinary entries end in FinishCellEntry. An output entry from the contact
 * area first fills the row with lines, and a cancelled dialog takes that fill back.
 */
#include "editor/core/gridcells.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/workstate.h"
#include "editor/editing/entry.h"

#include <algorithm>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/keycodes.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/textids.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/insertmode.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"

namespace {

void Say(int text, int style = msgbox::OKOnly) { ShowMessage(GetResText(text), style, QString()); }

// Guards (1) no work area: 4410; (2) monitoring runs: silent. True to go on.
bool EntryAllowed(Editor& ed) {
  if (RefuseWithoutWorkArea(ed)) return false;
  return !ed.monitorRun.blnMonitorRunning;
}

// Callers write through this pointer straight into the ladder, so they test it for null first and
// take it again after a step that shifts cells or runs a dialog.
typLadderCell* CursorCell(Editor& ed) { return GridCellAt(ed, ed.view.intCursorCol, CursorGridRow(ed)); }

typLadderRow* CursorOcf(Editor& ed) { return GridOcfAt(ed, CursorGridRow(ed)); }

// The head column of the compare contact that holds the cursor cell; -1
// when the cursor cell is no part of one.
int CursorCompareHead(const Editor& ed) {
  int16_t head = -1;
  const int row = CursorGridRow(ed);
  if (!CompareContactHead(ed, ed.view.intCursorCol, row, head)) return -1;
  return head;
}

// True when the user confirmed the dialog; a dialog that does not exist
// counts as cancelled.
bool RunDialog(Editor& ed, bool (EntryDialogs::*show)(const EntryRequest&), const EntryRequest& request) {
  // The member pointer lets one null test of the dialog set serve every kind of dialog.
  EntryDialogs* d = ed.roles.entryDialogs;
  return d != nullptr && (d->*show)(request);
}

// The screen row of an absolute row in the pane being edited, or -1.
int ScreenRowOf(const Editor& ed, int row) {
  // With a row offset of 20, absolute row 23 is screen row 3. A row above the window gives a
  // negative number, and one below it fails against the rows shown or the fixed screen limit.
  const int screenRow = row - ed.view.intRowOffset;
  if (screenRow < 0 || screenRow >= ed.view.intRowsShown || screenRow >= lv::kScreenRows) return -1;
  return screenRow;
}

// Before a branch goes down from the window's last row, the pane scrolls
// one row so that the row below is on the screen.
void ScrollForBranch(Editor& ed) {
  LadderViewState& v = ed.view;
  // Pane 2 is the lower one and has its own scroll bar. Screen rows count through both panes, so
  // the upper pane ends at intPaneRows[0] - 1 and the lower one at intRowsShown - 1.
  const bool lower = ed.view.intCurPane == 2;
  const int lastRow = lower ? v.intRowsShown - 1 : v.intPaneRows[0] - 1;
  if (v.intCursorRow < lastRow) return;
  lv::ViewScrollBar& bar = lower ? v.ctl.VScroll2 : v.ctl.VScroll1;
  // A bar already at its end gets one more step of range, since the scroll by one below would
  // otherwise have nowhere to go. Past a range of 8192 it grows no further and the pane stays
  // where it is.
  if (bar.value >= bar.max) {
    if (bar.max > 8192) return;
    SetScrollMax(ed, bar, bar.max + 1);
  }
  if (lower) SetVScroll2Value(ed, bar.value + 1);
  else SetVScroll1Value(ed, bar.value + 1);
  int16_t screenRow = v.intCursorRow;
  SelectPaneForRow(ed, screenRow);
}

// Puts the cursor on (column, absolute row) when that row is on the screen.
void CursorToGridCell(Editor& ed, int column, int row) {
  // A row outside the window leaves the cursor alone, so callers scroll before they call this.
  const int screenRow = ScreenRowOf(ed, row);
  if (screenRow < 0) return;
  if (column >= 10) {
    PlaceCursorOnOutput(ed, static_cast<int16_t>(screenRow));
  } else {
    // Contact cells are numbered ten to a screen row: screen row 3, column 4 is cell 34. Column 10
    // stands for the output cell and is handled above.
    int16_t cell = static_cast<int16_t>(screenRow * 10 + column);
    PlaceCursorOnContact(ed, cell);
  }
}

}  // namespace

bool IsTimerOrCounter(const QString& text) {
  const QString t = text.toUpper();
  // The empty test has to come first, because at(0) may not be called on an empty string.
  return !t.isEmpty() && (t.at(0) == u'T' || t.at(0) == u'C');
}

bool CheckEntryArea(Editor& ed, const QString& area) {
  // The one restricted area is "Contact"; any other area name passes without a test.
  if (area == u"Contact" && !ed.view.blnCursorInContact) {
    Say(kTextOnlyOutputAllowed);
    return false;
  }
  return true;
}

// A cell with both an element and an up-link counts twice, so the result is no count of cells.
// EnterOutput relies just on zero meaning that nothing feeds the row. Example: "A" in column 0, a
// line with an up-link in column 1 and an up-link at the output give 3.
int16_t CountInputsInRow(Editor& ed) {
  const int row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return 0;
  int count = 0;
  for (int k = 0; k < kLadderColumns; ++k) {
    const typLadderCell& c = ed.ladder.udtContactCells[k][row];
    if (c.code != 0 && c.code != 'H') ++count;
    if (c.upLink == 1) ++count;
  }
  if (ed.ladder.udtOcfCells[row].upLink == 1) ++count;
  return static_cast<int16_t>(count);
}

// --- Contacts ------------------------------------------------------------

void EnterContact(Editor& ed, int16_t code) {
  if (!EntryAllowed(ed)) return;
  if (IsNetCommentRow(ed, CursorGridRow(ed))) return;
  if (!CheckEntryArea(ed, QStringLiteral("Contact"))) return;
  if (CursorCell(ed) == nullptr) return;
  if (InQuickMode(ed)) PlaceContactQuick(ed, code);
  else EnterContactDialog(ed, code);
}

void PlaceContactQuick(Editor& ed, int16_t code) {
  typLadderCell* cell = CursorCell(ed);
  if (cell == nullptr) return;
  const int16_t col = ed.view.intCursorCol;
  const int16_t row = CursorGridRow(ed);
  // Writing a contact over the head of a compare contact would leave its
  // continuation cells behind without a head.
  if (!InInsertMode(ed) && CursorCompareHead(ed) >= 0) {
    Say(kTextDoNothing, msgbox::Exclamation);
    return;
  }
  // The record has to be made while the cell still holds its old content.
  RecordCellUndo(ed, col, row);
  CloseUndoGroup(ed);
  // Insert mode leaves the write to InsertCompAtCursor and returns here, so the overwrite steps
  // and FinishCellEntry below do not run for it.
  if (InInsertMode(ed)) {
    InsertCompAtCursor(ed, col, row, code);
    RefreshJumpTagKind(ed, row);
    return;
  }
  cell->code = code;
  // A line carries no device. Other codes keep the one in the cell, so overwriting "A" on X0 with
  // "B" gives "B" on X0.
  if (code == 'H') cell->component.clear();
  RefreshJumpTagKindAfterEntry(ed, col, row);
  FinishCellEntry(ed);
}

void EnterContactDialog(Editor& ed, int16_t code) {
  if (!InInsertMode(ed) && CursorCompareHead(ed) >= 0) {
    Say(kTextDoNothing, msgbox::Exclamation);
    return;
  }
  // When no room can be made for one cell, the entry ends before the dialog opens.
  if (!OpenRoomForEntry(ed, 1)) return;
  RedrawLadder(ed);
  // The dialog's OK wrote the cell: its element code and its device.
  if (!RunDialog(ed, &EntryDialogs::RunContactDialog, ContactEntryRequest(code))) return;
  // Column 9 is the last contact cell before the output; an entry further left does not refresh
  // the jump tag here.
  if (ed.view.intCursorCol == 9) RefreshJumpTagKindAfterEntry(ed, 9, CursorGridRow(ed));
  FinishCellEntry(ed);
}

// Lines and inverters have no device to ask for, so this path is the same in quick and dialog
// mode.
void EnterLineOrInv(Editor& ed, int16_t code) {
  if (!EntryAllowed(ed)) return;
  if (!CheckEntryArea(ed, QStringLiteral("Contact"))) return;
  if (CursorCell(ed) == nullptr) return;
  const int16_t row = CursorGridRow(ed);
  const int head = CursorCompareHead(ed);
  // Overwriting a part of a compare contact removes the whole contact, as its other cells mean
  // nothing without it. That deletion brings its own undo group, so the cell undo is recorded in
  // the other branch alone.
  if (!InInsertMode(ed) && head >= 0) {
    DeleteCompareContact(ed, static_cast<int16_t>(head), row);
  } else {
    if (!OpenRoomForEntry(ed, 1)) return;
    RecordCellUndo(ed, ed.view.intCursorCol, row);
    CloseUndoGroup(ed);
  }
  // Looked up only now, after the deletion or the shift has changed the grid.
  typLadderCell* cell = CursorCell(ed);
  if (cell == nullptr) return;
  // The cell is emptied before the old device is released, so that the cell itself no longer
  // counts as a user of it.
  const QString old = cell->component;
  cell->component.clear();
  cell->code = code;
  if (!old.isEmpty()) ReleaseCompIfUnused(ed, old);
  RefreshJumpTagKindAfterEntry(ed, ed.view.intCursorCol, row);
  FinishCellEntry(ed);
}

// --- Outputs -------------------------------------------------------------

void EnterOutput(Editor& ed, int16_t code) {
  if (!EntryAllowed(ed)) return;
  typLadderRow* out = CursorOcf(ed);
  if (out == nullptr) return;
  // An occupied output is refused in insert mode and replaced in overwrite mode, except for codes
  // "J" and "j", which this entry does not overwrite.
  if (out->code != 0) {
    if (InInsertMode(ed)) {
      Say(kTextRowAlreadyOutput);
      return;
    }
    if (out->code == 'J' || out->code == 'j') {
      Say(kTextJumpTagChanged, msgbox::Exclamation);
      return;
    }
  }
  // "F" may stand in a row without inputs; the other outputs need at least one element or branch
  // feeding them.
  if (code != 'F' && CountInputsInRow(ed) == 0) {
    Say(kTextOutputComponentLeastOne);
    return;
  }
  // From the contact area lines lead to the output; a cancelled dialog
  // takes them back, so that the ladder is as it was before the key.
  const bool fill = ed.view.blnCursorInContact;
  // Taken before the fill, since the fill changes the codes, the cursor and the document flags
  // that this state keeps.
  const LineFillState before = KeepLineFillState(ed);
  if (fill) FillRowWithLines(ed, true);
  if (ed.view.blnCursorInContact) return;  // the cursor did not reach the output cell
  // Quick mode has no cancel, so its fill stays. Lines are taken back only when this call drew
  // them, not when the cursor already stood on the output cell.
  if (InQuickMode(ed)) PlaceOutputQuick(ed, code);
  else if (!EnterOutputDialog(ed, code) && fill) TakeBackLineFill(ed, before);
}

void PlaceOutputQuick(Editor& ed, int16_t code) {
  typLadderRow* out = CursorOcf(ed);
  if (out == nullptr) return;
  RecordOcfUndo(ed, CursorGridRow(ed));
  CloseUndoGroup(ed);
  const int16_t before = out->code;
  switch (code) {
    case 'O':
    case 'T':
    case 'C':
      // A function box's instruction is no set value of a coil.
      if (before != 'O') out->instruction.clear();
      out->code = 'O';
      // "T" and "C" leave the bare letter as operand, with the number still to be given. "O" keeps
      // the operand, so a coil on Y0 stays on Y0.
      if (code != 'O') out->operand = QString(QChar(code));
      break;
    // The four coil functions and the function box share code "U"; the instruction text alone
    // tells them apart.
    case 'S': out->code = 'U'; out->instruction = QStringLiteral("SET"); break;
    case 'R': out->code = 'U'; out->instruction = QStringLiteral("RST"); break;
    case 'U': out->code = 'U'; out->instruction = QStringLiteral("PLS"); break;
    case 'D': out->code = 'U'; out->instruction = QStringLiteral("PLF"); break;
    case 'F': out->code = 'U'; out->instruction = QStringLiteral("Function"); break;
    default: break;
  }
  FinishCellEntry(ed);
}

bool EnterOutputDialog(Editor& ed, int16_t code) {
  typLadderRow* out = CursorOcf(ed);
  if (out == nullptr) return false;
  // Some cases below write the instruction before the dialog opens, so the old text is needed to
  // undo that on a cancel.
  const QString kept = out->instruction;
  bool (EntryDialogs::*dialog)(const EntryRequest&) = nullptr;
  switch (code) {
    case 'O':
    case 'T':
    case 'C':
      dialog = &EntryDialogs::RunOutputDialog;
      break;
    case 'S':
      out->instruction = QStringLiteral("SET");
      dialog = &EntryDialogs::RunCoilDialog;
      break;
    case 'R':
      out->instruction = QStringLiteral("RST");
      dialog = &EntryDialogs::RunCoilDialog;
      break;
    case 'U':
      out->instruction = QStringLiteral("PLS");
      dialog = &EntryDialogs::RunCoilDialog;
      break;
    case 'D':
      out->instruction = QStringLiteral("PLF");
      dialog = &EntryDialogs::RunCoilDialog;
      break;
    case 'F':
      dialog = &EntryDialogs::RunFunctionLineDialog;
      break;
    default: return false;
  }
  const EntryRequest request = OutputEntryRequest(code);
  // The row was filled with lines before the dialog opened: the whole row
  // is drawn again whatever the dialog's answer.
  if (!RunDialog(ed, dialog, request)) {
    // False tells EnterOutput to take its lines back, so the row has to hold its old instruction
    // by then.
    out = CursorOcf(ed);
    if (out != nullptr) out->instruction = kept;
    RedrawLadder(ed);
    return false;
  }
  out = CursorOcf(ed);
  if (out == nullptr) return true;
  // The code is written after the confirmation, so a cancel has just the instruction to restore.
  out->code = (code == 'O' || code == 'T' || code == 'C') ? 'O' : 'U';
  FinishCellEntry(ed);
  return true;
}

LineFillState KeepLineFillState(const Editor& ed) {
  LineFillState s;
  s.row = CursorGridRow(ed);
  // For a row outside the ladder the codes stay zero, and TakeBackLineFill returns at once on such
  // a row.
  if (IsLadderRow(s.row))
    for (int col = 0; col < kLadderColumns; ++col) s.codes[size_t(col)] = ed.ladder.udtContactCells[col][s.row].code;
  s.undoPos = ed.edit.lngUndoPos;
  s.ladderLength = ed.ladder.intLadderLength;
  s.cursorCell = ed.view.intCursorCell;
  s.modified = ed.doc.blnModified;
  s.parsingOk = ed.doc.blnParsingOK;
  s.rebuildUsed = ed.devices.blnRebuildUsedComps;
  s.tabsDirty = ed.doc.blnPageTabsDirty;
  return s;
}

void TakeBackLineFill(Editor& ed, const LineFillState& before) {
  if (!IsLadderRow(before.row)) return;
  // The fill's undo group goes, and with it the redo of the fill.
  if (ed.edit.lngUndoPos != before.undoPos) UndoAndForget(ed);
  for (int col = 0; col < kLadderColumns; ++col) ed.ladder.udtContactCells[col][before.row].code = before.codes[size_t(col)];
  // The fill may have lengthened the ladder through EnsureSpareRow, so the scroll range is worked
  // out again with the old length.
  if (ed.ladder.intLadderLength != before.ladderLength) {
    ed.ladder.intLadderLength = before.ladderLength;
    GetNewVScrollBar_Max(ed);
  }
  // The flags are put back after the undo, so that nothing the undo does to them remains.
  ed.doc.blnModified = before.modified;
  ed.doc.blnParsingOK = before.parsingOk;
  ed.devices.blnRebuildUsedComps = before.rebuildUsed;
  ed.doc.blnPageTabsDirty = before.tabsDirty;
  RedrawLadder(ed);
  int16_t cell = before.cursorCell;
  PlaceCursorOnContact(ed, cell);
}

void FinishCellEntry(Editor& ed) {
  RedrawLadder(ed);
  AdvanceCursorAfterEntry(ed);
  SetModified(ed);
}

void FillRowWithLines(Editor& ed, bool withUndo) {
  LadderViewState& v = ed.view;
  const int16_t row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  // From the output cell the start is 10, so the loop below fills nothing and the cursor just goes
  // to the output.
  int start = v.blnCursorInContact ? v.intCursorCol : 10;
  const int head = v.blnCursorInContact ? CursorCompareHead(ed) : -1;
  if (head >= 0 && head == v.intCursorCol) {
    // Filling starts behind the contact: a head in column 2 gives column 5, or 7 for the 32-bit
    // form. A head in column 7 gives 10, past the contact cells, and the cursor column is left as
    // it is.
    start = head + (IsCompareContact32(ed, head, row) ? 5 : 3);
    ClearOldCursor(ed);
    if (start <= 9) {
      v.intCursorCol = static_cast<int16_t>(start);
      v.intCursorCell = static_cast<int16_t>(v.intCursorRow * 10 + start);
    }
  }
  // Step 1 opens the undo group, step 2 records a cell before it is changed and step 3 closes the
  // group. The limit of 9 keeps the recorded column inside the contact cells.
  if (withUndo) RecordLineFillUndo(ed, 1, static_cast<int16_t>(std::min(start, 9)), row);
  for (int col = start; col <= 9; ++col) {
    typLadderCell& cell = ed.ladder.udtContactCells[col][row];
    // Cells in use are kept. With the cursor in column 1 and an element in column 3, lines go into
    // columns 1, 2 and 4 to 9.
    if (cell.code != 0) continue;
    if (withUndo) RecordLineFillUndo(ed, 2, static_cast<int16_t>(col), row);
    cell.code = 'H';
  }
  if (withUndo) RecordLineFillUndo(ed, 3, static_cast<int16_t>(std::min(start, 9)), row);
  // The cursor ends on the row's output cell.
  EnsureSpareRow(ed);
  PlaceCursorOnOutput(ed, v.intCursorRow);
  SetModified(ed);
}

// --- Branch lines ----------------------------------------------------------

void EditBranch(Editor& ed, const QString& op) {
  if (!EntryAllowed(ed)) return;
  LadderViewState& v = ed.view;
  const bool del = op == u"Del";
  if (!v.blnCursorInContact) {
    // No branch line is edited at an output with code "J" or "j".
    const typLadderRow* out = CursorOcf(ed);
    if (out == nullptr || out->code == 'J' || out->code == 'j') return;
  }
  // The absolute row stays the same across a scroll: take it before.
  const int row = CursorGridRow(ed);
  const int col = v.intCursorCol;
  if (!v.blnCursorInContact) {
    // The link is written into row + 1 as well, so that row has to lie within the limit.
    if (!IsLadderRow(row) || row + 1 > kLadderRowLimit) return;
    ScrollForBranch(ed);
    if (del || op == u"Add") {
      RecordBranchUndo(ed, 10, static_cast<int16_t>(row));
      // A branch is stored at both ends, downLink 2 above and upLink 1 below. The two are set and
      // cleared together, or one row would show a branch that its neighbour does not know. Column
      // 10 in the undo record means the output cell.
      ed.ladder.udtOcfCells[row].downLink = del ? 0 : 2;
      ed.ladder.udtOcfCells[row + 1].upLink = del ? 0 : 1;
    }
    CursorToGridCell(ed, 10, row + 1);
    RedrawLadder(ed);
    SetModified(ed);
    return;
  }
  if (!v.blnCursorInContact) return;
  if (col == 0) {
    Say(kTextBranchLineBusBar);
    return;
  }
  if (!IsLadderCell(col, row) || row + 1 > kLadderRowLimit) return;
  int16_t head = -1;
  // A new branch may end on the head of a compare contact in the row below, but not on one of its
  // continuation cells. Deleting is not held back by this.
  if (!del && CompareContactHead(ed, col, row + 1, head) && head != col) return;
  ScrollForBranch(ed);
  RecordBranchUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(row));
  ed.ladder.udtContactCells[col][row].downLink = del ? 0 : 2;
  ed.ladder.udtContactCells[col][row + 1].upLink = del ? 0 : 1;
  // The cursor follows the line down, so repeated keys carry a branch on through several rows.
  CursorToGridCell(ed, col, row + 1);
  RedrawLadder(ed);
  SetModified(ed);
}

void BranchUp(Editor& ed) {
  LadderViewState& v = ed.view;
  const int row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  if (row == 0) {
    Say(kTextPlaceUpperBranchLine);
    return;
  }
  if (!v.blnCursorInContact) {
    // The record names the upper row of the pair, here row - 1, as the other branch functions do.
    // The cursor does not move.
    RecordBranchUndo(ed, 10, static_cast<int16_t>(row - 1));
    ed.ladder.udtOcfCells[row - 1].downLink = 2;
    ed.ladder.udtOcfCells[row].upLink = 1;
  } else {
    const int col = v.intCursorCol;
    if (col == 0) {
      Say(kTextBranchLineBusBar);
      return;
    }
    if (!IsLadderCell(col, row)) return;
    RecordBranchUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(row - 1));
    ed.ladder.udtContactCells[col][row - 1].downLink = 2;
    ed.ladder.udtContactCells[col][row].upLink = 1;
  }
  RedrawLadder(ed);
  SetModified(ed);
}

void BranchDown(Editor& ed) {
  LadderViewState& v = ed.view;
  const int row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  // Unlike EditBranch, this needs the lower row to be part of the ladder already: with a length of
  // 5, row 4 is refused.
  if (row + 1 >= ed.ladder.intLadderLength || row + 1 > kLadderRowLimit) {
    Say(kTextPlaceLowerBranchLine);
    return;
  }
  if (!v.blnCursorInContact) {
    RecordBranchUndo(ed, 10, static_cast<int16_t>(row));
    ed.ladder.udtOcfCells[row + 1].upLink = 1;
    ed.ladder.udtOcfCells[row].downLink = 2;
  } else {
    const int col = v.intCursorCol;
    if (col == 0) {
      Say(kTextBranchLineBusBar);
      return;
    }
    if (!IsLadderCell(col, row)) return;
    RecordBranchUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(row));
    ed.ladder.udtContactCells[col][row + 1].upLink = 1;
    ed.ladder.udtContactCells[col][row].downLink = 2;
  }
  RedrawLadder(ed);
  SetModified(ed);
}

// --- Compare contacts --------------------------------------------------------

void EnterCompareContact(Editor& ed) {
  if (!EntryAllowed(ed)) return;
  if (!ed.view.blnCursorInContact) {
    Say(kTextInputNotAcceptable, msgbox::Exclamation);
    return;
  }
  // The contact takes at least three cells: a head in column 7 ends in column 9 and fits, one in
  // column 8 does not.
  if (!OpenRoomForEntry(ed, 3) || ed.view.intCursorCol + 2 >= 10) {
    Say(kTextSpaceNotEnough, msgbox::Exclamation);
    return;
  }
  if (!RunDialog(ed, &EntryDialogs::RunCompareDialog, CompareEntryRequest())) return;
  RedrawLadder(ed);
  CursorRight(ed);
}

void DeleteCompareContact(Editor& ed, int16_t column, int16_t row) {
  if (!IsLadderCell(column, row)) return;
  // A head in column 3 gives last column 5, or 7 for the 32-bit form, and never more than 9.
  const int last = std::min(9, column + (IsCompareContact32(ed, column, row) ? 4 : 2));
  // The cells are marked as a block one row high, because DeleteMarkArea works on the current
  // mark. A mark the user had set is replaced.
  ed.ladder.intMarkColFrom = ed.ladder.intMarkAnchorCol = column;
  ed.ladder.intMarkColTo = ed.ladder.intMarkEndCol = static_cast<int16_t>(last);
  ed.ladder.intMarkRowFrom = ed.ladder.intMarkRowTo = ed.ladder.intMarkAnchorRow = ed.ladder.intMarkEndRow = row;
  ed.ladder.blnLineMark = false;
  ed.ladder.blnBlockMark = true;
  DeleteMarkArea(ed, true);
}

// --- Keys ------------------------------------------------------------------

bool EditingKeyDown(Editor& ed, int16_t keyCode, int16_t shift) {
  // True uses the key up, so nothing is entered while the ladder is being translated.
  if (ed.work.strWork_Now == u"Parsing") return true;
  const bool monitor = ed.monitorRun.blnMonitorLadder;
  if (shift == 0) {
    switch (keyCode) {
      case 'A': case 'B': case 'P': case 'F': case 'S': case 'H': case 'I': case 'O': case 'T':
      case 'C': case 'R': case 'U': case 'D': case 'E': case kKeyReturn: case kKeyBack:
        if (monitor) return true;
        break;
      default: break;
    }
    switch (keyCode) {
      // Letter key codes equal the element codes, so the key is passed on as the element.
      case 'A': case 'B': EnterContact(ed, keyCode); return true;
      case 'H': case 'I': EnterLineOrInv(ed, keyCode); return true;
      case 'V': EditBranch(ed, QStringLiteral("Add")); return true;
      case 'O': case 'T': case 'C': case 'S': case 'R': case 'U': case 'D': case 'F':
        EnterOutput(ed, keyCode);
        return true;
      case 'E': EditElementAtCursor(ed); return true;
      // Plain P does nothing but is used up; the "P" contact is entered with Shift+U.
      case 'P': return true;
      case kKeyReturn: InsertRowBelowCursor(ed); return true;
      case kKeyBack: BackspaceAtCursor(ed); return true;
      case kKeyInsert: ToggleInsertMode(ed); return true;
      case kKeyEqual:
        // On a model without compare contacts the key is used up without a message.
        if (!ed.model.blnCompareContact) return true;
        if (InQuickMode(ed)) Say(kTextCompareContactNoQuick, msgbox::Exclamation);
        else EnterCompareContact(ed);
        return true;
      default: return false;
    }
  }
  // The state has to be Shift alone; together with Ctrl or Alt the key is left to others.
  if (shift == kShiftMask) {
    if (monitor && (keyCode == 'V' || keyCode == kKeyUp || keyCode == kKeyDown)) return true;
    switch (keyCode) {
      // Shift+S enters an "S" contact, whereas S alone enters a SET output.
      case 'S': EnterContact(ed, 'S'); return true;
      case 'U': EnterContact(ed, 'P'); return true;
      case 'D': EnterContact(ed, 'F'); return true;
      case 'V': EditBranch(ed, QStringLiteral("Del")); return true;
      case kKeyUp: BranchUp(ed); return true;
      case kKeyDown: BranchDown(ed); return true;
      default: return false;
    }
  }
  return false;
}
