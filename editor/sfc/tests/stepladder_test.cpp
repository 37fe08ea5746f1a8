// Step-ladder queries over grids drawn from text pictures.
#include "editor/sfc/branchcodes.h"
#include "editor/translate/stepladder.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/editing/tests/ladderpicture.h"

namespace {

// Each test draws a ladder as text and asks the queries about it by row number. The line break
// that opens a raw string is not a row, so the line after it is row 0, while a blank line further
// down counts as an empty row.
class StepLadderTest : public ::testing::Test {
 protected:
  // A new Editor replaces the old one, so a test can draw several pictures in turn and nothing of
  // an earlier grid reaches the next. ed() needs a Draw before it, since ed_ starts out null.
  void Draw(const QString& picture) {
    ed_ = std::make_unique<Editor>();
    DrawLadder(*ed_, picture);
  }
  const Editor& ed() const { return *ed_; }
  std::unique_ptr<Editor> ed_;
};

TEST_F(StepLadderTest, RowKinds) {
  Draw(R"(
S:S0 S:S1 X0 ~ [SET S20]
S:S20 X1 ~ [RST S21]
S:S21 ~ (S30)
X2 ~ [SET M0]
S:S22 . S:S23 ~ (Y0)
~ [RET]
~ [CMT comment]
)");
  // Row 0 opens with the step contacts S0 and S1, so it is a step row but not a single one, and
  // the two steps make a junction.
  EXPECT_TRUE(IsStepRow(ed(), 0));
  EXPECT_FALSE(IsSingleStepRow(ed(), 0));
  EXPECT_TRUE(HasSimultaneousJunction(ed(), 0));
  EXPECT_EQ(CountLeadingStepContacts(ed(), 0), 2);
  EXPECT_TRUE(IsSingleStepRow(ed(), 1));
  EXPECT_FALSE(HasSimultaneousJunction(ed(), 1));
  EXPECT_EQ(CountLeadingStepContacts(ed(), 4), 1) << "a gap ends the run";
  // The contact after the gap still counts here: S22 and S23 make a junction although the leading
  // run is 1.
  EXPECT_TRUE(HasSimultaneousJunction(ed(), 4));
  EXPECT_FALSE(IsStepRow(ed(), 3));

  EXPECT_TRUE(IsSetStateRow(ed(), 0));
  EXPECT_TRUE(IsRstStateRow(ed(), 1));
  EXPECT_TRUE(IsOutStateRow(ed(), 2)) << "an OUT coil of an S device";
  EXPECT_TRUE(IsTransitionRow(ed(), 2));
  EXPECT_FALSE(IsSetStateRow(ed(), 3)) << "a SET of an M device";
  EXPECT_FALSE(IsTransitionRow(ed(), 3));
  EXPECT_TRUE(IsRetRow(ed(), 5));
  EXPECT_FALSE(IsRetRow(ed(), -1));
  EXPECT_FALSE(IsRetRow(ed(), 4));
  // The row numbers just outside the grid, -1 and kLadderRows, must answer false.
  EXPECT_FALSE(IsStepRow(ed(), -1));
  EXPECT_FALSE(IsStepRow(ed(), kLadderRows));
}

TEST_F(StepLadderTest, ProgramWideQueries) {
  Draw("X0 ~ (Y0)\n~ [CMT c]\n\n");
  EXPECT_FALSE(ProgramHasStepLadder(ed()));
  EXPECT_FALSE(IsFirstColumnEmpty(ed()));
  EXPECT_EQ(SfcUsedLineCount(ed()), 2);
  // The spare row at intLadderLength counts for the step ladder only.
  ed_->ladder.udtContactCells[0][ed().ladder.intLadderLength].code = 'S';
  EXPECT_TRUE(ProgramHasStepLadder(ed()));
  Draw(". X0 ~ (Y0)");
  EXPECT_TRUE(IsFirstColumnEmpty(ed()));
  ed_ = std::make_unique<Editor>();
  EXPECT_EQ(SfcUsedLineCount(ed()), 0);
}

TEST_F(StepLadderTest, NetworkEndRow) {
  Draw("X0 X1 ~ (Y0)\n. |X2 ~ (Y1)\nX3 ~ (Y2)\n\n");
  // The result is the last row of the network itself, not the one after it: the vertical line at
  // X2 ties row 1 to row 0.
  EXPECT_EQ(NetworkEndRow(ed(), 0), 1);
  EXPECT_EQ(NetworkEndRow(ed(), 2), 2) << "the next row is empty and starts a network";
}

TEST_F(StepLadderTest, NextUsedRowAndStepPartEnd) {
  Draw(R"(
S:S0 X0 ~ [SET S20]
~ [CMT c]

S:S20 ~ (Y0)
. . . . . . . . . . (Y1)
X5 ~ (Y5)
)");
  EXPECT_TRUE(NextUsedRowIsStep(ed(), 1)) << "comment and empty rows are passed over";
  EXPECT_FALSE(NextUsedRowIsStep(ed(), 4));
  EXPECT_FALSE(NextUsedRowIsStep(ed(), 7)) << "nothing follows";
  EXPECT_TRUE(EndsStepPart(ed(), 0)) << "a used row with contacts";
  EXPECT_FALSE(EndsStepPart(ed(), 4)) << "a row with only an output";
  EXPECT_FALSE(EndsStepPart(ed(), 1)) << "a comment row followed by a step";
  EXPECT_TRUE(EndsStepPart(ed(), 6)) << "the row after the last";
}

TEST_F(StepLadderTest, BranchConnectors) {
  // Two SET S outputs stacked on one rung.
  Draw(R"(
S:S0 X0 ~ [SET S20]
. . . . . . . . . . |[SET S21]
)");
  // The arguments are the row asked about, then the first and last row of the group. The code is 1
  // for the top row of a branch, 2 for one in between, 3 for the bottom row and 0 for no branch of
  // that kind.
  EXPECT_EQ(SimBranchCode(ed(), 0, 0, 1), 1);
  EXPECT_EQ(SimBranchCode(ed(), 1, 0, 1), 3);
  EXPECT_EQ(SelBranchCode(ed(), 0, 0, 1), 0);
  EXPECT_EQ(SelBranchCode(ed(), 1, 0, 1), 0);
  EXPECT_TRUE(AreRowsJoined(ed(), 0, 1, 0, 1));
  EXPECT_TRUE(AreSetRowsJoined(ed(), 0, 1));
  EXPECT_TRUE(HasSimultaneousBranch(ed(), 0));

  // Two SET S outputs on separate rungs of one state.
  Draw(R"(
S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S21]
)");
  EXPECT_EQ(SelBranchCode(ed(), 0, 0, 1), 1);
  EXPECT_EQ(SelBranchCode(ed(), 1, 0, 1), 3);
  EXPECT_EQ(SimBranchCode(ed(), 0, 0, 1), 0);
  EXPECT_EQ(SimBranchCode(ed(), 1, 0, 1), 0);
  EXPECT_FALSE(AreRowsJoined(ed(), 0, 1, 0, 1));
  EXPECT_TRUE(IsSeparateTransition(ed(), 1, 0, 0, 1));
  EXPECT_FALSE(HasSimultaneousBranch(ed(), 0));

