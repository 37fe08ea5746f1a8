// Compare contacts in the grid: recognising their cells and their texts.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/editor.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/comparecontact.h"
#include "editor/core/devicetests.h"
#include "editor/editing/tests/ladderpicture.h"

namespace {

class CompareContactTest : public ::testing::Test {
 protected:
  std::unique_ptr<Editor> ed_ = std::make_unique<Editor>();
  Editor& ed() { return *ed_; }
};

// The 32-bit contact takes five cells and the 16-bit one three, so columns 4 and 8 must lead back
// to heads 2 and 7.
TEST_F(CompareContactTest, HeadFromAnyCellOfTheContact) {
  // A 32-bit contact at column 2 (cells 2..6), a 16-bit one at column 7.
  DrawLadder(ed(), "X0 - {D<> D10 K100000} {>= D0 K10} (Y0)");
  struct Case {
    int column;
    bool found;
    int head;
  } cases[] = {{2, true, 2}, {3, true, 2}, {4, true, 2}, {5, true, 2}, {6, true, 2},
               {7, true, 7}, {8, true, 7}, {9, true, 7}, {0, false, 0}, {1, false, 0}};
  for (const Case& c : cases) {
    // No contact starts at -7, so a head that the call left unset fails the comparison below.
    int16_t head = -7;
    EXPECT_EQ(CompareContactHead(ed(), c.column, 0, head), c.found) << c.column;
    if (c.found) {
      EXPECT_EQ(head, c.head) << c.column;
    }
  }
  int16_t head = 0;
  EXPECT_FALSE(CompareContactHead(ed(), 10, 0, head));
  // Column 3 of row 0 belongs to a contact, so here the row alone makes the call fail.
  EXPECT_FALSE(CompareContactHead(ed(), 3, -1, head));
  EXPECT_FALSE(CompareContactHead(ed(), 3, kLadderRows, head));
  // Codes 182 and 187 are no compare cells.
  DrawLadder(ed(), "#182:x #187:y", 1);
  EXPECT_FALSE(CompareContactHead(ed(), 0, 1, head));
  EXPECT_FALSE(CompareContactHead(ed(), 1, 1, head));

  EXPECT_TRUE(IsCompareContinuation(ed(), 4, 0));
  EXPECT_FALSE(IsCompareContinuation(ed(), 2, 0));
  EXPECT_TRUE(IsCompareContact32(ed(), 2, 0));
  EXPECT_FALSE(IsCompareContact32(ed(), 7, 0));
  // Column 3 lies inside the 32-bit contact, but only the head cell answers for the width.
  EXPECT_FALSE(IsCompareContact32(ed(), 3, 0));
}

TEST_F(CompareContactTest, Texts) {
  DrawLadder(ed(), "{>= D0 K10} {D<> D10 K100000} ~ (Y0)");
  EXPECT_EQ(CompareContactText(ed(), 0, 0), ">= D0 K10");
  EXPECT_EQ(CompareContactText(ed(), 3, 0), "D<> D10 K100000");
  EXPECT_EQ(CompareContactIL(ed(), 0, 0), "LD>= D0 K10");
  EXPECT_EQ(CompareContactIL(ed(), 3, 0), "DLD<> D10 K100000");
  // Cells 1 and 4 continue the contacts that start at 0 and 3, and a continuation gives no
  // instruction.
  EXPECT_EQ(CompareContactIL(ed(), 1, 0), "");
  EXPECT_EQ(CompareContactIL(ed(), 4, 0), "");

  // The D of a 32-bit text moves in front of the prefix: OR with "D<> D0 K5" gives "DOR<> D0 K5".
  // A 16-bit text just follows the prefix.
  struct Case {
    const char* prefix;
    const char* text;
    const char* mnemonic;
  } cases[] = {{"AND", "D>= D0 K1", "DAND>= D0 K1"},
               {"OR", "= D0 K1", "OR= D0 K1"},
               {"OR", "<> D0 K5", "OR<> D0 K5"},
               {"OR", "D<> D0 K5", "DOR<> D0 K5"},
               {"LD", "= D0 K10", "LD= D0 K10"}};
  for (const Case& c : cases) EXPECT_EQ(CompareMnemonic(c.prefix, c.text), c.mnemonic) << c.text;
}

TEST_F(CompareContactTest, PrintText) {
  DrawLadder(ed(), "{< D0 D1} {< D0 D12345678}\n{D= D100 K123456}");
  // A blank, the operator padded to 8, operand 1 padded, operand 2 from column 19.
  EXPECT_EQ(CompareContactPrintText(ed(), 0, 0, false), " <       D0       D1");
  // 18 characters stand before the second operand, which adds its own two and gets no padding on
  // the right.
  EXPECT_EQ(CompareContactPrintText(ed(), 0, 0, false).size(), 20);
  // A 9-character second operand starts one column earlier.
  EXPECT_EQ(CompareContactPrintText(ed(), 3, 0, false), " <       D0      D12345678");
  // With the last argument true both operands are padded to 18, which makes 9 + 18 + 18 = 45
  // characters.
  EXPECT_EQ(CompareContactPrintText(ed(), 0, 1, true),
            QString(" D=      ") + QString("D100").leftJustified(18) + QString("K123456").leftJustified(18));
  // A long first operand cuts the head and keeps one blank before the second.
  DrawLadder(ed(), "{= D12345678 K1} {= D123456789 K1}", 2);
  // The second operand stays at column 19, so the head gets what is left: 18 - 1 - 9 = 8
  // characters here, and 7 for the 10-character operand below.
  EXPECT_EQ(CompareContactPrintText(ed(), 0, 2, false), " =      D12345678 K1");
  EXPECT_EQ(CompareContactPrintText(ed(), 3, 2, false), " =     D123456789 K1");
}

// M90001 passes although it lies beyond M9255, so this is no check of a number range; a lower-case
// m fails.
TEST(DeviceTests, SpecialRelay) {
  struct Case {
    const char* text;
    bool special;
  } cases[] = {{"M9000", true}, {"M9255", true}, {"M8999", false}, {"M0", false},
               {"M90001", true}, {"M900", false}, {"X9000", false}, {"m9000", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSpecialM(c.text), c.special) << c.text;
}

}  // namespace
