// Row operations: opening and removing rows, the Enter key, Delete on the
// cursor's element, the refresh after a menu row command, fast entry and
// the name labels after a nickname change.
#include "editor/core/startup_state.h"
#include "editor/editing/rowops.h"

#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/translate.h"

namespace {

using RowOpsTest = RowsTest;

// The vertical line left of X3 joins rows 0 and 1. When two rows are opened between them, the new
// cells in column 1 and the new outputs must carry both links (1 up, 2 down), or the branch would
// be cut. Column 2 has no line there, so its new cells stay unlinked.
TEST_F(RowOpsTest, OpenedRowsCarryAVerticalLineThatRunsOn) {
  DrawLadder(ed(), R"(
X0 X1 (Y0)
|X2 |X3 |(Y1)
)");
  const int16_t length = ed().ladder.intLadderLength;
  ASSERT_TRUE(InsertRows(ed(), 0, 1, 2, false));
  EXPECT_EQ(ed().ladder.intLadderLength, length + 2);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(cell(1, r).code, 0);
    EXPECT_EQ(cell(1, r).upLink, 1) << r;
    EXPECT_EQ(cell(1, r).downLink, 2) << r;
    EXPECT_EQ(out(r).upLink, 1) << r;
    EXPECT_EQ(out(r).downLink, 2) << r;
    EXPECT_EQ(cell(2, r).upLink, 0) << r;
  }
  // X3 moved from row 1 to row 3 with its link up, and X1 in row 0 keeps its link down, so the
  // line is still joined at both ends of the gap.
  EXPECT_EQ(cell(1, 3).component, "X3");
  EXPECT_EQ(cell(1, 3).upLink, 1);
  EXPECT_EQ(cell(1, 0).downLink, 2);
}

// Marked rows 10 and 11 shift with the rows they name. Two rows inserted at row 3, or at row 10
// itself, push the mark to 12; two rows removed at row 3 pull it back to 8. Changes at row 15 lie
// below the mark and leave it alone.
TEST_F(RowOpsTest, AMarkFollowsRowsInsertedOrRemovedAboveIt) {
  struct Case {
    const char* name;
    bool insert;
    int row;
    int wantFrom;
  };
  const Case cases[] = {
      {"insert above", true, 3, 12},
      {"insert at the mark's first row", true, 10, 12},
      {"insert below", true, 15, 10},
      {"remove above", false, 3, 8},
      {"remove below", false, 15, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set afresh for each case, because the case before may have moved the mark.
    ed().ladder.intMarkRowFrom = 10;
    ed().ladder.intMarkRowTo = 11;
    ed().ladder.blnLineMark = true;
    if (c.insert) InsertRows(ed(), 0, static_cast<int16_t>(c.row), 2, false);
    else RemoveRows(ed(), static_cast<int16_t>(c.row), 2);
    EXPECT_EQ(ed().ladder.intMarkRowFrom, c.wantFrom);
    EXPECT_EQ(ed().ladder.intMarkRowTo, c.wantFrom + 1);
  }
}

// At the minimum length a removal cannot shorten the ladder, so the rows below move up and empty
// rows fill the end. With three rows removed at row 2, X5 lands in row 2, and the last three rows
// must not keep their old contacts.
TEST_F(RowOpsTest, RemovingRowsKeepsTheMinimumLengthAndEmptiesTheEnd) {
  ed().ladder.intLadderLength = ed().start.intRowsPerScreen;
  for (int r = 0; r < ed().start.intRowsPerScreen; ++r) PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r));
  RemoveRows(ed(), 2, 3);
  EXPECT_EQ(ed().ladder.intLadderLength, ed().start.intRowsPerScreen);
  EXPECT_EQ(cell(0, 2).component, "X5");
  const int length = ed().start.intRowsPerScreen;
  for (int r = length - 3; r < length; ++r) EXPECT_EQ(cell(0, r).code, 0) << r;
}

