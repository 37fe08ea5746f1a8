// Row queries, link tidying, the error location in the ladder view and the
// single-network entry points.
#include "editor/core/ladder.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"
#include "translatefixture.h"

namespace {

TEST_F(TranslateTest, RowQueries) {
  // Rows 0 and 1 are used, 2 and 3 are empty, 4 hangs on row 3 by the up-link of its output cell,
  // and 5 begins with a jump tag.
  DrawLadder(ed(), R"(
X0 ~ (Y0)
. . . . . . . . . . (Y1)


X1 ~ |(Y2)
J:3 ~ (Y3)
)");
  ed().ladder.udtContactCells[4][3].upLink = 1;  // a link left in an empty row
  EXPECT_TRUE(IsRowUsed(ed(), 0));
  EXPECT_TRUE(IsRowUsed(ed(), 1)) << "an output cell alone makes a row used";
  EXPECT_FALSE(IsRowUsed(ed(), 3));
  EXPECT_FALSE(IsRowUsed(ed(), -1));
  // Rows outside the grid, here -1 and one past the last, are answered with false.
  EXPECT_FALSE(IsRowUsed(ed(), kLadderRows));
  EXPECT_TRUE(IsNetworkStartRow(ed(), 0));
  EXPECT_FALSE(IsNetworkStartRow(ed(), 3));
  EXPECT_FALSE(IsNetworkStartRow(ed(), 4)) << "the output cell's up-link";
  // Row 3 is empty, yet the up-link drawn at the output of row 4 joins the two.
  EXPECT_TRUE(RowLinksDown(ed(), 3));
  EXPECT_FALSE(RowLinksDown(ed(), 0));

  int16_t row = 2;
  SkipToNextUsedRow(ed(), row, 7);
  EXPECT_EQ(row, 4);
  row = 5;  // used, but it begins with a jump tag
  SkipToNextUsedRow(ed(), row, 7);
  EXPECT_EQ(row, 6);
  row = 0;
  SkipToNextUsedRow(ed(), row, 7);
  EXPECT_EQ(row, 0) << "a used row does not move";

  // The result is left in intNetEndRow and is the row behind the network. From row 2 the search
  // passes rows 3 and 4, neither of which starts a network, and stops at 5.
  FindNetworkEndRow(ed(), 0, 7);
  EXPECT_EQ(ed().translate.intNetEndRow, 1) << "one-row network";
  FindNetworkEndRow(ed(), 2, 7);
  EXPECT_EQ(ed().translate.intNetEndRow, 5);
}

TEST_F(TranslateTest, TheLastNetworkEndsAtTheUsedRows) {
  DrawLadder(ed(), "X0 ~ (Y0)\n. |X1 ~ (Y1)");
  ed().ladder.udtContactCells[3][2].upLink = 1;  // left in the first unused row
  ed().ladder.udtContactCells[3][1].downLink = 2;
  // Set to a wrong value first, so that an old result cannot pass the check. The links between
  // rows 1 and 2 must not draw the unused row 2 into the network: with two used rows the end is 2.
  ed().translate.intNetEndRow = 0;
  FindNetworkEndRow(ed(), 0, 2);
  EXPECT_EQ(ed().translate.intNetEndRow, 2);
  ParseLadder(ed());
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X0", "OUT    Y0 ", "AND    X1", "OUT    Y1 "}));
}

TEST_F(TranslateTest, CleanGridLinks) {
  DrawLadder(ed(), R"(
X0 X1 ~ (Y0)
X2 |X3 ~ |(Y1)
X4 ~ (Y2)
)");
  auto& c = ed().ladder.udtContactCells;
  auto& o = ed().ladder.udtOcfCells;
  // A link is a pair: 2 in the downLink above and 1 in the upLink below it. The values set here
  // are halves without a partner, or links out of the first or last row.
  c[2][0].upLink = 1;
  o[0].upLink = 1;
  c[0][1].upLink = 1;
  c[0][0].downLink = 2;
  c[5][1].downLink = 2;
  c[8][2].upLink = 1;
  c[6][2].downLink = 2;
  o[2].downLink = 2;
  CleanGridLinks(ed(), 3);
  for (int col = 0; col < kLadderColumns; ++col) {
    EXPECT_EQ(c[col][0].upLink, 0) << col;
    EXPECT_EQ(c[col][2].downLink, 0) << col;
  }
  EXPECT_EQ(o[0].upLink, 0);
  EXPECT_EQ(o[2].downLink, 0);
  // Rows 0 and 1 did match in column 0, but both halves are cleared: the first column keeps no
  // links.
  EXPECT_EQ(c[0][0].downLink, 0);
  EXPECT_EQ(c[0][1].upLink, 0);
  EXPECT_EQ(c[5][1].downLink, 0);
  EXPECT_EQ(c[8][2].upLink, 0);
  // Matching pairs stay.
  EXPECT_EQ(c[1][0].downLink, 2);
  EXPECT_EQ(c[1][1].upLink, 1);
  EXPECT_EQ(o[0].downLink, 2);
  EXPECT_EQ(o[1].upLink, 1);
}

// An empty list of moves means that neither the scroll bar nor the cursor may be touched.
struct GotoCase {
  const char* name;
  LadderViewport view;
  int column, row;
  QStringList moves;
};

class GotoLadderCellTest : public TranslateTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(GotoLadderCellTest, ScrollsAndPlacesTheCursor) {
  const GotoCase& c = GetParam();
  ed().ladder.intLadderLength = 100;
  view().Show(c.view);
  GotoLadderCell(ed(), c.column, c.row);
  EXPECT_EQ(view().Moves(), c.moves);
}

// One pane of 36 rows over a ladder of 100 rows; scroll maximum 64.
constexpr LadderViewport kOnePane{0, 0, 0, 36, 0, 0, 64, 0, -1};
constexpr LadderViewport kOnePaneAt40{0, 0, 0, 36, 40, 40, 64, 0, -1};
constexpr LadderViewport kOnePaneMax30{0, 0, 0, 36, 0, 0, 30, 0, -1};
constexpr LadderViewport kLowerPane{1, 2, 12, 36, 0, 0, 88, 0, 76};
constexpr LadderViewport kUpperPane{1, 1, 12, 36, 0, 0, 88, 0, 76};

// The row is placed half a screen down: 60 - 36 / 2 = 42, with the cursor at 18. Row 95 would need
// 77 and is held at the maximum of 64, so the cursor stands at 95 - 64 = 31. Row 5 would need a
// negative value and gets 0. In the lower pane the scroll value is 50 - 12 = 38, and the cursor
// row is 12.
const GotoCase kGoto[] = {
    {"near the top", kOnePane, 3, 5, {"VScroll1=0", "Cursor(3,5)"}},
    {"in the last half screen", kOnePane, 10, 95, {"VScroll1=64", "Cursor(10,31)"}},
    {"visible rows do not scroll", kOnePaneAt40, 2, 50, {"Cursor(2,10)"}},
    {"a row in the middle", kOnePane, 0, 60, {"VScroll1=42", "Cursor(0,18)"}},
    {"up to one less than the maximum", kOnePaneMax30, 0, 60, {"VScroll1=29", "Cursor(0,31)"}},
    {"lower pane: the row at its top", kLowerPane, 4, 50, {"VScroll2=38", "Cursor(4,12)"}},
    {"upper pane: the row at its top", kUpperPane, 4, 50, {"VScroll1=50", "Cursor(4,0)"}},
    {"negative column", kOnePane, -1, 5, {}},
    {"negative row", kOnePane, 3, -1, {}},
};

// GoogleTest allows only letters, digits and underscores in such names, so blanks and colons are
// replaced; the names must still differ afterwards. The cast is needed because isalnum is
// undefined for negative values.
std::string GotoName(const ::testing::TestParamInfo<GotoCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Viewport, GotoLadderCellTest, ::testing::ValuesIn(kGoto), GotoName);

TEST_F(TranslateTest, GotoLadderCellWithoutAWindowDoesNothing) {
  view().Close();
  GotoLadderCell(ed(), 3, 5);
  EXPECT_EQ(view().Moves(), QStringList());
}

TEST_F(TranslateTest, SingleNetworkEntryPoints) {
  DrawLadder(ed(), "X0 ~ (Y0)\nX1 X2 ~ (Y1)");
  PreCheckCells(ed(), 2);
  ASSERT_EQ(ed().translate.blnParseError, 0);
  CleanGridLinks(ed(), 2);
  // ParseOneNetwork relies on this preparation: cells checked, links tidied, work memory allocated
  // and counters reset. FreeParseWork ends the sequence.
  AllocParseWork(ed());
  ResetParseCounters(ed());
  ed().translate.intCellStepRows = 0;
  // Both counters are passed by reference and run on from call to call. Row 1 is translated first
  // and takes steps 0 to 2; row 0 then starts at 3 and ends at 5, so the code follows the order of
  // the calls, not of the rows.
  int16_t step = 0, line = 0;
  ASSERT_TRUE(ParseOneNetwork(ed(), 1, 2, step, line));
  EXPECT_EQ(step, 3);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(ed().prog.strRowStepNo[1], "0");
  EXPECT_EQ(ed().translate.net.udtNetworkTable[1], (typNetworkEntry{kNetAssembled, 0, 2, 3, 0, 2}));
  ASSERT_TRUE(ParseOneNetwork(ed(), 0, 1, step, line));
  EXPECT_EQ(step, 5);
  EXPECT_EQ(IlLines(ed()), QStringList({"LD     X1", "AND    X2", "OUT    Y1 ", "LD     X0", "OUT    Y0 "}));
  FreeParseWork(ed());
}

}  // namespace
