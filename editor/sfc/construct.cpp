/*
 * Converts the step-ladder rows of the program into chart cells. ConstructSFC cuts the used rows
 * into blocks, takes a starting state from FindInitialState for each chain and hands it to
 * ConstructSTL2, which places the state and calls itself for the states its network sets. A state
 * already drawn is joined by JoinAtState or reached by a jump, and a completed set of parallel
 * branches is closed by BuildSimJunction. The steps share ed.sfc: the placed flag of a ladder row
 * keeps its network from being opened twice, and the block's line and row limits bound the
 * searches, so the blocks must be found first.
 */
#include "editor/sfc/construct.h"

#include <algorithm>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/sfc/branchcodes.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcladder.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/stepladder.h"
#include "platform/messagebox.h"

namespace {

// --- The ladder side -------------------------------------------------------

QString ContactText(const Editor& ed, int col, int row) {
  // A position for which GridCellAt gives no cell reads as empty text, so callers need no null
  // test of their own.
  const typLadderCell* c = GridCellAt(ed, col, row);
  return c ? c->component : QString();
}

bool IsPlaced(const SfcState& s, int row) {
  // Rows outside the flag table count as not placed, and MarkPlaced ignores them, so callers need
  // no range check.
  return row >= 0 && row < static_cast<int>(s.blnRowPlaced.size()) && s.blnRowPlaced[static_cast<size_t>(row)];
}

void MarkPlaced(SfcState& s, int row) {
  if (row >= 0 && row < static_cast<int>(s.blnRowPlaced.size())) s.blnRowPlaced[static_cast<size_t>(row)] = true;
}

int StateNumberOfRow(const Editor& ed, int row) { return SfcStateNumber(ContactText(ed, 0, row)); }

// Looks from row b to the first step row. Comment rows (CMT) do not count as ladder, so a block
// with only comments in front of its steps gets no ladder cell.
bool HasLadderBeforeSteps(const Editor& ed, int b) {
  for (int r = b; r <= ed.ladder.intLadderLength && IsLadderRow(r); ++r) {
    if (IsStepRow(ed, r)) return false;
    if (StepOcf(ed, r).instruction != QStringLiteral("CMT")) return true;
  }
  return false;
}

// Returns the first unplaced step row from b on, or intUsedLines + 1 when there is none. Plain
// rows passed on the way are marked placed, but rows that set a state stay open, because
// FindInitialState still reads them. The search does not stop at the block's end: a result beyond
// it makes the first line greater than the last, which leaves the block's loops empty.
int NextStepRow(Editor& ed, int b) {
  SfcState& s = ed.sfc;
  for (int r = b; r <= s.intUsedLines; ++r) {
    if (IsPlaced(s, r)) continue;
    if (IsStepRow(ed, r)) return r;
    if (!IsSetStateRow(ed, r)) MarkPlaced(s, r);
  }
  return s.intUsedLines + 1;
}

// Tells whether the state has a step contact in the current block before the first RET box. The
// contact is tested before the RET, so a row holding both counts as found.
bool StateBeforeRet(const Editor& ed, const QString& name) {
  const SfcState& s = ed.sfc;
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r) {
    if (RowHasStepContact(ed, name, r)) return true;
    const typLadderRow& o = StepOcf(ed, r);
    if (o.code == kCellBox && o.instruction == QStringLiteral("RET")) return false;
  }
  return true;
}

bool HasSeveralSetRows(const Editor& ed, int first, int last) {
  int n = 0;
  for (int r = first; r <= last; ++r)
    if (IsSetStateRow(ed, r) && ++n > 1) return true;
  return false;
}

// --- The chart side ----------------------------------------------------------

void Message(int text, int icon, const QString& tail = QString()) {
  ShowMessage(GetResText(text) + tail, icon);
}

// A state cell with the name's number in the block's rows, bottom row first,
// leftmost column first; sets intFoundRow.
bool FindStateCell(SfcState& s, const QString& name, int& col) {
  // Cells are compared by state number, not by text. A failed search leaves intFoundRow as it was,
  // so HasGapAbove may rely on it only after a hit.
  const int n = SfcStateNumber(name);
  for (int r = s.intBlockBottomRow; r >= s.intBlockTopRow && r >= 0; --r)
    for (int c = 0; c < s.intSfcWidth; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if (cell.Kind == kSfcState && cell.StateNo == n) {
        col = c;
        s.intFoundRow = static_cast<int16_t>(r);
        return true;
      }
    }
  return false;
}

// Unlike FindStateCell this search also accepts a jump cell, and it hands back the row instead of
// setting intFoundRow.
bool FindStateOrJumpCell(const SfcState& s, const QString& name, int& col, int& row) {
  const int n = SfcStateNumber(name);
  for (int r = s.intBlockBottomRow; r >= s.intBlockTopRow && r >= 0; --r)
    for (int c = 0; c < s.intSfcWidth; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if ((cell.Kind == kSfcState || cell.Kind == kSfcJump) && cell.StateNo == n) {
        col = c;
        row = r;
        return true;
      }
    }
  return false;
}