// The ladder starts one row short of the limit. Two more rows would pass it and are refused; one
// more ends exactly at the limit and is accepted. The check has to come before the shift, because
// X7 in the last ladder row would otherwise be pushed past the last permitted row.
TEST_F(RowOpsTest, RowsThatWouldLeaveTheGridAreRefusedBeforeAnyShift) {
  ed().ladder.intLadderLength = kLadderRowLimit - 1;
  PutContact(ed(), 0, kLadderRowLimit - 2, 'A', QStringLiteral("X7"));
  const GridSnapshot before = Snapshot(ed(), kLadderRows);
  EXPECT_FALSE(InsertRows(ed(), 0, 5, 2, true));
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(Snapshot(ed(), kLadderRows), before);
  // A group of -1 in the slot before the position means that the refused insert wrote no undo
  // record.
  EXPECT_EQ(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, -1);
  EXPECT_TRUE(InsertRows(ed(), 0, 5, 1, true));
  EXPECT_EQ(cell(0, kLadderRowLimit - 1).component, "X7");
}

TEST_F(RowOpsTest, InsertAndDeleteRowsUndoAndRedo) {
  DrawLadder(ed(), R"(
X0 (Y0)
X1 (Y1)
X2 (Y2)
)");
  const GridSnapshot before = Snapshot(ed(), 10);
  ASSERT_TRUE(InsertRows(ed(), 3, 1, 2, true));
  EXPECT_EQ(cell(0, 3).component, "X1");
  const GridSnapshot inserted = Snapshot(ed(), 10);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), inserted);

  // The rows now read X0, empty, empty, X1, X2, so deleting the first two leaves one empty row
  // above X1.
  ASSERT_TRUE(DeleteRows(ed(), 0, 2, true));
  // Two records frame the group and each deleted row adds eleven, ten contact cells and one
  // output: 2 + 2 * 11 = 24.
  EXPECT_EQ(LastGroupRecords(), 2 + 22);
  EXPECT_EQ(cell(0, 0).code, 0);  // the first opened row
  EXPECT_EQ(cell(0, 1).component, "X1");
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), inserted);
}

// At eleven records a row plus two, 909 rows need 10001 records and 908 need 9990. The larger
// group does not fit the undo ring, so the user is asked first, and Cancel makes DeleteRows return
// false before a row is touched.
TEST_F(RowOpsTest, ADeleteLargerThanTheRingAsksFirst) {
  ed().ladder.intLadderLength = 1500;
  for (int r = 0; r < 1400; ++r) PutContact(ed(), 2, r, 'A', QStringLiteral("M%1").arg(r));
  const GridSnapshot before = Snapshot(ed(), 1500);
  // The scripted answer has to be queued before the call that opens the box.
  boxes_.Answer(msgbox::Cancel);
  EXPECT_FALSE(DeleteRows(ed(), 0, 909, true));
  EXPECT_EQ(Boxes(), QStringList{"Can't Undo! Are you Sure?"});
  EXPECT_EQ(Snapshot(ed(), 1500), before);

  // 908 rows fit: recorded without a question.
  boxes_.boxes.clear();
  EXPECT_TRUE(DeleteRows(ed(), 0, 908, true));
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(LastGroupRecords(), 2 + 11 * 908);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 1500), before);
}

// Rows count from 0, so a start at intLadderLength is the first row past the end. That start, a
// negative start and a count of 0 each return false and leave the grid as it was.
TEST_F(RowOpsTest, DeleteRowsOutsideTheLadderChangesNothing) {
  DrawLadder(ed(), "X0 (Y0)\nX1 (Y1)");
  const GridSnapshot before = Snapshot(ed(), 50);
  EXPECT_FALSE(DeleteRows(ed(), -1, 1, true));
  EXPECT_FALSE(DeleteRows(ed(), ed().ladder.intLadderLength, 1, true));
  EXPECT_FALSE(DeleteRows(ed(), 0, 0, true));
  EXPECT_EQ(Snapshot(ed(), 50), before);
}

