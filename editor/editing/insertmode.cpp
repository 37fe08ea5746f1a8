/*
 * Makes and closes gaps in the ladder grid so that elements can be entered or deleted without
 * breaking the lines around them. The quick insert first finds room in one row, leaves the result
 * in the edit state, and then shifts the cells into it. The other inserts set the mark rectangle
 * to the cells to be moved, record undo data, and let ShiftBlockRight move the block. They try a
 * single row first where they can, and otherwise move the rows joined by branches together. The
 * mark is shared state, so callers save and restore it where it must survive.
 */
#include "editor/editing/insertmode.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/editing/blockshift.h"
#include "editor/core/comparecontact.h"
#include "editor/core/textids.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/entry.h"
#include "editor/editing/marks.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"

namespace {

// The column comes first and nothing is checked, so callers must make sure of the range before
// they ask for a cell.
typLadderCell& Cell(Editor& ed, int column, int row) { return ed.ladder.udtContactCells[column][row]; }
const typLadderCell& Cell(const Editor& ed, int column, int row) { return ed.ladder.udtContactCells[column][row]; }

bool HasLink(const typLadderCell& c) { return c.upLink != 0 || c.downLink != 0; }
// Blank is stricter than free in IsCellFree: no line and no vertical link may be present either.
bool IsBlank(const typLadderCell& c) { return c.code == 0 && c.upLink == 0 && c.downLink == 0; }
bool IsBlank(const typLadderRow& c) { return c.code == 0 && c.upLink == 0 && c.downLink == 0; }

// The screen cell of (column, row) in the pane being edited; -1 when the
// row is not on the screen.
int ScreenCell(const Editor& ed, int column, int row) {
  // Ten cells make a screen row. With a row offset of 10, column 3 of row 12 is screen row 2 and
  // cell 23.
  const int screenRow = row - ed.view.intRowOffset;
  if (screenRow < 0 || screenRow >= ed.view.intRowsShown || screenRow >= lv::kScreenRows) return -1;
  return screenRow * 10 + column;
}

void SetMark(LadderState& e, int colFrom, int rowFrom, int colTo, int rowTo) {
  e.intMarkColFrom = static_cast<int16_t>(colFrom);
  e.intMarkRowFrom = static_cast<int16_t>(rowFrom);
  e.intMarkColTo = static_cast<int16_t>(colTo);
  e.intMarkRowTo = static_cast<int16_t>(rowTo);
}

// The rightmost column from 9 down to column, over rows top..bottom, whose
// cell holds an element or (below column 9) a link; at least column.
// With linesFree, a horizontal line counts as free room, not as an element.
int BlockLastColumn(const Editor& ed, int column, int top, int bottom, bool linesFree = false) {
  // Links in column 9 are left out of the test, because the callers move those to the output's
  // edge. If columns 4 and 6 hold elements, a call with column 4 gives 6; an empty block gives
  // column itself.
  for (int j = 9; j > column; --j) {
    for (int r = top; r <= bottom; ++r) {
      const typLadderCell& c = Cell(ed, j, r);
      const bool element = c.code != 0 && !(linesFree && c.code == 'H');
      if (element || (j < 9 && HasLink(c))) return j;
    }
  }
  return column;
}

// True when an element (not a line) of rows top..bottom stands in a column
// from first on.
bool ElementFrom(const Editor& ed, int first, int top, int bottom) {
  for (int j = std::max(first, 0); j <= 9; ++j)
    for (int r = top; r <= bottom; ++r) {
      const int16_t code = Cell(ed, j, r).code;
      if (code != 0 && code != 'H') return true;
    }
  return false;
}

}  // namespace

bool IsCellFree(const Editor& ed, int16_t column, int16_t row) {
  // A position outside the grid counts as not free, so loops that test for room stop at the edge.
  if (!IsLadderCell(column, row)) return false;
  const int16_t code = Cell(ed, column, row).code;
  return code == 'H' || code == 0;
}

