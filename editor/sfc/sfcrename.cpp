#include "editor/sfc/sfcrename.h"

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcladder.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/stepladder.h"

namespace {

bool InStateTables(int n) { return n >= 0 && n < kSfcStates; }

bool InLadder(const Editor& ed, int row) { return row >= 0 && row < ed.ladder.intLadderLength; }

// The operand of a ladder row's output ("" outside the ladder).
const QString& OperandOf(const Editor& ed, int row) { return StepOcf(ed, row).operand; }

// Each rewrite below is one undo group of the ladder editor: the old cell is
// recorded and the group closed before the cell changes.

void RewriteContactText(Editor& ed, int column, int row, const QString& text) {
  RecordCellUndo(ed, static_cast<int16_t>(column), static_cast<int16_t>(row));
  CloseUndoGroup(ed);
  if (typLadderCell* c = GridCellAt(ed, column, row)) c->component = text;
}

// The operand becomes name; an empty name blanks the output (a "NOP" box
// with an empty operand).
void RewriteOperand(Editor& ed, int row, const QString& name) {
  if (name.isEmpty()) {
    ClearOutputToNop(ed, row);
    return;
  }
  RecordOcfUndo(ed, static_cast<int16_t>(row));
  CloseUndoGroup(ed);
  if (typLadderRow* o = GridOcfAt(ed, row)) o->operand = name;
}

// The output names the state `name` with the output kind ("SET" or "RST");
// an empty name blanks it. A coil that drives a state stays a coil for a
// "SET" (it still moves the flow to the named state); a reset is a box.
void RewriteTargetOutput(Editor& ed, int row, const QString& name, const QString& kind) {
  if (name.isEmpty() || (StepOcf(ed, row).code == kCellCoil && kind == QLatin1String("SET"))) {
    RewriteOperand(ed, row, name);
  } else if (kind == QLatin1String("RST")) {
    PutRstOutput(ed, row, name);
  } else {
    PutSetOutput(ed, row, name);
  }
}

// The state, jump or reset target that the flow reaches going down from the
// cell; empty when it reaches none or the cell found names no state number.
QString TailTargetName(const SfcState& s, int col, int row) {
  int c = col, r = row;
  const QString t = GetTailName(s, c, r, true, false);
  if (t.isEmpty() || s.Cell(c, r).StateNo < 0) return QString();
  return t;
}

// The row is the step row of the named state (its first contact is that
// state's step contact).
bool HasOwnStepRow(const Editor& ed, int row, const QString& name) {
  if (!InLadder(ed, row)) return false;
  const typLadderCell* c = GridCellAt(ed, 0, row);
  return c && c->code == kCellStep && c->component == name;
}

}  // namespace

void ApplyStateRenames(Editor& ed) {
  SfcState& s = ed.sfc;
  MarkStateUse(s);
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) ApplyCellRename(ed, c, r);
  ForgetOldCells(s);
}

void ApplyCellRename(Editor& ed, int col, int row) {
  const typSfcCell& cell = ed.sfc.Cell(col, row);
  if (cell.OldStateNo < 0) return;
  switch (cell.OldKind) {
    case kSfcState:
      if (cell.Kind == kSfcState) RenameStateInLadder(ed, col, row);
      else RetargetCellInLadder(ed, col, row);
      break;
    case kSfcJump:
    case kSfcReset:
    case kSfcVLine:
      RetargetCellInLadder(ed, col, row);
      break;
    default:
      break;
  }
}

void RenameStateInLadder(Editor& ed, int col, int row) {
  const typSfcCell cell = ed.sfc.Cell(col, row);
  if (cell.OldStateNo < 0 || cell.StateNo < 0 || cell.OldStateNo == cell.StateNo) return;
  const QString oldName = SfcStateName(cell.OldStateNo);
  const QString newName = SfcStateName(cell.StateNo);
  for (int r = 0; r < ed.ladder.intLadderLength; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell* x = GridCellAt(ed, c, r);
      if (x && x->component == oldName) RewriteContactText(ed, c, r, newName);
    }
    if (OperandOf(ed, r) == oldName) RewriteOperand(ed, r, newName);
  }
}

