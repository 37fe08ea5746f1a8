// The conversion of the chart into the ladder, on ladders drawn in text
// (editing/tests/ladderpicture.h) and charts drawn in the dump's text
// (tests/chartdump.h): the ladder it leaves, the checks' messages with the
// cursor on the faulty cell, the question and its answer, the undo groups
// it records and the round trips with the construction.
#include "editor/core/monitorrunstate.h"
#include "editor/sfc/sfcconvert.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "editor/core/editor.h"
#include "editor/editing/tests/gridsnapshot.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/tests/translatedil.h"
#include "editor/editing/undo.h"
#include "editor/memory/tests/boxtexts.h"
#include "editor/editing/editstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcladder.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/tests/chartdump.h"
#include "editor/sfc/tests/scriptedentry.h"
#include "editor/translate/stepladder.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Checks what converting a step chart does to the ladder grid. A test draws a ladder from text,
// gets its chart by construction or from chart text, queues the message box answers, sends the
// convert command and compares grid snapshots. The editor object carries the state between these
// steps, so the "before" snapshot and the undo position have to be taken after the setup and
// before the command. The last group of tests skips the command and calls the row writers and the
// chart queries directly on small drawings. kRows is the row count handed to the snapshots on both
// sides of a comparison.
constexpr int kRows = 24;

// The chart commands never open the entry dialog for "C".
class NoEntry : public SfcEntryPrompt {
 public:
  // ADD_FAILURE marks the test as failed without leaving it, so the checks that follow the command
  // still report.
  void ShowSfcEntry() override { ADD_FAILURE() << "entry dialog opened by the conversion"; }
};

// The grid a picture draws, with the ladder length of the editor compared
// with (the picture helper's spare rows are its own rule).
GridSnapshot Expected(const QString& picture, int16_t length) {
  // The picture is drawn in a second editor, so the expected grid passes through the same drawing
  // and snapshot code as the real one. The length is then overwritten with the caller's value,
  // which means a comparison against this result says nothing about the ladder length.
  Editor other;
  DrawLadder(other, picture);
  GridSnapshot g = Snapshot(other, kRows);
  g.length = length;
  return g;
}

// Goes through the command dispatcher with the key "C", the same call that serves the other chart
// commands, and hands back its result: true when the conversion ran, false when it was refused or
// there was no chart.
bool RunConvert(Editor& ed) {
  NoEntry entry;
  return SfcCommand(ed, QStringLiteral("C"), entry);
}

// Takes back every undo group recorded since the position `from`.
void UndoBackTo(Editor& ed, int32_t from) {
  // Undo is repeated until the position is back at `from`, since a conversion may record several
  // groups. The guard ends the loop after 2000 steps, so a position that is not met shows up as a
  // failed comparison instead of a hanging test.
  for (int guard = 0; guard < 2000 && ed.edit.lngUndoPos != from; ++guard) Undo(ed);
}

// The dump is taken by value, so the caller's string keeps its asterisks. Both sides of a chart
// comparison have to go through here, or the marks alone would make them differ.
QString WithoutBindMarks(QString dump) { return dump.remove(QLatin1Char('*')); }

// ---- the ladder a conversion leaves ---------------------------------------------

