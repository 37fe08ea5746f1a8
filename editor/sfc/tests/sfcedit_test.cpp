// Chart editing on the model: the command keys with their cursor moves, the
// Delete key by band, the undo ring, the double click, the entry dialog's
// checks and the row and column inserts. Charts are compared as dumps
// (tests/chartdump.h).
#include "editor/sfc/sfcedit.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/tests/chartdump.h"
#include "editor/sfc/tests/scriptedentry.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// A chart state with a window of 8 x 10 visible cells.
void Prepare(SfcState& s) {
  // The visible size is set by hand because no window does it here. With 8 columns and left column
  // 42, the visible ones are 42 to 49.
  s.intSfcVisCols = 8;
  s.intSfcVisRows = 10;
}

// The same with the cells placed and the cursor on band `band` of
// (col, row).
void Prepare(SfcState& s, const std::vector<PreCell>& cells, int col, int row, int band) {
  // The cells come as column, row, kind, state number, transition, selective code and simultaneous
  // code. The left column is not set here; a test that needs a scrolled window sets it afterwards.
  Prepare(s);
  Place(s, cells);
  s.intCol = static_cast<int16_t>(col);
  s.intRow = static_cast<int16_t>(row);
  s.intCursorPart = static_cast<int16_t>(band);
}

// The Delete key (".") and the two cursor moves call their own functions. Other names go to
// SfcCommand, which takes its dialog answers from the script in the order they were queued.
void RunKeys(Editor& ed, ScriptedEntry& entry, const QStringList& keys) {
  for (const QString& k : keys) {
    if (k == QLatin1String(".")) SfcDeleteKey(ed.sfc);
    else if (k == QLatin1String("Up")) SfcCursorUp(ed.sfc);
    else if (k == QLatin1String("Right")) SfcCursorRight(ed.sfc);
    else SfcCommand(ed, k, entry);
  }
}

struct CommandCase {
  const char* name;
  std::vector<PreCell> pre;
  int col, row, band, leftCol;
  QStringList keys;
  // An answer is a state number and a kind: 2 is a state, 3 a jump and 4 a reset. The number -1
  // cancels the dialog.
  std::vector<ScriptedEntry::Answer> answers;
  const char* chart;  // golden dump afterwards
  int endCol, endRow, endBand;
};

class SfcCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(SfcCommandTest, ChartAndCursor) {
  const CommandCase& c = GetParam();
  Editor ed;
  SfcState& s = ed.sfc;
  Prepare(s, c.pre, c.col, c.row, c.band);
  // Set after Prepare, which leaves it alone. Case "B in the last working column" uses 42, so that
  // the cursor's column 49 is the last visible one.
  s.intSfcLeftCol = static_cast<int16_t>(c.leftCol);
  ScriptedEntry entry(s);
  entry.answers.assign(c.answers.begin(), c.answers.end());
  RunKeys(ed, entry, c.keys);
  // Both sides are trimmed because the dump of an empty last row ends in "1: " with a trailing
  // blank.
  EXPECT_EQ(ChartDump(s).trimmed().toStdString(), QString::fromUtf8(c.chart).trimmed().toStdString()) << c.name;
  EXPECT_EQ(s.intCol, c.endCol) << c.name;
  EXPECT_EQ(s.intRow, c.endRow) << c.name;
  EXPECT_EQ(s.intCursorPart, c.endBand) << c.name;
  // Expected even where the chart stays the same, as after a cancelled Q, an H on a line's left
  // end or an unknown key: a command sets the flag without comparing the chart before and after.
  EXPECT_TRUE(s.blnSfcModified) << c.name;
  // An answer left over means that a key which should have opened the dialog did not.
  EXPECT_TRUE(entry.answers.empty()) << c.name;
}

