// Ladder errors: the number each one leaves, the text it shows, the cell
// the cursor goes to, and that a failed run leaves the network table as it
// was. Also the limits of the work storage.
#include "editor/core/ladder.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/networktable.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"
#include "editor/core/tests/case_name.h"
#include "editor/core/textids.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Provokes ladder errors and checks the number, message, cell and cursor move that each leaves
// behind. The table cases first translate a sound network, then draw a faulty one below it and run
// again, so that the network table has contents to be compared. The size tests mostly go in pairs,
// one at a limit and one just past it. Some of them skip ParseLadder and fill the block tables by
// hand; these must call AllocParseWork before touching the work storage and FreeParseWork when
// done.
struct ErrorCase {
  const char* name;
  const char* picture;  // drawn from grid row 2, below a sound network
  // Expected in blnParseError. It does not identify an error by itself: 1 goes with text 4401 as
  // well as with 4101, so the text id is checked too.
  int code;
  int text;
  int icon;
  int column;
  int row;  // row within the picture
};

constexpr int E = msgbox::Exclamation;
constexpr int N = 0;

// Rows and columns are those of the reported cell, which need not be the cell a reader would blame
// first. The row counts from the top of the picture: "inverter as a row of a parallel block" gives
// column 1, row 1, and the cursor is expected at column 1, grid row 3.
const ErrorCase kErrors[] = {
    // Cell pre-check.
    {"contact without device", "#65 ~ (Y0)", 1, 4401, E, 0, 0},
    {"empty cell with a device", "#0:X1 X0 ~ (Y0)", 2, 4402, E, 0, 0},
    {"line with a device", "X0 #72:junk ~ (Y0)", 2, 4402, E, 1, 0},
    {"undefined contact code", "#90 ~ (Y0)", 3, 4403, E, 0, 0},
    {"timer without setting", "X0 ~ (T5)", 4, 4404, E, 10, 0},
    {"coil with a setting", "X0 ~ (Y0 K10)", 5, 4405, E, 10, 0},
    {"function box without instruction", "X0 ~ >#85::", 6, 4406, E, 10, 0},
    {"leftover operand without output", "X0 ~ >#0:Y1:", 7, 4407, E, 10, 0},
    {"undefined output code", "X0 ~ >#90:Y1:", 8, 4408, E, 10, 0},
    {"rising edge on a special relay", "P:M9000 ~ (Y0)", -1, 8597, E, 0, 0},
    {"pulse on a special relay", "X0 ~ [PLS M9001]", -1, 8597, E, 10, 0},
    // Network analysis.
    {"first row not at the bus bar", ". X0 ~ (Y0)", 14, 4114, E, 0, 0},
    {"open circuit", "X0 . X1 ~ (Y0)", 1, 4101, E, 2, 0},
    {"left side open with a line down", "X0 . X1 ~ (Y0)\n. . |X2 ~ (Y1)", 2, 4102, E, 2, 0},
    {"right side open with a line down", "X0\n. |X1 ~ (Y1)", 3, 4103, E, 0, 0},
    // Reduction.
    {"row short", "X0 - - X1 ~ (Y0)\n. |X2 |.", 5, 4105, E, 1, 0},
    {"inverter as a row of a parallel block", "X0 X1 ~ (Y0)\n. |INV |.", 8, 4108, E, 1, 1},
    {"branch line without combine line", "X0 X1 ~ (Y0)\nX2 X3 |.\n. |X4 ~ (Y2)", 10, 4110, N, 1, 1},
    {"outputs in parallel inside a parallel block",
     "X0 X1 ~ (Y0)\n. |- ~ (Y1)\n. . . . . . . . . . |(Y2)", 161, 4409, E, 10, 1},
    {"inverter at the bus bar", "INV X0 ~ (Y0)", 18, 4127, E, 0, 0},
    {"inverter first in a parallel row", "X0 X1 X2 ~ (Y0)\n. |INV X3 |.", 18, 4128, E, 0, 0},
    // Emission.
    {"coil without condition", "~ (Y0)", 21, 4121, N, 10, 0},
    {"coils in parallel without condition", "~ (Y0)\n. . . . . . . . . . |(Y1)", 17, 4117, N, 10, 0},
    {"no output", "X0 X1 ~ >j:5", 29, 4129, N, 10, 0},
    {"contact before an instruction that stands alone", "X0 ~ [FEND]", 80, 4080, N, 0, 0},
    {"instruction without condition", "~ [MOV K10 D0]", 81, 4081, E, 10, 0},
    {"set without condition", "~ [SET M0]", 82, 4082, N, 10, 0},
    // Step ladder.
    {"step after a contact", "X0 S:S20 ~ (Y0)", 25, 4125, N, 1, 0},
    {"step in the second row", "S:S20 X1 ~ (Y1)\n. |S:S21 ~ (Y2)", 26, 4126, N, 1, 1},
    // The work storage: a network wider than four continuation blocks.
    {"network wrapped five times",
     "X1 X2 X3 X4 X5 X6 X7 X8 X9 X10 >J:0\n"
     "J:0 X11 X12 X13 X14 X15 X16 X17 X20 X21 >J:1\n"
     "J:1 X22 X23 X24 X25 X26 X27 X30 X31 X32 >J:2\n"
     "J:2 X33 X34 X35 X36 X37 X40 X41 X42 X43 >J:3\n"
     "J:3 X44 X45 X46 X47 X50 X51 X52 X53 X54 >J:4\n"
     "J:4 X55 ~ (Y0)",
     kErrTooBig, kTextTooBig, E, 10, 0},
};

