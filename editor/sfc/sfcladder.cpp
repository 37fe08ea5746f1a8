/*
 * Writes, finds and removes the ladder rows that stand for the chart's steps and transitions.
 * Contacts, lines and most outputs are written through WriteCell and WriteOutput, which record the
 * old content first. Inserting or deleting a row here also shifts intSfcStateRow and blnRowPlaced
 * in SfcState; a row moved by other means would leave them stale for StepRowOf and
 * FindJunctionRow. Some queries hand results over in SfcState too: FindTransitionRow sets the
 * block range and intFoundLine, and SetSequenceRange sets the rows that IsStateInSequence
 * searches.
 */
#include "editor/sfc/sfcladder.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/stepladder.h"
#include "editor/translate/translate.h"

namespace {

constexpr int16_t kCellOpen = 'A';


int StateIndex(const QString& name) {
  const int n = SfcStateNumber(name);
  return n >= 0 && n < kSfcStates ? n : -1;
}

void WriteCell(Editor& ed, int col, int row, int16_t code, const QString* text) {
  typLadderCell* cell = GridCellAt(ed, col, row);
  if (!cell) return;
  RecordCellUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(row));
  cell->code = code;
  if (text) cell->component = *text;
  CloseUndoGroup(ed);
}

bool WriteOutput(Editor& ed, int row, int16_t code, const QString& instruction, const QString& operand) {
  typLadderRow* o = GridOcfAt(ed, row);
  if (!o) return false;
  RecordOcfUndo(ed, static_cast<int16_t>(row));
  o->code = code;
  o->instruction = instruction;
  o->operand = operand;
  CloseUndoGroup(ed);
  return true;
}

bool IsPlacedRow(const SfcState& s, int row) {
  return row >= 0 && row < static_cast<int>(s.blnRowPlaced.size()) && s.blnRowPlaced[static_cast<size_t>(row)];
}

}  // namespace

// Walks right while the connector lies between conBranchBottomL and conBranchBottomR, taking the
// right end in before it stops. Empty cells, and heads whose name could not be written to a step
// contact, add nothing.
QStringList SimJunctionHeads(const SfcState& s, int col, int row) {
  QStringList heads;
  for (int x = col; x < kSfcGridCols; ++x) {
    const typSfcCell& c = s.Cell(x, row);
    if (c.SimConnector < conBranchBottomL || c.SimConnector > conBranchBottomR) break;
    if (c.Kind != kSfcEmpty) {
      const QString head = GetHeadName(s, x, row);
      if (IsWritableStateName(head)) heads << head;
    }
    if (c.SimConnector == conBranchBottomR) break;
  }
  return heads;
}

const typLadderRow& StepOcf(const Editor& ed, int row) {
  static const typLadderRow blank;
  return IsLadderRow(row) ? ed.ladder.udtOcfCells[static_cast<size_t>(row)] : blank;
}

int StepRowOf(const SfcState& s, int n) {
  return n >= 0 && n < kSfcStates ? s.intSfcStateRow[static_cast<size_t>(n)] : -1;
}

// Accepts "S12" but not "S", "S-1" or "S1A". The upper limit kSfcStates is not tested here;
// StateIndex and StepRowOf do that for table access.
bool IsWritableStateName(const QString& name) {
  if (name.size() < 2 || name.at(0) != QLatin1Char('S')) return false;
  for (int i = 1; i < name.size(); ++i)
    if (!name.at(i).isDigit()) return false;
  return SfcStateNumber(name) >= 0;
}

// ---- Grid writers ------------------------------------------------------------

bool PutStepContact(Editor& ed, int col, int row, const QString& name) {
  if (!IsWritableStateName(name)) return false;
  WriteCell(ed, col, row, kCellStep, &name);
  return true;
}

void PutOpenContact(Editor& ed, int col, int row) { WriteCell(ed, col, row, kCellOpen, nullptr); }

void PutHLine(Editor& ed, int first, int row) {
  for (int c = std::max(first, 0); c < kLadderColumns; ++c) WriteCell(ed, c, row, kCellLine, nullptr);
}

void PutNopRow(Editor& ed, int first, int row) {
  PutHLine(ed, first, row);
  typLadderRow* o = GridOcfAt(ed, row);
  if (!o) return;
  RecordOcfUndo(ed, static_cast<int16_t>(row));
  o->code = kCellBox;
  o->instruction = QStringLiteral("NOP");
  CloseUndoGroup(ed);
}

