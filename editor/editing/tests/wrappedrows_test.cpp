// Row insert and delete through every segment of a wrapped network.
#include "pastefixture.h"

#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/core/jumptags.h"
#include "editor/editing/wrappedrows.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"

namespace {

// A network two rows high in three segments (rows 0..5), then a one-row
// network.
constexpr const char* kThreeSegments = R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
M13 |. . . . . . . . . >j:1
J:0 M14 M15 M16 M17 M20 M21 M22 M23 M24 >J:2
j:1 . . . . . . . . . >j:3
J:2 M25 ~ (Y0)
j:3
X20 ~ (Y1)
)";

// Every test starts from the three-segment picture; those that need another shape draw over it.
class WrappedRowsTest : public PasteTest {
 protected:
  void SetUp() override {
    PasteTest::SetUp();
    Draw(kThreeSegments);
    // The picture uses tag numbers 0 to 3, so the next free one is 4. The tests rely on this when
    // they expect new pairs named j4, j5 and so on.
    ed().construct.intNextJumpTagNo = 4;
  }
};

// Shows that the picture is a valid network before the others edit it. The segments join into one
// series from M1 to M25, and the jump tags add no instructions of their own.
TEST_F(WrappedRowsTest, TheNetworkTranslates) {
  EXPECT_EQ(Il(), QStringList({"LD     M1", "OR     M13", "AND    M2", "AND    M3", "AND    M4", "AND    M5",
                               "AND    M6", "AND    M7", "AND    M10", "AND    M11", "AND    M12", "AND    M14",
                               "AND    M15", "AND    M16", "AND    M17", "AND    M20", "AND    M21", "AND    M22",
                               "AND    M23", "AND    M24", "AND    M25", "OUT    Y0 ", "LD     X20", "OUT    Y1 "}));
  EXPECT_EQ(Boxes(), QStringList());
}

TEST_F(WrappedRowsTest, TwoRowsAtPlaceOneGoIntoEverySegment) {
  // Kept for the comparison at the end: opened rows hold no contacts, so the instruction list must
  // not change.
  const QStringList il = Il();
  const int16_t length = ed().ladder.intLadderLength;
  // The result here equals the number of segments that received rows, 3, and not the two rows
  // asked for.
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 1, 2), 3);
  // Height 4 now: segments at rows 0, 4 and 8; six new rows in all.
  EXPECT_EQ(ed().ladder.intLadderLength, length + 6);
  // Asked from row 9, inside the last segment, the start is still the first segment's row 0. The
  // end is the last row of the first segment, not of the whole network, so the two give the
  // segment height.
  EXPECT_EQ(WrappedNetworkStart(ed(), 0, 9), 0);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 3);
  EXPECT_EQ(LastSegmentRow(ed(), 0, 3), 8);
  EXPECT_EQ(cell(0, 3).component, "M13");
  EXPECT_EQ(cell(1, 4).component, "M14");
  EXPECT_EQ(cell(1, 8).component, "M25");
  EXPECT_EQ(out(8).operand, "Y0");
  EXPECT_EQ(cell(0, 12).component, "X20");
  // Four new pairs, all "j", with fresh numbers: rows 1, 2 of segment 0 to
  // rows 5, 6 of segment 1, and those to rows 9, 10 of segment 2.
  EXPECT_EQ(Tags(13), QStringList({"0:J0", "1:j4", "2:j5", "3:j1", "4:J2", "5:j6", "6:j7", "7:j3"}));
  // Each tag comes back one segment height lower: the j4 that leaves on row 1 returns on row 5,
  // since the height is now 4.
  EXPECT_EQ(Continuations(13), QStringList({"4:J0", "5:j4", "6:j5", "7:j1", "8:J2", "9:j6", "10:j7", "11:j3"}));
  // The branch line from row 0 to M13 runs on through the new rows.
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(cell(1, r).upLink, 1) << r;
    EXPECT_EQ(cell(1, r).downLink, 2) << r;
  }
  EXPECT_EQ(cell(1, 3).upLink, 1);
  // Four pairs used the numbers 4 to 7.
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 8);
  EXPECT_EQ(Il(), il);
}