// In row 0 the new row goes above, and the cursor stays with X0, which is now in row 1. From row 2
// the new row goes below, and the cursor moves down into it. Both times the cursor ends in column
// 0.
TEST_F(RowOpsTest, EnterOnTheFirstRowInsertsAboveAndBelowOtherwise) {
  DrawLadder(ed(), R"(
X0 (Y0)
X1 (Y1)
X2 (Y2)
)");
  CursorAt(2, 0);
  InsertRowBelowCursor(ed());
  EXPECT_EQ(cell(0, 0).code, 0);
  EXPECT_EQ(cell(0, 1).component, "X0");
  EXPECT_EQ(view().intCursorRow, 1);
  EXPECT_EQ(view().intCursorCol, 0);

  CursorAt(4, 2);  // X1
  InsertRowBelowCursor(ed());
  EXPECT_EQ(cell(0, 2).component, "X1");
  EXPECT_EQ(cell(0, 3).code, 0);
  EXPECT_EQ(cell(0, 4).component, "X2");
  EXPECT_EQ(view().intCursorRow, 3);
  EXPECT_TRUE(ed().doc.blnModified);
}

// The pane shows 20 rows, so a row inserted below screen row 19 would be out of sight. The view
// scrolls by one and the cursor keeps its screen row: offset 1 + screen row 19 = ladder row 20,
// the new empty row.
TEST_F(RowOpsTest, EnterOnTheLastPaneRowScrollsByOneRow) {
  DrawLadder(ed(), "X0 (Y0)");
  ed().ladder.intLadderLength = 60;
  // The length was set by hand, so the scroll bar's maximum must be brought up to date before the
  // view can be expected to scroll.
  GetNewVScrollBar_Max(ed());
  PutContact(ed(), 0, 19, 'A', QStringLiteral("X19"));
  PutContact(ed(), 0, 20, 'A', QStringLiteral("X20"));
  CursorAt(3, 19);
  ASSERT_EQ(view().intCursorRow, 19);
  InsertRowBelowCursor(ed());
  EXPECT_EQ(view().intRowOffset, 1);
  EXPECT_EQ(view().intCursorRow, 19);
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_EQ(cell(0, 20).code, 0);
  EXPECT_EQ(cell(0, 21).component, "X20");
}

TEST_F(RowOpsTest, EnterWithAFullLadderSaysOverRange) {
  ed().ladder.intLadderLength = kLadderRowLimit;
  CursorAt(0, 3);
  InsertRowBelowCursor(ed());
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(ed().ladder.intLadderLength, kLadderRowLimit);
}

// Cursor columns 0 to 9 are contact cells and column 10 is the row's output. The deletions that do
// nothing or are refused come first, while the grid still equals the first snapshot and the undo
// ring is still empty.
TEST_F(RowOpsTest, DeleteAtTheCursor) {
  DrawLadder(ed(), R"(
X0 J:4 (Y0)
X1 >J:4
X2 X3 [SET M5]
. . . . . . . . . . [CMT comment]
)");
  // The contact cells of the comment row are filled so that the check for an emptied row has
  // something to see.
  for (int c = 0; c < 10; ++c) cell(c, 3).code = 'H';
  SetCompNickname(ed(), QStringLiteral("X0"), QStringLiteral("start"));
  const GridSnapshot before = Snapshot(ed(), 6);

  // An empty cell and a jump-tag half do nothing.
  CursorAt(5, 0);
  DeleteElementAtCursor(ed());
  CursorAt(1, 0);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(Snapshot(ed(), 6), before);
  EXPECT_EQ(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, -1);

  // A jump-tag output: 8754.
  CursorAt(10, 1);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(Boxes(), QStringList{"The Jump Tag doesn't be changed!"});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(Snapshot(ed(), 6), before);

  // A contact: deleted with undo; its only use gone, the nickname goes too.
  CursorAt(0, 0);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(cell(0, 0).code, 0);
  EXPECT_EQ(cell(0, 0).component, "");
  // X0 is used once in this ladder, so after its deletion a lookup by nickname finds no component.
  EXPECT_EQ(FindCompByNickname(ed(), QStringLiteral("start")), "");
  Undo(ed());
  EXPECT_EQ(cell(0, 0).component, "X0");

  // A comment row's output empties the whole row; undo brings back the
  // output cell.
  CursorAt(10, 3);
  DeleteElementAtCursor(ed());
  for (int c = 0; c < 10; ++c) EXPECT_EQ(cell(c, 3).code, 0);
  EXPECT_EQ(out(3).code, 0);
  EXPECT_EQ(out(3).operand, "");
  EXPECT_EQ(out(3).instruction, "");
  Undo(ed());
  EXPECT_EQ(out(3).instruction, "CMT");
  EXPECT_EQ(out(3).operand, "comment");

  // An output cell keeps its links.
  out(2).upLink = 1;
  CursorAt(10, 2);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(out(2).code, 0);
  EXPECT_EQ(out(2).upLink, 1);
}

