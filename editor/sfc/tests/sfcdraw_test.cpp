// The chart's walks, state tables and the drawing model of its cells.
#include "editor/sfc/sfcdraw.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"

namespace {

// Runs the state through ClearSfcChart first, so a cell that a test leaves alone is empty with
// state number -1, not 0, which would be a real state.
SfcState Chart() {
  SfcState s;
  ClearSfcChart(s);
  return s;
}

// Sets the kind and the number and leaves the cell's other fields and the used counts alone. A
// test that walks the chart sets intSfcCols and intSfcRows itself. The default -1 stands for an
// element without a number.
void Put(SfcState& s, int col, int row, int32_t kind, int n = -1) {
  s.Cell(col, row).Kind = kind;
  s.Cell(col, row).StateNo = static_cast<int16_t>(n);
}

// Keeps the drawing order and skips the texts, so one comparison with a list catches a wrong
// picture, a wrong order and an extra picture.
std::vector<int> Pictures(const SfcDrawOps& ops) {
  std::vector<int> out;
  for (const SfcDrawOp& op : ops)
    if (op.kind == SfcDrawOp::Picture) out.push_back(op.picture);
  return out;
}

QStringList Texts(const SfcDrawOps& ops) {
  QStringList out;
  for (const SfcDrawOp& op : ops)
    if (op.kind == SfcDrawOp::Text) out << op.text;
  return out;
}

TEST(SfcDraw, BoxesAndTextsByKind) {
  struct Case {
    int32_t kind;
    int n;
    int16_t linked;
    int16_t ladderRow;
    int picture;
    QString text;
  };
  // Linked -1 means bound and gives the plain name; 0 puts a "*" in front. S9 and S10 stand on
  // either side of the change from the initial state's picture to the ordinary one. A bound ladder
  // block shows its row and an unbound one drops it, so row 40 gives "Ladder 40" or "* Ladder".
  const Case cases[] = {
      {kSfcState, 9, -1, 0, kPicInitialState, "S9"},
      {kSfcState, 10, -1, 0, kPicState, "S10"},
      {kSfcState, 10, 0, 0, kPicState, "* S10"},
      {kSfcState, -1, -1, 0, kPicState, "*"},
      {kSfcLadder, -1, -1, 40, kPicLadder, "Ladder 40"},
      {kSfcLadder, -1, 0, 40, kPicLadder, "* Ladder"},
  };
  for (const Case& c : cases) {
    SfcState s = Chart();
    Put(s, 0, 0, c.kind, c.n);
    s.Cell(0, 0).Linked = c.linked;
    s.Cell(0, 0).LadderRow = c.ladderRow;
    SfcDrawOps ops;
    // The position comes from the 85 and 170 passed in, not from column 0 and row 0. The box of
    // width 60 is centred in a cell of width 85: 85 + (85 - 60) / 2 = 97.5.
    DrawCellKind(s, 85, 170, 0, 0, ops);
    ASSERT_EQ(ops.size(), 2u) << c.text.toStdString();
    EXPECT_EQ(ops[0].picture, c.picture) << c.text.toStdString();
    EXPECT_EQ(ops[0].x, 97.5);
    EXPECT_EQ(ops[0].y, 170);
    EXPECT_EQ(ops[1].text, c.text);
    EXPECT_EQ(ops[1].width, 60);
    EXPECT_EQ(ops[1].height, 40);
  }
}

TEST(SfcDraw, JumpResetLineAndTransition) {
  SfcState s = Chart();
  Put(s, 0, 0, kSfcJump, 20);
  Put(s, 1, 0, kSfcReset, 21);
  Put(s, 2, 0, kSfcVLine);
  Put(s, 3, 0, kSfcState, 30);
  s.Cell(3, 0).Transition = 1;  // not bound: a "*" beside the bar
  s.Cell(3, 0).SelConnector = conBranchBottom;
  SfcDrawOps ops;
  DrawCellKind(s, 0, 0, 0, 0, ops);
  EXPECT_EQ(Pictures(ops), std::vector<int>{kPicJump});
  EXPECT_EQ(Texts(ops), (QStringList{"Jump", "S20"}));
  EXPECT_EQ(ops[0].x, 32);
  EXPECT_EQ(ops[1].x, 55);
  // Emptied so that the next two lists hold the operations of one cell.
  ops.clear();
  DrawCellKind(s, 0, 0, 1, 0, ops);
  EXPECT_EQ(Pictures(ops), std::vector<int>{kPicReset});
  EXPECT_EQ(Texts(ops), (QStringList{"Reset", "S21"}));
  ops.clear();
  DrawCellKind(s, 0, 0, 2, 0, ops);
  EXPECT_EQ(Pictures(ops), std::vector<int>{kPicLine40});
  ops.clear();
  DrawCellTransition(s, 0, 0, 3, 0, 13, ops);
  EXPECT_EQ(Pictures(ops), (std::vector<int>{kPicLine15, kPicTrans, kPicLine8}));
  EXPECT_EQ(Texts(ops), QStringList{"*"});
  EXPECT_EQ(ops[0].y, 40) << "a state's link piece starts under its box";
}

TEST(SfcDraw, JumpAndResetWordsStandRightOfTheirArrows) {
  const struct {
    int32_t kind;
    int picture;
    const char* word;
  } cases[] = {{kSfcJump, kPicJump, "Jump"}, {kSfcReset, kPicReset, "Reset"}};
  for (const auto& c : cases) {
    SfcState s = Chart();
    Put(s, 2, 1, c.kind, 20);
    SfcDrawOps ops;
    DrawCellKind(s, 170, 80, 2, 1, ops);
    ASSERT_EQ(ops.size(), 3u) << c.word;
    const SfcDrawOp& arrow = ops[0];
    const SfcDrawOp& word = ops[1];
    ASSERT_EQ(arrow.picture, c.picture);
    ASSERT_EQ(word.text, QString::fromLatin1(c.word));
    // The arrow covers x 202 to 222 and y 80 to 104; the word's line
    // (y 92.5 to 107.5) crosses those rows, so it must begin right of x 222.
    const SfcPictureSize size = SfcPictureSizeOf(c.picture);
    EXPECT_EQ(arrow.x, 202);
    EXPECT_EQ(size.width, 21);
    // This overlap gives the next check its point: the word starts at y 92.5, above the arrow's
    // lower edge, so the two can be kept apart by their columns alone.
    EXPECT_LT(word.y, arrow.y + size.height);
    EXPECT_GT(word.x, arrow.x + size.width - 1) << c.word;
    EXPECT_EQ(word.x, 225) << c.word;
    // Counts 6 units for a character. "Reset" then ends at 225 + 30 = 255, inside the limit of
    // 256.
    EXPECT_LE(word.x + 6 * word.text.size(), 170 + 85 + 1) << "the word stays in its cell: " << c.word;
  }
}

TEST(SfcDraw, LineFromAHiddenLeftNeighbour) {
  SfcState s = Chart();
  Put(s, 4, 0, kSfcState, 20);
  s.Cell(4, 0).SelConnector = conBranchTopL;
  s.Cell(5, 0).SelConnector = conBranchTopR;
  s.Cell(5, 0).Transition = 1;
  SfcDrawOps ops;
  // Column 5 is the first visible one: the branch line comes from column 4.
  DrawSfcCell(s, 0, 0, 5, 0, 5, 13, ops);
  bool line = false;
  // The line starts in column 4, one cell width left of x 0, so it is looked for at -85 + 43.5 =
  // -41.5.
  for (const SfcDrawOp& op : ops) line |= op.picture == kPicSelBranch && op.x == -85 + 43.5;
  EXPECT_TRUE(line);
  ops.clear();
  // Here column 4 is the first visible one and column 5 stands at x 85. The line must not come
  // from column 5 as well.
  DrawSfcCell(s, 85, 0, 5, 0, 4, 13, ops);
  for (const SfcDrawOp& op : ops) EXPECT_NE(op.picture, kPicSelBranch) << "the right end draws nothing itself";
}

TEST(SfcChart, WalksAndNames) {
  SfcState s = Chart();
  s.intSfcCols = 3;
  s.intSfcRows = 5;
  // S0 with a selective branch to S20 and S21, joined above S22.
  Put(s, 0, 0, kSfcState, 0);
  s.Cell(0, 0).SelConnector = conBranchTopL;
  s.Cell(1, 0).SelConnector = conBranchTopR;
  Put(s, 0, 1, kSfcState, 20);
  Put(s, 1, 1, kSfcState, 21);
  s.Cell(0, 1).SelConnector = conBranchBottomL;
  s.Cell(1, 1).SelConnector = conBranchBottomR;
  s.Cell(0, 1).LadderRow = 7;
  Put(s, 0, 2, kSfcState, 22);
  s.Cell(0, 2).OldStateNo = 12;
  Put(s, 0, 3, kSfcVLine);
  Put(s, 0, 4, kSfcJump, 0);

  // Both are passed by reference and end on the cell that was found, so they are set again before
  // the later calls. This walk starts on the empty cell under the junction's right end and moves
  // left to S22 in column 0.
  int c = 1, r = 2;
  EXPECT_EQ(GetTailName(s, c, r, true, false), QStringLiteral("S22")) << "under the junction's right part";
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 2);
  c = 0, r = 2;
  EXPECT_EQ(GetTailName(s, c, r, false, true), QStringLiteral("S12")) << "the old number";
  c = 0, r = 1;
  EXPECT_EQ(GetTailName(s, c, r, false, true), QStringLiteral("S20")) << "unchanged";
  c = 0, r = 3;
  EXPECT_EQ(GetTailName(s, c, r, false, false), QStringLiteral("S0")) << "down a vertical line to the jump";

