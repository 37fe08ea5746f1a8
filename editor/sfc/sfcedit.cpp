/*
 * Changes the cells of SfcState at a cursor made of a column, a row and a band from 1 to 4 inside
 * the cell. A command key enters through SfcCommand, which saves the touched cells in the undo
 * ring, lets an element command write them, moves the cursor on and widens the used area to hold
 * the result. Undo and redo swap cells between grid and ring, so saving has to come before
 * writing. Row and column insertion shift whole runs of cells and find out by comparing grids
 * whether anything changed. Lookups from a chart cell to its ladder row read the same state.
 */
#include "editor/sfc/sfcedit.h"

#include <algorithm>
#include <utility>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcconvert.h"
#include "editor/sfc/sfcstate.h"
#include "platform/messagebox.h"
#include "editor/translate/stepladder.h"
#include "platform/vb.h"

namespace {

bool ValidState(int n) { return n >= 0 && n < kSfcStates; }

// The band the commands and inserts act on: no band counts as the cell box.
int Band(const SfcState& s) { return s.intCursorPart <= 1 ? 1 : s.intCursorPart; }

typSfcCell& CursorCell(SfcState& s) { return s.Cell(s.intCol, s.intRow); }

// One branch (Top codes) or junction (Bottom codes) segment of the
// selective or simultaneous line at the cursor and its right neighbour.
void EnterSegment(SfcState& s, int32_t typSfcCell::*field, bool junction) {
  typSfcCell& cell = CursorCell(s);
  const int32_t left = junction ? conBranchBottomL : conBranchTopL;
  const int32_t mid = junction ? conBranchBottom : conBranchTop;
  const int32_t right = junction ? conBranchBottomR : conBranchTopR;
  const int32_t old = cell.*field;
  if (old == 0) {
    cell.*field = left;
    // The cell where a line starts also gets a link down; cells reached later as a right neighbour
    // do not.
    cell.Transition = 1;
  } else if (old == left || old == mid) {
    // The line already runs on to the right from here, so neither this cell nor the neighbour
    // changes.
    return;
  } else if (old == right) {
    cell.*field = mid;
  }
  if (s.intCol < s.intSfcWidth - 1) {
    typSfcCell& next = s.Cell(s.intCol + 1, s.intRow);
    // A neighbour that began its own line is joined and becomes mid; otherwise the line ends
    // there.
    next.*field = next.*field == left ? mid : right;
  } else {
    // In the last column no neighbour can take the end, so the line ends in this cell.
    cell.*field = right;
  }
}

// Cuts a line of Top or Bottom codes between the cursor cell and its right
// neighbour; false when the cursor cell has no such segment.
bool CutSegment(int32_t& cell, int32_t& next, int32_t left, int32_t mid, int32_t right) {
  if (cell == left) {
    cell = 0;
  } else if (cell == mid) {
    cell = right;
  } else {
    return false;
  }
  if (next == mid) next = left;
  else if (next == right) next = 0;
  return true;
}

// Shows the entry dialog with the exchange fields set; the entered number
// or -1.
int AskEntry(SfcState& s, SfcEntryPrompt& prompt, int32_t symbol, bool clearState) {
  s.lngSfcEntryMode = 1;
  s.lngSfcEntrySymbol = symbol;
  if (clearState) s.intSfcEntryState = -1;
  prompt.ShowSfcEntry();
  return ValidState(s.intSfcEntryState) ? s.intSfcEntryState : -1;
}

bool EnterTargetCell(SfcState& s, SfcEntryPrompt& prompt, int32_t kind) {
  const int n = AskEntry(s, prompt, kind, false);
  if (n < 0) return false;
  // Runs after the dialog, so a cancel leaves the cell alone, and before the writes below, which
  // erase what it has to save.
  RememberOldCell(s, s.intCol, s.intRow);
  typSfcCell& cell = CursorCell(s);
  cell.Kind = kind;
  cell.StateNo = static_cast<int16_t>(n);
  // Use 2 marks a state that is named as a target but not placed. A 1 is kept, because
  // CheckSfcEntry relies on it to refuse placing the same state twice.
  if (s.intSfcStateUse[n] == 0) s.intSfcStateUse[n] = 2;
  return true;
}

int16_t I16(int v) { return static_cast<int16_t>(v); }

}  // namespace