  // Three separate rungs: the middle one is both.
  Draw(R"(
S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S21]
. |X2 ~ [SET S22]
)");
  EXPECT_EQ(SelBranchCode(ed(), 1, 0, 2), 2);
}

TEST_F(StepLadderTest, RowsJoinedThroughALineToTheLowerOutput) {
  // The lower output hangs from column 5 by a straight line.
  Draw(R"(
S:S0 X0 X1 X2 - - - - - - [SET S20]
. . . . . |- - - - - [SET S21]
)");
  // Column 5 lies past the contacts in columns 1 to 3, so both outputs hang on the same condition.
  EXPECT_TRUE(AreSetRowsJoined(ed(), 0, 1));
  EXPECT_TRUE(HasSimultaneousBranch(ed(), 0));
  EXPECT_EQ(SimBranchCode(ed(), 0, 0, 1), 1);
  EXPECT_EQ(SimBranchCode(ed(), 1, 0, 1), 3);
  // A contact on the lower rung separates them.
  Draw(R"(
S:S0 X0 X1 X2 - - - - - - [SET S20]
. . . . . |X3 - - - - [SET S21]
)");
  EXPECT_FALSE(AreSetRowsJoined(ed(), 0, 1));
  EXPECT_FALSE(HasSimultaneousBranch(ed(), 0));
}

}  // namespace
