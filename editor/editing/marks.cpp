/*
 * Selects rows or a rectangle of the ladder grid and then deletes it or copies it to the cursor.
 * The anchor stays where marking began, the end follows the cursor, and the ordered From/To bounds
 * derived from them drive painting, deleting and copying. Painting works on the current bounds, so
 * an old mark has to be unpainted before they change. Deleting and overwriting ask for their undo
 * record before they touch cells, and the cursor is drawn again last because repainting cells can
 * cover it.
 */
#include "editor/editing/marks.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/startup_state.h"
#include "editor/editing/comparegrid.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {

// The cursor's column with the output cell as 10.
int16_t CursorColumn(const Editor& ed) {
  return ed.view.blnCursorInContact ? ed.view.intCursorCol : static_cast<int16_t>(kOutputColumn);
}

}  // namespace

// Redraws a contact cell (column 0..9) or an output cell (column 10) of an
// absolute row when the row is on screen in the pane being edited.
void RedrawGridCellIfShown(Editor& ed, int column, int row) {
  const LadderViewState& v = ed.view;
  if (row < v.intRowOffset || row > v.intRowOffset + v.intRowsShown - 1) return;
  // With row offset 20, grid row 23 is screen row 3, and column 4 of it has contact index 34.
  int16_t screenRow = static_cast<int16_t>(row - v.intRowOffset);
  if (screenRow < 0 || screenRow >= 36) return;
  if (column == kOutputColumn) {
    ClrOldCursorTo_Normal_OCF(ed, screenRow);
  } else if (column >= 0 && column < kLadderColumns) {
    int16_t index = static_cast<int16_t>(screenRow * 10 + column);
    ClrOldCursorTo_Normal_Contact(ed, index);
  }
}

// The cursor may move above or left of the anchor: anchor row 8 and end row 5 give the bounds
// 5..8. Anchor and end are left unchanged, so the mark can later be extended the other way.
void NormaliseMark(Editor& ed) {
  ed.ladder.intMarkColFrom = std::min(ed.ladder.intMarkAnchorCol, ed.ladder.intMarkEndCol);
  ed.ladder.intMarkColTo = std::max(ed.ladder.intMarkAnchorCol, ed.ladder.intMarkEndCol);
  ed.ladder.intMarkRowFrom = std::min(ed.ladder.intMarkAnchorRow, ed.ladder.intMarkEndRow);
  ed.ladder.intMarkRowTo = std::max(ed.ladder.intMarkAnchorRow, ed.ladder.intMarkEndRow);
}