// Checks the cells above (col, row) up to the row FindStateCell just found. With row 6 and
// intFoundRow 3 it reads rows 5, 4 and 3; when the found row is not above the given one nothing is
// read and the answer is false.
bool HasGapAbove(const SfcState& s, int col, int row) {
  for (int r = row - 1; r >= 0 && r >= s.intFoundRow; --r)
    if (s.Cell(col, r).Kind == kSfcEmpty) return true;
  return false;
}

void PlaceState(SfcState& s, const QString& name, int col, int row, int ladderRow) {
  const int n = SfcStateNumber(name);
  // JoinAtState uses this table to get from a drawn state back to its network. A number outside
  // the table still gets its chart cell, but no entry.
  if (n >= 0 && n < kSfcStates) s.intSfcStateRow[static_cast<size_t>(n)] = static_cast<int16_t>(ladderRow);
  typSfcCell& c = s.Cell(col, row);
  c.Kind = kSfcState;
  c.StateNo = static_cast<int16_t>(n);
  c.SelConnector = 0;
  c.SimConnector = 0;
  c.LadderRow = static_cast<int16_t>(ladderRow);
}

// A jump or reset may stand beside or below the last state; the chart's
// used size grows to take it while the grid has room.
bool MakeRoomForTarget(SfcState& s, int col, int row) {
  // Running out of rows only makes the call fail, and the target is not drawn. Running out of
  // columns also sets blnSfcBuildError, which ConstructSTL2 sees through BuildHalted.
  if (row >= s.intSfcRows) {
    if (s.intSfcRows >= s.intSfcHeight) return false;
    s.intSfcRows = static_cast<int16_t>(row + 1);
  }
  if (col >= s.intSfcCols) {
    // The working width does not grow column by column: once the used columns fill it, it goes
    // straight to the maximum, from 50 to 150 with the values the window sets. TidySfcChart brings
    // it down again.
    if (s.intSfcCols >= s.intSfcWidth) s.intSfcWidth = s.intSfcMaxCols;
    if (s.intSfcCols >= s.intSfcMaxCols || col >= kSfcGridCols) {
      s.blnSfcBuildError = true;
      Message(kTextOutColumnRange, msgbox::Exclamation);
      return false;
    }
    s.intSfcCols = static_cast<int16_t>(col + 1);
  }
  return true;
}

void PlaceTarget(SfcState& s, int32_t kind, const QString& name, int col, int row, int ladderRow) {
  if (!MakeRoomForTarget(s, col, row)) return;
  typSfcCell& c = s.Cell(col, row);
  c.Kind = kind;
  c.StateNo = static_cast<int16_t>(SfcStateNumber(name));
  // Only a jump keeps the ladder row that caused it; the 0 passed by PlaceReset is not stored.
  if (kind == kSfcJump) c.LadderRow = static_cast<int16_t>(ladderRow);
}

void PlaceJump(SfcState& s, const QString& name, int col, int row, int ladderRow) {
  PlaceTarget(s, kSfcJump, name, col, row, ladderRow);
}

void PlaceReset(SfcState& s, const QString& name, int col, int row) { PlaceTarget(s, kSfcReset, name, col, row, 0); }

// Chart columns of the last left ends seen in one network, selective and simultaneous kept apart,
// so that a right end knows how far back to draw.
struct BranchAnchors {
  int sel = 0;
  int sim = 0;
};

// Draws the branch line pieces for output row u after its target has been placed. The gaps are
// filled only when the right end arrives, since a target with successors may take several columns:
// a left end at column 2 and a right end at column 5 give conBranchTop to columns 3 and 4.
void SetBranchConnectors(Editor& ed, int c, int row, int u, int b, int e, BranchAnchors& anchor) {
  SfcState& s = ed.sfc;
  const int sim = SimBranchCode(ed, u, b, e);
  if (sim != 0) {
    s.Cell(c, row).SimConnector = sim;
    if (sim == conBranchTopR)
      for (int x = anchor.sim + 1; x <= c - 1; ++x) s.Cell(x, row).SimConnector = conBranchTop;
    else if (sim == conBranchTopL) anchor.sim = c;
  }
  const int sel = SelBranchCode(ed, u, b, e);
  if (sel != 0) {
    typSfcCell& cell = s.Cell(c, row);
    cell.SelConnector = sel;
    // ConstructSTL2 sets a transition only in the state's own column, so the further columns of a
    // selective branch get theirs here. A simultaneous branch adds none.
    if (cell.Transition == 0) {
      cell.Transition = 1;
      cell.TransLinked = -1;
    }
    if (sel == conBranchTopR)
      for (int x = anchor.sel + 1; x <= c - 1; ++x) s.Cell(x, row).SelConnector = conBranchTop;
    else if (sel == conBranchTopL) anchor.sel = c;
  }
}

