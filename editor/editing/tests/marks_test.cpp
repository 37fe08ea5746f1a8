// Line and block marks: marking, painting, widening over compare contacts,
// deleting the marked area and overwriting with a block mark.
#include "editor/core/startup_state.h"
#include "editor/editing/marks.h"

#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowops.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/editing/undokinds.h"
#include "editor/translate/translate.h"

namespace {

using MarksTest = RowsTest;

// Drives the marks through the cursor: the first MarkLines or MarkBlock call fixes one corner at
// the cursor and the next call stretches the area to the new cursor position. Bounds and mode
// flags live in ed().ladder, and the painted cells carry -1 in their mark field. DeleteMarkArea
// and OverwriteWithMark then work on those bounds, which is why some tests write the bounds and a
// flag directly instead of moving the cursor. Grid snapshots taken around an edit show whether a
// refusal, an undo or a redo left exactly the expected rows.
TEST_F(MarksTest, LineMarkStartsExtendsAndPaintsWholeRows) {
  CursorAt(3, 4);
  MarkLines(ed());
  EXPECT_TRUE(ed().ladder.blnLineMark);
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 4);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 4);
  EXPECT_EQ(ed().ladder.intMarkColFrom, 0);
  EXPECT_EQ(ed().ladder.intMarkColTo, 10);
  // The second position lies above the first, yet the bounds come out ordered: rows 4 and 2 give
  // 2..4. Columns stay 0..10 wherever the cursor stands, because a line mark covers the whole row
  // with its output cell.
  CursorAt(5, 2);
  MarkLines(ed());
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 2);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 4);
  for (int r = 0; r < 7; ++r) {
    const int16_t want = (r >= 2 && r <= 4) ? -1 : 0;
    for (int c = 0; c < 10; ++c) EXPECT_EQ(cell(c, r).mark, want) << c << "," << r;
    EXPECT_EQ(out(r).mark, want) << r;
  }
  EXPECT_TRUE(MarkIsShown(ed()));
  ClearMark(ed());
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_FALSE(MarkIsShown(ed()));
  // The bounds keep their last values.
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 2);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 4);
}

TEST_F(MarksTest, BlockMarkOnCommentRowAndOutputCell) {
  PutOutput(ed(), 3, 'U', QStringLiteral("page"), QStringLiteral("CMT"));
  CursorAt(10, 3);
  MarkBlock(ed());
  EXPECT_TRUE(ed().ladder.blnBlockMark);
  // The cursor was sent to column 10, but a block started on a comment row covers column 0 only,
  // so the contact cell is painted and the output cell is not.
  EXPECT_EQ(ed().ladder.intMarkColFrom, 0);
  EXPECT_EQ(ed().ladder.intMarkColTo, 0);
  EXPECT_EQ(cell(0, 3).mark, -1);
  EXPECT_EQ(out(3).mark, 0);
  ClearMark(ed());

  CursorAt(10, 5);
  MarkBlock(ed());
  EXPECT_EQ(ed().ladder.intMarkColFrom, 10);
  EXPECT_EQ(ed().ladder.intMarkColTo, 10);
  EXPECT_EQ(out(5).mark, -1);
  // The block grows to the left as well: corners (10,5) and (7,6) give columns 7..10 and rows
  // 5..6.
  CursorAt(7, 6);
  MarkBlock(ed());
  EXPECT_EQ(ed().ladder.intMarkColFrom, 7);
  EXPECT_EQ(ed().ladder.intMarkColTo, 10);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 6);
  EXPECT_EQ(cell(8, 6).mark, -1);
}

