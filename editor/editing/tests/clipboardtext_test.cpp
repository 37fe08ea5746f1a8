// The clipboard text of ladder cells: the writer, the reader and its
// checks, and the paste at the cursor.
#include "pastefixture.h"

#include "editor/core/ladder.h"
#include "editor/editing/clipboardtext.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editstate.h"
#include "editor/translate/constructstate.h"
#include "platform/ansicodec.h"

namespace {

// Checks the text form of copied ladder cells in both directions: what a copy writes, which texts
// are recognised, and what a paste does to the grid, the cursor, undo and the jump tag numbers.
// The tab-separated header holds the row count, the column count, whether output cells are
// included and the first column. One line per cell follows, row by row, with element code, up
// link, down link and component, or operand and instruction for an output. The clipboard is a
// string in fwd_, so a test can copy and paste or plant its own text.
class ClipboardTest : public PasteTest {};

TEST_F(ClipboardTest, AContactCopiedWithoutAMarkGivesTheTwoLines) {
  Draw("X1 - - X0 ~ (Y0)");
  CursorAt(3, 0);
  CopyMarkToClipboard(ed());
  const QByteArray bytes = ansi::Encode(fwd_->clipboard);
  const QByteArray want = QByteArray::fromHex("4B656C766F4944093109310946616C736509330D0A363509300930095830" "0D0A");
  EXPECT_EQ(bytes.size(), 32);
  EXPECT_EQ(bytes, want);
  EXPECT_EQ(fwd_->clipboard, "KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX0\r\n");
}

TEST_F(ClipboardTest, WholeRowsCarryTheirOutputCellsAndColumnZeroLinks) {
  Draw("X0 X1 ~ (T0 K10)\nX2 ~ (Y1)");
  Mark(0, 0, 10, 1, true);
  CopyMarkToClipboard(ed());
  const QStringList lines = fwd_->clipboard.split(QStringLiteral("\r\n"));
  // One header, 2 rows of 11 cells, and the empty string after the last line break; the cell in
  // column c of row r is at index 1 + 11 * r + c, so index 12 starts row 1.
  ASSERT_EQ(lines.size(), 1 + 22 + 1);
  EXPECT_EQ(lines[0], "KelvoID\t2\t11\tTrue\t0");
  EXPECT_EQ(lines[1], "65\t0\t2\tX0");  // column 0 joins the copied rows
  EXPECT_EQ(lines[2], "65\t0\t0\tX1");
  EXPECT_EQ(lines[3], "72\t0\t0\t");
  EXPECT_EQ(lines[11], "79\t0\t0\tT0\tK10");
  EXPECT_EQ(lines[12], "65\t1\t0\tX2");
  EXPECT_EQ(lines[22], "79\t0\t0\tY1\t");
  EXPECT_EQ(lines[23], "");
  // The mark is gone after the copy.
  EXPECT_FALSE(ed().ladder.blnLineMark);
}

TEST_F(ClipboardTest, HalfAJumpTagPairLeavesTheClipboardAlone) {
  Draw("M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0\nJ:0 M13 ~ (Y0)");
  fwd_->clipboard = "something";
  // Only the continuation row is marked; its tag in row 0 stays outside, so the copy stops before
  // it writes.
  Mark(0, 1, 10, 1, true);
  CopyMarkToClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList{"Need a full Jump Tag!"});
  EXPECT_EQ(fwd_->clipboard, "something");
  EXPECT_EQ(fwd_->clipboardWrites, 0);
}

