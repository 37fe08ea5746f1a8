/*
 * Checks the calls that empty or reset the editor's state, from the ladder grid and program words
 * to the modified flags and device areas, and the route a save takes. Each test gets a new Editor
 * whose roles point at one Recorder: what a function changes is read from the Editor, and what it
 * asks of other parts is read from the recorder's lists. Where a range matters, the tests use its
 * first and last valid index and the values just outside.
 */
#include <gtest/gtest.h>

#include "editor/core/areastate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/roles.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"

namespace {

// Stands in for three roles at once. Row clears go to a vector of their own because their count
// and order are checked; the other calls are kept as text, and the save calls answer Saved so that
// the caller sees success.
struct Recorder : NetworkTableHost, DocumentHost, CrossReference {
  std::vector<int> clearedNetworks;
  QStringList calls;
  void InitPartialParse() override { calls << "InitPartialParse"; }
  void ClearNetworkEntry(int16_t row) override { clearedNetworks.push_back(row); }
  void OpenRecentFile(const QString& path) override { calls << "OpenRecentFile(" + path + ")"; }
  void ResetFileRegFormats() override { calls << "ResetFileRegFormats"; }
  void ResetPackageFlags() override { calls << "ResetPackageFlags"; }
  void ShowResourceUsage(int16_t) override { calls << "ShowResourceUsage"; }
  SaveResult SaveUnderNewName(bool il) override {
    calls << (il ? "SaveAs(IL)" : "SaveAs");
    return SaveResult::Saved;
  }
  SaveResult SaveWithBackup() override {
    calls << "SaveWithBackup";
    return SaveResult::Saved;
  }
  void ResetResourceFilters() override { calls << "ResetResourceFilters"; }
};

class Ladder : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    ed_->roles.networkTable = &rec_;
    ed_->roles.documents = &rec_;
    ed_->roles.crossReference = &rec_;
  }
  // Gives every field of the row a value other than blank, so that a clear which misses one is
  // seen by RowEmpty.
  void FillRow(int row) {
    for (int c = 0; c < kLadderColumns; ++c)
      ed_->ladder.udtContactCells[c][row] = typLadderCell{'A', 1, 2, "X0", 1};
    ed_->ladder.udtOcfCells[row] = typLadderRow{'O', 1, 2, "Y0", "K10", 1};
    ed_->prog.strRowStepNo[row] = "12";
  }
  // Accepts null and empty texts alike and leaves out the step text, which the tests compare by
  // themselves.
  bool RowEmpty(int row) const {
    for (int c = 0; c < kLadderColumns; ++c) {
      const auto& cell = ed_->ladder.udtContactCells[c][row];
      if (cell.code || cell.upLink || cell.downLink || !cell.component.isEmpty() || cell.mark) return false;
    }
    const auto& o = ed_->ladder.udtOcfCells[row];
    return !o.code && !o.upLink && !o.downLink && o.operand.isEmpty() && o.instruction.isEmpty() && !o.mark;
  }
  // Declared before ed_ so that it is destroyed after it: the Editor holds bare pointers to the
  // recorder in its roles.
  Recorder rec_;
  std::unique_ptr<Editor> ed_;
};

TEST_F(Ladder, CapacitiesAndStartState) {
  EXPECT_EQ(ed_->ladder.udtContactCells.size(), 10u);
  for (const auto& column : ed_->ladder.udtContactCells) EXPECT_EQ(column.size(), 8233u);
  EXPECT_EQ(ed_->ladder.udtOcfCells.size(), 8233u);
  EXPECT_EQ(ed_->prog.intProgWords.size(), 16386u);
  EXPECT_EQ(ed_->prog.strILLines.size(), 16884u);
  EXPECT_EQ(ed_->prog.strRowStepNo.size(), 8233u);
  EXPECT_EQ(ed_->prog.intProgWords[0], -1);
  EXPECT_EQ(ed_->doc.strFileState, "");
}

TEST_F(Ladder, ClearLadderGridClearsEveryRow) {
  for (int row : {0, 100, 8191, 8192, 8231, 8232}) FillRow(row);
  ed_->ladder.intLadderLength = 8232;
  // With false the step texts and the network entries stay as they are; with true, further down,
  // both are cleared as well.
  ClearLadderGrid(*ed_, false);
  for (int row : {0, 100, 8191, 8192, 8231, 8232}) {
    EXPECT_TRUE(RowEmpty(row)) << row;
    EXPECT_EQ(ed_->prog.strRowStepNo[row], "12") << row;  // step texts kept
  }
  EXPECT_TRUE(rec_.clearedNetworks.empty());
  EXPECT_EQ(ed_->ladder.intLadderLength, 8232);  // left to the caller

  for (int row : {5, 8200, 8232}) FillRow(row);
  ClearLadderGrid(*ed_, true);
  for (int row : {5, 8200, 8232}) {
    EXPECT_TRUE(RowEmpty(row)) << row;
    EXPECT_EQ(ed_->prog.strRowStepNo[row], "") << row;
  }
  // One call for each of the 8233 rows, filled or not, starting at 0 and ending at 8232.
  ASSERT_EQ(rec_.clearedNetworks.size(), 8233u);
  EXPECT_EQ(rec_.clearedNetworks.front(), 0);
  EXPECT_EQ(rec_.clearedNetworks.back(), 8232);
}