// In a dump, "_" is a cell without an element, "|" a vertical line and "*" marks what is not bound
// to the ladder. Codes 1, 2, 3 are the left end, middle and right end of a branch, and 4, 5, 6 the
// same for a junction. A cell has four cursor bands. In "B then B" the first B goes from row 0 to
// row 1, four Ups return to band 1 of row 0, and Right reaches column 3, where the second B turns
// the right end 6 into a middle 5.
const CommandCase kCommandCases[] = {
    {"H three times: 1,2,2,3 and only the first gets a transition", {}, 3, 0, 1, 0, {"H", "H", "H"}, {},
     "0: 3:_ t1* sel1 | 4:_ sel2 | 5:_ sel2 | 6:_ sel3", 6, 0, 1},
    {"H on a line's left end changes nothing, the cursor still moves",
     {{3, 0, 0, -1, 1, 1, 0}, {4, 0, 0, -1, 0, 3, 0}}, 3, 0, 1, 0, {"H"}, {}, "0: 3:_ t1 sel1 | 4:_ sel3", 4, 0, 1},
    {"B in the last working column gives the right end", {}, 49, 0, 1, 42, {"B"}, {}, "0: 49:_ t1* sel6\n1: ", 49, 1, 1},
    {"B then B extends the junction line", {}, 2, 0, 1, 0, {"B", "Up", "Up", "Up", "Up", "Right", "B"}, {},
     "0: 2:_ t1* sel4 | 3:_ sel5 | 4:_ sel6\n1: ", 3, 1, 1},
    {"U opens a simultaneous branch and goes right and down", {}, 0, 0, 1, 0, {"U"}, {}, "0: 0:_ t1* sim1 | 1:_ sim3\n1: ",
     1, 1, 1},
    {"D opens a simultaneous junction", {}, 0, 0, 3, 0, {"D"}, {}, "0: 0:_ t1* sim4 | 1:_ sim6\n1: ", 0, 1, 1},
    {"S places a state; a plain line above becomes a transition", {{0, 0, kSfcVLine, -1, 2, 0, 0}}, 0, 1, 1, 0, {"S"},
     {{12, 2}}, "0: 0:| t1\n1: 0:S12*", 0, 1, 2},
    {"Q places a state with its transition and goes to the next row", {}, 0, 0, 1, 0, {"Q"}, {{7, 2}},
     "0: 0:S7* t1*\n1: ", 0, 1, 1},
    {"Q cancelled changes nothing and leaves the cursor", {{0, 0, kSfcState, 0, 1, 0, 0}}, 0, 1, 1, 0, {"Q"}, {{-1, 2}},
     "0: 0:S0 t1", 0, 1, 1},
    {"T, L and V step down", {}, 0, 0, 1, 0, {"L", "T", "V"}, {}, "0: 0:L0\n1: 0:_ t1*\n2: 0:|", 0, 2, 2},
    {"V on band 3 draws a plain line through the transition place", {{0, 0, kSfcState, 0, 0, 0, 0}}, 0, 0, 3, 0, {"V"}, {},
     "0: 0:S0 t2\n1: ", 0, 1, 1},
    {"J and R name a state and leave the cursor", {}, 0, 0, 1, 0, {"J", "Right", "R"}, {{5, 3}, {6, 4}},
     "0: 0:J5 | 1:R6", 1, 0, 1},
    {"Delete on band 2 of a branch line's middle cuts it there", {{3, 0, 0, -1, 1, 1, 0}, {4, 0, 0, -1, 0, 2, 0}, {5, 0, 0, -1, 0, 3, 0}},
     4, 0, 2, 0, {"."}, {}, "0: 3:_ t1 sel1 | 4:_ sel3", 4, 0, 2},
    {"Delete on band 2 of a simultaneous junction's left end", {{0, 0, kSfcState, 1, 0, 0, 4}, {1, 0, kSfcState, 2, 0, 0, 6}},
     0, 0, 2, 0, {"."}, {}, "0: 0:S1 | 1:S2", 0, 0, 2},
    {"Delete on band 1 keeps transition and connectors", {{0, 0, kSfcState, 3, 1, 1, 0}, {1, 0, 0, -1, 0, 3, 0}}, 0, 0, 1,
     0, {"."}, {}, "0: 0:_ t1 sel1 | 1:_ sel3", 0, 0, 1},
    {"Delete on band 3 takes the transition", {{0, 0, kSfcState, 3, 1, 0, 0}}, 0, 0, 3, 0, {"."}, {}, "0: 0:S3", 0, 0, 3},
    {"Delete on band 4: junction middle and branch middle with a line from the left",
     {{0, 0, 0, -1, 0, 0, 1}, {1, 0, 0, -1, 0, 5, 2}, {2, 0, 0, -1, 0, 6, 3}}, 1, 0, 4, 0, {"."}, {},
     "0: 0:_ sim1 | 1:_ sel6 sim3", 1, 0, 4},
    {"Delete on band 4 of a branch middle without a line from the left", {{1, 0, 0, -1, 0, 0, 2}, {2, 0, 0, -1, 0, 0, 3}},
     1, 0, 4, 0, {"."}, {}, "0: ", 1, 0, 4},
    {"an unknown key grows the used area to the cursor", {}, 4, 3, 1, 0, {"Z"}, {}, "0: \n1: \n2: \n3: ", 4, 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Keys, SfcCommandTest, ::testing::ValuesIn(kCommandCases));

class SfcUndoTest : public ::testing::Test {
 protected:
  // The order of these members matters: s refers into ed, and entry is built on s. The fixture is
  // made anew for each test, so no undo steps carry over from one test to the next.
  Editor ed;
  SfcState& s = ed.sfc;
  ScriptedEntry entry{s};
  void SetUp() override { Prepare(s); }
};

TEST_F(SfcUndoTest, ElevenUndosTakeBackTen) {
  // Eleven blocks fill rows 0 to 10, more than the ten visible rows that Prepare sets.
  s.intSfcVisRows = 20;
  // Eleven ladder blocks down column 0.
  for (int i = 0; i < 11; ++i) SfcCommand(ed, QStringLiteral("L"), entry);
  ASSERT_EQ(ChartDump(s).count(QStringLiteral(":L")), 11);
  // The ring holds ten commands, so the eleventh Undo finds nothing and the block in row 0 stays.
  for (int i = 0; i < 11; ++i) SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcLadder) << "the oldest command is beyond the ring";
  for (int r = 1; r < 11; ++r) EXPECT_EQ(s.Cell(0, r).Kind, kSfcEmpty) << r;
  // Redo puts them back, newest last.
  for (int i = 0; i < 10; ++i) SfcCommand(ed, QStringLiteral("Redo"), entry);
  for (int r = 0; r < 11; ++r) EXPECT_EQ(s.Cell(0, r).Kind, kSfcLadder) << r;
  // One Redo more than there were undone steps must change nothing.
  SfcCommand(ed, QStringLiteral("Redo"), entry);
  EXPECT_EQ(ChartDump(s).count(QStringLiteral(":L")), 11);
}

