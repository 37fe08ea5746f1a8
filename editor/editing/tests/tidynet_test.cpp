// Tidy Net: packing a network to the left and wrapping it again.
#include "pastefixture.h"

#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tidynet.h"
#include "editor/translate/constructstate.h"

namespace {

// TidyAt compares the instruction list before and after, so a packing that alters the logic is
// caught even when the cells look right. It also expects no message box; networks that do not
// translate at first, or that are refused, are therefore tidied by a direct call.
class TidyNetTest : public PasteTest {
 protected:
  // Tidies the network at (column, row) as the menu does, and checks that
  // it still translates into the same instruction list.
  void TidyAt(int column, int row, bool changes = true) {
    const QStringList il = Il();
    // A failed ASSERT leaves only TidyAt, and the calling test goes on with its own checks.
    ASSERT_EQ(Boxes(), QStringList());
    const int32_t pos = edit().lngUndoPos;
    CursorAt(column, row);
    TidyNetAtCursor(ed());
    // The undo position moves exactly when the network was changed, so a tidy network must leave
    // no undo step behind.
    EXPECT_EQ(edit().lngUndoPos != pos, changes);
    EXPECT_EQ(Il(), il);
    EXPECT_EQ(Boxes(), QStringList());
  }
};

// X1 moves from column 3 to column 1, next to X0, and the cells it leaves become line up to the
// output. The network in row 1 is not part of the job and stays as it was.
TEST_F(TidyNetTest, AnElementMovesLeftOverLines) {
  Draw("X0 - - /X1 - - - - - - (Y0)\nX2 ~ (Y1)");
  TidyAt(5, 0);
  EXPECT_EQ(cell(1, 0).code, 'B');
  EXPECT_EQ(cell(1, 0).component, "X1");
  for (int c = 2; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, 0).code, 'H') << c;
  EXPECT_EQ(out(0).operand, "Y0");
  EXPECT_EQ(cell(0, 1).component, "X2");
  EXPECT_EQ(ed().ladder.intLadderLength, 40);
  EXPECT_TRUE(ed().doc.blnModified);
}

TEST_F(TidyNetTest, ATidyNetworkIsLeftAlone) {
  Draw("X0 X1 ~ (Y0)");
  const GridSnapshot before = Snapshot(ed(), 5);
  TidyAt(0, 0, false);
  EXPECT_EQ(Snapshot(ed(), 5), before);
  EXPECT_FALSE(ed().doc.blnModified);
}

TEST_F(TidyNetTest, AThreeSegmentNetworkShrinksToTwo) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 - M11 >J:0
J:0 M12 - - M13 M14 M15 M16 - M17 >J:1
J:1 M20 ~ (Y0)
X0 ~ (Y1)
)");
  // The picture already uses tags 0 and 1, so the counter is set past them; the new tag then gets
  // number 2 and the counter ends at 3.
  ed().construct.intNextJumpTagNo = 2;
  // The first row holds ten elements. A later row gives column 0 to the continuation and has nine
  // left, so two segments hold 10 + 9 = 19, enough for sixteen.
  TidyAt(0, 1);
  // Sixteen elements in columns 0..15: width 19, two segments.
  const char* want0[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M10", "M11", "M12"};
  for (int c = 0; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, 0).component, want0[c]) << c;
  EXPECT_EQ(Tags(4), QStringList{"0:J2"});
  EXPECT_EQ(Continuations(4), QStringList{"1:J2"});
  const char* want1[] = {"M13", "M14", "M15", "M16", "M17", "M20"};
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(cell(c, 1).component, want1[c - 1]) << c;
  EXPECT_EQ(cell(7, 1).code, 'H');
  EXPECT_EQ(out(1).operand, "Y0");
  // The surplus row is gone.
  EXPECT_EQ(cell(0, 2).component, "X0");
  // One of the three rows is no longer needed, so the ladder goes from 40 to 39 rows.
  EXPECT_EQ(ed().ladder.intLadderLength, 39);
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 3);
}