// A cell or output row that differs from a blank one in a single field, an
// empty text among them, is cleared like a full one.
TEST_F(Ladder, ClearLadderGridClearsCellsWithOneFieldSet) {
  const typLadderCell cells[] = {
      {'A', 0, 0, QString(), 0}, {0, 1, 0, QString(), 0}, {0, 0, 2, QString(), 0},
      {0, 0, 0, QStringLiteral("X0"), 0}, {0, 0, 0, QStringLiteral(""), 0}, {0, 0, 0, QString(), 1},
  };
  const typLadderRow rows[] = {
      {'O', 0, 0, QString(), QString(), 0}, {0, 1, 0, QString(), QString(), 0},
      {0, 0, 2, QString(), QString(), 0},   {0, 0, 0, QStringLiteral("Y0"), QString(), 0},
      {0, 0, 0, QString(), QStringLiteral(""), 0}, {0, 0, 0, QString(), QString(), 1},
  };
  for (int i = 0; i < 6; ++i) {
    // Entry i goes to column i and row 8232 - i, so entry 0 sits on the last row and entry 5 on
    // row 8227, and each row tests one field of a cell and one of an output.
    ed_->ladder.udtContactCells[i][8232 - i] = cells[i];
    ed_->ladder.udtOcfCells[8232 - i] = rows[i];
  }
  ClearLadderGrid(*ed_, false);
  for (int i = 0; i < 6; ++i) {
    const typLadderCell& cell = ed_->ladder.udtContactCells[i][8232 - i];
    // isNull is stricter than isEmpty: the text "" is empty but not null, so entry 4 passes only
    // if its text was really replaced.
    EXPECT_TRUE(cell.code == 0 && cell.upLink == 0 && cell.downLink == 0 && cell.mark == 0 && cell.component.isNull())
        << "cell " << i;
    const typLadderRow& row = ed_->ladder.udtOcfCells[8232 - i];
    EXPECT_TRUE(row.code == 0 && row.upLink == 0 && row.downLink == 0 && row.mark == 0 && row.operand.isNull() &&
                row.instruction.isNull())
        << "row " << i;
  }
}

TEST_F(Ladder, ClearCellAndRowOutsideTheGridDoNothing) {
  FillRow(3);
  // Column 10 and row 8233 are one past the last index and -1 is one before the first; without a
  // range check these calls would write outside the arrays.
  ClearGridCell(*ed_, 10, 3);
  ClearGridCell(*ed_, -1, 3);
  ClearGridCell(*ed_, 0, 8233);
  ClearGridRowRecord(*ed_, -1);
  ClearGridRowRecord(*ed_, 8233);
  EXPECT_FALSE(RowEmpty(3));
  ClearGridCell(*ed_, 4, 3);
  EXPECT_EQ(ed_->ladder.udtContactCells[4][3].code, 0);
  EXPECT_EQ(ed_->ladder.udtContactCells[3][3].code, 'A');
  ClearGridRowRecord(*ed_, 3);
  EXPECT_EQ(ed_->ladder.udtOcfCells[3].operand, "");
}

// The count is the index of the last word in use plus 2, at most 16384: words 10 and 99 give 101,
// word 16382 gives 16384, and word 16383 gives 16384 too. Words 16384 and 16385 are not looked at,
// so using only one of them gives 1, as an empty program does.
TEST_F(Ladder, UpdateStepCount) {
  struct {
    std::vector<int> used;
    int16_t steps;
  } cases[] = {
      {{}, 1},
      {{0}, 2},
      {{10, 99}, 101},
      {{16382}, 16384},
      {{16383}, 16384},
      {{16384}, 1},
      {{16385}, 1},
  };
  for (const auto& c : cases) {
    ClearProgramWords(*ed_);
    for (int i : c.used) ed_->prog.intProgWords[i] = 0x0008;
    UpdateStepCount(*ed_);
    EXPECT_EQ(ed_->prog.intProgSteps, c.steps) << (c.used.empty() ? -1 : c.used.back());
  }
}

