/*
 * Answers questions about ladder rows: which hold step contacts, which outputs act on S devices,
 * where a network ends and which outputs share a rung. The cell accessors test the grid bounds
 * themselves, so the queries can probe neighbouring rows freely. Joined outputs are found by
 * RungWalk, which follows vertical links and horizontal lines from an upper output cell;
 * AreRowsJoined, AreSetRowsJoined and through them HasSimultaneousBranch rest on it. No state is
 * kept between calls.
 */
#include "editor/translate/stepladder.h"

#include "editor/core/editor.h"
#include "editor/translate/translate.h"

namespace {

// A net-comment row (the comment rows of the editing side are the same).
bool IsCmtRow(const Editor& ed, int row) {
  return row >= 0 && row < kLadderRows && ed.ladder.udtOcfCells[row].instruction == QLatin1String("CMT");
}

constexpr int16_t kStep = 'S';
constexpr int16_t kLine = 'H';
constexpr int16_t kCoil = 'O';
constexpr int kOutputColumn = 10;

bool InGrid(int row) { return row >= 0 && row < kLadderRows; }

bool IsSOperand(const QString& operand) { return operand.startsWith(u'S'); }

}  // namespace

int16_t StepCellCode(const Editor& ed, int column, int row) {
  if (!InGrid(row) || column < 0 || column >= kLadderColumns) return 0;
  return ed.ladder.udtContactCells[column][row].code;
}

bool StepCellUp(const Editor& ed, int column, int row) {
  if (!InGrid(row)) return false;
  if (column >= kOutputColumn) return ed.ladder.udtOcfCells[row].upLink != 0;
  if (column < 0) return false;
  return ed.ladder.udtContactCells[column][row].upLink != 0;
}

bool StepCellDown(const Editor& ed, int column, int row) {
  if (!InGrid(row)) return false;
  if (column >= kOutputColumn) return ed.ladder.udtOcfCells[row].downLink != 0;
  if (column < 0) return false;
  return ed.ladder.udtContactCells[column][row].downLink != 0;
}

bool StepLinesToOutput(const Editor& ed, int c, int row) {
  // A negative c is raised to 0; a c past the last contact column leaves nothing to test and gives
  // true.
  for (int j = std::max(c, 0); j < kLadderColumns; ++j)
    if (StepCellCode(ed, j, row) != kLine) return false;
  return true;
}

namespace {

// The rung walk from the output of lo down to the output of hi.
bool RungWalk(const Editor& ed, int lo, int hi) {
  // At the output column the walk drops along output links; once such a link is missing it goes
  // left through line cells until one of them links down. Example: lo 2, hi 3, no down link at the
  // output or cell 9 of row 2, a down link at cell 8; row 3 is reached in column 8, and the answer
  // is true if its cells 8 and 9 are lines.
  int row = lo;
  int col = kOutputColumn;
  while (row < hi && InGrid(row)) {
    if (col == kOutputColumn) {
      if (StepCellDown(ed, col, row)) {
        ++row;
        if (row == hi) return true;
        continue;
      }
      col = kLadderColumns - 1;
      continue;
    }
    // Column 0 is never crossed: outputs that meet only at the bus bar do not count as joined.
    if (col <= 0) return false;
    if (StepCellCode(ed, col, row) != kLine) return false;
    if (StepCellDown(ed, col, row)) {
      ++row;
      // Arriving in a contact column is not enough; the row must also run by lines to its own
      // output.
      if (row == hi) return StepLinesToOutput(ed, col, hi);
      continue;
    }
    --col;
  }
  return false;
}

}  // namespace

int16_t SfcUsedLineCount(const Editor& ed) {
  // Scans from the bottom, so blank rows between used ones are counted too.
  for (int row = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1; row >= 0; --row)
    if (IsRowUsed(ed, row)) return static_cast<int16_t>(row + 1);
  return 0;
}

int16_t NetworkEndRow(const Editor& ed, int r) {
  for (int s = r + 1; s < kLadderRows; ++s) {
    // Tested before the length, so a network start exactly at intLadderLength still ends the
    // network at the row above it.
    if (IsNetworkStartRow(ed, s)) return static_cast<int16_t>(s - 1);
    if (s >= ed.ladder.intLadderLength) return static_cast<int16_t>(r);
  }
  return static_cast<int16_t>(r);
}

