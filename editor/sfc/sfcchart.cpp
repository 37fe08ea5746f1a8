/*
 * Works on the chart's cell grid: it clears cells, records which state numbers are in use, follows
 * lines from a cell to the state above or the target below, and scrolls the cursor into view. All
 * data lives in the SfcState passed in. Columns and rows are mostly taken unchecked, so callers
 * must stay inside the grid. The use table is a snapshot that MarkStateUse must rebuild after
 * cells change.
 */
#include "editor/sfc/sfcchart.h"

#include "editor/sfc/sfcstate.h"

// Leaves OldStateNo and OldKind alone; ClearSfcChart resets those through ForgetOldCells.
void ClearSfcCell(SfcState& s, int col, int row) {
  typSfcCell& c = s.Cell(col, row);
  c.Kind = kSfcEmpty;
  c.StateNo = -1;
  c.Transition = 0;
  c.SelConnector = 0;
  c.SimConnector = 0;
  c.Linked = 0;
  c.TransLinked = 0;
}

void ClearSfcChart(SfcState& s) {
  for (int r = 0; r < s.intSfcHeight; ++r)
    for (int c = 0; c < s.intSfcWidth; ++c) ClearSfcCell(s, c, r);
  ForgetOldCells(s);
}

void ForgetOldCells(SfcState& s) {
  for (int r = 0; r < s.intSfcHeight; ++r)
    for (int c = 0; c < s.intSfcWidth; ++c) {
      typSfcCell& cell = s.Cell(c, r);
      cell.OldStateNo = -1;
      cell.OldKind = 0;
    }
}

// Transition and the link fields don't count here.
bool IsEmptySfcCell(const SfcState& s, int col, int row) {
  const typSfcCell& c = s.Cell(col, row);
  return c.Kind == 0 && c.SelConnector == 0 && c.SimConnector == 0;
}

void MakeVerticalLine(SfcState& s, int col, int row) {
  typSfcCell& c = s.Cell(col, row);
  c.Kind = kSfcVLine;
  c.Transition = 2;
}

QString SfcStateName(int n) { return QStringLiteral("S") + QString::number(n); }

// Skips the first character unread and parses up to four more: "S12" gives 12, "S12345" gives
// 1234, and an empty name gives -1.
int SfcStateNumber(const QString& name) {
  bool ok = false;
  const int n = name.mid(1, 4).trimmed().toInt(&ok);
  return ok ? n : -1;
}

void ResetStateRows(SfcState& s) { s.intSfcStateRow.fill(-1); }

void ClearStateUse(SfcState& s) { s.intSfcStateUse.fill(0); }

// A state's 1 wins over a jump's or reset's 2 in either scan order: a jump to S5 sets 2, a later
// state S5 overwrites it with 1, and further jumps leave that.
void MarkStateUse(SfcState& s) {
  ClearStateUse(s);
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if (cell.StateNo < 0 || cell.StateNo >= kSfcStates) continue;
      int16_t& use = s.intSfcStateUse[static_cast<size_t>(cell.StateNo)];
      if (cell.Kind == kSfcState) use = 1;
      else if ((cell.Kind == kSfcJump || cell.Kind == kSfcReset) && use == 0) use = 2;
    }
}

// Climbs vertical lines and goes left through empty cells with a connector until it meets a state.
// col and row move along and keep the stopping place on failure too, where row can be -1.
bool GetHead(const SfcState& s, int& col, int& row) {
  if (row <= 0) return false;
  while (row >= 0 && col >= 0) {
    const typSfcCell& c = s.Cell(col, row);
    if (c.Kind == kSfcState) return true;
    if (c.Kind == kSfcVLine) {
      if (--row < 0) return false;
      continue;
    }
    if (c.Kind != kSfcEmpty) return false;
    if (c.SelConnector == 0 && c.SimConnector == 0) return false;
    if (col == 0) return false;
    --col;
  }
  return false;
}

bool GetHeadOrSelf(const SfcState& s, int& col, int& row) {
  if (row != 0) return GetHead(s, col, row);
  // Row 0 has nothing above, so the search only goes left, starting with the cell itself; col
  // changes only on success.
  for (int c = col; c >= 0; --c) {
    const typSfcCell& x = s.Cell(c, 0);
    if (x.Kind == kSfcState) {
      col = c;
      return true;
    }
    if (x.Kind != kSfcEmpty || (x.SelConnector == 0 && x.SimConnector == 0)) return false;
  }
  return false;
}

QString GetHeadName(const SfcState& s, int col, int row) {
  if (!GetHead(s, col, row)) return QString();
  return SfcStateName(s.Cell(col, row).StateNo);
}

// Goes down vertical lines and left along branch bottoms to a state, jump or reset. With ref set,
// the stopping place is returned even when the name is empty, and it can lie just outside the
// grid.
QString GetTailName(const SfcState& s, int& col, int& row, bool ref, bool old) {
  int c = col, r = row;
  QString answer;
  while (c >= 0 && r >= 0 && r < kSfcGridRows) {
    const typSfcCell& cell = s.Cell(c, r);
    if (cell.Kind == kSfcState || cell.Kind == kSfcJump || cell.Kind == kSfcReset) {
      answer = SfcStateName(old && cell.OldStateNo >= 0 ? cell.OldStateNo : cell.StateNo);
      break;
    }
    if (cell.Kind == kSfcVLine) {
      ++r;
      continue;
    }
    if (cell.Kind != kSfcEmpty || r == 0) break;
    const typSfcCell& above = s.Cell(c, r - 1);
    // The branch bottom is read from the cell above; its SelConnector counts from 4 up, otherwise
    // SimConnector decides.
    const int32_t code = above.SelConnector >= 4 ? above.SelConnector : above.SimConnector;
    if (code == conBranchBottom || code == conBranchBottomR) {
      --c;
      continue;
    }
    break;
  }
  if (ref) {
    col = c;
    row = r;
  }
  return answer;
}

void ShowSfcCell(SfcState& s, int col, int row) {
  s.intRow = static_cast<int16_t>(row);
  s.intCol = static_cast<int16_t>(col);
  s.intCursorPart = 1;
  if (s.intSfcVisRows > 0) {
    // Scrolls no further than needed: with 5 visible rows from 0, row 7 makes 7 - 5 + 1 = 3 the
    // top row.
    if (row >= s.intSfcTopRow + s.intSfcVisRows) s.intSfcTopRow = static_cast<int16_t>(row - s.intSfcVisRows + 1);
    else if (row < s.intSfcTopRow) s.intSfcTopRow = static_cast<int16_t>(row);
  }
  if (s.intSfcVisCols > 0) {
    if (col >= s.intSfcLeftCol + s.intSfcVisCols) s.intSfcLeftCol = static_cast<int16_t>(col - s.intSfcVisCols + 1);
    else if (col < s.intSfcLeftCol) s.intSfcLeftCol = static_cast<int16_t>(col);
  }
}
