// Panes and scrolling of the ladder view: which grid row each screen row
// shows, the ranges of the three scroll bars, their Change and Scroll
// events, the thumb-drag throttle, the sideways shift of the columns, the
// mouse wheel and the split into two panes.
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

// The ends are sorted first because max and min are set one after the other and may be the wrong
// way round in between; std::clamp needs low <= high.
int32_t ClampToBar(const lv::ViewScrollBar& bar, int32_t value) {
  const int32_t lo = std::min(bar.min, bar.max);
  const int32_t hi = std::max(bar.min, bar.max);
  return std::clamp(value, lo, hi);
}

// The Change event of a bar of the ladder window.
void RaiseChange(Editor& ed, const lv::ViewScrollBar& bar) {
  // The bar is recognised by its address, so it must be one of the view's own controls and not a
  // copy.
  lv::LadderControls& c = ed.view.ctl;
  if (&bar == &c.VScroll1) VScroll1_Change(ed);
  else if (&bar == &c.VScroll2) VScroll2_Change(ed);
  else if (&bar == &c.HScroll1) HScroll1_Change(ed);
}

void SetBarValue(Editor& ed, lv::ViewScrollBar& bar, int32_t value) {
  value = ClampToBar(bar, value);
  // An unchanged value raises no event, which saves a redraw. The new value is stored before the
  // event because the Change handlers read it from the bar.
  if (value == bar.value) return;
  bar.value = value;
  RaiseChange(ed, bar);
}

void Wheel(Editor& ed, lv::ViewScrollBar& bar, int32_t wParam) {
  int32_t value;
  // A negative wParam scrolls down two rows, zero or a positive one scrolls up two. Close to an
  // end the step is shortened: from 7 with max 8 it goes to 8.
  if (wParam < 0) value = (bar.value + 2 <= bar.max) ? bar.value + 2 : bar.max;
  else value = (bar.value - 2 >= bar.min) ? bar.value - 2 : bar.min;
  SetBarValue(ed, bar, value);
}

}  // namespace

// Makes the pane that holds a screen row the current one (0 unsplit, 1 upper, 2 lower) and copies
// its offset to intRowOffset. Grid row = screen row + offset of its pane.
void SelectPaneForRow(Editor& ed, int16_t& row) {
  LadderViewState& v = ed.view;
  if (v.intWindowSplit[0] == 0) {
    ed.view.intCurPane = 0;
    v.intRowOffset = v.intRowOffset1;
  } else if (row < v.intPaneRows[0]) {
    ed.view.intCurPane = 1;
    v.intRowOffset = v.intRowOffset1;
  } else {
    ed.view.intCurPane = 2;
    v.intRowOffset = v.intRowOffset2;
  }
}

// Makes the same choice as SelectPaneForRow but changes no state, so it can be called for row
// after row while drawing.
int16_t PaneOffsetOfRow(const Editor& ed, int row) {
  const LadderViewState& v = ed.view;
  return (v.intWindowSplit[0] != 0 && row >= v.intPaneRows[0]) ? v.intRowOffset2 : v.intRowOffset1;
}

// Narrowing the range can move the value and so run the bar's Change event, which redraws and
// switches the current pane.
void SetScrollMax(Editor& ed, lv::ViewScrollBar& bar, int32_t max) {
  bar.max = max;
  SetBarValue(ed, bar, bar.value);  // a value outside the new range moves inside it
}

void SetScrollMin(Editor& ed, lv::ViewScrollBar& bar, int32_t min) {
  bar.min = min;
  SetBarValue(ed, bar, bar.value);
}

void SetVScroll1Value(Editor& ed, int32_t value) { SetBarValue(ed, ed.view.ctl.VScroll1, value); }
void SetVScroll2Value(Editor& ed, int32_t value) { SetBarValue(ed, ed.view.ctl.VScroll2, value); }
void SetHScroll1Value(Editor& ed, int32_t value) { SetBarValue(ed, ed.view.ctl.HScroll1, value); }

int16_t RowsThatFit(const Editor& ed) {
  const lv::LadderControls& c = ed.view.ctl;
  const int tabHeight = ed.view.blnViewBookMark ? c.SSTab1.height : 0;
  const int room = c.ScaleHeight - c.HScroll1.height - tabHeight;
  // The result is at least 1 even in a tiny window, and at most the number of screen rows that
  // have controls. The row height is raised to 1 to avoid dividing by zero.
  return static_cast<int16_t>(std::clamp(room / std::max<int>(ed.view.intRowHeight, 1), 1, lv::kScreenRows));
}