void WidenBlockMark(Editor& ed) {
  NormaliseMark(ed);
  // Each pass looks at the edges as they stood at its start; a widened edge
  // may cut another compare contact in another row, so repeat until stable.
  for (int pass = 0; pass < kLadderColumns + 1; ++pass) {
    const int16_t left = ed.ladder.intMarkColFrom;
    const int16_t right = ed.ladder.intMarkColTo;
    bool changed = false;
    for (int row = std::max<int>(0, ed.ladder.intMarkRowFrom); row <= ed.ladder.intMarkRowTo && row < kLadderRows; ++row) {
      int16_t head = 0;
      // Column 10 is the output cell and cannot be part of a compare contact, so an edge there is
      // not looked up.
      if (left < kLadderColumns && CompareContactHead(ed, left, row, head) && head < ed.ladder.intMarkColFrom) {
        ed.ladder.intMarkColFrom = head;
        changed = true;
      }
      if (right < kLadderColumns && CompareContactHead(ed, right, row, head)) {
        const int16_t last = CompareContactLastColumn(ed, head, static_cast<int16_t>(row));
        if (last > ed.ladder.intMarkColTo) {
          ed.ladder.intMarkColTo = last;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
}

void PaintMark(Editor& ed, int16_t flag) {
  if (ed.ladder.intMarkRowFrom < 0 || ed.ladder.intMarkRowTo < ed.ladder.intMarkRowFrom) return;
  const int lastRow = std::min<int>(ed.ladder.intMarkRowTo, kLadderRows - 1);
  const int firstCol = std::max<int>(0, ed.ladder.intMarkColFrom);
  const int lastCol = std::min<int>(kOutputColumn, ed.ladder.intMarkColTo);
  for (int row = ed.ladder.intMarkRowFrom; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      int16_t& mark = col == kOutputColumn ? ed.ladder.udtOcfCells[row].mark
                                           : ed.ladder.udtContactCells[col][row].mark;
      // Cells that already have the flag are skipped, which saves their redraw.
      if (mark == flag) continue;
      mark = flag;
      RedrawGridCellIfShown(ed, col, row);
    }
  }
}

void RedrawCursor(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.blnCursorInContact) {
    int16_t index = static_cast<int16_t>(v.intCursorRow * 10 + v.intCursorCol);
    SetNewCursorTo_Invert_Contact(ed, index);
  } else {
    int16_t row = v.intCursorRow;
    SetNewCursorTo_Invert_OCF(ed, row);
  }
}

void ClearMark(Editor& ed) {
  // Without a mark nothing is painted; the bounds may still be those of an earlier mark.
  if (!AnyMark(ed.ladder)) return;
  PaintMark(ed, 0);
  RedrawCursor(ed);
  ed.ladder.blnMarkApplied = false;
  ed.ladder.blnLineMark = false;
  ed.ladder.blnBlockMark = false;
}

namespace {

// True (after the message, with the mark cleared) when a mark of another
// kind, or an applied one, stands in the way of a new mark.
bool RefuseOtherMark(Editor& ed, int16_t otherMark) {
  if (!ed.ladder.blnMarkApplied && otherMark == 0) return false;
  ShowMessage(GetResText(kTextMarkAreaExist), msgbox::OKOnly, QString());
  // The command that met the obstacle ends here too. The user has to give it again to start the
  // new mark.
  ClearMark(ed);
  return true;
}

}  // namespace

void MarkLines(Editor& ed) {
  if (RefuseOtherMark(ed, ed.ladder.blnBlockMark)) return;
  const int16_t row = CursorGridRow(ed);
  if (ed.ladder.blnLineMark) {
    // The old rectangle is unpainted while the bounds still describe it. Were the end row moved
    // first, a shrinking mark would leave painted rows behind.
    PaintMark(ed, 0);
    ed.ladder.intMarkEndRow = row;
    NormaliseMark(ed);
    PaintMark(ed, -1);
  } else {
    ed.ladder.intMarkAnchorCol = 0;
    ed.ladder.intMarkEndCol = kOutputColumn;
    ed.ladder.intMarkAnchorRow = row;
    ed.ladder.intMarkEndRow = row;
    NormaliseMark(ed);
    PaintMark(ed, -1);
    ed.ladder.blnLineMark = true;
  }
  // Called once the bounds are final, both for a new line mark and for an extended one.
  SaveBlockNetworks(ed);
  RedrawCursor(ed);
}

void MarkBlock(Editor& ed) {
  if (RefuseOtherMark(ed, ed.ladder.blnLineMark)) return;
  const int16_t row = CursorGridRow(ed);
  if (ed.ladder.blnBlockMark) {
    PaintMark(ed, 0);
    ed.ladder.intMarkEndCol = CursorColumn(ed);
    ed.ladder.intMarkEndRow = row;
    // Widening happens only when a mark is extended, and only on models with compare contacts. It
    // starts again from anchor and end each time, so earlier widening does not pile up.
    if (ed.model.blnCompareContact) WidenBlockMark(ed);
    else NormaliseMark(ed);
    PaintMark(ed, -1);
    RedrawCursor(ed);
    return;
  }
  ed.ladder.intMarkAnchorRow = row;
  ed.ladder.intMarkEndRow = row;
  // On a network comment row the mark starts at column 0, wherever the cursor stands in that row.
  const int16_t col = IsNetCommentRow(ed, row) ? int16_t{0} : CursorColumn(ed);
  ed.ladder.intMarkAnchorCol = col;
  ed.ladder.intMarkEndCol = col;
  NormaliseMark(ed);
  PaintMark(ed, -1);
  ed.ladder.blnBlockMark = true;
}

// Reads the painted flags, not the mark switches, because ClearMark leaves the bounds in place and
// they alone do not tell whether a mark is still there.
bool MarkIsShown(const Editor& ed) {
  const int firstRow = std::max<int>(0, ed.ladder.intMarkRowFrom);
  const int lastRow = std::min<int>(ed.ladder.intMarkRowTo, kLadderRows - 1);
  const int firstCol = std::max<int>(0, ed.ladder.intMarkColFrom);
  const int lastCol = std::min<int>(kOutputColumn, ed.ladder.intMarkColTo);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      const int16_t mark = col == kOutputColumn ? ed.ladder.udtOcfCells[row].mark
                                                : ed.ladder.udtContactCells[col][row].mark;
      if (mark != 0) return true;
    }
  }
  return false;
}