TEST_F(ClipboardTest, OnlyTheExactHeaderIsRecognised) {
  // The header needs exactly five fields and the exact letter case of its first word; it is enough
  // alone, with no cell lines after it.
  const struct {
    const char* text;
    bool ladder;
  } cases[] = {
      {"KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX0\r\n", true},
      {"KelvoID\t1\t1\tFalse\t3", true},
      {"KelvoID\t1\t1\tFalse\t3\t9\r\n65\t0\t0\tX0\r\n", false},
      {"kelvoid\t1\t1\tFalse\t3\r\n65\t0\t0\tX0\r\n", false},
      {"KelvoID\t1\t1\tFalse\r\n", false},
      {"", false},
      {"hello", false},
  };
  for (const auto& c : cases) {
    fwd_->clipboard = c.text;
    EXPECT_EQ(ClipboardHasLadder(ed()), c.ladder) << c.text;
  }
  // Not recognised: the paste does nothing and says nothing.
  Draw("X0 ~ (Y0)");
  const GridSnapshot before = Snapshot(ed(), 10);
  CursorAt(3, 2);
  for (const char* text : {"KelvoID\t1\t1\tFalse\t3\t9\r\n65\t0\t0\tX5\r\n", "kelvoid\t1\t1\tFalse\t3\r\n65\t0\t0\tX5\r\n"}) {
    fwd_->clipboard = text;
    PasteFromClipboard(ed());
  }
  EXPECT_EQ(Snapshot(ed(), 10), before);
  EXPECT_EQ(Boxes(), QStringList());
}

TEST_F(ClipboardTest, ACopyPastesBackElsewhere) {
  Draw("X0 {>= D0 K10} X1 ~ (Y0)");
  // The compare contact fills three cells, so the block is 5 columns wide and lands on columns 2
  // to 6 of row 3.
  Mark(0, 0, 4, 0);
  CopyMarkToClipboard(ed());
  CursorAt(2, 3);
  PasteFromClipboard(ed());
  EXPECT_EQ(cell(2, 3).component, "X0");
  EXPECT_EQ(cell(3, 3).code, kCellCompareHead);
  EXPECT_EQ(cell(3, 3).component, ">=");
  EXPECT_EQ(cell(5, 3).component, "K10");
  EXPECT_EQ(cell(6, 3).component, "X1");
  EXPECT_EQ(edit().intRowBufCount, 1);
  EXPECT_TRUE(ed().doc.blnModified);
  Undo(ed());
  EXPECT_EQ(cell(2, 3).code, 0);
  EXPECT_EQ(cell(6, 3).code, 0);
}

TEST_F(ClipboardTest, WholeRowsPasteOnlyAtColumnZero) {
  Draw("X0 X1 ~ (Y0)\nX2 ~ (Y1)\n\n\n~ [CMT note]");
  Mark(0, 0, 10, 1, true);
  CopyMarkToClipboard(ed());
  const GridSnapshot before = Snapshot(ed(), 10);
  // A block of 11 columns with output cells fits only from column 0; from column 3 it would run
  // past column 10.
  CursorAt(3, 2);
  PasteFromClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList{"Cursor must be aligned with the left side of the marked area if mark area including Output."});
  EXPECT_EQ(Snapshot(ed(), 10), before);
  boxes_.boxes.clear();
  CursorAt(0, 2);
  PasteFromClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(cell(0, 2).component, "X0");
  EXPECT_EQ(out(3).operand, "Y1");
  // On a comment row any cursor column moves to column 0 first.
  CursorAt(10, 4);
  PasteFromClipboard(ed());
  EXPECT_EQ(view().intCursorCol, 0);
  // The pasted rows replace the comment on row 4 and fill row 5.
  EXPECT_EQ(out(4).operand, "Y0");
  EXPECT_EQ(out(5).operand, "Y1");
  // The same five instructions three times: the drawn rows, the paste at row 2 and the paste at
  // row 4.
  EXPECT_EQ(Il(), QStringList({"LD     X0", "AND    X1", "OUT    Y0 ", "LD     X2", "OUT    Y1 ", "LD     X0",
                               "AND    X1", "OUT    Y0 ", "LD     X2", "OUT    Y1 ", "LD     X0", "AND    X1",
                               "OUT    Y0 ", "LD     X2", "OUT    Y1 "}));
}

TEST_F(ClipboardTest, AnOutputOnlyTextPastesOnTheOutputColumn) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  // Every line is an output record; "A" (65) is no output element, so the
  // text is refused as a whole.
  fwd_->clipboard = "KelvoID\t2\t1\tTrue\t10\r\n79\t0\t0\tY5\t\r\n65\t0\t0\tM1\tSET\r\n";
  CursorAt(10, 0);
  PasteFromClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList{"Over range!"});
  EXPECT_EQ(out(0).operand, "Y0");
  EXPECT_EQ(out(1).operand, "Y1");
  boxes_.boxes.clear();
  // 85 is 'U', an output element with operand and instruction, so the same two-row layout is now
  // accepted.
  fwd_->clipboard = "KelvoID\t2\t1\tTrue\t10\r\n79\t0\t0\tY5\t\r\n85\t0\t0\tM1\tSET\r\n";
  PasteFromClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(out(0).operand, "Y5");
  EXPECT_EQ(out(1).code, 'U');
  EXPECT_EQ(out(1).instruction, "SET");
  EXPECT_EQ(cell(0, 1).component, "X1");
}