// Nothing is opened inside the segments in this case: the network moves down as a whole by one row
// and keeps its four tag numbers.
TEST_F(WrappedRowsTest, InsertAtTheFirstRowGoesAboveTheNetwork) {
  const int16_t length = ed().ladder.intLadderLength;
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 0, 1), 1);
  EXPECT_EQ(ed().ladder.intLadderLength, length + 1);
  EXPECT_EQ(cell(0, 0).code, 0);
  EXPECT_EQ(out(0).code, 0);
  EXPECT_EQ(cell(0, 1).component, "M1");
  EXPECT_EQ(Tags(8), QStringList({"1:J0", "2:j1", "3:J2", "4:j3"}));
}

TEST_F(WrappedRowsTest, InsertAtTheFirstRowOfASegmentEndsEverySegment) {
  // Row 2 starts segment 1: p = h, the new row becomes the third row of
  // every segment.
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 2, 1), 3);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 2);
  // Segments now start at rows 0, 3 and 6. Rows 6 to 8 are missing from this list because the last
  // segment ends in outputs, not in tags.
  EXPECT_EQ(Tags(10), QStringList({"0:J0", "1:j1", "2:j4", "3:J2", "4:j3", "5:j5"}));
  EXPECT_EQ(Continuations(10), QStringList({"3:J0", "4:j1", "5:j4", "6:J2", "7:j3", "8:j5"}));
  EXPECT_EQ(cell(0, 9).component, "X20");
}

// The insert changes several places of the grid and adds tag pairs, yet it must count as a single
// step for the user.
TEST_F(WrappedRowsTest, OneUndoTakesTheInsertBack) {
  const GridSnapshot before = Snapshot(ed(), 20);
  // An assertion, because comparing the grid after an insert that did not happen would prove
  // nothing.
  ASSERT_EQ(InsertRowsWithJumpTags(ed(), 0, 1, 2), 3);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 20), before);
  Redo(ed());
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 3);
  EXPECT_EQ(cell(0, 12).component, "X20");
}

TEST_F(WrappedRowsTest, InsertsThatPassTheGridAreRefused) {
  // Leaves room for four rows. Two would fit, but three segments need 2 * 3 = 6, so this checks
  // that the rows of all segments are counted before anything is changed.
  ed().ladder.intLadderLength = kLadderRowLimit - 4;
  const GridSnapshot before = Snapshot(ed(), 20);
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 1, 2), 0);
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(Snapshot(ed(), 20), before);
}

constexpr const char* kThreeHigh = R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
M13 |. . . . . . . . . >j:1
M14 |. . . . . . . . . >j:2
J:0 M15 ~ (Y0)
j:1
j:2
X20 ~ (Y1)
)";

// Rows 2 and 5 go, one from each segment, and with them both halves of tag pair 2. M14 therefore
// disappears from the instruction list, while the path through M15 stays whole.
TEST_F(WrappedRowsTest, DeleteTakesTheRowFromEverySegment) {
  Draw(kThreeHigh);
  const int16_t length = ed().ladder.intLadderLength;
  // Height 3, two segments: the place 2 goes from both.
  DeleteRowsWithJumpTags(ed(), 2);
  EXPECT_EQ(ed().ladder.intLadderLength, length - 2);
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 1);
  EXPECT_EQ(Tags(6), QStringList({"0:J0", "1:j1"}));
  EXPECT_EQ(Continuations(6), QStringList({"2:J0", "3:j1"}));
  EXPECT_EQ(cell(0, 4).component, "X20");
  EXPECT_EQ(Il(), QStringList({"LD     M1", "OR     M13", "AND    M2", "AND    M3", "AND    M4", "AND    M5",
                               "AND    M6", "AND    M7", "AND    M10", "AND    M11", "AND    M12", "AND    M15",
                               "OUT    Y0 ", "LD     X20", "OUT    Y1 "}))
      << Boxes().join(u'|').toStdString() << ::testing::PrintToString(Snapshot(ed(), 8));
}

