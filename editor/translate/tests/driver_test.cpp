// The translation driver: results of a run (program words, line and cell
// steps, step texts, the network table), its messages and status texts,
// the step limit, failures that restore the network table, and the calls it
// makes into the view.
#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/core/workstate.h"
#include "editor/instructions/stepcode.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"

namespace {

// n one-row networks "X0 ~ (Y0)" of two steps each.
void OneRowNetworks(Editor& ed, int n, int firstRow = 0) {
  for (int r = firstRow; r < firstRow + n; ++r) DrawLadderRow(ed, "X0 ~ (Y0)", r);
  ed.ladder.intLadderLength = static_cast<int16_t>(std::min(firstRow + n + 1, static_cast<int>(kLadderRowLimit)));
  ed.doc.strFileState = QStringLiteral("New");
}

TEST_F(TranslateTest, WithoutAProjectNothingIsTranslated) {
  ed().ladder.intLadderLength = 3;
  DrawLadderRow(ed(), "X0 ~ (Y0)", 0);
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList{"Work area doesn't be created yet."});
  EXPECT_EQ(boxes_.boxes[0].Icon(), 0);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(IlLines(ed()).isEmpty());
}

TEST_F(TranslateTest, AnEmptyLadderIsReported) {
  ed().doc.strFileState = QStringLiteral("New");
  ed().ladder.intLadderLength = 12;
  // A link value left in an otherwise empty row does not make it used.
  ed().ladder.udtContactCells[3][4].upLink = 1;
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList{"Ladder is Empty."});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  int16_t rows = 0;
  boxes_.boxes.clear();
  EXPECT_EQ(GetUsedRowCount(ed(), rows), -1);
  EXPECT_EQ(rows, -1);
}

TEST_F(TranslateTest, ResultsOfASuccessfulRun) {
  DrawLadder(ed(), R"(
X0 X1 ~ (Y0)
X2 - |.

X3 ~ (T0 K100)
~ [CMT hello]
X4 ~ [MOV K10 D0]
)");
  ParseLadder(ed());
  ASSERT_EQ(Boxes(), QStringList());
  const TranslateState& t = ed().translate;
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "AND    X1", "OR     X2", "OUT    Y0 ", "LD     X3",
                                         "OUT    T0 K100", "CMT    hello", "LD     X4", "MOV    K10 D0"}));
  // Steps: LD, AND, OR, OUT one word each; OUT T0 K100 two; CMT two; LD one;
  // MOV K10 D0 (function word and two operand pairs).
  const int movSteps = ed().prog.intProgSteps - 10;
  EXPECT_GE(movSteps, 3);
  const std::vector<int16_t> lineSteps(t.intLineStep.begin(), t.intLineStep.begin() + 10);
  EXPECT_EQ(lineSteps, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 7, 9, 10, static_cast<int16_t>(10 + movSteps)}));
  EXPECT_EQ(Words(0, 4), (std::vector<uint16_t>{0x0000, 0x4001, 0x8002, 0xC200}));
  EXPECT_EQ(Words(7, 2), (std::vector<uint16_t>{0xFD10, 0x0000}));
  EXPECT_EQ(static_cast<uint16_t>(ed().prog.intProgWords[ed().prog.intProgSteps]), 0xFFFF);

  // Step texts on the first row of every network only.
  EXPECT_EQ(ed().prog.strRowStepNo[0], "0");
  EXPECT_EQ(ed().prog.strRowStepNo[1], "");
  EXPECT_EQ(ed().prog.strRowStepNo[2], "");
  EXPECT_EQ(ed().prog.strRowStepNo[3], "4");
  EXPECT_EQ(ed().prog.strRowStepNo[4], "7");
  EXPECT_EQ(ed().prog.strRowStepNo[5], "9");

  // The step of every cell that produced an instruction.
  EXPECT_EQ(CellStepAt(ed(), 0, 0), 0);
  EXPECT_EQ(CellStepAt(ed(), 1, 0), 1);
  EXPECT_EQ(CellStepAt(ed(), 0, 1), 2);
  EXPECT_EQ(CellStepAt(ed(), 10, 0), 3);
  EXPECT_EQ(CellStepAt(ed(), 10, 3), 5);
  EXPECT_EQ(CellStepAt(ed(), 10, 4), 7);
  EXPECT_EQ(CellStepAt(ed(), 10, 5), 10);
  EXPECT_EQ(CellStepAt(ed(), 5, 0), 0);
  EXPECT_EQ(CellStepAt(ed(), 11, 0), 0);

  // The network table: one entry on the first row of every network.
  const auto& table = t.net.udtNetworkTable;
  EXPECT_EQ(table[0], (typNetworkEntry{kNetAssembled, 0, 3, 4, 0, 3}));
  EXPECT_EQ(table[1], typNetworkEntry{});
  EXPECT_EQ(table[2], typNetworkEntry{});
  EXPECT_EQ(table[3], (typNetworkEntry{kNetAssembled, 4, 5, 3, 4, 5}));
  EXPECT_EQ(table[4], (typNetworkEntry{kNetAssembled, 7, 7, 2, 6, 6}));
  EXPECT_EQ(table[5], (typNetworkEntry{kNetAssembled, 9, 10, static_cast<int16_t>(1 + movSteps), 7, 8}));
  // The used-row count closes the table with an entry without instructions.
  EXPECT_EQ(table[6].endStep, -1);
  EXPECT_EQ(table[6].firstLine, 9);

  EXPECT_TRUE(ed().doc.blnParsingOK);
  EXPECT_TRUE(ed().doc.blnPartialParseOK);
  EXPECT_EQ(ed().work.strStatusMsg, "Ladder is compiled OK.");
  EXPECT_EQ(t.intCommProgress, 100);
  EXPECT_EQ(view().calls.mid(view().calls.size() - 3),
            QStringList({"ResetStepTextHistory", "ClearMark", "Show_lblStepNum(0)"}));
  EXPECT_TRUE(ed().translate.net.udtSavedNetworkTable.empty());
  EXPECT_FALSE(t.work);
  EXPECT_FALSE(t.blnParseBusy);
}

