// Insert mode and component space: Backspace that pulls a run left, the
// Insert Component space within a row and across branch-joined rows (with
// its undo), the room a compare contact needs, and the network start.
#include "editor/editing/insertmode.h"

#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/entryfixture.h"

TEST_F(EntryTest, BackspacePullsTheRunLeft) {
  struct Case {
    const char* picture;
    const char* after;
  } cases[] = {
      {"X0 X1 X2", "AA........"},       // column 2 empty: nothing right of it
      {"X0 X1 X2 |. X4", "AAH.A....."},  // a link right of the run: a line stays
      {"X0 X1 X2 X3", "AAA......."},
  };
  int row = 1;
  for (const Case& c : cases) {
    DrawLadder(ed(), QString::fromLatin1(c.picture), row);
    CursorAt(2, row);
    DeleteCellPullLeft(ed(), 2, static_cast<int16_t>(row), true);
    EXPECT_EQ(Codes(row), c.after) << c.picture;
    EXPECT_EQ(cell(1, row).component, "X2") << c.picture;
    EXPECT_EQ(Cursor(), std::make_pair(1, row)) << c.picture;
    row += 2;
  }
  // Undo puts the deleted cell back and the run where it was.
  Undo(ed());
  EXPECT_EQ(Codes(5), "AAAA......");
  EXPECT_EQ(cell(1, 5).component, "X1");
  EXPECT_EQ(cell(3, 5).component, "X3");
  // Column 0, and a cursor cell with a vertical line, do nothing.
  DrawLadder(ed(), QStringLiteral("X0 X1\nX2 |X3"), 10);
  DeleteCellPullLeft(ed(), 0, 10, true);
  DeleteCellPullLeft(ed(), 1, 11, true);
  EXPECT_EQ(Codes(10), "AA........");
  EXPECT_EQ(Codes(11), "AA........");
}

TEST_F(EntryTest, InsertComponentWithinTheRow) {
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 ~ (Y0)"));
  const QStringList before = Il();
  ASSERT_TRUE(InsertComponentSpace(ed(), 1, 0));
  EXPECT_EQ(Codes(0), "AHAAHHHHHH");
  EXPECT_EQ(cell(2, 0).component, "X1");
  EXPECT_EQ(Il(), before);
  Undo(ed());
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
  EXPECT_EQ(cell(1, 0).component, "X1");
  EXPECT_FALSE(InsertComponentSpace(ed(), 9, 0));
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
}

TEST_F(EntryTest, InsertComponentAcrossABranchKeepsItsLines) {
  DrawLadder(ed(), QStringLiteral("X0 X1 ~ (Y0)\nX2 |."));
  const QStringList before = Il();
  ed().ladder.intMarkColFrom = 4;  // a mark survives
  ed().ladder.intMarkRowTo = 7;
  ASSERT_TRUE(InsertComponentSpace(ed(), 0, 0));
  EXPECT_EQ(ed().ladder.intMarkColFrom, 4);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 7);
  EXPECT_EQ(Codes(0), "HAAHHHHHHH");
  EXPECT_EQ(Codes(1), "HA........");
  EXPECT_EQ(cell(1, 0).component, "X0");
  EXPECT_EQ(cell(1, 1).component, "X2");
  EXPECT_EQ(cell(2, 0).downLink, 2);  // the branch stays right of the cursor
  EXPECT_EQ(cell(2, 1).upLink, 1);
  EXPECT_EQ(cell(1, 0).downLink, 0);
  EXPECT_EQ(Il(), before);
  EXPECT_EQ(Il(), IlOf(QStringLiteral("- X0 X1 ~ (Y0)\n- X2 |.")));
  Undo(ed());
  EXPECT_EQ(Codes(0), "AAHHHHHHHH");
  EXPECT_EQ(Codes(1), "A.........");
  EXPECT_EQ(cell(1, 0).downLink, 2);
  EXPECT_EQ(cell(1, 1).upLink, 1);
}

TEST_F(EntryTest, InsertComponentKeepsParallelOutputs) {
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 . (Y0)\n|(Y1)"));
  // Row 0 has no free cell right of column 1 before the vertical line at
  // the output, so the rows joined there move together.
  ASSERT_TRUE(InsertComponentSpace(ed(), 1, 0));
  EXPECT_EQ(out(0).downLink, 2);
  EXPECT_EQ(out(1).upLink, 1);
  EXPECT_EQ(Codes(0), "AHAAAAAAAA");
}