// A link is stored in two halves, downLink in the upper row and upLink in the lower one, and both
// must be set together. From 4 to 6 links rows 4-5 and 5-6; the IsLadderRow test keeps r + 1
// inside the grid.
void PutVerticalLink(Editor& ed, int col, int from, int to) {
  if (col < 0 || col > kOutputColumn) return;
  for (int r = std::max(from, 0); r < to && IsLadderRow(r + 1); ++r) {
    RecordBranchUndo(ed, static_cast<int16_t>(col), static_cast<int16_t>(r));
    if (col == kOutputColumn) {
      ed.ladder.udtOcfCells[static_cast<size_t>(r)].downLink = 2;
      ed.ladder.udtOcfCells[static_cast<size_t>(r + 1)].upLink = 1;
    } else {
      ed.ladder.udtContactCells[static_cast<size_t>(col)][static_cast<size_t>(r)].downLink = 2;
      ed.ladder.udtContactCells[static_cast<size_t>(col)][static_cast<size_t>(r + 1)].upLink = 1;
    }
  }
}

bool PutSetOutput(Editor& ed, int row, const QString& name) {
  return IsWritableStateName(name) && WriteOutput(ed, row, kCellBox, QStringLiteral("SET"), name);
}

bool PutRstOutput(Editor& ed, int row, const QString& name) {
  return IsWritableStateName(name) && WriteOutput(ed, row, kCellBox, QStringLiteral("RST"), name);
}

bool PutOutCoil(Editor& ed, int row, const QString& name) {
  return IsWritableStateName(name) && WriteOutput(ed, row, kCellCoil, QString(), name);
}

void PutRetOutput(Editor& ed, int row) { WriteOutput(ed, row, kCellBox, QStringLiteral("RET"), QString()); }

void ClearOutputToNop(Editor& ed, int row) {
  // A coil without operand would be no element at all: the output becomes
  // a box.
  WriteOutput(ed, row, kCellBox, QStringLiteral("NOP"), QString());
}

// ---- Rows ------------------------------------------------------------------

bool InsertLadderRow(Editor& ed, int row) {
  // Goes first, because a full ladder must leave the tables below untouched.
  if (!InsertRows(ed, 0, static_cast<int16_t>(row), 1, true)) return false;
  SfcState& s = ed.sfc;
  s.intStepEndLine = static_cast<int16_t>(s.intStepEndLine + 1);
  // With a row opened at 5, an entry of 5 becomes 6, while 4 and the -1 of a state without a row
  // stay.
  for (int16_t& r : s.intSfcStateRow)
    if (r >= row) r = static_cast<int16_t>(r + 1);
  if (row >= 0 && row < static_cast<int>(s.blnRowPlaced.size())) {
    s.blnRowPlaced.insert(s.blnRowPlaced.begin() + row, false);
    s.blnRowPlaced.pop_back();
  }
  GetNewVScrollBar_Max(ed);
  return true;
}

void DeleteLadderRow(Editor& ed, int row) {
  if (!IsLadderRow(row) || row >= ed.ladder.intLadderLength) return;
  SfcState& s = ed.sfc;
  // Equal entries move as well: after row 5 is deleted, 5 becomes 4 and 6 becomes 5. Deleting row
  // 0 turns an entry of 0 into -1, which means no step row.
  for (int16_t& r : s.intSfcStateRow)
    if (r >= row) r = static_cast<int16_t>(r - 1);
  if (row < static_cast<int>(s.blnRowPlaced.size())) {
    s.blnRowPlaced.erase(s.blnRowPlaced.begin() + row);
    s.blnRowPlaced.push_back(false);
  }
  // A cell of the row that is linked from above but not below: the link
  // above would run into the next row once this one is gone. Its removal
  // is recorded so that undoing the delete gives the link back.
  if (row > 0) {
    for (int c = 0; c <= kOutputColumn; ++c) {
      int16_t up = 0, down = 0;
      if (c == kOutputColumn) {
        up = StepOcf(ed, row).upLink;
        down = StepOcf(ed, row).downLink;
      } else {
        const typLadderCell* cell = GridCellAt(ed, c, row);
        up = cell->upLink;
        down = cell->downLink;
      }
      // With both links set the cell lies inside a longer vertical line, and the row above then
      // joins the row below, so that link is kept.
      if (down != 0 || up == 0) continue;
      RecordBranchUndo(ed, static_cast<int16_t>(c), static_cast<int16_t>(row - 1));
      if (c == kOutputColumn) ed.ladder.udtOcfCells[static_cast<size_t>(row - 1)].downLink = 0;
      else ed.ladder.udtContactCells[static_cast<size_t>(c)][static_cast<size_t>(row - 1)].downLink = 0;
    }
  }
  LadderViewState& v = ed.view;
  const int16_t cursor = v.intCursorRow;
  // The cursor stands on the row just while the undo record is made, counted from intRowOffset:
  // row 25 at offset 20 gives 5. It is put back before the row is removed.
  v.intCursorRow = static_cast<int16_t>(row - v.intRowOffset);
  RecordDeleteRowsUndo(ed, static_cast<int16_t>(row), 1);
  v.intCursorRow = cursor;
  RemoveRows(ed, static_cast<int16_t>(row), 1);
  GetNewVScrollBar_Max(ed);
}