// The lowest row at or above intBlockBottomRow of column x that holds a kind
// or a simultaneous connector; 0 when none.
int FindColumnBottom(const SfcState& s, int x) {
  for (int r = s.intBlockBottomRow; r >= 0; --r) {
    const typSfcCell& c = s.Cell(x, r);
    if (c.Kind != 0 || c.SimConnector != 0) return r;
  }
  return 0;
}

// The lowest row of column x that holds a kind; -1 when none.
int LowestKindRow(const SfcState& s, int x) {
  for (int r = s.intSfcRows - 1; r >= 0; --r)
    if (s.Cell(x, r).Kind != 0) return r;
  return -1;
}

void JoinAtState(Editor& ed, const QString& name, int col, int row, int fc, int fr, int ladderRow);

// Decides whether the found state's column can slide down by t rows, and takes apart a selective
// junction it runs into. Reaching the block's bottom first needs no further work. The move is
// refused by a simultaneous connector, by a filled cell under the selective connector that stops
// the walk, or while another junction waits to be rebuilt.
bool PrepareColumnMove(SfcState& s, int fc, int fr, int t) {
  if (s.blnJunctionPending) return false;
  int i = fr;
  for (;; ++i) {
    if (i > s.intBlockBottomRow) return true;
    const typSfcCell& c = s.Cell(fc, i);
    const int32_t sel = c.SelConnector;
    if (sel == 2 || sel == 3 || sel == 5 || sel == 6) {
      if (!IsEmptySfcCell(s, fc, i + 1)) return false;
      break;
    }
    if (c.SimConnector != 0) return false;
  }
  // The column runs into a junction: take it apart, to be rebuilt after the
  // move (RunPendingMove).
  s.blnJunctionPending = true;
  s.intPendingCol = static_cast<int16_t>(fc);
  int j = 0;
  while (j < t && i - j >= 0 && s.Cell(fc, i - j).Kind == kSfcVLine) {
    ClearSfcCell(s, fc, i - j);
    ++j;
  }
  // The branch will arrive one row below the column's last remaining cell once that has moved.
  // With junction row i = 8, t = 3 and j = 2 cleared lines, row 6 moves to row 9 and the pending
  // row is 10.
  s.intPendingRow = static_cast<int16_t>(j > 0 ? t + i - j + 1 : t + i + 1);
  s.Cell(fc, i - j).Transition = 1;
  // Walks left along the junction line. Middle pieces in columns without a cell kind are removed,
  // those in filled columns stay and are counted, and the left end goes only when none was
  // counted. The state under the column where the walk stops is the one to rejoin.
  int counted = 0, end = 0;
  for (int x = fc; x >= 0; --x) {
    typSfcCell& c = s.Cell(x, i);
    end = x;
    if (c.SelConnector == conBranchBottom) {
      if (c.Kind == 0) c.SelConnector = 0;
      else ++counted;
    } else if (c.SelConnector == conBranchBottomL) {
      if (counted == 0) c.SelConnector = 0;
      break;
    }
  }
  s.strPendingState = SfcStateName(s.Cell(end, i + 1).StateNo);
  return true;
}

void RunPendingMove(Editor& ed) {
  SfcState& s = ed.sfc;
  int c = 0, r = 0;
  // The state is looked up again because the move may have shifted it. If neither a state nor a
  // jump is found, nothing is drawn.
  if (FindStateOrJumpCell(s, s.strPendingState, c, r))
    JoinAtState(ed, s.strPendingState, s.intPendingCol, s.intPendingRow, c, r, 0);
}

// Moves the found state's columns fc..col-1 down by t rows so that it
// stands on the arriving branch's row (the caller made sure the grid has
// room for the move).
void MoveColumnsDown(SfcState& s, int fc, int fr, int col, int t) {
  // The kinds on row fr are noted first, because the copy and the clearing below change them. Rows
  // are copied from the bottom up, so none is overwritten before it has been read.
  const int oldBottom = s.intBlockBottomRow;
  std::vector<int32_t> hadKind(static_cast<size_t>(col - fc), 0);
  for (int x = fc; x < col; ++x) hadKind[static_cast<size_t>(x - fc)] = s.Cell(x, fr).Kind;
  for (int r = oldBottom; r >= fr; --r)
    for (int x = fc; x < col; ++x) s.Cell(x, r + t) = s.Cell(x, r);
  s.intSfcRows = static_cast<int16_t>(std::max<int>(s.intSfcRows, oldBottom + t + 1));
  // The block gets deeper by at most t rows. Where PrepareColumnMove took lines away the lowest
  // shifted rows may be blank, so the new bottom is the lowest row that still has a kind left of
  // col.
  for (int r = oldBottom + t; r >= oldBottom; --r) {
    bool any = false;
    for (int x = 0; x < col && !any; ++x) any = s.Cell(x, r).Kind != 0;
    if (any) {
      s.intBlockBottomRow = static_cast<int16_t>(r);
      break;
    }
  }
  // The rows left behind are bridged by vertical lines, but only in columns that had a cell on the
  // old row. With fr = 4 and t = 2, rows 4 and 5 become lines and the state stands on row 6.
  const int row = fr + t;
  for (int x = fc; x < col; ++x)
    for (int r = fr; r <= row - 1; ++r) {
      ClearSfcCell(s, x, r);
      if (hadKind[static_cast<size_t>(x - fc)] != 0) MakeVerticalLine(s, x, r);
    }
  // What hung directly above the state must stay directly above it, so the transition and the
  // connectors coded 4 to 6 go from row fr - 1 to row - 1. This needs fr to be at least 1.
  for (int x = fc; x < col; ++x) {
    typSfcCell& up = s.Cell(x, fr - 1);
    typSfcCell& low = s.Cell(x, row - 1);
    if (up.Transition == 1) {
      up.Transition = 2;
      low.Transition = 1;
      low.TransLinked = -1;
    }
    if (up.SelConnector >= 4 && up.SelConnector <= 6) {
      low.SelConnector = up.SelConnector;
      up.SelConnector = 0;
      low.Kind = kSfcVLine;
      if (low.Transition == 0) low.Transition = 2;
    }
    if (up.SimConnector >= 4 && up.SimConnector <= 6) {
      low.SimConnector = up.SimConnector;
      up.SimConnector = 0;
      low.Kind = kSfcVLine;
      if (low.Transition == 0) low.Transition = 2;
      up.Transition = 2;
    }
  }
}