class LadderErrors : public TranslateTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LadderErrors, NumberTextAndCell) {
  const ErrorCase& c = GetParam();
  // This run has to succeed. Without it the table would have no entries from an earlier
  // translation, and the comparison at the end would prove little.
  DrawLadder(ed(), "M100 ~ (M101)");
  ParseLadder(ed());
  ASSERT_TRUE(ed().doc.blnParsingOK);
  // A copy, because the next run works on the table itself.
  const std::vector<typNetworkEntry> table = ed().translate.net.udtNetworkTable;
  // Drops what the sound run left, so the boxes and view calls checked below belong to the failing
  // run alone.
  boxes_.boxes.clear();
  view().calls.clear();

  // Row 1 stays empty and keeps the picture a network of its own, apart from the sound one in row
  // 0.
  DrawLadder(ed(), c.picture, 2);
  ParseLadder(ed());
  const TranslateState& t = ed().translate;
  EXPECT_EQ(t.blnParseError, c.code);
  EXPECT_EQ(Boxes(), QStringList{GetResText(c.text)});
  // The check above does not end the test when it fails, so an empty list must not be indexed
  // here.
  if (!boxes_.boxes.isEmpty()) {
    EXPECT_EQ(boxes_.boxes[0].Icon(), c.icon);
  }
  EXPECT_EQ(t.intErrCol, c.column);
  EXPECT_EQ(t.intErrRow, c.row + 2);
  EXPECT_EQ(view().Moves(), QStringList({"VScroll1=0", QStringLiteral("Cursor(%1,%2)").arg(c.column).arg(c.row + 2)}));
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(ed().translate.net.udtNetworkTable == table);
  EXPECT_FALSE(ed().translate.work) << "the work storage lives only during a run";
}

INSTANTIATE_TEST_SUITE_P(Table, LadderErrors, ::testing::ValuesIn(kErrors), CaseName<ErrorCase>);

TEST_F(TranslateTest, StepErrorsMoveTheCursorBeforeTheMessage) {
  // Starts at -1 so that a run which never places the cursor fails too; 0 means that it was placed
  // while no box had been shown.
  int boxesAtCursor = -1;
  struct View : FakeLadderView {
    using FakeLadderView::FakeLadderView;
    msgbox::ScriptedSink* sink = nullptr;
    int* seen = nullptr;
    // Counts the boxes at the moment of the call. Both pointers must be set before the run, since
    // they are used without a check.
    void PlaceLadderCursor(int16_t column, int16_t row) override {
      *seen = static_cast<int>(sink->boxes.size());
      FakeLadderView::PlaceLadderCursor(column, row);
    }
  };
  // The fixture's view is destroyed before v is built on the same editor. The run has to reach v's
  // override for the count to be taken.
  view_.reset();
  View v(ed());
  v.sink = &boxes_;
  v.seen = &boxesAtCursor;
  DrawLadder(ed(), "X0 S:S20 ~ (Y0)");
  ParseLadder(ed());
  EXPECT_EQ(boxesAtCursor, 0);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! STL needs to connect to the Bus Bar."});
}