bool FindInsertRoom(Editor& ed, int16_t column, int16_t row) {
  EditState& e = ed.edit;
  if (!IsLadderCell(column, row)) return false;
  // Set before the search, so the row is stored even when no room is found. The column and
  // direction are valid only after a true result.
  e.intInsRoomRow = row;
  // To the right of the cursor.
  for (int j = column; j <= 9; ++j) {
    const typLadderCell& c = Cell(ed, j, row);
    // A line can be overwritten at once. With elements in 3 and 4, a line in 5 and the cursor at
    // 3, the room is column 5.
    if (c.code == 'H') {
      e.intInsRoomCol = static_cast<int16_t>(j);
      e.blnInsRoomRight = true;
      return true;
    }
    if (c.code == 0) {
      // An empty cell is taken only if its right neighbour is blank too, and for column 9 that
      // neighbour is the output cell. Otherwise the search to the right ends and the left side is
      // tried.
      const bool nextBlank = j == 9 ? IsBlank(ed.ladder.udtOcfCells[row]) : IsBlank(Cell(ed, j + 1, row));
      if (!nextBlank) break;
      e.intInsRoomCol = static_cast<int16_t>(j);
      e.blnInsRoomRight = true;
      return true;
    }
    // Elements aren't pushed past a vertical link, so a link on the next cell ends the search on
    // this side.
    if (j == 9 || HasLink(Cell(ed, j + 1, row))) break;
  }
  // To the left of the cursor.
  for (int j = column - 1; j >= 0; --j) {
    const typLadderCell& c = Cell(ed, j, row);
    if (c.code == 'H') {
      e.intInsRoomCol = static_cast<int16_t>(j);
      e.blnInsRoomRight = false;
      return true;
    }
    if (c.code == 0) {
      // On the left an empty cell must have no links, and no element or line directly before it.
      // Column 0 has no left neighbour and is refused.
      if (j == 0 || Cell(ed, j - 1, row).code != 0 || HasLink(c)) return false;
      e.intInsRoomCol = static_cast<int16_t>(j);
      e.blnInsRoomRight = false;
      return true;
    }
    if (HasLink(c) || j == 0) return false;
  }
  return false;
}

void ShiftCellsForInsert(Editor& ed, int16_t column, int16_t row, int16_t code) {
  const EditState& e = ed.edit;
  // The room comes from the last FindInsertRoom call, so that call must have succeeded for the
  // same column and row just before.
  const int k = e.intInsRoomCol;
  if (!IsLadderCell(column, row) || k < 0 || k > 9) return;
  if (e.blnInsRoomRight) {
    if (k < column) return;
    // Runs from the room back to the cursor so that no cell is overwritten before it is copied.
    // With column 3 and room 5, cell 4 goes to 5, 3 goes to 4, and the new code goes into 3. Only
    // code and component move; the links keep their columns.
    for (int i = k - 1; i >= column; --i) {
      Cell(ed, i + 1, row).code = Cell(ed, i, row).code;
      Cell(ed, i + 1, row).component = Cell(ed, i, row).component;
    }
    Cell(ed, column, row).code = code;
    Cell(ed, column, row).component.clear();
    FinishCellEntry(ed);
  } else {
    if (k > column - 1) return;
    // The mirror case copies from the room up to the cursor. With column 5 and room 2, cell 3 goes
    // to 2, 4 goes to 3, and the new code goes into 4, left of the cursor.
    for (int i = k; i <= column - 2; ++i) {
      Cell(ed, i, row).code = Cell(ed, i + 1, row).code;
      Cell(ed, i, row).component = Cell(ed, i + 1, row).component;
    }
    Cell(ed, column - 1, row).code = code;
    if (code == 'H') Cell(ed, column - 1, row).component.clear();
    RedrawLadder(ed);
    DrawCursor(ed);
    SetModified(ed);
  }
}

void InsertCompAtCursor(Editor& ed, int16_t column, int16_t row, int16_t code) {
  // Without room the user gets a message and the cells stay unchanged.
  if (!FindInsertRoom(ed, column, row)) {
    ShowMessage(GetResText(kTextFullInsertingComponent), msgbox::OKOnly, QString());
    return;
  }
  ShiftCellsForInsert(ed, column, row, code);
}