struct ConvertCase {
  // Printed with failures, because the suites are instantiated without a name generator and gtest
  // then identifies a case by its index.
  const char* name;
  const char* ladder;   // before
  // Cells not named here keep what the construction put there, so a removed tail has to be blanked
  // explicitly, as kWithoutS21 does with "3: 0:_".
  const char* edit;     // chart cells written over the constructed chart ("" none)
  // A non-empty text also skips the construction, so the chart then owes nothing to the ladder
  // above.
  const char* chart;    // a whole chart instead of the constructed one ("" none)
  int answer;           // to question 8763
  const char* result;   // the ladder after
  // Stands last with a default so that a case can leave it out; the two cases that branch
  // simultaneously into a jump without a junction set it to false.
  bool translates = true;  // false: the translation refuses the program (a branch without junction)
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

// Brings the editor to the point where the user would press Convert. The order matters: the
// construction reads the drawn ladder, and the edit is written over the chart that the
// construction or the whole-chart text produced.
void PrepareChart(Editor& ed, const ConvertCase& c) {
  DrawLadder(ed, QString::fromUtf8(c.ladder));
  // Takes the boxes shown during the setup. It goes out of scope on return, before the tests
  // create their own sink, so their box lists hold just what the conversion shows.
  msgbox::ScriptedSink quiet;
  if (*c.chart) {
    // Zero rows and columns empty the chart before a whole one is drawn.
    ed.sfc.intSfcRows = ed.sfc.intSfcCols = 0;
    DrawChart(ed.sfc, QString::fromUtf8(c.chart));
  } else {
    ConstructSFC(ed);
  }
  if (*c.edit) DrawChart(ed.sfc, QString::fromUtf8(c.edit));
}

// Comparing the complete list of box texts proves that the question is asked once and that no
// check message comes with it. After a successful conversion the modified mark has moved from the
// chart to the program.
TEST_P(ConvertTest, LadderAfter) {
  const ConvertCase& c = GetParam();
  Editor ed;
  PrepareChart(ed, c);
  msgbox::ScriptedSink boxes;
  boxes.Answer(c.answer);
  EXPECT_TRUE(RunConvert(ed)) << c.name;
  EXPECT_EQ(BoxTexts(boxes), QStringList{QStringLiteral("Do you want to clear the unused Step Ladder when Convert?")});
  // Guards the index below: the text comparison above is an EXPECT, so the test would otherwise go
  // on to read boxes[0] of an empty list.
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(msgbox::ButtonsOf(boxes.boxes[0]), msgbox::YesNo);
  EXPECT_EQ(Snapshot(ed, kRows), Expected(QString::fromUtf8(c.result), ed.ladder.intLadderLength)) << c.name;
  EXPECT_FALSE(ed.sfc.blnSfcModified);
  EXPECT_TRUE(ed.doc.blnModified) << "the program is marked modified";
}

TEST_P(ConvertTest, UndoingEveryGroupGivesTheLadderBack) {
  const ConvertCase& c = GetParam();
  Editor ed;
  PrepareChart(ed, c);
  const GridSnapshot before = Snapshot(ed, kRows);
  // Taken after the setup, so that the undoing stops at the conversion's own groups and does not
  // run into anything recorded earlier.
  const int32_t from = ed.edit.lngUndoPos;
  msgbox::ScriptedSink boxes;
  boxes.Answer(c.answer);
  ASSERT_TRUE(RunConvert(ed));
  GridSnapshot after = Snapshot(ed, kRows);
  UndoBackTo(ed, from);
  GridSnapshot undone = Snapshot(ed, kRows);
  undone.length = before.length;  // rows opened past the length stay counted
  EXPECT_EQ(undone, before) << c.name;
}

// Checks that the converted ladder is a program the translator accepts, not merely one that
// matches its picture. For the cases with translates false the refusal itself is the expected
// result, and the test returns before looking for RET.
TEST_P(ConvertTest, ConvertedProgramTranslates) {
  const ConvertCase& c = GetParam();
  auto ed = MakeViewEditor();
  PrepareChart(*ed, c);
  msgbox::ScriptedSink boxes;
  boxes.Answer(c.answer);
  ASSERT_TRUE(RunConvert(*ed));
  // The placeholder conditions get an operand, as the user would give them.
  for (int r = 0; r < ed->ladder.intLadderLength; ++r)
    for (int col = 0; col < 10; ++col) {
      // Cells are indexed by column first, then row. The code 'A' is 65, which the pictures write
      // as #65: the condition the conversion puts on a new transition row. Contacts that already
      // have an operand keep it.
      typLadderCell& cell = ed->ladder.udtContactCells[col][r];
      if (cell.code == 'A' && cell.component.isEmpty()) cell.component = QStringLiteral("X7");
    }
  const QStringList il = TranslatedIl(*ed);
  if (!c.translates) {
    // A simultaneous branch without its junction: the translation's syntax
    // check refuses it, as it should.
    EXPECT_FALSE(ed->doc.blnParsingOK) << c.name;
    return;
  }
  EXPECT_TRUE(ed->doc.blnParsingOK) << c.name << ": " << il.join(QLatin1Char('/')).toStdString();
  EXPECT_TRUE(il.contains(QStringLiteral("RET"))) << c.name;
}

// S0 -> S20 -> S21 -> back to S0, and the chart's edit that leaves S21 out.
constexpr const char* kThreeStates = R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [SET S21]
S:S21 X2 ~ (S0)
. |~ [RET]
)";
// The constructed chart has S0, S20, S21 and the jump to S0 in rows 0 to 3. This edit moves the
// jump up to row 2 in place of S21 and blanks row 3, where the jump was, so S20 leads straight
// back to S0.
constexpr const char* kWithoutS21 = "1: 0:S20 t1\n2: 0:J0\n3: 0:_";

