// The copy buffer: Cut, Copy, Paste and the drop of a dragged mark.
#include "pastefixture.h"

#include "editor/core/ladder.h"
#include "editor/editing/copybuffer.h"
#include "editor/core/jumptags.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/constructstate.h"

namespace {

// An empty derived class gives these tests a suite name of their own while they run on the state
// and helpers of the paste fixture.
class CopyBufferTest : public PasteTest {};

TEST_F(CopyBufferTest, CopyWithoutAMarkTakesTheCursorElement) {
  Draw("X1 - - X0 ~ (Y0)");
  CursorAt(3, 0);
  // With no mark set, the copy falls back to the single element under the cursor: X0 in column 3,
  // so the buffer is one row by one column and the line cells before it stay out.
  EXPECT_TRUE(EditCopy(ed()));
  EXPECT_TRUE(ed().view.blnPasteReady);
  EXPECT_EQ(ed().edit.intCopyRows, 1);
  EXPECT_EQ(edit().intCopyCols, 1);
  EXPECT_FALSE(edit().blnCopyHasOcf);
  ASSERT_EQ(edit().udtCopyContacts.size(), 1u);
  EXPECT_EQ(edit().udtCopyContacts[0].code, 'A');
  EXPECT_EQ(edit().udtCopyContacts[0].component, "X0");
  // The mark's coordinates are left on the copied cell even though neither mark flag is on
  // afterwards, so the coordinates alone do not tell whether a mark exists.
  EXPECT_EQ(ed().ladder.intMarkColFrom, 3);
  EXPECT_EQ(ed().ladder.intMarkColTo, 3);
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 0);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 0);
  // Copy leaves no mark behind.
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_FALSE(ed().ladder.blnLineMark);
}

struct CompareCase {
  const char* picture;
  int width;
};

TEST_F(CopyBufferTest, CopyOnACompareContactTakesAllItsCells) {
  // A 16-bit compare takes a head and two operand cells, a 32-bit one five cells. The head stands
  // in column 1, so the last marked column equals the width: 1 + 3 - 1 = 3 and 1 + 5 - 1 = 5.
  for (const CompareCase& c : {CompareCase{"X0 {>= D0 K10} ~ (Y0)", 3}, CompareCase{"X0 {D>= D0 K10} ~ (Y0)", 5}}) {
    Draw(c.picture);
    CursorAt(1, 0);
    ASSERT_TRUE(CopyMarkToBuffer(ed(), true)) << c.picture;
    EXPECT_EQ(edit().intCopyCols, c.width) << c.picture;
    EXPECT_EQ(ed().ladder.intMarkColFrom, 1);
    EXPECT_EQ(ed().ladder.intMarkColTo, c.width);
    EXPECT_EQ(edit().udtCopyContacts[0].code, kCellCompareHead);
    // The cell k places after the head carries code 182 + k, so the last buffered cell is 184 for
    // width 3 and 186 for width 5. A copy that stopped inside the contact would fail here.
    EXPECT_EQ(edit().udtCopyContacts[static_cast<size_t>(c.width - 1)].code, 182 + c.width - 1) << c.picture;
  }
}

TEST_F(CopyBufferTest, CopyOnACommentRowTakesTheWholeRow) {
  Draw("~ [CMT pumps]\nX0 ~ (Y0)");
  CursorAt(4, 0);
  ASSERT_TRUE(CopyMarkToBuffer(ed(), true));
  // Ten contact columns plus the output make 11. The cursor in column 4 has no influence on the
  // width, because a comment belongs to its whole row.
  EXPECT_EQ(edit().intCopyCols, 11);
  EXPECT_TRUE(edit().blnCopyHasOcf);
  EXPECT_EQ(edit().udtCopyOcf[0].instruction, "CMT");
  EXPECT_FALSE(ed().ladder.blnLineMark);
}