// --- Network size ---

// A network of `rows` rows: a line in column 1 from the first row down to
// the last, joining a branch there.
void TallNetwork(Editor& ed, int rows) {
  DrawLadderRow(ed, "X0 X1 ~ (Y0)", 0);
  // These rows hold nothing but the vertical line. With 256 rows they are rows 1 to 254, and the
  // branch sits in row 255.
  for (int r = 1; r < rows - 1; ++r) DrawLadderRow(ed, ". |.", r);
  DrawLadderRow(ed, ". |X2 ~ (Y1)", rows - 1);
  ed.ladder.intLadderLength = static_cast<int16_t>(rows + 1);
  // DrawLadderRow does not set this, and ParseLadder refuses to translate while there is no
  // project.
  ed.doc.strFileState = QStringLiteral("New");
}

// The 254 rows that only carry the line add no instructions. MPS keeps the result of X0 for the
// second branch, and MPP takes it back.
TEST_F(TranslateTest, NetworkOf256RowsTranslates) {
  TallNetwork(ed(), 256);
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "MPS", "AND    X1", "OUT    Y0 ", "MPP", "AND    X2", "OUT    Y1 "}));
  EXPECT_EQ(Boxes(), QStringList());
}

TEST_F(TranslateTest, NetworkOf257RowsStopsTheRun) {
  TallNetwork(ed(), 257);
  ParseLadder(ed());
  // The number 10 also belongs to the missing combine line in the table above; the text tells the
  // two apart.
  EXPECT_EQ(ed().translate.blnParseError, 10);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! [A Net can only have 256 rows.]"});
  EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
  EXPECT_EQ(ed().translate.intErrCol, 0);
  EXPECT_EQ(ed().translate.intErrRow, 0);
  EXPECT_EQ(view().Moves(), QStringList()) << "the cursor is not moved";
  EXPECT_FALSE(ed().doc.blnParsingOK);
}

// Contacts M0..M(n-1) in parallel at the bus bar, driving one coil.
void ParallelContacts(Editor& ed, int n) {
  DrawLadderRow(ed, "M0 ~ (Y0)", 0);
  for (int r = 1; r < n; ++r) DrawLadderRow(ed, QStringLiteral("M%1 |.").arg(r), r);
  ed.ladder.intLadderLength = static_cast<int16_t>(n + 1);
  ed.doc.strFileState = QStringLiteral("New");
}

// One LD, 254 ORs and the OUT make 256 lines.
TEST_F(TranslateTest, ParallelBlockOf255Members) {
  ParallelContacts(ed(), 255);
  ParseLadder(ed());
  const QStringList lines = IlLines(ed());
  ASSERT_EQ(lines.size(), 256);
  EXPECT_EQ(lines[0], "LD     M0");
  EXPECT_EQ(lines[254], "OR     M254");
  EXPECT_EQ(lines[255], "OUT    Y0 ");
  EXPECT_EQ(Boxes(), QStringList());
}

// The block would need 256 members, one more than fits beside the end marker.
TEST_F(TranslateTest, ParallelBlockBeyondTheBlockTableIsAnError) {
  ParallelContacts(ed(), 256);
  ParseLadder(ed());
  EXPECT_EQ(ed().translate.blnParseError, kErrTooBig);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! The program is too big."});
  EXPECT_EQ(ed().translate.intErrCol, 0);
  EXPECT_EQ(ed().translate.intErrRow, 0);
}