// Fields run in the order of ConvertCase. The first case shows the pattern: the chart S0, S20, J0
// gets S21 in row 2 and the jump in row 3. S20 no longer leads to S0, so its coil (S0) turns into
// NOP while the contact X1 stays. A linked row with #65 and SET S21 follows, then the step row of
// S21 with its own SET S0, and RET closes the block again. Outputs the chart still explains keep
// their form, as the coil (S0) does in the case that adds RST S21.
const ConvertCase kConvertCases[] = {
    {"a state inserted below an existing one: its step row follows that state's network, the RET row that "
     "stood there goes and the block is closed again where it now ends; the output the chart no longer "
     "explains becomes a NOP box",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
. |~ [RET]
)",
     R"(
2: 0:S21 t1
3: 0:J0)",
     "", msgbox::No,
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [NOP]
. |#65 ~ [SET S21]
S:S21 ~ [NOP]
. |#65 ~ [SET S0]
. |~ [RET]
)"},
    {"Yes deletes the step ladder of a state the chart no longer uses and blanks the outputs towards it",
     kThreeStates, kWithoutS21,
     "", msgbox::Yes,
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [NOP]
. |#65 ~ [SET S0]
. |~ [RET]
)"},
    {"No keeps the step ladder of the unused state; only its transition output is blanked",
     kThreeStates, kWithoutS21,
     "", msgbox::No,
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [NOP]
. |#65 ~ [SET S0]
S:S21 X2 ~ (S0)
. |~ [RET]
)"},
    {"a new sequence in column 0 closes the step block above with a RET row linked from its last step row",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
)",
     "",
     R"(
0: 0:S0 t1
1: 0:S20 t1
2: 0:J0
3: 0:S1 t1
4: 0:J1)",
     msgbox::No,
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
. |~ [RET]
S:S1 ~ [NOP]
. |#65 ~ [SET S1]
. |~ [RET]
)"},
    {"SET towards a state of the sequence, a coil towards a state of another sequence, RST towards a reset",
     "\n", "",
     R"(
0: 0:S0 t1 sel1 | 1:_ t1 sel2 | 2:_ t1 sel3
1: 0:S20 t1 | 1:J30 | 2:R21
2: 0:J0
3: 0:S30 t1
4: 0:J30)",
     msgbox::No,
     R"(S:S0 ~ [NOP]
. |#65 ~ [SET S20]
. |#65 ~ (S30)
. |#65 ~ [RST S21]
S:S20 ~ [NOP]
. |#65 ~ [SET S0]
. |~ [RET]
S:S30 ~ [NOP]
. |#65 ~ [SET S30]
. |~ [RET]
)"},
    {"a new transition row goes before the RET row that ends the network",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
. |~ [RET]
)",
     R"(
1: 0:S20 t1 sel1 | 1:_ t1 sel3
2: 0:J0 | 1:R21)",
     "", msgbox::No,
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
. |#65 ~ [RST S21]
. |~ [RET]
)"},
    {"a simultaneous branch gives one transition row and a parallel SET per further column; the junction "
     "gives one row with the joined states in series",
     "\n", "",
     R"(
0: 0:S0 t1 sim1 | 1:_ sim3
1: 0:S20 t1 sim4 | 1:S21 sim6
2: 0:S22 t1
3: 0:J0)",
     msgbox::No,
     R"(S:S0 ~ [NOP]
. |#65 ~ [SET S20]
|[SET S21]
S:S20 ~ [NOP]
S:S21 ~ [NOP]
S:S20 S:S21 #65 ~ [SET S22]
S:S22 ~ [NOP]
. |#65 ~ [SET S0]
. |~ [RET]
)"},
    {"a junction row with other states is rewritten in place; the branch's new column gets its parallel SET",
     R"(S:S0 X0 ~ [SET S20]
|[SET S21]
S:S20 X1 ~ (Y0)
S:S21 X2 ~ (Y1)
S:S20 S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
. |~ [RET]
)",
     "1: 1:S23 sim6", "", msgbox::No,
     R"(S:S0 X0 ~ [SET S20]
|[SET S23]
|[NOP]
S:S20 X1 ~ (Y0)
S:S23 ~ [NOP]
S:S21 X2 ~ (Y1)
S:S20 S:S23 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
. |~ [RET]
)"},
    {"a simultaneous branch whose leftmost column is a jump and whose neighbour's output exists: the jump's "
     "output hangs beside it",
     R"(X9 ~ (Y9)
S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
. |~ [RET]
)",
     R"(
1: 0:S0 t1 sim1 | 1:_ sim3
2: 0:J5 | 1:S20 t1
3: 1:J0)",
     "", msgbox::No,
     R"(X9 ~ (Y9)
S:S0 X0 ~ [SET S20]
|[SET S5]
S:S20 X1 ~ (S0)
. |~ [RET]
)",
     false},
    {"a simultaneous branch of a jump and a reset: the transition row is written in the state's network and "
     "the reset hangs below it, not at the top of the ladder",
     R"(X9 ~ (Y9)
S:S0 X0 ~ (Y0)
. |~ [RET]
)",
     "",
     R"(
0: 0:L0
1: 0:S0 t1 sim1 | 1:_ sim3
2: 0:J5 | 1:R6)",
     msgbox::No,
     R"(X9 ~ (Y9)