void RememberOldCell(SfcState& s, int col, int row) {
  typSfcCell& cell = s.Cell(col, row);
  // The first remembered state wins: later edits of the same cell must not replace it with an
  // intermediate one.
  if (cell.OldStateNo >= 0) return;
  cell.OldKind = cell.Kind;
  if (cell.Kind == kSfcVLine) {
    int c = col, r = row;
    // A vertical line has no state of its own, so it is remembered as a jump to the state that the
    // tail lookup finds for it.
    const QString t = GetTailName(s, c, r, false, true);
    if (!t.isEmpty()) {
      cell.OldStateNo = I16(SfcStateNumber(t));
      cell.OldKind = kSfcJump;
    }
  } else {
    cell.OldStateNo = cell.StateNo;
  }
  // -2 tells a cell remembered without a state from one never remembered (-1). Both are below 0,
  // so a later call may still record a state.
  if (cell.OldStateNo == -1) cell.OldStateNo = -2;
  if (cell.OldKind == kSfcState) cell.OldKind = kSfcJump;
}

// ---- cursor ----

int SfcVScrollMax(const SfcState& s) { return std::max(0, s.intSfcRows - s.intSfcVisRows); }
// One more than the rows' rule gives, so that a free column past the used ones can be scrolled in:
// 12 used and 10 visible columns allow a left column of 3, which shows columns 3 to 12.
int SfcHScrollMax(const SfcState& s) { return std::max(0, s.intSfcCols - s.intSfcVisCols + 1); }

// Goes through the bands from 4 to 1 and then to band 4 of the row above, scrolling when the
// cursor is on the top visible row. With no band marked it first marks band 1 of the same cell.
void SfcCursorUp(SfcState& s) {
  if (s.intCursorPart >= 2) {
    --s.intCursorPart;
    return;
  }
  if (s.intCursorPart == 0) {
    s.intCursorPart = 1;
    return;
  }
  if (s.intRow - s.intSfcTopRow > 0) {
    --s.intRow;
    s.intCursorPart = 4;
  } else if (s.intSfcTopRow > 0) {
    --s.intSfcTopRow;
    --s.intRow;
    s.intCursorPart = 4;
  }
}

void SfcCursorDown(SfcState& s) {
  if (s.intCursorPart == 4) SfcCursorNextRow(s);
  else ++s.intCursorPart;
}

// Inside the view the grid height is the limit; on the last visible row the scroll range is. With
// 10 visible and 12 used rows, a cursor on row 9 under top row 0 goes to row 10 under top row 1.
// Band 1 is set even when the row can't move.
void SfcCursorNextRow(SfcState& s) {
  if (s.intRow - s.intSfcTopRow < s.intSfcVisRows - 1) {
    if (s.intRow < s.intSfcHeight - 1) ++s.intRow;
  } else if (s.intSfcTopRow < SfcVScrollMax(s)) {
    ++s.intSfcTopRow;
    ++s.intRow;
  }
  s.intCursorPart = 1;
}

// Moves inside the view first and scrolls by one column only at its right edge; at the end of the
// scroll range the cursor stays.
void SfcCursorRight(SfcState& s) {
  if (s.intCol >= s.intSfcWidth - 1) return;
  if (s.intCol - s.intSfcLeftCol < s.intSfcVisCols - 1) {
    ++s.intCol;
  } else if (s.intSfcLeftCol < SfcHScrollMax(s)) {
    ++s.intSfcLeftCol;
    ++s.intCol;
  }
}

void SfcCursorLeft(SfcState& s) {
  if (s.intCol - s.intSfcLeftCol > 0) {
    --s.intCol;
  } else if (s.intSfcLeftCol > 0) {
    --s.intSfcLeftCol;
    --s.intCol;
  }
}

void SfcCursorHome(SfcState& s) {
  s.intCol = 0;
  s.intSfcLeftCol = 0;
}

// Looks from the right for an element or a line; a transition alone does not count, and a row with
// nothing from column 1 on leads to column 0. The view is set so that the found column is the last
// visible one: column 12 with 10 visible gives left column 3.
void SfcCursorEnd(SfcState& s) {
  int c = 0;
  for (int k = s.intSfcWidth - 1; k >= 1; --k) {
    const typSfcCell& cell = s.Cell(k, s.intRow);
    if (cell.Kind != 0 || cell.SelConnector != 0 || cell.SimConnector != 0) {
      c = k;
      break;
    }
  }
  s.intSfcLeftCol = I16(c < s.intSfcVisCols - 1 ? 0 : c - (s.intSfcVisCols - 1));
  s.intCol = I16(c);
}

void SfcCursorFirst(SfcState& s) {
  s.intSfcTopRow = s.intSfcLeftCol = 0;
  s.intRow = s.intCol = 0;
  s.intCursorPart = 1;
}

// Goes to the bottom right cell of the scrolled view, not to the last element: with 3 used and 10
// visible rows the cursor lands on row 9. The clamps keep it inside the grid when the view is
// larger.
void SfcCursorLast(SfcState& s) {
  s.intSfcTopRow = I16(std::max(0, s.intSfcRows - s.intSfcVisRows));
  s.intSfcLeftCol = I16(std::max(0, s.intSfcCols - s.intSfcVisCols));
  s.intRow = I16(std::clamp(s.intSfcTopRow + s.intSfcVisRows - 1, 0, s.intSfcHeight - 1));
  s.intCol = I16(std::clamp(s.intSfcLeftCol + s.intSfcVisCols - 1, 0, s.intSfcWidth - 1));
  s.intCursorPart = 1;
}

