// Copy, move, export and import of line-marked rows.
#include "editor/editing/rowcopy.h"

#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/partialparse.h"
#include "editor/translate/translate.h"

namespace {

// Tests the commands that carry whole rows: copy and move insert the line-marked rows at the
// cursor, while export puts them into a row buffer from which import can insert them repeatedly.
// Numbered contacts and coils show where each row ended up, and snapshots check undo and redo. The
// mark, the row buffer and the undo ring all belong to the one editor, so a command's effect on
// the mark matters to the next call.
class RowCopyTest : public RowsTest {
 protected:
  // Rows 0..count-1 each hold contact "X<row>" and coil "Y<row>".
  void NumberedRows(int count) {
    for (int r = 0; r < count; ++r) {
      PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r));
      PutOutput(ed(), r, 'O', QStringLiteral("Y%1").arg(r), QString());
    }
  }
  // An existing mark is cleared first, because marking again after a copy would only report the
  // used mark and drop it.
  void Lines(int from, int to) {
    ClearMark(ed());
    CursorAt(0, from);
    MarkLines(ed());
    CursorAt(0, to);
    MarkLines(ed());
  }
  QString Text(int row) { return cell(0, row).component; }
};

TEST_F(RowCopyTest, MovingRowsTenToTwelveToRowThree) {
  NumberedRows(30);
  const int16_t length = ed().ladder.intLadderLength;
  const GridSnapshot before = Snapshot(ed(), 40);
  Lines(10, 12);
  CursorAt(4, 3);
  MoveMarkedLines(ed(), true);
  // Rows 3..9 make room by moving down three: X3 goes to 6 and X9 to 12. X13 keeps its place,
  // because the three rows taken out balance the three put in, and the length is unchanged for the
  // same reason.
  EXPECT_EQ(Text(3), "X10");
  EXPECT_EQ(Text(5), "X12");
  EXPECT_EQ(Text(6), "X3");
  EXPECT_EQ(Text(12), "X9");
  EXPECT_EQ(Text(13), "X13");
  EXPECT_EQ(out(4).operand, "Y11");
  EXPECT_EQ(ed().ladder.intLadderLength, length);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_FALSE(ed().ladder.blnMarkApplied);
  EXPECT_FALSE(MarkIsShown(ed()));
  const GridSnapshot after = Snapshot(ed(), 40);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 40), before);
  Redo(ed());
  EXPECT_EQ(Snapshot(ed(), 40), after);
}

TEST_F(RowCopyTest, MovingRowsDownLandsBeforeTheOldDestinationRow) {
  NumberedRows(30);
  Lines(3, 5);
  CursorAt(0, 10);
  MoveMarkedLines(ed(), true);
  // The destination counts before the rows are taken out. Removing rows 3..5 lifts X6..X9 to rows
  // 3..6, so the moved rows land at 10 - 3 = 7 and X10 stays in row 10.
  EXPECT_EQ(Text(3), "X6");
  EXPECT_EQ(Text(6), "X9");
  EXPECT_EQ(Text(7), "X3");
  EXPECT_EQ(Text(9), "X5");
  EXPECT_EQ(Text(10), "X10");
}

TEST_F(RowCopyTest, DestinationsOnTheMarkAreRefused) {
  NumberedRows(20);
  const GridSnapshot before = Snapshot(ed(), 30);
  for (int d : {4, 5, 6}) {
    SCOPED_TRACE(d);
    boxes_.boxes.clear();
    Lines(4, 6);
    CursorAt(0, d);
    // A refused copy keeps the line mark, so the move right after it meets the same overlap and
    // reports its own message.
    CopyMarkedLines(ed(), true);
    MoveMarkedLines(ed(), true);
    EXPECT_EQ(Boxes(), QStringList({"The destination of multiple rows COPY can't overlap with mark area!",
                                    "The destination of multiple rows MOVE can't overlap with mark area!"}));
    EXPECT_EQ(Snapshot(ed(), 30), before);
  }
  // The row just below the mark is allowed.
  Lines(4, 6);
  CursorAt(0, 7);
  CopyMarkedLines(ed(), true);
  EXPECT_EQ(Text(7), "X4");
  EXPECT_EQ(Text(10), "X7");
}

