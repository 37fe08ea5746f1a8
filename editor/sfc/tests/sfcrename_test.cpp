// Carrying chart edits into the ladder: a ladder drawn in text is built into
// a chart, the chart is edited with the chart's own commands (double click,
// command keys, Delete), and ApplyStateRenames rewrites the ladder. Each
// case lists the ladder cells that must change; every other cell must stay,
// each change must be one undo group of the ladder editor, undoing them all
// must give back the original grid, and a second pass must rewrite nothing.
#include "editor/sfc/sfcrename.h"

#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/gridsnapshot.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/tests/chartdump.h"
#include "editor/sfc/tests/scriptedentry.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

constexpr int kRenameRows = 16;  // grid rows compared (the ladders below are shorter)

// One chart edit: at the state cell showing `at` (or at (col, row) when `at`
// is -1), on band 1, the key: "dbl" double click, "." Delete, else a chart
// command; `answer` is what the entry dialog answers (state -1: not shown).
struct ChartEdit {
  const char* key;
  int at;
  int col, row;
  ScriptedEntry::Answer answer;
};

// A ladder cell that must read differently after the pass: column 10 is the
// output cell (text = operand); code and instruction 0/nullptr: unchanged.
struct LadderChange {
  int row, col;
  const char* text;
  int16_t code;
  const char* instruction;
};

// A state-row table entry expected after the pass.
struct StateRow {
  int state, row;
};

struct RenameCase {
  const char* name;
  const char* ladder;
  std::vector<ChartEdit> edits;
  std::vector<LadderChange> changes;
  std::vector<StateRow> stateRows;
};

void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

bool FindStateCell(const SfcState& s, int n, int& col, int& row) {
  for (int r = 0; r < s.intSfcRows; ++r)
    for (int c = 0; c < s.intSfcCols; ++c)
      if (s.Cell(c, r).Kind == kSfcState && s.Cell(c, r).StateNo == n) {
        col = c;
        row = r;
        return true;
      }
  return false;
}

void RunChartEdit(Editor& ed, const ChartEdit& e) {
  SfcState& s = ed.sfc;
  int col = e.col, row = e.row;
  if (e.at >= 0) {
    ASSERT_TRUE(FindStateCell(s, e.at, col, row)) << "no state S" << e.at << " in the chart";
  }
  s.intCol = static_cast<int16_t>(col);
  s.intRow = static_cast<int16_t>(row);
  s.intCursorPart = 1;
  ScriptedEntry entry(s);
  if (e.answer.state >= 0) entry.answers.push_back(e.answer);
  const QString key = QString::fromLatin1(e.key);
  if (key == QLatin1String("dbl")) {
    ASSERT_TRUE(SfcDoubleClick(s, entry));
  } else if (key == QLatin1String(".")) {
    SfcDeleteKey(s);
  } else {
    SfcCommand(ed, key, entry);
  }
  EXPECT_TRUE(entry.answers.empty()) << "the entry dialog was not asked";
}

GridSnapshot WithChanges(GridSnapshot g, const std::vector<LadderChange>& changes) {
  for (const LadderChange& c : changes) {
    if (c.col == kOutputColumn) {
      typLadderRow& o = g.outs[static_cast<size_t>(c.row)];
      o.operand = QString::fromLatin1(c.text);
      if (c.code) o.code = c.code;
      if (c.instruction) o.instruction = QString::fromLatin1(c.instruction);
    } else {
      typLadderCell& x = g.cells[static_cast<size_t>(c.row) * kLadderColumns + c.col];
      x.component = QString::fromLatin1(c.text);
      if (c.code) x.code = c.code;
    }
  }
  return g;
}

int UndoGroupsSince(const Editor& ed, int before) { return (ed.edit.intUndoGroup - before + 1001) % 1001; }