// ---- element commands ----

void EnterLadderCell(SfcState& s) { CursorCell(s).Kind = kSfcLadder; }

bool EnterStateCell(SfcState& s, SfcEntryPrompt& prompt) {
  // The exchange field is cleared first, so a number left from an earlier entry can't pass for an
  // answer.
  const int n = AskEntry(s, prompt, kSfcState, true);
  if (n < 0) return false;
  RememberOldCell(s, s.intCol, s.intRow);
  typSfcCell& cell = CursorCell(s);
  cell.Kind = kSfcState;
  cell.StateNo = I16(n);
  s.intSfcStateUse[n] = 1;
  if (s.intRow > 0) {
    typSfcCell& above = s.Cell(s.intCol, s.intRow - 1);
    // A plain link (2, as the vertical line command writes it) leading into the new state becomes
    // a transition (1, as the key T writes it).
    if (above.Transition == 2) above.Transition = 1;
  }
  return true;
}

bool EnterJumpCell(SfcState& s, SfcEntryPrompt& prompt) { return EnterTargetCell(s, prompt, kSfcJump); }
bool EnterResetCell(SfcState& s, SfcEntryPrompt& prompt) { return EnterTargetCell(s, prompt, kSfcReset); }

void EnterSelBranch(SfcState& s) { EnterSegment(s, &typSfcCell::SelConnector, false); }
void EnterSelJunction(SfcState& s) { EnterSegment(s, &typSfcCell::SelConnector, true); }
void EnterSimBranch(SfcState& s) { EnterSegment(s, &typSfcCell::SimConnector, false); }
void EnterSimJunction(SfcState& s) { EnterSegment(s, &typSfcCell::SimConnector, true); }

void EnterVerticalLine(SfcState& s) {
  typSfcCell& cell = CursorCell(s);
  // Below the box the command writes a plain link, code 2, and leaves the cell's element as it is.
  if (Band(s) != 1) {
    cell.Transition = 2;
    return;
  }
  // Has to read Kind and StateNo before they are overwritten below.
  RememberOldCell(s, s.intCol, s.intRow);
  if (cell.StateNo >= 0) {
    if (ValidState(cell.StateNo)) s.intSfcStateRow[cell.StateNo] = -1;
    cell.StateNo = -1;
  }
  cell.Kind = kSfcVLine;
}

// Each band removes what is drawn in it. The two kinds of line lie crosswise: band 2 holds the
// selective branch and the simultaneous junction, band 4 the selective junction and the
// simultaneous branch. CutSegment does nothing when the cell has no segment of the codes it is
// given.
void DeleteSfcPart(SfcState& s) {
  typSfcCell& cell = CursorCell(s);
  typSfcCell& next = s.Cell(s.intCol + 1, s.intRow);
  switch (s.intCursorPart) {
    case 1:
      RememberOldCell(s, s.intCol, s.intRow);
      cell.StateNo = -1;
      cell.Kind = kSfcEmpty;
      // The removed element may have been a state or the last reference to one, so the use table
      // is rebuilt.
      MarkStateUse(s);
      break;
    case 2:
      CutSegment(cell.SelConnector, next.SelConnector, conBranchTopL, conBranchTop, conBranchTopR);
      CutSegment(cell.SimConnector, next.SimConnector, conBranchBottomL, conBranchBottom, conBranchBottomR);
      break;
    case 3:
      cell.Transition = 0;
      break;
    case 4:
      CutSegment(cell.SelConnector, next.SelConnector, conBranchBottomL, conBranchBottom, conBranchBottomR);
      // A Top segment in the middle of a line keeps its left part only when
      // a line comes in from the left.
      if (cell.SimConnector == conBranchTop && !(s.intCol > 0 && s.Cell(s.intCol - 1, s.intRow).SimConnector != 0)) {
        // As TopL the cell is cleared by the cut below; as Top it would be left as a right end
        // with nothing to its left.
        cell.SimConnector = conBranchTopL;
      }
      CutSegment(cell.SimConnector, next.SimConnector, conBranchTopL, conBranchTop, conBranchTopR);
      break;
    default:
      break;  // no band marked: nothing to delete
  }
}

// ---- dispatcher ----