TEST_F(RowCopyTest, BlockMarksAndNoMark) {
  NumberedRows(5);
  // Without a mark copy and move do nothing and stay silent, whereas export reports the missing
  // area, as the last message below shows.
  CopyMarkedLines(ed(), true);
  MoveMarkedLines(ed(), true);
  EXPECT_TRUE(Boxes().isEmpty());
  CursorAt(0, 1);
  MarkBlock(ed());
  CursorAt(0, 8);
  CopyMarkedLines(ed(), true);
  MoveMarkedLines(ed(), true);
  ExportMarkedLines(ed());
  ClearMark(ed());
  ExportMarkedLines(ed());
  EXPECT_EQ(Boxes(), QStringList({"Using Line Mark (Alt-L) builds a mark area for Mark Copy (Alt-Z).",
                                  "Using Line Mark (Alt-L) builds a mark area for Mark Move (Alt-M).",
                                  "Using Line Mark (Alt-L) builds a mark area for Export (Alt-Ctrl-E) command.",
                                  "No valid marked area found"}));
}

TEST_F(RowCopyTest, CopyingAboveTheMarkMovesItDownAndCanBeRepeated) {
  NumberedRows(30);
  const GridSnapshot before = Snapshot(ed(), 50);
  Lines(10, 14);
  CursorAt(0, 2);
  CopyMarkedLines(ed(), true);
  EXPECT_EQ(Text(2), "X10");
  EXPECT_EQ(Text(6), "X14");
  EXPECT_EQ(Text(7), "X2");
  // Five rows inserted at row 2 push the source from 10..14 to 15..19. The bounds and the painting
  // must follow it, or a repeated copy would take other rows.
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 15);
  EXPECT_EQ(ed().ladder.intMarkRowTo, 19);
  EXPECT_TRUE(ed().ladder.blnLineMark);
  EXPECT_TRUE(ed().ladder.blnMarkApplied);
  EXPECT_EQ(cell(0, 15).mark, -1);
  EXPECT_EQ(cell(0, 2).mark, 0);
  EXPECT_EQ(ed().ladder.intLadderLength, 45);
  const GridSnapshot once = Snapshot(ed(), 50);

  CursorAt(0, 0);
  // The applied flag does not stop another copy. The source moves down five more rows, to 20.
  CopyMarkedLines(ed(), true);
  EXPECT_EQ(Text(0), "X10");
  EXPECT_EQ(Text(5), "X0");
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 20);

  // Undo takes the inserted rows out again and the mark moves back up.
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 50), once);
  EXPECT_EQ(ed().ladder.intMarkRowFrom, 15);
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 50), before);
}

TEST_F(RowCopyTest, ACopyPastTheGridSaysOverRange) {
  NumberedRows(10);
  // Three more rows on a ladder two short of the limit would exceed it by one. The move is refused
  // as well, although it would leave the length as it was.
  ed().ladder.intLadderLength = kLadderRowLimit - 2;
  Lines(1, 3);
  CursorAt(0, 6);
  const GridSnapshot before = Snapshot(ed(), 20);
  CopyMarkedLines(ed(), true);
  MoveMarkedLines(ed(), true);
  EXPECT_EQ(Boxes(), QStringList({"Over range!", "Over range!"}));
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(Snapshot(ed(), 20), before);
  EXPECT_EQ(ed().ladder.intLadderLength, kLadderRowLimit - 2);
}