void DeleteNetwork(Editor& ed, int row) {
  // The end is fixed before the first delete, and deleting upwards leaves the numbers of the rows
  // still to go unchanged: 10..12 goes as 12, 11, 10.
  const int end = NetworkEndRow(ed, row);
  for (int r = end; r >= row; --r) DeleteLadderRow(ed, r);
}

// ---- Ladder queries ------------------------------------------------------------

bool FindTransitionRow(Editor& ed, int stateRow, const QString& target, bool reset) {
  SfcState& s = ed.sfc;
  s.intBlockFirstLine = static_cast<int16_t>(stateRow);
  s.intBlockLastLine = NetworkEndRow(ed, stateRow);
  if (target.isEmpty()) return false;
  for (int r = s.intBlockFirstLine; r <= s.intBlockLastLine; ++r) {
    const typLadderRow& o = StepOcf(ed, r);
    // Without reset, whatever is not "RST" matches, so a SET box and a coil, whose instruction is
    // empty, are both found.
    if (o.operand != target || (o.instruction == QLatin1String("RST")) != reset) continue;
    s.intFoundLine = static_cast<int16_t>(r);
    return true;
  }
  return false;
}

int FindRetRow(const Editor& ed, int start) {
  const int used = SfcUsedLineCount(ed);
  for (int r = std::max(start, 0); r < used; ++r)
    if (IsRetRow(ed, r)) return r;
  return used;
}

void RebuildStateRows(Editor& ed) {
  SfcState& s = ed.sfc;
  ResetStateRows(s);
  for (int r = 0; r < ed.ladder.intLadderLength; ++r) {
    if (!IsSingleStepRow(ed, r)) continue;
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell* cell = GridCellAt(ed, c, r);
      if (cell->code != kCellStep) continue;
      const int n = StateIndex(cell->component);
      if (n >= 0) s.intSfcStateRow[static_cast<size_t>(n)] = static_cast<int16_t>(r);
      break;
    }
  }
}

// Marking the hit as placed lets junctions with the same target share out their rows: with S5 set
// in rows 12 and 20, the first call finds 12 and the next 20. On a miss ladderRow is left as it
// was.
bool FindJunctionRow(Editor& ed, int col, int row, const QString& target, bool headTest, int& ladderRow) {
  SfcState& s = ed.sfc;
  const QString head = headTest ? GetHeadName(s, col, row) : QString();
  if (headTest && head.isEmpty()) return false;
  for (int r = 0; r < ed.ladder.intLadderLength; ++r) {
    if (IsPlacedRow(s, r) || !HasSimultaneousJunction(ed, r) || StepOcf(ed, r).operand != target) continue;
    if (headTest && !RowHasStepContact(ed, head, r)) continue;
    if (r < static_cast<int>(s.blnRowPlaced.size())) s.blnRowPlaced[static_cast<size_t>(r)] = true;
    ladderRow = r;
    return true;
  }
  return false;
}

bool JunctionRowDiffers(const Editor& ed, int col, int row, int ladderRow) {
  const QStringList heads = SimJunctionHeads(ed.sfc, col, row);
  for (const QString& head : heads)
    if (!RowHasStepContact(ed, head, ladderRow)) return true;
  // The count catches contacts that the chart lacks: heads S1 and S2 are both found in a row of
  // S1, S2 and S3, but 2 differs from 3.
  return heads.size() != CountLeadingStepContacts(ed, ladderRow);
}