TEST_F(EntryTest, InsertComponentRefusesWhenColumnNineIsTaken) {
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 (Y0)"));
  EXPECT_FALSE(InsertComponentSpace(ed(), 3, 0));
  EXPECT_EQ(cell(3, 0).component, "X3");
}

TEST_F(EntryTest, CompareContactSpace) {
  Modes(true, false);
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 ~ (Y0)"));
  CursorAt(1, 0);
  ASSERT_TRUE(InsertCompareContactSpace(ed(), 3));
  EXPECT_EQ(Codes(0), "AHHHAAHHHH");
  EXPECT_EQ(cell(4, 0).component, "X1");
  EXPECT_EQ(cell(5, 0).component, "X2");
  Undo(ed());
  EXPECT_EQ(Codes(0), "AAAHHHHHHH");
  // Five cells at column 6 with elements up to column 8: 8 + 4 = 12.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8"), 2);
  CursorAt(6, 2);
  EXPECT_FALSE(InsertCompareContactSpace(ed(), 5));
  EXPECT_EQ(Codes(2), "AAAAAAAAA.");
  // Elements up to column 7 and three cells at column 5: the element in
  // column 7 would be pushed past column 9, so nothing moves.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7"), 4);
  CursorAt(5, 4);
  EXPECT_FALSE(InsertCompareContactSpace(ed(), 3));
  EXPECT_EQ(Codes(4), "AAAAAAAA..");
  // Lines after the block are its room.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 ~ (Y0)"), 6);
  CursorAt(4, 6);
  ASSERT_TRUE(InsertCompareContactSpace(ed(), 3));
  EXPECT_EQ(Codes(6), "AAAAHHHAAH");
  EXPECT_EQ(cell(8, 6).component, "X5");
}

TEST_F(EntryTest, OpenRoomForEntryInBothModes) {
  DrawLadder(ed(), QStringLiteral("X0 X1 ~ (Y0)"));
  CursorAt(0, 0);
  Modes(false, false);
  EXPECT_TRUE(OpenRoomForEntry(ed(), 3));
  EXPECT_EQ(Codes(0), "AAHHHHHHHH");
  Modes(true, false);
  EXPECT_TRUE(OpenRoomForEntry(ed(), 2));
  EXPECT_EQ(Codes(0), "HHAAHHHHHH");
  CursorAt(8, 0);
  EXPECT_FALSE(OpenRoomForEntry(ed(), 3));
  EXPECT_TRUE(IsCellFree(ed(), 9, 0));
  EXPECT_FALSE(IsCellFree(ed(), 2, 0));
}

TEST_F(EntryTest, NetworkStartRow) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)\nX1 |.\nX2 |.\nX3 ~ (Y1)"));
  EXPECT_EQ(NetworkStartRow(ed(), 2), 0);
  EXPECT_EQ(NetworkStartRow(ed(), 1), 0);
  EXPECT_EQ(NetworkStartRow(ed(), 3), 3);
  EXPECT_EQ(NetworkStartRow(ed(), -4), 0);
}

TEST_F(EntryTest, BackspaceKeyAtTheCursor) {
  DrawLadder(ed(), QStringLiteral("X0 {>= D0 K1} X1 X2\nX0 ~ >J:0\nJ:0 X3 X4"));
  CursorAt(4, 0);
  BackspaceAtCursor(ed());  // the compare contact left of the cursor goes whole
  EXPECT_EQ(Codes(0), "A...AA....");
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  EXPECT_TRUE(ed().doc.blnModified);
  CursorAt(5, 0);
  BackspaceAtCursor(ed());
  EXPECT_EQ(Codes(0), "A...A.....");
  EXPECT_EQ(cell(4, 0).component, "X2");
  // Beside a continuation, in column 0 and on an output cell: nothing.
  CursorAt(1, 2);
  BackspaceAtCursor(ed());
  CursorAt(0, 2);
  BackspaceAtCursor(ed());
  CursorAt(10, 2);
  BackspaceAtCursor(ed());
  EXPECT_EQ(Codes(2), "JAA.......");
}