TEST_F(ClipboardTest, ColumnZeroCellsArePastedWithoutLinks) {
  // Both cells carry links 1 and 2; the one landing in column 0 loses them, the one in column 1
  // keeps them.
  fwd_->clipboard = "KelvoID\t1\t2\tFalse\t0\r\n65\t1\t2\tX0\r\n66\t1\t2\tX1\r\n";
  CursorAt(0, 3);
  PasteFromClipboard(ed());
  EXPECT_EQ(cell(0, 3).component, "X0");
  EXPECT_EQ(cell(0, 3).upLink, 0);
  EXPECT_EQ(cell(0, 3).downLink, 0);
  EXPECT_EQ(cell(1, 3).code, 'B');
  EXPECT_EQ(cell(1, 3).upLink, 1);
  EXPECT_EQ(cell(1, 3).downLink, 2);
}

TEST_F(ClipboardTest, InsertModeInsertsWholeRows) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)");
  InsertMode(true);
  fwd_->clipboard = "KelvoID\t1\t2\tFalse\t4\r\n65\t0\t0\tX5\r\n72\t0\t0\t\r\n";
  // The text covers columns 4 and 5 only, but insert mode opens a full row at row 1: column 0 and
  // the output there are empty, and X1 moves to row 2.
  CursorAt(4, 1);
  PasteFromClipboard(ed());
  EXPECT_EQ(ed().ladder.intLadderLength, 41);
  EXPECT_EQ(cell(4, 1).component, "X5");
  EXPECT_EQ(cell(5, 1).code, 'H');
  EXPECT_EQ(cell(0, 1).code, 0);
  EXPECT_EQ(out(1).code, 0);
  EXPECT_EQ(cell(0, 2).component, "X1");
}

TEST_F(ClipboardTest, PastedJumpTagPairsGetFreshNumbers) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
J:0 M13 ~ (Y0)
)");
  // Fixes the next free number, so the pasted pair gets 1 in both the tag and its continuation,
  // while the drawn pair keeps 0 and the counter goes to 2.
  ed().construct.intNextJumpTagNo = 1;
  Mark(0, 0, 10, 1, true);
  CopyMarkToClipboard(ed());
  CursorAt(0, 3);
  PasteFromClipboard(ed());
  EXPECT_EQ(out(3).code, 'J');
  EXPECT_EQ(out(3).operand, "1");
  EXPECT_EQ(cell(0, 4).component, "1");
  EXPECT_EQ(out(0).operand, "0");
  EXPECT_EQ(ed().construct.intNextJumpTagNo, 2);
  // A tag whose continuation is not pasted is removed.
  fwd_->clipboard = "KelvoID\t1\t1\tTrue\t10\r\n74\t0\t0\t0\t\r\n";
  CursorAt(10, 6);
  PasteFromClipboard(ed());
  EXPECT_EQ(out(6).code, 0);
  EXPECT_EQ(out(6).operand, "");
}