// Joins the branch arriving at (col, row) with the state already drawn at
// (fc, fr): a selective junction above the state when it can stand on the
// branch's row, else a jump.
void JoinAtState(Editor& ed, const QString& name, int col, int row, int fc, int fr, int ladderRow) {
  SfcState& s = ed.sfc;
  // The state above the found one; a found state that is the left end of a
  // simultaneous branch is reached by a jump.
  {
    int r = fr - 1;
    const typSfcCell* up = &s.Cell(fc, r);
    // When the cell above holds no state it must be a vertical line, which is followed upward to
    // the state it comes from.
    if (up->StateNo < 0) {
      if (up->Kind != kSfcVLine) return;
      while (r >= 0 && s.Cell(fc, r).Kind == kSfcVLine) --r;
      up = r >= 0 ? &s.Cell(fc, r) : nullptr;
    }
    const int n = up ? up->StateNo : -1;
    const int h = n >= 0 && n < kSfcStates ? s.intSfcStateRow[static_cast<size_t>(n)] : -1;
    if (h >= 0) {
      const int e = NetworkEndRow(ed, h);
      for (int x = h; x <= e; ++x) {
        // Only the first row of that network naming the state decides whether it is such a left
        // end.
        if (StepOcf(ed, x).operand != name) continue;
        if (SimBranchCode(ed, x, h, e) == conBranchTopL) {
          PlaceJump(s, name, col, row, ladderRow);
          return;
        }
        break;
      }
    }
  }
  if (row > fr && fc < col) {
    const int t = row - fr;
    // A move that would push the block's states out of the grid is not
    // made: the branch ends in a jump to the state.
    if (s.intBlockBottomRow + t >= s.intSfcHeight) {
      PlaceJump(s, name, col, row, ladderRow);
      return;
    }
    // A refused move leaves fr above row. IsRowTailEmpty then fails on the unequal rows, and the
    // branch ends in a jump.
    if (PrepareColumnMove(s, fc, fr, t)) {
      MoveColumnsDown(s, fc, fr, col, t);
      fr = row;
    }
  }
  // The leftmost column keeps the state. With the branch arriving at (1, 5) and the state at (4,
  // 5), the state is redrawn in column 1 and the old place is joined to it as the arriving branch.
  // The columns are then in the other order, so this step is not taken again.
  if (row == fr && col < fc) {
    const int saved = s.Cell(fc, fr).LadderRow;
    PlaceState(s, name, col, row, ladderRow);
    ClearSfcCell(s, fc, fr);
    JoinAtState(ed, name, fc, fr, col, row, saved);
    return;
  }
  // A branch arriving higher up is led down to the state's row if its own column and the cells
  // between are free. Its transition moves along to the row above the state, and row becomes fr so
  // that the tail test below can succeed.
  if (row < fr && fc < col) {
    bool free = true;
    for (int r = row; r <= fr - 1 && free; ++r) free = IsEmptySfcCell(s, col, r);
    for (int x = fc + 1; x <= col && free; ++x) free = IsEmptySfcCell(s, x, fr);
    if (free) {
      s.Cell(col, row - 1).Transition = 2;
      for (int r = row; r <= fr - 1; ++r) MakeVerticalLine(s, col, r);
      s.Cell(col, fr - 1).Transition = 1;
      s.Cell(col, fr - 1).TransLinked = -1;
      row = fr;
    }
  }
  if (!IsRowTailEmpty(ed, col, row, fc, fr)) {
    PlaceJump(s, name, col, row, ladderRow);
    return;
  }
  // The selective junction line on the row above the state.
  s.Cell(fc, row - 1).SelConnector = conBranchBottomL;
  // With fc = 2 and col = 5 the line has its left end at 2, middle pieces at 3 and 4 and its right
  // end at 5. Where another junction's left end stands in the last column it becomes a middle
  // piece, which links the two lines. Row - 1 exists because IsRowTailEmpty refuses row 0.
  for (int x = fc + 1; x <= col; ++x) {
    if (x > fc + 1) s.Cell(x - 1, row - 1).SelConnector = conBranchBottom;
    typSfcCell& c = s.Cell(x, row - 1);
    c.SelConnector = c.SelConnector == conBranchBottomL ? conBranchBottom : conBranchBottomR;
  }
  return;
}