void RetargetCellInLadder(Editor& ed, int col, int row) {
  SfcState& s = ed.sfc;
  const typSfcCell cell = s.Cell(col, row);
  if (cell.OldStateNo < 0) return;
  const QString oldName = SfcStateName(cell.OldStateNo);
  bool lineInPlace = false;
  if (cell.Kind == kSfcVLine && row > 0) {
    const typSfcCell& above = s.Cell(col, row - 1);
    if (above.SelConnector < conBranchBottomL && above.SimConnector < conBranchBottomL) {
      // The line only continues a line from above: nothing stood here that
      // a transition led to.
      if (above.Kind == kSfcVLine) return;
      lineInPlace = true;
    }
  }
  if (lineInPlace) {
    // A line that now stands where an element stood: the transition above
    // leads to whatever the line reaches, unless the line ends on a
    // simultaneous junction (the junction row names that target).
    for (int r = row; r < kSfcGridRows && s.Cell(col, r).Kind == kSfcVLine; ++r)
      if (s.Cell(col, r).SimConnector >= conBranchBottomL) return;
    const QString target = TailTargetName(s, col, row);
    if (target == oldName) return;
    int hc = col, hr = row;
    if (GetHead(s, hc, hr)) {
      const typSfcCell& head = s.Cell(hc, hr);
      // A head the user placed anew has no network of its own yet.
      if (HasOwnStepRow(ed, head.LadderRow, SfcStateName(head.StateNo)))
        RenameInNetwork(ed, head.LadderRow, oldName, target);
      return;
    }
  } else if (row > 0) {
    RetargetSimJunctionRows(ed, col, row);
    RetargetIncomingOutputs(ed, col, row);
  }
  if (InStateTables(cell.OldStateNo) && s.intSfcStateUse[static_cast<size_t>(cell.OldStateNo)] != 1)
    s.intSfcStateRow[static_cast<size_t>(cell.OldStateNo)] = -1;
}

void RenameInNetwork(Editor& ed, int r0, const QString& oldName, const QString& newName) {
  if (!InLadder(ed, r0) || oldName.isEmpty()) return;
  const int end = NetworkEndRow(ed, r0);
  for (int r = r0; r <= end && InLadder(ed, r); ++r) {
    if (OperandOf(ed, r) == oldName) RewriteOperand(ed, r, newName);
  }
}

void RetargetIncomingOutputs(Editor& ed, int col, int row) {
  SfcState& s = ed.sfc;
  const typSfcCell cell = s.Cell(col, row);
  if (cell.OldStateNo < 0 || row <= 0) return;
  if (cell.Kind == kSfcVLine) {
    // A line reaches here only from a selective branch above it.
    int r = row;
    while (r >= 0 && s.Cell(col, r).Kind == kSfcVLine) --r;
    if (r < 0) return;
    const int32_t sel = s.Cell(col, r).SelConnector;
    if (sel < conBranchTopL || sel > conBranchTopR) return;
  }
  const QString oldName = SfcStateName(cell.OldStateNo);
  QString newName, kind;
  if (cell.StateNo >= 0) {
    newName = SfcStateName(cell.StateNo);
    kind = cell.Kind == kSfcReset ? QStringLiteral("RST") : QStringLiteral("SET");
  }

  // The first input: the state above, or above the elements that were
  // themselves replaced. The walk ends without a state at the chart's top
  // and at a cell that is neither a state nor a line.
  int hc = col, hr = row - 1;
  if (!GetHeadOrSelf(s, hc, hr)) return;
  int e = -1;
  for (; hr >= 0; --hr) {
    const typSfcCell& h = s.Cell(hc, hr);
    if (h.Kind != kSfcState && h.Kind != kSfcVLine) break;
    if (h.OldKind != kSfcJump) {
      if (h.Kind == kSfcState) e = h.StateNo;
      break;
    }
  }
  if (e < 0) return;

  // The chart row of a selective junction line above the cell (the first
  // cell up the column that is not a plain line).
  int j = row - 1;
  while (j >= 0 && s.Cell(col, j).Kind == kSfcVLine && s.Cell(col, j).SelConnector < conBranchBottomL) --j;

  int c = col;
  while (e >= 0) {
    const int g = StepRowOf(s, e);
    if (InLadder(ed, g)) {
      int from = g;
      if (s.intJunctionScan[0] == g && s.intJunctionScan[1] >= g) from = s.intJunctionScan[1];
      s.intJunctionScan[0] = static_cast<int16_t>(g);
      s.intJunctionScan[1] = static_cast<int16_t>(from);
      const int end = NetworkEndRow(ed, g);
      for (int r = from; r <= end && InLadder(ed, r); ++r) {
        if (!IsSetStateRow(ed, r) && !IsRstStateRow(ed, r) && !IsOutStateRow(ed, r)) continue;
        s.intJunctionScan[1] = static_cast<int16_t>(r);
        if (OperandOf(ed, r) == oldName) RewriteTargetOutput(ed, r, newName, kind);
      }
    }
    e = NextJunctionInput(s, c, j);
  }
  s.intJunctionScan = {-1, -1};
}