// X0 stands in columns 0 and 1. After the second is deleted the first still uses the name, so the
// nickname has to survive; it goes with the last use.
TEST_F(RowOpsTest, DeletingOneOfTwoUsesKeepsTheNickname) {
  DrawLadder(ed(), "X0 X0 (Y0)");
  SetCompNickname(ed(), QStringLiteral("X0"), QStringLiteral("start"));
  CursorAt(1, 0);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(FindCompByNickname(ed(), QStringLiteral("start")), "X0");
}

// Both cells of row 1 start with a line up to row 0. Deleting X2 in column 0 clears its link as
// well, while deleting X3 in column 1 empties the cell and leaves the line standing.
TEST_F(RowOpsTest, DeleteInColumnZeroDropsTheLinks) {
  DrawLadder(ed(), "X0 X1 (Y0)\n|X2 |X3 (Y1)");
  CursorAt(0, 1);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(cell(0, 1).upLink, 0);
  CursorAt(1, 1);
  DeleteElementAtCursor(ed());
  EXPECT_EQ(cell(1, 1).upLink, 1);
}

// Row 4 has a CMT output, so the cursor is sent from column 3 to column 10 and no longer counts as
// being in a contact. Row 5 has none, and there the cursor stays among the contacts.
TEST_F(RowOpsTest, AfterRowInsertOnACommentRowTheCursorGoesToTheOutput) {
  PutOutput(ed(), 4, 'U', QStringLiteral("note"), QStringLiteral("CMT"));
  CursorAt(3, 4);
  AfterRowInsertDelete(ed());
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorCol, 10);
  EXPECT_TRUE(ed().doc.blnModified);
  CursorAt(3, 5);
  AfterRowInsertDelete(ed());
  EXPECT_TRUE(view().blnCursorInContact);
}

