// The ladder printed to PDF files through QPrinter, the printer dialog's
// choice, and the print dialog driven as a user does.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "editor/ladderview/printrunstate.h"
#include "editor/print/printerpage.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/core/restext.h"
#include "editor/print/tests/printfixture.h"
#include "platform/vb.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"

namespace {


class PrintPdfTest : public PrintTest {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    PrintTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
  }
  QString PdfPath(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void PagesOfRows(int networks) {
    QString picture;
    for (int i = 0; i < networks; ++i) picture += QStringLiteral("X%1 /X%2 ~ (Y%1)\n").arg(i % 64).arg((i + 1) % 64);
    Draw(picture);
  }
  QTemporaryDir dir_;
};

TEST_F(PrintPdfTest, TheLadderPrintsToAPdfFileWithItsPageCount) {
  PagesOfRows(120);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(PdfPath("ladder.pdf"));
  PrinterPrintTarget target(printer);
  printRun().objPrintTarget = &target;
  print().dlg.optPrintRange = 1;
  SetLadderPrintRange(ed());
  PrintLadder(ed());
  printRun().objPrintTarget = nullptr;
  const int pages = print().intPrintPageCount;
  EXPECT_GT(pages, 1);
  EXPECT_EQ(PdfPages(PdfPath("ladder.pdf")), pages);
}

TEST_F(PrintPdfTest, EmptySheetsAndCopiesReachThePdf) {
  struct Case {
    const char* file;
    int copies;
    int evenOdd;
    bool reverse;
  };
  const Case cases[] = {
      {"even.pdf", 1, 2, false},  // the even pages, and an empty sheet after an odd last page
      {"even_rev.pdf", 1, 2, true},
      {"copies.pdf", 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    PagesOfRows(120);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PdfPath(c.file));
    PrinterPrintTarget target(printer);
    printRun().objPrintTarget = &target;
    print().dlg.optPrintRange = 1;
    print().dlg.vsbCopies = static_cast<int16_t>(c.copies);
    print().dlg.optEvnOdd = static_cast<int16_t>(c.evenOdd);
    print().dlg.chkReverseEven = vb::Bool(c.reverse);
    SetLadderPrintRange(ed());
    PrintLadder(ed());
    printRun().objPrintTarget = nullptr;
    const int n = print().intPrintPageCount;
    ASSERT_GT(n, 1);
    const int expected = c.evenOdd == 2 ? n / 2 + (n % 2) : n * c.copies;
    EXPECT_EQ(PdfPages(PdfPath(c.file)), expected) << "pages " << n;
  }
}

TEST_F(PrintPdfTest, ThePrinterDialogsChoiceBecomesTheProgramsPrinter) {
  QPrinter program(QPrinter::HighResolution);
  program.setOutputFormat(QPrinter::PdfFormat);
  dialogs::PrinterChoice choice;
  choice.printerName = QStringLiteral("Office");
  choice.landscape = true;
  choice.color = false;
  choice.paperSizeId = QPageSize::A3;
  choice.duplex = QPrinter::DuplexLongSide;
  // A name that no installed printer has leaves the printer as it is and
  // still takes the settings.
  ApplyPrinterChoice(program, choice, {QStringLiteral("office"), QStringLiteral("Lab")});
  EXPECT_EQ(program.outputFormat(), QPrinter::PdfFormat);
  EXPECT_EQ(program.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(program.colorMode(), QPrinter::GrayScale);
  EXPECT_EQ(program.pageLayout().pageSize().id(), QPageSize::A3);
  choice.outputFile = PdfPath("chosen.pdf");
  ApplyPrinterChoice(program, choice, {});
  EXPECT_EQ(program.outputFileName(), PdfPath("chosen.pdf"));
}

TEST_F(PrintPdfTest, ThePrintDialogPrintsTheChosenPagesToThePdf) {
  PagesOfRows(120);
  dialogs::ScriptedProvider provider;
  dialogs::PrinterChoice choice;
  choice.outputFile = PdfPath("dialog.pdf");
  provider.printerAnswers.push_back(choice);
  ProgramPrinting printing(ed(), nullptr);
  printing.installedPrinters = [] { return QStringList(); };
  EXPECT_FALSE(printing.HasPrinter());
  printing.ShowPrinterDialog();
  EXPECT_EQ(printing.Printer().outputFileName(), PdfPath("dialog.pdf"));
  printing.ShowPrintDialog();
  frmPrintSetting3* dlg = PrintDialogWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(dlg->fraRange->title().startsWith(GetResText(kTextPrintRangeTotal)));
  const int total = print().intTotalPages;
  ASSERT_GE(total, 3);
  dlg->optPrintRange[3]->click();
  dlg->txtPageFrom->setText(QStringLiteral("2"));
  dlg->txtPageTo->setText(QStringLiteral("3"));
  dlg->vsbCopies->setValue(2);
  dlg->cmdPrint->click();
  EXPECT_EQ(PdfPages(PdfPath("dialog.pdf")), 4);
  EXPECT_FALSE(print().blnPrinting);
  EXPECT_EQ(dlg->cmdCancel->text(), GetResText(kTextExit));
  dlg->cmdCancel->click();
  EXPECT_FALSE(dlg->isVisible());
}

}  // namespace

namespace {

TEST_F(PrintPdfTest, WithoutAPrinterThePrintoutGoesToAPdfFileTheUserNames) {
  PagesOfRows(10);
  dialogs::ScriptedProvider provider;
  provider.saveAnswers.push_back(PdfPath("named.pdf"));
  ProgramPrinting printing(ed(), nullptr);
  printing.installedPrinters = [] { return QStringList(); };
  printing.Printer().setOutputFormat(QPrinter::PdfFormat);
  printing.Printer().setOutputFileName(QString());
  printing.ShowPrintDialog();
  PrintDialogWindow()->cmdPrint->click();
  EXPECT_EQ(provider.fileRequests.size(), 1);
  EXPECT_EQ(PdfPages(PdfPath("named.pdf")), print().intPrintPageCount);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // A file that can not be written is reported, not taken for a printout.
  printing.Printer().setOutputFileName(dir_.filePath(QStringLiteral("missing/folder/out.pdf")));
  PrintDialogWindow()->cmdPrint->click();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.contains(QStringLiteral("missing/folder/out.pdf")));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("missing/folder/out.pdf"))));
}

}  // namespace