void DeleteCellPullLeft(Editor& ed, int16_t column, int16_t row, bool withUndo) {
  if (!IsLadderCell(column, row) || column == 0) return;
  // A vertical link on this cell would be passed over by the pull, so nothing is deleted.
  if (HasLink(Cell(ed, column, row))) return;
  int end = column;
  // The run to be pulled ends before the first empty cell or the first cell with a link; what
  // stands beyond keeps its place.
  while (end < 9) {
    const typLadderCell& next = Cell(ed, end + 1, row);
    if (HasLink(next) || next.code == 0) break;
    ++end;
  }
  const int count = end - column + 1;
  // Must be recorded before the cells change. The count covers column to end, so 3 to 5 gives 3.
  if (withUndo) RecordBackspaceUndo(ed, column, row, static_cast<int16_t>(count));
  // With column 3 and end 5, cell 3 goes to 2, 4 goes to 3 and 5 goes to 4. Cell 2 is the one
  // deleted, and cell 5 becomes the gap.
  for (int j = column - 1; j <= end - 1; ++j) {
    Cell(ed, j, row).code = Cell(ed, j + 1, row).code;
    Cell(ed, j, row).component = Cell(ed, j + 1, row).component;
  }
  bool rightUsed;
  if (end == 9) {
    const typLadderRow& out = ed.ladder.udtOcfCells[row];
    rightUsed = out.code != 0 || out.upLink != 0 || out.downLink != 0;
  } else {
    const typLadderCell& right = Cell(ed, end + 1, row);
    rightUsed = right.code != 0 || HasLink(right);
  }
  // A line closes the gap when something stands to its right, so the row stays connected;
  // otherwise the cell is left empty. For column 9 the output cell decides.
  Cell(ed, end, row).code = rightUsed ? 'H' : 0;
  Cell(ed, end, row).component.clear();
  RedrawLadder(ed);
  const int cell = ScreenCell(ed, column - 1, row);
  if (cell >= 0) {
    int16_t index = static_cast<int16_t>(cell);
    PlaceCursorOnContact(ed, index);
  }
}

void BackspaceAtCursor(Editor& ed) {
  if (!ed.view.blnCursorInContact) return;
  const int16_t col = ed.view.intCursorCol;
  const int16_t row = CursorGridRow(ed);
  if (col <= 0 || !IsLadderCell(col, row)) return;
  if (col == 1 && IsJumpTagCell(ed, row, 0)) return;
  int16_t head = -1;
  // A compare contact covers several cells, so pulling one cell left would tear it. The test finds
  // the contact's head from any position the call accepts, and the whole contact goes.
  if (CompareContactHead(ed, col - 1, row, head)) {
    DeleteCompareContact(ed, head, row);
    RedrawLadder(ed);
    const int cell = ScreenCell(ed, head, row);
    if (cell >= 0) {
      int16_t index = static_cast<int16_t>(cell);
      PlaceCursorOnContact(ed, index);
    }
  } else {
    DeleteCellPullLeft(ed, col, row, true);
  }
  SetModified(ed);
}

void FillOpenedCell(Editor& ed, int16_t column) {
  if (column < 0 || column >= 9) return;
  // The rows come from the mark and are cut to the grid, so an unset or too large mark can't reach
  // outside the array.
  const int top = std::max<int>(ed.ladder.intMarkRowFrom, 0);
  const int bottom = std::min<int>(ed.ladder.intMarkRowTo, kLadderRows - 1);
  for (int r = top; r <= bottom; ++r) {
    typLadderCell& cell = Cell(ed, column, r);
    if (Cell(ed, column + 1, r).code == 0) continue;
    // A cell of a compare contact is part of a larger element and must not be turned into a line.
    if (cell.code >= kCellCompareFirst && cell.code <= kCellCompareLast) continue;
    // Copying the line cell would also overwrite the vertical links, so they are kept aside and
    // put back.
    const int16_t up = cell.upLink, down = cell.downLink;
    cell = ed.edit.udtLineCell;
    cell.upLink = up;
    cell.downLink = down;
  }
}

