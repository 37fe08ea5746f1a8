// Pagination of the ladder printout: borders, scale, rows per page and the
// page walk that keeps networks whole.
#include "editor/core/ladder.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/tests/printfixture.h"
#include "editor/translate/translate.h"

namespace {

using PageList = std::vector<std::pair<int, int>>;

// Offsets are in twips, while the resulting borders are in drawing units of 15 twips.
// GetPrinterOffsets has to run before ConvertLadderMargins, which takes the printer's own
// unprintable edge off each margin.
TEST_F(PrintTest, PrinterOffsetsAndMargins) {
  target_.paperWidth = 11906;
  target_.offsetX = 240;
  target_.offsetRight = 300;
  target_.offsetY = 200;
  target_.offsetBottom = 400;
  GetPrinterOffsets(ed());
  EXPECT_EQ(print().lngPrnOffsetLR[0], 240);
  EXPECT_EQ(print().lngPrnOffsetLR[1], 300);
  EXPECT_EQ(print().lngPrnOffsetTop, 200);
  EXPECT_EQ(print().lngPrnOffsetBottom, 400);
  print().intPL_MarginsMM = {20, 20, 20, 20};
  ConvertLadderMargins(ed());
  EXPECT_EQ(print().intPL_Left, 60);  // (1134 - 240) / 15 = 59.6
  EXPECT_EQ(print().intPL_Top, 62);   // (1134 - 200) / 15 = 62.27
  // The right and bottom edges use their own offsets: (1134 - 300) / 15 = 55.6 and (1134 - 400) /
  // 15 = 48.9, both rounded to the nearest unit.
  EXPECT_EQ(print().intPL_Right, 56);
  EXPECT_EQ(print().intPL_Buttom, 49);
  EXPECT_EQ(print().intPL_PaperLeft, 76);  // 1134 / 15 = 75.6
  EXPECT_EQ(print().intPL_PaperRight, 76);

  // Margins beyond a third of the paper are taken as that third: 69 mm
  // across an A4 sheet, 98 mm down it; the stored millimetres stay.
  print().intPL_MarginsMM = {200, 150, -5, 20};
  ConvertLadderMargins(ed());
  EXPECT_EQ(print().intPL_PaperLeft, 261);  // 69 * 56.7 / 15 = 260.8
  EXPECT_EQ(print().intPL_Top, 357);        // (98 * 56.7 - 200) / 15 = 357.1
  // A negative margin, here -5 mm, counts as zero.
  EXPECT_EQ(print().intPL_PaperRight, 0);
  EXPECT_EQ(print().intPL_MarginsMM[0], 200);
}

TEST_F(PrintTest, ScaleFillsThePaperWidth) {
  Draw("X0 ~ (Y0)\n");
  ed().view.bln3D = true;
  ed().view.blnFlagComment = false;
  print().intPL_PaperLeft = 76;
  print().intPL_PaperRight = 76;
  SetLadderPrintScale(ed());
  const double w = CalcPrintWidth(ed());
  EXPECT_EQ(w, 96 + 643);
  // The two borders of 76 units take 152 * 15 = 2280 twips, so 9626 twips are left for 739 units:
  // about 13.03 twips a unit, a print scale of about 0.87.
  EXPECT_FLOAT_EQ(printRun().sngTwips, float((11906.0 - 15 * 152) / w));
  EXPECT_FLOAT_EQ(print().sngPrintScale, printRun().sngTwips / 15.0f);
}

TEST_F(PrintTest, RowsPerPageFollowTheNicknameOption) {
  Draw("X0 ~ (Y0)\n");
  PaperForRows(10);
  print().dlg.chkPrintComment = 0;
  Pages();
  EXPECT_EQ(print().intRowsPerPage, 10);
  print().dlg.chkPrintComment = 1;
  Pages();
  // Nicknames make a row 55 units high instead of 31, and only whole rows count: 310 / 55 = 5.6
  // gives 5.
  EXPECT_EQ(print().intRowsPerPage, 10 * 31 / 55);
}

struct WalkCase {
  const char* name;
  const char* picture;
  int rowsPerPage;
  int cutNet;
  // Each pair is a page's first row, counted from 0, and its number of rows. The count takes in
  // the blank row after the drawing if the page has room: five drawn rows at three a page give {0,
  // 3} and {3, 3}. That blank row gets no page of its own.
  PageList pages;
};

TEST_F(PrintTest, PageWalks) {
  const WalkCase cases[] = {
      {"empty program: one page", "", 3, 0, {{0, 1}}},
      {"a network longer than a page is cut", "X0 ~ (Y0)\n|X1\n|X2\n|X3\n|X4\n", 3, 0, {{0, 3}, {3, 3}}},
      {"the cut-net option makes no difference to it", "X0 ~ (Y0)\n|X1\n|X2\n|X3\n|X4\n", 3, 1, {{0, 3}, {3, 3}}},
      {"a network moves whole to the next page", "X0 ~ (Y0)\nX1 ~ (Y1)\n|X2\n|X3\nX4 ~ (Y4)\n", 3, 0,
       {{0, 1}, {1, 3}, {4, 2}}},
      {"with cut-net every page but the last is full", "X0 ~ (Y0)\nX1 ~ (Y1)\n|X2\n|X3\nX4 ~ (Y4)\n", 3, 1,
       {{0, 3}, {3, 3}}},
      {"empty rows at a page start are skipped", "X0 ~ (Y0)\nX1 ~ (Y1)\n\n\nX4 ~ (Y4)\nX5 ~ (Y5)\n", 2, 1,
       {{0, 2}, {4, 2}}},
      {"a jump-tag row at a page start is skipped", "X0 ~ (Y0)\nX1 ~ >J:1\nj:1 ~ (Y1)\nX3 ~ (Y3)\n", 2, 1,
       {{0, 2}, {3, 2}}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each case keeps rows and options of the case before out of it. The forward
    // and the print target are tied to the editor, so both are set up again.
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    ed().printRun.objPrintTarget = &target_;
    Draw(QString::fromUtf8(c.picture));
    PaperForRows(c.rowsPerPage);
    print().dlg.chkCutNet = static_cast<int16_t>(c.cutNet);
    EXPECT_EQ(Pages(), c.pages);
    EXPECT_EQ(print().intRowsPerPage, c.rowsPerPage);
    EXPECT_EQ(print().intTotalPages, static_cast<int>(c.pages.size()));
    EXPECT_EQ(print().intPrintPageCount, static_cast<int>(c.pages.size()));
  }
}

TEST_F(PrintTest, MarginsWithoutRoomStillPrintEveryRowOnce) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)\n");
  PaperForRows(0);
  print().intPL_Top = 400;  // far more than the page holds
  SetLadderPrintRange(ed());
  CountLadderPages(ed());
  BuildLadderPageTable(ed());
  // The count never drops below one row, since a page walk with zero rows a page could not
  // advance.
  EXPECT_EQ(print().intRowsPerPage, 1);
  // This must hold before the loop indexes the page table.
  ASSERT_EQ(print().intPrintPageCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(print().udtPrintPages[size_t(i)].firstRow, i);
    EXPECT_EQ(print().udtPrintPages[size_t(i)].rows, 1);
  }
}

TEST_F(PrintTest, AMarkRangeIsPaginatedFromItsFirstRowAndKeepsItsLastRow) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)\nX3 ~ (Y3)\nX4 ~ (Y4)\nX5 ~ (Y5)\n");
  PaperForRows(2);
  ed().ladder.blnLineMark = true;
  ed().ladder.intMarkRowFrom = 2;
  // The end row is inclusive: rows 2 to 4 are three rows, so two pages at two rows each.
  ed().ladder.intMarkRowTo = 4;
  // Option 2 selects the marked area as the print range.
  print().dlg.optPrintRange = 2;
  // Rows 2, 3 on page 1 and the range's last row, 4, alone on page 2.
  EXPECT_EQ(Pages(), (PageList{{2, 2}, {4, 1}}));
  EXPECT_EQ(print().intTotalPages, 2);
}

}  // namespace
