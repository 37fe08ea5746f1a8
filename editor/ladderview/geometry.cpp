// Geometry of the ladder window: cell widths and pitches for the 3D and the
// flat look, the right edge of the ladder, the default rows per screen and
// the default size of the window.
#include "editor/core/editor.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

// ProcessLayout_Function tests the same condition before it breaks a box into up to four lines.
// The two must agree, or a 55 pixel box would land in a 31 pixel row.
bool HasNameLines(const Editor& ed) {
  return ed.view.blnFlagComment || (ed.monitorRun.blnMonitorLadder && ed.view.blnInstMonVal);
}

void InitLadderGeometry(Editor& ed) {
  LadderViewState& v = ed.view;
  v.intStepColWidth = 41;
  v.intStepLabelX = 0;
  v.intBusBarX = 42;
  v.intRowHeight = 31;
  v.intStepLabelTop = 10;  // half of 31 less half of 12, the half taken to the even integer
  const bool names = HasNameLines(ed);
  if (names) v.intRowHeight = 55;
  if (ed.view.bln3D) {
    v.intBusBarWidth = 3;
    v.intLinkWidth = 3;
  } else {
    v.intBusBarWidth = 2;
    v.intLinkWidth = 1;
  }
  v.intCellWidth = 56;
  v.intFirstCellX = static_cast<int16_t>(42 + v.intBusBarWidth);
  v.intColPitch = static_cast<int16_t>(v.intLinkWidth + 56);
  // Ten contact columns end at 643 in 3D and 622 flat, the sums CalcPrintWidth has as constants.
  // Flat and without names the edge is 622 + 268 = 890 and the default width 898.
  int edge = 10 * v.intColPitch + v.intFirstCellX + 8;
  if (names) {
    edge += 316;
    if (ed.assembler.blnUsesTCMP) edge += 48;
  } else {
    edge += 268;
  }
  v.intLadderRightEdge = static_cast<int16_t>(edge);
  v.intDefaultWidth = static_cast<int16_t>(edge + 8);
  int16_t extra = names ? 156 : 260;
  ColumnsForWidth(ed, extra);
  v.intExtraScrollCols = extra;
}

// Takes pixels and returns columns in the same variable, rounded up and with one to spare. At a
// pitch of 57, 114 pixels give 3 and 156 give 4. An unset pitch counts as 1 to avoid dividing by
// zero.
void ColumnsForWidth(Editor& ed, int16_t& width) {
  const int pitch = ed.view.intColPitch > 0 ? ed.view.intColPitch : 1;
  int n = width / pitch + 1;
  if (width % pitch != 0) ++n;
  width = static_cast<int16_t>(n);
}

// Adds the rows' height to what height already holds. At 1024 without names 19 rows are chosen, or
// 18 from NT 5.01 on, which adds 558 pixels. Widths between the listed ones take the last branch.
void CalcRowsPerScreen(Editor& ed, int16_t& height) {
  const int32_t w = ed.view.lngScreenWidth;
  const bool names = HasNameLines(ed);
  int rows;
  if (w >= 1600 && w <= 4096) {
    rows = names ? 18 : 33;
  } else if (w >= 1280 && w <= 1599) {
    rows = names ? 15 : 27;
  } else if (w == 1152) {
    rows = names ? 12 : 22;
  } else if (w == 1024) {
    rows = names ? 11 : 19;
  } else if (w == 800) {
    rows = names ? 7 : 12;
  } else if (w == 640) {
    rows = names ? 6 : 10;
  } else {
    rows = names ? 7 : 12;
  }
  if (IsNtVersion501OrLater(ed)) --rows;
  ed.start.intRowsPerScreen = static_cast<int16_t>(rows);
  height = static_cast<int16_t>(height + rows * ed.view.intRowHeight);
}

int16_t LimitWidthToScreen(const Editor& ed, int16_t width) {
  if (ed.view.lngScreenWidth == 640 && width > 628) return 628;
  if (ed.view.lngScreenWidth == 800 && width > 788) return 788;
  return width;
}

void FormWidthHeight_Setting(Editor& ed) {
  const int16_t width = LimitWidthToScreen(ed, ed.view.intDefaultWidth);
  int16_t height = static_cast<int16_t>(ed.start.intCaptionHeight + 16);
  CalcRowsPerScreen(ed, height);
  lv::LadderControls& c = ed.view.ctl;
  if (c.WindowState == 0) {
    c.Left = 0;
    c.Top = 0;
    c.Width = width * 15;
    c.Height = height * 15;
    c.moveRequested = true;
    ViewChanged(ed);
  }
}

// The geometry comes first because the default size is built from intDefaultWidth and
// intRowHeight.
void Form_Layout_And_Show(Editor& ed, int16_t sizeFlag) {
  InitLadderGeometry(ed);
  if (sizeFlag != 0) FormWidthHeight_Setting(ed);
}

// Positions 0 and 1 are special, since the step column is narrower than a cell. In the flat look 1
// gives 40 and 2 gives 57 + 44 = 101.
int16_t ScrollOffsetX(const Editor& ed, int16_t value) {
  if (value == 0) return 0;
  if (value == 1) return static_cast<int16_t>(ed.view.intStepColWidth - 1);
  return static_cast<int16_t>((value - 1) * ed.view.intColPitch + ed.view.intFirstCellX);
}