S:S0 X0 ~ (Y0)
. |#65 ~ (S5)
. |. |[RST S6]
. |~ [RET]
)",
     false},
};

// Three tests use this fixture, so a case added to the table has to hold for the resulting ladder,
// for undo and for the translation.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertTest, ::testing::ValuesIn(kConvertCases));

// ---- round trips with the construction -----------------------------------------------

class RoundTrip : public ::testing::TestWithParam<const char*> {};

// An unedited chart must not cause a single write. The grid comparison alone would miss a cell
// rewritten with the same contents; the unchanged undo position covers that.
TEST_P(RoundTrip, ConstructThenConvertLeavesTheLadderAsItWas) {
  Editor ed;
  DrawLadder(ed, QString::fromUtf8(GetParam()));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // Taken after the construction, so the comparison measures the conversion alone.
  const GridSnapshot before = Snapshot(ed, kRows);
  const int32_t undoFrom = ed.edit.lngUndoPos;
  // Yes is the stricter answer here: it permits the deletion of unused step ladders, so a state
  // wrongly taken for unused would lose its rows and change the snapshot.
  boxes.Answer(msgbox::Yes);
  ASSERT_TRUE(RunConvert(ed));
  EXPECT_EQ(Snapshot(ed, kRows), before);
  EXPECT_EQ(ed.edit.lngUndoPos, undoFrom) << "nothing was written";
}

// Two answers are queued because the question comes up again on the second run, even when there is
// nothing to change.
TEST_P(RoundTrip, ASecondConvertChangesNothing) {
  Editor ed;
  DrawLadder(ed, QString::fromUtf8(GetParam()));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  boxes.Answers({msgbox::Yes, msgbox::Yes});
  ASSERT_TRUE(RunConvert(ed));
  const GridSnapshot once = Snapshot(ed, kRows);
  ASSERT_TRUE(RunConvert(ed));
  EXPECT_EQ(Snapshot(ed, kRows), once);
}

// The ladders cover a plain sequence below an ordinary rung, a selective branch with its junction,
// a simultaneous branch with its junction, and two sequences with a rung between them, the second
// of which also resets its own state.
INSTANTIATE_TEST_SUITE_P(Ladders, RoundTrip,
                         ::testing::Values(
                             R"(X0 ~ (Y0)
S:S0 X1 ~ [SET S20]
S:S20 X2 ~ [SET S21]
S:S21 X3 ~ (S0)
~ [RET]
)",
                             R"(S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S21]
S:S20 X2 ~ [SET S22]
S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
~ [RET]
)",
                             R"(S:S0 X0 ~ [SET S20]
|[SET S21]
S:S20 X1 ~ (Y0)
S:S21 X2 ~ (Y1)
S:S20 S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
~ [RET]
)",
                             R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ (S0)
~ [RET]
X5 ~ (Y5)
S:S1 X2 ~ [SET S30]
S:S30 X3 ~ (S1)
. |X4 ~ [RST S30]
~ [RET]
)"));

// Runs the round trip from the other side: the edited chart, not the ladder, is what must survive.
// It is dumped before the conversion, because the second construction replaces the chart with what
// it reads from the new ladder.
TEST(ConvertRoundTrip, ConstructEditConvertConstructGivesTheEditedChart) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // S20 branches: on to a new S21 or back to S0; S21 resets S20.
  // (New branches follow the outputs that are there: the new state's
  // column is drawn right of the jump.)
  DrawChart(ed.sfc, QStringLiteral("1: 0:S20 t1 sel1 | 1:_ t1 sel3\n2: 0:J0 | 1:S21 t1\n3: 1:R20"));
  const QString edited = WithoutBindMarks(ChartDump(ed.sfc));
  boxes.Answer(msgbox::No);
  ASSERT_TRUE(RunConvert(ed));
  ConstructSFC(ed);
  // The dumps are compared as std::string so that gtest prints them as readable text when they
  // differ.
  EXPECT_EQ(WithoutBindMarks(ChartDump(ed.sfc)).toStdString(), edited.toStdString());
}

// ---- the checks -------------------------------------------------------------------------

struct CheckCase {
  const char* name;
  const char* chart;
  const char* message;
  // Column first, then row, both counted from 0.
  int cursorCol, cursorRow;  // -1: the cursor stays
};

class ConvertChecks : public ::testing::TestWithParam<CheckCase> {};