// A number is missing when a contact has no text or an output has no operand. A bare device letter
// such as "T" also counts as missing, while a plain line needs no number.
TEST_F(RowOpsTest, MissingNumbersOfAPage) {
  struct Case {
    const char* name;
    std::function<void(Editor&)> put;
    bool missing;
  };
  const Case cases[] = {
      {"contact without text", [](Editor& e) { PutContact(e, 3, 5, 'P', QString()); }, true},
      {"contact with text", [](Editor& e) { PutContact(e, 3, 5, 'P', QStringLiteral("X1")); }, false},
      {"line", [](Editor& e) { PutContact(e, 3, 5, 'H', QString()); }, false},
      {"coil without operand", [](Editor& e) { PutOutput(e, 5, 'O', QString(), QString()); }, true},
      {"timer without number", [](Editor& e) { PutOutput(e, 5, 'O', QStringLiteral("T"), QString()); }, true},
      {"coil", [](Editor& e) { PutOutput(e, 5, 'O', QStringLiteral("Y0"), QString()); }, false},
      {"function", [](Editor& e) { PutOutput(e, 5, 'U', QString(), QStringLiteral("Function")); }, true},
      {"empty function", [](Editor& e) { PutOutput(e, 5, 'U', QString(), QString()); }, true},
      {"SET without operand", [](Editor& e) { PutOutput(e, 5, 'U', QString(), QStringLiteral("SET")); }, true},
      {"PLF with operand", [](Editor& e) { PutOutput(e, 5, 'U', QStringLiteral("M1"), QStringLiteral("PLF")); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The grid is cleared for each case, or an element left by the case before could decide the
    // result.
    ClearLadderGrid(ed(), false);
    c.put(ed());
    EXPECT_EQ(PageHasMissingNumbers(ed(), 0, 10), c.missing);
    // The element is in row 5, so a page that starts at row 6 must not report it.
    EXPECT_FALSE(PageHasMissingNumbers(ed(), 6, 10));
  }
}

TEST_F(RowOpsTest, FastEntryWithoutMissingNumbersSaysOKAtOnce) {
  DrawLadder(ed(), "X0 (Y0)");
  ed().view.blnFastEntry = true;
  FastEntry(ed());
  EXPECT_EQ(Boxes(), QStringList{"Quick Input mode of Component Number Edit is OK."});
  EXPECT_EQ(view().intRowOffset, 0);
  EXPECT_TRUE(fwd_->dialogs.isEmpty());
}

// The dialog names give screen positions. Contact index 24 is screen row 2 * 10 + column 4, and
// output 3 is ladder row 41 less the offset 38.
TEST_F(RowOpsTest, FastEntryPagesShareOneRowAndOpenEachDialog) {
  ed().ladder.intLadderLength = 60;
  GetNewVScrollBar_Max(ed());
  PutContact(ed(), 4, 40, 'A', QString());
  PutOutput(ed(), 41, 'O', QStringLiteral("C"), QString());
  ed().view.blnFastEntry = true;
  int16_t offsetAtDialog = -1;
  fwd_->onDialog = [&](Editor& e) {
    offsetAtDialog = e.view.intRowOffset;
    // The cursor row counts from the top of the pane, so the offset is added to reach the ladder
    // row: 38 + 2 = 40.
    const int row = e.view.intRowOffset + e.view.intCursorRow;
    if (e.view.blnCursorInContact) e.ladder.udtContactCells[e.view.intCursorCol][row].component = "X9";
    else e.ladder.udtOcfCells[row].operand = "C5";
  };
  FastEntry(ed());
  // Pages start at 0, 19, 38: row 40 is on screen row 2 of the page at 38.
  EXPECT_EQ(offsetAtDialog, 38);
  EXPECT_EQ(fwd_->dialogs, QStringList({"C24", "O3"}));
  EXPECT_EQ(cell(4, 40).component, "X9");
  EXPECT_EQ(out(41).operand, "C5");
  EXPECT_EQ(Boxes(), QStringList{"Quick Input mode of Component Number Edit is OK."});
}

// Two contacts in row 2 lack a number. The first dialog clears blnFastEntry, as a cancel does, so
// the walk stops before opening the second (C21), and the closing message says quit instead of OK.
TEST_F(RowOpsTest, CancelInAFastEntryDialogEndsTheWalk) {
  PutContact(ed(), 0, 2, 'B', QString());
  PutContact(ed(), 1, 2, 'B', QString());
  ed().view.blnFastEntry = true;
  fwd_->onDialog = [](Editor& e) { e.view.blnFastEntry = false; };
  FastEntry(ed());
  EXPECT_EQ(fwd_->dialogs, QStringList{"C20"});
  EXPECT_EQ(Boxes(), QStringList{"Quit Quick Input mode of Component Number Edit."});
}

// A name takes two labels. For contacts the second line is 360 labels after the first, for outputs
// 36 after. The labels to change are found by the component number shown at the same index, so
// index 35 with X2 is not touched.
TEST_F(RowOpsTest, NameLabelsFollowANewNickname) {
  ed().view.blnFlagComment = true;
  LayOutWindow(ed(), 1000, HeightForRows(ed(), 10));
  ctl().lblCompNum[12].caption = "X1";
  ctl().lblCompNum[35].caption = "X2";
  ctl().lblCompNum_OCF[4].caption = "X1";
  RefreshNameLabels(ed(), QStringLiteral("X1"), QStringLiteral("MotorStart"));
  QString line1, line2;
  SplitText8Cols(QStringLiteral("MotorStart"), line1, line2);
  EXPECT_EQ(ctl().lblCompName[12].caption, line1);
  EXPECT_EQ(ctl().lblCompName[12 + 360].caption, line2);
  EXPECT_EQ(ctl().lblCompName_OCF[4].caption, line1);
  EXPECT_EQ(ctl().lblCompName_OCF[4 + 36].caption, line2);
  EXPECT_NE(ctl().lblCompName[35].caption, line1);

  // With the comment display off the refresh must leave the labels alone. "Other" fits on one line
  // of eight columns, so an unwanted refresh would show up as the whole word.
  ed().view.blnFlagComment = false;
  RefreshNameLabels(ed(), QStringLiteral("X2"), QStringLiteral("Other"));
  EXPECT_NE(ctl().lblCompName[35].caption, QStringLiteral("Other"));
}

}  // namespace
