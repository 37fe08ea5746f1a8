// Construction of the chart from step ladders drawn in text: golden chart
// dumps (tests/chartdump.h) and the messages at the limits.
#include "editor/sfc/construct.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/memory/tests/boxtexts.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/tests/chartdump.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// One ladder and what constructing it must give. An empty chart text matches only a chart of zero
// rows, since even an empty used row would print its number. An empty message list demands that no
// box was shown.
struct ConstructCase {
  // Added to each failure message, because the instances themselves are told apart only by their
  // index.
  const char* name;
  const char* ladder;
  const char* chart;     // golden dump
  QStringList messages;  // texts of the boxes, in order
};

class ConstructTest : public ::testing::TestWithParam<ConstructCase> {};

// Each case gets an Editor of its own, so no chart or ladder carries over from the case before.
TEST_P(ConstructTest, ChartDump) {
  const ConstructCase& c = GetParam();
  Editor ed;
  DrawLadder(ed, QString::fromUtf8(c.ladder));
  // Must exist before ConstructSFC runs, so that it receives the boxes shown during the
  // construction.
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // The golden texts start with a line break after the raw string's opening, which trimmed()
  // removes. The dump itself is compared untrimmed.
  EXPECT_EQ(ChartDump(ed.sfc).toStdString(), QString::fromUtf8(c.chart).trimmed().toStdString()) << c.name;
  EXPECT_EQ(BoxTexts(boxes), c.messages) << c.name;
}

// In the ladders "~" stands before the output, and a row starting with dots and "|" branches off
// the row above. In the charts a branch over two columns shows connector 1 at its left end and 3
// at its right, a junction 4 and 6. "L" carries the ladder row: in the case of two blocks X5
// stands on row 3, after two steps and a RET, hence "L3".
const ConstructCase kCases[] = {
    {"ladder rows in front of the steps; OUT of an S device is a jump",
     R"(X0 ~ (Y0)
S:S0 X1 ~ [SET S20]
S:S20 X2 ~ [SET S21]
S:S21 X3 ~ (S0)
~ [RET]
)",
     R"(
0: 0:L0
1: 0:S0 t1
2: 0:S20 t1
3: 0:S21 t1
4: 0:J0)",
     {}},
    {"initial states first, whatever their rows; RST of an S device is a reset",
     R"(S:S20 X0 ~ [SET S21]
S:S21 X1 ~ [RST S20]
S:S0 X2 ~ [SET S20]
~ [RET]
)",
     R"(
0: 0:S0 t1
1: 0:S20 t1
2: 0:S21 t1
3: 0:R20)",
     {}},
    {"selective branch and its junction above the joined state",
     R"(S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S21]
S:S20 X2 ~ [SET S22]
S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
~ [RET]
)",
     R"(
0: 0:S0 t1 sel1 | 1:_ t1 sel3
1: 0:S20 t1 sel4 | 1:S21 t1 sel6
2: 0:S22 t1
3: 0:J0)",
     {}},
    {"simultaneous branch and junction",
     R"(S:S0 X0 ~ [SET S20]
. . . . . . . . . . |[SET S21]
S:S20 X1 ~ (Y0)
S:S21 X2 ~ (Y1)
S:S20 S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
~ [RET]
)",
     R"(
0: 0:S0 t1 sim1 | 1:_ sim3
1: 0:S20* t1* sim4 | 1:S21* sim6
2: 0:S22 t1
3: 0:J0)",
     {}},
    {"a branch that sets a state drawn higher up: the state moves down to a junction; a set back to the "
     "chain's first state is a jump",
     R"(S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S21]
S:S20 X2 ~ [SET S22]
S:S21 X3 ~ [SET S20]
S:S22 X4 ~ [SET S0]
~ [RET]
)",
     R"(
0: 0:S0 t2 sel1 | 1:_ t1 sel3
1: 0:| t1 sel4 | 1:S21 t1 sel6
2: 0:S20 t1
3: 0:S22 t1
4: 0:J0)",
     {}},
    {"two blocks, each with its own chain",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
~ [RET]
X5 ~ (Y5)
S:S1 X2 ~ [SET S30]
S:S30 X3 ~ (S1)
~ [RET]
)",
     R"(
0: 0:S0 t1
1: 0:S20 t1
2: 0:J0
3: 0:L3
4: 0:S1 t1
5: 0:S30 t1
6: 0:J1)",
     {}},
    {"the only step part has no RET: no states",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
)",
     "", {"Lost RET!"}},
    {"a last step part without RET is warned about although an earlier one ended",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
~ [RET]
S:S1 X2 ~ [SET S30]
S:S30 X3 ~ (S1)
)",
     R"(
0: 0:S0 t1
1: 0:S20 t1
2: 0:J0)",
     {"Lost RET!"}},
    {"no step row in a program with rows", "X0 ~ (Y0)\n", "", {"It is not SFC Ladder!"}},
    {"an empty program", "\n", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Golden, ConstructTest, ::testing::ValuesIn(kCases));