// The box list has to hold the check's message alone, so the question about unused step ladders
// must not have been reached. The ladder, the program's modified mark and the chart's edited mark
// have to stay as they were.
TEST_P(ConvertChecks, RefusedWithTheMessageAndNothingChanged) {
  const CheckCase& c = GetParam();
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n~ [RET]\n"));
  DrawChart(ed.sfc, QString::fromUtf8(c.chart));
  // Column 7, row 9 lies outside the charts in the table, which use columns 0 and 1 and rows 0 to
  // 3. A cursor moved to a faulty cell can therefore be told from one left alone.
  ed.sfc.intCol = 7;
  ed.sfc.intRow = 9;
  const GridSnapshot before = Snapshot(ed, kRows);
  msgbox::ScriptedSink boxes;
  EXPECT_FALSE(RunConvert(ed));
  EXPECT_EQ(BoxTexts(boxes), QStringList{QString::fromUtf8(c.message)}) << c.name;
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(Snapshot(ed, kRows), before);
  EXPECT_TRUE(ed.sfc.blnSfcModified) << "the chart stays marked as edited";
  EXPECT_FALSE(ed.doc.blnModified);
  if (c.cursorCol < 0) {
    EXPECT_EQ(ed.sfc.intCol, 7);
    EXPECT_EQ(ed.sfc.intRow, 9);
  } else {
    EXPECT_EQ(ed.sfc.intCol, c.cursorCol) << c.name;
    EXPECT_EQ(ed.sfc.intRow, c.cursorRow) << c.name;
    EXPECT_EQ(ed.sfc.intCursorPart, 1);
  }
}

// The expected cursor is the cell where the chart breaks its rule. In the first case the branch of
// row 0 reaches column 1, but row 1 has just S20 in column 0, so the cursor goes to the empty cell
// at column 1, row 1. In the two junction cases it goes to column 0, row 2, where a branch opens
// with no state between it and the junction line above.
const CheckCase kChecks[] = {
    {"a branch end with nothing below", "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:S20", "SFC is not completed!", 1, 1},
    {"an empty end of a junction line", "0: 0:S0 t1\n1: 0:S20 t1 sel4 | 1:_ sel6\n2: 0:S21",
     "SFC is not completed!", 1, 1},
    {"a branch opening below a selective junction before a state",
     "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:S20 t1 sel4 | 1:S21 t1 sel6\n2: 0:| sel1 | 1:_ sel3\n3: 0:S22 | 1:S23",
     "Selective Junction needs a single State!", 0, 2},
    {"a branch opening below a simultaneous junction before a state",
     "0: 0:S0 t1 sim1 | 1:_ sim3\n1: 0:S20 t1 sim4 | 1:S21 sim6\n2: 0:| sel1 | 1:_ sel3\n3: 0:S22 | 1:S23",
     "Simultaneous Junction needs a single State!", 0, 2},
    {"a branch line right below a branch line",
     "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:| sel1 | 1:S21 t1 sel3\n2: 0:S22 | 1:S23",
     "There is a State Between Branchs.", -1, -1},
};

INSTANTIATE_TEST_SUITE_P(Checks, ConvertChecks, ::testing::ValuesIn(kChecks));

TEST(ConvertEmpty, RefusedWhileTheProgramIsMonitored) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n. |~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // Gives the conversion real work, the same edit as the first convert case. With an unedited
  // chart the ladder would stay the same even if the monitor check were gone.
  DrawChart(ed.sfc, QStringLiteral("2: 0:S21 t1\n3: 0:J0"));
  const GridSnapshot before = Snapshot(ed, kRows);
  ed.monitorRun.blnMonitorRunning = true;
  EXPECT_FALSE(RunConvert(ed));
  EXPECT_EQ(BoxTexts(boxes), QStringList{QStringLiteral("Please use Ctrl-Q to exit Monitor Mode first.")});
  EXPECT_EQ(Snapshot(ed, kRows), before);
  EXPECT_FALSE(ed.doc.blnModified);
}

// The ladder has steps, but no construction has run, so the chart is empty. The command returns
// false without a box, unlike a failed check, which also returns false but shows its message.
TEST(ConvertEmpty, AnEmptyChartDoesNothingAndSaysNothing) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n~ [RET]\n"));
  const GridSnapshot before = Snapshot(ed, kRows);
  msgbox::ScriptedSink boxes;
  EXPECT_FALSE(RunConvert(ed));
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_EQ(Snapshot(ed, kRows), before);
  EXPECT_FALSE(ed.doc.blnModified);
}