TEST_F(SfcUndoTest, TwoCellCommandsFillTheCellRing) {
  for (int i = 0; i < 10; ++i) {
    // H moves the cursor to the right, so it is put back to column 0 each time. Each H writes two
    // cells, the left end and the right end, so ten commands need room for twenty remembered
    // cells.
    s.intCol = 0;
    s.intRow = static_cast<int16_t>(i);
    SfcCommand(ed, QStringLiteral("H"), entry);
  }
  const QString full = ChartDump(s);
  for (int i = 0; i < 10; ++i) SfcCommand(ed, QStringLiteral("Undo"), entry);
  for (int r = 0; r < 10; ++r) {
    // Column 1 is checked as well as column 0: a store with too little room for cells would leave
    // some right ends standing after ten undos.
    EXPECT_TRUE(IsBlankSfcCell(s, 0, r)) << r;
    EXPECT_TRUE(IsBlankSfcCell(s, 1, r)) << r;
  }
  for (int i = 0; i < 10; ++i) SfcCommand(ed, QStringLiteral("Redo"), entry);
  EXPECT_EQ(ChartDump(s), full);
}

TEST_F(SfcUndoTest, ANewCommandDropsTheRedoChain) {
  SfcCommand(ed, QStringLiteral("L"), entry);
  SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcEmpty);
  // Another row than the undone L, so a Redo that wrongly survived would show as a block in row 0
  // and not be hidden under the new transition.
  s.intRow = 2;
  SfcCommand(ed, QStringLiteral("T"), entry);
  SfcCommand(ed, QStringLiteral("Redo"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcEmpty);
  EXPECT_EQ(s.Cell(0, 2).Transition, 1);
}

