/*
 * Shortens a ladder network by moving its contacts and vertical lines to the left, across the
 * places where it wraps to further rows. TidyNet joins the segments into one wide matrix, packs
 * that matrix, pulls the output column in and then cuts the result into segments again. The grid
 * cells are only read until something has moved; then the undo area is recorded, surplus rows are
 * deleted and the matrix is written back, in that order. Throughout, the first segment takes ten
 * contact columns and each further one nine, because its first column holds the continuation tag.
 */
#include "editor/editing/tidynet.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/core/jumptags.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undokinds.h"
#include "editor/editing/wrappedrows.h"
#include "editor/files/roles.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"

namespace {

// Tells which cells an element may move onto. The vertical links play no part here, so callers
// check them where they matter.
bool IsLineOrEmpty(const typLadderCell& cell) { return cell.code == 0 || cell.code == 'H'; }
bool IsElement(const typLadderCell& cell) { return cell.code != 0 && cell.code != 'H'; }

// Makes sure the matrix has at least the given number of columns.
void EnsureColumns(TidyWork& work, int columns) {
  // Only ever grows, and keeps the cells already there. Growing can move a row's storage, so
  // references obtained from At must not be held across this call.
  if (columns <= work.columns) return;
  for (auto& row : work.matrix) row.resize(static_cast<size_t>(columns));
  work.columns = static_cast<int16_t>(columns);
}

// Pass A: elements without vertical links move left over a line or an
// empty cell.
bool PackElements(TidyWork& work, int16_t r0, int16_t r1, int16_t firstCol, int16_t c1) {
  // One pass moves an element one column at most, but a whole run can follow: line, A, B becomes
  // A, B, line, because the cell A leaves is free when j reaches it.
  bool moved = false;
  for (int r = r0; r <= r1; ++r) {
    for (int j = firstCol; j <= c1; ++j) {
      typLadderCell& here = work.At(r, j);
      typLadderCell& next = work.At(r, j + 1);
      // Jump-tag halves stay where they are.
      if (!IsLineOrEmpty(here) || !IsElement(next) || IsJumpTagCode(next.code) || next.upLink != 0 || next.downLink != 0)
        continue;
      // Only code and text move. The links of the target cell stay, as they belong to a vertical
      // line at that column.
      here.code = next.code;
      here.component = next.component;
      // The vacated cell becomes a line, not empty, so the element stays joined to what follows it
      // on the row.
      next.code = 'H';
      next.component.clear();
      moved = true;
    }
  }
  return moved;
}

// Pass B: a vertical line moves one column left when the whole column to
// its left is free from the scan's start row down to the line's end.
bool PackLines(TidyWork& work, int16_t c0, int16_t r0, int16_t c1, int16_t r1) {
  bool moved = false;
  for (int j = c0; j <= c1; ++j) {
    int start = r0;
    while (start <= r1) {
      int a = -1;
      for (int r = start; r <= r1; ++r) {
        const typLadderCell& cell = work.At(r, j + 1);
        // The top of a line links down only. Rows in the middle link both ways, so a scan that
        // starts inside a line does not mistake them for a top.
        if (cell.downLink != 0 && cell.upLink == 0) {
          a = r;
          break;
        }
      }
      if (a < 0) break;
      int b = -1;
      for (int r = a + 1; r <= r1; ++r) {
        const typLadderCell& cell = work.At(r, j + 1);
        if (cell.upLink != 0 && cell.downLink == 0) {
          b = r;
          break;
        }
      }
      // A top without an end inside the range belongs to no complete line and is left alone.
      if (b < 0) break;
      bool free = true;
      for (int r = start; r <= b; ++r) {
        if (!IsLineOrEmpty(work.At(r, j))) {
          free = false;
          break;
        }
      }
      if (free) {
        for (int r = a; r <= b; ++r) {
          typLadderCell& left = work.At(r, j);
          typLadderCell& right = work.At(r, j + 1);
          left = right;
          // Only the links leave the right column. An element there stays where it is, and the
          // left cell becomes a plain line leading to it.
          right.upLink = 0;
          right.downLink = 0;
          if (IsElement(right)) {
            left.code = 'H';
            left.component.clear();
          }
        }
        moved = true;
      }
      // Starting lower drops rows above the line from the check. With a line in rows 2 to 3 and an
      // element beside row 0, start 0 fails but start 1 moves the line.
      ++start;
    }
  }
  return moved;
}

// The continuation of the segment that starts at first (height rows):
// the first row of the next segment, -1 when the chain is broken.
int NextSegmentStart(const Editor& ed, int first, int height) {
  // The first tag found in the output column decides; the rest of the rows are not compared. If
  // that tag has no partner below, the chain counts as broken.
  for (int b = first; b < first + height; ++b) {
    const typLadderRow& out = ed.ladder.udtOcfCells[static_cast<size_t>(b)];
    if (!IsJumpTagCode(out.code)) continue;
    const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows - 1);
    for (int r = b + 1; r <= last; ++r) {
      const typLadderCell& cell = ed.ladder.udtContactCells[0][static_cast<size_t>(r)];
      if (IsJumpTagCode(cell.code) && cell.component == out.operand) {
        // The partner sits at the same place within its segment: a tag on the second row (b -
        // first = 1) found again at row 3 means the segment starts at row 2.
        const int next = r - (b - first);
        // A start inside the current segment is rejected, so each step leads further down and the
        // loop in GatherWrappedRows must end.
        return next >= first + height ? next : -1;
      }
    }
    return -1;
  }
  return -1;
}

}  // namespace