TEST(ConvertEmpty, WithoutAProjectANewOneTakesTheConvertedChart) {
  Editor ed;
  DrawChart(ed.sfc, QStringLiteral("0: 0:S0 t1\n1: 0:S20 t1\n2: 0:J0"));
  // No ladder is drawn in this test, so the editor has no project yet. This pins that starting
  // point, because the file state "New" further down proves nothing unless it was empty before.
  ASSERT_TRUE(ed.doc.strFileState.isEmpty());
  msgbox::ScriptedSink boxes;
  boxes.Answer(msgbox::No);
  ASSERT_TRUE(RunConvert(ed));
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Do you want to clear the unused Step Ladder when Convert?"));
  EXPECT_EQ(ed.doc.strFileState, QStringLiteral("New"));
  EXPECT_TRUE(ed.doc.strProjectFile.endsWith(QStringLiteral(".plc"))) << ed.doc.strProjectFile.toStdString();
  EXPECT_EQ(Snapshot(ed, kRows), Expected(QStringLiteral("S:S0 ~ [NOP]\n. |#65 ~ [SET S20]\nS:S20 ~ [NOP]\n"
                                                         ". |#65 ~ [SET S0]\n. |~ [RET]\n"),
                                          ed.ladder.intLadderLength));
}

// The junction row is full: S20, S21 and X3 to X10 take its ten contact columns. Making room for
// S23 behind S21 would push X10 out, so the eight contacts from X3 on stay where they are.
TEST(ConvertJunction, AJunctionRowWithoutRoomForAnotherStateSaysSoAndTheConversionGoesOn) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\n|[SET S21]\nS:S20 X1 ~ (Y0)\nS:S21 X2 ~ (Y1)\n"
                                "S:S20 S:S21 X3 X4 X5 X6 X7 X8 X9 X10 [SET S22]\nS:S22 X4 ~ (S0)\n. |~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  // A third branch S23 joins the junction.
  DrawChart(ed.sfc, QStringLiteral("0: 1:_ sim2 | 2:_ sim3\n1: 1:S21 sim5 | 2:S23 sim6"));
  boxes.Answer(msgbox::No);
  ASSERT_TRUE(RunConvert(ed));
  const QStringList texts = BoxTexts(boxes);
  // One message for each cell that could not be made room for.
  ASSERT_EQ(texts.size(), 9) << texts.join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(texts[1], QStringLiteral("More Conditions in Simultaneous Junction! SFC(0, 1), LAD(5)"));
  for (int i = 1; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i], texts[1]);
    EXPECT_EQ(boxes.boxes[i].Icon(), msgbox::Exclamation);
  }
  // The junction row keeps the contacts it has room for; S23 got its step
  // row and its parallel SET all the same.
  const int j = 6;
  // The junction was drawn in row 4. Two rows were inserted above it, the parallel SET S23 in row
  // 2 and the step row of S23 in row 5, so it now stands in row 6.
  EXPECT_EQ(ed.ladder.udtContactCells[0][j].component, QStringLiteral("S20"));
  EXPECT_EQ(ed.ladder.udtContactCells[1][j].component, QStringLiteral("S21"));
  EXPECT_EQ(ed.ladder.udtContactCells[2][j].component, QStringLiteral("X3"));
  EXPECT_EQ(ed.ladder.udtOcfCells[j].operand, QStringLiteral("S22"));
  EXPECT_EQ(FindStepRow(ed, QStringLiteral("S23")), 5);
  EXPECT_EQ(ed.ladder.udtOcfCells[2].operand, QStringLiteral("S23"));
}

// A renumbered state is carried into the existing rows. Had it been treated as a new state, S20
// would keep its step row and S21 would get a fresh one with a NOP, and the contact X1 would stay
// with the old state.
TEST(ConvertRenames, AStateRenumberedByTheDoubleClickIsRenamedEverywhereOneUndoGroupPerCell) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n. |~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  const GridSnapshot original = Snapshot(ed, kRows);
  // S20 becomes S21 with the double click on its box.
  ed.sfc.intCol = 0;
  ed.sfc.intRow = 1;
  ed.sfc.intCursorPart = 1;
  ScriptedEntry entry(ed.sfc);
  // State 21 goes first, then the symbol, in the order of ScriptedEntry::Answer. A single answer
  // is queued, so a second showing of the dialog would fail the test.
  entry.answers.push_back({21, kSfcState});
  ASSERT_TRUE(SfcDoubleClick(ed.sfc, entry));
  const int group0 = ed.edit.intUndoGroup;
  boxes.Answers({msgbox::No, msgbox::No});
  ASSERT_TRUE(RunConvert(ed));
  const GridSnapshot once = Snapshot(ed, kRows);
  EXPECT_EQ(once, Expected(QStringLiteral("S:S0 X0 ~ [SET S21]\nS:S21 X1 ~ (S0)\n. |~ [RET]\n"),
                           ed.ladder.intLadderLength));
  // The two cells are the operand of the SET in row 0 and the step contact in row 1. Adding 1001
  // before the remainder keeps the difference right when the group number has wrapped: from 1000
  // to 1 gives (1 - 1000 + 1001) % 1001 = 2.
  EXPECT_EQ((ed.edit.intUndoGroup - group0 + 1001) % 1001, 2) << "one group for each renamed cell";
  // A second Convert finds nothing to change.
  ASSERT_TRUE(RunConvert(ed));
  EXPECT_EQ(Snapshot(ed, kRows), once);
  EXPECT_EQ((ed.edit.intUndoGroup - group0 + 1001) % 1001, 2);
  // The two groups give the original back.
  Undo(ed);
  Undo(ed);
  GridSnapshot undone = Snapshot(ed, kRows);
  // The length is left out of the comparison, as in the undo test of the convert cases.
  undone.length = original.length;
  EXPECT_EQ(undone, original);
}