TEST_F(SfcUndoTest, CancelledEntryUsesUpAStep) {
  SfcCommand(ed, QStringLiteral("L"), entry);
  // L has stepped the cursor to row 1. Back in row 0, the cancelled Q is aimed at the ladder
  // block, and the test can see that the block is kept.
  s.intRow = 0;
  entry.answers.push_back({-1, 2});
  SfcCommand(ed, QStringLiteral("Q"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcLadder);
  SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcLadder) << "the cancelled entry's step restores the same cell";
  SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcEmpty);
}

TEST_F(SfcUndoTest, UndoAndRedoKeepTheStateUseTable) {
  entry.answers.push_back({12, 2});
  SfcCommand(ed, QStringLiteral("S"), entry);
  // The table has to follow the cell through Undo and Redo, because the entry check refuses a new
  // state whose number is marked 1. A stale mark would block S12 after its Undo.
  EXPECT_EQ(s.intSfcStateUse[12], 1);
  SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(s.intSfcStateUse[12], 0);
  SfcCommand(ed, QStringLiteral("Redo"), entry);
  EXPECT_EQ(s.intSfcStateUse[12], 1);
  EXPECT_EQ(s.Cell(0, 0).StateNo, 12);
}

TEST_F(SfcUndoTest, ConstructionEmptiesTheRing) {
  // Two steps that lead to each other: S0 sets S20 on X0, and S20 goes back to S0 on X2.
  DrawLadder(ed, QStringLiteral("S:S0 X0 ~ [SET S20]\nS:S20 X2 ~ (S0)\n~ [RET]\n"));
  // A command on the cell where the built chart's first state will stand.
  SfcCommand(ed, QStringLiteral("L"), entry);
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  const QString built = ChartDump(s);
  // Confirms that the built chart covers the cell the earlier L wrote to. Otherwise a leftover
  // undo step would not show in the comparison below.
  ASSERT_EQ(s.Cell(0, 0).Kind, kSfcState);
  s.intCol = s.intRow = 0;
  SfcCommand(ed, QStringLiteral("Undo"), entry);
  EXPECT_EQ(ChartDump(s), built) << "a stale undo would empty the first state's cell";
  SfcCommand(ed, QStringLiteral("Redo"), entry);
  EXPECT_EQ(ChartDump(s), built);
}

// ---- double click ----

struct DblClickCase {
  const char* name;
  std::vector<PreCell> pre;
  int col, row;
  ScriptedEntry::Answer answer;
  const char* chart;
  int oldStateNo;
  int32_t oldKind;
  bool changed;
};

class SfcDblClickTest : public ::testing::TestWithParam<DblClickCase> {};

