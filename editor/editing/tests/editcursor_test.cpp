// Edit state and cursor movement: the two edit modes, moves at the edges of
// the ladder and the pane, compare contacts as one cursor stop and the
// spare row at the end of the ladder.
#include "editor/editing/editcursor.h"

#include "editor/core/ladder.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/entryfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"

TEST_F(EntryTest, ModeSwitchesComplementTheFlags) {
  ed().view.blnEditModes = {true, false};
  ToggleInsertMode(ed());
  EXPECT_FALSE(ed().view.blnEditModes[0]);
  EXPECT_TRUE(ed().edit.blnInsertModeChanged);
  EXPECT_FALSE(InInsertMode(ed()));
  ToggleInsertMode(ed());
  EXPECT_TRUE(ed().view.blnEditModes[0]);
  ToggleQuickMode(ed());
  EXPECT_TRUE(ed().view.blnEditModes[1]);
  EXPECT_TRUE(ed().edit.blnEntryModeChanged);
  EXPECT_TRUE(InQuickMode(ed()));
}

TEST_F(EntryTest, MovesAtTheEdgesDoNothing) {
  ed().ladder.intLadderLength = 5;
  CursorAt(3, 0);
  CursorUp(ed(), 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 0));
  EXPECT_EQ(view().ctl.VScroll1.value, 0);
  CursorHome(ed());
  CursorLeft(ed());
  EXPECT_EQ(Cursor(), std::make_pair(0, 0));
  // The last row of the ladder: Down does nothing.
  CursorAt(3, 4);
  CursorDown(ed(), 1);
  EXPECT_EQ(Cursor(), std::make_pair(3, 4));
  CursorEnd(ed());
  EXPECT_EQ(Cursor(), std::make_pair(10, 4));
  CursorRight(ed());
  EXPECT_EQ(Cursor(), std::make_pair(10, 4));
  CursorLeft(ed());
  EXPECT_EQ(Cursor(), std::make_pair(9, 4));
}

TEST_F(EntryTest, CompareContactIsOneCursorStop) {
  DrawLadder(ed(), QStringLiteral(". . . . . . . {>= D0 K1}\n. . . . . . {= D0 K2} X1\n. . . {D= D0 K3} X2"));
  CursorAt(7, 0);
  CursorRight(ed());
  EXPECT_EQ(Cursor(), std::make_pair(10, 0));  // 7 + 3 = 10
  CursorAt(6, 1);
  CursorRight(ed());
  EXPECT_EQ(Cursor(), std::make_pair(9, 1));
  CursorLeft(ed());
  EXPECT_EQ(Cursor(), std::make_pair(6, 1));  // the head of the contact before
  CursorAt(3, 2);
  CursorRight(ed());
  EXPECT_EQ(Cursor(), std::make_pair(8, 2));  // five cells
}

TEST_F(EntryTest, CtrlEndGrowsAShortLadderToThePane) {
  ed().ladder.intLadderLength = 5;
  CursorAt(2, 1);
  CursorEndOfLadder(ed());
  EXPECT_EQ(view().intCursorRow, 19);
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_EQ(ed().ladder.intLadderLength, 20);
}

TEST_F(EntryTest, SpareRowFollowsTheLastUsedRow) {
  ed().ladder.intLadderLength = 3;
  cell(4, 2).upLink = 1;  // only a vertical link: the row is used
  cell(4, 1).downLink = 2;
  EXPECT_TRUE(RowHasContent(ed(), 2));
  CursorAt(0, 0);
  CursorDown(ed(), 1);
  EXPECT_EQ(ed().ladder.intLadderLength, 4);
  EXPECT_EQ(Cursor(), std::make_pair(0, 1));
  // At the grid's limit every further move says so and adds nothing.
  ed().ladder.intLadderLength = kLadderRowLimit;
  EnsureSpareRow(ed());
  EnsureSpareRow(ed());
  EXPECT_EQ(Boxes(), QStringList(2, GetResText(kTextOverRange)));
  EXPECT_EQ(ed().ladder.intLadderLength, kLadderRowLimit);
}