TEST(ConvertUndoRing, TheChartUndoRingIsEmptiedByTheConversion) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n~ [RET]\n"));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  NoEntry entry;
  ed.sfc.intCol = 0;
  // The constructed chart fills rows 0 to 2 with S0, S20 and the jump, so row 3 is the first free
  // row below it.
  ed.sfc.intRow = 3;
  SfcCommand(ed, QStringLiteral("L"), entry);
  // Without an entry in the ring the loop at the end would pass even if the conversion cleared
  // nothing.
  ASSERT_FALSE(ed.sfc.udtSfcUndo[0].strKey.isEmpty());
  boxes.Answer(msgbox::No);
  ASSERT_TRUE(RunConvert(ed));
  for (const typSfcUndo& u : ed.sfc.udtSfcUndo) EXPECT_TRUE(u.strKey.isEmpty());
}

// ---- the row writers and queries ----------------------------------------------------------

TEST(StepLadderRows, AVerticalLinkBetweenEqualRowsWritesNothing) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\n\n"));
  const GridSnapshot before = Snapshot(ed, kRows);
  const int32_t from = ed.edit.lngUndoPos;
  PutVerticalLink(ed, 1, 1, 1);
  // Here the two rows come in falling order, 1 then 0, which has to be as harmless as the equal
  // rows above. The unchanged undo position shows that no empty record is left behind either.
  PutVerticalLink(ed, 10, 1, 0);
  EXPECT_EQ(Snapshot(ed, kRows), before);
  EXPECT_EQ(ed.edit.lngUndoPos, from);
}

TEST(StepLadderRows, DeletingAStepRowLeavesItsStateOneRowHigher) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("X0 ~ (Y0)\nS:S0 X0 ~ [SET S20]\nS:S20 X1 ~ (S0)\n~ [RET]\n"));
  // Fills the table of step rows from the ladder; the deletion below then adjusts the entries
  // found here.
  RebuildStateRows(ed);
  ASSERT_EQ(ed.sfc.intSfcStateRow[20], 2);
  DeleteLadderRow(ed, 2);
  // The entry of the deleted state is moved up from 2 to 1, not cleared, so it now names the same
  // row as S0. An entry in this table is therefore no proof that the state still has a step row.
  EXPECT_EQ(ed.sfc.intSfcStateRow[20], 1);
  EXPECT_EQ(ed.sfc.intSfcStateRow[0], 1);
  EXPECT_TRUE(IsRetRow(ed, 2));
}

TEST(StepLadderRows, DeletingALinkedRowTakesTheLinkAboveAwayAndUndoGivesItBack) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\n. |X1 ~ [SET S21]\n~ [RET]\n"));
  const GridSnapshot before = Snapshot(ed, kRows);
  const int32_t from = ed.edit.lngUndoPos;
  DeleteLadderRow(ed, 1);
  // Row 1 hung from row 0 by a link at column 1. Both halves must go, the downLink of row 0 and
  // the upLink of the row that moves into its place, or the RET row would appear joined to the
  // network of S0.
  EXPECT_EQ(ed.ladder.udtContactCells[1][0].downLink, 0);
  EXPECT_EQ(ed.ladder.udtContactCells[1][1].upLink, 0) << "the RET row moved up has no link";
  UndoBackTo(ed, from);
  GridSnapshot undone = Snapshot(ed, kRows);
  undone.length = before.length;
  EXPECT_EQ(undone, before);
}

TEST(StepLadderRows, FindStepRowIgnoresAJunctionRow) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S20 S:S21 X0 ~ [SET S22]\nS:S20 X1 ~ (Y0)\n"));
  // Row 0 also starts with S20, but a second step contact follows in series, which makes it a
  // junction row; the step row is row 1.
  EXPECT_EQ(FindStepRow(ed, QStringLiteral("S20")), 1);
}