// On entry end is the row after the first segment; on success it becomes the row after the last
// one. On failure end is unchanged, but work may already be partly filled.
bool GatherWrappedRows(Editor& ed, TidyWork& work, int16_t first, int16_t& end, int16_t c0, int16_t g0) {
  int segFirst = first;
  int column = c0;
  int gridCol = g0;
  int height = end - first;
  if (height != work.height || height <= 0) return false;
  for (;;) {
    if (segFirst < 0 || segFirst + height > kLadderRows) return false;
    const int width = kLadderColumns - gridCol;
    // Leaves room beyond the contacts for the output column at W.
    EnsureColumns(work, column + width + 2);
    int tags = 0;
    for (int b = segFirst; b < segFirst + height; ++b) {
      const int j = b - segFirst;
      for (int g = gridCol; g < kLadderColumns; ++g) {
        typLadderCell cell = ed.ladder.udtContactCells[g][static_cast<size_t>(b)];
        cell.mark = 0;
        work.At(j, column + g - gridCol) = cell;
      }
      if (IsJumpTagCode(ed.ladder.udtOcfCells[static_cast<size_t>(b)].code)) ++tags;
    }
    // The width grows to 10, 19, 28 and so on, as later segments are copied without their first
    // column.
    work.W = static_cast<int16_t>(column + width);
    if (tags != 0 && tags != height) {
      // A segment that continues carries a tag in every row.
      ShowMessage(GetResText(kTextErrorNotFoundJump), msgbox::Exclamation);
      return false;
    }
    // No tags means this is the last segment. Its outputs become one more matrix column, with the
    // second text kept apart because a cell holds only one.
    if (tags == 0) {
      for (int b = segFirst; b < segFirst + height; ++b) {
        const int j = b - segFirst;
        const typLadderRow& out = ed.ladder.udtOcfCells[static_cast<size_t>(b)];
        typLadderCell& cell = work.At(j, work.W);
        cell.code = out.code;
        cell.upLink = out.upLink;
        cell.downLink = out.downLink;
        cell.component = out.operand;
        cell.mark = 0;
        work.secondTexts[static_cast<size_t>(j)] = out.instruction;
      }
      end = static_cast<int16_t>(segFirst + height);
      return true;
    }
    const int next = NextSegmentStart(ed, segFirst, height);
    if (next < 0 || next + height > kLadderRows) {
      ShowMessage(GetResText(kTextErrorNotFoundJump), msgbox::Exclamation);
      return false;
    }
    segFirst = next;
    column = work.W;
    gridCol = 1;
  }
}

bool PackNetworkCells(TidyWork& work, int16_t c0, int16_t r0, int16_t c1, int16_t r1, int16_t firstMarkCol) {
  if (c1 < c0 || r1 < r0) return false;
  // The limit applies to elements only; vertical lines may move within the whole range from c0.
  const int16_t firstCol = std::clamp<int16_t>(firstMarkCol, c0, c1);
  bool any = false;
  for (;;) {
    bool moved = PackElements(work, r0, r1, firstCol, c1);
    // PackLines stands first in the expression so that it runs every round; the other way round, a
    // successful PackElements would skip it. Each pass can make room for the other, hence the loop
    // until neither moves anything.
    moved = PackLines(work, c0, r0, c1, r1) || moved;
    if (!moved) break;
    any = true;
  }
  return any;
}

int16_t LastElementWidth(const TidyWork& work, int16_t r0, int16_t r1) {
  int a = 9;
  for (int r = r0; r <= r1; ++r) {
    for (int j = 10; j < work.W; ++j) {
      if (IsElement(work.At(r, j)) && j > a) a = j;
    }
  }
  // Rounds up to a whole segment: a last element at column 9 or less gives 10, columns 10 to 18
  // give 19, and column 19 gives 28.
  return static_cast<int16_t>(((a - 1) / 9) * 9 + 10);
}

int16_t TidyOutputColumn(TidyWork& work, int16_t r0, int16_t r1) {
  if (work.W == 10) return 10;
  const int16_t newW = LastElementWidth(work, r0, r1);
  // The outputs move only to the left, and only by whole segments. work.W is left as it is; the
  // caller takes over the result.
  if (newW >= work.W) return work.W;
  for (int r = r0; r <= r1; ++r) {
    const typLadderCell& from = work.At(r, work.W);
    typLadderCell& to = work.At(r, newW);
    to.code = from.code;
    to.component = from.component;
    // The vertical lines between parallel outputs go with them.
    if (from.upLink != 0) to.upLink = 1;
    if (from.downLink != 0) to.downLink = 2;
  }
  return newW;
}