bool IsChartJunctionRow(const Editor& ed, int ladderRow) {
  const SfcState& s = ed.sfc;
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c) {
      const typSfcCell& cell = s.Cell(c, r);
      if (cell.SimConnector < conBranchBottomL || cell.SimConnector > conBranchBottomR || cell.Kind == kSfcEmpty)
        continue;
      const QString head = GetHeadName(s, c, r);
      if (!head.isEmpty() && RowHasStepContact(ed, head, ladderRow)) return true;
    }
  return false;
}

// ---- Chart queries -----------------------------------------------------------

int GetLinkAbove(const SfcState& s, int col, int row) {
  const typSfcCell& above = s.Cell(col, row - 1);
  if (above.SelConnector == conBranchBottomL || above.SimConnector == conBranchBottomL) return 3;
  const auto branch = [](int32_t code) { return code == conBranchTop || code == conBranchTopR; };
  if (branch(above.SelConnector) || branch(above.SimConnector)) return 2;
  return 1;
}

// Follows the selection line to its right end or to the first cell without one, then goes on along
// a simultaneous line from there. With a selection line over columns 2..4 and a simultaneous one
// over 4..6, column 2 gives 6; without the second line it gives 4. Where no line is recognised the
// answer is col itself.
int GetBranchRightCol(const SfcState& s, int col, int row) {
  int x = col;
  while (x < s.intSfcCols && s.Cell(x, row).SelConnector != 0 && s.Cell(x, row).SelConnector != conBranchTopR) ++x;
  if (x >= s.intSfcCols) return col;
  const typSfcCell& stop = s.Cell(x, row);
  if (stop.SelConnector != conBranchTopR && (stop.SelConnector != 0 || stop.SimConnector == 0)) return col;
  // Along the simultaneous line that starts there, to its right end.
  int e = x;
  while (e < s.intSfcCols) {
    const int32_t sim = s.Cell(e, row).SimConnector;
    if (sim == conBranchTopR) return e;
    if (sim != conBranchTopL && sim != conBranchTop) break;
    ++e;
  }
  return x;
}

void SetSequenceRange(SfcState& s, int row) {
  // A transition in the row above means that the sequence began earlier, so its range stays. If
  // column 0 has transitions in rows 3 and 4 but not in 2 or 5, a call with 3 sets 3..5 and a call
  // with 4 leaves that alone.
  if (row != 0 && s.Cell(0, row - 1).Transition != 0) return;
  s.intBlockTopRow = static_cast<int16_t>(row);
  for (int r = row; r <= s.intSfcRows; ++r)
    if (s.Cell(0, r).Transition == 0) {
      s.intBlockBottomRow = static_cast<int16_t>(r);
      return;
    }
}

bool IsStateInSequence(const SfcState& s, const QString& name) {
  const int n = SfcStateNumber(name);
  if (n < 0) return false;
  for (int r = std::max<int>(s.intBlockTopRow, 0); r <= s.intBlockBottomRow; ++r)
    for (int c = 0; c < s.intSfcCols; ++c)
      if (s.Cell(c, r).Kind == kSfcState && s.Cell(c, r).StateNo == n) return true;
  return false;
}

// Climbs the vertical lines from (col, row) to the simultaneous branch line, then looks along it,
// rightwards from its left end and otherwise leftwards, for the first column with a cell below the
// line. That neighbour's target is searched among the outputs of the state's network.
int FindSiblingTransitionRow(const Editor& ed, int stateRow, int col, int row) {
  const SfcState& s = ed.sfc;
  int r = row;
  while (r >= 0) {
    const typSfcCell& c = s.Cell(col, r);
    if (c.SimConnector >= conBranchTopL && c.SimConnector <= conBranchTopR) break;
    if (c.Kind != kSfcVLine) return -1;
    --r;
  }
  if (r < 0) return -1;
  const int32_t code = s.Cell(col, r).SimConnector;
  const int step = code == conBranchTopL ? 1 : -1;
  for (int x = col + step; x >= 0 && x < s.intSfcCols; x += step) {
    if (IsEmptySfcCell(s, x, r + 1)) continue;
    int tc = x, tr = r + 1;
    const QString target = GetTailName(s, tc, tr, false, false);
    if (target.isEmpty()) return -1;
    const int end = NetworkEndRow(ed, stateRow);
    // Outputs follow the columns from left to right: with the neighbour's output in row 14, the
    // left end takes 14 itself and a column further right takes 15.
    for (int u = stateRow; u <= end; ++u)
      if (StepOcf(ed, u).operand == target) return code == conBranchTopL ? u : u + 1;
    return -1;
  }
  return -1;
}