  // The search begins above the given cell: from the line in row 3 it finds S22 in row 2, and in
  // row 0 it fails although S0 stands there.
  c = 0, r = 3;
  ASSERT_TRUE(GetHead(s, c, r));
  EXPECT_EQ(r, 2);
  c = 0, r = 0;
  EXPECT_FALSE(GetHead(s, c, r)) << "row 0";
  EXPECT_EQ(GetHeadName(s, 0, 3), QStringLiteral("S22"));
  EXPECT_EQ(GetHeadName(s, 0, 4), QString()) << "a jump is no head";

  // S0 is placed at (0, 0) and named again by the jump in row 4. The later jump must not replace
  // the mark 1 of a placed state.
  MarkStateUse(s);
  EXPECT_EQ(s.intSfcStateUse[0], 1) << "a state that is also a jump target";
  EXPECT_EQ(s.intSfcStateUse[22], 1);
  EXPECT_EQ(s.intSfcStateUse[5], 0);

  EXPECT_EQ(s.Cell(151, 0).Kind, kSfcEmpty) << "outside the grid";
  // A write outside the grid must not be kept: the next access to the same place has to read as
  // empty again.
  s.Cell(-1, 500).Kind = kSfcState;
  EXPECT_EQ(s.Cell(-1, 500).Kind, kSfcEmpty);
}

}  // namespace