TEST_F(ClipboardTest, RowsInsertedFromTheClipboardBringFreshPairs) {
  Draw(R"(
M1 M2 M3 M4 M5 M6 M7 M10 M11 M12 >J:0
J:0 M13 ~ (Y0)
X0 ~ (Y1)
)");
  ed().construct.intNextJumpTagNo = 1;
  Mark(0, 0, 10, 1, true);
  CopyMarkToClipboard(ed());
  // A text whose continuation row is missing: the tag goes, the row stays.
  const QString whole = fwd_->clipboard;
  // Insert mode opens two rows at row 2, so the new pair stands in rows 2 and 3 and X0 moves from
  // row 2 to 4.
  InsertMode(true);
  CursorAt(0, 2);
  PasteFromClipboard(ed());
  EXPECT_EQ(Tags(6), QStringList({"0:J0", "2:J1"}));
  EXPECT_EQ(Continuations(6), QStringList({"1:J0", "3:J1"}));
  EXPECT_EQ(cell(0, 4).component, "X0");
  // Redo brings the rows back with the same fresh numbers.
  Undo(ed());
  EXPECT_EQ(Tags(6), QStringList({"0:J0"}));
  Redo(ed());
  EXPECT_EQ(Tags(6), QStringList({"0:J0", "2:J1"}));
  EXPECT_EQ(Continuations(6), QStringList({"1:J0", "3:J1"}));
  EXPECT_EQ(Il(), QStringList({"LD     M1", "AND    M2", "AND    M3", "AND    M4", "AND    M5", "AND    M6",
                               "AND    M7", "AND    M10", "AND    M11", "AND    M12", "AND    M13", "OUT    Y0 ",
                               "LD     M1", "AND    M2", "AND    M3", "AND    M4", "AND    M5", "AND    M6",
                               "AND    M7", "AND    M10", "AND    M11", "AND    M12", "AND    M13", "OUT    Y0 ",
                               "LD     X0", "OUT    Y1 "}));
  // Only the first row: its tag has no continuation and is removed.
  fwd_->clipboard = whole.left(whole.indexOf(QStringLiteral("\r\n")) + 2).replace(QStringLiteral("\t2\t11"),
                                                                                    QStringLiteral("\t1\t11"));
  // Entries 1 to 11 are the cells of the first row, which ends with the tag; the header above was
  // changed from 2 rows to 1 to match.
  const QStringList lines = whole.split(QStringLiteral("\r\n"));
  for (int i = 1; i <= 11; ++i) fwd_->clipboard += lines[i] + QStringLiteral("\r\n");
  CursorAt(0, 0);
  PasteFromClipboard(ed());
  EXPECT_EQ(out(0).code, 0);
  EXPECT_EQ(cell(0, 0).component, "M1");
  EXPECT_EQ(Tags(8), QStringList({"1:J0", "3:J1"}));
}

struct BadText {
  const char* name;
  const char* text;
  int cursorCol, cursorRow;
};

TEST_F(ClipboardTest, MalformedTextsLeaveTheGridUnchanged) {
  // These headers all have five fields, so the refusal comes from the values or the cell lines:
  // for instance, 3 columns from column 0 with output end on column 2, not 10, and a row count of
  // 8300 exceeds the grid.
  const BadText cases[] = {
      {"no rows", "KelvoID\t0\t1\tFalse\t3\r\n", 0, 2},
      {"negative rows", "KelvoID\t-2\t1\tFalse\t3\r\n65\t0\t0\tX5\r\n", 0, 2},
      {"rows not a number", "KelvoID\tx\t1\tFalse\t3\r\n65\t0\t0\tX5\r\n", 0, 2},
      {"twelve columns", "KelvoID\t1\t12\tTrue\t0\r\n", 0, 2},
      {"first column 11", "KelvoID\t1\t1\tTrue\t11\r\n79\t0\t0\tY5\t\r\n", 0, 2},
      {"output not ending on column 10", "KelvoID\t1\t3\tTrue\t0\r\n65\t0\t0\tX5\r\n", 8, 2},
      {"more cell lines than cells", "KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX5\r\n65\t0\t0\tX6\r\n", 0, 2},
      {"a link of 3", "KelvoID\t1\t1\tFalse\t3\r\n65\t3\t0\tX5\r\n", 0, 2},
      {"a code that is no number", "KelvoID\t1\t1\tFalse\t3\r\nA\t0\t0\tX5\r\n", 0, 2},
      {"an unknown element", "KelvoID\t1\t1\tFalse\t3\r\n999\t0\t0\tX5\r\n", 0, 2},
      {"a contact line of five fields", "KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX5\tY\r\n", 0, 2},
      {"a contact line of three fields", "KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\r\n", 0, 2},
      {"an output in a contact row overflowing the rows",
       "KelvoID\t1\t2\tFalse\t3\r\n79\t0\t0\tY5\t\r\n65\t0\t0\tX5\r\n", 0, 2},
      {"rows past the grid", "KelvoID\t8300\t1\tFalse\t3\r\n65\t0\t0\tX5\r\n", 0, 2},
  };
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)");
  for (const BadText& c : cases) {
    const GridSnapshot before = Snapshot(ed(), 12);
    // An unchanged position shows that the refusal came before an undo record was added.
    const int32_t undoPos = edit().lngUndoPos;
    fwd_->clipboard = c.text;
    CursorAt(c.cursorCol, c.cursorRow);
    boxes_.boxes.clear();
    PasteFromClipboard(ed());
    EXPECT_EQ(Snapshot(ed(), 12), before) << c.name;
    EXPECT_EQ(edit().lngUndoPos, undoPos) << c.name;
    EXPECT_EQ(boxes_.boxes.size(), 1) << c.name;
  }
}

