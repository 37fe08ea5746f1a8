// Construction of the ladder grid from instruction lists: the network split,
// the block building in the work levels, the placement into the grid with
// folds, step networks, and the limits that stop a construction.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Feeds instruction lists to the ladder construction and compares the resulting grid, error number
// and message boxes with hand-worked values. Most tests go through Build, which stores the list
// and runs the whole construction; the split tests store the list and call FindNetworkEnd
// directly. The grid is then read back as one text per row, and the vertical links are checked
// cell by cell because that text leaves them out. Editor and message sink are new for each test
// but shared by several builds inside one, so boxes from an earlier build still count.
class Construct : public ::testing::Test {
 protected:
  void SetUp() override { ed_->start.intRowsPerScreen = 12; }

  // The old list is cleared first because the construction reads up to the first empty line:
  // without it, the tail of a longer earlier list would be built as well.
  void Lines(const QStringList& lines) {
    ClearILLines(*ed_);
    for (qsizetype i = 0; i < lines.size(); ++i) ed_->prog.strILLines[static_cast<size_t>(i)] = lines[i];
  }
  // Passing true also clears the row step texts; StepTextsKeptOrCleared covers the other value.
  void Build(const QStringList& lines) {
    Lines(lines);
    ConstructLadder(*ed_, true);
  }
  // Column comes first, then row, the same order as in the grid array itself.
  const typLadderCell& At(int column, int row) const { return ed_->ladder.udtContactCells[column][row]; }
  const typLadderRow& Out(int row) const { return ed_->ladder.udtOcfCells[row]; }
  int16_t Error() const { return ed_->construct.intConstructError; }
  // "code:text" of a contact cell, "." when empty.
  QString CellText(int column, int row) const {
    // A cell without text shows its code as a character, while a jump tag at the start of a
    // continuation row shows only its number, so tests that care about 'J' or 'j' check the code
    // separately.
    const typLadderCell& c = At(column, row);
    if (c.code == 0) return QStringLiteral(".");
    if (c.code == 'H') return QStringLiteral("-");
    return c.component.isEmpty() ? QString(QChar(c.code)) : c.component;
  }
  // The contact cells are followed by the output as code:operand. The instruction text is left
  // out, so a box without an operand, such as END, reads "U:" and needs its own check.
  QString RowText(int row) const {
    QStringList cells;
    for (int c = 0; c < kLadderColumns; ++c) cells << CellText(c, row);
    const typLadderRow& o = Out(row);
    cells << (o.code == 0 ? QStringLiteral(".") : QString(QChar(o.code)) + u':' + o.operand);
    return cells.join(u' ');
  }

  std::unique_ptr<Editor> ed_ = std::make_unique<Editor>();
  msgbox::ScriptedSink sink_;
};

// --- Splitting into networks ---

struct SplitCase {
  const char* name;
  QStringList lines;
  int start;
  // Index of the line after the network. On an error it is the line where the split stopped; for
  // error 6 that is the start line itself.
  int next;       // expected result
  int16_t error;  // expected intConstructError
  int text;       // text number shown, 0 for none
};