// Works out the rows shown and from them the ranges and page steps of both vertical bars. It has
// to run again when the ladder length, the window height or the split changes.
void GetNewVScrollBar_Max(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  if (c.ScaleHeight == 0) return;
  v.intRowsShown = RowsThatFit(ed);
  // Unsplit, the upper pane is the whole window; this must be set before the maxima below are
  // taken from it.
  if (v.intWindowSplit[0] == 0) v.intPaneRows[0] = v.intRowsShown;
  const int16_t length = ed.ladder.intLadderLength;
  if (length >= v.intPaneRows[0]) {
    SetScrollMax(ed, c.VScroll1, length - v.intPaneRows[0]);
    // The lower bar is measured against all the rows shown, because its screen rows count on from
    // the upper pane. With 100 ladder rows and 20 shown, max is 80, and the last screen row 19
    // shows grid row 99.
    SetScrollMax(ed, c.VScroll2, length - v.intRowsShown);
  } else {
    SetScrollMax(ed, c.VScroll1, 0);
    SetScrollMax(ed, c.VScroll2, 0);
  }
  // A negative minimum lets the lower pane reach the top of the ladder: with 8 upper rows its
  // first screen row is 8, and 8 - 8 is grid row 0.
  SetScrollMin(ed, c.VScroll2, -v.intPaneRows[0]);
  if (v.intWindowSplit[0] != 0) {
    // A page step is one row less than the pane, so one row stays in view as a reference.
    c.VScroll1.largeChange = std::max(v.intPaneRows[0] - 1, 1);
    c.VScroll2.largeChange = std::max(v.intPaneRows[1] - 1, 1);
    c.VScroll2.smallChange = 1;
  } else {
    v.intPaneRows[0] = v.intRowsShown;
    if (v.intRowsShown > 1) c.VScroll1.largeChange = v.intRowsShown - 1;
  }
  int16_t first = 0;
  ShowRowControls(ed, first);
  int16_t below = v.intRowsShown;
  HideRowControls(ed, below);
  // Fewer rows may fit than before, so the cursor is pulled up to the last one.
  if (v.intCursorRow > v.intRowsShown - 1) v.intCursorRow = static_cast<int16_t>(v.intRowsShown - 1);
  ViewChanged(ed);
}

void SetHScrollMax(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  // When the whole ladder fits there is nothing to scroll; max 0 also brings a shifted view back
  // to the left.
  if (c.ScaleWidth >= v.intLadderRightEdge) {
    SetScrollMax(ed, c.HScroll1, 0);
    return;
  }
  const int pitch = std::max<int>(v.intColPitch, 1);
  const int w = c.ScaleWidth - v.intFirstCellX;
  const int k = w / pitch;
  c.HScroll1.largeChange = std::max(k, 1);
  // Eleven columns count, ten contacts and the output. With 400 pixels right of the first cell and
  // a pitch of 60, k is 6 and 40 pixels are left over, so columns is 8 and max is 3 plus
  // intExtraScrollCols.
  int columns = k + 1;
  if (w % pitch != 0) ++columns;
  SetScrollMax(ed, c.HScroll1, std::max(v.intExtraScrollCols + 11 - columns, 0));
}

void ScrollBar_init(Editor& ed) {
  lv::LadderControls& c = ed.view.ctl;
  SetHScrollMax(ed);
  c.HScroll1.smallChange = 1;
  // Replaces the page step that SetHScrollMax may just have set, so it must come after that call.
  c.HScroll1.largeChange = 4;
  GetNewVScrollBar_Max(ed);
  c.VScroll1.smallChange = 1;
  // Keeps the step at 1 when fewer than two rows are shown.
  c.VScroll1.largeChange = ed.view.intRowsShown < 2 ? 1 : ed.view.intRowsShown - 1;
  ViewChanged(ed);
}

