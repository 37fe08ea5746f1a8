// Jump-tag geometry of wrapped networks.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/editing/tests/ladderpicture.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// boxes_ is a member, so it takes the message boxes of the whole test; a test that expects silence
// checks that its list is empty.
class JumpTagTest : public ::testing::Test {
 protected:
  std::unique_ptr<Editor> ed_ = std::make_unique<Editor>();
  Editor& ed() { return *ed_; }
  msgbox::ScriptedSink boxes_;
};

// A network two rows high in three segments (rows 2..7), between two
// one-row networks.
constexpr const char* kWrapped = R"(
X0 ~ (Y0)
X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 >J:0
X11 |X12 . . . . . . . . >j:1
J:0 X13 X14 X15 X16 X17 X18 X19 X20 >J:2
j:1 . . . . . . . . >j:3
J:2 X21 ~ (Y1)
j:3 |X22 ~ |(Y2)
X30 ~ (Y3)
)";

// Drawing starts at row 1, so the X0 line is row 1 and the three segments fill rows 2..3, 4..5 and
// 6..7. IsJumpTagCell answers for an incoming tag in column 0. IsJumpTagRow answers for an
// outgoing tag at the right end, so row 6, which has only its incoming J:2, gives false.
TEST_F(JumpTagTest, TagCellsAndRows) {
  DrawLadder(ed(), kWrapped, 1);
  EXPECT_TRUE(IsJumpTagCell(ed(), 4, 0));
  EXPECT_TRUE(IsJumpTagCell(ed(), 5, 0));
  EXPECT_FALSE(IsJumpTagCell(ed(), 2, 0));
  EXPECT_FALSE(IsJumpTagCell(ed(), 4, 1));
  EXPECT_FALSE(IsJumpTagCell(ed(), -1, 0));
  EXPECT_FALSE(IsJumpTagCell(ed(), 4, 10));
  EXPECT_TRUE(IsJumpTagRow(ed(), 2));
  EXPECT_TRUE(IsJumpTagRow(ed(), 3));
  EXPECT_FALSE(IsJumpTagRow(ed(), 6));
  EXPECT_FALSE(IsJumpTagRow(ed(), kLadderRows));
}

TEST_F(JumpTagTest, WrappedNetworkStartAndEnd) {
  DrawLadder(ed(), kWrapped, 1);
  // Every row of the three segments answers with the first segment, 2..3, and not with 2..7. Row
  // 6, for instance, holds J:2, sent from row 4, whose own J:0 was sent from row 2.
  for (int row = 2; row <= 7; ++row) {
    EXPECT_EQ(WrappedNetworkStart(ed(), 0, row), 2) << row;
    EXPECT_EQ(WrappedNetworkEnd(ed(), 0, row), 3) << row;
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(JumpTagTest, RowsOfNoWrappedNetworkAnswerWithTheirBranchBlock) {
  DrawLadder(ed(), R"(
X0 X1 ~ (Y0)
X2 |X3 - - |. . . . . . >
X4 X5 ~ (Y1)
X6 - |X7 ~ (Y2)
)");
  // Rows 0..1 are joined in column 1 and 3; rows 2..3 in column 2.
  EXPECT_EQ(BranchBlockTop(ed(), 0, 1), 0);
  EXPECT_EQ(BranchBlockBottom(ed(), 0, 0), 1);
  EXPECT_EQ(WrappedNetworkStart(ed(), 0, 1), 0);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 1);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 2), 3);
  EXPECT_EQ(WrappedNetworkStart(ed(), 0, 3), 2);
  // Links in the column itself are not looked at.
  EXPECT_EQ(BranchBlockBottom(ed(), 2, 2), 2);
  EXPECT_EQ(BranchBlockBottom(ed(), 1, 2), 3);
}

TEST_F(JumpTagTest, TagWithoutContinuation) {
  ed().ladder.intLadderLength = 5;
  DrawLadder(ed(), "X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:4", 0);
  ed().ladder.intLadderLength = 5;
  // Row 0 sends J:4 but no row receives it: the answer falls back to the row itself, and one box
  // tells the user.
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 0);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "Error! Not found the Jump Tag!");
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
}

TEST_F(JumpTagTest, ColumnOneTagEndsTheFirstSegment) {
  // The construction may wrap at column 1: its continuation rows carry "J"
  // in column 1.
  DrawLadder(ed(), R"(
S:S20 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:0
. J:0 X10 ~ (Y0)
)");
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 0);
}

}  // namespace