// Tidying moves cells, replaces jump tags and removes a row, and a single Undo must take back all
// of it. The ten rows compared include X0's row, which moved up and has to come down again.
TEST_F(TidyNetTest, OneUndoRestoresTheNetworkTagsAndRows) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 - M11 >J:0
J:0 M12 - - M13 M14 M15 M16 - M17 >J:1
J:1 M20 ~ (Y0)
X0 ~ (Y1)
)");
  const GridSnapshot before = Snapshot(ed(), 10);
  TidyAt(0, 0);
  const GridSnapshot after = Snapshot(ed(), 10);
  EXPECT_EQ(UndoButtonTip(ed(), false), "Undo ");
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), after);
}

TEST_F(TidyNetTest, AVerticalLineMovesOnlyWhenTheColumnLeftOfItIsFree) {
  Draw(R"(
X0 - - X1 ~ (Y0)
X2 - - |X3 ~ (Y1)
)");
  // Column 2 is free in both rows, and so is column 1, so X1 and X3 move together from column 3 to
  // column 1 with the line between them.
  TidyAt(0, 0);
  EXPECT_EQ(cell(1, 0).component, "X1");
  EXPECT_EQ(cell(1, 1).component, "X3");
  EXPECT_EQ(cell(1, 0).downLink, 2);
  EXPECT_EQ(cell(1, 1).upLink, 1);
  // No link may stay behind in the columns that were left, or it would join the two rows a second
  // time.
  for (int c = 2; c < kLadderColumns; ++c) {
    EXPECT_EQ(cell(c, 0).downLink, 0) << c;
    EXPECT_EQ(cell(c, 1).upLink, 0) << c;
  }
  // With an element to its left the line stays.
  Draw(R"(
X0 X4 - X1 ~ (Y0)
X2 X5 - |X3 ~ (Y1)
)");
  // The joined pair moves one column, from 3 to 2, and stops there against X4 and X5.
  TidyAt(0, 0);
  EXPECT_EQ(cell(2, 0).component, "X1");
  EXPECT_EQ(cell(2, 0).downLink, 2);
  EXPECT_EQ(cell(2, 1).component, "X3");
}

// X1 has a free cell to its left, but X3 is blocked by X6. Moving X1 alone would tear it off the
// vertical line, so neither moves and no undo step is written.
TEST_F(TidyNetTest, AnElementWithALinkIsNotPulledByItself) {
  Draw(R"(
X0 X4 - X1 ~ (Y0)
X2 X5 X6 |X3 ~ (Y1)
)");
  TidyAt(0, 0, false);
  EXPECT_EQ(cell(3, 0).component, "X1");
  EXPECT_EQ(cell(3, 1).component, "X3");
}

TEST_F(TidyNetTest, NetworksOfMoreThanFiveSegments) {
  Draw(R"(
M0 - - - - - - - - M1 >J:0
J:0 M2 - - - - - - - M3 >J:1
J:1 M4 - - - - - - - M5 >J:2
J:2 M6 - - - - - - - M7 >J:3
J:3 M10 - - - - - - - M11 >J:4
J:4 M12 - - - - - - - M13 >J:5
J:5 M14 ~ (Y0)
X0 ~ (Y1)
)");
  ed().construct.intNextJumpTagNo = 6;
  // Seven segments are more than the translation takes; tidied, the
  // network translates.
  CursorAt(0, 3);
  // TidyAt cannot be used here, because it translates the network before tidying it.
  TidyNetAtCursor(ed());
  // Thirteen elements: two segments.
  EXPECT_EQ(cell(9, 0).component, "M11");
  EXPECT_EQ(cell(1, 1).component, "M12");
  EXPECT_EQ(cell(3, 1).component, "M14");
  EXPECT_EQ(out(1).operand, "Y0");
  EXPECT_EQ(Tags(8), QStringList{"0:J6"});
  EXPECT_EQ(cell(0, 2).component, "X0");
  // The contacts come out in their old order, which shows that packing seven rows into two kept
  // the series.
  EXPECT_EQ(Il(), QStringList({"LD     M0", "AND    M1", "AND    M2", "AND    M3", "AND    M4", "AND    M5",
                               "AND    M6", "AND    M7", "AND    M10", "AND    M11", "AND    M12", "AND    M13",
                               "AND    M14", "OUT    Y0 ", "LD     X0", "OUT    Y1 "}));
  EXPECT_EQ(Boxes(), QStringList());
}