// Recomputes the left edge of the controls from their unscrolled place less the pixel offset, not
// from where they are now, so repeated scrolling adds up no error.
void ApplyHScroll(Editor& ed, int32_t position) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  const int o = ScrollOffsetX(ed, static_cast<int16_t>(position));
  // The controls are hidden while they move and shown again at the end, so the half-moved state
  // isn't seen.
  myVisible(ed, false);
  const bool names = ed.view.blnFlagComment;
  const bool monitor = ed.monitorRun.blnMonitorLadder;
  for (int r = 0; r < lv::kScreenRows; ++r) {
    c.lblStepNum[r].left = static_cast<int16_t>(v.intStepLabelX - o);
    c.imgMother[r].left = static_cast<int16_t>(v.intBusBarX - o);
    for (int k = 0; k < 10; ++k) {
      const int i = r * 10 + k;
      // With a pitch of 60, the first cell at 40 and an offset of 120, column 3 lands at 180 + 40
      // - 120 = 100.
      const int x = k * v.intColPitch + v.intFirstCellX - o;
      c.imgConnectType_Contact[i].left = static_cast<int16_t>(x);
      c.lblCompNum[i].left = static_cast<int16_t>(x + v.intLinkWidth);
      c.imgCompType[i].left = static_cast<int16_t>(x + v.intLinkWidth);
      if (names) {
        c.lblCompName[i].left = static_cast<int16_t>(x + v.intLinkWidth);
        // The second name line of a cell sits kScreenCells further on in the same array.
        c.lblCompName[i + lv::kScreenCells].left = static_cast<int16_t>(x + v.intLinkWidth);
      }
    }
    const int X = 10 * v.intColPitch + v.intFirstCellX - o;
    c.imgConnectType_OCF[r].left = static_cast<int16_t>(X);
    // What the output cell holds decides which labels move and how far, so the grid row is looked
    // up through its pane. A screen row outside the ladder uses the blank cell.
    const int row = PaneOffsetOfRow(ed, r) + r;
    const typLadderRow& cell = IsLadderRow(row) ? ed.ladder.udtOcfCells[row] : ed.ladder.udtBlankOcfCell;
    const bool boxOp = cell.instruction == u"SET" || cell.instruction == u"RST" || cell.instruction == u"PLS" ||
                       cell.instruction == u"PLF";
    if (cell.code == 'O') {
      c.shapeOut[r].left = static_cast<int16_t>(X + 8);
      c.lblNullCompNum_Out[r].left = static_cast<int16_t>(X + 8);
      c.lblCompNum_OCF[r].left = static_cast<int16_t>(X + 8);
      if (names) {
        c.lblCompName_OCF[r].left = static_cast<int16_t>(X + 12);
        c.lblCompName_OCF[r + lv::kScreenRows].left = static_cast<int16_t>(X + 12);
      }
      if (cell.operand.startsWith(u'T') || cell.operand.startsWith(u'C'))
        c.lblKD_Fun_OCF[r].left = static_cast<int16_t>(X + 64);
      if (monitor) {
        c.lblOutTC_CV[r].left = static_cast<int16_t>(X + 64);
        c.lblD_CV[r].left = static_cast<int16_t>(X + 64);
      }
    } else if (cell.code == 'U' && boxOp) {
      c.lblKD_Fun_OCF[r].left = static_cast<int16_t>(X + 8);
      c.lblCompNum_OCF[r].left = static_cast<int16_t>(X + 44);
      if (names) {
        c.lblCompName_OCF[r].left = static_cast<int16_t>(X + 46);
        c.lblCompName_OCF[r + lv::kScreenRows].left = static_cast<int16_t>(X + 46);
      }
      if (monitor)
        c.lblOutTC_CV[r].left = static_cast<int16_t>(c.lblCompNum_OCF[r].left + c.lblCompNum_OCF[r].width + 8);
    } else if (cell.code == 'U' && cell.instruction == u"CMT") {
      // A comment row starts at the first cell when unscrolled and at the window's left edge once
      // scrolled, so its text doesn't slide out of view.
      const int16_t left = o == 0 ? v.intFirstCellX : 0;
      c.lblKD_Fun_OCF[r].left = left;
      c.lblCompNum_OCF[r].left = left;
    } else if (cell.code == 'U') {
      c.lblKD_Fun_OCF[r].left = static_cast<int16_t>(X + 8);
      // These labels form a chain: each is placed after the right edge of the one before, so the
      // order of the assignments matters.
      c.lblCompName_OCF[r].left = static_cast<int16_t>(c.lblKD_Fun_OCF[r].left + c.lblKD_Fun_OCF[r].width + 6);
      if (monitor)
        c.lblOutTC_CV[r].left = static_cast<int16_t>(c.lblCompName_OCF[r].left + c.lblCompName_OCF[r].width + 8);
    }
  }
  myVisible(ed, true);
}