TEST_F(MarksTest, StartingAnotherKindOrAfterApplyShows4335AndClears) {
  struct Case {
    const char* name;
    bool lineFirst;
    bool applied;
    bool lineSecond;
  };
  const Case cases[] = {
      {"block after line", true, false, false},
      {"line after block", false, false, true},
      {"line after applied line", true, true, true},
      {"block after applied block", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    CursorAt(2, 2);
    c.lineFirst ? MarkLines(ed()) : MarkBlock(ed());
    // Sets by hand the flag that an overwrite leaves behind, so that the second marking call meets
    // a used mark without a real overwrite.
    if (c.applied) ed().ladder.blnMarkApplied = true;
    CursorAt(4, 4);
    c.lineSecond ? MarkLines(ed()) : MarkBlock(ed());
    // The second call does not start a new mark. It reports the existing one and drops it with all
    // three flags, so a further marking call would be needed to begin again.
    EXPECT_EQ(Boxes(), QStringList{"There is a mark area exist."});
    EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
    EXPECT_FALSE(ed().ladder.blnLineMark);
    EXPECT_FALSE(ed().ladder.blnBlockMark);
    EXPECT_FALSE(ed().ladder.blnMarkApplied);
    EXPECT_FALSE(MarkIsShown(ed()));
  }
}

TEST_F(MarksTest, BlockWidensOverCompareContactsUntilStable) {
  ed().model.blnCompareContact = true;
  DrawLadder(ed(), R"(
X0 {D<> D10 K100000} . . . (Y0)
X1 X2 X3 X4 {>= D0 K10} . (Y1)
X5 X6 X7 X8 X9 X10 X11 {= D1 D2}
)");
  // Row 0: 32-bit contact in columns 1..5; row 1: 16-bit in 4..6; row 2:
  // 16-bit in 7..9.
  CursorAt(3, 1);
  // Row 1 has plain contacts in columns 0..3, and row 0 is not yet part of the block, so nothing
  // is cut and the mark stays one cell wide.
  MarkBlock(ed());
  EXPECT_EQ(ed().ladder.intMarkColFrom, 3);
  EXPECT_EQ(ed().ladder.intMarkColTo, 3);
  // The cursor on any cell of a compare contact stands on its head.
  CursorAt(3, 0);
  ASSERT_EQ(view().intCursorCol, 1);
  MarkBlock(ed());
  // Columns 1..3: column 3 of row 0 belongs to the contact of columns 1..5;
  // row 1 at column 5 then belongs to the one of columns 4..6.
  EXPECT_EQ(ed().ladder.intMarkColFrom, 1);
  // At 1..6 the widening has settled: the contacts in columns 1..5 of row 0 and 4..6 of row 1 both
  // lie wholly inside. The contact in row 2 plays no part, since that row is outside the block.
  EXPECT_EQ(ed().ladder.intMarkColTo, 6);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(cell(c, 1).mark, -1) << c;
  EXPECT_EQ(cell(0, 1).mark, 0);
  EXPECT_EQ(cell(7, 1).mark, 0);

  // Without compare contacts in the model the block is not widened.
  ClearMark(ed());
  // The flag governs the cursor too: with it off, position (3,0) is not moved to the head in
  // column 1, so both corners stay in column 3.
  ed().model.blnCompareContact = false;
  CursorAt(3, 1);
  MarkBlock(ed());
  CursorAt(3, 0);
  MarkBlock(ed());
  EXPECT_EQ(ed().ladder.intMarkColFrom, 3);
  EXPECT_EQ(ed().ladder.intMarkColTo, 3);
}

TEST_F(MarksTest, DeletingALineMarkMovesTheCursorUp) {
  for (int r = 0; r < 30; ++r) PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r));
  CursorAt(0, 5);
  MarkLines(ed());
  CursorAt(0, 7);
  MarkLines(ed());
  CursorAt(4, 12);
  // Rows 5..7 go, so X8 moves up to row 5 and X29 from row 29 to 26, and the length falls by three
  // to 37. The cursor follows its row from 12 to 9 and returns to column 0. The tests that undo a
  // deletion pass true as the second argument; here no undo follows.
  EXPECT_TRUE(DeleteMarkArea(ed(), false));
  EXPECT_EQ(cell(0, 5).component, "X8");
  EXPECT_EQ(cell(0, 26).component, "X29");
  EXPECT_EQ(cell(0, 27).code, 0);
  EXPECT_EQ(ed().ladder.intLadderLength, 37);
  EXPECT_EQ(view().intCursorRow, 9);
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_EQ(fwd_->pageUpdates, 1);
  EXPECT_TRUE(ed().doc.blnModified);
}

