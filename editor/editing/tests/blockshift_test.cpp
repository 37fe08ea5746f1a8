// Shifting a block mark one column left or right.
#include "editor/editing/blockshift.h"

#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/tests/rowsfixture.h"

namespace {

// Shifts block marks by one column on small drawn ladders and checks the cells, their links, the
// mark's new columns and, in several tests, undo and redo. A test draws the grid, marks a
// rectangle through Block, shifts it, then reads single cells or compares snapshots; the refusal
// test sets the mark fields directly instead. Contacts lie in columns 0 to 9 and the output in
// column 10, which a shifted block may not include.
class BlockShiftTest : public RowsTest {
 protected:
  // MarkBlock runs at two opposite corners, and a mark left from before is cleared first so that
  // the first corner starts a new block.
  void Block(int colFrom, int rowFrom, int colTo, int rowTo) {
    ClearMark(ed());
    CursorAt(colFrom, rowFrom);
    MarkBlock(ed());
    CursorAt(colTo, rowTo);
    MarkBlock(ed());
  }
};

TEST_F(BlockShiftTest, RefusalsAndBlocksThatCannotMove) {
  // A null text means the shift is refused without a message, as happens at either edge of the
  // contact columns.
  struct Case {
    const char* name;
    bool line, block;
    int colFrom, colTo;
    bool left;
    const char* text;
  };
  const Case cases[] = {
      {"left without a mark", false, false, 0, 0, true, "No valid marked area found"},
      {"right without a mark", false, false, 0, 0, false, "No valid marked area found"},
      {"left with a line mark", true, false, 0, 10, true,
       "Using Block Mark (Alt-B) builds a mark block for moving left (Alt-Left)."},
      {"right with a line mark", true, false, 0, 10, false,
       "Using Block Mark (Alt-B) builds a mark area for moving right (Alt-Right)."},
      {"left with output cells", false, true, 8, 10, true,
       "It can't include Output in a mark area for moving left (Alt-Left)."},
      {"right with output cells", false, true, 8, 10, false,
       "It can't include Output in a mark area for moving right (Alt-Right)."},
      {"left at column 0", false, true, 0, 2, true, nullptr},
      {"right ending at column 9", false, true, 7, 9, false, nullptr},
  };
  DrawLadder(ed(), "X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 (Y0)");
  const GridSnapshot before = Snapshot(ed(), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.boxes.clear();
    ed().doc.blnModified = false;
    ed().ladder.blnLineMark = c.line;
    ed().ladder.blnBlockMark = c.block;
    ed().ladder.blnMarkApplied = false;
    ed().ladder.intMarkRowFrom = ed().ladder.intMarkRowTo = 0;
    ed().ladder.intMarkColFrom = static_cast<int16_t>(c.colFrom);
    ed().ladder.intMarkColTo = static_cast<int16_t>(c.colTo);
    c.left ? ShiftMarkLeft(ed(), true) : ShiftMarkRight(ed(), true);
    EXPECT_EQ(Boxes(), c.text ? QStringList{c.text} : QStringList());
    if (c.text) { EXPECT_EQ(boxes_.boxes[0].Icon(), 0); }
    EXPECT_EQ(Snapshot(ed(), 3), before);
    EXPECT_FALSE(ed().doc.blnModified);
    EXPECT_FALSE(ed().ladder.blnMarkApplied);
    EXPECT_EQ(ed().ladder.intMarkColFrom, c.colFrom);
    // The record before the undo position still has group -1, so a refused shift has recorded
    // nothing.
    EXPECT_EQ(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, -1);
  }
}

TEST_F(BlockShiftTest, LeftMovesElementsAndLeavesALine) {
  DrawLadder(ed(), R"(
X0 - X1 X2 . - (Y0)
X3 - X4 . X5 - (Y1)
)");
  Block(3, 0, 5, 1);
  const GridSnapshot before = Snapshot(ed(), 4);
  ShiftMarkLeft(ed(), true);
  // The block overwrites column 2: X2 replaces X1, and on row 1 the empty cell from column 3
  // replaces X4.
  EXPECT_EQ(cell(2, 0).component, "X2");
  EXPECT_EQ(cell(2, 1).code, 0);
  EXPECT_EQ(cell(3, 1).component, "X5");
  EXPECT_EQ(cell(4, 0).code, 'H');  // an element stood in column 5
  // Column 5 is vacated and holds a line, outside the mark, which now spans columns 2 to 4.
  EXPECT_EQ(cell(5, 0).code, 'H');
  EXPECT_EQ(cell(5, 0).mark, 0);
  EXPECT_EQ(cell(4, 0).mark, -1);
  EXPECT_EQ(ed().ladder.intMarkColFrom, 2);
  EXPECT_EQ(ed().ladder.intMarkColTo, 4);
  EXPECT_TRUE(ed().ladder.blnMarkApplied);
  EXPECT_TRUE(ed().doc.blnModified);
  const GridSnapshot after = Snapshot(ed(), 4);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 4), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 4), after);
}

