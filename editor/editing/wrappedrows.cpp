/*
 * Inserts and deletes rows in ladder networks that jump tags wrap over several equal segments,
 * repeating the change at the same offset in each segment. The two jump tag procedures work out
 * the network's geometry, record its area for undo, and then shift rows inside that area from the
 * last segment to the first. A running last row tells each shift where the network currently ends,
 * so rows behind it stay untouched. Rows without a tag go straight to the plain row procedures.
 */
#include "editor/editing/wrappedrows.h"

#include <QString>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/ladderview/ladderview.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undokinds.h"
#include "editor/translate/networktable.h"
#include "platform/messagebox.h"

namespace {

// The geometry of the wrapped network that holds row: first row S, height
// h, last row L and segments s.
struct WrapGeometry {
  int S = 0, h = 1, L = 0, s = 1;
};

bool HoldsJumpTag(const Editor& ed, int row) {
  return IsJumpTagCell(ed, row, 0) || IsJumpTagRow(ed, row);
}

// With S 10 and a first segment ending at row 12, h is 3; a last segment starting at 16 gives L 18
// and s = 9 / 3 = 3. On false the rows do not divide into equal segments inside the ladder, and g
// may be partly filled.
bool WrappedGeometry(Editor& ed, int row, WrapGeometry& g) {
  g.S = WrappedNetworkStart(ed, 0, row);
  const int E1 = WrappedNetworkEnd(ed, 0, static_cast<int16_t>(g.S));
  g.h = E1 - g.S + 1;
  if (g.h < 1 || !IsLadderRow(g.S) || !IsLadderRow(E1)) return false;
  const int F = LastSegmentRow(ed, static_cast<int16_t>(g.S), static_cast<int16_t>(E1));
  g.L = F + g.h - 1;
  if (F < g.S || g.L >= kLadderRows || (g.L - g.S + 1) % g.h != 0) return false;
  g.s = (g.L - g.S + 1) / g.h;
  return g.s >= 1;
}

// Only the cells move; the row's entry in the network table stays where it is.
void CopyRow(Editor& ed, int to, int from) {
  for (int c = 0; c < kLadderColumns; ++c) ed.ladder.udtContactCells[c][to] = ed.ladder.udtContactCells[c][from];
  ed.ladder.udtOcfCells[to] = ed.ladder.udtOcfCells[from];
}

}  // namespace

void ClearGridRows(Editor& ed, int16_t from, int16_t to) {
  for (int r = std::max<int>(from, 0); r <= to && r < kLadderRows; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) ClearGridCell(ed, c, r);
    ClearGridRowRecord(ed, r);
    ClearNetworkEntry(ed, r);
  }
}

// Here last is the last row that moves; CloseRowInSegment takes it as the row after the last. In
// both, -1 means the whole ladder, and then the ladder length and the marked rows are adjusted
// too.
void OpenRowsInSegment(Editor& ed, int16_t from, int16_t count, int16_t& last) {
  bool fromEnd = false;
  if (last == -1) {
    last = ed.ladder.intLadderLength;
    fromEnd = true;
  }
  if (count <= 0 || from < 0 || last + count >= kLadderRows || from + count >= kLadderRows) return;
  // Runs from the bottom up so that no row is overwritten before it has been copied.
  for (int r = last; r >= from; --r) CopyRow(ed, r + count, r);
  // The opened rows are blanked from the top down: a vertical line that
  // entered the displaced row from above runs on through every opened row,
  // in the contact columns and in the output column alike.
  for (int i = from; i < from + count; ++i) {
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell& cell = ed.ladder.udtContactCells[c][i];
      typLadderCell& below = ed.ladder.udtContactCells[c][i + 1];
      cell.code = 0;
      cell.component.clear();
      cell.mark = 0;
      // The first opened row still has the upLink of the row that was displaced; setting the
      // upLink of the row below lets the next pass see the same line, down to the displaced row
      // itself.
      if (cell.upLink != 0) {
        cell.downLink = 2;
        below.upLink = 1;
      } else {
        cell.downLink = 0;
        below.upLink = 0;
      }
    }
    typLadderRow& out = ed.ladder.udtOcfCells[i];
    typLadderRow& outBelow = ed.ladder.udtOcfCells[i + 1];
    out.code = 0;
    out.operand.clear();
    out.instruction.clear();
    out.mark = 0;
    if (out.upLink != 0) {
      out.downLink = 2;
      outBelow.upLink = 1;
    } else {
      out.downLink = 0;
      outBelow.upLink = 0;
    }
  }
  last = static_cast<int16_t>(last + count);
  if (fromEnd) {
    ed.ladder.intLadderLength = last;
    // A marked block that starts at the cursor row moves along here; when rows are closed, only
    // one that starts below it does.
    if ((ed.ladder.blnLineMark || ed.ladder.blnBlockMark) && ed.ladder.intMarkRowFrom >= CursorGridRow(ed)) {
      ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom + count);
      ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo + count);
    }
  }
}