TEST_F(TranslateTest, ARunInProgressIsNotEntered) {
  DrawLadder(ed(), "X0 ~ (Y0)");
  ed().translate.blnParseBusy = true;
  ParseLadder(ed());
  EXPECT_TRUE(IlLines(ed()).isEmpty());
  EXPECT_TRUE(ed().translate.blnParseBusy);
  EXPECT_EQ(view().calls, QStringList());
}

TEST_F(TranslateTest, ProgramOfExactly16384Steps) {
  OneRowNetworks(ed(), 8192);
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(ed().prog.intProgSteps, 16384);
  EXPECT_EQ(ed().translate.intLineStep[16384], 16384);
  EXPECT_EQ(static_cast<uint16_t>(ed().prog.intProgWords[16383]), 0xC200);
  EXPECT_EQ(static_cast<uint16_t>(ed().prog.intProgWords[16384]), 0xFFFF);
  EXPECT_TRUE(ed().doc.blnParsingOK);
}

TEST_F(TranslateTest, ProgramOverTheStepLimit) {
  // A translated program, then one more network than fits.
  OneRowNetworks(ed(), 4);
  ParseLadder(ed());
  const std::vector<typNetworkEntry> table = ed().translate.net.udtNetworkTable;
  OneRowNetworks(ed(), 8193);
  view().calls.clear();
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList{"Program size exceeds 16K steps!"});
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(ed().assembly.intAsmError, 555);
  EXPECT_EQ(view().Moves(), QStringList({"VScroll1=8158", "Cursor(10,34)"}));
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(ed().translate.net.udtNetworkTable == table) << "the table is as before the run";
  // The words of the networks before stay; the last one wrote nothing.
  EXPECT_EQ(static_cast<uint16_t>(ed().prog.intProgWords[16383]), 0xC200);
  EXPECT_EQ(static_cast<uint16_t>(ed().prog.intProgWords[16384]), 0xFFFF);
}