bool IsStepRow(const Editor& ed, int row) { return StepCellCode(ed, 0, row) == kStep; }

namespace {
int StepCount(const Editor& ed, int row) {
  int n = 0;
  for (int c = 0; c < kLadderColumns; ++c)
    if (StepCellCode(ed, c, row) == kStep) ++n;
  return n;
}
}  // namespace

bool IsSingleStepRow(const Editor& ed, int row) { return StepCount(ed, row) == 1; }

bool HasSimultaneousJunction(const Editor& ed, int row) { return StepCount(ed, row) > 1; }

int16_t CountLeadingStepContacts(const Editor& ed, int row) {
  int16_t n = 0;
  while (n < kLadderColumns && StepCellCode(ed, n, row) == kStep) ++n;
  return n;
}

bool IsSetStateRow(const Editor& ed, int row) {
  if (!InGrid(row)) return false;
  const typLadderRow& o = ed.ladder.udtOcfCells[row];
  return o.instruction == QLatin1String("SET") && IsSOperand(o.operand);
}

bool IsRstStateRow(const Editor& ed, int row) {
  if (!InGrid(row)) return false;
  const typLadderRow& o = ed.ladder.udtOcfCells[row];
  return o.instruction == QLatin1String("RST") && IsSOperand(o.operand);
}

bool IsOutStateRow(const Editor& ed, int row) {
  if (!InGrid(row)) return false;
  const typLadderRow& o = ed.ladder.udtOcfCells[row];
  return o.code == kCoil && IsSOperand(o.operand);
}

bool IsTransitionRow(const Editor& ed, int row) {
  return IsSetStateRow(ed, row) || IsRstStateRow(ed, row) || IsOutStateRow(ed, row);
}

bool IsRetRow(const Editor& ed, int row) {
  return InGrid(row) && ed.ladder.udtOcfCells[row].instruction == QLatin1String("RET");
}

bool ProgramHasStepLadder(const Editor& ed) {
  for (int row = 0; row <= ed.ladder.intLadderLength && row < kLadderRows; ++row)
    if (IsStepRow(ed, row)) return true;
  return false;
}

bool IsFirstColumnEmpty(const Editor& ed) {
  for (int row = 0; row < ed.ladder.intLadderLength && row < kLadderRows; ++row)
    if (StepCellCode(ed, 0, row) != 0) return false;
  return true;
}

bool NextUsedRowIsStep(const Editor& ed, int row) {
  for (int r = std::max(row, 0); r < kLadderRows; ++r) {
    if (IsStepRow(ed, r)) return true;
    if (IsRowUsed(ed, r) && !IsCmtRow(ed, r)) return false;
  }
  return false;  // no used row follows: the step part has ended
}

bool EndsStepPart(const Editor& ed, int row) {
  // A used row ends the part as soon as any contact cell is filled; a row with only an output does
  // not.
  if (IsRowUsed(ed, row) && !IsCmtRow(ed, row)) {
    for (int c = 0; c < kLadderColumns; ++c)
      if (StepCellCode(ed, c, row) != 0) return true;
    return false;
  }
  // For a blank or comment row the answer depends on what follows it.
  return row < ed.ladder.intLadderLength && !NextUsedRowIsStep(ed, row + 1);
}

bool AreRowsJoined(const Editor& ed, int a, int b, int /*f*/, int /*l*/) {
  // Sorted first because RungWalk only goes down and returns false at once when lo is not above
  // hi.
  return RungWalk(ed, std::min(a, b), std::max(a, b));
}

// No sorting here: a must be the upper row, otherwise the answer is false.
bool AreSetRowsJoined(const Editor& ed, int a, int b) { return RungWalk(ed, a, b); }

bool HasSimultaneousBranch(const Editor& ed, int r) {
  const int end = NetworkEndRow(ed, r);
  for (int a = r; a <= end; ++a) {
    if (!IsSetStateRow(ed, a)) continue;
    // Starting at a + 1 tests each pair once, with the upper row first as AreSetRowsJoined needs.
    for (int b = a + 1; b <= end; ++b)
      if (IsSetStateRow(ed, b) && AreSetRowsJoined(ed, a, b)) return true;
  }
  return false;
}
