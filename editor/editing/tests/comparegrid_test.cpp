// Compare contacts in the grid: recognising them from any cell, their
// instruction texts, turning them into lines and rectangles that cut them.
#include "editor/editing/comparegrid.h"

#include "editor/core/comparecontact.h"
#include "editor/editing/tests/rowsfixture.h"
#include "editor/translate/translate.h"

namespace {

using CompareGridTest = RowsTest;

TEST_F(CompareGridTest, HeadFromAnyCell) {
  DrawLadder(ed(), "X0 M0 {D<> D10 K100000} . . . (Y0)");
  // The 32-bit contact stands in columns 2..6.
  struct Case {
    int column;
    bool found;
    int head;
  };
  const Case cases[] = {{2, true, 2}, {3, true, 2}, {4, true, 2}, {5, true, 2}, {6, true, 2}, {1, false, 0}, {7, false, 0}};
  for (const Case& c : cases) {
    int16_t head = -1;
    EXPECT_EQ(CompareContactHead(ed(), c.column, 0, head), c.found) << c.column;
    if (c.found) { EXPECT_EQ(head, c.head) << c.column; }
  }
  EXPECT_EQ(cell(4, 0).code, 184);
  EXPECT_EQ(cell(5, 0).code, 185);
  // Codes next to the continuation range are no part of a compare contact.
  for (int16_t code : {int16_t{182}, int16_t{187}}) {
    cell(8, 0).code = code;
    int16_t head = -1;
    EXPECT_FALSE(CompareContactHead(ed(), 8, 0, head)) << code;
  }
  int16_t head = -1;
  EXPECT_FALSE(CompareContactHead(ed(), 2, -1, head));
  EXPECT_FALSE(CompareContactHead(ed(), 10, 0, head));
  EXPECT_TRUE(IsCompareContact32(ed(), 2, 0));
  EXPECT_FALSE(IsCompareContact32(ed(), 3, 0));
  EXPECT_EQ(CompareContactLastColumn(ed(), 2, 0), 6);
}

TEST_F(CompareGridTest, InstructionTexts) {
  DrawLadder(ed(), R"(
{>= D0 K10} (Y0)
{D<> D10 K100000} (Y1)
)");
  EXPECT_EQ(CompareContactIL(ed(), 0, 0), "LD>= D0 K10");
  EXPECT_EQ(CompareContactIL(ed(), 0, 1), "DLD<> D10 K100000");
  EXPECT_EQ(CompareContactIL(ed(), 1, 0), "");
  EXPECT_EQ(CompareContactLastColumn(ed(), 0, 0), 2);
  EXPECT_EQ(CompareMnemonic(QStringLiteral("AND"), QStringLiteral("D>=")), "DAND>=");
  EXPECT_EQ(CompareMnemonic(QStringLiteral("OR"), QStringLiteral("=")), "OR=");
}

TEST_F(CompareGridTest, ToLinesKeepsTheLinks) {
  DrawLadder(ed(), "X0 . . . . . (Y0)\nX1 {D= D0 D2} . (Y1)");
  cell(3, 1).upLink = 1;
  cell(3, 0).downLink = 2;
  CompareContactToLines(ed(), 4, 1);
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(cell(c, 1).code, 'H') << c;
    EXPECT_EQ(cell(c, 1).component, "") << c;
  }
  EXPECT_EQ(cell(3, 1).upLink, 1);
  EXPECT_EQ(cell(0, 1).code, 'A');
  // A cell of no compare contact is left alone.
  CompareContactToLines(ed(), 0, 1);
  EXPECT_EQ(cell(0, 1).code, 'A');
}

TEST_F(CompareGridTest, RectanglesThatCutAContact) {
  DrawLadder(ed(), "X0 {< D0 D1} X1 (Y0)\nX2 X3 X4 X5 X6 (Y1)");
  // 16-bit contact in columns 1..3 of row 0.
  struct Case {
    int c0, r0, c1, r1;
    bool cut;
  };
  const Case cases[] = {
      {1, 0, 3, 0, false},  // the whole contact
      {0, 0, 9, 1, false},
      {2, 0, 3, 0, true},   // starts at head + 1
      {1, 0, 2, 1, true},   // ends before the last cell
      {3, 0, 3, 0, true},
      {4, 0, 9, 1, false},  // beside it
      {0, 1, 9, 1, false},  // another row
      {3, 0, 2, 0, false},  // last column left of the first
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareContactCutByRect(ed(), c.c0, c.r0, c.c1, c.r1), c.cut)
        << c.c0 << "," << c.r0 << "," << c.c1 << "," << c.r1;
}

TEST_F(CompareGridTest, TheTranslationUsesTheCompareMnemonics) {
  DrawLadder(ed(), "X0 {D>= D0 K1} ~ (Y0)");
  ParseLadder(ed());
  const QStringList il = IlLines(ed());
  ASSERT_EQ(il.size(), 3) << il.join(u'|').toStdString();
  EXPECT_TRUE(il[1].startsWith(QStringLiteral("DAND>="))) << il[1].toStdString();
}

}  // namespace