void ClearTailRows(Editor& ed, int16_t n) {
  const int length = ed.ladder.intLadderLength;
  const int stop = std::max(0, length - n);
  // A length of 100 and n of 3 empties rows 99, 98 and 97. When n exceeds the length, stop is 0
  // and every row in use is emptied.
  for (int row = std::min(length, kLadderRows) - 1; row >= stop; --row) {
    for (int col = 0; col < kLadderColumns; ++col) ClearGridCell(ed, col, row);
    ClearGridRowRecord(ed, row);
    ClearNetworkEntry(ed, row);
  }
}

void RemoveMarkedRows(Editor& ed) {
  LadderViewState& v = ed.view;
  const int16_t n = static_cast<int16_t>(ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1);
  if (n <= 0 || ed.ladder.intMarkRowFrom < 0) return;
  // The order matters: the rows below move up first, then the n rows left over at the end are
  // emptied by the old length, and only then is the length reduced. It never drops below one
  // screen of rows.
  ShiftRowsUpOverMark(ed, n);
  ClearTailRows(ed, n);
  ed.ladder.intLadderLength = static_cast<int16_t>(
      std::max<int>(ed.ladder.intLadderLength - n, ed.start.intRowsPerScreen));
  // A cursor below the first marked row moves up by n. With row offset 10, cursor row 2 and n = 5
  // the cursor row becomes -3, so the offset becomes 7 and the cursor row 0.
  if (CursorGridRow(ed) > ed.ladder.intMarkRowFrom) {
    v.intCursorRow = static_cast<int16_t>(v.intCursorRow - n);
    if (v.intCursorRow < 0) {
      // The pane scrolls up by the excess; its scroll bar keeps the offset.
      const int16_t offset = static_cast<int16_t>(std::max(0, v.intRowOffset + v.intCursorRow));
      v.intCursorRow = 0;
      if (ed.view.intCurPane == 2) SetVScroll2Value(ed, offset);
      else SetVScroll1Value(ed, offset);
      v.intRowOffset = offset;
    }
  }
  // Ten cells per row, so this is the column-0 cell: after a row deletion the cursor stands at the
  // left edge.
  int16_t cell = static_cast<int16_t>(v.intCursorRow * 10);
  MoveCursorToContact(ed, cell);
  SetModified(ed);
}

void ClearBlockCells(Editor& ed) {
  const int firstRow = std::max<int>(0, ed.ladder.intMarkRowFrom);
  const int lastRow = std::min<int>(ed.ladder.intMarkRowTo, kLadderRows - 1);
  const int firstCol = std::max<int>(0, ed.ladder.intMarkColFrom);
  const int lastCol = std::min<int>(kOutputColumn, ed.ladder.intMarkColTo);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      // A default cell replaces the whole record, links and mark flag included, not just the code
      // and the text.
      if (col == kOutputColumn) ed.ladder.udtOcfCells[row] = typLadderRow{};
      else ed.ladder.udtContactCells[col][row] = typLadderCell{};
      RedrawGridCellIfShown(ed, col, row);
    }
  }
}