TEST_F(CopyBufferTest, ABlockMarkOverTheWholeRowIsCopiedAsLines) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  Mark(0, 0, 10, 1);
  ASSERT_TRUE(CopyMarkToBuffer(ed(), false));
  EXPECT_EQ(edit().intCopyCols, 11);
  EXPECT_TRUE(ed().ladder.blnLineMark);
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  // Contact cells and output cells are buffered apart: 2 rows x 10 contact columns give 20
  // contacts, and the two outputs go to udtCopyOcf.
  EXPECT_EQ(edit().udtCopyContacts.size(), 20u);
  EXPECT_EQ(edit().udtCopyOcf.size(), 2u);
  EXPECT_EQ(edit().udtCopyOcf[1].operand, "Y1");
}

TEST_F(CopyBufferTest, CopiedRowsHangTogetherAlongColumnZero) {
  // Rows 5..8 from column 0; rows 7 and 8 have an empty column 0.
  DrawLadder(ed(), "X5 ~ (Y5)\nX6 ~ (Y6)\n. X7 ~ (Y7)\n. X8 ~ (Y8)", 5);
  Mark(0, 5, 3, 8);
  ASSERT_TRUE(CopyMarkToBuffer(ed(), true));
  const auto& b = edit().udtCopyContacts;
  // The buffer is stored row by row, 4 rows x 4 columns here, so index k * 4 below is column 0 of
  // copied row k.
  ASSERT_EQ(b.size(), 16u);
  // The copy writes these links itself, since the drawing has none in column 0. Row 0 points down
  // (2) and row 1 up (1); the rows with an empty first cell get none, and row 1 has no down link
  // because nothing follows it there.
  struct Links {
    int up, down;
  } want[] = {{0, 2}, {1, 0}, {0, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(b[static_cast<size_t>(k * 4)].upLink, want[k].up) << k;
    EXPECT_EQ(b[static_cast<size_t>(k * 4)].downLink, want[k].down) << k;
  }
  // A single copied row gets down-link 2.
  Mark(0, 5, 1, 5);
  ASSERT_TRUE(CopyMarkToBuffer(ed(), true));
  EXPECT_EQ(edit().udtCopyContacts[0].downLink, 2);
  EXPECT_EQ(edit().udtCopyContacts[0].upLink, 0);
}

TEST_F(CopyBufferTest, HalfAJumpTagPairIsRefused) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
J:0 M13 ~ (Y0)
)");
  // A successful copy comes first, so that the refusal below has buffer contents it could damage.
  ASSERT_TRUE(EditCopy(ed()));  // the cursor element, M1
  const auto buffer = edit().udtCopyContacts;
  // Row 0 holds the tag >J:0 but its partner J:0 stands in row 1, so a mark of this row alone
  // splits the pair.
  Mark(0, 0, 10, 0, true);
  EXPECT_FALSE(EditCopy(ed()));
  EXPECT_EQ(Boxes(), QStringList{"Need a full Jump Tag!"});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  // The refusal withdraws the paste-ready flag although the buffer keeps its earlier size.
  EXPECT_FALSE(ed().view.blnPasteReady);
  EXPECT_EQ(edit().udtCopyContacts.size(), buffer.size());
  // Both rows: the pair is whole.
  Mark(0, 0, 10, 1, true);
  EXPECT_TRUE(EditCopy(ed()));
  EXPECT_EQ(ed().edit.intCopyRows, 2);
}

TEST_F(CopyBufferTest, ARefusedLargeCopyKeepsTheBufferAndItsSizes) {
  Draw("X0 - - X1 ~ (Y0)");
  Mark(0, 0, 3, 0);
  ASSERT_TRUE(EditCopy(ed()));
  // The length is raised so that rows 0..909 lie inside the ladder and the refusal comes from the
  // number of cells.
  ed().ladder.intLadderLength = 1000;
  // 910 rows x 11 columns = 10,010 cells.
  Mark(0, 0, 10, 909, true);
  EXPECT_FALSE(EditCopy(ed()));
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_FALSE(ed().view.blnPasteReady);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  // The sizes must still describe the earlier copy of 1 row x 4 columns. If the refused copy had
  // already written its own sizes, a paste would read the four buffered cells with the wrong
  // dimensions.
  EXPECT_EQ(ed().edit.intCopyRows, 1);
  EXPECT_EQ(edit().intCopyCols, 4);
  EXPECT_EQ(edit().udtCopyContacts.size(), 4u);
  // The earlier copy still pastes as it was.
  CursorAt(0, 5);
  // PasteCopyBuffer works from the buffer and succeeds although blnPasteReady is false at this
  // point.
  EXPECT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(cell(3, 5).component, "X1");
  Undo(ed());
  EXPECT_EQ(cell(3, 5).code, 0);
}