TEST_F(MarksTest, DeletingNearThePaneTopScrollsInsteadOfANegativeCursor) {
  ScrollTo(10);
  ed().ladder.intMarkRowFrom = 5;
  ed().ladder.intMarkRowTo = 9;
  ed().ladder.blnLineMark = true;
  CursorAt(0, 12);  // screen row 2
  DeleteMarkArea(ed(), false);
  // Five rows vanish above the cursor, so ladder row 12 becomes 7. Taking five from screen row 2
  // would give -3; the cursor stops at 0 and the missing three come off the scroll offset, 10 - 3
  // = 7. Offset plus cursor row still names the same ladder row.
  EXPECT_EQ(view().intCursorRow, 0);
  EXPECT_EQ(view().intRowOffset, 7);
}

TEST_F(MarksTest, DeletingRowsKeepsTheMinimumLadderLength) {
  ed().ladder.intLadderLength = ed().start.intRowsPerScreen;
  CursorAt(0, 0);
  MarkLines(ed());
  CursorAt(0, 3);
  MarkLines(ed());
  DeleteMarkArea(ed(), false);
  // Four rows were deleted from a ladder that was exactly one screen long, and the length does not
  // drop below that screen.
  EXPECT_EQ(ed().ladder.intLadderLength, ed().start.intRowsPerScreen);
}

TEST_F(MarksTest, UndoOfAFiveRowDeleteRestoresItsFiftyFiveRecords) {
  DrawLadder(ed(), R"(
X0 X1 (Y0)
X2 |X3 (Y1)
/X4 ~ [CMT note]
P:X5 {>= D0 K10} (Y2)
X6 - - (T0 K100)
X7 (Y3)
X8 (Y4)
)");
  // Fifty rows reach well past the drawing, so the comparison also covers the rows that move up on
  // the deletion and back down on the undo.
  const GridSnapshot before = Snapshot(ed(), 50);
  CursorAt(0, 1);
  MarkLines(ed());
  CursorAt(0, 5);
  MarkLines(ed());
  ASSERT_TRUE(DeleteMarkArea(ed(), true));
  // Each deleted row takes 11 records, ten contact cells and one output cell, so five rows give
  // 55. The group holds two more, hence 57.
  EXPECT_EQ(LastGroupRecords(), 57);
  EXPECT_EQ(cell(0, 1).component, "X8");
  const GridSnapshot after = Snapshot(ed(), 50);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 50), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 50), after);
}

TEST_F(MarksTest, CancelOfTheCapacityQuestionDeletesNothing) {
  ed().ladder.intLadderLength = 1200;
  for (int r = 0; r < 1100; ++r) PutContact(ed(), 1, r, 'A', QStringLiteral("M%1").arg(r));
  // An earlier edit in the history.
  ScrollTo(1000);
  CursorAt(1, 1005);
  // Leaves a real undo group behind, so that the negative group number at the end of the test
  // proves the history was emptied and not merely empty from the start.
  DeleteElementAtCursor(ed());
  ASSERT_GE(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, 0);
  ScrollTo(0);
  CursorAt(0, 0);
  const GridSnapshot before = Snapshot(ed(), 1200);
  ed().ladder.intMarkRowFrom = 0;
  ed().ladder.intMarkRowTo = 908;  // 909 rows: 2 + 11 x 909 records do not fit
  ed().ladder.blnLineMark = true;
  // The answer is queued before the call, because the box is answered from the script while
  // DeleteMarkArea runs.
  boxes_.Answer(msgbox::Cancel);
  EXPECT_FALSE(DeleteMarkArea(ed(), true));
  EXPECT_EQ(Boxes(), QStringList{"Can't Undo! Are you Sure?"});
  EXPECT_EQ(Snapshot(ed(), 1200), before);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_FALSE(MarkIsShown(ed()));

  // OK deletes without a record and leaves no older history behind.
  ed().ladder.blnLineMark = true;
  boxes_.boxes.clear();
  boxes_.Answer(msgbox::OK);
  EXPECT_TRUE(DeleteMarkArea(ed(), true));
  // With 909 rows gone, the contact of row 909 stands in row 0.
  EXPECT_EQ(cell(1, 0).component, "M909");
  EXPECT_LT(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, 0);
}