// Finds the first unplaced junction row of the block that names the state
// at (col, row) among more than one step contact, and the chart columns
// whose last state is each of its leading step contacts.
bool FindJunctionSpan(Editor& ed, int col, int row, int& ladderRow, int& first, int& last) {
  const SfcState& s = ed.sfc;
  // The junction can be drawn only when each leading step contact of its row is the lowest cell of
  // some column. If one is missing the answer is false, and the attempt is repeated when a later
  // state is placed. Matches in columns 3, 1 and 4 give first = 1 and last = 4.
  const QString name = SfcStateName(s.Cell(col, row).StateNo);
  for (int j = s.intBlockFirstLine; j <= s.intBlockLastLine; ++j) {
    if (IsPlaced(s, j) || !HasSimultaneousJunction(ed, j) || !RowHasStepContact(ed, name, j)) continue;
    const int contacts = CountLeadingStepContacts(ed, j);
    first = kSfcGridCols;
    last = -1;
    for (int k = 0; k < contacts; ++k) {
      const int n = SfcStateNumber(ContactText(ed, k, j));
      int match = -1;
      for (int x = 0; x < s.intSfcCols && match < 0; ++x) {
        const int r = LowestKindRow(s, x);
        if (r >= 0 && s.Cell(x, r).Kind == kSfcState && s.Cell(x, r).StateNo == n) match = x;
      }
      if (match < 0) return false;
      first = std::min(first, match);
      last = std::max(last, match);
    }
    ladderRow = j;
    return last >= 0;
  }
  return false;
}

// Handles a column inside the span that ends in a state row j does not name. Without a transition
// or simultaneous connector that state is turned into a jump, and BuildSimJunction then skips the
// column when it lengthens the partners.
void CheckSimJunctionColumn(Editor& ed, int j, int x) {
  SfcState& s = ed.sfc;
  const int r = FindColumnBottom(s, x);
  typSfcCell& c = s.Cell(x, r);
  if (c.StateNo < 0 || RowHasStepContact(ed, SfcStateName(c.StateNo), j)) return;
  if (c.Kind == kSfcState && c.SimConnector == 0 && c.Transition == 0) {
    c.Kind = kSfcJump;
    ShowSfcCell(s, x, r);
    Message(kTextJunctionAcross, msgbox::Information, QStringLiteral(" (") + SfcStateName(c.StateNo) + QStringLiteral(")"));
  }
}

void BuildSimJunction(Editor& ed, int p, int q, int j) {
  SfcState& s = ed.sfc;
  // Marked before the target is built below, because placing the target searches for junction rows
  // again and must not find this one.
  MarkPlaced(s, j);
  int bottom = -1;
  for (int x = p; x <= q; ++x) bottom = std::max(bottom, LowestKindRow(s, x));
  if (bottom < 0) return;
  for (int x = p; x <= q; ++x) {
    CheckSimJunctionColumn(ed, j, x);
    const int h = LowestKindRow(s, x);
    if (h < 0) continue;
    typSfcCell& top = s.Cell(x, h);
    if (top.Kind != kSfcState || !RowHasStepContact(ed, SfcStateName(top.StateNo), j)) continue;
    if (x == p) top.Transition = 1;
    // The deepest column sets the junction row and shorter partners are lengthened to it: a state
    // on row 3 with bottom 6 gets lines on rows 4, 5 and 6.
    for (int r = h + 1; r <= bottom - 1; ++r) MakeVerticalLine(s, x, r);
    if (h < bottom) {
      top.Transition = 2;
      s.Cell(x, bottom).Kind = kSfcVLine;
    }
    for (int r = h; r <= bottom; ++r) {
      const typSfcCell& c = s.Cell(x, r);
      // A connector already standing between a partner's state and the junction row cannot be
      // crossed, so the whole construction stops here; the cells drawn so far stay.
      if (c.SelConnector != 0 || c.SimConnector != 0) {
        s.blnSfcBuildStop = true;
        ShowSfcCell(s, x, h);
        Message(kTextJunctionAcross, msgbox::Exclamation, QStringLiteral(" (") + SfcStateName(top.StateNo) + QStringLiteral(")"));
        return;
      }
    }
  }
  s.Cell(p, bottom).SimConnector = conBranchBottomL;
  s.Cell(p, bottom).Transition = 1;
  for (int x = p + 1; x <= q - 1; ++x) s.Cell(x, bottom).SimConnector = conBranchBottom;
  if (q > p) s.Cell(q, bottom).SimConnector = conBranchBottomR;
  int width = 0;
  ConstructSTL2(ed, StepOcf(ed, j).operand, p, bottom + 1, width);
}