// Makes the offset current before redrawing, then brings the cursor back into the rows shown.
// While the ladder is monitored, the monitor view is told as well, since other rows are now on
// screen.
void PosAdj_Vertical(Editor& ed, int16_t offset) {
  LadderViewState& v = ed.view;
  v.intRowOffset = offset;
  RedrawLadder(ed);
  if (v.intCursorRow > v.intRowsShown - 1) v.intCursorRow = static_cast<int16_t>(v.intRowsShown - 1);
  DrawCursor(ed);
  if (MonitorView* m = ed.roles.monitorView; m && ed.monitorRun.blnMonitorLadder) m->UpdateNeedToComm();
}

void VScroll1_Change(Editor& ed) {
  LadderViewState& v = ed.view;
  // Zero rows shown means the window has not been laid out yet.
  if (v.intRowsShown == 0) return;
  int16_t first = 0;
  // Screen row 0 selects the upper pane, or the only one. PosAdj_Vertical acts on the current
  // pane, so this must come first.
  SelectPaneForRow(ed, first);
  v.intRowOffset1 = static_cast<int16_t>(v.ctl.VScroll1.value);
  PosAdj_Vertical(ed, v.intRowOffset1);
}

void VScroll2_Change(Editor& ed) {
  LadderViewState& v = ed.view;
  if (v.intRowsShown == 0) return;
  // When split, a screen row at or past intPaneRows[0] selects the lower pane; intRowsShown serves
  // as such a row.
  int16_t lower = v.intRowsShown;
  SelectPaneForRow(ed, lower);
  v.intRowOffset2 = static_cast<int16_t>(v.ctl.VScroll2.value);
  PosAdj_Vertical(ed, v.intRowOffset2);
}

void HScroll1_Change(Editor& ed) { ApplyHScroll(ed, ed.view.ctl.HScroll1.value); }

// Dragging the thumb just selects the pane and leaves a mark; the costly redraw is left to
// Timer2_Timer.
void VScroll1_Scroll(Editor& ed) {
  int16_t first = 0;
  SelectPaneForRow(ed, first);
  ed.view.blnScrollPending = true;
}

void VScroll2_Scroll(Editor& ed) {
  int16_t lower = ed.view.intRowsShown;
  SelectPaneForRow(ed, lower);
  ed.view.blnScrollPending = true;
}

// Runs the Change handler for the pane chosen by the last drag event. The handler reads the bar's
// present value, so several drag events between two ticks cost one redraw.
void Timer2_Timer(Editor& ed) {
  if (ed.view.intCurPane == 2) VScroll2_Change(ed);
  else VScroll1_Change(ed);
  ed.view.blnScrollPending = false;
}

void MyVScroll1_Change(Editor& ed, int32_t wParam) { Wheel(ed, ed.view.ctl.VScroll1, wParam); }
void MyVScroll2_Change(Editor& ed, int32_t wParam) { Wheel(ed, ed.view.ctl.VScroll2, wParam); }

// Applies the state the caller has already put in intWindowSplit[0]; it doesn't toggle it.
void WindowSplit(Editor& ed) {
  LadderViewState& v = ed.view;
  const bool split = v.intWindowSplit[0] != 0;
  if (split) {
    v.intWindowSplit[1] = 50;
    v.intPaneRows[0] = static_cast<int16_t>(v.intRowsShown / 2);
    // The lower pane takes the odd row: 21 rows split into 10 and 11.
    v.intPaneRows[1] = static_cast<int16_t>(v.intRowsShown - v.intRowsShown / 2);
    v.intRowOffset1 = v.intRowOffset;
    // Both panes start on the same grid row. With offset 30 and 10 upper rows the lower offset is
    // 20, and screen row 10 shows 20 + 10 = 30.
    v.intRowOffset2 = static_cast<int16_t>(v.intRowOffset - v.intRowsShown / 2);
  } else {
    ed.view.intCurPane = 0;
    v.intPaneRows[0] = v.intRowsShown;
    v.intRowOffset2 = 0;
  }
  Form_Resize(ed);
  if (split) SetVScroll2Value(ed, v.ctl.VScroll1.value - v.intPaneRows[0]);
  ViewChanged(ed);
}