// No text of the grid names a state without a number.
bool NamesNegativeState(const GridSnapshot& g) {
  for (const typLadderCell& c : g.cells)
    if (c.component.startsWith(QLatin1String("S-"))) return true;
  for (const typLadderRow& o : g.outs)
    if (o.operand.startsWith(QLatin1String("S-"))) return true;
  return false;
}

class ApplyStateRenamesTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(ApplyStateRenamesTest, RewritesTheLadder) {
  const RenameCase& c = GetParam();
  Editor ed;
  DrawLadder(ed, QString::fromUtf8(c.ladder));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  ASSERT_TRUE(boxes.boxes.isEmpty()) << c.name << ": " << ChartDump(ed.sfc).toStdString();
  for (const ChartEdit& e : c.edits) {
    RunChartEdit(ed, e);
    if (HasFatalFailure()) return;
  }
  EmptyUndoHistory(ed);
  const GridSnapshot original = Snapshot(ed, kRenameRows);
  const int group0 = ed.edit.intUndoGroup;

  ApplyStateRenames(ed);

  const GridSnapshot after = Snapshot(ed, kRenameRows);
  EXPECT_EQ(after, WithChanges(original, c.changes)) << c.name << "\nchart:\n" << ChartDump(ed.sfc).toStdString();
  EXPECT_FALSE(NamesNegativeState(after)) << c.name;
  const int groups = UndoGroupsSince(ed, group0);
  EXPECT_EQ(groups, static_cast<int>(c.changes.size())) << c.name << ": one undo group per rewritten cell";
  for (const StateRow& sr : c.stateRows)
    EXPECT_EQ(ed.sfc.intSfcStateRow[static_cast<size_t>(sr.state)], sr.row) << c.name << ": S" << sr.state;
  EXPECT_EQ(ed.sfc.intJunctionScan[0], -1) << c.name;
  EXPECT_EQ(ed.sfc.intJunctionScan[1], -1) << c.name;
  for (int r = 0; r < ed.sfc.intSfcHeight; ++r)
    for (int col = 0; col < ed.sfc.intSfcWidth; ++col) {
      ASSERT_EQ(ed.sfc.Cell(col, r).OldStateNo, -1) << c.name << " (" << col << "," << r << ")";
      ASSERT_EQ(ed.sfc.Cell(col, r).OldKind, 0) << c.name << " (" << col << "," << r << ")";
    }

  // A second pass finds nothing remembered.
  ApplyStateRenames(ed);
  EXPECT_EQ(Snapshot(ed, kRenameRows), after) << c.name;
  EXPECT_EQ(UndoGroupsSince(ed, group0), groups) << c.name << ": the second pass recorded undo groups";

  // Each group takes back one cell; all of them give back the original.
  for (int i = 0; i < groups; ++i) {
    EXPECT_NE(Snapshot(ed, kRenameRows), original) << c.name << ": undone after " << i << " of " << groups;
    Undo(ed);
  }
  EXPECT_EQ(Snapshot(ed, kRenameRows), original) << c.name;
}

// A chain S0 -> S20 -> S40 -> S50 -> back to S0.
constexpr const char* kRenameChain = R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [SET S40]
S:S40 X2 ~ [SET S50]
S:S50 X3 ~ (S0)
~ [RET]
)";

// S0 branches (selectively) to S20 and S30, which join into S40.
constexpr const char* kSelJunction = R"(S:S0 X0 ~ [SET S20]
. |X1 ~ [SET S30]
S:S20 X2 ~ [SET S40]
S:S30 X3 ~ [SET S40]
S:S40 X4 ~ (S0)
~ [RET]
)";

// S0 branches (simultaneously) to S20 and S21, which join into S22.
constexpr const char* kSimJunction = R"(S:S0 X0 ~ [SET S20]
. . . . . . . . . . |[SET S21]
S:S20 X1 ~ (Y0)
S:S21 X2 ~ (Y1)
S:S20 S:S21 X3 ~ [SET S22]
S:S22 X4 ~ (S0)
~ [RET]
)";

