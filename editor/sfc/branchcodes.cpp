/*
 * Tells how row u branches with other transition rows of the block f to l: 0 for no partner, 1 for
 * one below, 3 for one above, 2 for both. SelBranchCode looks for transition rows not joined to u,
 * while SimBranchCode follows the drawn lines from the output side. Both only read the editor.
 */
#include "editor/sfc/branchcodes.h"

#include "editor/core/editor.h"
#include "editor/translate/stepladder.h"

namespace {

constexpr int16_t kLine = 'H';
constexpr int kOutputColumn = 10;

}  // namespace

// A row joined to the nearest transition row above it is never separate, whatever k is. With
// transitions in rows 3, 4 and 5, and 4 joined to 5, row 5 answers false for k = 3, and row 4
// speaks for the pair.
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
  if (StepCellUp(ed, kOutputColumn, row)) {
    if (row - 1 < f) return false;
    --row;
    if (IsTransitionRow(ed, row)) return true;
  }
  // Walks left along the line. After a climb the same column is tested again in the new row; each
  // pass lowers row or c, so the walk ends.
  int c = kLadderColumns - 1;
  while (c >= 1) {
    if (StepCellCode(ed, c, row) != kLine) return false;
    if (StepCellUp(ed, c, row)) {
      if (row - 1 < f) return false;
      --row;
      if (IsTransitionRow(ed, row)) {
        if (StepLinesToOutput(ed, c, row)) return true;
        --c;
      }
      continue;
    }
    --c;
  }
  return false;
}

bool OutputStepBelow(const Editor& ed, int row, int l) {
  return StepCellDown(ed, kOutputColumn, row) && row + 1 <= l && IsTransitionRow(ed, row + 1);
}

bool PartnerBelow(const Editor& ed, int u, int l) {
  int row = u;
  if (StepCellDown(ed, kOutputColumn, row)) return OutputStepBelow(ed, row, l);
  int c = kLadderColumns - 1;
  for (; c >= 1; --c) {
    if (StepCellCode(ed, c, row) != kLine) return false;
    if (StepCellDown(ed, c, row)) break;
  }
  // No link down was found on the way left, so the walk starts from column 0.
  if (c < 1) c = 0;
  // Downward mode.
  while (row >= 0 && row < kLadderRows) {
    // Past the last line cell, only the output cell's own link down can still lead to a partner.
    if (c >= kOutputColumn) return OutputStepBelow(ed, row, l);
    if (StepCellCode(ed, c, row) != kLine) return false;
    if (StepCellDown(ed, c, row)) {
      if (row + 1 > l) return false;
      ++row;
      if (IsTransitionRow(ed, row)) return StepLinesToOutput(ed, c, row);
      ++c;
      continue;
    }
    ++c;
  }
  return false;
}

}  // namespace

int16_t SimBranchCode(const Editor& ed, int u, int f, int l) {
  if (u < 0 || u >= kLadderRows) return 0;
  const bool above = PartnerAbove(ed, u, f);
  const bool below = PartnerBelow(ed, u, l);
  if (above && below) return 2;
  if (above) return 3;
  if (below) return 1;
  return 0;
}
