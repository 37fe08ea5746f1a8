// The cursor keys of the ladder view and the spare row at the end of the
// ladder: moves within a pane, page and pane jumps, the top and the end of
// the ladder. A scroll only sets the pane's scroll bar; its Change event
// moves the rows and draws the cursor again on the same screen row.
#include "editor/core/editor.h"
#include "editor/core/keycodes.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "platform/messagebox.h"

namespace {

// Pane 2 is the lower one; every other value of intCurPane counts as the upper pane, so an unsplit
// view takes the upper-pane branches.
bool LowerPane(const Editor& ed) { return ed.view.intCurPane == 2; }

// The cell number is screen row * 10 + column, so 34 is column 4 of screen row 3. The old cursor
// is cleared before the new one is set, an order each move here keeps.
void ToContact(Editor& ed, int cell) {
  ClearOldCursor(ed);
  int16_t index = static_cast<int16_t>(cell);
  SetNewCursorTo_Invert_Contact(ed, index);
}

void ToOutput(Editor& ed, int row) {
  ClearOldCursor(ed);
  int16_t r = static_cast<int16_t>(row);
  SetNewCursorTo_Invert_OCF(ed, r);
}

// To the same column (or the output cell) of another screen row.
void ToRow(Editor& ed, int row) {
  const LadderViewState& v = ed.view;
  // Adding the column keeps it across the move: from column 4 to row 7 gives cell 74.
  if (v.blnCursorInContact) ToContact(ed, row * 10 + v.intCursorCol);
  else ToOutput(ed, row);
}

// A page is one row less than the pane shows, so one row of the old page stays in sight: 12 rows
// give a step of 11. A pane of one row or none still steps by 1, so a page key never stands still
// for that reason.
int PageStep(const Editor& ed) {
  const LadderViewState& v = ed.view;
  const int rows = LowerPane(ed) ? v.intPaneRows[1] : v.intPaneRows[0];
  return rows > 1 ? rows - 1 : 1;
}

}  // namespace

// Takes a ladder row, not a screen row, and answers false outside the ladder. A link line alone
// counts as content, even when no cell of the row holds an element.
bool RowHasContent(const Editor& ed, int16_t row) {
  if (!IsLadderRow(row)) return false;
  const typLadderRow& out = ed.ladder.udtOcfCells[row];
  if (out.code != 0 || out.upLink != 0 || out.downLink != 0) return true;
  for (int k = 0; k < kLadderColumns; ++k) {
    const typLadderCell& cell = ed.ladder.udtContactCells[k][row];
    if (cell.code != 0 || cell.upLink != 0 || cell.downLink != 0) return true;
  }
  return false;
}

// Adds at most one row per call, and only when the last row is in use: with length 20 and row 19
// filled the length becomes 21 and row 20 is blank. At kLadderRowLimit the message appears before
// the last row is looked at, and the caller carries on with the old length.
void EnsureSpareRow(Editor& ed) {
  if (ed.ladder.intLadderLength >= kLadderRowLimit) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation, QString());
    return;
  }
  if (RowHasContent(ed, static_cast<int16_t>(ed.ladder.intLadderLength - 1))) {
    ed.ladder.intLadderLength = static_cast<int16_t>(ed.ladder.intLadderLength + 1);
    // The scroll range depends on the length, so it is refreshed before a caller scrolls or tests
    // against the new row.
    GetNewVScrollBar_Max(ed);
  }
}

void CursorUp(Editor& ed, int16_t n) {
  LadderViewState& v = ed.view;
  const lv::LadderControls& c = v.ctl;
  // Screen rows run on through both panes, so the lower pane begins at row intPaneRows[0]. On a
  // pane's first row the scroll bar moves instead of the cursor.
  if (LowerPane(ed) && v.intCursorRow <= v.intPaneRows[0]) {
    SetVScroll2Value(ed, c.VScroll2.value - n >= c.VScroll2.min ? c.VScroll2.value - n : c.VScroll2.min);
    return;
  }
  if (!LowerPane(ed) && v.intCursorRow == 0) {
    SetVScroll1Value(ed, c.VScroll1.value - n >= c.VScroll1.min ? c.VScroll1.value - n : 0);
    return;
  }
  if (v.intRowOffset + v.intCursorRow == 0 || v.intCursorRow == 0) return;
  if (v.blnCursorInContact) {
    // Ten cells make a row, so the column survives: cell 43 with n = 1 gives 33. A move past the
    // top lands on cell 0, as with cell 23 and n = 3.
    const int cell = v.intCursorCell - 10 * n;
    ToContact(ed, cell < 0 ? 0 : cell);
  } else {
    const int row = v.intCursorOcfRow - n;
    ToOutput(ed, row < 0 ? 0 : row);
  }
}