const RenameCase kRenameCases[] = {
    {"a double click renumbers S20 to S21: every contact and operand follows",
     R"(S:S0 X0 ~ [SET S20]
S:S20 X1 ~ [SET S40]
S:S40 X2 ~ [SET S50]
. |S20 ~ (Y0)
S:S50 X3 ~ [RST S20]
~ [RET]
)",
     {{"dbl", 20, 0, 0, {21, kSfcState}}},
     {{0, 10, "S21", 0, nullptr}, {1, 0, "S21", 0, nullptr}, {3, 1, "S21", 0, nullptr}, {4, 10, "S21", 0, nullptr}},
     {}},
    {"a state renumbered twice is carried from its first number",
     kRenameChain,
     {{"dbl", 20, 0, 0, {21, kSfcState}}, {"dbl", 21, 0, 0, {22, kSfcState}}},
     {{0, 10, "S22", 0, nullptr}, {1, 0, "S22", 0, nullptr}},
     {}},
    {"a target replaced by a vertical line down to S50: the transition above names S50",
     kRenameChain,
     {{"V", 40, 0, 0, {-1, 0}}},
     {{1, 10, "S50", 0, nullptr}},
     {{40, -1}}},
    {"two lines in a row: the upper one carries the transition to the jump below, the lower one changes nothing",
     kRenameChain,
     {{"V", 40, 0, 0, {-1, 0}}, {"V", 50, 0, 0, {-1, 0}}},
     {{1, 10, "S0", 0, nullptr}},
     {{40, -1}, {50, -1}}},
    {"a branch's state replaced by a line: the branch now leads to the state below the junction",
     kSelJunction,
     {{"V", 30, 0, 0, {-1, 0}}},
     {{1, 10, "S40", 0, nullptr}},
     {{30, -1}}},
    {"a line that ends on a simultaneous junction: the junction row names the target, nothing changes",
     kSimJunction,
     {{"V", 20, 0, 0, {-1, 0}}},
     {},
     {{20, -1}}},
    {"a target overwritten with a new state: the transition above names it",
     kRenameChain,
     {{"S", 40, 0, 0, {41, kSfcState}}},
     {{1, 10, "S41", 0, "SET"}},
     {{40, -1}, {20, 1}}},
    {"a target overwritten twice is carried from its first number",
     kRenameChain,
     {{"S", 40, 0, 0, {41, kSfcState}}, {"S", 41, 0, 0, {42, kSfcState}}},
     {{1, 10, "S42", 0, "SET"}},
     {{40, -1}}},
    {"the first state below the chart's top row overwritten: the top state's transition follows",
     kRenameChain,
     {{"S", 20, 0, 0, {25, kSfcState}}},
     {{0, 10, "S25", 0, "SET"}},
     {{20, -1}}},
    {"a deleted state: the transition above becomes an empty NOP box",
     kRenameChain,
     {{".", 40, 0, 0, {-1, 0}}},
     {{1, 10, "", kCellBox, "NOP"}},
     {{40, -1}}},
    {"a deleted state that still stands elsewhere keeps its step row",
     kRenameChain,
     {{".", 40, 0, 0, {-1, 0}}, {"S", -1, 3, 0, {40, kSfcState}}},
     {{1, 10, "", kCellBox, "NOP"}},
     {{40, 2}}},
    {"the state below a selective junction overwritten: both inputs set the new state",
     kSelJunction,
     {{"S", 40, 0, 0, {41, kSfcState}}},
     {{2, 10, "S41", 0, "SET"}, {3, 10, "S41", 0, "SET"}},
     {{40, -1}}},
    {"the state below a selective junction turned into a reset by a double click",
     kSelJunction,
     {{"dbl", 40, 0, 0, {41, kSfcReset}}},
     {{2, 10, "S41", kCellBox, "RST"}, {3, 10, "S41", kCellBox, "RST"}},
     {{40, -1}}},
    {"the state below a selective junction deleted: both inputs blanked",
     kSelJunction,
     {{".", 40, 0, 0, {-1, 0}}},
     {{2, 10, "", kCellBox, "NOP"}, {3, 10, "", kCellBox, "NOP"}},
     {{40, -1}}},
    {"the state below a simultaneous junction overwritten: the junction row sets it",
     kSimJunction,
     {{"S", 22, 0, 0, {23, kSfcState}}},
     {{4, 10, "S23", 0, nullptr}},
     {{22, -1}}},
    {"the state below a simultaneous junction deleted: the junction row names no state",
     kSimJunction,
     {{".", 22, 0, 0, {-1, 0}}},
     {{4, 10, "", kCellBox, "NOP"}},
     {{22, -1}}},
    {"a jump turned into a reset of the same state: the coil becomes a reset box",
     kRenameChain,
     {{"dbl", -1, 0, 4, {0, kSfcReset}}},
     {{3, 10, "S0", kCellBox, "RST"}},
     {}},
    {"a jump renamed by a double click: the coil stays a coil and names the new state",
     kRenameChain,
     {{"dbl", -1, 0, 4, {20, kSfcJump}}},
     {{3, 10, "S20", 0, nullptr}},
     {}},
    {"an element placed on an empty cell changes nothing",
     kRenameChain,
     {{"S", -1, 2, 0, {60, kSfcState}}},
     {},
     {}},
    {"no edit: nothing changes",
     kSelJunction,
     {},
     {},
     {{20, 2}, {30, 3}, {40, 4}}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ApplyStateRenamesTest, ::testing::ValuesIn(kRenameCases));

