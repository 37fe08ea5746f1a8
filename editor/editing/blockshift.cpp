/*
 * Moves the marked block of ladder cells one column left or right and takes the mark along.
 * ShiftMarkLeft and ShiftMarkRight check the mark, record undo while the cells are still
 * unchanged, then shift and set the project modified. ShiftBlockLeft and ShiftBlockRight copy in
 * place, so each starts at the side the block moves towards. The column ahead of the block is
 * overwritten, not pushed on.
 */
#include "editor/editing/blockshift.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/undokinds.h"
#include "platform/messagebox.h"

namespace {

// The rows of the mark that lie inside the grid.
int FirstRow(const LadderState& e) { return std::max<int>(0, e.intMarkRowFrom); }
// A mark that lies wholly outside the grid gives a last row below the first, so the row loops do
// nothing.
int LastRow(const LadderState& e) { return std::min<int>(e.intMarkRowTo, kLadderRows - 1); }

// The first column at or right of s in the row that is not the
// continuation of a compare contact (a block whose edge cuts a compare
// contact leaves its remaining cells in place).
int SkipContinuation(const Editor& ed, int s, int row) {
  while (s < kLadderColumns && IsCompareContinuation(ed, s, row)) ++s;
  return s;
}

}  // namespace

void ShiftMarkLeft(Editor& ed, bool recordUndo) {
  if (!ed.ladder.blnBlockMark) {
    ShowMessage(GetResText(ed.ladder.blnLineMark ? kTextBlockMarkForLeft : kTextNoValidMarkedArea), msgbox::OKOnly, QString());
    return;
  }
  if (ed.ladder.intMarkColTo >= 10) {
    ShowMessage(GetResText(kTextNoOutputMovingLeft), msgbox::OKOnly, QString());
    return;
  }
  if (ed.ladder.intMarkColFrom <= 0) return;
  if (recordUndo) RecordShiftUndo(ed, QStringLiteral("L"), true, false);
  ShiftBlockLeft(ed);
  ed.ladder.blnMarkApplied = true;
  SetModified(ed);
}

void ShiftMarkRight(Editor& ed, bool recordUndo) {
  if (!ed.ladder.blnBlockMark) {
    ShowMessage(GetResText(ed.ladder.blnLineMark ? kTextBlockMarkForRight : kTextNoValidMarkedArea), msgbox::OKOnly, QString());
    return;
  }
  if (ed.ladder.intMarkColTo >= 10) {
    ShowMessage(GetResText(kTextNoOutputMovingRight), msgbox::OKOnly, QString());
    return;
  }
  // Column 9 is the last one a shift fills, so a block that ends there stays put without a
  // message.
  if (ed.ladder.intMarkColTo == 9) return;
  if (recordUndo) RecordShiftUndo(ed, QStringLiteral("R"), true, true);
  ShiftBlockRight(ed, true, true);
  ed.ladder.blnMarkApplied = true;
  SetModified(ed);
}

void ShiftBlockLeft(Editor& ed) {
  if (ed.ladder.intMarkColFrom <= 0) return;
  const int colTo = std::min<int>(ed.ladder.intMarkColTo, kLadderColumns - 1);
  auto& cells = ed.ladder.udtContactCells;
  // Ascending order reads each column before it is overwritten: a mark on 3 to 5 copies 3 to 2, 4
  // to 3, 5 to 4.
  for (int c = ed.ladder.intMarkColFrom; c <= colTo; ++c) {
    for (int r = FirstRow(ed.ladder); r <= LastRow(ed.ladder); ++r) {
      const typLadderCell& from = cells[c][r];
      typLadderCell& to = cells[c - 1][r];
      to.code = from.code;
      // Cells arriving in column 0 lose their vertical links; further right the links travel with
      // the cell.
      if (c - 1 > 0) {
        to.upLink = from.upLink;
        to.downLink = from.downLink;
      } else {
        to.upLink = 0;
        to.downLink = 0;
      }
      to.component = from.component;
      to.mark = from.mark;
      RedrawGridCellIfShown(ed, c - 1, r);
    }
  }
  for (int r = FirstRow(ed.ladder); r <= LastRow(ed.ladder); ++r) {
    typLadderCell& cell = cells[colTo][r];
    // The copy loop did not write colTo, so its code still tells whether the cell was filled: a
    // filled one leaves 'H' behind, an empty one stays empty.
    cell.code = cell.code != 0 ? int16_t{'H'} : int16_t{0};
    cell.upLink = 0;
    cell.downLink = 0;
    cell.component.clear();
    cell.mark = 0;
    RedrawGridCellIfShown(ed, colTo, r);
  }
  ed.ladder.intMarkColFrom = static_cast<int16_t>(std::max(0, ed.ladder.intMarkColFrom - 1));
  ed.ladder.intMarkColTo = static_cast<int16_t>(ed.ladder.intMarkColTo - 1);
}

