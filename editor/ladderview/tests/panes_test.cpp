// Panes and scroll bars: rows shown, ranges of the three bars, the split
// into two panes, the sideways shift, and scrolling through the whole grid
// by wheel and keys.
#include "editor/core/ladder.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewservices.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"

namespace {

// Checks how window size, ladder length and the split setting turn into visible rows, scroll
// ranges and control positions, and how scrolling turns back into grid rows. Tests usually set the
// ladder length first, lay the window out through Window, then drive the view with scroll values,
// wheel deltas or key codes. All of this works on the state behind ed(), view() and ctl(), so the
// order of calls matters: a range is computed from the length and pane rows in force at that
// moment. Shown ties the two sides together by turning a screen row into a grid row.
class PanesTest : public ViewTest {
 protected:
  // The names flag is set before the layout because the ranges depend on it: in 3D at width 852
  // the horizontal maximum is 2 without names and 0 with them.
  void Window(int width, int height, bool names = false) {
    ed().view.blnFlagComment = names;
    LayOutWindow(ed(), width, height);
  }
  // Grid row shown on a screen row.
  int Shown(int screenRow) { return PaneOffsetOfRow(ed(), screenRow) + screenRow; }
};

TEST_F(PanesTest, HorizontalRangeByClientWidth) {
  struct Case {
    bool look3D, names;
    int width, largeChange, max;
  };
  const Case cases[] = {
      {true, false, 852, 13, 2},  {true, false, 911, 4, 0},  {true, false, 1200, 4, 0},
      {true, false, 500, 7, 8},   {true, true, 852, 13, 0},  {true, true, 700, 11, 2},
      {false, false, 852, 14, 1}, {false, false, 614, 10, 6},
  };
  for (const Case& c : cases) {
    ed().view.bln3D = c.look3D;
    Window(c.width, 500, c.names);
    SCOPED_TRACE(testing::Message() << c.look3D << c.names << " " << c.width);
    EXPECT_EQ(ctl().HScroll1.max, c.max);
    EXPECT_EQ(ctl().HScroll1.largeChange, c.largeChange);
    EXPECT_TRUE(ctl().HScroll1.visible);
  }
}

TEST_F(PanesTest, RowsShownAndVerticalRanges) {
  ed().ladder.intLadderLength = 10;
  Window(900, HeightForRows(ed(), 25));
  EXPECT_EQ(view().intRowsShown, 25);
  EXPECT_EQ(view().intPaneRows[0], 25);
  EXPECT_EQ(ctl().VScroll1.max, 0);  // shorter than the pane
  EXPECT_EQ(ctl().VScroll2.max, 0);
  EXPECT_EQ(ctl().VScroll1.largeChange, 24);

  ed().ladder.intLadderLength = 100;
  // Changing the ladder length does not move the range by itself; this call recomputes it for the
  // existing layout. 100 rows less the 25 shown give a maximum of 75.
  GetNewVScrollBar_Max(ed());
  EXPECT_EQ(ctl().VScroll1.max, 75);
  EXPECT_EQ(ctl().VScroll2.min, -25);

  // More than 36 rows fit: 36 are shown.
  Window(900, 2000);
  EXPECT_EQ(view().intRowsShown, 36);
  // Shrinking below the cursor row moves the cursor up.
  int16_t cell = 300;
  // Cells count ten to a row, so cell 300 is column 0 of screen row 30. That row exists with 36
  // rows shown but not with 12, which forces the cursor to row 11, the last one left.
  MoveCursorToContact(ed(), cell);
  ctl().ScaleHeight = HeightForRows(ed(), 12);
  Form_Resize(ed());
  EXPECT_EQ(view().intRowsShown, 12);
  EXPECT_EQ(view().intCursorRow, 11);
  // Without the tab strip one more row may fit.
  ed().view.blnViewBookMark = false;
  ctl().ScaleHeight = 12 * 31 + ctl().HScroll1.height;
  Form_Resize(ed());
  EXPECT_EQ(view().intRowsShown, 12);
  EXPECT_FALSE(ctl().SSTab1.visible);
}

TEST_F(PanesTest, SplitDividesTheRows) {
  ed().ladder.intLadderLength = 200;
  Window(900, HeightForRows(ed(), 25));
  // -1 means split and 0 means one pane; WindowSplit applies the value. The odd row goes to the
  // lower pane, so 25 rows become 12 and 13.
  view().intWindowSplit[0] = -1;
  WindowSplit(ed());
  EXPECT_EQ(view().intPaneRows[0], 12);
  EXPECT_EQ(view().intPaneRows[1], 13);
  EXPECT_EQ(ctl().VScroll2.min, -12);
  EXPECT_EQ(view().intRowOffset2, -12);
  EXPECT_EQ(ctl().VScroll2.value, -12);
  EXPECT_TRUE(ctl().VScroll2.visible);
  EXPECT_TRUE(ctl().pbSplit2.visible);
  EXPECT_EQ(ctl().VScroll1.height, 12 * 31);
  EXPECT_EQ(ctl().pbSplit2.top, 12 * 31);
  EXPECT_EQ(ctl().VScroll2.top, 12 * 31 + ctl().pbSplit2.height);
  // Both panes begin at the same grid row.
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(Shown(12), 0);
  // Label 120 is the first cell of screen row 12, the top row of the lower pane. It sits 10 lower
  // than 12 rows of 31 because the split bar lies between the panes.
  EXPECT_EQ(ctl().lblCompNum[120].top, 12 * 31 + 10);
  EXPECT_EQ(ctl().VScroll1.largeChange, 11);
  EXPECT_EQ(ctl().VScroll2.largeChange, 12);

  // The lower pane scrolls alone; after the redraw the pane of the cursor
  // is the current one.
  SetVScroll2Value(ed(), 30);
  EXPECT_EQ(view().intRowOffset2, 30);
  EXPECT_EQ(Shown(12), 42);
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(ed().view.intCurPane, 1);
  // Cell 150 is screen row 15, below the 12 upper rows, so the lower pane becomes current and the
  // status row is 15 + 30 = 45.
  int16_t cell = 150;
  MoveCursorToContact(ed(), cell);
  EXPECT_EQ(ed().view.intCurPane, 2);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:45"));
  // The wheel delta sits in the high word, 120 to a notch, and a negative delta scrolls down. One
  // notch moves two rows, here from 30 to 32.
  MyVScroll2_Change(ed(), -120 << 16);
  EXPECT_EQ(view().intRowOffset2, 32);
  EXPECT_EQ(ed().view.intCurPane, 2);
  // The upper pane is already at its first row, so a notch up must leave its offset at 0.
  MyVScroll1_Change(ed(), 120 << 16);
  EXPECT_EQ(view().intRowOffset1, 0);

  // Off again.
  view().intWindowSplit[0] = 0;
  WindowSplit(ed());
  EXPECT_EQ(ed().view.intCurPane, 0);
  EXPECT_EQ(view().intPaneRows[0], 25);
  EXPECT_FALSE(ctl().VScroll2.visible);
  EXPECT_FALSE(ctl().pbSplit2.visible);
  EXPECT_EQ(ctl().lblCompNum[120].top, 12 * 31);
}

TEST_F(PanesTest, SelectPaneForRow) {
  view().intRowOffset1 = 5;
  view().intRowOffset2 = 40;
  view().intPaneRows[0] = 10;
  const struct {
    // Rows 9 and 10 test the border of a 10-row upper pane. Without a split, pane 0 and the first
    // offset apply even to row 20, past the upper pane's row count.
    int16_t split, row, pane, offset;
  } cases[] = {{-1, 9, 1, 5}, {-1, 10, 2, 40}, {-1, 0, 1, 5}, {-1, 35, 2, 40}, {0, 9, 0, 5}, {0, 20, 0, 5}};
  for (const auto& c : cases) {
    view().intWindowSplit[0] = c.split;
    int16_t row = c.row;
    SelectPaneForRow(ed(), row);
    EXPECT_EQ(ed().view.intCurPane, c.pane) << c.split << " " << c.row;
    EXPECT_EQ(view().intRowOffset, c.offset) << c.split << " " << c.row;
  }
}

TEST_F(PanesTest, SidewaysScrollMovesTheColumns) {
  Window(500, 400);
  PutOutput(ed(), 0, 'U', QStringLiteral("A comment row"), QStringLiteral("CMT"));
  PutOutput(ed(), 1, 'O', QStringLiteral("T1"), QStringLiteral("K10"));
  ed().ladder.intLadderLength = 3;
  int16_t first = 0;
  RealShow_VisualObject_InForm(ed(), first);
  EXPECT_EQ(ctl().imgConnectType_Contact[0].left, 45);
  EXPECT_EQ(ctl().lblCompNum_OCF[0].left, 45);
  // The first step shifts the images by 40, not by a full column of 59: contact 0 goes from 45 to
  // 5. The label of the 'U' comment row goes to 0 instead of 5.
  SetHScroll1Value(ed(), 1);
  EXPECT_EQ(ctl().lblStepNum[0].left, -40);
  EXPECT_EQ(ctl().imgConnectType_Contact[0].left, 5);
  EXPECT_EQ(ctl().lblCompNum_OCF[0].left, 0);
  EXPECT_EQ(ctl().lblKD_Fun_OCF[1].left, 635 - 40 + 64);
  SetHScroll1Value(ed(), 3);
  // At position 3 the shift is 2 * 59 + 45 = 163, so contact 5 moves from 340 to 177 and the
  // output picture from 635 to 472.
  const int o = 2 * 59 + 45;
  EXPECT_EQ(ctl().imgConnectType_Contact[5].left, 5 * 59 + 45 - o);
  EXPECT_EQ(ctl().imgConnectType_OCF[0].left, 635 - o);
  // A resize keeps the shift of the scroll position.
  Form_Resize(ed());
  EXPECT_EQ(ctl().imgConnectType_Contact[5].left, 5 * 59 + 45 - o);
  EXPECT_EQ(ctl().lblCompNum_OCF[1].left, 643 - o);
}

TEST_F(PanesTest, WheelScrollsThroughTheWholeGrid) {
  ed().ladder.intLadderLength = 8232;
  Window(900, HeightForRows(ed(), 30));
  ScrollBar_init(ed());
  const int max = 8232 - 30;
  ASSERT_EQ(ctl().VScroll1.max, max);
  int notches = 0;
  // The cap on notches ends the loop if scrolling stalls before the maximum, so the test fails
  // instead of hanging.
  while (ctl().VScroll1.value < max && notches < 10000) {
    MyVScroll1_Change(ed(), -120 << 16);
    ++notches;
  }
  // The maximum is 8202 and each notch moves two rows, so 4101 notches are needed. Adding 1 before
  // halving rounds up for an odd maximum.
  EXPECT_EQ(notches, (max + 1) / 2);
  EXPECT_EQ(view().intRowOffset1, max);
  EXPECT_EQ(Shown(29), 8231);
  MyVScroll1_Change(ed(), -120 << 16);  // at the end nothing moves
  EXPECT_EQ(ctl().VScroll1.value, max);
  // One notch up from one row before the end moves two rows.
  SetVScroll1Value(ed(), max - 1);
  // Only one row is left below this position, so the two-row step stops at the maximum. The notch
  // up from row 1 stops at 0 in the same way.
  MyVScroll1_Change(ed(), -120 << 16);
  EXPECT_EQ(ctl().VScroll1.value, max);
  MyVScroll1_Change(ed(), 120 << 16);
  EXPECT_EQ(ctl().VScroll1.value, max - 2);
  SetVScroll1Value(ed(), 1);
  MyVScroll1_Change(ed(), 120 << 16);
  EXPECT_EQ(ctl().VScroll1.value, 0);
}

TEST_F(PanesTest, KeysPageThroughTheWholeGrid) {
  ed().ladder.intLadderLength = 8232;
  for (int r = 0; r < 8232; r += 97) PutContact(ed(), 0, r, 'A', QStringLiteral("X0"));
  Window(900, HeightForRows(ed(), 30));
  ScrollBar_init(ed());
  int presses = 0;
  // The loop runs until the last grid row, 8231, is on the bottom screen row; the cap on presses
  // guards against an endless loop.
  while (view().intRowOffset1 + view().intPaneRows[0] - 1 < 8231 && presses < 1000) {
    NavigationKeyDown(ed(), 34, 0);
    ++presses;
  }
  // A page is 29 rows, one less than shown, so one row stays in view. 8202 rows divided by 29 and
  // rounded up give 283 presses, the last moving only 24 rows.
  EXPECT_EQ(presses, (8232 - 30 + 28) / 29);
  EXPECT_EQ(Shown(29), 8231);
  EXPECT_EQ(ctl().VScroll1.value, 8232 - 30);
  NavigationKeyDown(ed(), 34, 0);  // nothing more to show
  EXPECT_EQ(ctl().VScroll1.value, 8232 - 30);

  NavigationKeyDown(ed(), 36, 2);  // Ctrl+Home
  EXPECT_EQ(ctl().VScroll1.value, 0);
  EXPECT_EQ(view().intCursorCell, 0);
  NavigationKeyDown(ed(), 35, 2);  // Ctrl+End
  EXPECT_EQ(ctl().VScroll1.value, 8232 - 30);
  EXPECT_EQ(view().intCursorRow, 29);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:8231"));
  NavigationKeyDown(ed(), 33, 0);  // PageUp
  EXPECT_EQ(ctl().VScroll1.value, 8232 - 30 - 29);
  // Down on the last row of the ladder does nothing.
  NavigationKeyDown(ed(), 35, 2);
  NavigationKeyDown(ed(), 40, 0);
  EXPECT_EQ(ctl().VScroll1.value, 8232 - 30);
  EXPECT_EQ(view().intCursorRow, 29);
}

TEST_F(PanesTest, ThumbDragIsThrottled) {
  ed().ladder.intLadderLength = 500;
  Window(900, HeightForRows(ed(), 20));
  // A drag only marks a scroll as pending. The timer then applies the latest thumb value, so 77
  // takes effect and 40 is never drawn.
  ctl().VScroll1.value = 40;  // the thumb moves without a Change event
  VScroll1_Scroll(ed());
  EXPECT_TRUE(view().blnScrollPending);
  EXPECT_EQ(view().intRowOffset1, 0);
  ctl().VScroll1.value = 77;
  VScroll1_Scroll(ed());
  Timer2_Timer(ed());
  EXPECT_FALSE(view().blnScrollPending);
  EXPECT_EQ(view().intRowOffset1, 77);
}

TEST_F(PanesTest, ViewportServicesForTheGoToCommands) {
  LadderViewport vp;
  EXPECT_FALSE(GetLadderViewport(ed(), vp));  // no window loaded
  ed().ladder.intLadderLength = 300;
  Window(900, HeightForRows(ed(), 20));
  // The viewport is reported only once the window counts as loaded, so the flag is set before the
  // services are used.
  view().blnWindowLoaded = true;
  ScrollBar_init(ed());
  SetLadderVScroll(ed(), 0, 120);
  ASSERT_TRUE(GetLadderViewport(ed(), vp));
  EXPECT_EQ(vp.intWindowSplit, 0);
  EXPECT_EQ(vp.intRowsShown, 20);
  EXPECT_EQ(vp.intPaneRows0, 20);
  EXPECT_EQ(vp.vScroll1Value, 120);
  EXPECT_EQ(vp.vScroll1Max, 280);
  EXPECT_EQ(vp.intRowOffset, 120);
  // Column 4 of screen row 7 is cell 7 * 10 + 4 = 74, and with the pane at offset 120 the grid row
  // is 127.
  PlaceLadderCursor(ed(), 4, 7);
  EXPECT_EQ(view().intCursorCell, 74);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:127"));
  // Columns 0 to 9 are contacts; column 10 is the output column, so the cursor leaves the contact
  // cells and its row is kept in a field of its own.
  PlaceLadderCursor(ed(), 10, 3);
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorOcfRow, 3);
  view().intWindowSplit[0] = -1;
  WindowSplit(ed());
  // Pane 2 addresses the lower scroll bar, while pane 0 above addressed the bar of the undivided
  // view.
  SetLadderVScroll(ed(), 2, 50);
  ASSERT_TRUE(GetLadderViewport(ed(), vp));
  EXPECT_EQ(vp.intWindowSplit, -1);
  EXPECT_EQ(vp.vScroll2Value, 50);
  EXPECT_EQ(vp.intPaneRows0, 10);
}

}  // namespace