// With the reset flag the search accepts RST outputs; without it, both a coil and a SET count as a
// transition. S20 is therefore found in row 0 or in row 1 depending on the flag. The block ends at
// row 2, before the step row of S20.
TEST(StepLadderRows, FindTransitionRowByResetFlag) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [RST S20]\n. |X1 ~ (S20)\n. |X2 ~ [SET S21]\nS:S20 X3 ~ (Y0)\n"));
  struct Ask {
    const char* target;
    bool reset;
    bool found;
    int row;
  };
  const Ask asks[] = {{"S20", true, true, 0}, {"S20", false, true, 1}, {"S21", false, true, 2},
                      {"S21", true, false, -1}, {"S22", false, false, -1}};
  for (const Ask& a : asks) {
    // The row is reported through this field and not by the return value. Setting it to -1 before
    // each question keeps the row of the previous hit from passing as an answer.
    ed.sfc.intFoundLine = -1;
    EXPECT_EQ(FindTransitionRow(ed, 0, QString::fromLatin1(a.target), a.reset), a.found) << a.target << a.reset;
    EXPECT_EQ(ed.sfc.intFoundLine, a.row) << a.target << a.reset;
    EXPECT_EQ(ed.sfc.intBlockFirstLine, 0);
    EXPECT_EQ(ed.sfc.intBlockLastLine, 2);
  }
}

// The search runs downwards from the given row: from 0 it meets the RET in row 1, from 2 the one
// in row 4. A result of 6 is one past the six drawn rows, so a caller has to tell it apart from a
// real RET row.
TEST(StepLadderRows, FindRetRow) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\n~ [RET]\nX1 ~ (Y1)\nS:S1 X0 ~ (S1)\n~ [RET]\nX2 ~ (Y2)\n"));
  EXPECT_EQ(FindRetRow(ed, 0), 1);
  EXPECT_EQ(FindRetRow(ed, 2), 4);
  EXPECT_EQ(FindRetRow(ed, 5), 6) << "no RET further on: the row after the last used row";
  EXPECT_EQ(FindRetRow(ed, 40), 6) << "a start beyond the used rows is not searched";
}

TEST(StepLadderRows, NoNegativeStateNumberIsWritten) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\n\n"));
  const GridSnapshot before = Snapshot(ed, kRows);
  // A number of -1, a name without digits and a name with a letter for the number are all turned
  // down. The writers report this by returning false and leave the cells of row 1 as they were.
  EXPECT_FALSE(PutStepContact(ed, 0, 1, SfcStateName(-1)));
  EXPECT_FALSE(PutSetOutput(ed, 1, SfcStateName(-1)));
  EXPECT_FALSE(PutRstOutput(ed, 1, QStringLiteral("S")));
  EXPECT_FALSE(PutOutCoil(ed, 1, QStringLiteral("Sx")));
  EXPECT_EQ(Snapshot(ed, kRows), before);
}

TEST(StepLadderRows, ChartQueries) {
  Editor ed;
  DrawChart(ed.sfc, QStringLiteral("0: 0:S0 t1 sel1 | 1:_ t1 sel2 | 2:_ t1 sel3\n"
                                   "1: 0:S20 t1 sel4 | 1:S21 t1 sel5 | 2:S22 t1 sel6\n"
                                   "2: 0:S23 t1 sim1 | 1:_ sim3\n"
                                   "3: 0:S24 | 1:S25"));
  const SfcState& s = ed.sfc;
  // Arguments are column, then row. Row 1 lies under the branch line of row 0, which gives 1 at
  // its left end and 2 further right; row 2 lies under the junction line and gives 3.
  EXPECT_EQ(GetLinkAbove(s, 0, 1), 1);
  EXPECT_EQ(GetLinkAbove(s, 1, 1), 2);
  EXPECT_EQ(GetLinkAbove(s, 2, 1), 2);
  EXPECT_EQ(GetLinkAbove(s, 0, 2), 3);
  // The result is the column where the line starting in that cell ends: 2 for the three-way branch
  // in row 0, 1 for the simultaneous one in row 2. Row 3 has no line, so the cell's own column 0
  // comes back.
  EXPECT_EQ(GetBranchRightCol(s, 0, 0), 2);
  EXPECT_EQ(GetBranchRightCol(s, 0, 2), 1);
  EXPECT_EQ(GetBranchRightCol(s, 0, 3), 0);
  ed.sfc.intBlockTopRow = 0;
  // Top 0 with bottom -1 is an empty range, so the bottom row 3 checked below must come from the
  // call.
  ed.sfc.intBlockBottomRow = -1;
  SetSequenceRange(ed.sfc, 0);
  EXPECT_EQ(s.intBlockTopRow, 0);
  EXPECT_EQ(s.intBlockBottomRow, 3);
  EXPECT_TRUE(IsStateInSequence(s, QStringLiteral("S25")));
  EXPECT_FALSE(IsStateInSequence(s, QStringLiteral("S26")));
  SetSequenceRange(ed.sfc, 2);  // not the start of a sequence: nothing changes
  EXPECT_EQ(s.intBlockTopRow, 0);
}

}  // namespace