void FillOpenedCell(Editor& ed, int16_t column, int16_t row) {
  if (row >= ed.ladder.intMarkRowFrom && row <= ed.ladder.intMarkRowTo) {
    FillOpenedCell(ed, column);
    return;
  }
  // When the mark doesn't cover the row, it is narrowed to that row for the call and then
  // restored.
  const SavedMark saved(ed.ladder);
  ed.ladder.intMarkRowFrom = ed.ladder.intMarkRowTo = row;
  FillOpenedCell(ed, column);
  saved.Restore(ed.ladder);
}

bool InsertSpaceWithinRow(Editor& ed, int16_t column, int16_t row) {
  if (!IsLadderCell(column, row) || column >= 9) return false;
  int room = -1;
  for (int j = column + 1; j <= 9; ++j) {
    const typLadderCell& c = Cell(ed, j, row);
    // These links bar the way: a shift within one row would separate the cells from the rows they
    // are joined to.
    if (c.downLink == 2 || c.upLink == 1) break;
    if (c.code == 'H' || c.code == 0) {
      room = j;
      break;
    }
  }
  if (room < 0) return false;
  // The mark covers the cells to be moved, without the free one. With column 3 and the first free
  // cell at 6 it is 3 to 5, and these move to 4 to 6. It stays changed on return, so the caller
  // restores it.
  SetMark(ed.ladder, column, row, room - 1, row);
  // Steps 1 and 4 are recorded before the shift and step 5 right after it, before the opened cell
  // is filled.
  RecordInsertSpaceUndo(ed, 1, row, true, false);
  RecordInsertSpaceUndo(ed, 4, row, true, false);
  ShiftBlockRight(ed, true, false);
  RecordInsertSpaceUndo(ed, 5, row, true, false);
  FillOpenedCell(ed, column);
  return true;
}

bool InsertComponentSpace(Editor& ed, int16_t column, int16_t row) {
  if (!IsLadderCell(column, row) || column >= 9) return false;
  const SavedMark saved(ed.ladder);
  // The single row is tried first because it leaves the joined rows alone. A failed try has
  // changed nothing, as the search for room comes before any change.
  if (InsertSpaceWithinRow(ed, column, row)) {
    saved.Restore(ed.ladder);
    return true;
  }
  const int top = BranchBlockTop(ed, column, row);
  const int bottom = BranchBlockBottom(ed, column, row);
  // The joined rows move together, so column 9 must be free in every one of them; a single element
  // there would be pushed out of the grid.
  for (int r = top; r <= bottom; ++r) {
    if (!IsCellFree(ed, 9, static_cast<int16_t>(r))) {
      saved.Restore(ed.ladder);
      return false;
    }
  }
  SetMark(ed.ladder, 0, top, 8, bottom);
  RecordInsertSpaceUndo(ed, 1, static_cast<int16_t>(top), false, false);
  for (int r = top; r <= bottom; ++r) {
    RecordInsertSpaceUndo(ed, 2, static_cast<int16_t>(r), false, false);
    // The vertical lines in front of the output move to the output's edge;
    // links the output cells already have (parallel outputs) stay.
    const typLadderCell& c9 = Cell(ed, 9, r);
    // Only links that are present are copied, so a zero in column 9 can't erase a link of the
    // output cell.
    typLadderRow& out = ed.ladder.udtOcfCells[r];
    if (c9.upLink != 0) out.upLink = c9.upLink;
    if (c9.downLink != 0) out.downLink = c9.downLink;
  }
  // Measured after the output links are set, and only as wide as the block is filled, so empty
  // columns to the right aren't moved.
  const int last = BlockLastColumn(ed, column, top, bottom);
  SetMark(ed.ladder, column, top, last, bottom);
  RecordInsertSpaceUndo(ed, 3, static_cast<int16_t>(top), false, false);
  RecordInsertSpaceUndo(ed, 4, static_cast<int16_t>(top), false, false);
  ShiftBlockRight(ed, false, false);
  RecordInsertSpaceUndo(ed, 5, static_cast<int16_t>(top), false, false);
  FillOpenedCell(ed, column);
  saved.Restore(ed.ladder);
  return true;
}