TEST_F(MarksTest, BlockClearEmptiesCellsAndUndoBringsThemBack) {
  DrawLadder(ed(), R"(
X0 X1 X2 X3 (Y0)
X4 X5 |X6 X7 (Y1)
)");
  const GridSnapshot before = Snapshot(ed(), 5);
  CursorAt(1, 0);
  MarkBlock(ed());
  CursorAt(2, 1);
  MarkBlock(ed());
  // Unlike a line mark, a block mark is cleared in place: no row or column closes the gap, so X7
  // stays at column 3. The vertical link between the two cells of column 2 has to go with them, or
  // row 0 would keep a line down to an empty cell.
  ASSERT_TRUE(DeleteMarkArea(ed(), true));
  for (int c = 1; c <= 2; ++c)
    for (int r = 0; r <= 1; ++r) {
      EXPECT_EQ(cell(c, r).code, 0);
      EXPECT_EQ(cell(c, r).downLink, 0);
      EXPECT_EQ(cell(c, r).mark, 0);
    }
  EXPECT_EQ(cell(3, 1).component, "X7");
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 5), before);
}

TEST_F(MarksTest, OverwriteRefusals) {
  struct Case {
    const char* name;
    int colFrom, colTo, cursorCol;
    const char* text;
    int icon;
  };
  // The first block includes output column 10, so it may only land in its own left column 2, and
  // the cursor is in 3. The second would need columns 8..10 and the third column 10, but contacts
  // end at column 9.
  const Case cases[] = {
      {"output block, cursor not aligned", 2, 10, 3,
       "Cursor must be aligned with the left side of the marked area if mark area including Output.",
       msgbox::Exclamation},
      {"three columns from column 8", 1, 3, 8, "The width of the target Area is not enough.", 0},
      {"cursor in the output cell", 1, 1, 10, "The width of the target Area is not enough.", 0},
  };
  PutContact(ed(), 1, 0, 'A', QStringLiteral("X0"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    const GridSnapshot before = Snapshot(ed(), 10);
    // Writing the bounds directly lets each case have its exact columns. The applied flag must be
    // reset as well, because a refused overwrite also leaves it set.
    ed().ladder.intMarkRowFrom = 0;
    ed().ladder.intMarkRowTo = 1;
    ed().ladder.intMarkColFrom = static_cast<int16_t>(c.colFrom);
    ed().ladder.intMarkColTo = static_cast<int16_t>(c.colTo);
    ed().ladder.blnBlockMark = true;
    ed().ladder.blnMarkApplied = false;
    CursorAt(c.cursorCol, 5);
    OverwriteWithMark(ed());
    EXPECT_EQ(Boxes(), QStringList{c.text});
    EXPECT_EQ(boxes_.boxes[0].Icon(), c.icon);
    EXPECT_EQ(Snapshot(ed(), 10), before);
    EXPECT_TRUE(ed().ladder.blnMarkApplied);
  }
  // With the block flag off, a line mark gets the hint to use a block mark, and no mark at all
  // gets the second message.
  ed().ladder.blnBlockMark = false;
  ed().ladder.blnLineMark = true;
  boxes_.boxes.clear();
  OverwriteWithMark(ed());
  ed().ladder.blnLineMark = false;
  OverwriteWithMark(ed());
  EXPECT_EQ(Boxes(), QStringList({"Using Block Mark (Alt-B) builds an area for Mark Overwrite (Alt-O).",
                                  "No valid marked area found"}));
}

TEST_F(MarksTest, OverwriteLinkPatternsAtTheBusBar) {
  DrawLadder(ed(), R"(
X0 X1 . . X10 X11
X2 X3 . . X12 X13
X4 X5 . . X14 X15
)");
  // A block from column 0 overwritten at column 3 is joined by a vertical
  // line in column 3.
  CursorAt(0, 0);
  MarkBlock(ed());
  CursorAt(1, 2);
  MarkBlock(ed());
  CursorAt(3, 10);
  OverwriteWithMark(ed());
  EXPECT_EQ(cell(3, 10).component, "X0");
  EXPECT_EQ(cell(4, 12).component, "X5");
  // Cells in column 0 are joined by the bus bar and need no links of their own. Away from it the
  // three rows must be tied together, so the top cell links down only, the middle one both ways
  // and the bottom one up only. Column 4, inside the copied block, gets no such line.
  EXPECT_EQ(cell(3, 10).upLink, 0);
  EXPECT_EQ(cell(3, 10).downLink, 2);
  EXPECT_EQ(cell(3, 11).upLink, 1);
  EXPECT_EQ(cell(3, 11).downLink, 2);
  EXPECT_EQ(cell(3, 12).upLink, 1);
  EXPECT_EQ(cell(3, 12).downLink, 0);
  EXPECT_EQ(cell(4, 11).upLink, 0);

  // A block from column 4 overwritten at column 0 keeps no vertical links
  // in column 0.
  ClearMark(ed());
  // Gives column 4 vertical links, so that there is something to drop when it lands in column 0,
  // where the bus bar already joins the rows.
  for (int r = 0; r < 3; ++r) PutBranch(ed(), 4, r);
  CursorAt(4, 0);
  MarkBlock(ed());
  CursorAt(5, 2);
  MarkBlock(ed());
  CursorAt(0, 20);
  OverwriteWithMark(ed());
  EXPECT_EQ(cell(0, 20).component, "X10");
  EXPECT_EQ(cell(1, 22).component, "X15");
  for (int r = 20; r <= 22; ++r) {
    EXPECT_EQ(cell(0, r).upLink, 0) << r;
    EXPECT_EQ(cell(0, r).downLink, 0) << r;
  }
}

TEST_F(MarksTest, OverlappingOverwriteCopiesTheBlockAsItStood) {
  DrawLadder(ed(), R"(
X0 X1 X2 . (Y0)
X3 X4 X5 . (Y1)
X6 X7 X8 . (Y2)
)");
  // Expected: the 3 x 3 block copied one row down and one column right.
  std::vector<QString> want(9);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) want[r * 3 + c] = cell(c, r).component;
  CursorAt(0, 0);
  MarkBlock(ed());
  CursorAt(2, 2);
  MarkBlock(ed());
  CursorAt(1, 1);
  OverwriteWithMark(ed());
  // Cell (1,1) held X4 and receives X0. A copy made cell by cell from the top left would then pass
  // X0 on to (2,2), where X4 belongs.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(cell(c + 1, r + 1).component, want[r * 3 + c]) << r << "," << c;
  EXPECT_EQ(cell(0, 0).component, "X0");
  // Applied: the mark can be used again, but not extended.
  EXPECT_TRUE(ed().ladder.blnMarkApplied);
}

