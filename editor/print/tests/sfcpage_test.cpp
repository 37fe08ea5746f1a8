// The SFC chart printout: settings, page layout, the pages on the
// recording target (rows, title, footer, cancel) and a PDF file through the
// printer's target.
#include "editor/ladderview/printrunstate.h"
#include "editor/print/sfcpage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/core/editor.h"
#include "editor/core/tests/test_app.h"
#include "editor/print/printerpage.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/print/tests/recordingprinttarget.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcstate.h"

namespace {

// Gives each test its own editor and recording printer. The order matters: Chart sets the size and
// cells, then Layout loads the print settings and lets SetZoom2 work out rows per page and page
// count from them. A test that changes the chart or a setting afterwards has to call SetZoom2
// again before it reads the layout or prints.
class SfcPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    // A printer without unprintable borders.
    printer.offsetX = printer.offsetY = printer.offsetRight = printer.offsetBottom = 0;
    ed.sfc.intCharH = 16;
    ed.sfc.print.strSfcTitle = QStringLiteral("PUMP.PLC");
  }
  // rows x cols chart: a state in every cell of column 0 numbered 100 + row.
  void Chart(int rows, int cols) {
    // Clearing first lets a test call Chart twice without states of the earlier chart staying
    // behind.
    ClearSfcChart(ed.sfc);
    ed.sfc.intSfcRows = static_cast<int16_t>(rows);
    ed.sfc.intSfcCols = static_cast<int16_t>(cols);
    for (int r = 0; r < rows; ++r) {
      // Cell takes the column first, then the row.
      ed.sfc.Cell(0, r).Kind = kSfcState;
      ed.sfc.Cell(0, r).StateNo = static_cast<int16_t>(100 + r);
      ed.sfc.Cell(0, r).Linked = -1;
    }
  }
  void Layout() {
    LoadSfcPrintSettings(ed, printer);
    SetZoom2(ed, printer);
    ed.printRun.objPrintTarget = &printer;
  }
  // Takes a page rather than a sheet number, so that it can also read current, which Texts does
  // not reach before NewPage or EndDoc.
  QStringList PageTexts(const RecordingPrintTarget::Page& page) {
    QStringList out;
    for (const auto& op : page)
      if (op.kind == RecordingPrintTarget::Kind::Text) out << op.text;
    return out;
  }

  Editor ed;
  RecordingPrintTarget printer;
};

TEST_F(SfcPrintTest, DefaultSettings) {
  Chart(1, 1);
  LoadSfcPrintSettings(ed, printer);
  const SfcPrintLayout& l = ed.sfc.print;
  EXPECT_EQ(l.intSfcMarginLeft, 76) << "20 mm: 20 x 56.7 / 15 = 75.6";
  EXPECT_EQ(l.intSfcMarginTop, 76);
  EXPECT_EQ(l.intSfcMarginRight, 76);
  EXPECT_EQ(l.intSfcMarginBottom, 76);
  EXPECT_EQ(l.intSfcOrientation, 1);
  EXPECT_EQ(ed.print.intOrientation, 1);
  EXPECT_EQ(l.intSfcRowsPerPage, 40);
}

TEST_F(SfcPrintTest, FortyOneRowsMakeTwoPagesAndPageTwoHasTheLastRow) {
  Chart(41, 1);
  Layout();
  EXPECT_EQ(ed.sfc.print.intRowPerPage, 40);
  EXPECT_EQ(ed.sfc.print.intPages, 2);
  EXPECT_EQ(ed.sfc.print.intPrintPages, 2);
  ASSERT_EQ(PrintSfcAll(ed, printer), 2);
  // A page still in current reaches sheets only through EndDoc, so the sheets are counted after
  // it.
  printer.EndDoc();
  ASSERT_EQ(printer.sheets.size(), 2u);
  const QStringList one = PageTexts(printer.sheets[0]);
  const QStringList two = PageTexts(printer.sheets[1]);
  EXPECT_EQ(one.first(), QStringLiteral("PUMP.PLC"));
  // The pattern picks out the state labels, leaving the title and the footer out of the count.
  EXPECT_EQ(one.filter(QRegularExpression(QStringLiteral("^S\\d+$"))).size(), 40);
  EXPECT_EQ(one.last(), QStringLiteral("1 / 2"));
  // The 41st row has index 40, so its state is 100 + 40 = S140, alone between title and footer.
  EXPECT_EQ(two, (QStringList{"PUMP.PLC", "S140", "2 / 2"}));
  EXPECT_EQ(ed.sfc.print.intDrawTarget, 1);
}