bool SfcCommand(Editor& ed, const QString& key, SfcEntryPrompt& prompt) {
  SfcState& s = ed.sfc;
  // Kept from before the cursor moves, because the check at the end needs the cell the command
  // wrote.
  const int col = s.intCol, row = s.intRow;
  s.blnSfcModified = true;
  if (key == QLatin1String("C")) {
    // The ladder does not change under the monitor.
    if (RefuseWhileMonitoring(ed) || !ConvertSfcToLadder(ed)) return false;
    // The saved cells would now restore a chart the ladder no longer holds.
    ClearSfcUndo(s);
    return true;
  }
  // Saves the cells before any branch below writes them. Undo and Redo are longer than one
  // character, so they record nothing and keep the redo chain alive.
  RecordSfcUndo(s, key, s.intCol, s.intRow);
  if (key == QLatin1String("L")) {
    EnterLadderCell(s);
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("S")) {
    if (!EnterStateCell(s, prompt)) return false;
    s.intCursorPart = 2;
  } else if (key == QLatin1String("Q")) {
    // Does the work of S and T in one key: the state, its transition and the step to the next row.
    if (!EnterStateCell(s, prompt)) return false;
    CursorCell(s).Transition = 1;
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("T")) {
    CursorCell(s).Transition = 1;
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("H")) {
    EnterSelBranch(s);
    SfcCursorRight(s);
  } else if (key == QLatin1String("B")) {
    EnterSelJunction(s);
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("U")) {
    EnterSimBranch(s);
    // After a simultaneous branch the cursor goes right and then down, to the cell under the
    // line's new right end.
    SfcCursorRight(s);
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("D")) {
    EnterSimJunction(s);
    SfcCursorNextRow(s);
  } else if (key == QLatin1String("J")) {
    if (!EnterJumpCell(s, prompt)) return false;
  } else if (key == QLatin1String("R")) {
    if (!EnterResetCell(s, prompt)) return false;
  } else if (key == QLatin1String("V")) {
    const bool box = Band(s) == 1;
    EnterVerticalLine(s);
    if (box) s.intCursorPart = 2;
    else SfcCursorNextRow(s);
  } else if (key == QLatin1String("Undo")) {
    UndoSfc(s);
  } else if (key == QLatin1String("Redo")) {
    RedoSfc(s);
  }
  // Uses the cursor after its move, so the row it has reached counts as used: T on row 4 of a
  // chart with 5 rows moves to row 5 and makes 6 rows.
  if (s.intRow >= s.intSfcRows) s.intSfcRows = I16(s.intRow + 1);
  if (s.intCol >= s.intSfcCols) s.intSfcCols = I16(s.intCol + 1);
  // A line segment also wrote the right neighbour: keep it inside the used
  // area, or saving the chart would drop the line's end.
  if (col + 1 < s.intSfcWidth && col + 1 >= s.intSfcCols && !IsBlankSfcCell(s, col + 1, row))
    s.intSfcCols = I16(col + 2);
  return false;
}

void SfcDeleteKey(SfcState& s) {
  s.blnSfcModified = true;
  RecordSfcUndo(s, QStringLiteral("."), s.intCol, s.intRow);
  DeleteSfcPart(s);
}

// ---- undo ring ----

void RecordSfcUndo(SfcState& s, const QString& key, int col, int row) {
  static const QString one = QStringLiteral("LSQTJRV");
  static const QString two = QStringLiteral("HBUD.");
  int cells = 0;
  if (key.size() == 1 && one.contains(key)) cells = 1;
  else if (key.size() == 1 && two.contains(key)) cells = 2;
  if (cells == 0) return;
  // The slot after this entry is emptied below. That stops a redo here, and it also stops UndoSfc
  // after a full turn, so the ring holds at most kSfcUndoLast entries to undo.
  s.udtSfcUndo[s.intSfcUndoPos] = typSfcUndo{key, I16(col), I16(row), I16(col + cells - 1), I16(row)};
  s.intSfcUndoPos = I16((s.intSfcUndoPos + 1) % (kSfcUndoLast + 1));
  for (int c = col; c < col + cells; ++c) {
    s.udtSfcUndoCells[s.intSfcUndoCellPos] = s.Cell(c, row);
    s.intSfcUndoCellPos = I16((s.intSfcUndoCellPos + 1) % (kSfcUndoCellLast + 1));
  }
  // A new command ends any redo chain.
  s.udtSfcUndo[s.intSfcUndoPos].strKey.clear();
}

void UndoSfc(SfcState& s) {
  // One slot back, written as an addition so that slot 0 wraps to kSfcUndoLast instead of going
  // negative.
  const int pos = (s.intSfcUndoPos + kSfcUndoLast) % (kSfcUndoLast + 1);
  const typSfcUndo& e = s.udtSfcUndo[pos];
  if (e.strKey.isEmpty()) return;
  s.intSfcUndoPos = I16(pos);
  // Runs backwards because the cells were saved forwards: for two cells the right one lies last in
  // the ring and comes out first.
  for (int r = e.intToRow; r >= e.intFromRow; --r)
    for (int c = e.intToCol; c >= e.intFromCol; --c) {
      s.intSfcUndoCellPos = I16((s.intSfcUndoCellPos + kSfcUndoCellLast) % (kSfcUndoCellLast + 1));
      // Swapping leaves the present cell in the ring, where RedoSfc finds it.
      std::swap(s.Cell(c, r), s.udtSfcUndoCells[s.intSfcUndoCellPos]);
    }
  MarkStateUse(s);
}