// Each segment is two rows high because Y1 hangs on a line below Y0. Thirteen elements fit in two
// segments, so the network takes four rows instead of six, and X0 moves up to row 4. The link
// between the two outputs must survive the move.
TEST_F(TidyNetTest, ParallelOutputsStayJoined) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 - M11 >J:0
. . . . . . . . . . >j:1
J:0 M12 - - M13 - - - - M14 >J:2
j:1 . . . . . . . . . >j:3
J:2 M15 ~ (Y0)
j:3 . . . . . . . . . |(Y1)
X0 ~ (Y2)
)");
  ed().construct.intNextJumpTagNo = 4;
  TidyAt(0, 0);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 1);
  EXPECT_EQ(out(2).operand, "Y0");
  EXPECT_EQ(out(3).operand, "Y1");
  EXPECT_EQ(out(2).downLink, 2);
  EXPECT_EQ(out(3).upLink, 1);
  EXPECT_EQ(cell(0, 4).component, "X0");
}

// A refusal must leave both the grid and the undo position alone. The first call reports the tag
// it could not find, the second returns false without a message.
TEST_F(TidyNetTest, AContinuationInColumnOneIsLeftAlone) {
  // The construction of the grid may start a continuation in column 1.
  Draw(R"(
S:S20 M1 M2 M3 M4 M5 M6 M7 M10 M11 >J:0
. J:0 M12 ~ (Y0)
)");
  const GridSnapshot before = Snapshot(ed(), 5);
  const int32_t pos = edit().lngUndoPos;
  EXPECT_FALSE(TidyNet(ed(), 0, 0));
  EXPECT_EQ(Boxes(), QStringList{"Error! Not found the Jump Tag!"});
  boxes_.boxes.clear();
  EXPECT_FALSE(TidyNet(ed(), 0, 1));
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(Snapshot(ed(), 5), before);
  EXPECT_EQ(edit().lngUndoPos, pos);
}

// Widths go in steps of whole segments: 10, 19, 28, 37. The contact in column 20 needs 21 columns,
// so the width is 28; once packed into column 0 it needs just 10.
TEST_F(TidyNetTest, PackNetworkCellsAndTheWidths) {
  TidyWork work;
  work.height = 1;
  work.columns = 40;
  work.W = 37;
  work.matrix.assign(1, std::vector<typLadderCell>(40));
  work.secondTexts.assign(1, QString());
  for (int c = 0; c < 37; ++c) work.At(0, c).code = 'H';
  work.At(0, 20).code = 'A';
  work.At(0, 37).code = 'O';
  work.At(0, 37).component = "Y0";
  EXPECT_EQ(LastElementWidth(work, 0, 0), 28);
  EXPECT_TRUE(PackNetworkCells(work, 0, 0, 35, 0));
  EXPECT_EQ(work.At(0, 0).code, 'A');
  // A second pass finds nothing left to move and returns false.
  EXPECT_FALSE(PackNetworkCells(work, 0, 0, 35, 0));
  EXPECT_EQ(LastElementWidth(work, 0, 0), 10);
  // Besides returning the column, this call moves the output there from column 37, so it has to
  // run before the two checks below.
  EXPECT_EQ(TidyOutputColumn(work, 0, 0), 10);
  EXPECT_EQ(work.At(0, 10).code, 'O');
  EXPECT_EQ(work.At(0, 10).component, "Y0");
}

}  // namespace