struct FitCase {
  const char* name;
  int colFrom, colTo;  // copied columns of row 0
  int cursorCol;
  const char* message;  // empty: accepted
  // The icon value expected in the message box; it is compared only when a message is expected.
  int icon;
};

TEST_F(CopyBufferTest, PasteFitsOnlyWhereTheBlockFits) {
  const FitCase cases[] = {
      {"3 columns at column 8", 0, 2, 8, "The width of the target Area is not enough.", 0},
      {"3 columns at column 7", 0, 2, 7, "", 0},
      {"whole rows at column 3",
       0, 10, 3, "Cursor must be aligned with the left side of the marked area if mark area including Output.", 48},
      {"whole rows at column 0", 0, 10, 0, "", 0},
      {"an output only on a contact", 10, 10, 9,
       "Cursor must be aligned with the left side of the marked area if mark area including Output.", 48},
      {"an output only on the output", 10, 10, 10, "", 0},
      {"contacts on the output", 1, 1, 10, "The width of the target Area is not enough.", 0},
  };
  // A block without outputs must end by column 9: three columns at 7 fill 7..9, while at 8 they
  // would reach the output in column 10. A block with the output has to start in the column it was
  // copied from.
  for (const FitCase& c : cases) {
    Draw("X0 X1 X2 ~ (Y0)");
    Mark(c.colFrom, 0, c.colTo, 0);
    ASSERT_TRUE(EditCopy(ed())) << c.name;
    // The box list grows over the whole test, so it is emptied here to let the checks below see
    // this case's messages alone.
    boxes_.boxes.clear();
    CursorAt(c.cursorCol, 3);
    const GridSnapshot before = Snapshot(ed(), 10);
    const bool ok = PasteCopyBuffer(ed());
    if (*c.message == 0) {
      EXPECT_TRUE(ok) << c.name;
      EXPECT_EQ(Boxes(), QStringList()) << c.name;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(Boxes(), QStringList{c.message}) << c.name;
      EXPECT_EQ(boxes_.boxes.value(0).Icon(), c.icon) << c.name;
      EXPECT_EQ(Snapshot(ed(), 10), before) << c.name;
    }
  }
}

TEST_F(CopyBufferTest, PastedBlocksAreCutLooseAtTheirEdges) {
  Draw(R"(
X0 X1 X2 ~ (Y0)
X3 |X4 |X5 ~ |(Y1)
X6 |X7 |X8 ~ |(Y2)
X10 ~ (Y3)
)");
  // Rows 1..2, columns 1..2, pasted on rows 2..3 at column 4.
  Mark(1, 1, 2, 2);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(4, 2);
  // The block lands with X4 at (4, 2), X5 at (5, 2), X7 at (4, 3) and X8 at (5, 3), so the links
  // checked below are its top edge, its inner joint and its bottom edge.
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(cell(4, 2).component, "X4");
  EXPECT_EQ(cell(5, 3).component, "X8");
  // Cut loose from the row above and the row below, joined inside.
  EXPECT_EQ(cell(4, 2).upLink, 0);
  EXPECT_EQ(cell(5, 2).upLink, 0);
  EXPECT_EQ(cell(4, 2).downLink, 2);
  EXPECT_EQ(cell(4, 3).upLink, 1);
  EXPECT_EQ(cell(4, 3).downLink, 0);
  EXPECT_EQ(cell(5, 3).downLink, 0);
  // The output cells are not part of the block: the line joining Y1 and
  // Y2 stays.
  EXPECT_EQ(out(2).upLink, 1);
  EXPECT_EQ(out(1).downLink, 2);
  // An overwriting paste inside the ladder adds no rows, so the length stays at the fixture's 40.
  EXPECT_EQ(ed().ladder.intLadderLength, 40);
}