// The current position is the entry last undone. Its cells are swapped in the order they were
// saved, which moves both positions forward again and leaves the earlier contents ready for
// another undo.
void RedoSfc(SfcState& s) {
  const typSfcUndo& e = s.udtSfcUndo[s.intSfcUndoPos];
  if (e.strKey.isEmpty()) return;
  for (int r = e.intFromRow; r <= e.intToRow; ++r)
    for (int c = e.intFromCol; c <= e.intToCol; ++c) {
      std::swap(s.Cell(c, r), s.udtSfcUndoCells[s.intSfcUndoCellPos]);
      s.intSfcUndoCellPos = I16((s.intSfcUndoCellPos + 1) % (kSfcUndoCellLast + 1));
    }
  s.intSfcUndoPos = I16((s.intSfcUndoPos + 1) % (kSfcUndoLast + 1));
  // The redone cells may add or drop states: the table follows them.
  MarkStateUse(s);
}

// The saved cells may stay in their ring: with an empty key, undo and redo return before they read
// any.
void ClearSfcUndo(SfcState& s) {
  for (typSfcUndo& e : s.udtSfcUndo) e = typSfcUndo{};
  s.intSfcUndoPos = 0;
  s.intSfcUndoCellPos = 0;
}

// ---- double click ----

void RenameStateInChart(SfcState& s, int oldNo, int newNo) {
  if (ValidState(oldNo)) s.intSfcStateUse[oldNo] = 0;
  if (ValidState(newNo)) s.intSfcStateUse[newNo] = 1;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      typSfcCell& cell = s.Cell(c, r);
      if (cell.StateNo == oldNo) cell.StateNo = I16(newNo);
    }
}

// A new number for a state goes to all cells of the used area that name it, while a jump or reset
// changes alone. Turning state 5 into 7 also turns the jumps to 5 into jumps to 7.
bool SfcDoubleClick(SfcState& s, SfcEntryPrompt& prompt) {
  typSfcCell& cell = CursorCell(s);
  if (s.intCursorPart != 1 || cell.Kind < kSfcState || cell.Kind > kSfcReset) return false;
  const int32_t oldKind = cell.Kind;
  const int oldNo = cell.StateNo;
  // The dialog starts from the cell's present number.
  s.intSfcEntryState = I16(oldNo);
  const int n = AskEntry(s, prompt, oldKind, false);
  if (n < 0) return false;
  // AskEntry put the old kind here before the dialog, so a different value means the user picked
  // another symbol.
  const int32_t symbol = s.lngSfcEntrySymbol;
  bool changed = false;
  if (oldKind == kSfcState) {
    if (n != oldNo) {
      if (cell.OldStateNo < 0) {
        cell.OldStateNo = I16(oldNo);
        // Kept as a state here, whereas RememberOldCell would turn it into a jump.
        cell.OldKind = kSfcState;
      }
      RenameStateInChart(s, oldNo, n);
      // The renaming covers the used area; this sets the clicked cell wherever it lies.
      cell.StateNo = I16(n);
      changed = true;
    }
    changed = changed || symbol != cell.Kind;
    cell.Kind = symbol;
  } else if (n != oldNo || symbol != oldKind) {
    if (cell.OldStateNo < 0) {
      cell.OldStateNo = I16(oldNo);
      cell.OldKind = oldKind;
    }
    cell.StateNo = I16(n);
    cell.Kind = symbol;
    changed = true;
  }
  MarkStateUse(s);
  if (changed) s.blnSfcModified = true;
  return changed;
}

// ---- the ladder behind a cell ----

int FindStepRow(const Editor& ed, const QString& name) {
  for (int r = 0; r < ed.ladder.intLadderLength; ++r) {
    const typLadderCell* cell = GridCellAt(ed, 0, r);
    if (cell && cell->code == kCellStep && cell->component == name && IsSingleStepRow(ed, r)) return r;
  }
  return -1;
}

int FindTargetOutputRow(const Editor& ed, int row, const QString& name) {
  for (int r = std::max(row, 0); r < ed.ladder.intLadderLength; ++r) {
    const typLadderRow& o = ed.ladder.udtOcfCells[static_cast<size_t>(r)];
    if (o.operand != name) continue;
    // Other boxes may have the same operand, so the instruction decides whether the row acts on
    // the state.
    if (o.code == kCellCoil || (o.code == kCellBox && (o.instruction == QLatin1String("SET") ||
                                                       o.instruction == QLatin1String("RST"))))
      return r;
  }
  return -1;
}