TEST_F(Construct, SplitTable) {
  QStringList nested;
  // 19 loads, 18 ANB and one output make 38 lines, so the network ends at 38. This is the deepest
  // nesting accepted; the list below fails at its 20th load, index 19.
  for (int i = 0; i < 19; ++i) nested << QStringLiteral("LD X%1").arg(i);
  for (int i = 0; i < 18; ++i) nested << QStringLiteral("ANB");
  nested << QStringLiteral("OUT Y0");
  QStringList tooDeep;
  for (int i = 0; i < 20; ++i) tooDeep << QStringLiteral("LD X%1").arg(i);

  const SplitCase cases[] = {
      {"second LD found at its output", {"LD X0", "OUT Y0", "LD X1", "OUT Y1"}, 0, 2, 0, 0},
      {"second LD found at MPS", {"LD X0", "OUT Y0", "LD X1", "MPS"}, 0, 2, 0, 0},
      {"ORB network then END", {"LD X0", "LD X1", "ORB", "OUT Y0", "END"}, 0, 4, 0, 0},
      {"END alone", {"LD X0", "LD X1", "ORB", "OUT Y0", "END"}, 4, 5, 0, 0},
      {"contact after output stays", {"LD X0", "OUT Y0", "AND X1", "OUT Y1"}, 0, 4, 0, 0},
      {"step with two contacts", {"STL S20", "STL S21", "LD X0", "OUT Y0", "LD X1", "SET S22"}, 0, 4, 0, 0},
      {"step and one output", {"STL S20", "OUT Y0", "OUT Y1"}, 0, 2, 0, 0},
      {"19 nested blocks", nested, 0, 38, 0, 0},
      {"20th LD block", tooDeep, 0, 19, 1, 4370},
      {"ANB after the first LD", {"LD X0", "ANB", "OUT Y0"}, 0, 1, 2, 4371},
      {"STL with two blocks open", {"LD X0", "LD X1", "STL S20"}, 0, 2, 2, 4371},
      {"MPS with three blocks", {"LD X0", "LD X1", "LD X2", "MPS"}, 0, 3, 3, 4372},
      {"output with three blocks", {"LD X0", "LD X1", "LD X2", "OUT Y0"}, 0, 3, 3, 4371},
      {"output with four blocks", {"LD X0", "LD X1", "LD X2", "LD X3", "OUT Y0"}, 0, 4, 3, 4372},
      {"pointer label is one line", {"LD X0", "OUT Y0", "P12", "LD X1"}, 0, 2, 0, 0},
      {"interrupt label is one line", {"LD X0", "OUT Y0", "I001"}, 0, 2, 0, 0},
      {"PLS is an output", {"LD X0", "PLS M0", "LD X1", "OUT Y1"}, 0, 2, 0, 0},
      {"list ends with blocks open", {"LD X0", "LD X1"}, 0, 2, 0, 0},
      {"compare load opens a block", {"LD= D0 K1", "OUT Y0", "DLD> D0 K100000", "OUT Y1"}, 0, 2, 0, 0},
      {"output cannot begin", {"OUT Y0"}, 0, 0, 6, 4375},
      {"contact cannot begin", {"AND X0", "OUT Y0"}, 0, 0, 6, 4375},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    sink_.boxes.clear();
    Lines(c.lines);
    LadderConstruction lc(*ed_);
    // FindNetworkEnd is called without ConstructLadder here, so the error of the case before is
    // reset by hand.
    ed_->construct.intConstructError = 0;
    EXPECT_EQ(lc.FindNetworkEnd(c.start), c.next);
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(ed_->construct.intConstructStartLine, c.start);
    if (c.text) {
      ASSERT_EQ(sink_.boxes.size(), 1);
      EXPECT_EQ(sink_.boxes[0].text, GetResText(c.text));
      EXPECT_EQ(sink_.boxes[0].Icon(), c.text == 4375 ? msgbox::Exclamation : 0);
      if (c.error != 6) {
        EXPECT_EQ(ed_->construct.intConstructCurLine, c.next);  // the line of the error
      }
    } else {
      EXPECT_TRUE(sink_.boxes.isEmpty());
    }
  }
}

TEST_F(Construct, OutputAloneInsideAStepBeginsANetwork) {
  Lines({"STL S20", "OUT Y0", "OUT Y1"});
  LadderConstruction lc(*ed_);
  ed_->construct.blnStepOpen = true;
  EXPECT_EQ(lc.FindNetworkEnd(2), 3);
  EXPECT_EQ(Error(), 0);
}

// --- Building a network in the work levels ---

TEST_F(Construct, BuildOrAndTwoOutputs) {
  // A link belongs to the left edge of its cell: downLink 2 in the upper row must meet upLink 1 in
  // the row below. The right edge of X0 in column 0 is therefore stored in column 1, and the
  // outputs, which begin after X2, are joined in column 2.
  Build({"LD X0", "OR X1", "AND X2", "OUT Y0", "OUT Y1"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 X2 - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), "X1 . - - - - - - - - O:Y1");
  // X1 joins X0 at its right edge; the outputs are joined where their
  // lines begin.
  EXPECT_EQ(At(1, 0).downLink, 2);
  EXPECT_EQ(At(1, 1).upLink, 1);
  EXPECT_EQ(At(2, 0).downLink, 2);
  EXPECT_EQ(At(2, 1).upLink, 1);
  EXPECT_EQ(At(1, 1).downLink, 0);
  EXPECT_EQ(At(2, 1).downLink, 0);
  EXPECT_EQ(At(0, 0).downLink, 0) << "the left rail joins the first column";
}

