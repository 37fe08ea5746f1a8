// Row output check on small grids.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/rowcheck.h"
#include "editor/instructions/roles.h"
#include "editor/instructions/tests/checkfixture.h"

namespace {

// Stands in for the editor's cursor and records each jump as a column and row pair, so tests can
// check where a failed check sends the user.
struct CursorRecorder : LadderCellJump {
  std::vector<std::pair<int, int>> gotos;
  void GotoLadderCell(int16_t column, int16_t row) override { gotos.emplace_back(column, row); }
};

class RowCheckTest : public CheckTest {
 protected:
  // The base class runs first because the next step needs ed_. The recorder is a member of the
  // fixture and so stays valid while a test runs.
  void SetUp() override {
    CheckTest::SetUp();
    ed_->roles.cellJump = &cursor_;
  }
  // Appends a row with the given output cell.
  void Row(char code, const QString& operand, const QString& instruction) {
    // The row number is the length before the call, so the first row added is row 0.
    typLadderRow& cell = ed_->ladder.udtOcfCells[ed_->ladder.intLadderLength++];
    cell.code = static_cast<int16_t>(code);
    cell.operand = operand;
    cell.instruction = instruction;
  }
  struct Box {
    QString text;
    int style;
  };
  // Returns the boxes seen since the last call and clears them, so a later call reports new ones
  // alone. Jumps in cursor_ are not cleared.
  std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& b : boxes_.boxes) out.push_back({b.text, b.style});
    boxes_.boxes.clear();
    return out;
  }

  CursorRecorder cursor_;
};

TEST_F(RowCheckTest, EveryKindOfPassingRow) {
  Row('O', "Y0", "");
  Row('O', "T5", "K100");
  Row('O', "T6", "D8191");
  Row('O', "C5", "D100");
  Row('U', "", "CMT");
  Row('U', "", "MOV K1 D0");
  Row('U', "M0", "SET");
  Row('U', "M9010", "RST");
  Row('J', "", "");
  Row('j', "", "");
  Row(0, "", "");
  Row('U', "", "");
  // A leftover error code must be reset to 0 by a passing run, not merely left alone.
  ed_->assembly.intAsmError = 7;
  EXPECT_TRUE(CheckAllRowOutputs(*ed_));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(cursor_.gotos.empty());
  EXPECT_EQ(ed_->assembly.intAsmError, 0);
}

TEST_F(RowCheckTest, EmptyGridPasses) {
  EXPECT_TRUE(CheckAllRowOutputs(*ed_));
  EXPECT_TRUE(cursor_.gotos.empty());
}

// Row 0 is fine and row 1 fails, so the jump goes to column 10 of row 1, counted from 0. The range
// in the message follows the model: 0..8191 at first and 0..255 after the switch to kModelKW.
TEST_F(RowCheckTest, TimerSetBySpecialRegister) {
  Row('O', "Y0", "");
  Row('O', "T5", "D9000");
  EXPECT_FALSE(CheckAllRowOutputs(*ed_));
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "D : 0..8191");
  EXPECT_EQ(boxes[0].style, msgbox::Exclamation);
  EXPECT_EQ(cursor_.gotos, (std::vector<std::pair<int, int>>{{10, 1}}));

  Model(kModelKW);
  EXPECT_FALSE(CheckRowOutput(*ed_, 1));
  EXPECT_EQ(Boxes()[0].text, "D : 0..255");
}

TEST_F(RowCheckTest, ReadOnlySpecialDevices) {
  const struct {
    char code;
    const char* operand;
    const char* instruction;
  } cases[] = {{'O', "M9000", ""}, {'U', "M9000", "SET"}, {'U', "M9005", "PLS"}, {'U', "D9001", "RST"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operand);
    // Resetting the length makes Row() overwrite row 0, so each case is checked alone.
    ed_->ladder.intLadderLength = 0;
    Row(c.code, c.operand, c.instruction);
    EXPECT_FALSE(CheckRowOutput(*ed_, 0));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString(c.operand) + " is Read Only!");
    EXPECT_EQ(boxes[0].style, msgbox::Exclamation);
  }
  // A counter coil is judged by its setting alone.
  ed_->ladder.intLadderLength = 0;
  Row('O', "C9000", "K10");
  EXPECT_TRUE(CheckRowOutput(*ed_, 0));
}

// The run stops at the first bad row. K0 lies outside 1 to 512, so row 3 raises the instruction's
// own message and then one naming the row, while the unknown XYZ in row 4 goes unreported until
// row 3 is repaired.
TEST_F(RowCheckTest, FunctionBoxFailures) {
  Row('O', "Y0", "");
  Row('U', "", "MOV K1 D0");
  Row('U', "", "MOV K1 D0");
  Row('U', "", "BMOV D0 D10 K0");
  Row('U', "", "XYZ D0");
  EXPECT_FALSE(CheckAllRowOutputs(*ed_));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "BMOV S D n, n=1~512");
  EXPECT_EQ(boxes[1].text, "Row  3: BMOV D0 D10 K0\rBMOV S D n, n=1~512");
  EXPECT_EQ(boxes[1].style, msgbox::Exclamation);
  EXPECT_EQ(cursor_.gotos, (std::vector<std::pair<int, int>>{{10, 3}}));

  // Errors in later rows are reported by the next run only.
  ed_->ladder.udtOcfCells[3].instruction = "BMOV D0 D10 K1";
  EXPECT_FALSE(CheckAllRowOutputs(*ed_));
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "ERROR Applied instruction MNEMONIC!! (Maybe PLC Type is wrong.)");
  EXPECT_EQ(boxes[1].text, "Row  4: XYZ D0");
  EXPECT_EQ(boxes[1].style, msgbox::OKOnly);
  // Jumps add up over both runs, so the newest is the last entry.
  EXPECT_EQ(cursor_.gotos.back(), std::make_pair(10, 4));
}

// A result of true means that the setting is a special register and a box was shown, so here true
// is the bad outcome. D8999 lies just below that range. For CheckRowOutput() true means a pass,
// which row numbers outside the grid, -1 and kLadderRows, also get.
TEST_F(RowCheckTest, SpecialSettingAndRowBounds) {
  EXPECT_FALSE(CheckSpecialDSetting(*ed_, "K100"));
  EXPECT_FALSE(CheckSpecialDSetting(*ed_, "D8999"));
  EXPECT_FALSE(CheckSpecialDSetting(*ed_, ""));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(CheckSpecialDSetting(*ed_, "D9255"));
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(CheckRowOutput(*ed_, -1));
  EXPECT_TRUE(CheckRowOutput(*ed_, kLadderRows));
}

}  // namespace