// Band 1 leads to the cell's own ladder row or to the step contact of the state it names. Band 3
// leads from the state above to the output that acts on the state below: with the step on row 3
// and the first matching output on row 6 the result is column 10, row 6. The results count only
// when true is returned.
bool SfcCellLadderPlace(const Editor& ed, int col, int row, int band, int& ladderColumn, int& ladderRow) {
  const SfcState& s = ed.sfc;
  const typSfcCell& cell = s.Cell(col, row);
  if (band == 1 && cell.Kind == kSfcLadder) {
    if (cell.LadderRow < 0 || cell.LadderRow >= ed.ladder.intLadderLength) return false;
    const typLadderRow& o = ed.ladder.udtOcfCells[static_cast<size_t>(cell.LadderRow)];
    ladderColumn = o.instruction == QLatin1String("CMT") ? 10 : 0;
    ladderRow = cell.LadderRow;
    return true;
  }
  if (band == 1 && cell.Kind >= kSfcState && cell.Kind <= kSfcReset) {
    ladderRow = FindStepRow(ed, SfcStateName(cell.StateNo));
    ladderColumn = 0;
    return ladderRow >= 0;
  }
  if (band != 3) return false;
  int hc = col, hr = row;
  // Moves hc and hr to the head cell, whose state is read next.
  if (!GetHeadOrSelf(s, hc, hr)) return false;
  const QString head = SfcStateName(s.Cell(hc, hr).StateNo);
  const int step = FindStepRow(ed, head);
  if (step < 0) return false;
  int c = col, r = row + 1;
  const QString tail = GetTailName(s, c, r, false, false);
  // The search starts at the step's row, so outputs for the same state further up are passed over.
  // Without a match the step contact is shown instead.
  const int out = tail.isEmpty() ? -1 : FindTargetOutputRow(ed, step, tail);
  ladderColumn = out >= 0 ? 10 : 0;
  ladderRow = out >= 0 ? out : step;
  return true;
}

// ---- entry dialog checks ----

SfcEntryCheck CheckSfcEntry(const Editor& ed, QString& text, int32_t symbol, int16_t& stateNo) {
  text = text.toUpper();
  if (!text.startsWith(QLatin1Char('S'))) return SfcEntryCheck::Ignore;
  // Reads at most four characters after the S and rounds halves to the even number: S2.5 gives 2
  // and S3.5 gives 4. Text without digits counts as 0.
  const double n = vb::RoundHalfEven(vb::Val(text.mid(1, 4)));
  if (n > ed.model.intLastS() || n < 0 || n >= kSfcStates) return SfcEntryCheck::OutOfRange;
  stateNo = I16(static_cast<int>(n));
  // Use 1 means the state is already placed. One that is just a target (2) may still be placed,
  // and a jump or reset may name either.
  if (symbol == kSfcState && ed.sfc.intSfcStateUse[stateNo] == 1) return SfcEntryCheck::StateUsed;
  return SfcEntryCheck::Ok;
}

QString SfcEntryRangeMessage(const Editor& ed) {
  return GetResText(kTextErrorComponentNumberS) + QStringLiteral(" (S0~S") + QString::number(ed.model.intLastS()) + QLatin1Char(')');
}

// ---- inserting rows and columns ----

bool IsBlankSfcCell(const SfcState& s, int col, int row) {
  const typSfcCell& c = s.Cell(col, row);
  return c.Kind == 0 && c.Transition == 0 && c.SelConnector == 0 && c.SimConnector == 0;
}

void InsertSfcRow(SfcState& s, int col, int row) {
  if (!InsertRowInColumn(s, col, row)) InsertRowAcross(s, 0, s.intSfcCols - 1, row);
}