void CursorDown(Editor& ed, int16_t n) {
  LadderViewState& v = ed.view;
  const lv::LadderControls& c = v.ctl;
  // The last screen row of the lower pane is intRowsShown - 1; from there the bar moves, held at
  // its max.
  if (LowerPane(ed) && v.intCursorRow >= v.intRowsShown - 1) {
    SetVScroll2Value(ed, n + c.VScroll2.value <= c.VScroll2.max ? c.VScroll2.value + n : c.VScroll2.max);
    return;
  }
  // The upper pane scrolls as soon as the move would leave it: with 12 rows, row 11 and n = 1, 12
  // >= 12 holds. On the ladder's last row nothing scrolls.
  if (!LowerPane(ed) && v.intCursorRow + n >= v.intPaneRows[0]) {
    if (v.intRowOffset1 + v.intCursorRow >= ed.ladder.intLadderLength - 1) return;
    SetVScroll1Value(ed, n + c.VScroll1.value <= c.VScroll1.max ? c.VScroll1.value + n : c.VScroll1.max);
    return;
  }
  // The spare row has to exist before the length is tested. With length 20 and the cursor on a
  // filled row 19, the length grows to 21 and 19 < 20 lets the cursor step down.
  EnsureSpareRow(ed);
  const int row = v.intRowOffset + v.intCursorRow;
  // Both limits must hold: the target must be a row of the ladder and a row on the screen.
  if (row < ed.ladder.intLadderLength - n && v.intCursorRow < v.intRowsShown - n) {
    if (v.blnCursorInContact) ToContact(ed, v.intCursorCell + 10 * n);
    else ToOutput(ed, v.intCursorOcfRow + n);
  }
}

// Column 0 is a stop, with no wrap to the row above. From the output cell the cursor goes to
// column 9, the last contact.
void CursorLeft(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (v.blnCursorInContact) {
    if (v.intCursorCol == 0) return;
    ToContact(ed, v.intCursorCell - 1);
  } else {
    ToContact(ed, v.intCursorRow * 10 + 9);
  }
}

void CursorRight(Editor& ed) {
  LadderViewState& v = ed.view;
  if (!v.blnCursorInContact) return;
  // Clearing here is enough for the whole method, since each path below sets a new cursor.
  ClearOldCursor(ed);
  const int row = v.intRowOffset + v.intCursorRow;
  int16_t head = 0;
  // A compare contact spans several cells, so the cursor jumps over its width instead of going one
  // cell on.
  if (ed.model.blnCompareContact && IsLadderCell(v.intCursorCol, row) &&
      CompareContactHead(ed, v.intCursorCol, row, head)) {
    const bool is32 = IsCompareContact32(ed, head, row);
    const int width = is32 ? 5 : 3;
    // The width counts from the cursor's column: column 4 with width 5 reaches contact 9, while
    // column 5 gives 10 and goes to the output cell.
    if (v.intCursorCol + width < 10) {
      int16_t cell = static_cast<int16_t>(v.intCursorCell + width);
      SetNewCursorTo_Invert_Contact(ed, cell);
    } else {
      SetNewCursorTo_Invert_OCF(ed, v.intCursorRow);
    }
    return;
  }
  if (v.intCursorCol == 9) {
    SetNewCursorTo_Invert_OCF(ed, v.intCursorRow);
  } else {
    int16_t cell = static_cast<int16_t>(v.intCursorCell + 1);
    SetNewCursorTo_Invert_Contact(ed, cell);
  }
}

void CursorHome(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (v.blnCursorInContact) {
    if (v.intCursorCol == 0) return;
    ToContact(ed, v.intCursorRow * 10);
  } else {
    ToContact(ed, v.intCursorRow * 10);
  }
}

void CursorEnd(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (v.blnCursorInContact) ToOutput(ed, v.intCursorRow);
}

void CursorPageUp(Editor& ed) {
  const LadderViewState& v = ed.view;
  const lv::LadderControls& c = v.ctl;
  const int step = PageStep(ed);
  if (LowerPane(ed)) {
    SetVScroll2Value(ed, c.VScroll2.value - step >= c.VScroll2.min ? c.VScroll2.value - step : c.VScroll2.min);
    return;
  }
  // With no rows above the pane there is nothing to scroll.
  if (v.intRowOffset <= 0) return;
  SetVScroll1Value(ed, v.intRowOffset - step < 0 ? 0 : c.VScroll1.value - step);
}