// ---- the junction queries and the walk helpers, on charts built from the
// ladders above or placed cell by cell ----

TEST(SfcJunctionQueries, SimultaneousJunctionRows) {
  Editor ed;
  DrawLadder(ed, QString::fromUtf8(kSimJunction));
  msgbox::ScriptedSink boxes;
  ConstructSFC(ed);
  ASSERT_EQ(ed.sfc.Cell(0, 1).SimConnector, conBranchBottomL) << ChartDump(ed.sfc).toStdString();
  // Ladder rows: 0 S0, 1 its parallel output, 2 S20, 3 S21, 4 the junction row, 5 S22.
  struct Q {
    int col, row, ladderRow;
    bool junctionRow;
  };
  const Q qs[] = {
      {0, 2, 4, true},   // below the junction: its junction row
      {0, 2, 2, true},   // a row with S20's step contact also names an input
      {0, 2, 0, false},  // S0's row names no input
      {0, 0, 4, false},  // nothing above row 0
  };
  for (const Q& q : qs)
    EXPECT_EQ(IsJunctionRowOf(ed, q.col, q.row, q.ladderRow), q.junctionRow)
        << "(" << q.col << "," << q.row << ") ladder row " << q.ladderRow;
  EXPECT_TRUE(JunctionHasState(ed, 0, 1, 4));
  EXPECT_TRUE(JunctionHasState(ed, 1, 1, 3)) << "from the line's right end: S21";
  EXPECT_FALSE(JunctionHasState(ed, 1, 1, 2)) << "S20 stands left of the start";
  EXPECT_FALSE(JunctionHasState(ed, 0, 0, 0)) << "no junction line below S0";
  EXPECT_FALSE(JunctionHasState(ed, 0, 2, 5)) << "no junction line below S22";
}