void TryBuildSimJunction(Editor& ed, int col, int row) {
  int j = 0, p = 0, q = 0;
  if (FindJunctionSpan(ed, col, row, j, p, q)) BuildSimJunction(ed, p, q, j);
}

bool BuildHalted(const SfcState& s) { return s.blnSfcBuildError || s.blnSfcBuildStop; }

}  // namespace

bool RowHasStepContact(const Editor& ed, const QString& name, int row) {
  for (int c = 0; c < kLadderColumns; ++c) {
    const typLadderCell* cell = GridCellAt(ed, c, row);
    if (cell && cell->code == kCellStep && cell->component == name) return true;
  }
  return false;
}

bool IsRowTailEmpty(const Editor& ed, int count, int row, int col, int refRow) {
  if (row != refRow || row == 0 || col >= count) return false;
  // The count is exclusive. JoinAtState passes the arriving column, so with col 2 and count 5 only
  // columns 3 and 4 are tested.
  for (int x = col + 1; x < count; ++x)
    if (ed.sfc.Cell(x, row).Kind != kSfcEmpty) return false;
  return true;
}

void FindStepLadderBlocks(Editor& ed) {
  SfcState& s = ed.sfc;
  // Because entries start at 0, a block whose end is never written gets last line -1 in
  // ConstructSFC, and no states are found in it.
  std::fill(s.intStlBlockStart.begin(), s.intStlBlockStart.end(), 0);
  s.intStlBlockCount = 0;
  s.intUnterminatedBlocks = 0;
  // The phase is 0 at a block's start, 1 in ladder rows before the first step and 2 from the first
  // step row on. Only in phase 2 does a RET end the block.
  int phase = 0;
  for (int r = 0; r < s.intUsedLines; ++r) {
    if (phase == 0) {
      s.intStlBlockStart[static_cast<size_t>(s.intStlBlockCount)] = static_cast<int16_t>(r);
      ++s.intStlBlockCount;
      if (s.intStlBlockCount > s.intStlBlockCap) {
        s.intStlBlockCap = static_cast<int16_t>(s.intStlBlockCap + 10);
        // One entry more than the capacity is kept, because the entry after the last block's start
        // holds that block's end.
        s.intStlBlockStart.resize(static_cast<size_t>(s.intStlBlockCap) + 1, 0);
      }
      phase = IsStepRow(ed, r) ? 2 : 1;
    } else if (phase == 1) {
      if (IsStepRow(ed, r)) phase = 2;
    } else if (IsRetRow(ed, r)) {
      s.intStlBlockStart[static_cast<size_t>(s.intStlBlockCount)] = static_cast<int16_t>(r + 1);
      bool stepFollows = false;
      for (int x = r + 1; x < s.intUsedLines && !stepFollows; ++x) stepFollows = IsStepRow(ed, x);
      if (!stepFollows) {
        phase = 0;
        break;
      }
      phase = 0;
    }
  }
  // A step part that runs to the end without RET yields no states: say so
  // for it, whether or not other blocks ended properly.
  if (phase == 2) {
    s.intUnterminatedBlocks = 1;
    Message(kTextLostRet, msgbox::Exclamation);
  }
}

QString FindInitialState(Editor& ed) {
  SfcState& s = ed.sfc;
  // The choice goes in order: the lowest state from 0 to 9 with an unplaced single-step row, then
  // a marked state set by a row outside the networks, then the first unplaced single-step row.
  // With networks for 20 and 3 open, 3 is chosen even if its row comes later.
  std::vector<uint8_t> marked(kSfcStates, 0);
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r) {
    if (IsPlaced(s, r) || !IsSingleStepRow(ed, r)) continue;
    const int n = StateNumberOfRow(ed, r);
    if (n >= 0 && n < kSfcStates) marked[static_cast<size_t>(n)] = 1;
  }
  for (int n = 0; n <= 9; ++n)
    if (marked[static_cast<size_t>(n)]) return SfcStateName(n);
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r) {
    if (IsPlaced(s, r)) continue;
    if (IsStepRow(ed, r)) {
      // Skips the whole network, so that a SET inside it does not name a starting state; max keeps
      // r from going backwards.
      r = std::max<int>(r, NetworkEndRow(ed, r));
      continue;
    }
    if (IsSetStateRow(ed, r)) {
      const int n = SfcStateNumber(StepOcf(ed, r).operand);
      if (n >= 0 && n < kSfcStates && marked[static_cast<size_t>(n)]) return StepOcf(ed, r).operand;
    }
  }
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r)
    if (!IsPlaced(s, r) && IsSingleStepRow(ed, r)) return ContactText(ed, 0, r);
  return QString();
}