TEST_F(TranslateTest, AssemblerErrorShowsTheLineAndRestoresTheTable) {
  DrawLadder(ed(), "X0 ~ (Y0)\n\nX1 ~ (Y1)");
  ParseLadder(ed());
  ASSERT_TRUE(ed().doc.blnParsingOK);
  const std::vector<typNetworkEntry> table = ed().translate.net.udtNetworkTable;
  DrawLadderRow(ed(), "X1 X999 ~ (Y1)", 2);
  ParseLadder(ed());
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.endsWith(" (AND    X999)")) << boxes_.boxes[0].text.toStdString();
  EXPECT_NE(ed().assembly.intAsmError, 0);
  EXPECT_EQ(ed().translate.blnParseError, 0);
  EXPECT_EQ(view().cursorColumn, 10);
  EXPECT_EQ(view().cursorRow, 2);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(ed().translate.net.udtNetworkTable == table);
}

TEST_F(TranslateTest, FailedSyntaxCheck) {
  // An MC that no MCR closes: the cursor goes to the open MC.
  DrawLadder(ed(), "X0 ~ (Y0)\nX1 ~ [MC N0]");
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList{"MC is more than MCR."});
  EXPECT_FALSE(ed().doc.blnPartialParseOK);
  EXPECT_EQ(ed().translate.blnParseError, -1);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_EQ(ed().prog.strRowStepNo[0], "");
  EXPECT_EQ(ed().prog.strRowStepNo[1], "");
  EXPECT_EQ(view().cursorColumn, 10);
  EXPECT_EQ(view().cursorRow, 1);
  EXPECT_EQ(ed().translate.net.udtNetworkTable[0], typNetworkEntry{}) << "the table as before the run";
}

TEST_F(TranslateTest, RowOutputCheckStopsTheRun) {
  // A timer setting that names a special register.
  DrawLadder(ed(), "X0 ~ (T0 D9000)");
  ParseLadder(ed());
  EXPECT_EQ(ed().translate.blnParseError, -1);
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_TRUE(IlLines(ed()).isEmpty());
}

TEST_F(TranslateTest, NetworksFollowJumpTagsAndSkipContinuationRows) {
  DrawLadder(ed(), R"(
M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 >J:0
J:0 M11 ~ (Y0)
X1 ~ (Y1)
)");
  ParseLadder(ed());
  ASSERT_EQ(Boxes(), QStringList());
  EXPECT_EQ(ed().prog.strRowStepNo[0], "0");
  EXPECT_EQ(ed().prog.strRowStepNo[1], "");
  EXPECT_EQ(ed().prog.strRowStepNo[2], "12");
  EXPECT_EQ(CellStepAt(ed(), 1, 1), 10) << "a continuation cell keeps its own grid cell";
}

TEST_F(TranslateTest, LinksAreTidiedBeforeTheRun) {
  DrawLadder(ed(), "X0 ~ (Y0)\nX1 ~ (Y1)");
  auto& c = ed().ladder.udtContactCells;
  c[4][0].upLink = 1;     // row 0 has no row above
  c[5][0].downLink = 2;   // no matching up-link below
  c[6][1].upLink = 1;     // no matching down-link above
  c[0][1].upLink = 1;     // column 0 carries no lines
  c[0][0].downLink = 2;
  c[7][1].downLink = 2;   // the last used row links nowhere
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "OUT    Y0 ", "LD     X1", "OUT    Y1 "}));
  EXPECT_EQ(c[4][0].upLink, 0);
  EXPECT_EQ(c[5][0].downLink, 0);
  EXPECT_EQ(c[6][1].upLink, 0);
  EXPECT_EQ(c[0][1].upLink, 0);
  EXPECT_EQ(c[0][0].downLink, 0);
  EXPECT_EQ(c[7][1].downLink, 0);
}

}  // namespace