TEST_F(TranslateTest, NetworkWrappedFourTimesTranslates) {
  DrawLadder(ed(), R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
J:0 M11 M12 M13 M14 M15 M16 M17 M18 M19 >J:1
J:1 M20 M21 M22 M23 M24 M25 M26 M27 M28 >J:2
J:2 M29 M30 M31 M32 M33 M34 M35 M36 M37 >J:3
J:3 M38 M39 M40 M41 M42 M43 M44 M45 M46 (Y0)
)");
  ParseLadder(ed());
  const QStringList lines = IlLines(ed());
  ASSERT_EQ(lines.size(), 47) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(lines[0], "LD     M1");
  EXPECT_EQ(lines[45], "AND    M46");
  EXPECT_EQ(lines[46], "OUT    Y0 ");
}

// Output parallel blocks nested `depth` deep, built in the block tables:
// OSB{X0, OPB{OSB{X1, OPB{...}}, Y0}}.
void NestedOutputBlocks(Editor& ed, int depth) {
  AllocParseWork(ed);
  ParseWork& w = Work(ed);
  TranslateState& t = ed.translate;
  // EmitNetwork is called without the stages before it, so the network's size, position and
  // counters are set here.
  t.intNetOcfCol = 10;
  t.intNetRows = 1;
  t.intNetStartRow = 0;
  t.intInstCount = 0;
  t.intCellStepRows = 0;
  for (int k = 0; k < depth; ++k) {
    // Blocks are named by their index in the table, so the order of adding matters: pass k must
    // create serial block k and parallel block k, and the latter already names serial block k + 1.
    w.udtOutSerialBlocks.Add({{'A', QStringLiteral("X%1").arg(k), {}, 0, 0},
                              {kKindOPB, QString::number(k), {}, 0, 0}});
    w.udtOutParallelBlocks.Add({{kKindOSB, QString::number(k + 1), {}, 0, 0},
                                {'O', QStringLiteral("Y%1").arg(k), {}, 0, 10}});
  }
  // The innermost serial block ends the chain with a coil instead of another reference.
  w.udtOutSerialBlocks.Add({{'A', QStringLiteral("X%1").arg(depth), {}, 0, 0}, {'O', QStringLiteral("Y%1").arg(depth), {}, 0, 10}});
  // The entry point: the grid's first cell stands for serial block 0.
  w.Cell(0, 0).kind = kKindOSB;
  w.Cell(0, 0).operand = QStringLiteral("0");
}

// Each parallel block saves the result once and takes it back once, so the stack level returns to
// zero.
TEST_F(TranslateTest, FifteenNestedOutputBlocksEmit) {
  NestedOutputBlocks(ed(), 15);
  EmitNetwork(ed());
  EXPECT_EQ(ed().translate.blnParseError, 0);
  const QStringList lines = IlLines(ed());
  EXPECT_EQ(lines.count("MPS"), 15);
  EXPECT_EQ(lines.count("MPP"), 15);
  EXPECT_EQ(ed().translate.intMpsTop, 0);
  FreeParseWork(ed());
}

TEST_F(TranslateTest, SixteenNestedOutputBlocksAreAnError) {
  NestedOutputBlocks(ed(), 16);
  EmitNetwork(ed());
  EXPECT_EQ(ed().translate.blnParseError, kErrTooBig);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! The program is too big."});
  // The sixteenth save is refused, not written.
  EXPECT_EQ(IlLines(ed()).count("MPS"), 15);
  FreeParseWork(ed());
}

}  // namespace

namespace {

TEST(BlockTables, HoldAtMost256BlocksOf255MembersAndAnEndMarker) {
  BlockTable table;
  const typBlockMember contact{'A', QStringLiteral("X0"), {}, 0, 0};
  EXPECT_EQ(table.Add(std::vector<typBlockMember>(255, contact)), 0);
  EXPECT_EQ(table.Add(std::vector<typBlockMember>(256, contact)), -1);
  // The refused block took no index, so the next one is 1; with 255 more the table is full at 256.
  for (int n = 1; n < 256; ++n) ASSERT_EQ(table.Add({contact}), n);
  EXPECT_EQ(table.Add({contact}), -1);
  EXPECT_EQ(table.Member(0, 254).kind, 'A');
  EXPECT_EQ(table.Member(0, 255).kind, 0) << "the end marker";
  // A block index outside the table reads as an end marker.
  EXPECT_EQ(table.Member(300, 0).kind, 0);
  EXPECT_EQ(table.Member(-1, 0).kind, 0);
  table.Empty();
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.Member(0, 0).kind, 0);
}