TEST_F(Construct, BuildCompareContacts) {
  Build({"DLD> D0 K100000", "OUT Y0", "LD X0", "OR= D0 K5", "OUT Y1"});
  ASSERT_EQ(Error(), 0);
  // A double-word compare takes five cells: the head, then two for each operand, the second of
  // them without text. The single-word compare further down takes three, one per operand.
  const int16_t codes[] = {134, 183, 184, 185, 186};
  const char* texts[] = {"D>", "D0", "", "K100000", ""};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(At(c, 0).code, codes[c]) << c;
    EXPECT_EQ(At(c, 0).component, texts[c]) << c;
  }
  EXPECT_EQ(At(5, 0).code, 'H');
  EXPECT_EQ(Out(0).code, 'O');
  EXPECT_EQ(Out(0).operand, "Y0");

  // X0 then 'H' over the compare's width; the compare in the row below,
  // joined at its right edge like ORB.
  EXPECT_EQ(RowText(1), "X0 - - - - - - - - - O:Y1");
  EXPECT_EQ(At(0, 2).code, 134);
  EXPECT_EQ(At(0, 2).component, "=");
  EXPECT_EQ(At(1, 2).component, "D0");
  EXPECT_EQ(At(2, 2).component, "K5");
  EXPECT_EQ(At(3, 2).code, 0);
  EXPECT_EQ(At(3, 1).downLink, 2);
  EXPECT_EQ(At(3, 2).upLink, 1);
  EXPECT_EQ(Out(2).code, 0);
}

// A contact after an output goes into a new row and hangs from the point where the first output
// left the condition. X1 therefore stands in column 1, not behind the line to Y0.
TEST_F(Construct, BuildSeriesAfterOutputs) {
  Build({"LD X0", "OUT Y0", "AND X1", "OUT Y1"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 - - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), ". X1 - - - - - - - - O:Y1");
  // Joined at the column where Y0 begins.
  EXPECT_EQ(At(1, 0).downLink, 2);
  EXPECT_EQ(At(1, 1).upLink, 1);
}

// MPS keeps the point after X0, and both MRD and MPP return to it, so all three rows start in
// column 1. The middle row needs both links for the vertical line to run through, and the last one
// must have no downLink.
TEST_F(Construct, BuildStack) {
  Build({"LD X0", "MPS", "AND X1", "OUT Y0", "MRD", "AND X2", "OUT Y1", "MPP", "OUT Y2"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 X1 - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), ". X2 - - - - - - - - O:Y1");
  EXPECT_EQ(RowText(2), ". - - - - - - - - - O:Y2");
  // One vertical line at column 1 from row 0 to row 2.
  EXPECT_EQ(At(1, 0).downLink, 2);
  EXPECT_EQ(At(1, 1).upLink, 1);
  EXPECT_EQ(At(1, 1).downLink, 2);
  EXPECT_EQ(At(1, 2).upLink, 1);
  EXPECT_EQ(At(1, 2).downLink, 0);
}

// Here the upper block is the shorter one and is filled with a line to the lower block's width of
// 2. The join must be in column 2 only; a link in column 1 would bypass X2.
TEST_F(Construct, BuildNarrowerLowerBlock) {
  Build({"LD X0", "LD X1", "AND X2", "ORB", "OUT Y0"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 - - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), "X1 X2 . . . . . . . . .");
  EXPECT_EQ(At(2, 0).downLink, 2);
  EXPECT_EQ(At(2, 1).upLink, 1);
  EXPECT_EQ(At(1, 0).downLink, 0);
}