TEST_F(Ladder, ClearProgramWordsAndLines) {
  ed_->prog.intProgWords[0] = 1;
  ed_->prog.intProgWords[16385] = 2;
  ClearProgramWords(*ed_);
  for (int16_t w : ed_->prog.intProgWords) ASSERT_EQ(w, -1);
  ed_->prog.strILLines[0] = "LD X0";
  ed_->prog.strILLines[16883] = "END";
  ClearILLines(*ed_);
  EXPECT_EQ(ed_->prog.strILLines[0], "");
  EXPECT_EQ(ed_->prog.strILLines[16883], "");
}

TEST_F(Ladder, ClearRowStepTextsUpToTheLength) {
  for (int row = 0; row < 10; ++row) ed_->prog.strRowStepNo[row] = "1";
  // Length 5 covers rows 0..4, so row 5 keeps its text.
  ed_->ladder.intLadderLength = 5;
  ClearRowStepTexts(*ed_);
  EXPECT_EQ(ed_->prog.strRowStepNo[4], "");
  EXPECT_EQ(ed_->prog.strRowStepNo[5], "1");
  ed_->ladder.intLadderLength = -3;  // a broken length touches nothing
  ClearRowStepTexts(*ed_);
  EXPECT_EQ(ed_->prog.strRowStepNo[5], "1");
}

TEST_F(Ladder, SetModifiedClearsTheTranslation) {
  // Each flag starts at the opposite of what is expected, so a flag that SetModified left alone
  // would fail.
  ed_->doc.blnParsingOK = true;
  ed_->doc.blnModified = false;
  ed_->devices.blnRebuildUsedComps = false;
  ed_->doc.blnPageTabsDirty = false;
  EXPECT_TRUE(SetModified(*ed_));
  EXPECT_TRUE(ed_->doc.blnModified);
  EXPECT_FALSE(ed_->doc.blnParsingOK);
  EXPECT_TRUE(ed_->devices.blnRebuildUsedComps);
  EXPECT_TRUE(ed_->doc.blnPageTabsDirty);
}

// The document state picks the route. Save on New or UpLoad asks for a new name just as Save As
// does, and Old goes to SaveWithBackup; with an empty state no save is called and a box is shown
// instead. The asIL flag is passed on by Save As alone.
TEST_F(Ladder, SaveByDocumentState) {
  struct {
    const char* state;
    bool asIL;
    bool saveAs;  // false: Save, true: Save As
    const char* call;  // nullptr: the "not created" box
  } cases[] = {
      {"New", false, false, "SaveAs"},
      {"UpLoad", false, false, "SaveAs"},
      {"Old", false, false, "SaveWithBackup"},
      {"", false, false, nullptr},
      {"New", false, true, "SaveAs"},
      {"Old", true, true, "SaveAs(IL)"},
      {"UpLoad", false, true, "SaveAs"},
      {"", true, true, nullptr},
  };
  for (const auto& c : cases) {
    msgbox::ScriptedSink sink;
    rec_.calls.clear();
    ed_->doc.strFileState = c.state;
    if (c.saveAs)
      SaveDocumentAs(*ed_, c.asIL);
    else
      SaveDocument(*ed_);
    if (c.call) {
      EXPECT_EQ(rec_.calls, QStringList{c.call}) << c.state;
      EXPECT_TRUE(sink.boxes.isEmpty());
    } else {
      EXPECT_TRUE(rec_.calls.isEmpty());
      ASSERT_EQ(sink.boxes.size(), 1);
      EXPECT_EQ(sink.boxes[0].text, "Work area doesn't be created yet.");
      EXPECT_EQ(sink.boxes[0].style, 0);
      EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn");
    }
  }
}

TEST_F(Ladder, ResetAreaDefaults) {
  ed_->prog.strILLines[7] = "MOV K1 D0";
  ed_->areas.intBmpUsed = -1;
  ed_->areas.intBmpArea = {2000, 2100};
  ed_->areas.intCommTabUsed = -1;
  ed_->areas.intCommTabInst = 1;
  ed_->areas.intCommTabStart = 3000;
  ed_->areas.intCommTabLen = 5;
  ResetAreaDefaults(*ed_);
  EXPECT_EQ(ed_->prog.strILLines[7], "");
  EXPECT_EQ(ed_->areas.intBmpUsed, 0);
  EXPECT_EQ(ed_->areas.intBmpArea[0], 1000);
  EXPECT_EQ(ed_->areas.intBmpArea[1], 1499);
  EXPECT_EQ(ed_->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed_->areas.intCommTabInst, 149);
  EXPECT_EQ(ed_->areas.intCommTabStart, 1000);
  EXPECT_EQ(ed_->areas.intCommTabLen, 0);
  // Comparing the whole list also proves that no other call kept as text was made.
  EXPECT_EQ(rec_.calls, QStringList{"ResetResourceFilters"});
}

}  // namespace