bool DeleteMarkArea(Editor& ed, bool recordUndo) {
  if (!AnyMark(ed.ladder)) return false;
  // The mark is unpainted before any row moves, while the bounds still match the painted cells.
  PaintMark(ed, 0);
  if (ed.ladder.blnLineMark) {
    ed.ladder.blnLineMark = false;
    if (!recordUndo) {
      RemoveMarkedRows(ed);
    } else {
      // Answer 0 records the rows and deletes them, 1 shifts the network table and deletes without
      // that record, 2 cancels, and any other answer just deletes.
      const int16_t answer = ConfirmUndoCapacity(ed, QStringLiteral("D"));
      if (answer == 0) {
        RecordDeleteRowsUndo(ed, ed.ladder.intMarkRowFrom, static_cast<int16_t>(ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1));
        RemoveMarkedRows(ed);
      } else if (answer == 1) {
        ShiftNetworkTableForBlock(ed, QStringLiteral("D"), CursorGridRow(ed));
        RemoveMarkedRows(ed);
      } else if (answer == 2) {
        // A cancelled deletion keeps the rows but gives up the mark: it is already unpainted, and
        // its switches are reset here.
        ed.ladder.blnMarkApplied = false;
        ed.ladder.blnBlockMark = false;
        return false;
      } else {
        RemoveMarkedRows(ed);
      }
    }
  } else {
    ed.ladder.blnBlockMark = false;
    // The record has to be made while the cells still hold their contents. When it is refused,
    // nothing is emptied.
    if (recordUndo && !RecordBlockClearUndo(ed, true)) {
      ed.ladder.blnMarkApplied = false;
      return false;
    }
    ClearBlockCells(ed);
    RedrawCursor(ed);
  }
  ed.ladder.blnMarkApplied = false;
  SetModified(ed);
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
  return true;
}

void OverwriteWithMark(Editor& ed) {
  if (ed.ladder.blnBlockMark) {
    OverwriteBlockAtCursor(ed);
    // The applied flag makes the next MarkLines or MarkBlock show its message and clear this mark
    // before a new one can start.
    ed.ladder.blnMarkApplied = true;
  } else if (ed.ladder.blnLineMark) {
    ShowMessage(GetResText(kTextBlockMarkForOverwrite), msgbox::OKOnly, QString());
  } else {
    ShowMessage(GetResText(kTextNoValidMarkedArea), msgbox::OKOnly, QString());
  }
}

void OverwriteBlockAtCursor(Editor& ed) {
  const int16_t cursorCol = ed.view.intCursorCol;
  // Output cells can only land in the output column, so a mark that includes them may move up or
  // down but not sideways.
  if (ed.ladder.intMarkColTo == kOutputColumn && cursorCol != ed.ladder.intMarkColFrom) {
    ShowMessage(GetResText(kTextCursorAlignMarkLeft), msgbox::Exclamation, QString());
    return;
  }
  // Columns 2..5 need four places. At cursor column 6 four are left and the copy fits; at column 7
  // only three are left and it is refused.
  if (ed.ladder.intMarkColTo != kOutputColumn && 10 - cursorCol < ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom + 1) {
    ShowMessage(GetResText(kTextTargetAreaTooNarrow), msgbox::OKOnly, QString());
    return;
  }
  // The target rows must lie inside the rows a ladder may use.
  const int lastTarget = CursorGridRow(ed) + ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom;
  if (lastTarget >= kLadderRowLimit) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation, QString());
    return;
  }
  if (RecordBlockOverwriteUndo(ed, QStringLiteral("O"))) {
    CopyBlockToCursor(ed);
    RedrawCursor(ed);
  }
}