TEST_P(SfcDblClickTest, Change) {
  const DblClickCase& c = GetParam();
  Editor ed;
  SfcState& s = ed.sfc;
  // Band 1 is the one on which a double click opens the dialog.
  Prepare(s, c.pre, c.col, c.row, 1);
  ScriptedEntry entry(s);
  entry.answers.push_back(c.answer);
  // A copy, taken before the double click changes the cell, for checking what the dialog was
  // given.
  const typSfcCell before = s.Cell(c.col, c.row);
  EXPECT_EQ(SfcDoubleClick(s, entry), c.changed) << c.name;
  // The dialog opens once and starts from the cell's present kind and number, also in the
  // cancelled case.
  ASSERT_EQ(entry.shown.size(), 1u) << c.name;
  EXPECT_EQ(entry.shown[0].first, before.Kind) << c.name;
  EXPECT_EQ(entry.shown[0].second, before.StateNo) << c.name;
  EXPECT_EQ(ChartDump(s).toStdString(), std::string(c.chart)) << c.name;
  EXPECT_EQ(s.Cell(c.col, c.row).OldStateNo, c.oldStateNo) << c.name;
  EXPECT_EQ(s.Cell(c.col, c.row).OldKind, c.oldKind) << c.name;
  EXPECT_EQ(s.blnSfcModified, c.changed) << c.name;
}

// Confirming the same kind and number counts as no change and leaves the remembered number at -1.
// J5 turned into R5 keeps its number but is still a change. Renumbering S20 to S21 also rewrites
// the jump and the reset that name S20, so that they still lead to the same state, and the edited
// cell remembers 20.
const DblClickCase kDblClickCases[] = {
    {"a jump confirmed unchanged", {{0, 0, kSfcJump, 5, 0, 0, 0}}, 0, 0, {5, 3}, "0: 0:J5", -1, 0, false},
    {"a jump to another state", {{0, 0, kSfcJump, 5, 0, 0, 0}}, 0, 0, {6, 3}, "0: 0:J6", 5, kSfcJump, true},
    {"a jump turned into a reset", {{0, 0, kSfcJump, 5, 0, 0, 0}}, 0, 0, {5, 4}, "0: 0:R5", 5, kSfcJump, true},
    {"a state renumbered renames its jumps and resets",
     {{0, 0, kSfcState, 20, 1, 0, 0}, {0, 1, kSfcJump, 20, 0, 0, 0}, {1, 1, kSfcReset, 20, 0, 0, 0}}, 0, 0, {21, 2},
     "0: 0:S21 t1\n1: 0:J21 | 1:R21", 20, kSfcState, true},
    {"cancelled", {{0, 0, kSfcState, 20, 1, 0, 0}}, 0, 0, {-1, 2}, "0: 0:S20 t1", -1, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cells, SfcDblClickTest, ::testing::ValuesIn(kDblClickCases));

TEST(SfcDblClick, RenumberFreesTheOldNumber) {
  Editor ed;
  SfcState& s = ed.sfc;
  Place(s, {{0, 0, kSfcState, 20, 1, 0, 0}, {0, 1, kSfcJump, 20, 0, 0, 0}});
  s.intCursorPart = 1;
  ScriptedEntry entry(s);
  entry.answers.push_back({21, 2});
  ASSERT_TRUE(SfcDoubleClick(s, entry));
  // The jump in row 1 is renamed together with the state, so no cell names S20 any more and its
  // mark goes back to 0.
  EXPECT_EQ(s.intSfcStateUse[20], 0);
  EXPECT_EQ(s.intSfcStateUse[21], 1);
  // Band 2 and plain cells do not open the dialog.
  s.intCursorPart = 2;
  EXPECT_FALSE(SfcDoubleClick(s, entry));
  // Still one showing: the click on band 2 returned before the dialog. No second answer was queued
  // for it.
  EXPECT_TRUE(entry.shown.size() == 1u);
}

// ---- entry dialog checks ----

struct EntryCase {
  const char* text;
  int32_t symbol;
  bool kw;
  SfcEntryCheck result;
  int stateNo;
  const char* textAfter;
};

class SfcEntryCheckTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SfcEntryCheckTest, Check) {
  const EntryCase& c = GetParam();
  Editor ed;
  // The cast assigns just the DeviceRanges part of the model and leaves the rest of it as the
  // Editor made it.
  static_cast<DeviceRanges&>(ed.model) = DeviceRangesFor(c.kw ? kModelKW : kModelKY0, -1);  // last S127 or S999
  // Mark 1 is a placed state, mark 2 a number that is named by a jump or reset without a state of
  // its own. A new state may take S30 but not S20, while a jump may name S20.
  ed.sfc.intSfcStateUse[20] = 1;
  ed.sfc.intSfcStateUse[30] = 2;
  QString text = QString::fromUtf8(c.text);
  int16_t n = -1;
  EXPECT_EQ(CheckSfcEntry(ed, text, c.symbol, n), c.result) << c.text;
  // The number is compared for Ok and StateUsed. For the other two results the table's 0 is a
  // filler and the content of n is left open.
  if (c.result != SfcEntryCheck::Ignore && c.result != SfcEntryCheck::OutOfRange) {
    EXPECT_EQ(n, c.stateNo) << c.text;
  }
  // The text is changed in place: letters become capitals even when more follows the number, as
  // "S7x" becomes "S7X".
  EXPECT_EQ(text.toStdString(), std::string(c.textAfter));
}