// False asks the caller to insert across all used columns, because a horizontal line ties this
// column to its neighbours. True also covers the cases with nothing to do, so that no wider insert
// follows.
bool InsertRowInColumn(SfcState& s, int col, int row) {
  const typSfcCell& here = s.Cell(col, row);
  if (s.intCursorPart >= 3 && here.SelConnector >= 4 && here.SimConnector >= 4) return false;
  // A spare vertical line above gives its row.
  int found = -1;
  if (here.Kind != kSfcJump && here.Kind != kSfcReset) {
    for (int k = row - 1; k >= 0; --k) {
      const typSfcCell& c = s.Cell(col, k);
      if (c.Transition == 0) {
        if (c.SimConnector != 0) break;
        // A cell above with no link down and no simultaneous line ends the work: nothing is
        // shifted.
        return true;
      }
      if (c.SelConnector != 0 || c.SimConnector != 0) break;
      if (c.Kind == kSfcVLine) {
        found = k;
        break;
      }
    }
  }
  if (found >= 0) {
    const int32_t keepSel = s.Cell(col, row - 1).SelConnector;
    const int32_t keepSim = s.Cell(col, row - 1).SimConnector;
    // Closes the spare line by moving the cells below it up one row. With a line on row 2 and the
    // cursor on row 4, rows 3 and 4 move to 2 and 3, and row 4 becomes the new line.
    for (int k = found; k <= row - 1; ++k) s.Cell(col, k) = s.Cell(col, k + 1);
    typSfcCell& last = s.Cell(col, row - 1);
    // The horizontal lines of the cursor's row were copied up with its element; putting back the
    // old codes keeps those lines on their own row.
    last.SelConnector = keepSel;
    last.SimConnector = keepSim;
    // The transition below the junction stays on the cursor's row, so the element moved up gets a
    // plain link instead of a second transition.
    if (s.Cell(col, row).SimConnector >= 4) last.Transition = 2;
    s.Cell(col, row).Kind = kSfcVLine;
    return true;
  }
  // Otherwise a free cell below takes the push.
  int free = -1;
  for (int k = row; k < kSfcGridRows; ++k) {
    const typSfcCell& c = s.Cell(col, k);
    if (c.Kind == kSfcEmpty || c.Kind == kSfcVLine) {
      free = k;
      break;
    }
    // Pushing an element past this row would pull it off its horizontal line.
    if (c.SelConnector != 0 || c.SimConnector != 0) return false;
  }
  if (free < 0) return true;  // the column is full to the grid's last row: nothing to do
  if (free == row) return true;
  const int32_t keepSel = s.Cell(col, free).SelConnector;
  const int32_t keepSim = s.Cell(col, free).SimConnector;
  // Copies from the bottom up so that no cell is overwritten before it has moved. The free cell
  // keeps its own line codes, which belong to its row.
  for (int k = free; k >= row + 1; --k) s.Cell(col, k) = s.Cell(col, k - 1);
  typSfcCell& moved = s.Cell(col, free);
  moved.SelConnector = keepSel;
  moved.SimConnector = keepSim;
  // The middle and right end of a simultaneous junction get no link down of their own, so the one
  // copied from above is dropped.
  if (keepSim == conBranchBottom || keepSim == conBranchBottomR) moved.Transition = 0;
  if (free >= s.intSfcRows) ++s.intSfcRows;
  typSfcCell& cell = s.Cell(col, row);
  cell.Kind = kSfcVLine;
  cell.Transition = 1;
  // Runs after Kind is set, so it takes the vertical line path and looks up the state the new line
  // leads to.
  RememberOldCell(s, col, row);
  return true;
}

void InsertRowAcross(SfcState& s, int fromCol, int toCol, int row) {
  const int band = Band(s);
  // Band 1 puts the new row above the cursor's row; the other bands split the cursor's row and put
  // it below.
  const int r = band == 1 ? row : row + 1;
  // The rows pushed down must stay inside the grid.
  if (s.intSfcRows + 1 >= kSfcGridRows || r >= kSfcGridRows) return;
  for (int c = fromCol; c <= toCol; ++c) {
    // After the shift, row r still holds a copy of what moved to r + 1. The code below depends on
    // that copy and then overwrites it.
    for (int k = s.intSfcRows + 1; k >= r + 1; --k) s.Cell(c, k) = s.Cell(c, k - 1);
    typSfcCell& above = s.Cell(c, r - 1);
    if (band == 1 || above.SelConnector == conBranchTopL || above.SimConnector == conBranchTopL ||
        above.SimConnector == conBranchBottomL)
      RememberOldCell(s, c, r);
    typSfcCell& cell = s.Cell(c, r);
    // Takes a junction's Sel code and a branch's Sim code down from the cell above.
    auto takeLowerConnectors = [&] {
      // Clears the copy's codes first, so that each swap moves the upper cell's code down and
      // leaves 0 in its place.
      cell.SelConnector = 0;
      cell.SimConnector = 0;
      if (above.SelConnector >= 4) std::swap(cell.SelConnector, above.SelConnector);
      if (above.SimConnector >= 1 && above.SimConnector <= 3) std::swap(cell.SimConnector, above.SimConnector);
    };
    switch (band) {
      case 1:
        // Kind still comes from the row pushed down: a line is led through to its element where
        // there is one of kind 2 or higher.
        if (cell.Kind >= 2) {
          cell.Kind = kSfcVLine;
          cell.Transition = 1;
        } else {
          cell.Kind = kSfcEmpty;
          cell.Transition = 0;
        }
        cell.SelConnector = cell.SimConnector = 0;
        break;
      case 2:
        // The cut lies above band 2, so lines and transition go to the new row, while the upper
        // cell keeps its element and gets a fresh transition below it.
        cell.SelConnector = above.SelConnector;
        cell.SimConnector = above.SimConnector;
        cell.Transition = above.Transition;
        cell.Kind = above.Kind >= 2 ? kSfcVLine : kSfcEmpty;
        above.SelConnector = above.SimConnector = 0;
        above.Transition = above.Kind >= 2 ? 1 : 0;
        break;
      case 3:
        takeLowerConnectors();
        // Both rows end up with the same link code. Band 4 differs here: it gives the new cell a
        // transition even where the upper cell has a plain link (2).
        cell.Transition = above.Transition;
        cell.Kind = cell.Transition != 0 ? kSfcVLine : kSfcEmpty;
        break;
      default:
        takeLowerConnectors();
        if (above.Transition != 0) {
          cell.Kind = kSfcVLine;
          cell.Transition = 1;
        } else {
          cell.Kind = kSfcEmpty;
          cell.Transition = 0;
        }
        break;
    }
  }
  ++s.intSfcRows;
}