// Place 1 is rows 1, 4 and 7 here. Pairs 1 and 4 vanish, the remaining tags keep their numbers,
// and X20 moves from row 9 to row 6.
TEST_F(WrappedRowsTest, DeleteOfTheSecondRowOfThreeSegmentsOfHeightThree) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
M13 |. . . . . . . . . >j:1
M14 |. . . . . . . . . >j:2
J:0 M15 M16 M17 M20 M21 M22 M23 M24 M25 >J:3
j:1 . . . . . . . . . >j:4
j:2 . . . . . . . . . >j:5
J:3 M26 ~ (Y0)
j:4
j:5
X20 ~ (Y1)
)");
  const int16_t length = ed().ladder.intLadderLength;
  DeleteRowsWithJumpTags(ed(), 1);
  EXPECT_EQ(ed().ladder.intLadderLength, length - 3);
  EXPECT_EQ(cell(0, 6).component, "X20");
  EXPECT_EQ(Tags(7), QStringList({"0:J0", "1:j2", "2:J3", "3:j5"}));
  EXPECT_EQ(Continuations(7), QStringList({"2:J0", "3:j2", "4:J3", "5:j5"}));
  // The line from row 0 now reaches M14.
  EXPECT_EQ(cell(0, 1).component, "M14");
  EXPECT_EQ(cell(1, 1).upLink, 1);
}

// The first row of both segments goes, so M15 and Y0 are lost with M1 to M12. M13 moves up to row
// 0, and row 2 now starts the second segment with the continuation of tag 1.
TEST_F(WrappedRowsTest, DeleteOfTheFirstRowTakesTheWrappedPathAndOneUndoRestores) {
  Draw(kThreeHigh);
  const GridSnapshot before = Snapshot(ed(), 20);
  DeleteRowsWithJumpTags(ed(), 0);
  EXPECT_EQ(cell(0, 0).component, "M13");
  EXPECT_EQ(cell(0, 2).code, 'j');
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 20), before);
}

// Row 6 holds the one-row network, so only the rows asked for are added or removed: X20 goes from
// 6 to 8, then back to 7.
TEST_F(WrappedRowsTest, RowsOutsideWrappedNetworksUseThePlainProcedures) {
  const int16_t length = ed().ladder.intLadderLength;
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 6, 2), 2);
  EXPECT_EQ(ed().ladder.intLadderLength, length + 2);
  EXPECT_EQ(cell(0, 8).component, "X20");
  DeleteRowsWithJumpTags(ed(), 6);
  EXPECT_EQ(cell(0, 7).component, "X20");
}

TEST_F(WrappedRowsTest, OpenedRowsCarryTheOutputColumnLine) {
  // Parallel outputs joined in the output column: rows 3 and 4 of the
  // last segment. Two rows opened between them keep the outputs joined.
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
M13 |. . . . . . . . . >j:1
J:0 M14 ~ (Y0)
j:1 . . . . . . . . . |(Y1)
X20 ~ (Y2)
)");
  const QStringList il = Il();
  EXPECT_EQ(InsertRowsWithJumpTags(ed(), 0, 1, 2), 2);
  // Segment 1 now at rows 4..7; its rows 5 and 6 are new.
  EXPECT_EQ(out(4).operand, "Y0");
  EXPECT_EQ(out(7).operand, "Y1");
  // The vertical line must be unbroken from row 4 to row 7: down only at the top, both ways
  // between, up only at the bottom. A gap would cut Y1 off from the contacts.
  EXPECT_EQ(out(4).downLink, 2);
  for (int r = 5; r <= 6; ++r) {
    EXPECT_EQ(out(r).upLink, 1) << r;
    EXPECT_EQ(out(r).downLink, 2) << r;
  }
  EXPECT_EQ(out(7).upLink, 1);
  EXPECT_EQ(Il(), il);
}

TEST_F(WrappedRowsTest, ClearGridRowsEmptiesCellsOutputsAndNetworkEntries) {
  // Set by hand, so that the check below proves the clearing resets the entry and did not just
  // find it empty.
  ed().translate.net.udtNetworkTable[6].state = kNetAssembled;
  ClearGridRows(ed(), 5, 6);
  for (int r = 5; r <= 6; ++r) {
    for (int c = 0; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, r).code, 0);
    EXPECT_EQ(out(r).code, 0);
    EXPECT_EQ(out(r).operand, "");
  }
  EXPECT_EQ(ed().translate.net.udtNetworkTable[6].state, kNetNone);
  // Both limits of the cleared range are inclusive; the row directly above it must keep its
  // continuation tag.
  EXPECT_EQ(cell(0, 4).code, 'J');
}

}  // namespace