void ConstructSTL2(Editor& ed, const QString& strState, int col, int row, int& width) {
  SfcState& s = ed.sfc;
  width = 0;
  const int number = SfcStateNumber(strState);
  // A value past the block's last line means that no unplaced network opens this state. It can
  // still be drawn, but nothing follows from it.
  int b = s.intBlockLastLine + 1;
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r)
    if (!IsPlaced(s, r) && IsSingleStepRow(ed, r) && StateNumberOfRow(ed, r) == number) {
      b = r;
      break;
    }
  s.intBlockBottomRow = static_cast<int16_t>(std::max<int>(s.intBlockBottomRow, row));
  if (row >= s.intSfcRows) {
    if (row >= s.intSfcHeight) {
      s.blnSfcBuildError = true;
      Message(kTextOutRowRange, msgbox::Exclamation);
      return;
    }
    s.intSfcRows = static_cast<int16_t>(row + 1);
  }
  if (col >= s.intSfcCols) {
    if (col >= s.intSfcWidth) s.intSfcWidth = s.intSfcMaxCols;
    if (col >= s.intSfcMaxCols) {
      s.blnSfcBuildError = true;
      Message(kTextOutColumnRange, msgbox::Exclamation);
      return;
    }
    s.intSfcCols = static_cast<int16_t>(col + 1);
  }
  // Marked before any successor is followed, so that a chain leading back to this state cannot
  // open the network again.
  if (b <= s.intBlockLastLine) MarkPlaced(s, b);

  int fc = 0;
  if (FindStateCell(s, strState, fc)) {
    const int fr = s.intFoundRow;
    // A join needs no empty cell between the arriving place and the found row, a found state below
    // the block's top row, and no selective right end above it. Otherwise a jump is drawn.
    if (!HasGapAbove(s, col, row) && fr > s.intBlockTopRow && s.Cell(fc, fr - 1).SelConnector != conBranchTopR) {
      JoinAtState(ed, strState, col, row, fc, fr, b);
      if (s.blnJunctionPending) {
        // Cleared before the rebuild, since PrepareColumnMove refuses every move while the flag is
        // set.
        s.blnJunctionPending = false;
        RunPendingMove(ed);
      }
    } else {
      PlaceJump(s, strState, col, row, b);
    }
    return;
  }
  if (!StateBeforeRet(ed, strState)) {
    PlaceJump(s, strState, col, row, b);
    return;
  }
  PlaceState(s, strState, col, row, b);
  // This state may be the last partner a parallel junction was waiting for, so the junction is
  // tried before the state's own network is followed.
  TryBuildSimJunction(ed, col, row);
  if (s.blnSfcBuildStop) return;
  if (b > s.intBlockLastLine) return;

  const int e = NetworkEndRow(ed, b);
  bool hasTransition = false;
  for (int t = b; t <= e && !hasTransition; ++t) hasTransition = IsTransitionRow(ed, t);
  if (!hasTransition) return;
  typSfcCell& state = s.Cell(col, row);
  state.Transition = 1;
  state.Linked = -1;
  state.TransLinked = -1;

  int sum = 0;
  BranchAnchors anchor;
  for (int u = b; u <= e; ++u) {
    const typLadderRow& o = StepOcf(ed, u);
    if (o.operand.startsWith(QLatin1Char('S'))) {
      const QString target = o.operand;
      const int c = col + sum;
      int unused = 0;
      if (o.instruction == QStringLiteral("SET") && o.code == kCellBox) {
        if (FindStateCell(s, target, unused) && HasSeveralSetRows(ed, b, e)) {
          PlaceJump(s, target, c, row + 1, u);
        } else {
          int w = 0;
          ConstructSTL2(ed, target, c, row + 1, w);
          // The sum counts the columns used so far. If the first target takes two columns and the
          // second takes one, they stand at col and col + 2, and width becomes 3.
          if (w > 1) sum += w - 1;
        }
      } else if (o.instruction == QStringLiteral("RST") && o.code == kCellBox) {
        PlaceReset(s, target, c, row + 1);
      } else if (o.code == kCellCoil) {
        PlaceJump(s, target, c, row + 1, u);
      }
      if (BuildHalted(s)) return;
      SetBranchConnectors(ed, c, row, u, b, e, anchor);
      ++sum;
    }
    MarkPlaced(s, u);
  }
  width = sum;
}