TEST_F(RowCopyTest, ExportThenImportAtSeveralPlaces) {
  NumberedRows(20);
  CursorAt(0, 3);
  ImportRows(ed());
  EXPECT_EQ(Boxes(), QStringList{"You do not export part of program yet."});
  Lines(2, 3);
  ExportMarkedLines(ed());
  EXPECT_EQ(edit().intRowBufCount, 2);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_FALSE(MarkIsShown(ed()));
  // The buffer holds the rows unmarked, so an import does not bring painted cells into the grid.
  EXPECT_EQ(edit().udtRowBufContacts[0][0].mark, 0);
  EXPECT_EQ(edit().udtRowBufOcf[1].operand, "Y3");

  const GridSnapshot before = Snapshot(ed(), 40);
  CursorAt(0, 10);
  ImportRows(ed());
  EXPECT_EQ(Text(10), "X2");
  EXPECT_EQ(Text(11), "X3");
  EXPECT_EQ(Text(12), "X10");
  // The buffer survives an import, so the same two rows go in again. Two imports of two rows take
  // the length from 40 to 44.
  CursorAt(0, 0);
  ImportRows(ed());
  EXPECT_EQ(Text(0), "X2");
  EXPECT_EQ(Text(2), "X0");
  EXPECT_EQ(ed().ladder.intLadderLength, 44);
  Undo(ed());
  Undo(ed());
  EXPECT_EQ(Snapshot(ed(), 40), before);
}

TEST_F(RowCopyTest, ImportsTooLargeForTheRingAskFirst) {
  struct Case {
    int rows;
    bool asks;
  };
  // A group needs 2 records plus 11 for each row: 908 rows give 9,990 and still fit, 909 give
  // 10,001 and do not.
  const Case cases[] = {{908, false}, {909, true}, {1001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // Each case starts with an empty history and grid, so records or rows of the case before
    // cannot affect the limit or the snapshots.
    ResetUndo(ed());
    ClearLadderGrid(ed(), false);
    ed().ladder.intLadderLength = 40;
    boxes_.boxes.clear();
    // The buffer is filled directly instead of through an export, and both arrays and the count
    // must agree in size.
    edit().udtRowBufContacts.assign(static_cast<size_t>(c.rows), {});
    edit().udtRowBufOcf.assign(static_cast<size_t>(c.rows), typLadderRow{});
    for (int i = 0; i < c.rows; ++i) edit().udtRowBufContacts[i][0].code = 'A';
    edit().intRowBufCount = static_cast<int16_t>(c.rows);
    CursorAt(0, 5);
    const GridSnapshot before = Snapshot(ed(), 1100);
    if (c.asks) boxes_.Answer(msgbox::Cancel);
    ImportRows(ed());
    if (c.asks) {
      EXPECT_EQ(Boxes(), QStringList{"Can't Undo! Are you Sure?"});
      EXPECT_EQ(Snapshot(ed(), 1100), before);
      // Cancel leaves the buffer intact, so the import can simply be called again. Accepted, it
      // inserts the rows but leaves no undo group.
      boxes_.Answer(msgbox::OK);
      ImportRows(ed());
      EXPECT_EQ(ed().ladder.intLadderLength, 40 + c.rows);
      EXPECT_EQ(ed().edit.udtUndoRecords[PrevUndoSlot(ed())].intGroup, -1);
    } else {
      EXPECT_TRUE(Boxes().isEmpty());
      EXPECT_EQ(LastGroupRecords(), 2 + 11 * c.rows);
      Undo(ed());
      EXPECT_EQ(Snapshot(ed(), 1100), before);
    }
  }
}

TEST_F(RowCopyTest, AnImportPastTheGridSaysOverRange) {
  edit().udtRowBufContacts.assign(3, {});
  edit().udtRowBufOcf.assign(3, typLadderRow{});
  edit().intRowBufCount = 3;
  ed().ladder.intLadderLength = kLadderRowLimit - 2;
  CursorAt(0, 4);
  ImportRows(ed());
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(ed().ladder.intLadderLength, kLadderRowLimit - 2);
}

TEST_F(RowCopyTest, CopiedJumpTagPairsGetFreshNumbers) {
  DrawLadder(ed(), R"(
X0 X1 X2 X3 X4 X5 X6 X7 X8 X9 >J:3
J:3 (Y0)
X10 >J:5
X11 (Y1)
)");
  // The next number is above both tags in the picture, 3 and 5.
  ed().construct.intNextJumpTagNo = 7;
  // Rows 0..2: one whole pair (3) and a tag output without its partner (5).
  Lines(0, 2);
  CursorAt(0, 6);
  CopyMarkedLines(ed(), true);
  // Rows 0..2 arrive as 6..8. The output tag in row 6 and its continuation in row 7 must share one
  // new number, since keeping 3 would tie the copy to the original pair.
  EXPECT_NE(out(6).operand, "3");
  EXPECT_FALSE(out(6).operand.isEmpty());
  EXPECT_EQ(cell(0, 7).component, out(6).operand);
  EXPECT_EQ(out(8).code, 0);  // partner missing: cleared
  EXPECT_EQ(out(0).operand, "3");
}

TEST_F(RowCopyTest, TheTranslationFollowsAMove) {
  DrawLadder(ed(), R"(
X0 ~ (Y0)
X1 X2 ~ (Y1)
X3 ~ (Y2)
)");
  Lines(2, 2);
  CursorAt(0, 0);
  MoveMarkedLines(ed(), true);
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X3", "OUT    Y2 ", "LD     X0", "OUT    Y0 ", "LD     X1",
                                        "AND    X2", "OUT    Y1 "}));
}

}  // namespace