namespace {

// Answers the printer dialog from a list and keeps what each opening was
// given to start from.
class PrinterDialogScript : public dialogs::ScriptedProvider {
 public:
  std::optional<dialogs::PrinterChoice> ChoosePrinter(const dialogs::PrinterChoice& initial) override {
    shownWith.push_back(initial);
    return dialogs::ScriptedProvider::ChoosePrinter(initial);
  }
  std::vector<dialogs::PrinterChoice> shownWith;
};

TEST_F(PrintPdfTest, ThePrinterDialogOpensWithTheLastChoiceAndCancelChangesNothing) {
  PrinterDialogScript script;
  dialogs::PrinterChoice first;
  first.printerName = QStringLiteral("Lab");
  first.landscape = true;
  script.printerAnswers.push_back(first);
  script.printerAnswers.push_back(std::nullopt);
  ProgramPrinting printing(ed(), nullptr);
  printing.installedPrinters = [] { return QStringList{QStringLiteral("Office"), QStringLiteral("Lab")}; };
  EXPECT_TRUE(printing.HasPrinter());
  printing.ShowPrinterDialog();
  EXPECT_EQ(printing.Printer().pageLayout().orientation(), QPageLayout::Landscape);
  printing.ShowPrinterDialog();  // cancelled
  ASSERT_EQ(script.shownWith.size(), 2u);
  EXPECT_EQ(script.shownWith[1].printerName, QStringLiteral("Lab"));
  EXPECT_TRUE(script.shownWith[1].landscape);
  EXPECT_EQ(printing.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace

namespace {

bool Dark(const QImage& page, int x, int y) {
  return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 128;
}

// Any ink at all, however faint (a tick mark, the grey edge of a line).
bool Inked(const QImage& page, int x, int y) {
  return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 240;
}

// The dark and the faintly inked pixels of one column of the page, from y0
// to y1: the column's profile across a line.
QString Column(const QImage& page, int x, int y0, int y1) {
  QString profile;
  for (int y = y0; y <= y1; ++y) profile += Dark(page, x, y) ? u'#' : Inked(page, x, y) ? u'+' : u'.';
  return profile;
}

QString Row(const QImage& page, int y, int x0, int x1) {
  QString profile;
  for (int x = x0; x <= x1; ++x) profile += Dark(page, x, y) ? u'#' : Inked(page, x, y) ? u'+' : u'.';
  return profile;
}

// The ladder's lines on paper are shapes, not images: a rung runs on from
// cell to cell and a branch line from row to row without a tick or a gap at
// the seams, as a PDF viewer shows the page at 150 and at 600 dpi, in the
// flat and in the 3D look.
TEST_F(PrintPdfTest, RungsAndBranchLinesAreContinuousOnThePage) {
  Draw(QStringLiteral("X0 X1 X2 ~ (Y0)\nX3 X4 |.\nX5 - |.\nX6 /X7 ~ (Y1)\n"));
  const QString render = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  struct Case {
    bool look3D;
    int dpi;
  };
  const Case cases[] = {{false, 150}, {false, 600}, {true, 150}, {true, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 at %2 dpi").arg(c.look3D ? u"3D" : u"flat").arg(c.dpi).toStdString());
    const QString pdf = PdfPath(c.look3D ? "lines3d.pdf" : "lines.pdf");
    if (!QFile::exists(pdf)) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      PrinterPrintTarget target(printer);
      printRun().objPrintTarget = &target;
      print().dlg.optPrintRange = 1;
      print().dlg.chkPrint3D = c.look3D ? 1 : 0;
      SetLadderPrintRange(ed());
      PrintLadder(ed());
      printRun().objPrintTarget = nullptr;
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_FALSE(bytes.contains("/Subtype /Image")) << "the ladder's pictures went into the PDF as images";

    if (render.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QString png = PdfPath("lines");
    QProcess run;
    // The top of the first page, five inches of it, across the page's width.
    run.start(render, {QStringLiteral("-r"), QString::number(c.dpi), QStringLiteral("-H"), QString::number(5 * c.dpi),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                       QStringLiteral("-l"), QStringLiteral("1"), pdf, png});
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Pixels of the page a pixel of 150 dpi.
    const int k = c.dpi / 150;

    // The first rung: its row of pixels in the middle of the page, then the
    // dark stretch along it from the last contact to the coil.
    const int mid = page.width() / 2;
    int rung = -1;
    for (int y = 0; y < page.height() / 2 && rung < 0; ++y)
      if (Dark(page, mid, y)) rung = y;
    ASSERT_GE(rung, 0);
    int left = mid, right = mid;
    while (Dark(page, left - 1, rung)) --left;
    while (Dark(page, right + 1, rung)) ++right;
    ASSERT_GT(right - left, page.width() / 4);
    // Every column of the stretch crosses the rung alike: no tick above or
    // below it and no lighter seam in it.
    const QString across = Column(page, mid, rung - 4 * k, rung + 4 * k);
    for (int x = left + 6 * k; x <= right - 6 * k; ++x)
      ASSERT_EQ(Column(page, x, rung - 4 * k, rung + 4 * k).toStdString(), across.toStdString())
          << "column " << x << " of " << left << ".." << right;

    // The branch line: the longest vertical line below the first rung left
    // of the stretch (the bus bar aside); the second rung ends at it.
    int branch = -1, longest = 0;
    for (int x = page.width() / 5; x < left; ++x) {
      int run = 0;
      while (Dark(page, x, rung + 3 * k + run)) ++run;
      if (run > longest) longest = run, branch = x;
    }
    ASSERT_GT(branch, 0);
    int second = -1;
    for (int y = rung + 6 * k; y < page.height() / 2 && second < 0; ++y)
      if (Dark(page, branch - 6 * k, y)) second = y;
    ASSERT_GT(second, rung);
    const int pitch = second - rung;
    const QString line = Row(page, rung + pitch / 2, branch - 4 * k, branch + 4 * k);
    EXPECT_TRUE(line.contains(u'#'));
    // The rows the rungs take above their dark line: the 3D look's groove.
    const int above = (c.look3D ? 5 : 1) * k;
    for (int y = rung + 3 * k; y <= rung + 2 * pitch - above; ++y) {
      if (y >= second - above - k && y <= second + 2 * k) continue;  // the second rung joins it
      ASSERT_EQ(Row(page, y, branch - 4 * k, branch + 4 * k).toStdString(), line.toStdString())
          << "row " << y << " between " << rung << " and " << rung + 2 * pitch;
    }
  }
}

}  // namespace