int NextJunctionInput(const SfcState& s, int& col, int j) {
  if (j < 0) return -1;
  for (int c = col + 1; c < kSfcGridCols; ++c) {
    const typSfcCell& x = s.Cell(c, j);
    if (x.SelConnector != conBranchBottom && x.SelConnector != conBranchBottomR) return -1;
    if (x.Transition == 0) continue;
    for (int r = j; r >= 0; --r) {
      const typSfcCell& y = s.Cell(c, r);
      if (y.Kind == kSfcState) {
        if (y.StateNo < 0) return -1;
        col = c;
        return y.StateNo;
      }
      if (y.Kind != kSfcVLine) return -1;
    }
    return -1;
  }
  return -1;
}

void RetargetSimJunctionRows(Editor& ed, int col, int row) {
  const SfcState& s = ed.sfc;
  if (row <= 0 || s.Cell(col, row - 1).SimConnector != conBranchBottomL) return;
  const typSfcCell cell = s.Cell(col, row);
  if (cell.OldStateNo < 0) return;
  // The new target: the cell's own number, else the state that a line
  // below it reaches (none at an empty cell, a ladder block, a jump or a
  // reset, or the chart's bottom).
  int target = cell.StateNo;
  if (target < 0) {
    for (int r = row; r < kSfcGridRows; ++r) {
      const typSfcCell& x = s.Cell(col, r);
      if (x.Kind == kSfcVLine) continue;
      if (x.Kind == kSfcState) target = x.StateNo;
      break;
    }
  }
  if (target == cell.OldStateNo) return;
  const QString oldName = SfcStateName(cell.OldStateNo);
  const QString newName = target >= 0 ? SfcStateName(target) : QString();
  for (int r = 0; r < ed.ladder.intLadderLength; ++r) {
    if (!HasSimultaneousJunction(ed, r)) continue;
    if (OperandOf(ed, r) != oldName || !IsJunctionRowOf(ed, col, row, r)) continue;
    RewriteOperand(ed, r, newName);
  }
}

bool IsJunctionRowOf(const Editor& ed, int col, int row, int ladderRow) {
  const SfcState& s = ed.sfc;
  if (row <= 0) return false;
  const int j = row - 1;
  if (s.Cell(col, j).SelConnector < conBranchBottomL) return JunctionHasState(ed, col, j, ladderRow);
  for (int c = col; c < kSfcGridCols; ++c) {
    const typSfcCell& x = s.Cell(c, j);
    if (x.SelConnector < conBranchBottomL || x.SelConnector > conBranchBottomR) return false;
    if (x.Transition == 1 && JunctionHasState(ed, c, j, ladderRow)) return true;
    if (x.SelConnector == conBranchBottomR) return false;
  }
  return false;
}

bool JunctionHasState(const Editor& ed, int col, int row, int ladderRow) {
  const SfcState& s = ed.sfc;
  for (int c = col; c < kSfcGridCols; ++c) {
    const typSfcCell& x = s.Cell(c, row);
    if (x.SimConnector < conBranchBottomL || x.SimConnector > conBranchBottomR) return false;
    if (x.Kind != kSfcEmpty) {
      int hc = c, hr = row;
      if (GetHeadOrSelf(s, hc, hr) && s.Cell(hc, hr).StateNo >= 0 &&
          RowHasStepContact(ed, SfcStateName(s.Cell(hc, hr).StateNo), ladderRow))
        return true;
    }
    if (x.SimConnector == conBranchBottomR) return false;
  }
  return false;
}
