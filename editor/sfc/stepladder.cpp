#include "editor/sfc/stepladder.h"

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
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

int16_t CellCode(const Editor& ed, int column, int row) {
  if (!InGrid(row) || column < 0 || column >= kLadderColumns) return 0;
  return ed.ladder.udtContactCells[column][row].code;
}

bool CellUp(const Editor& ed, int column, int row) {
  if (!InGrid(row)) return false;
  if (column >= kOutputColumn) return ed.ladder.udtOcfCells[row].upLink != 0;
  if (column < 0) return false;
  return ed.ladder.udtContactCells[column][row].upLink != 0;
}

bool CellDown(const Editor& ed, int column, int row) {
  if (!InGrid(row)) return false;
  if (column >= kOutputColumn) return ed.ladder.udtOcfCells[row].downLink != 0;
  if (column < 0) return false;
  return ed.ladder.udtContactCells[column][row].downLink != 0;
}

bool IsSOperand(const QString& operand) { return operand.startsWith(u'S'); }

// Cells from column c to 9 of the row are all horizontal lines.
bool LinesToOutput(const Editor& ed, int c, int row) {
  for (int j = std::max(c, 0); j < kLadderColumns; ++j)
    if (CellCode(ed, j, row) != kLine) return false;
  return true;
}

// The rung walk from the output of lo down to the output of hi.
bool RungWalk(const Editor& ed, int lo, int hi) {
  int row = lo;
  int col = kOutputColumn;
  while (row < hi && InGrid(row)) {
    if (col == kOutputColumn) {
      if (CellDown(ed, col, row)) {
        ++row;
        if (row == hi) return true;
        continue;
      }
      col = kLadderColumns - 1;
      continue;
    }
    if (col <= 0) return false;
    if (CellCode(ed, col, row) != kLine) return false;
    if (CellDown(ed, col, row)) {
      ++row;
      if (row == hi) return LinesToOutput(ed, col, hi);
      continue;
    }
    --col;
  }
  return false;
}

}  // namespace

int16_t SfcUsedLineCount(const Editor& ed) {
  for (int row = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1; row >= 0; --row)
    if (IsRowUsed(ed, row)) return static_cast<int16_t>(row + 1);
  return 0;
}

int16_t NetworkEndRow(const Editor& ed, int r) {
  for (int s = r + 1; s < kLadderRows; ++s) {
    if (IsNetworkStartRow(ed, s)) return static_cast<int16_t>(s - 1);
    if (s >= ed.ladder.intLadderLength) return static_cast<int16_t>(r);
  }
  return static_cast<int16_t>(r);
}

bool IsStepRow(const Editor& ed, int row) { return CellCode(ed, 0, row) == kStep; }

namespace {
int StepCount(const Editor& ed, int row) {
  int n = 0;
  for (int c = 0; c < kLadderColumns; ++c)
    if (CellCode(ed, c, row) == kStep) ++n;
  return n;
}
}  // namespace

bool IsSingleStepRow(const Editor& ed, int row) { return StepCount(ed, row) == 1; }

bool HasSimultaneousJunction(const Editor& ed, int row) { return StepCount(ed, row) > 1; }

int16_t CountLeadingStepContacts(const Editor& ed, int row) {
  int16_t n = 0;
  while (n < kLadderColumns && CellCode(ed, n, row) == kStep) ++n;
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
    if (CellCode(ed, 0, row) != 0) return false;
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
  if (IsRowUsed(ed, row) && !IsCmtRow(ed, row)) {
    for (int c = 0; c < kLadderColumns; ++c)
      if (CellCode(ed, c, row) != 0) return true;
    return false;
  }
  return row < ed.ladder.intLadderLength && !NextUsedRowIsStep(ed, row + 1);
}

bool AreRowsJoined(const Editor& ed, int a, int b, int /*f*/, int /*l*/) {
  return RungWalk(ed, std::min(a, b), std::max(a, b));
}

bool AreSetRowsJoined(const Editor& ed, int a, int b) { return RungWalk(ed, a, b); }

bool HasSimultaneousBranch(const Editor& ed, int r) {
  const int end = NetworkEndRow(ed, r);
  for (int a = r; a <= end; ++a) {
    if (!IsSetStateRow(ed, a)) continue;
    for (int b = a + 1; b <= end; ++b)
      if (IsSetStateRow(ed, b) && AreSetRowsJoined(ed, a, b)) return true;
  }
  return false;
}

bool IsSeparateTransition(const Editor& ed, int u, int k, int f, int l) {
  for (int t = u - 1; t >= f; --t) {
    if (!IsTransitionRow(ed, t)) continue;
    if (AreRowsJoined(ed, u, t, f, l)) return false;
    break;
  }
  return !AreRowsJoined(ed, u, k, f, l);
}

int16_t SelBranchCode(const Editor& ed, int u, int f, int l) {
  bool above = false, below = false;
  for (int k = u - 1; k >= f && !above; --k)
    above = IsTransitionRow(ed, k) && IsSeparateTransition(ed, u, k, f, l);
  for (int k = u + 1; k <= l && !below; ++k)
    below = IsTransitionRow(ed, k) && IsSeparateTransition(ed, u, k, f, l);
  if (above && below) return 2;
  if (above) return 3;
  if (below) return 1;
  return 0;
}

namespace {

bool PartnerAbove(const Editor& ed, int u, int f) {
  int row = u;
  if (CellUp(ed, kOutputColumn, row)) {
    if (row - 1 < f) return false;
    --row;
    if (IsTransitionRow(ed, row)) return true;
  }
  int c = kLadderColumns - 1;
  while (c >= 1) {
    if (CellCode(ed, c, row) != kLine) return false;
    if (CellUp(ed, c, row)) {
      if (row - 1 < f) return false;
      --row;
      if (IsTransitionRow(ed, row)) {
        if (LinesToOutput(ed, c, row)) return true;
        --c;
      }
      continue;
    }
    --c;
  }
  return false;
}

bool OutputStepBelow(const Editor& ed, int row, int l) {
  return CellDown(ed, kOutputColumn, row) && row + 1 <= l && IsTransitionRow(ed, row + 1);
}

bool PartnerBelow(const Editor& ed, int u, int l) {
  int row = u;
  if (CellDown(ed, kOutputColumn, row)) return OutputStepBelow(ed, row, l);
  int c = kLadderColumns - 1;
  for (; c >= 1; --c) {
    if (CellCode(ed, c, row) != kLine) return false;
    if (CellDown(ed, c, row)) break;
  }
  if (c < 1) c = 0;
  // Downward mode.
  while (InGrid(row)) {
    if (c >= kOutputColumn) return OutputStepBelow(ed, row, l);
    if (CellCode(ed, c, row) != kLine) return false;
    if (CellDown(ed, c, row)) {
      if (row + 1 > l) return false;
      ++row;
      if (IsTransitionRow(ed, row)) return LinesToOutput(ed, c, row);
      ++c;
      continue;
    }
    ++c;
  }
  return false;
}

}  // namespace

int16_t SimBranchCode(const Editor& ed, int u, int f, int l) {
  if (!InGrid(u)) return 0;
  const bool above = PartnerAbove(ed, u, f);
  const bool below = PartnerBelow(ed, u, l);
  if (above && below) return 2;
  if (above) return 3;
  if (below) return 1;
  return 0;
}