namespace {

TEST_F(RowCopyTest, TheTranslationFollowsACopyAndItsUndo) {
  DrawLadder(ed(), R"(
X0 ~ (Y0)
X1 X2 ~ (Y1)
)");
  // Only row 1 is marked and inserted above row 0, so its network appears twice in the list,
  // before and after that of X0.
  Lines(1, 1);
  CursorAt(0, 0);
  CopyMarkedLines(ed(), true);
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X1", "AND    X2", "OUT    Y1 ", "LD     X0", "OUT    Y0 ",
                                        "LD     X1", "AND    X2", "OUT    Y1 "}));
  Undo(ed());
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "OUT    Y0 ", "LD     X1", "AND    X2", "OUT    Y1 "}));
}

}  // namespace

namespace {

// Rows imported from the row buffer carry no code: the partial translation
// must assemble them and not reuse the entries of an earlier line-mark copy
// of as many rows.
TEST_F(RowCopyTest, ImportedRowsAreAssembledByThePartialTranslation) {
  InitPartialParse(ed());
  DrawLadder(ed(), R"(
X0 ~ (Y0)
X1 ~ (Y1)
X2 ~ (Y2)
)");
  ParseLadder(ed());
  ASSERT_TRUE(ed().doc.blnParsingOK);
  Lines(1, 1);
  // Puts the X1 row into the buffer and clears the mark, so the next marking starts afresh on row
  // 0.
  ExportMarkedLines(ed());
  Lines(0, 0);
  CursorAt(0, 3);
  CopyMarkedLines(ed(), true);
  CursorAt(0, 4);
  // The copy at row 3 and the import at row 4 are both one row long but differ in content, X0 and
  // X1. If the entries of the copy were reused for the import, the list would end with X0 and Y0
  // again.
  ImportRows(ed());
  PartialParseLadder(ed());
  ASSERT_TRUE(ed().doc.blnParsingOK);
  const QStringList expected({"LD     X0", "OUT    Y0 ", "LD     X1", "OUT    Y1 ", "LD     X2", "OUT    Y2 ",
                              "LD     X0", "OUT    Y0 ", "LD     X1", "OUT    Y1 "});
  EXPECT_EQ(IlLines(ed()), expected);
  // The words are copied out because the full translation below writes the same array. The vectors
  // must also agree in size, so a different step count fails the comparison too.
  const std::vector<int16_t> partialWords(ed().prog.intProgWords.begin(),
                                          ed().prog.intProgWords.begin() + ed().prog.intProgSteps + 2);
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), expected);
  EXPECT_EQ(std::vector<int16_t>(ed().prog.intProgWords.begin(),
                                 ed().prog.intProgWords.begin() + ed().prog.intProgSteps + 2),
            partialWords);
}

}  // namespace