void CursorPageDown(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int step = PageStep(ed);
  const int length = ed.ladder.intLadderLength;
  if (LowerPane(ed)) {
    // The last row of the pane already shows the end of the ladder, so the key does nothing.
    if (v.intRowOffset2 + v.intPaneRows[1] - 1 >= length - 1) return;
    SetVScroll2Value(ed, c.VScroll2.value + step < c.VScroll2.max ? c.VScroll2.value + step : c.VScroll2.max);
    return;
  }
  const int last = v.intRowOffset1 + v.intPaneRows[0] - 1;
  if (last >= length - 1) return;
  // A full step is taken only while it stays inside the ladder. With length 30, 12 rows and offset
  // 0, last is 11 and 11 + 11 = 22 fits, so the bar moves by 11.
  if (last + step <= length - 1) {
    SetVScroll1Value(ed, c.VScroll1.value + step);
    return;
  }
  // The short last page: with length 30 and step 11 the target is 18, which puts row 29 on the
  // twelfth row of the pane.
  const int target = length - 1 - step;
  if (c.VScroll1.max == 0) SetScrollMax(ed, c.VScroll1, length - v.intPaneRows[0]);
  // The range is widened before the value is set, so the target lies within it.
  if (target > c.VScroll1.max) SetScrollMax(ed, c.VScroll1, target);
  SetVScroll1Value(ed, target);
}

void CursorTopOfLadder(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (LowerPane(ed)) {
    // The scroll comes before the cursor move, because the scroll draws the cursor again on its
    // old screen row. CursorEndOfLadder keeps the same order.
    SetVScroll2Value(ed, v.ctl.VScroll2.min);
    ToContact(ed, v.intPaneRows[0] * 10);
  } else {
    SetVScroll1Value(ed, 0);
    ToContact(ed, 0);
  }
}

void CursorEndOfLadder(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  if (LowerPane(ed)) {
    SetVScroll2Value(ed, c.VScroll2.max);
    ToContact(ed, (v.intRowsShown - 1) * 10);
    return;
  }
  // The spare row is made first, so the end reached includes it.
  EnsureSpareRow(ed);
  const int length = ed.ladder.intLadderLength;
  if (v.intPaneRows[0] + v.intRowOffset < length) {
    // The first row that brings the ladder's end to the bottom of the pane: length 30 and 12 rows
    // give 18, showing rows 18 to 29.
    const int target = length - v.intPaneRows[0];
    if (target > c.VScroll1.max) SetScrollMax(ed, c.VScroll1, length);
    SetVScroll1Value(ed, target);
  }
  ToContact(ed, (v.intPaneRows[0] - 1) * 10);
}

void CursorTopOfPane(Editor& ed) {
  const LadderViewState& v = ed.view;
  if (v.intCursorRow == 0) return;
  ToRow(ed, LowerPane(ed) ? v.intPaneRows[0] : 0);
}

void CursorBottomOfPane(Editor& ed) {
  EnsureSpareRow(ed);
  const LadderViewState& v = ed.view;
  if (LowerPane(ed)) {
    if (v.intCursorRow == v.intRowsShown - 1) return;
    ToRow(ed, v.intRowsShown - 1);
  } else {
    if (v.intCursorRow == v.intPaneRows[0] - 1) return;
    ToRow(ed, v.intPaneRows[0] - 1);
  }
}

// True means the key is used up; false leaves it to the caller. While the editor is parsing, every
// key is swallowed, not just the cursor keys.
bool NavigationKeyDown(Editor& ed, int16_t keyCode, int16_t shift) {
  if (ed.work.strWork_Now == u"Parsing") return true;
  const bool monitor = ed.monitorRun.blnMonitorLadder;
  if (shift == 0) {
    switch (keyCode) {
      case kKeyUp:
        // In monitor mode the cursor is first put on the pane's edge, so CursorUp takes its
        // scrolling branch at once and each press turns the rows. Down does the same from the
        // bottom edge.
        if (monitor) CursorTopOfPane(ed);
        CursorUp(ed, 1);
        return true;
      case kKeyDown:
        if (monitor) CursorBottomOfPane(ed);
        CursorDown(ed, 1);
        return true;
      case kKeyLeft:
        if (!monitor) CursorLeft(ed);
        return true;
      case kKeyRight:
        if (!monitor) CursorRight(ed);
        return true;
      case kKeyHome:
        if (!monitor) CursorHome(ed);
        return true;
      case kKeyEnd:
        if (!monitor) CursorEnd(ed);
        return true;
      case kKeyPageUp: CursorPageUp(ed); return true;
      case kKeyPageDown: CursorPageDown(ed); return true;
      default: return false;
    }
  }
  // The mask must match exactly, so Ctrl together with Shift or Alt falls through to false.
  if (shift == kCtrlMask) {
    switch (keyCode) {
      case kKeyHome: CursorTopOfLadder(ed); return true;
      case kKeyEnd: CursorEndOfLadder(ed); return true;
      case kKeyPageUp: CursorTopOfPane(ed); return true;
      case kKeyPageDown: CursorBottomOfPane(ed); return true;
      default: return false;
    }
  }
  return false;
}