// A text without the leading S is ignored, not reported as out of range. "S" alone counts as S0,
// and letters after the digits are dropped from the number. A fraction is rounded with halves
// going to the even number: 2.5 gives 2 and 3.5 gives 4. S127 and S128 are the two sides of the
// smaller model's limit.
const EntryCase kEntryCases[] = {
    {"s12", kSfcState, false, SfcEntryCheck::Ok, 12, "S12"},
    {"S12345", kSfcState, false, SfcEntryCheck::OutOfRange, 0, "S12345"},
    {"S", kSfcState, false, SfcEntryCheck::Ok, 0, "S"},
    {"S7x", kSfcState, false, SfcEntryCheck::Ok, 7, "S7X"},
    {"S2.5", kSfcState, false, SfcEntryCheck::Ok, 2, "S2.5"},
    {"S3.5", kSfcState, false, SfcEntryCheck::Ok, 4, "S3.5"},
    {"12", kSfcState, false, SfcEntryCheck::Ignore, 0, "12"},
    {"S-3", kSfcState, false, SfcEntryCheck::OutOfRange, 0, "S-3"},
    {"S128", kSfcState, true, SfcEntryCheck::OutOfRange, 0, "S128"},
    {"S127", kSfcState, true, SfcEntryCheck::Ok, 127, "S127"},
    {"S20", kSfcState, false, SfcEntryCheck::StateUsed, 20, "S20"},
    {"S20", kSfcJump, false, SfcEntryCheck::Ok, 20, "S20"},
    {"S30", kSfcState, false, SfcEntryCheck::Ok, 30, "S30"},
};

INSTANTIATE_TEST_SUITE_P(Texts, SfcEntryCheckTest, ::testing::ValuesIn(kEntryCases));

TEST(SfcEntryCheck, RangeMessageNamesTheModelsLastState) {
  Editor ed;
  static_cast<DeviceRanges&>(ed.model) = DeviceRangesFor(kModelKW, -1);  // S0..S127
  EXPECT_EQ(SfcEntryRangeMessage(ed).toStdString(), "Error!! Component Number of 'S' is out of range. (S0~S127)");
}

// ---- inserts ----

struct InsertCase {
  const char* name;
  std::vector<PreCell> pre;
  int col, row, band;
  bool column;  // Insert Column, else Insert Row
  const char* chart;
  bool changed;
};

class SfcInsertTest : public ::testing::TestWithParam<InsertCase> {};

TEST_P(SfcInsertTest, Insert) {
  const InsertCase& c = GetParam();
  Editor ed;
  SfcState& s = ed.sfc;
  Prepare(s, c.pre, c.col, c.row, c.band);
  msgbox::ScriptedSink boxes;
  const bool changed = c.column ? SfcInsertColumnAtCursor(s) : SfcInsertRowAtCursor(s);
  EXPECT_EQ(changed, c.changed) << c.name;
  // The return value and the modified flag must agree, so an insert that is refused does not mark
  // the chart as changed.
  EXPECT_EQ(s.blnSfcModified, c.changed) << c.name;
  EXPECT_EQ(ChartDump(s).trimmed().toStdString(), QString::fromUtf8(c.chart).trimmed().toStdString()) << c.name;
  // The refused cases of this table give up silently. The insert at column 0 is the one that
  // brings up a message, and it has its own test.
  EXPECT_TRUE(boxes.boxes.isEmpty()) << c.name;
}