void CopyBlockToCursor(Editor& ed) {
  LadderState& g = ed.ladder;
  const int d0 = CursorGridRow(ed);
  const int c0 = ed.view.intCursorCol;
  const int rowFrom = ed.ladder.intMarkRowFrom, rowTo = ed.ladder.intMarkRowTo;
  const int colFrom = ed.ladder.intMarkColFrom, colTo = ed.ladder.intMarkColTo;
  // The last target row: marked rows 5..7 copied to row 10 end at row 12.
  const int dn = d0 + rowTo - rowFrom;
  const bool several = rowFrom < rowTo;
  if (rowFrom < 0 || rowTo < rowFrom || colFrom < 0 || colTo < colFrom || colTo > kOutputColumn) return;

  auto copyCell = [&](int r, int c) {
    const int target = d0 + r - rowFrom;
    const int t = c + c0 - colFrom;
    if (!IsLadderRow(r) || !IsLadderRow(target) || t < 0 || t > kOutputColumn) return;
    const bool targetComment = IsNetCommentRow(ed, target);
    const bool sourceComment = IsNetCommentRow(ed, r);
    // A comment row accepts only cells that come from another comment row; others are skipped and
    // it stays as it was.
    if (targetComment && !sourceComment) return;
    if (t == kOutputColumn) {
      // A comment row copied onto an ordinary one brings all its contact cells, even those left of
      // the marked columns.
      if (!targetComment && sourceComment) {
        for (int col = 0; col < kLadderColumns; ++col) {
          const typLadderCell& from = g.udtContactCells[col][r];
          typLadderCell& to = g.udtContactCells[col][target];
          to.code = from.code;
          to.component = from.component;
          to.upLink = from.upLink;
          to.downLink = from.downLink;
          RedrawGridCellIfShown(ed, col, target);
        }
      }
      const typLadderRow& from = g.udtOcfCells[r];
      typLadderRow& to = g.udtOcfCells[target];
      to.code = from.code;
      to.upLink = from.upLink;
      to.downLink = from.downLink;
      to.operand = from.operand;
      to.instruction = from.instruction;
      if (r == rowFrom) to.upLink = 0;
      if (r == rowTo) to.downLink = 0;
      RedrawGridCellIfShown(ed, kOutputColumn, target);
      return;
    }
    if (c >= kLadderColumns) return;
    const typLadderCell& from = g.udtContactCells[c][r];
    typLadderCell& to = g.udtContactCells[t][target];
    // The fields are copied one by one so that the target keeps its own mark flag.
    to.code = from.code;
    to.component = from.component;
    to.upLink = from.upLink;
    to.downLink = from.downLink;
    // Cells from further right that land in column 0 lose the links between the copied rows.
    if (t == 0 && colFrom > 0) {
      if (target == d0 && several) to.downLink = 0;
      if (target > d0 && target < dn) to.upLink = to.downLink = 0;
      if (target == dn && several) to.upLink = 0;
    }
    // The reverse case: cells from column 0 that land further right are linked to each other. For
    // target rows 10..12, row 10 gets a down link, row 11 both and row 12 an up link.
    if (colFrom == 0 && t == c0 && c0 > 0) {
      if (target == d0 && several) to.downLink = 2;
      if (target > d0 && target < dn) {
        to.upLink = 1;
        to.downLink = 2;
      }
      if (target == dn && several) to.upLink = 1;
    }
    // The outer edges are cut last, overriding the links above, so the copy is not tied to rows
    // above or below it.
    if (r == rowFrom) to.upLink = 0;
    if (r == rowTo) to.downLink = 0;
    RedrawGridCellIfShown(ed, t, target);
  };

  // The direction keeps an overlapping copy from reading cells it has already overwritten. Rows
  // 5..7 copied to row 6 give 60 against 50, so row 7 is copied to row 8 first. Within one row, a
  // move to the right runs from right to left for the same reason.
  if (d0 * 10 + c0 < rowFrom * 10 + colFrom) {
    for (int r = rowFrom; r <= rowTo; ++r)
      for (int c = colFrom; c <= colTo; ++c) copyCell(r, c);
  } else {
    for (int r = rowTo; r >= rowFrom; --r)
      for (int c = colTo; c >= colFrom; --c) copyCell(r, c);
  }
  // Rows written past the end of the ladder join it (with its spare row).
  if (dn >= g.intLadderLength) {
    // One row more than the copy needs: a last target row of 50 gives length 52, with row 51
    // spare, capped at kLadderRowLimit.
    g.intLadderLength = static_cast<int16_t>(std::min(dn + 2, kLadderRowLimit));
    GetNewVScrollBar_Max(ed);
  }
}