void InsertSfcColumn(SfcState& s, int col, int row) {
  if (col == 0) {
    ShowMessage(GetResText(kTextInsertColumn0), static_cast<int>(msgbox::Exclamation));
    return;
  }
  // Finds the run of filled cells around the cursor. The top end includes the empty cell above the
  // run, the bottom end does not: elements on rows 2 to 4 give rows 1 to 4.
  int t = row;
  while (s.Cell(col, t).Kind != kSfcEmpty) {
    --t;
    if (t <= 0) {
      t = 0;
      break;
    }
  }
  int b = row;
  for (;;) {
    if (s.Cell(col, b).Kind == kSfcEmpty) {
      // An empty cell at the cursor gives a bottom one above the top, and ShiftColumnRun then
      // moves nothing.
      --b;
      break;
    }
    ++b;
    if (b >= s.intSfcRows) {
      b = s.intSfcRows;
      break;
    }
  }
  if (b < 0) return;
  ShiftColumnRun(s, col, t, col, b);
}

// Moves columns c1 to c2 of the given rows one to the right. Filled cells in the target column are
// first pushed on through InsertSfcColumn, which calls back here, so the furthest column moves
// first.
void ShiftColumnRun(SfcState& s, int c1, int r1, int c2, int r2) {
  if (r2 < r1) return;
  const int n = c2 + 1;
  if (n > s.intSfcCols || n >= kSfcGridCols) return;
  if (n == s.intSfcCols) ++s.intSfcCols;
  for (int r = r1; r <= r2; ++r)
    if (!IsBlankSfcCell(s, n, r)) InsertSfcColumn(s, n, r);
  // A push that met the grid's edge left an element in the way: stop here
  // rather than overwrite it.
  for (int r = r1; r <= r2; ++r)
    if (s.Cell(n, r).Kind != kSfcEmpty) return;
  for (int r = r1; r <= r2; ++r) {
    // Goes from right to left so that a cell is copied before it is overwritten.
    for (int k = c2; k >= c1; --k) s.Cell(k + 1, r) = s.Cell(k, r);
    typSfcCell& cell = s.Cell(c1, r);
    cell.StateNo = -1;
    cell.OldStateNo = -1;
    cell.OldKind = -1;
    cell.Kind = kSfcEmpty;
    cell.Transition = 0;
    // The emptied column still has the codes that moved right. A line that started here now starts
    // one column later, so its code is cleared; one that ended here has to pass through: L R
    // becomes L mid R.
    for (int32_t* code : {&cell.SelConnector, &cell.SimConnector}) {
      if (*code == conBranchTopL || *code == conBranchBottomL) *code = 0;
      else if (*code == conBranchTopR) *code = conBranchTop;
      else if (*code == conBranchBottomR) *code = conBranchBottom;
    }
  }
}

namespace {

// The insert functions may stop early without telling, so the copied grid and the used size are
// compared instead.
bool MarkIfChanged(SfcState& s, const std::vector<typSfcCell>& before, int rows, int cols) {
  const bool changed = s.udtSfcCells != before || rows != s.intSfcRows || cols != s.intSfcCols;
  if (changed) s.blnSfcModified = true;
  return changed;
}

}  // namespace

bool SfcInsertRowAtCursor(SfcState& s) {
  const std::vector<typSfcCell> before = s.udtSfcCells;
  const int rows = s.intSfcRows, cols = s.intSfcCols;
  InsertSfcRow(s, s.intCol, s.intRow);
  // For bands 2 to 4 an insert across the columns puts the new row below, and the cursor follows
  // to its band 1.
  if (s.intCursorPart != 1) SfcCursorNextRow(s);
  return MarkIfChanged(s, before, rows, cols);
}

bool SfcInsertColumnAtCursor(SfcState& s) {
  const std::vector<typSfcCell> before = s.udtSfcCells;
  const int rows = s.intSfcRows, cols = s.intSfcCols;
  InsertSfcColumn(s, s.intCol, s.intRow);
  return MarkIfChanged(s, before, rows, cols);
}