// In the first case the plain line in row 4 is used up: S21 moves from row 5 to row 4, the new
// line takes row 5, and S0 in row 6 stays where it is. Without such a line the cells below move
// down one row, the jump from row 3 to row 4. In the column run, S30 moves to column 4 and pushes
// S40 to column 5; the old right end 3 in column 3 becomes a middle 2, so the simultaneous line
// still reaches S30.
const InsertCase kInsertCases[] = {
    {"a spare line above gives its row",
     {{2, 3, kSfcState, 20, 1, 0, 0}, {2, 4, kSfcVLine, -1, 2, 0, 0}, {2, 5, kSfcState, 21, 1, 0, 0}, {0, 6, kSfcState, 0, 1, 0, 0}},
     2, 5, 1, false, "0: \n1: \n2: \n3: 2:S20 t1\n4: 2:S21 t1\n5: 2:| t1\n6: 0:S0 t1", true},
    {"no spare line: the column pushes down into its free cell",
     {{0, 0, kSfcState, 0, 1, 0, 0}, {0, 1, kSfcState, 20, 1, 0, 0}, {0, 2, kSfcState, 21, 1, 0, 0}, {0, 3, kSfcJump, 0, 0, 0, 0}},
     0, 1, 1, false, "0: 0:S0 t1\n1: 0:| t1\n2: 0:S20 t1\n3: 0:S21 t1\n4: 0:J0", true},
    {"a connector in the way opens a whole row",
     {{0, 0, kSfcState, 0, 1, 1, 0}, {1, 0, 0, -1, 0, 3, 0}, {0, 1, kSfcState, 20, 1, 0, 0}, {1, 1, kSfcState, 21, 1, 0, 0},
      {0, 2, kSfcState, 22, 1, 4, 0}, {1, 2, 0, -1, 0, 6, 0}},
     0, 2, 1, false, "0: 0:S0 t1 sel1 | 1:_ sel3\n1: 0:S20 t1 | 1:S21 t1\n2: 0:| t1\n3: 0:S22 t1 sel4 | 1:_ sel6", true},
    {"band 2 below a state with a branch line carries the line down",
     {{0, 0, kSfcState, 0, 1, 1, 0}, {1, 0, 0, -1, 0, 3, 0}, {0, 1, kSfcState, 20, 1, 0, 0}, {1, 1, kSfcState, 21, 1, 0, 0}},
     0, 0, 2, false, "0: 0:S0 t1\n1: 0:| t1 sel1 | 1:_ sel3\n2: 0:S20 t1 | 1:S21 t1", true},
    {"a column run pushes the filled column on its right",
     {{3, 0, kSfcState, 30, 1, 0, 3}, {3, 1, kSfcState, 31, 1, 0, 0}, {4, 0, kSfcState, 40, 1, 0, 0}, {4, 1, kSfcState, 41, 1, 0, 0}},
     3, 0, 1, true, "0: 3:_ sim2 | 4:S30 t1 sim3 | 5:S40 t1\n1: 4:S31 t1 | 5:S41 t1", true},
    {"a column beyond the used ones", {{0, 0, kSfcState, 0, 1, 0, 0}}, 5, 0, 1, true, "0: 0:S0 t1", false},
    {"an empty cell gives no row", {{0, 0, kSfcState, 0, 1, 0, 0}, {0, 2, kSfcState, 20, 1, 0, 0}}, 0, 1, 1, false,
     "0: 0:S0 t1\n1: \n2: 0:S20 t1", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SfcInsertTest, ::testing::ValuesIn(kInsertCases));

TEST(SfcInsert, ColumnZeroSaysSo) {
  Editor ed;
  Place(ed.sfc, {{0, 0, kSfcState, 0, 1, 0, 0}});
  msgbox::ScriptedSink boxes;
  // The cursor is still at column 0, as nothing has moved it.
  EXPECT_FALSE(SfcInsertColumnAtCursor(ed.sfc));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text.toStdString(), "It can't Insert at Column 0.");
}