void pbSplit2_MouseDown(Editor& ed) { ed.view.mouse.blnMouseDown = true; }

void pbSplit2_MouseMove(Editor& ed, int32_t yTwips) {
  LadderViewState& v = ed.view;
  if (!v.mouse.blnMouseDown) return;
  // Up to 45 twips, 3 pixels at 15 twips each, counts as a click and not as a drag. Once set, the
  // flag holds even if the mouse comes back.
  if (yTwips > 45 || yTwips < -45) v.mouse.blnMouseMoved = true;
  lv::LadderControls& c = v.ctl;
  const int rowHeight = std::max<int>(v.intRowHeight, 1);
  c.pbSplit1.backColor = 0;
  c.pbSplit1.left = c.pbSplit2.left;
  // The marker moves in whole rows: with 50-pixel rows, 1800 twips are 120 pixels and move it by
  // 100.
  c.pbSplit1.top = static_cast<int16_t>(c.pbSplit2.top + rowHeight * ((yTwips / 15) / rowHeight));
  ViewChanged(ed);
}

void pbSplit2_MouseUp(Editor& ed) {
  LadderViewState& v = ed.view;
  lv::LadderControls& c = v.ctl;
  v.mouse.blnMouseDown = false;
  if (!v.mouse.blnMouseMoved) return;
  // A later click on a cell must not count as the end of a marking.
  v.mouse.blnMouseMoved = false;
  c.pbSplit2.top = c.pbSplit1.top;
  c.pbSplit1.backColor = c.pbSplit2.backColor;
  const int rowHeight = std::max<int>(v.intRowHeight, 1);
  const int top = c.pbSplit2.top;
  // A split needs some height above the bar and at least a row below it. Dropping the bar outside
  // that range ends the split. The test of intRowsShown also protects the division below.
  if (top > 0 && top < c.VScroll2.top + c.VScroll2.height - rowHeight && v.intRowsShown > 0) {
    c.VScroll1.height = static_cast<int16_t>(top);
    c.VScroll2.top = static_cast<int16_t>(top + c.pbSplit2.height);
    int lower = c.ScaleHeight - c.VScroll1.height - c.pbSplit2.height;
    if (ed.view.blnViewBookMark) lower -= c.SSTab1.height;
    c.VScroll2.height = static_cast<int16_t>(std::max(lower, 0));
    // The lower pane numbers its screen rows on from the upper pane's rows:
    // its offset takes up the rows the upper pane gave or took, so the lower
    // pane keeps its first grid row.
    const int16_t upperRowsBefore = v.intPaneRows[0];
    v.intPaneRows[0] = static_cast<int16_t>(c.VScroll1.height / rowHeight);
    v.intPaneRows[1] = static_cast<int16_t>(c.VScroll2.height / rowHeight);
    // If the upper pane grows from 10 to 14 rows, an offset of 20 becomes 16, and 14 + 16 is still
    // grid row 30.
    v.intRowOffset2 = static_cast<int16_t>(v.intRowOffset2 + upperRowsBefore - v.intPaneRows[0]);
    v.intWindowSplit[1] = static_cast<int16_t>(v.intPaneRows[0] * 100 / v.intRowsShown + 1);
    // The fields are written directly and not through SetScrollMin, so no Change event runs in the
    // middle of the new layout.
    c.VScroll2.min = static_cast<int16_t>(-v.intPaneRows[0]);
    c.VScroll1.max = static_cast<int16_t>(ed.ladder.intLadderLength - v.intPaneRows[0]);
  } else {
    // The state is cleared before WindowSplit runs, because that function reads it to give all the
    // rows back to one pane.
    v.intWindowSplit[0] = 0;
    if (LadderHost* l = ed.roles.ladderHost) l->SetWindowSplitChecked(false);
    WindowSplit(ed);
  }
  // Lay the rows of both panes out for the new split, then redraw.
  Form_Resize(ed);
  RedrawLadder(ed);
}