TEST_F(ClipboardTest, ABlockWiderThanTheRoomIsRefused) {
  Draw("X0 ~ (Y0)");
  const GridSnapshot before = Snapshot(ed(), 10);
  fwd_->clipboard = "KelvoID\t1\t3\tFalse\t0\r\n65\t0\t0\tX5\r\n65\t0\t0\tX6\r\n65\t0\t0\tX7\r\n";
  // Contacts end at column 9, so from column 8 there is room for 2 of the 3 columns.
  CursorAt(8, 2);
  PasteFromClipboard(ed());
  EXPECT_EQ(Boxes(), QStringList{"The width of the target Area is not enough."});
  EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
  EXPECT_EQ(Snapshot(ed(), 10), before);
}

TEST_F(ClipboardTest, CheckPasteFitFollowsTheRule) {
  Draw("X0 ~ (Y0)\n~ [CMT note]");
  CursorAt(0, 0);
  EXPECT_TRUE(CheckPasteFit(ed(), true, 11));
  // With output the block must end exactly on column 10: from column 7, 4 columns do and 3 do not.
  // Without output it may reach column 9 at most, so 3 columns fit and 4 do not.
  CursorAt(7, 0);
  EXPECT_TRUE(CheckPasteFit(ed(), true, 4));
  EXPECT_FALSE(CheckPasteFit(ed(), true, 3));
  EXPECT_TRUE(CheckPasteFit(ed(), false, 3));
  EXPECT_FALSE(CheckPasteFit(ed(), false, 4));
  // On a comment row the cursor moves to column 0 for 10 columns or more.
  CursorAt(5, 1);
  // The cursor moves even though the answer is false: from column 0, 10 columns end on column 9,
  // not on the output column.
  EXPECT_FALSE(CheckPasteFit(ed(), true, 10));
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_TRUE(CheckPasteFit(ed(), true, 11));
}

TEST_F(ClipboardTest, ParseReadsBooleansAndRoundsCodes) {
  ClipboardLadder clip;
  QString reason;
  // Lower-case true is accepted, and 79.4 rounds to 79, the code of 'O'.
  ASSERT_TRUE(ParseClipboardLadder("KelvoID\t1\t1\ttrue\t10\r\n79.4\t1\t2\tY0\tK5\r\n", clip, reason));
  EXPECT_TRUE(clip.hasOcf);
  std::vector<std::array<typLadderCell, kLadderColumns>> contacts;
  std::vector<typLadderRow> ocf;
  ASSERT_TRUE(FillRowsFromClipboard(clip, 10, contacts, ocf));
  EXPECT_EQ(ocf[0].code, 'O');
  EXPECT_EQ(ocf[0].upLink, 1);
  EXPECT_EQ(ocf[0].downLink, 2);
  EXPECT_EQ(ocf[0].instruction, "K5");
  // 0 and -1 are read as false and true, while the word yes is refused. A header without its cell
  // line still parses.
  ASSERT_TRUE(ParseClipboardLadder("KelvoID\t1\t1\t0\t3\r\n", clip, reason));
  EXPECT_FALSE(clip.hasOcf);
  ASSERT_TRUE(ParseClipboardLadder("KelvoID\t1\t1\t-1\t10\r\n", clip, reason));
  EXPECT_TRUE(clip.hasOcf);
  EXPECT_FALSE(ParseClipboardLadder("KelvoID\t1\t1\tyes\t10\r\n", clip, reason));
}

}  // namespace