TEST_F(CopyBufferTest, ABlockCopiedFromColumnZeroStaysJoinedElsewhere) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\n\n\nX2 X3 X4 X5 X6 ~ (Y2)\nX7 X10 X11 X12 X13 ~ (Y3)");
  Mark(0, 0, 0, 1);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(3, 4);
  // X0 and X1 were joined by nothing but their place in column 0. Away from that column they need
  // a real vertical line to stay parallel, and the links stored by the copy supply it.
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(cell(3, 4).component, "X0");
  EXPECT_EQ(cell(3, 4).downLink, 2);
  EXPECT_EQ(cell(3, 5).upLink, 1);
  // At column 0 no links remain.
  CursorAt(0, 4);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(cell(0, 4).downLink, 0);
  EXPECT_EQ(cell(0, 5).upLink, 0);
}

TEST_F(CopyBufferTest, ContactsPastedOnACommentRowLeaveItAlone) {
  Draw("X0 X1 ~ (Y0)\n\n~ [CMT note]");
  Mark(0, 0, 1, 0);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(0, 2);
  // The paste reports success although the comment row keeps its line cells and its text, so the
  // return value does not prove that cells were written.
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(cell(0, 2).code, 'H');
  EXPECT_EQ(cell(1, 2).code, 'H');
  EXPECT_EQ(out(2).instruction, "CMT");
}

TEST_F(CopyBufferTest, WholeRowsOnACommentRowStartAtColumnZero) {
  Draw("X0 ~ (Y0)\n~ [CMT note]");
  Mark(0, 0, 10, 0, true);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(5, 1);
  // On an ordinary row a whole-row block at column 5 would be refused for its alignment. On a
  // comment row the cursor is moved to column 0 and the paste goes ahead.
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_EQ(cell(0, 1).component, "X0");
  EXPECT_EQ(out(1).operand, "Y0");
  EXPECT_EQ(out(1).instruction, "");
}

TEST_F(CopyBufferTest, APastedCommentRowGetsLineCells) {
  Draw("~ [CMT note]\nX0 X1 X2 ~ (Y0)");
  Mark(0, 0, 10, 0, true);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(0, 1);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  // All ten contact cells become lines, so X0, X1 and X2 of the overwritten row do not survive
  // beside the comment.
  for (int c = 0; c < kLadderColumns; ++c) EXPECT_EQ(cell(c, 1).code, 'H') << c;
  EXPECT_EQ(out(1).operand, "note");
}

TEST_F(CopyBufferTest, APastePastTheEndGrowsTheLadder) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  Mark(0, 0, 10, 1, true);
  ASSERT_TRUE(EditCopy(ed()));
  ed().ladder.intLadderLength = 20;
  // Both offsets are set by hand to bring row 19 on screen, because CursorAt subtracts the offset:
  // 19 - 5 = screen row 14.
  view().intRowOffset = view().intRowOffset1 = 5;
  CursorAt(0, 19);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  // Two rows pasted at row 19 fill rows 19 and 20, so the length grows from 20 to 21.
  EXPECT_EQ(ed().ladder.intLadderLength, 21);
  EXPECT_EQ(cell(0, 20).component, "X1");
}

TEST_F(CopyBufferTest, APastePastTheGridIsRefused) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  Mark(0, 0, 10, 1, true);
  ASSERT_TRUE(EditCopy(ed()));
  // One row short of the limit, two more rows do not fit. The cursor stands at row 4, far from the
  // end, so it is the ladder's length that gets the paste refused.
  ed().ladder.intLadderLength = kLadderRowLimit - 1;
  CursorAt(0, 4);
  const GridSnapshot before = Snapshot(ed(), 10);
  EXPECT_FALSE(PasteCopyBuffer(ed()));
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(Snapshot(ed(), 10), before);
}