void WriteBackWrappedRows(Editor& ed, const TidyWork& work, int16_t S, int16_t E1) {
  const int h = E1 - S + 1;
  for (int j = 0; j < h && j < work.height; ++j) {
    int r = S + j;
    int i = 0;
    int segment = 0;
    for (int k = 0; k <= work.W; ++k) {
      // With W = 19, matrix columns 0 to 9 fill the first segment; at k = 10 a tag pair is placed
      // and the row continues h rows lower from column 1. At k = W no wrap is needed, as the
      // output has its own column.
      if (i >= kLadderColumns && k < work.W) {
        const bool connected = work.At(j, k - 1).code != 0;
        PutJumpTagCell(ed, static_cast<int16_t>(r), static_cast<int16_t>(h), connected, 0);
        ++segment;
        r = S + j + h * segment;
        i = 1;
      }
      if (!IsLadderRow(r)) return;
      const typLadderCell& cell = work.At(j, k);
      if (k == work.W) {
        typLadderRow& out = ed.ladder.udtOcfCells[static_cast<size_t>(r)];
        out.code = cell.code;
        // An empty output must also lose its texts, or those of the earlier contents would remain
        // in the row.
        out.operand = cell.code != 0 ? cell.component : QString();
        out.instruction = cell.code != 0 ? work.secondTexts[static_cast<size_t>(j)] : QString();
        out.upLink = cell.upLink;
        out.downLink = cell.downLink;
        out.mark = 0;
        break;
      }
      typLadderCell copy = cell;
      copy.mark = 0;
      if (copy.code == 0) copy.component.clear();
      ed.ladder.udtContactCells[i][static_cast<size_t>(r)] = copy;
      ++i;
    }
  }
}

bool TidyNet(Editor& ed, int16_t column, int16_t row) {
  if (!IsLadderRow(row)) return false;
  const int16_t S = WrappedNetworkStart(ed, column, row);
  const int16_t E1 = WrappedNetworkEnd(ed, 0, S);
  const int h = E1 - S + 1;
  if (h <= 0 || !IsLadderRow(S) || !IsLadderRow(E1)) return false;

  TidyWork work;
  work.height = static_cast<int16_t>(h);
  work.columns = 0;
  work.matrix.assign(static_cast<size_t>(h), {});
  work.secondTexts.assign(static_cast<size_t>(h), QString());
  EnsureColumns(work, 51);

  // Passed in as the row after the first segment and returned as the row after the whole network.
  int16_t N = static_cast<int16_t>(E1 + 1);
  if (!GatherWrappedRows(ed, work, S, N, 0, 0)) return false;
  // The passes look at column j + 1, so ending at W - 2 makes W - 1 the last cell that can move
  // and leaves the outputs alone. When nothing moves, the function ends here without an undo step.
  if (!PackNetworkCells(work, 0, 0, static_cast<int16_t>(work.W - 2), static_cast<int16_t>(h - 1), 0)) return false;
  const int16_t newW = TidyOutputColumn(work, 0, static_cast<int16_t>(h - 1));
  // The rows needed afterwards: a width of 10 gives one segment, 19 two. Two rows high and 19 wide
  // makes 2 * 2 = 4.
  const int M = h * ((newW - 1) / 9);

  MarkJumpTagGroup(ed, 1);
  const int16_t areaEnd = static_cast<int16_t>(std::min<int>(N, kLadderRows - 1));
  // Must precede every change to the cells, as it records what undo puts back. If it fails, the
  // group opened above is still closed before returning.
  if (!RecordAreaUndo(ed, QStringLiteral("O"), 0, S, 10, areaEnd)) {
    MarkJumpTagGroup(ed, 9);
    return false;
  }
  // For a two-row network at row 0 that shrinks from three segments to two, N is 6 and M is 4, so
  // rows 4 and 5 are cleared and then removed.
  if (N - S > M) {
    ClearGridRows(ed, static_cast<int16_t>(S + M), static_cast<int16_t>(N - 1));
    DeleteRows(ed, static_cast<int16_t>(S + M), static_cast<int16_t>(N - S - M), true);
  }
  MarkJumpTagGroup(ed, 9);
  // Set before writing back, because WriteBackWrappedRows takes column W as the outputs and stops
  // there.
  work.W = newW;
  WriteBackWrappedRows(ed, work, S, E1);
  RefreshJumpTagKinds(ed, S, static_cast<int16_t>(S + M - 1));
  SetModified(ed);
  return true;
}

// Does nothing without an open document or while the ladder is being monitored. The marks are set
// to the block around the cursor before tidying, and the window is redrawn whether or not anything
// moved.
void TidyNetAtCursor(Editor& ed) {
  if (ed.doc.strFileState.isEmpty() || ed.monitorRun.blnMonitorLadder) return;
  const int16_t row = CursorGridRow(ed);
  if (!IsLadderRow(row)) return;
  const int16_t column = ed.view.intCursorCol;
  ed.ladder.intMarkRowFrom = BranchBlockTop(ed, column, row);
  ed.ladder.intMarkRowTo = BranchBlockBottom(ed, column, row);
  ed.ladder.intMarkColFrom = 0;
  ed.ladder.intMarkColTo = 9;
  TidyNet(ed, column, row);
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
}