TEST(SfcInsert, RowsStopAtTheGridsLastRow) {
  Editor ed;
  SfcState& s = ed.sfc;
  Prepare(s);
  // Both columns are filled down to the last row, so neither can take a push from above without
  // losing its last state.
  for (int r = 0; r < kSfcGridRows; ++r) Place(s, {{0, r, kSfcState, r % 900, 1, 0, 0}, {1, r, kSfcState, 0, 1, 0, 0}});
  s.Cell(0, 5).SelConnector = conBranchTopL;
  s.Cell(1, 5).SelConnector = conBranchTopR;
  s.Cell(0, 7).SelConnector = conBranchBottomL;  // no free cell below either
  // Row 6 lies between the branch in row 5 and the junction in row 7, which ties the two columns
  // together.
  s.intRow = 6;
  s.intCursorPart = 1;
  const QString before = ChartDump(s);
  EXPECT_FALSE(SfcInsertRowAtCursor(s));
  // A refused insert must leave the chart as it was, with no cells moved before the lack of room
  // is noticed.
  EXPECT_EQ(ChartDump(s), before);
}

}  // namespace

namespace {

// What an edit remembers of the element it replaces, for the conversion.
TEST(SfcRemember, ReplacedElementsAreRememberedOnce) {
  Editor ed;
  SfcState& s = ed.sfc;
  Prepare(s);
  Place(s, {{0, 0, kSfcState, 5, 1, 0, 0}, {0, 1, kSfcVLine, -1, 2, 0, 0}, {0, 2, kSfcState, 7, 1, 0, 0},
            {1, 0, kSfcLadder, -1, 0, 0, 0}});
  ScriptedEntry entry(s);
  // A state overwritten by another counts as a jump to the old state.
  entry.answers.push_back({6, 2});
  SfcCommand(ed, QStringLiteral("S"), entry);
  EXPECT_EQ(s.Cell(0, 0).OldStateNo, 5);
  // Unlike a renumbering by double click, which remembers the kind as a state, overwriting with S
  // records a jump.
  EXPECT_EQ(s.Cell(0, 0).OldKind, kSfcJump);
  // A second edit keeps the first remembered number.
  s.intCursorPart = 1;
  SfcCommand(ed, QStringLiteral("V"), entry);
  EXPECT_EQ(s.Cell(0, 0).Kind, kSfcVLine);
  // The first number, 5, stays, not the 6 that was there in between: the conversion needs the
  // state from before the edits.
  EXPECT_EQ(s.Cell(0, 0).OldStateNo, 5);
  // A vertical line remembers the state it leads to.
  s.intRow = 1;
  s.intCursorPart = 1;
  entry.answers.push_back({8, 2});
  SfcCommand(ed, QStringLiteral("S"), entry);
  // The line has no number of its own, so the walk down from row 1 to S7 in row 2 supplies it.
  EXPECT_EQ(s.Cell(0, 1).OldStateNo, 7);
  EXPECT_EQ(s.Cell(0, 1).OldKind, kSfcJump);
  // An element without a number is remembered as nothing (-2).
  s.intCol = 1;
  s.intRow = 0;
  entry.answers.push_back({9, 2});
  SfcCommand(ed, QStringLiteral("S"), entry);
  // The value -2 differs from -1, which a cell holds when nothing has been remembered, so a
  // replaced ladder block can be told from an untouched cell.
  EXPECT_EQ(s.Cell(1, 0).OldStateNo, -2);
  EXPECT_EQ(s.Cell(1, 0).OldKind, kSfcLadder);
}

}  // namespace