// Where the words end up depends on the instruction: SET puts its single device in the operand,
// MOV with two operands stays whole in the instruction text, and a comment's text becomes the
// operand of CMT. The K5 after a plain Y0 is dropped, while the timer keeps K100.
TEST_F(Construct, OutputTextsAndComments) {
  Build({"LD X0", "OUT T0 K100", "OUT Y0 K5", "SET M0", "MOV    K10 D0", "CMT    ", "CMT    Pump start", "END   "});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(Out(0).operand, "T0");
  EXPECT_EQ(Out(0).instruction, "K100");  // a timer keeps its set value
  EXPECT_EQ(Out(1).operand, "Y0");
  EXPECT_EQ(Out(1).instruction, "");
  EXPECT_EQ(Out(2).code, 'U');
  EXPECT_EQ(Out(2).operand, "M0");
  EXPECT_EQ(Out(2).instruction, "SET");
  EXPECT_EQ(Out(3).code, 'U');
  EXPECT_EQ(Out(3).operand, "");
  EXPECT_EQ(Out(3).instruction, "MOV K10 D0");  // words separated by single blanks
  // Comments and END need no condition, so their line is drawn from column 0 even though contact
  // networks stand above.
  EXPECT_EQ(RowText(4), "- - - - - - - - - - U:");
  EXPECT_EQ(Out(4).instruction, "CMT");
  EXPECT_EQ(Out(5).operand, "Pump start");
  EXPECT_EQ(Out(6).instruction, "END");
}

TEST_F(Construct, LoadOutputEnd) {
  ed_->start.intRowsPerScreen = 12;
  Build({"LD X0", "OUT Y0", "END"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 - - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), "- - - - - - - - - - U:");
  EXPECT_EQ(Out(1).instruction, "END");
  EXPECT_EQ(ed_->construct.intConstructRow, 2);
  EXPECT_EQ(ed_->ladder.intLadderLength, 12);
  // The program uses 2 rows. With 12 rows per screen the length is raised to 12; with 1 it is 3,
  // one row more than the program uses.
  ed_->start.intRowsPerScreen = 1;
  Build({"LD X0", "OUT Y0", "END"});
  EXPECT_EQ(ed_->ladder.intLadderLength, 3);
}

// --- Placement and folds ---

TEST_F(Construct, FifteenContactsFoldIntoAJumpTagPair) {
  QStringList lines{"LD X0"};
  for (int i = 1; i < 15; ++i) lines << QStringLiteral("AND X%1").arg(i, 0, 8);
  lines << "OUT Y0";
  ed_->construct.intNextJumpTagNo = 7;
  Build(lines);
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 X1 X2 X3 X4 X5 X6 X7 X10 X11 J:0");
  EXPECT_EQ(RowText(1), "0 X12 X13 X14 X15 X16 - - - - O:Y0");
  EXPECT_EQ(At(0, 1).code, 'J');
  EXPECT_EQ(ed_->construct.intConstructRow, 2);
  EXPECT_EQ(ed_->construct.intNextJumpTagNo, 1);  // numbered from 0 again
}

// Nine contacts leave one column for a line before the output. Ten leave none, yet the network
// must not fold, because the output has its own cell after column 9.
TEST_F(Construct, NineAndTenContacts) {
  QStringList nine{"LD X0"};
  for (int i = 1; i < 9; ++i) nine << QStringLiteral("AND X%1").arg(i, 0, 8);
  nine << "OUT Y0";
  Build(nine);
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 X1 X2 X3 X4 X5 X6 X7 X10 - O:Y0");
  EXPECT_EQ(ed_->construct.intConstructRow, 1);

  QStringList ten{"LD X0"};
  for (int i = 1; i < 10; ++i) ten << QStringLiteral("AND X%1").arg(i, 0, 8);
  ten << "OUT Y0" << "OUT Y1";
  Build(ten);
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "X0 X1 X2 X3 X4 X5 X6 X7 X10 X11 O:Y0");
  EXPECT_EQ(RowText(1), ". . . . . . . . . . O:Y1");
  // Work column 10 holds the outputs: their links go to the output cells.
  EXPECT_EQ(Out(0).downLink, 2);
  EXPECT_EQ(Out(1).upLink, 1);
  EXPECT_EQ(ed_->construct.intConstructRow, 2);
}