TEST_F(MarksTest, AThreeByTwoOverwriteHasSixInnerRecordsAndUndoes) {
  DrawLadder(ed(), R"(
X0 X1 X2 (Y0)
X3 |X4 X5 (Y1)
. . . . X20 X21 X22
. . . . X23 X24 X25
)");
  const GridSnapshot before = Snapshot(ed(), 6);
  CursorAt(0, 0);
  MarkBlock(ed());
  CursorAt(2, 1);
  MarkBlock(ed());
  CursorAt(4, 2);
  OverwriteWithMark(ed());
  // Three columns by two rows give six cell records, and the group holds two more.
  EXPECT_EQ(LastGroupRecords(), 8);
  EXPECT_EQ(cell(4, 2).component, "X0");
  EXPECT_EQ(cell(6, 3).component, "X5");
  const GridSnapshot after = Snapshot(ed(), 6);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 6), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 6), after);
}

TEST_F(MarksTest, ALargeBlockOverwriteAsksTheCapacityQuestion) {
  ed().ladder.intLadderLength = 2100;
  // The remainder keeps the names within X0..X99, so row 1007 again holds X7.
  for (int r = 0; r < 1010; ++r) PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r % 100));
  ed().ladder.intMarkRowFrom = 0;
  ed().ladder.intMarkRowTo = 1009;  // 10 x 1010 cells = 101 x 100
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 9;
  ed().ladder.blnBlockMark = true;
  ScrollTo(1050);
  CursorAt(0, 1050);
  const GridSnapshot before = Snapshot(ed(), 2100);
  // The block alone needs 10 x 1010 = 10,100 cell records, more than the undo ring takes, so the
  // question comes before any cell is written.
  boxes_.Answer(msgbox::Cancel);
  OverwriteWithMark(ed());
  EXPECT_EQ(Boxes(), QStringList{"Can't Undo! Are you Sure?"});
  EXPECT_EQ(Snapshot(ed(), 2100), before);

  // Cancel leaves the block mark in force here, so the second call needs no new marking. This
  // differs from DeleteMarkArea, where Cancel drops the mark.
  boxes_.Answer(msgbox::OK);
  OverwriteWithMark(ed());
  EXPECT_EQ(cell(0, 1050 + 7).component, "X7");
  EXPECT_LT(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, 0);
}