TEST_F(CopyBufferTest, PasteBeforeAnyCopyDoesNothing) {
  Draw("X0 ~ (Y0)");
  CursorAt(0, 2);
  const GridSnapshot before = Snapshot(ed(), 10);
  EXPECT_FALSE(PasteCopyBuffer(ed()));
  EXPECT_EQ(Snapshot(ed(), 10), before);
  EXPECT_EQ(Boxes(), QStringList());
  // With an empty buffer the paste returns without a message and without a redraw.
  EXPECT_EQ(fwd_->redraws, 0);
}

TEST_F(CopyBufferTest, CutTakesTheCellsAndPasteBringsThemElsewhere) {
  Draw("X0 X1 ~ (Y0)\nX2 ~ (Y1)");
  const QStringList il = Il();
  Mark(0, 0, 10, 0, true);
  ASSERT_TRUE(EditCut(ed()));
  // Cutting a whole row closes the gap: X2 moves up from row 1 to row 0, and the paste at row 1
  // then puts the cut row after it.
  EXPECT_EQ(cell(0, 0).component, "X2");
  CursorAt(0, 1);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(Il(), QStringList({"LD     X2", "OUT    Y1 ", "LD     X0", "AND    X1", "OUT    Y0 "}));
  // Cut and paste are separate undo steps, so it takes two undos to get back to the first
  // instruction list.
  Undo(ed());
  Undo(ed());
  EXPECT_EQ(Il(), il);
}

TEST_F(CopyBufferTest, InsertModePasteOpensRowsFirst) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  InsertMode(true);
  Mark(0, 0, 10, 0, true);
  ASSERT_TRUE(EditCopy(ed()));
  CursorAt(0, 1);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  EXPECT_EQ(Il(), QStringList({"LD     X0", "OUT    Y0 ", "LD     X0", "OUT    Y0 ", "LD     X1", "OUT    Y1 "}));
  EXPECT_EQ(ed().ladder.intLadderLength, 41);
}

TEST_F(CopyBufferTest, InsertModePasteInAWrappedNetworkOpensEverySegment) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
M13 |. . . . . . . . . >j:1
J:0 M14 ~ (Y0)
j:1
X20 X21 ~ (Y1)
)");
  // The drawing uses tags 0 and 1, so the next tag handed out has to be 2 to stay clear of them.
  ed().construct.intNextJumpTagNo = 2;
  Mark(0, 4, 1, 4);
  ASSERT_TRUE(EditCopy(ed()));
  InsertMode(true);
  CursorAt(0, 1);
  ASSERT_TRUE(PasteCopyBuffer(ed()));
  // One row in each of the two segments; the pasted cells in row 1.
  EXPECT_EQ(WrappedNetworkEnd(ed(), 0, 0), 2);
  EXPECT_EQ(cell(0, 1).component, "X20");
  EXPECT_EQ(cell(1, 1).component, "X21");
  EXPECT_EQ(cell(0, 2).component, "M13");
  EXPECT_EQ(cell(0, 4).code, 'j');
  // The network below moved from row 4 to row 6, which shows two rows opened for a block of one:
  // row 1 in the first segment and row 4, starting with its own j tag, in the second.
  EXPECT_EQ(cell(0, 6).component, "X20");
}