// X0 and the eleven contacts in series make the main row 12 wide, so it folds after ten. The first
// segments of both rows come first and their continuations after them: row 0 goes on in row 2 and
// row 1 in row 3, each pair with its own tag number.
TEST_F(Construct, ShortBranchInAFoldedNetworkGetsAnOpenTag) {
  QStringList lines{"LD X0", "OR X100"};
  for (int i = 1; i < 12; ++i) lines << QStringLiteral("AND X%1").arg(i, 0, 8);
  lines << "OUT Y0";
  Build(lines);
  ASSERT_EQ(Error(), 0);
  // Two work rows, folded once: rows 0-1 and their continuations 2-3.
  EXPECT_EQ(Out(0).code, 'J');
  EXPECT_EQ(Out(0).operand, "0");
  EXPECT_EQ(Out(1).code, 'j');  // the branch row ends before the fold
  EXPECT_EQ(Out(1).operand, "1");
  EXPECT_EQ(At(0, 2).code, 'J');
  EXPECT_EQ(At(0, 3).code, 'j');
  EXPECT_EQ(At(0, 3).component, "1");
  EXPECT_EQ(Out(2).operand, "Y0");
  EXPECT_EQ(ed_->construct.intConstructRow, 4);
}

// The eight contacts fill columns 0 to 7, so a compare of three cells would need columns 8 to 10
// and cross the fold after column 9. Moved by 2, its head is the first cell after the fold, which
// is column 1 because the tag takes column 0.
TEST_F(Construct, CompareContactCutByAFoldMovesToTheNextSegment) {
  QStringList lines{"LD X0"};
  for (int i = 1; i < 8; ++i) lines << QStringLiteral("AND X%1").arg(i);
  lines << "AND= D0 K1" << "AND X10" << "OUT Y0";
  Build(lines);
  ASSERT_EQ(Error(), 0);
  // The head would stand at column 8: moved by 2, the gap drawn as lines.
  EXPECT_EQ(RowText(0), "X0 X1 X2 X3 X4 X5 X6 X7 - - J:0");
  EXPECT_EQ(At(1, 1).code, 134);
  EXPECT_EQ(At(2, 1).component, "D0");
  EXPECT_EQ(At(3, 1).component, "K1");
  EXPECT_EQ(At(4, 1).component, "X10");
  EXPECT_EQ(Out(1).operand, "Y0");
}

TEST_F(Construct, CompareContactOnARowJoinedAboveMovesTheRowAbove) {
  // X0 .. X7, then a parallel pair whose lower row is a compare contact that
  // the fold would cut; the branch joins the main row right of it.
  QStringList lines{"LD X0"};
  for (int i = 1; i < 8; ++i) lines << QStringLiteral("AND X%1").arg(i);
  lines << "LD X20" << "AND X21" << "AND X22" << "LD= D0 K1" << "ORB" << "ANB" << "AND X30" << "OUT Y0";
  Build(lines);
  ASSERT_EQ(Error(), 0);
  // Both rows of the pair move together: their join stays aligned.
  int headRow = -1, headCol = -1;
  // Two work rows folded once give four grid rows, with the continuations in rows 2 and 3. Finding
  // the head there shows that the compare was moved as a whole and not split.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < kLadderColumns; ++c)
      if (At(c, r).code == 134) headRow = r, headCol = c;
  ASSERT_GE(headRow, 2);  // in the continuation rows
  EXPECT_EQ(headCol, 1);
  for (int r = 0; r < 4; ++r) {
    // Column 0 is left out because it holds the tags and carries no links.
    for (int c = 1; c < kLadderColumns; ++c) {
      // Every vertical line has its other end.
      if (At(c, r).downLink == 2) {
        EXPECT_EQ(At(c, r + 1).upLink, 1) << r << "," << c;
      }
    }
  }
}