TEST_F(MarksTest, CommentRowsInAnOverwrite) {
  DrawLadder(ed(), R"(
X0 X1 (Y0)
[CMT remark]
X2 X3 (Y1)
. . . . . . . . . . [CMT keep]
X9 (Y9)
)");
  // Rows 0..1 with the output column onto rows 3..4: the comment row lands
  // on the non-comment row 4 as a whole row, row 0 is skipped on comment
  // row 3.
  CursorAt(0, 0);
  MarkBlock(ed());
  CursorAt(10, 1);
  MarkBlock(ed());
  // Guards the setup: a block started on a comment row covers column 0 only, while one extended
  // onto it from row 0 must reach the output column for the comment to be carried along.
  ASSERT_EQ(ed().ladder.intMarkColTo, 10);
  CursorAt(0, 3);
  OverwriteWithMark(ed());
  EXPECT_EQ(out(3).operand, "keep");
  EXPECT_EQ(cell(0, 3).code, 0);
  EXPECT_EQ(out(4).instruction, "CMT");
  EXPECT_EQ(out(4).operand, "remark");
  // The whole row is replaced, contacts included: X9 disappears and column 0 takes the code of the
  // source comment row.
  EXPECT_EQ(cell(0, 4).code, ed().ladder.udtContactCells[0][1].code);
  EXPECT_EQ(cell(0, 4).component, "");
}

TEST_F(MarksTest, AnOverwriteThatWouldLeaveTheLadderIsRefused) {
  ed().ladder.intLadderLength = kLadderRowLimit;
  ed().ladder.intMarkRowFrom = 0;
  ed().ladder.intMarkRowTo = 9;
  ed().ladder.intMarkColFrom = 0;
  ed().ladder.intMarkColTo = 1;
  ed().ladder.blnBlockMark = true;
  ScrollTo(8300);
  // The target row is derived from the offset the window really took after scrolling. The check
  // below makes sure that the last of the ten marked rows would fall outside the grid.
  const int row = view().intRowOffset + 19;
  ASSERT_GE(row + 9, kLadderRowLimit);
  CursorAt(0, row);
  OverwriteWithMark(ed());
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  // A refused overwrite leaves no undo group.
  EXPECT_EQ(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, -1);
}

TEST_F(MarksTest, AnOverwriteBeyondTheLastRowLengthensTheLadder) {
  DrawLadder(ed(), "X0 X1 (Y0)\nX2 X3 (Y1)");
  // Makes row 19 the last row, so the second row of the block lands on row 20, one past the end.
  // Rows 0..20 are 21 rows, and the spare row makes 22.
  ed().ladder.intLadderLength = 20;
  CursorAt(0, 0);
  MarkBlock(ed());
  CursorAt(1, 1);
  MarkBlock(ed());
  CursorAt(0, 19);
  OverwriteWithMark(ed());
  EXPECT_EQ(cell(1, 20).component, "X3");
  // The written rows are in use, with a spare row after them.
  EXPECT_EQ(ed().ladder.intLadderLength, 22);
}

TEST_F(MarksTest, TranslationAfterABlockClearFollowsTheLadder) {
  DrawLadder(ed(), "X0 X1 X2 ~ (Y0)");
  ParseLadder(ed());
  const QStringList before = IlLines(ed());
  ASSERT_EQ(before, QStringList({"LD     X0", "AND    X1", "AND    X2", "OUT    Y0 "}));
  CursorAt(1, 0);
  MarkBlock(ed());
  DeleteMarkArea(ed(), true);
  EXPECT_EQ(cell(1, 0).code, 0);
  // The list is translated from the grid afresh after the undo, so it can match the first one only
  // if X1 is back in its cell.
  Undo(ed());
  boxes_.boxes.clear();
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "AND    X1", "AND    X2", "OUT    Y0 "}));
}

}  // namespace