bool OpenRoomForEntry(Editor& ed, int16_t n) {
  if (!InInsertMode(ed)) return true;
  const int row = CursorGridRow(ed);
  const int first = ed.view.intCursorCol;
  // A cell that is already free is used as it is. With the cursor at 4 and n 2, columns 4 and 5
  // are made free in turn. A false result can come after earlier columns have been opened.
  for (int j = first; j < first + n; ++j) {
    if (j > 9 || !IsLadderCell(j, row)) return false;
    if (IsCellFree(ed, static_cast<int16_t>(j), static_cast<int16_t>(row))) continue;
    if (!InsertComponentSpace(ed, static_cast<int16_t>(j), static_cast<int16_t>(row))) return false;
  }
  return true;
}

bool InsertCompareContactSpace(Editor& ed, int16_t n) {
  const int c = ed.view.intCursorCol;
  const int r = CursorGridRow(ed);
  if (!IsLadderCell(c, r) || n < 1) return false;
  const int top = BranchBlockTop(ed, c, r);
  const int bottom = BranchBlockBottom(ed, c, r);
  // Lines right of the block are room for it.
  const int last = BlockLastColumn(ed, c, top, bottom, true);
  // The block's last column after the shift, counted without the cursor's own column once: a last
  // column of 6 with n 3 gives 8. Ten or more doesn't fit.
  const int newLast = last + n - 1;
  if (newLast >= 10) return false;
  // The block moves n columns: an element that would be pushed past column
  // 9 would be lost.
  if (ElementFrom(ed, std::max(c, 10 - n), top, bottom)) return false;
  // The block now reaches the output's edge, so the undo area includes column 10 for the output
  // cells, and the links of columns 8 and 9 move there. Column 9 comes second, so its links win.
  if (newLast == 9) {
    if (!RecordAreaUndo(ed, QStringLiteral("O"), static_cast<int16_t>(c), static_cast<int16_t>(top), 10,
                        static_cast<int16_t>(bottom)))
      return false;
    for (int row = top; row <= bottom; ++row) {
      typLadderRow& out = ed.ladder.udtOcfCells[row];
      for (int col : {8, 9}) {
        const typLadderCell& cell = Cell(ed, col, row);
        if (HasLink(cell)) {
          out.upLink = cell.upLink;
          out.downLink = cell.downLink;
        }
      }
    }
  } else if (!RecordAreaUndo(ed, QStringLiteral("O"), static_cast<int16_t>(c), static_cast<int16_t>(top),
                             static_cast<int16_t>(newLast + 1), static_cast<int16_t>(bottom))) {
    return false;
  }
  SetMark(ed.ladder, c, top, last, bottom);
  // Each call moves the block by one column, so n calls open n cells.
  for (int i = 0; i < n; ++i) ShiftBlockRight(ed, false, false);
  return true;
}

int16_t NetworkStartRow(const Editor& ed, int16_t row) {
  if (row <= 0) return 0;
  // Cut to the last row, so a row past the end is treated as the last one.
  int r = std::min<int>(row, kLadderRows - 1);
  // Links are looked for across the whole row, output cell included, because rows can be joined at
  // any column.
  auto anyLink = [&ed](int rr, bool up) {
    for (int k = 0; k < kLadderColumns; ++k) {
      const typLadderCell& c = ed.ladder.udtContactCells[k][rr];
      if ((up ? c.upLink : c.downLink) != 0) return true;
    }
    const typLadderRow& o = ed.ladder.udtOcfCells[rr];
    return (up ? o.upLink : o.downLink) != 0;
  };
  while (r > 0) {
    // Both sides must agree before the walk goes on. If rows 5 to 7 are joined and row 4 has no
    // down-link, a start at row 7 ends at 5.
    if (!anyLink(r, true) || !anyLink(r - 1, false)) return static_cast<int16_t>(r);
    --r;
  }
  return 0;
}