TEST_F(SfcPrintTest, FooterOfPageThreeOfSeven) {
  Chart(160, 1);
  ed.sfc.print.intSfcMarginLeft = 0;
  LoadSfcPrintSettings(ed, printer);
  // Has to be set before SetZoom2, which turns it into intRowPerPage and the page count.
  ed.sfc.print.intSfcRowsPerPage = 25;
  SetZoom2(ed, printer);
  ed.printRun.objPrintTarget = &printer;
  EXPECT_EQ(ed.sfc.print.intRowPerPage, 25);
  // 160 rows at 25 a page are 6.4 pages, so the seventh is only partly filled.
  ASSERT_EQ(ed.sfc.print.intPages, 7);
  ASSERT_TRUE(PrintSfcOne(ed, printer, 3));
  // PrintSfcOne leaves the page in current, as nothing here ends the page or the document.
  const QStringList texts = PageTexts(printer.current);
  EXPECT_EQ(texts.last(), QStringLiteral("3 / 7"));
  // Page 3 starts after 2 x 25 rows, at row index 50: S150 is its first state and S149 the last
  // one of page 2.
  EXPECT_TRUE(texts.contains(QStringLiteral("S150")));
  EXPECT_FALSE(texts.contains(QStringLiteral("S149")));
  EXPECT_FALSE(PrintSfcOne(ed, printer, 8)) << "no such page";
}

TEST_F(SfcPrintTest, AChartWithoutRowsHasNoPages) {
  Chart(0, 0);
  Layout();
  EXPECT_EQ(ed.sfc.print.intPages, 0);
  EXPECT_FALSE(PrintSfcOne(ed, printer, 1));
  EXPECT_TRUE(printer.current.empty());
}

TEST_F(SfcPrintTest, AWideChartIsScaledToTheWidthAndTakesMoreRows) {
  Chart(5, 1);
  Layout();
  const int unscaled = ed.sfc.print.intRowPerPage;
  EXPECT_FLOAT_EQ(ed.sfc.print.sngFitZoom, 1.0f);
  // 13 used columns and the spare one: 14 x 85 x 15 twips, nearly twice
  // the printable width of 9626 twips: nearly twice the rows.
  Chart(5, 13);
  SetZoom2(ed, printer);
  // The width is A4 less both margins: 11906 - 2 x 76 x 15 = 9626 twips, the printer having no
  // borders here. Over 17850 twips of chart that is a factor of about 0.539.
  EXPECT_NEAR(ed.sfc.print.sngFitZoom, 9626.0 / (14 * 85 * 15), 1e-4);
  // 11 rows / 0.539 is about 20.4, and only whole rows count.
  EXPECT_EQ(ed.sfc.print.intRowPerPage, 20);
  EXPECT_EQ(unscaled, 11);
  // The target font follows the scale: (4 x 0.45 + 1) / 5 of the printer's
  // in a preview at 0.45 with a fit factor of 1.
  Chart(5, 1);
  SetZoom2(ed, printer);
  ed.printRun.sngZoom = 0.45f;
  ASSERT_TRUE(PrintSfcOne(ed, printer, 1));
  // (4 x 0.45 + 1) / 5 is 0.56, so a 9 point font comes out at 5.04. The first op is enough, since
  // Add stamps the size on each drawing.
  EXPECT_NEAR(printer.current.front().size, 9.0 * 0.56, 1e-4);
  ed.printRun.sngZoom = 1.0f;
}

TEST_F(SfcPrintTest, CancelEndsThePageAfterTheRowWithoutFooter) {
  Chart(30, 1);
  Layout();
  // The user clicks Cancel while the third row (the state S102) is drawn,
  // which asks the run to stop as the print dialog's Cancel button does.
  printer.onDraw = [&](const RecordingPrintTarget::Op& op) {
    if (op.kind == RecordingPrintTarget::Kind::Text && op.text == u"S102") ed.printRun.blnPrintCancel = true;
  };
  EXPECT_FALSE(PrintSfcOne(ed, printer, 1));
  printer.onDraw = nullptr;
  const QStringList texts = PageTexts(printer.current);
  // The flag is raised from inside the drawing of S102, so that text is already kept; S103 and the
  // page number must be missing.
  EXPECT_EQ(texts, (QStringList{"PUMP.PLC", "S100", "S101", "S102"}));
  // The draw target has to be back at 1 after a cancelled page just as after a full printout.
  EXPECT_EQ(ed.sfc.print.intDrawTarget, 1);
  ed.printRun.blnPrintCancel = false;
}

TEST_F(SfcPrintTest, PdfFileHasThePageCount) {
  Chart(41, 3);
  // Declared before the printer so that it is destroyed after it: the directory is removed only
  // once the printer is done with the file.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.pdf"));
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  PrinterPrintTarget target(pdf);
  LoadSfcPrintSettings(ed, target);
  SetZoom2(ed, target);
  ed.printRun.objPrintTarget = &target;
  EXPECT_EQ(PrintSfcAll(ed, target), 2);
  target.EndDoc();
  // The target is a local of this test while ed lives on in the fixture, so the pointer must not
  // outlast it.
  ed.printRun.objPrintTarget = nullptr;
  ASSERT_FALSE(target.Failed());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Latin-1 maps each byte to one character, so the binary parts of the PDF cannot upset the
  // search.
  const QString text = QString::fromLatin1(f.readAll());
  // The lookahead leaves out the /Pages nodes of the page tree, which would otherwise be counted
  // as pages.
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
}

}  // namespace