// The two step contacts take columns 0 and 1, so the bus runs down the left edge of column 2 and
// RET still hangs from it. RET closes the step, which is why END starts at column 0 again and the
// bus stops in row 2.
TEST_F(Construct, StepNetworks) {
  Build({"STL S20", "STL S21", "LD X0", "OUT Y0", "LD X1", "SET S22", "RET", "END"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "S20 S21 X0 - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), ". . X1 - - - - - - - U:S22");
  EXPECT_EQ(RowText(2), ". . - - - - - - - - U:");
  EXPECT_EQ(Out(2).instruction, "RET");
  EXPECT_EQ(RowText(3), "- - - - - - - - - - U:");
  // The bus at the first column after the step contacts.
  EXPECT_EQ(At(2, 0).downLink, 2);
  EXPECT_EQ(At(2, 1).upLink, 1);
  EXPECT_EQ(At(2, 1).downLink, 2);
  EXPECT_EQ(At(2, 2).upLink, 1);
  EXPECT_EQ(At(2, 2).downLink, 0);
  EXPECT_FALSE(ed_->construct.blnStepOpen);
  EXPECT_EQ(ed_->construct.intStepColumns, 0);
}

// Y1 is a network by itself and has no contact; only the step still being open ties it to the bus
// in column 1. END closes the step without a RET and must not be joined to that bus.
TEST_F(Construct, StepEndedByEndAndOutputStandingAlone) {
  Build({"STL S20", "OUT Y0", "OUT Y1", "END"});
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(RowText(0), "S20 - - - - - - - - - O:Y0");
  EXPECT_EQ(RowText(1), ". - - - - - - - - - O:Y1");
  EXPECT_EQ(At(1, 0).downLink, 2);
  EXPECT_EQ(At(1, 1).upLink, 1);
  EXPECT_EQ(RowText(2), "- - - - - - - - - - U:");  // END from column 0, no link
  EXPECT_EQ(At(0, 2).upLink, 0);
  EXPECT_EQ(At(1, 2).upLink, 0);
}

// All rows already meet at the left rail, so column 0 must carry no links. The joins at the right
// edge of the three contacts belong to column 1 and have to remain.
TEST_F(Construct, FirstColumnLosesItsLinks) {
  Build({"LD X0", "OR X1", "OR X2", "OUT Y0"});
  ASSERT_EQ(Error(), 0);
  for (int row = 0; row < ed_->ladder.intLadderLength; ++row) {
    EXPECT_EQ(At(0, row).upLink, 0);
    EXPECT_EQ(At(0, row).downLink, 0);
  }
  EXPECT_EQ(At(1, 0).downLink, 2);
  EXPECT_EQ(At(1, 2).upLink, 1);
}

// Row 3 lies below the single row this program fills, so the clearing must also reach rows that
// the construction does not write.
TEST_F(Construct, StepTextsKeptOrCleared) {
  ed_->prog.strRowStepNo[3] = "17";
  Lines({"LD X0", "OUT Y0"});
  ConstructLadder(*ed_, false);
  EXPECT_EQ(ed_->prog.strRowStepNo[3], "17");
  ConstructLadder(*ed_, true);
  EXPECT_EQ(ed_->prog.strRowStepNo[3], "");
}

// An empty first line is reported as a line that cannot begin a network; it does not count as a
// program of zero rows.
TEST_F(Construct, EmptyListIsAnError) {
  Build({});
  EXPECT_EQ(Error(), kConstructBadStart);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextNotFirstInstruction));
}

TEST_F(Construct, LinesAfterTheFirstEmptyOneAreNeverRead) {
  Lines({"LD X0", "OUT Y0", "", "LD X1", "OUT Y1"});
  ConstructLadder(*ed_, true);
  ASSERT_EQ(Error(), 0);
  EXPECT_EQ(ed_->construct.intConstructRow, 1);
  EXPECT_EQ(Out(1).code, 0);
}

// A link without a code does not make a row used, but an output code does. A row outside the grid
// is reported as not empty.
TEST_F(Construct, IsRowEmptyIgnoresLinks) {
  ed_->ladder.udtContactCells[3][5].upLink = 1;
  EXPECT_TRUE(IsRowEmpty(*ed_, 5));
  ed_->ladder.udtOcfCells[5].code = 'O';
  EXPECT_FALSE(IsRowEmpty(*ed_, 5));
  EXPECT_FALSE(IsRowEmpty(*ed_, -1));
}