TEST(SfcJunctionQueries, SimultaneousJunctionAcrossASelectiveOne) {
  Editor ed;
  DrawLadder(ed, QStringLiteral("S:S20 S:S30 X0 ~ [SET S40]\nS:S20 X1 ~ (Y0)\nS:S30 X2 ~ (Y1)\n"));
  SfcState& s = ed.sfc;
  // Both inputs end on one cell's selective and simultaneous junction.
  Place(s, {{0, 0, kSfcState, 20, 1, conBranchBottomL, conBranchBottomL},
                 {1, 0, kSfcState, 30, 1, conBranchBottomR, conBranchBottomR},
                 {0, 1, kSfcState, 40, 1, 0, 0}});
  EXPECT_TRUE(IsJunctionRowOf(ed, 0, 1, 0));
  EXPECT_TRUE(IsJunctionRowOf(ed, 0, 1, 2)) << "S30 on the line";
  // The right input has no simultaneous code of its own: the walk from its
  // cell ends at once.
  s.Cell(1, 0).SimConnector = 0;
  s.Cell(0, 0).SimConnector = conBranchBottomL;
  EXPECT_FALSE(IsJunctionRowOf(ed, 0, 1, 2));
  EXPECT_TRUE(IsJunctionRowOf(ed, 0, 1, 1));
}

TEST(SfcJunctionQueries, NextJunctionInput) {
  SfcState s;
  Place(s, {{0, 1, kSfcState, 20, 1, conBranchBottomL, 0},
                 {1, 0, kSfcState, 30, 1, 0, 0},
                 {1, 1, kSfcVLine, -1, 1, conBranchBottom, 0},
                 {2, 0, kSfcLadder, -1, 0, 0, 0},
                 {2, 1, kSfcVLine, -1, 1, conBranchBottom, 0},
                 {3, 1, kSfcState, 50, 1, conBranchBottomR, 0},
                 {4, 1, kSfcState, 60, 1, 0, 0}});
  int col = 0;
  EXPECT_EQ(NextJunctionInput(s, col, 1), 30) << "up the line to S30";
  EXPECT_EQ(col, 1);
  EXPECT_EQ(NextJunctionInput(s, col, 1), -1) << "a ladder block above the line ends the walk";
  EXPECT_EQ(col, 1);
  col = 2;
  EXPECT_EQ(NextJunctionInput(s, col, 1), 50);
  EXPECT_EQ(col, 3);
  EXPECT_EQ(NextJunctionInput(s, col, 1), -1) << "past the line's right end";
  col = 0;
  EXPECT_EQ(NextJunctionInput(s, col, -1), -1) << "no junction row";
  col = kSfcGridCols - 1;
  EXPECT_EQ(NextJunctionInput(s, col, 1), -1) << "at the grid's last column";
}

TEST(SfcHeadOrSelf, FirstRowAndBelow) {
  SfcState s;
  Place(s, {{0, 0, kSfcState, 0, 1, conBranchTopL, 0},
                 {1, 0, kSfcEmpty, -1, 1, conBranchTopR, 0},
                 {2, 0, kSfcLadder, -1, 0, 0, 0},
                 {0, 1, kSfcState, 20, 1, 0, 0},
                 {1, 1, kSfcVLine, -1, 2, 0, 0}});
  struct Q {
    int col, row;
    bool found;
    int headCol, headRow;
  };
  const Q qs[] = {
      {0, 0, true, 0, 0},   // a state in the first row is its own head
      {1, 0, true, 0, 0},   // along the branch line to S0
      {2, 0, false, 0, 0},  // a ladder block
      {3, 0, false, 0, 0},  // an empty cell without a line
      {1, 1, true, 0, 0},   // below the first row as GetHead: up the line, left along the branch
      {0, 1, true, 0, 1},
  };
  for (const Q& q : qs) {
    int c = q.col, r = q.row;
    EXPECT_EQ(GetHeadOrSelf(s, c, r), q.found) << "(" << q.col << "," << q.row << ")";
    if (q.found) {
      EXPECT_EQ(c, q.headCol) << "(" << q.col << "," << q.row << ")";
      EXPECT_EQ(r, q.headRow) << "(" << q.col << "," << q.row << ")";
    }
  }
}

}  // namespace