// With join, a block leaving column 0 gets its rows tied together by links in column 1. With
// moveLinks false, links in the mark's first column stay where they are and filled cells leave 'H'
// behind instead of a gap.
void ShiftBlockRight(Editor& ed, bool join, bool moveLinks) {
  auto& cells = ed.ladder.udtContactCells;
  const int left = std::max<int>(0, ed.ladder.intMarkColFrom);
  const int right = ed.ladder.intMarkColTo;
  const int top = ed.ladder.intMarkRowFrom;
  const int bottom = ed.ladder.intMarkRowTo;
  const bool several = top < bottom;
  if (left >= kLadderColumns) return;

  // First pass: every row moves one column right, from its right end.
  for (int r = FirstRow(ed.ladder); r <= LastRow(ed.ladder); ++r) {
    const int s = SkipContinuation(ed, left, r);
    // Runs downwards so that no source is overwritten before it is copied, and starts at 8 at most
    // because i + 1 must not pass column 9.
    for (int i = std::min(right, 8); i >= s; --i) {
      const typLadderCell& from = cells[i][r];
      typLadderCell& to = cells[i + 1][r];
      to.code = from.code;
      if (i == 0) {
        if (join) {
          // Rows 5 to 7 get a down link in 5, both links in 6 and an up link in 7; a single row
          // gets none. Column 1's former links have already moved on if it was part of the block.
          if (r == top && several) to.downLink = 2;
          if (r > top && r < bottom) {
            to.upLink = 1;
            to.downLink = 2;
          }
          if (r == bottom && several) to.upLink = 1;
        } else {
          to.upLink = 0;
          to.downLink = 0;
        }
      } else if (moveLinks || i != left) {
        to.upLink = from.upLink;
        to.downLink = from.downLink;
        cells[i][r].upLink = 0;
        cells[i][r].downLink = 0;
      }
      to.component = from.component;
      to.mark = from.mark;
    }
  }

  // Second pass, from the bottom up: the vacated first column, and the end
  // of a vertical line that the join added in column 1.
  bool trimming = true;
  // Going upwards lets the trim stop at the lowest row with something in column 1.
  for (int r = LastRow(ed.ladder); r >= FirstRow(ed.ladder); --r) {
    if (left == 0 && trimming) {
      if (cells[1][r].code != 0) {
        trimming = false;
      } else {
        cells[1][r].upLink = 0;
        cells[1][r].downLink = 0;
        // The row above must lose its down link too, or the line would still point into the empty
        // row.
        if (r - 1 >= top && r - 1 >= 0) cells[1][r - 1].downLink = 0;
      }
    }
    const int s = SkipContinuation(ed, left, r);
    // SkipContinuation ran off the row, so there is no cell to vacate.
    if (s >= kLadderColumns) continue;
    typLadderCell& cell = cells[s][r];
    if (cell.code != 0) {
      cell.code = moveLinks ? int16_t{0} : int16_t{'H'};
      cell.component.clear();
    } else if (s != left && s < 9 &&
               (cells[s + 1][r].upLink != 0 || cells[s + 1][r].downLink != 0)) {
      // When the start was moved past a compare contact, an empty cell beside a vertical link
      // becomes 'H', which keeps the two connected. The s < 9 test keeps s + 1 within the columns.
      cell.code = 'H';
    }
    cell.mark = 0;
  }

  ed.ladder.intMarkColFrom = static_cast<int16_t>(ed.ladder.intMarkColFrom + 1);
  // Capped like the copy, so a mark that already ended at 9 becomes one column narrower.
  ed.ladder.intMarkColTo = static_cast<int16_t>(std::min(9, ed.ladder.intMarkColTo + 1));
}