TEST_F(Construct, ErrorKeepsThePlacedNetworksAndTheLength) {
  ed_->ladder.intLadderLength = 40;
  Build({"LD X0", "OUT Y0", "LD X1", "OUT Y1", "ANB"});
  EXPECT_EQ(Error(), kConstructUnbalanced);
  EXPECT_EQ(ed_->construct.intConstructStartLine, 2);
  EXPECT_EQ(ed_->construct.intConstructCurLine, 4);
  EXPECT_EQ(Out(0).operand, "Y0");
  EXPECT_EQ(Out(1).code, 0);
  EXPECT_EQ(ed_->ladder.intLadderLength, 40);
}

// --- Limits ---

TEST_F(Construct, FiftyContactsFitTheFiftyFirstIsTooMany) {
  QStringList fifty{"LD M0"};
  for (int i = 1; i < 50; ++i) fifty << QStringLiteral("AND M%1").arg(i);
  fifty << "OUT Y0";
  Build(fifty);
  EXPECT_EQ(Error(), 0);
  EXPECT_TRUE(sink_.boxes.isEmpty());

  QStringList more = fifty;
  // Index 50 is the place of the output, so the extra contact goes in just before it and the
  // series becomes 51 wide.
  more.insert(50, QStringLiteral("AND M50"));
  Build(more);
  EXPECT_EQ(Error(), kConstructTooManyContacts);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, "There are too many Contacts!");
  EXPECT_EQ(sink_.boxes[0].Icon(), msgbox::Critical);
}

// The width limit has to be tested on the sum at ANB: 30 + 30 = 60 is over the 50 allowed,
// although neither block exceeds it alone.
TEST_F(Construct, SeriesMergeChecksBothWidths) {
  // Two blocks of 30 contacts: each fits, their series join does not.
  QStringList lines{"LD M0"};
  for (int i = 1; i < 30; ++i) lines << QStringLiteral("AND M%1").arg(i);
  lines << "LD M100";
  for (int i = 101; i < 130; ++i) lines << QStringLiteral("AND M%1").arg(i);
  lines << "ANB" << "OUT Y0";
  Build(lines);
  EXPECT_EQ(Error(), kConstructTooManyContacts);
  EXPECT_EQ(sink_.boxes.size(), 1);
}

// The first load and 256 parallel contacts need 257 rows in one network.
TEST_F(Construct, TooManyRowsInANetwork) {
  QStringList lines{"LD M0"};
  for (int i = 1; i <= 256; ++i) lines << QStringLiteral("OR M%1").arg(i);
  lines << "OUT Y0";
  Build(lines);
  EXPECT_EQ(Error(), kConstructTooManyRows);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextLadderErrorNetOnly));
}

// None of the 25 MPS is matched by an MPP, so the saved points pile up until the levels run out.
// The list has only one load, so counting loads alone would not catch this.
TEST_F(Construct, StackDeeperThanTheWorkLevels) {
  QStringList lines{"LD X0"};
  for (int i = 0; i < 25; ++i) lines << "MPS" << QStringLiteral("AND M%1").arg(i);
  lines << "OUT Y0";
  Build(lines);
  EXPECT_EQ(Error(), kConstructTooManyLoads);
  EXPECT_EQ(sink_.boxes.size(), 1);
}

// Each END is a network of one row, so the first build fills the grid exactly: its length stops at
// the row count, with no extra row, and no box appears. One more END has no row left.
TEST_F(Construct, GridFull) {
  QStringList lines;
  for (int i = 0; i < kLadderRows; ++i) lines << "END";
  Build(lines);
  EXPECT_EQ(Error(), 0);
  EXPECT_EQ(ed_->ladder.intLadderLength, kLadderRows);
  lines << "END";
  Build(lines);
  EXPECT_EQ(Error(), kConstructGridFull);
  ASSERT_EQ(sink_.boxes.size(), 1);
  EXPECT_EQ(sink_.boxes[0].text, GetResText(kTextOverRange));
}

// Ten step contacts would fill columns 0 to 9 and leave no column for the bus and the line to the
// output. The construction refuses them, and the last contact cell stays empty.
TEST_F(Construct, TooManyStepContacts) {
  QStringList lines;
  for (int i = 0; i < 10; ++i) lines << QStringLiteral("STL S%1").arg(20 + i);
  lines << "OUT Y0";
  Build(lines);
  EXPECT_EQ(Error(), kConstructTooManyContacts);
  EXPECT_EQ(At(9, 0).code, 0);
}

}  // namespace