TEST_F(BlockShiftTest, CellsArrivingAtTheBusBarLoseTheirLinks) {
  DrawLadder(ed(), R"(
X0 X1 X2 (Y0)
X3 |X4 X5 (Y1)
X6 |X7 X8 (Y2)
)");
  Block(1, 0, 2, 2);
  ShiftMarkLeft(ed(), false);
  // X4 and X7 were drawn with links to the row above; in column 0 no cell keeps a link.
  for (int r = 0; r <= 2; ++r) {
    EXPECT_EQ(cell(0, r).upLink, 0) << r;
    EXPECT_EQ(cell(0, r).downLink, 0) << r;
  }
  EXPECT_EQ(cell(0, 1).component, "X4");
  EXPECT_EQ(cell(1, 2).component, "X8");
}

TEST_F(BlockShiftTest, RightFromTheBusBarTrimsTheNewLineFromBelow) {
  DrawLadder(ed(), R"(
X0 X1 X2 . (Y0)
. X4 X5 . (Y1)
. X7 X8 . (Y2)
)");
  Block(0, 0, 2, 2);
  // Column 1 receives X0 and two empty cells, so only row 0 has an element there to join.
  ShiftMarkRight(ed(), true);
  EXPECT_EQ(cell(1, 0).component, "X0");
  // Nothing in column 1 below the first row: the line the join added there
  // is taken away again, so none hangs below the element.
  EXPECT_EQ(cell(1, 0).downLink, 0);
  EXPECT_EQ(cell(1, 1).upLink, 0);
  EXPECT_EQ(cell(1, 1).downLink, 0);
  EXPECT_EQ(cell(1, 2).upLink, 0);
  EXPECT_EQ(cell(0, 0).code, 0);  // moveLinks: the vacated cell is empty
  EXPECT_EQ(cell(3, 2).component, "X8");
  EXPECT_EQ(ed().ladder.intMarkColFrom, 1);
  EXPECT_EQ(ed().ladder.intMarkColTo, 3);
}

TEST_F(BlockShiftTest, RightFromTheBusBarJoinsRowsWithElements) {
  DrawLadder(ed(), R"(
X0 X1 . (Y0)
X3 X4 . (Y1)
X6 X7 . (Y2)
)");
  Block(0, 0, 1, 2);
  const GridSnapshot before = Snapshot(ed(), 4);
  ShiftMarkRight(ed(), true);
  // All three cells arriving in column 1 are elements, so they are joined into one vertical: 2
  // marks a link down, 1 a link up, and the last row has none below.
  EXPECT_EQ(cell(1, 0).downLink, 2);
  EXPECT_EQ(cell(1, 1).upLink, 1);
  EXPECT_EQ(cell(1, 1).downLink, 2);
  EXPECT_EQ(cell(1, 2).upLink, 1);
  EXPECT_EQ(cell(1, 2).downLink, 0);
  EXPECT_EQ(cell(2, 2).component, "X7");
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 4), before);
}

TEST_F(BlockShiftTest, RightStartsPastACutCompareContact) {
  ed().model.blnCompareContact = false;  // keep the block as marked
  DrawLadder(ed(), R"(
X0 {< D0 D1} X1 . (Y0)
X2 X3 X4 X5 X6 . (Y1)
)");
  // The block's left column is the second cell of the compare contact.
  Block(2, 0, 4, 1);
  // The compare contact fills columns 1 to 3 and its head lies outside the block, so row 0 starts
  // shifting at column 4 while row 1 starts at column 2.
  ShiftMarkRight(ed(), false);
  // Row 0: the contact stays; X1 (column 4) moves to 5.
  EXPECT_EQ(cell(1, 0).code, 134);
  EXPECT_EQ(cell(2, 0).code, 183);
  EXPECT_EQ(cell(3, 0).code, 184);
  EXPECT_EQ(cell(5, 0).component, "X1");
  // Row 1 moves whole.
  EXPECT_EQ(cell(3, 1).component, "X4");
  EXPECT_EQ(cell(5, 1).component, "X6");
}

TEST_F(BlockShiftTest, RepeatedRightMovesUntilColumnNine) {
  DrawLadder(ed(), "X0 . . . . . . . . . (Y0)");
  Block(0, 0, 1, 0);
  // Eight shifts take columns 0 and 1 to 8 and 9; the other four of the twelve change nothing and
  // open no box.
  for (int i = 0; i < 12; ++i) ShiftMarkRight(ed(), true);
  EXPECT_EQ(ed().ladder.intMarkColFrom, 8);
  EXPECT_EQ(ed().ladder.intMarkColTo, 9);
  EXPECT_EQ(cell(8, 0).component, "X0");
  EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
