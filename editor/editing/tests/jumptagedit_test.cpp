// Jump tags: numbering, the letters, the segment chain, whole pairs, the
// renumbering of pasted pairs and the click on a continuation cell.
#include "editor/editing/jumptagedit.h"

#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/entryfixture.h"
#include "editor/translate/constructstate.h"

namespace {
const char* kThreeSegments =
    "X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:0\n"
    "J:0 X10 X11 X12 X13 X14 X15 X16 X17 X20 >J:1\n"
    "J:1 ~ (Y0)";
}

TEST_F(EntryTest, TagNumbersAfterReadingAndAfterNew) {
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:3\nJ:3 ~ (Y0)\nX1 ~ >j:7\nj:7 ~ (Y1)"));
  ed().construct.intNextJumpTagNo = 0;
  InitJumpTagCounter(ed());
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 8);
  PutJumpTagCell(ed(), 6, 1, true, 0);
  EXPECT_EQ(out(6).code, 'J');
  EXPECT_EQ(out(6).operand, "8");
  EXPECT_EQ(cell(0, 7).code, 'J');
  EXPECT_EQ(cell(0, 7).component, "8");
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 9);
  // A counter already above stays; after File New the first pair gets 0.
  InitJumpTagCounter(ed());
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 9);
  ed().construct.intNextJumpTagNo = 0;
  EXPECT_EQ(NextJumpTagNo(ed()), 0);
  EXPECT_EQ(NextJumpTagNo(ed()), 1);
  // A pair whose halves would leave the grid is not made.
  PutJumpTagCell(ed(), kLadderRowLimit, 1, false, 0);
  EXPECT_EQ(out(kLadderRowLimit).code, 0);
}

TEST_F(EntryTest, LettersFollowColumnNine) {
  DrawLadder(ed(), QStringLiteral("X0 ~ >j:2\nj:2 ~ (Y0)\nX1 >J:4\nJ:4 ~ (Y1)"));
  RefreshJumpTagKinds(ed(), 0, -1);
  EXPECT_EQ(out(0).code, 'J');  // column 9 holds a line
  EXPECT_EQ(cell(0, 1).code, 'J');
  EXPECT_EQ(out(2).code, 'j');  // column 9 empty
  EXPECT_EQ(cell(0, 3).code, 'j');
  cell(9, 2).code = 'H';
  RefreshJumpTagKindAfterEntry(ed(), 8, 2);
  EXPECT_EQ(out(2).code, 'j');
  RefreshJumpTagKindAfterEntry(ed(), 9, 2);
  EXPECT_EQ(out(2).code, 'J');
  EXPECT_EQ(cell(0, 3).code, 'J');
  // A tag without a continuation is left alone.
  DrawLadder(ed(), QStringLiteral("X2 ~ >J:9"), 6);
  RefreshJumpTagKind(ed(), 6);
  EXPECT_EQ(out(6).code, 'J');
}

TEST_F(EntryTest, SegmentChainAndWholePairs) {
  DrawLadder(ed(), QString::fromLatin1(kThreeSegments));
  EXPECT_EQ(LastSegmentRow(ed(), 0, 0), 2);
  EXPECT_EQ(LastSegmentRow(ed(), 2, 0), 2);  // no tag: the row itself
  EXPECT_EQ(WrappedNetworkStart(ed(), 0, 2), 0);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 2), 0);
  EXPECT_TRUE(JumpTagPairsInside(ed(), 0, 2));
  EXPECT_FALSE(JumpTagPairsInside(ed(), 0, 1));
  EXPECT_FALSE(JumpTagPairsInside(ed(), 1, 2));
  // A broken chain answers with the row.
  cell(0, 2).component = QStringLiteral("5");
  EXPECT_EQ(LastSegmentRow(ed(), 0, 0), 0);
}

TEST_F(EntryTest, PastedPairsGetNewNumbers) {
  DrawLadder(ed(), QString::fromLatin1(kThreeSegments));
  ed().construct.intNextJumpTagNo = 2;
  // Rows pasted as a copy of the whole network, at row 5.
  DrawLadder(ed(), QString::fromLatin1(kThreeSegments), 5);
  RenumberPastedJumpTags(ed(), 0, 5, 10, 7);
  EXPECT_EQ(out(5).operand, "2");
  EXPECT_EQ(cell(0, 6).component, "2");
  EXPECT_EQ(out(6).operand, "3");
  EXPECT_EQ(cell(0, 7).component, "3");
  EXPECT_EQ(out(0).operand, "0");  // the source keeps its numbers
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 4);
  EXPECT_EQ(Il(), IlOf(QString::fromLatin1(kThreeSegments) + "\n\n\n" + QString::fromLatin1(kThreeSegments)));

  // Only the first two rows: the second tag's continuation is missing.
  DrawLadder(ed(), QStringLiteral("X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:0\nJ:0 X10 ~ >J:1"), 10);
  RenumberPastedJumpTags(ed(), 0, 10, 10, 11);
  EXPECT_EQ(out(10).code, 'J');
  EXPECT_EQ(out(10).operand, cell(0, 11).component);
  EXPECT_EQ(out(11).code, 0);
  EXPECT_EQ(out(11).operand, "");

  // A block of columns 0..5 drops the continuations it carries.
  DrawLadder(ed(), QStringLiteral("J:0 X1 X2"), 13);
  RenumberPastedJumpTags(ed(), 0, 13, 5, 13);
  EXPECT_EQ(cell(0, 13).code, 0);
  EXPECT_EQ(cell(0, 13).component, "");
}

TEST_F(EntryTest, PastedNumbersNeverRepeatOnesInUse) {
  // Clipboard rows from elsewhere carry numbers above the counter.
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:6\nJ:6 ~ (Y0)"));
  ed().construct.intNextJumpTagNo = 5;
  DrawLadder(ed(), QStringLiteral("X1 ~ >J:5\nJ:5 ~ >J:6\nJ:6 ~ (Y1)"), 3);
  RenumberPastedJumpTags(ed(), 0, 3, 10, 5);
  const QString a = out(3).operand, b = out(4).operand;
  EXPECT_NE(a, b);
  EXPECT_NE(a, "6");
  EXPECT_NE(b, "6");
  EXPECT_EQ(cell(0, 4).component, a);
  EXPECT_EQ(cell(0, 5).component, b);
  EXPECT_EQ(out(0).operand, "6");
  EXPECT_EQ(cell(0, 1).component, "6");
}

TEST_F(EntryTest, ClickOnAContinuationGoesToColumnOne) {
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:0\nJ:0 ~ (Y0)"));
  CursorAt(0, 1);
  int16_t index = 10;
  SkipJumpTagCell(ed(), index);
  EXPECT_EQ(index, 11);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  index = 0;
  SkipJumpTagCell(ed(), index);
  EXPECT_EQ(index, 0);
}