TEST_F(CopyBufferTest, CanNotDropMarkWhereTheBlockDoesNotFit) {
  // The check works from the mark's columns and the target alone, so nothing is drawn. Columns
  // 2..4 fit at 7 (7..9) but not at 8, a mark with the output must keep its column, and screen
  // rows -1 and 20 lie outside the 20-row pane.
  struct DropCase {
    int colFrom, colTo, cursorCol, screenRow;
    bool refused;
  } cases[] = {
      {2, 4, 7, 1, false}, {2, 4, 8, 1, true},  {2, 4, 0, -1, true}, {2, 4, 0, 20, true},
      {8, 10, 8, 1, false}, {8, 10, 7, 1, true}, {0, 10, 0, 1, false}, {10, 10, 10, 1, false},
  };
  for (const DropCase& c : cases) {
    Mark(c.colFrom, 0, c.colTo, 0);
    view().intCursorCol = static_cast<int16_t>(c.cursorCol);
    EXPECT_EQ(CanNotDropMark(ed(), static_cast<int16_t>(c.cursorCol), static_cast<int16_t>(c.screenRow)),
              c.refused)
        << c.colFrom << ".." << c.colTo << " at " << c.cursorCol << "," << c.screenRow;
  }
  EXPECT_TRUE(CanNotDropMark(ed(), 11, 1));
}

TEST_F(CopyBufferTest, ADropMovesTheMarkAsOneUndoStep) {
  Draw("X0 X1 X2 ~ (Y0)");
  const GridSnapshot before = Snapshot(ed(), 10);
  Mark(1, 0, 2, 0);
  CursorAt(1, 3);
  ASSERT_TRUE(DropMarkAtCursor(ed()));
  // The source cells are left empty, not turned into lines. Cut and paste form one group, so the
  // single undo below restores both places.
  EXPECT_EQ(cell(1, 0).code, 0);
  EXPECT_EQ(cell(1, 3).component, "X1");
  EXPECT_EQ(cell(2, 3).component, "X2");
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), before);
}

TEST_F(CopyBufferTest, ADropOfWholeRowsInInsertMode) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)");
  const GridSnapshot before = Snapshot(ed(), 10);
  InsertMode(true);
  Mark(0, 0, 10, 0, true);
  // X2 stands in row 2 at this moment. The cut moves it to row 1 and the insertion point goes with
  // it, which gives the order X1, X0, X2.
  CursorAt(0, 2);
  ASSERT_TRUE(DropMarkAtCursor(ed()));
  // The rows closed up under the cursor first: X0 lands before X2.
  EXPECT_EQ(Il(), QStringList({"LD     X1", "OUT    Y1 ", "LD     X0", "OUT    Y0 ", "LD     X2", "OUT    Y2 "}));
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 10), before);
}

TEST_F(CopyBufferTest, ADropThatThePasteRefusesTakesTheCutBack) {
  // The target cuts a compare contact: the overwrite refuses after the cut.
  Draw("X0 X1 X2 ~ (Y0)\nX3 {>= D0 K10} ~ (Y1)");
  const GridSnapshot before = Snapshot(ed(), 10);
  const QStringList il = Il();
  const int32_t undoPos = edit().lngUndoPos;
  Mark(1, 0, 2, 0);
  // The compare contact fills columns 1..3 of row 1 and the block is two cells wide, so it covers
  // a part of the contact whether it starts at column 1 or 2.
  CursorAt(2, 1);
  EXPECT_FALSE(DropMarkAtCursor(ed()));
  EXPECT_EQ(Boxes(), QStringList{"Overwriting Compare Contact is not full!"});
  EXPECT_EQ(Snapshot(ed(), 10), before);
  // The undo position is back as well, so a refused drop leaves no step that a later undo would
  // run into.
  EXPECT_EQ(edit().lngUndoPos, undoPos);
  EXPECT_EQ(Il(), il);
}

TEST_F(CopyBufferTest, ADropThatCanNotFitIsRefusedBeforeTheCut) {
  Draw("X0 X1 X2 ~ (Y0)");
  const GridSnapshot before = Snapshot(ed(), 10);
  Mark(0, 0, 2, 0);
  // Three columns from column 8 would reach the output. The width is tested before the cut, so
  // there is nothing to take back.
  CursorAt(8, 2);
  EXPECT_FALSE(DropMarkAtCursor(ed()));
  EXPECT_EQ(Boxes(), QStringList{"The width of the target Area is not enough."});
  EXPECT_EQ(Snapshot(ed(), 10), before);
}

}  // namespace