TEST_F(TranslateTest, FlatteningBeyondTheMembersOfABlockIsAnError) {
  AllocParseWork(ed());
  ParseWork& w = Work(ed());
  const typBlockMember contact{'A', QStringLiteral("X0"), {}, 0, 3};
  // Block 0 names block 1 among 200 contacts; block 1 holds 100 contacts.
  std::vector<typBlockMember> outer(199, contact);
  // The reference has a row and column unlike those of the contacts, which shows that the error
  // cell is taken from it. Replacing it would give 199 + 100 = 299 members, over the 255 allowed.
  outer.insert(outer.begin() + 5, typBlockMember{kKindSB, QStringLiteral("1"), {}, 4, 6});
  w.udtSerialBlocks.Add(std::move(outer));
  w.udtSerialBlocks.Add(std::vector<typBlockMember>(100, contact));
  FlattenBlocks(ed());
  EXPECT_EQ(ed().translate.blnParseError, kErrTooBig);
  EXPECT_EQ(ed().translate.intErrCol, 6);
  EXPECT_EQ(ed().translate.intErrRow, 4);
  FreeParseWork(ed());

  // Within the bounds the named block's members take the reference's place.
  ed().translate.blnParseError = 0;
  AllocParseWork(ed());
  ParseWork& v = Work(ed());
  v.udtSerialBlocks.Add({{'A', "X0", {}, 0, 0}, {kKindSB, "1", {}, 0, 1}, {'A', "X3", {}, 0, 3}});
  v.udtSerialBlocks.Add({{'A', "X1", {}, 0, 1}, {'B', "X2", {}, 0, 2}});
  FlattenBlocks(ed());
  EXPECT_EQ(ed().translate.blnParseError, 0);
  // Three members less the reference plus the two it names.
  ASSERT_EQ(v.udtSerialBlocks.Size(0), 4);
  EXPECT_EQ(v.udtSerialBlocks.Member(0, 1).operand, "X1");
  EXPECT_EQ(v.udtSerialBlocks.Member(0, 2).kind, 'B');
  EXPECT_EQ(v.udtSerialBlocks.Member(0, 3).operand, "X3");
  EXPECT_EQ(v.udtSerialBlocks.Size(1), 0) << "the named block is emptied";
  FreeParseWork(ed());
}

TEST_F(TranslateTest, StepRowWrappedBeyondTheWorkGridIsAnError) {
  // A step row continued six times at its tag in column 1: 10 + 6 x 8
  // contact columns do not fit the 51 work columns.
  DrawLadderRow(ed(), "S:S20 M1 M2 M3 M4 M5 M6 M7 M8 M9 >J:0", 0);
  // Row k + 1 picks up tag k in column 1 and hands over to tag k + 1, leaving column 0 empty.
  for (int k = 0; k < 6; ++k)
    DrawLadderRow(ed(), QStringLiteral(". J:%1 M1 M2 M3 M4 M5 M6 M7 M8 >J:%2").arg(k).arg(k + 1), k + 1);
  DrawLadderRow(ed(), ". J:6 ~ (Y0)", 7);
  ed().ladder.intLadderLength = 9;
  ed().doc.strFileState = QStringLiteral("New");
  ParseLadder(ed());
  EXPECT_EQ(ed().translate.blnParseError, kErrTooBig);
  EXPECT_EQ(Boxes(), QStringList{"Ladder Error! The program is too big."});
  EXPECT_EQ(ed().translate.intErrCol, 10);
  EXPECT_EQ(ed().translate.intErrRow, 0);
}

}  // namespace