// A ladder without any step row is refused with one box, and the chart from before survives.
TEST(ConstructLimits, NotStepLadderKeepsTheOldChart) {
  Editor ed;
  ed.sfc.Cell(0, 0).Kind = kSfcState;
  ed.sfc.Cell(0, 0).StateNo = 5;
  // The dump covers only the used area, so the size must be set by hand for the cell to show up.
  ed.sfc.intSfcCols = ed.sfc.intSfcRows = 1;
  DrawLadder(ed, QStringLiteral("X0 ~ (Y0)\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // The star is there because the cell was filled without setting Linked.
  EXPECT_EQ(ChartDump(ed.sfc), QStringLiteral("0: 0:S5*"));
  // An assertion and not an expectation, since the next line indexes the first box.
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
}

TEST(ConstructLimits, RowsRunOutAtRow192) {
  // S0, then S10 .. S202 in one chain: 194 states for 192 rows.
  QString ladder = QStringLiteral("S:S0 X0 ~ [SET S10]\n");
  // Each state sets the next one and the last sets S0 again, so the states form a single column.
  for (int n = 10; n <= 202; ++n) ladder += QStringLiteral("S:S%1 X0 ~ [SET S%2]\n").arg(n).arg(n == 202 ? 0 : n + 1);
  ladder += QStringLiteral("~ [RET]\n");
  Editor ed;
  DrawLadder(ed, ladder);
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  EXPECT_EQ(BoxTexts(boxes), QStringList{QStringLiteral("Out of the Row's range!")});
  EXPECT_EQ(ed.sfc.intSfcRows, 192);
  EXPECT_EQ(ed.sfc.Cell(0, 191).Kind, kSfcState);
  // Row 0 holds S0 and row r holds S(9 + r), so the last row, 191, holds S200.
  EXPECT_EQ(ed.sfc.Cell(0, 191).StateNo, 200);
  EXPECT_EQ(ed.sfc.Cell(0, 192).Kind, kSfcEmpty);
  EXPECT_TRUE(ed.sfc.blnSfcBuildError);
  EXPECT_EQ(ed.sfc.intSfcStateUse[200], 1);
  // S201 is the first state that found no row, so it must not count as used.
  EXPECT_EQ(ed.sfc.intSfcStateUse[201], 0);
}

// When the columns run out the construction goes on: one box is shown, and the state without a
// column is placed further down.
TEST(ConstructLimits, ColumnsRunOutAtColumn150) {
  // S0 sets S10 .. S160 on 151 separate rungs: a selective branch of 151
  // columns for 150.
  QString ladder = QStringLiteral("S:S0 X0 ~ [SET S10]\n");
  for (int n = 11; n <= 160; ++n) ladder += QStringLiteral(". |X1 ~ [SET S%1]\n").arg(n);
  // Every state gets a step row with a plain output, so nothing follows it in the chart and row 1
  // ends each branch.
  for (int n = 10; n <= 160; ++n) ladder += QStringLiteral("S:S%1 X2 ~ (Y0)\n").arg(n);
  ladder += QStringLiteral("~ [RET]\n");
  Editor ed;
  DrawLadder(ed, ladder);
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  EXPECT_EQ(BoxTexts(boxes), QStringList{QStringLiteral("Out of the Column's range!")});
  // Row 1 holds S(10 + c) in column c, so the last column, 149, holds S159 and S160 is left over.
  EXPECT_EQ(ed.sfc.Cell(149, 1).StateNo, 159);
  EXPECT_EQ(ed.sfc.Cell(150, 1).Kind, kSfcEmpty);
  EXPECT_EQ(ed.sfc.intSfcCols, 150);
  EXPECT_EQ(ed.sfc.intSfcWidth, 151) << "the working width stays within the grid";
  // The state left out starts a chain of its own below.
  EXPECT_EQ(ed.sfc.Cell(0, 2).StateNo, 160);
}

// Checks the tables and the cursor that the construction leaves behind, which the dump does not
// show.
TEST(ConstructLimits, StateTablesAfterTheConstruction) {
  Editor ed;
  // The ladder rows are 0 for X9, 1 for S0, 2 for S20, 3 for the branch with the reset and 4 for
  // RET.
  DrawLadder(ed, QStringLiteral("X9 ~ (Y0)\nS:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n. |X2 ~ [RST S21]\n~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // X9 takes row 0 of the chart as well as of the ladder, so S0 and S20 have the same row numbers
  // in both.
  EXPECT_EQ(ed.sfc.intSfcStateRow[0], 1);
  EXPECT_EQ(ed.sfc.intSfcStateRow[20], 2);
  // S21 has no step of its own, only the reset that names it, so it has no row.
  EXPECT_EQ(ed.sfc.intSfcStateRow[21], -1);
  EXPECT_EQ(ed.sfc.intSfcStateUse[0], 1) << "a state that is also a jump target";
  EXPECT_EQ(ed.sfc.intSfcStateUse[20], 1);
  EXPECT_EQ(ed.sfc.intSfcStateUse[21], 2) << "named by a reset only";
  EXPECT_EQ(ed.sfc.intRow, ed.sfc.intSfcRows) << "the cursor stands below the last chain";
  EXPECT_EQ(ed.sfc.intCol, 0);
  // The working width of a small chart, against 151 after the wide branch above.
  EXPECT_EQ(ed.sfc.intSfcWidth, 50);
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

}  // namespace