void TidySfcChart(Editor& ed) {
  SfcState& s = ed.sfc;
  // Goes from the bottom row up, so that branches nested lower down are narrowed before the branch
  // around them.
  for (int r = s.intSfcRows - 1; r >= 0; --r) {
    for (int c = 0; c < s.intSfcCols; ++c) {
      if (s.Cell(c, r).SelConnector != conBranchTopL) continue;
      int e = c + 1;
      while (e < s.intSfcCols && s.Cell(e, r).SelConnector == conBranchTop) ++e;
      // Without a right end inside the used columns the removal ends for the whole chart, and only
      // the widths are still set.
      if (e >= s.intSfcCols) goto width;
      if (e == c + 1 && s.Cell(e, r).SelConnector == conBranchTopR) continue;
      int j = s.intSfcRows;
      // Nested left ends in column c are counted to find the junction that belongs to this branch.
      // Without one the range runs to intSfcRows.
      for (int rr = r, level = 0; rr <= s.intSfcRows; ++rr) {
        const int32_t sel = s.Cell(c, rr).SelConnector;
        if (sel == conBranchTopL) ++level;
        else if (sel == conBranchBottomL && --level == 0) {
          j = rr;
          break;
        }
      }
      for (int x = c + 1; x <= e - 1;) {
        bool empty = true;
        for (int rr = r; rr <= j && empty; ++rr) empty = s.Cell(x, rr).Kind == 0 && s.Cell(x, rr).Transition == 0;
        if (!empty) {
          ++x;
          continue;
        }
        // Limits the shift so that filled columns to the right stay put. With e = 6, the first
        // filled neighbour at k = 9 and column 4 empty, m is 7: columns 5 to 8 move to 4 to 7 and
        // column 8 is cleared. The next column has then slid into x, so x is not advanced.
        int m = s.intSfcCols - 1;
        for (int k = e + 1; k <= s.intSfcCols - 1; ++k)
          if (s.Cell(k, r).Kind != 0 || s.Cell(k, j).Transition != 0) {
            m = std::max(k - 2, e - 1);
            break;
          }
        for (int rr = r; rr <= j; ++rr) {
          for (int y = x + 1; y <= m + 1; ++y) s.Cell(y - 1, rr) = s.Cell(y, rr);
          ClearSfcCell(s, m + 1, rr);
        }
        --e;
      }
    }
  }
width:
  // Finds the rightmost column that is not empty, or 0. Up to d = 49 the working width is 50; d =
  // 50 gives 52, which leaves one spare column, and the grid's width is the limit.
  int d = 0;
  for (int c = s.intSfcCols - 1; c >= 1 && d == 0; --c)
    for (int r = 0; r < s.intSfcRows; ++r)
      if (!IsEmptySfcCell(s, c, r)) {
        d = c;
        break;
      }
  s.intSfcCols = static_cast<int16_t>(d + 1);
  s.intSfcWidth = static_cast<int16_t>(d + 1 > 50 ? std::min(d + 2, kSfcGridCols) : 50);
}

void ConstructSFC(Editor& ed) {
  SfcState& s = ed.sfc;
  s.blnSfcBuildStop = false;
  s.intCursorPart = 0;
  if (!ProgramHasStepLadder(ed)) {
    if (!IsFirstColumnEmpty(ed)) Message(kTextNotSfcLadder, msgbox::Exclamation);
    return;
  }
  s.intUsedLines = SfcUsedLineCount(ed);
  s.blnRowPlaced.assign(static_cast<size_t>(s.intUsedLines) + 1, false);
  s.blnSfcBuildError = false;
  s.blnJunctionPending = false;
  ClearSfcChart(s);
  // Saved cells of the old chart would land at the same places in the new one.
  ClearSfcUndo(s);
  ResetStateRows(s);
  FindStepLadderBlocks(ed);
  // The build position is kept in the same fields as the window's cursor, so a conversion moves
  // the cursor too.
  s.intRow = 0;
  s.intCol = 0;
  s.intSfcRows = 0;
  s.intSfcCols = 0;
  s.intBlockBottomRow = -1;
  for (int k = 1; k <= s.intStlBlockCount; ++k) {
    const int b = s.intStlBlockStart[static_cast<size_t>(k - 1)];
    // FindStateCell does not look above this row, so a state drawn for an earlier block is not
    // joined. The starting bottom of -1 gives the first block top row 0.
    s.intBlockTopRow = static_cast<int16_t>(s.intBlockBottomRow + 1);
    if (HasLadderBeforeSteps(ed, b)) {
      typSfcCell& cell = s.Cell(s.intCol, s.intRow);
      cell.Kind = kSfcLadder;
      cell.LadderRow = static_cast<int16_t>(b);
      ++s.intRow;
    }
    for (;;) {
      s.intCol = 0;
      s.intBlockFirstLine = static_cast<int16_t>(NextStepRow(ed, b));
      s.intBlockLastLine = static_cast<int16_t>(s.intStlBlockStart[static_cast<size_t>(k)] - 1);
      const QString first = FindInitialState(ed);
      if (first.isEmpty()) break;
      const auto placedBefore = std::count(s.blnRowPlaced.begin(), s.blnRowPlaced.end(), true);
      int width = 0;
      ConstructSTL2(ed, first, s.intCol, s.intRow, width);
      if (s.blnSfcBuildStop) break;
      s.intRow = s.intSfcRows;
      // No further chain fits below the last row.
      if (s.intRow >= s.intSfcHeight) break;
      // A chain that could not even place its first state (the rows ran
      // out) would be tried again for ever.
      if (std::count(s.blnRowPlaced.begin(), s.blnRowPlaced.end(), true) == placedBefore) break;
    }
    if (s.blnSfcBuildStop) break;
  }
  TidySfcChart(ed);
  MarkStateUse(s);
}