void CloseRowInSegment(Editor& ed, int16_t from, int16_t count, int16_t& last) {
  bool fromEnd = false;
  if (last == -1) {
    last = ed.ladder.intLadderLength;
    fromEnd = true;
  }
  if (count <= 0 || from < 0 || last > kLadderRows) return;
  for (int i = from; i <= last - count - 1; ++i) CopyRow(ed, i, i + count);
  last = static_cast<int16_t>(last - count);
  if (fromEnd) {
    ed.ladder.intLadderLength = last;
    if ((ed.ladder.blnLineMark || ed.ladder.blnBlockMark) && ed.ladder.intMarkRowFrom > CursorGridRow(ed)) {
      ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom - count);
      ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo - count);
    }
  }
  // After the shift the last count rows still hold their old contents, which now stand further up
  // as well.
  ClearGridRows(ed, last, static_cast<int16_t>(last + count - 1));
}

int16_t InsertRowsWithJumpTags(Editor& ed, int16_t column, int16_t row, int16_t count) {
  if (count <= 0 || !IsLadderRow(row)) return 0;
  const int S0 = HoldsJumpTag(ed, row) ? WrappedNetworkStart(ed, 0, row) : row;
  // Before the first row of a wrapped network the new rows lie outside it, so no segment has to
  // change.
  if (!HoldsJumpTag(ed, row) || row == S0) {
    if (ed.ladder.intLadderLength + count > kLadderRowLimit) {
      ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
      return 0;
    }
    return InsertRows(ed, column, row, count, true) ? count : static_cast<int16_t>(0);
  }
  WrapGeometry g;
  if (!WrappedGeometry(ed, row, g)) return 0;
  const int added = g.s * count;
  if (ed.ladder.intLadderLength + added > kLadderRowLimit || g.L + added >= kLadderRows) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return 0;
  }
  int p = (row - g.S) % g.h;
  // Offset 0 in a later segment means the place behind the segment before it, so the rows are
  // added at the end of each segment.
  if (p == 0) p = g.h;

  MarkJumpTagGroup(ed, 1);
  // Makes room behind the network first, so that its growth runs into empty rows and not into the
  // next network.
  if (!InsertRows(ed, column, static_cast<int16_t>(g.L + 1), static_cast<int16_t>(added), true)) {
    MarkJumpTagGroup(ed, 9);
    return 0;
  }
  // Must come before the rows are shifted, while the area still has its old contents; it includes
  // the rows just added.
  const bool recorded = RecordAreaUndo(ed, QStringLiteral("O"), 0, static_cast<int16_t>(g.S), 10,
                                       static_cast<int16_t>(g.L + added));
  MarkJumpTagGroup(ed, 9);
  if (!recorded) return 0;  // the empty rows after the network stay, undoable

  int16_t last = static_cast<int16_t>(g.L);
  // Going backwards keeps the starts of the earlier segments valid. With S 10, h 3, s 3 and one
  // row inserted at 14, p is 1: rows open at 17, 14 and 11, and last grows from 18 to 21.
  for (int k = g.s - 1; k >= 0; --k) {
    OpenRowsInSegment(ed, static_cast<int16_t>(g.S + k * g.h + p), count, last);
  }
  const int newHeight = g.h + count;
  // In that example the opened rows end up at 11, 15 and 19, and tags are put at 11 and 15 with
  // the new height 4, the distance to the same row of the next segment.
  for (int k = 0; k <= g.s - 2; ++k) {
    for (int j = 0; j < count; ++j) {
      PutJumpTagCell(ed, static_cast<int16_t>(g.S + k * newHeight + p + j), static_cast<int16_t>(newHeight),
                     false, 0);
    }
  }
  return static_cast<int16_t>(g.s);
}

void DeleteRowsWithJumpTags(Editor& ed, int16_t row) {
  if (!IsLadderRow(row)) return;
  if (!HoldsJumpTag(ed, row)) {
    DeleteRows(ed, row, 1, true);
    return;
  }
  WrapGeometry g;
  if (!WrappedGeometry(ed, row, g)) return;
  const int p = (row - g.S) % g.h;

  MarkJumpTagGroup(ed, 1);
  // Nothing has been changed yet at this point, so a failed record leaves the network as it was.
  if (!RecordAreaUndo(ed, QStringLiteral("O"), 0, static_cast<int16_t>(g.S), 10, static_cast<int16_t>(g.L))) {
    MarkJumpTagGroup(ed, 9);
    return;
  }
  int16_t last = static_cast<int16_t>(g.L + 1);
  // With S 10, h 3, s 3 and row 14 deleted, rows 17, 14 and 11 close in turn and last falls from
  // 19 to 16.
  for (int k = g.s - 1; k >= 0; --k) CloseRowInSegment(ed, static_cast<int16_t>(g.S + k * g.h + p), 1, last);
  // The closed rows have gathered as s blank rows at the network's end; removing them brings up
  // what follows.
  DeleteRows(ed, last, static_cast<int16_t>(g.s), true);
  MarkJumpTagGroup(ed, 9);
}
