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
#include <cmath>
#include <memory>

#include "editor/ladderview/printrunstate.h"
#include "editor/print/printerpage.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "editor/core/restext.h"
#include "editor/print/tests/printfixture.h"
#include "platform/vb.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "platform/tests/scriptedprovider.h"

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
  script.printers = QStringList{QStringLiteral("Office"), QStringLiteral("Lab")};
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
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // The lines are shapes; a contact's symbol is one image in the file
    // (with its mask), placed at every contact of its kind: seven normally
    // open contacts and one normally closed.
    const PdfDrawing drawing = ReadPdfDrawing(pdf);
    ASSERT_EQ(drawing.pages.size(), 1u);
    const PictureMarks marks = MarksOf(drawing.pages[0]);
    EXPECT_EQ(marks.images, 8);
    EXPECT_EQ(drawing.images, 2 * 2);
    EXPECT_GT(marks.rectangles, 0);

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

    // The rung runs on under the contacts as one shape, and each contact's
    // symbol covers it between its bars: left of the stretch, past the
    // contact's right bar, lie columns of paper across the rung.
    int bar = left;
    while (bar > 0 && Inked(page, bar - 1, rung)) --bar;
    int paper = bar;
    const QString blank(8 * k + 1, u'.');
    while (paper > 0 && Column(page, paper - 1, rung - 4 * k, rung + 4 * k) == blank) --paper;
    EXPECT_GE(bar - paper, 5 * k) << "between the bars of the contact at " << bar;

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

namespace {

// A printer's target that draws none of the ladder's pictures: the fault
// the benchmark must find.
class DrawsNoPictures : public PrinterPrintTarget {
 public:
  using PrinterPrintTarget::PrinterPrintTarget;
  void PaintPicture(lv::PictureList, int, double, double, double, double) override {}
};

// The benchmark's verdict on a printout: a printout with its pictures
// passes, one whose target drew none fails.
TEST_F(PrintPdfTest, APrintoutWithoutItsPicturesIsFoundOut) {
  PagesOfRows(120);
  for (const bool pictures : {true, false}) {
    SCOPED_TRACE(pictures ? "pictures drawn" : "no pictures drawn");
    const QString pdf = PdfPath(pictures ? "pictures.pdf" : "none.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    std::unique_ptr<PrinterPrintTarget> target =
        pictures ? std::make_unique<PrinterPrintTarget>(printer) : std::make_unique<DrawsNoPictures>(printer);
    printRun().objPrintTarget = target.get();
    print().dlg.optPrintRange = 1;
    SetLadderPrintRange(ed());
    PrintLadder(ed());
    printRun().objPrintTarget = nullptr;
    target.reset();
    const PdfDrawing drawing = ReadPdfDrawing(pdf);
    ASSERT_GT(print().intPrintPageCount, 1);
    ASSERT_EQ(int(drawing.pages.size()), print().intPrintPageCount);
    if (pictures) {
      EXPECT_EQ(LadderPrintoutFault(drawing, print().intPrintPageCount), QString());
      // Each page: its rows' contacts placed as symbols, its lines as
      // rectangles.
      for (const QByteArray& page : drawing.pages) {
        EXPECT_GT(MarksOf(page).images, 0);
        EXPECT_GT(MarksOf(page).rectangles, 0);
      }
    } else {
      EXPECT_EQ(LadderPrintoutFault(drawing, print().intPrintPageCount),
                QStringLiteral("page 1 shows none of the ladder's pictures"));
    }
    EXPECT_EQ(LadderPrintoutFault(drawing, print().intPrintPageCount + 1),
              QStringLiteral("the PDF file's pages are not the printout's"));
  }
  EXPECT_EQ(LadderPrintoutFault(ReadPdfDrawing(PdfPath("missing.pdf")), 1),
            QStringLiteral("the PDF file can not be read"));
}

// The page's pixels of an area, each inked (#) or paper (.), row by row.
QStringList Ink(const QImage& page, const QRect& area) {
  QStringList rows;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    QString row;
    for (int x = area.left(); x <= area.right(); ++x)
      row += x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 240 ? u'#' : u'.';
    rows << row;
  }
  return rows;
}

// A picture covers what lay under it, a contact's symbol as well as its
// lines, on paper as in the preview: a contact painted over by the empty
// picture leaves paper, one painted over by a line leaves the line.
TEST_F(PrintPdfTest, APicturePaintedOverAContactCoversIt) {
  const QString render = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  constexpr double kPitch = 30;  // twips a picture pixel: 1/48 inch
  const int normallyOpen = 1 + 30, normallyClosed = 2 + 30, line = 6 + 30, empty = 8 + 30;
  const auto paint = [&](PrintTarget& target) {
    target.SetPicturePitch(kPitch);
    const auto at = [&](lv::PictureList list, int index, int column) {
      target.PaintPicture(list, index, 1440 + column * 60 * kPitch, 1440, 56 * kPitch, 19 * kPitch);
    };
    at(lv::PictureList::Element3D, normallyOpen, 0);
    at(lv::PictureList::Element3D, empty, 0);
    at(lv::PictureList::Element3D, normallyClosed, 1);
    at(lv::PictureList::Element3D, line, 1);
    at(lv::PictureList::Element3D, normallyClosed, 2);  // stays
    target.EndDoc();
  };
  // The pictures' places on a page of dpi pixels an inch whose printable
  // area begins at offset.
  const auto places = [&](double dpi, QPointF offset) {
    std::vector<QRect> cells;
    for (int column = 0; column < 3; ++column) {
      const double x = (1440 + column * 60 * kPitch) / 1440.0 * dpi + offset.x(), y = dpi + offset.y();
      cells.emplace_back(QPoint(int(std::ceil(x)), int(std::ceil(y))),
                         QPoint(int(x + 56 * kPitch / 1440.0 * dpi) - 1, int(y + 19 * kPitch / 1440.0 * dpi) - 1));
    }
    return cells;
  };
  const auto check = [&](const QImage& page, const std::vector<QRect>& cells, double pixel) {
    const QStringList first = Ink(page, cells[0]);
    EXPECT_EQ(first.join(u'\n').count(u'#'), 0) << first.join(u'\n').toStdString();
    // The line: the rung's three rows (5, 6 and 7 of the picture) inked
    // from edge to edge, the rest paper.
    const QStringList second = Ink(page, cells[1]);
    const QString full(cells[1].width(), u'#'), none(cells[1].width(), u'.');
    for (int y = 0; y < second.size(); ++y) {
      const double row = (y + 0.5) / pixel;  // in picture pixels from the top
      if (row > 5.3 && row < 7.7) {
        EXPECT_EQ(second[y].toStdString(), full.toStdString()) << "row " << y;
      } else if (row < 4.7 || row > 8.3) {
        EXPECT_EQ(second[y].toStdString(), none.toStdString()) << "row " << y;
      }
    }
    // The contact left alone keeps its bars and slash.
    EXPECT_GT(Ink(page, cells[2]).join(QString()).count(u'#'), 100);
  };

  {
    SCOPED_TRACE("preview");
    QPrinter printer(QPrinter::HighResolution);
    QImage surface(1200, 800, QImage::Format_RGB32);
    surface.fill(Qt::white);
    PrinterPrintTarget target(printer, surface, 1.0);
    paint(target);
    check(surface, places(96, QPointF()), 2.0);  // 15 twips a screen pixel
  }
  const QString pdf = PdfPath("covered.pdf");
  {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    PrinterPrintTarget target(printer);
    paint(target);
  }
  if (render.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  for (const int dpi : {150, 600}) {
    SCOPED_TRACE(dpi);
    QProcess run;
    // The top left of the page, four inches by two.
    run.start(render, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-W"), QString::number(4 * dpi),
                       QStringLiteral("-H"), QString::number(2 * dpi), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, PdfPath("covered")});
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QImage page(PdfPath("covered.png"));
    ASSERT_FALSE(page.isNull());
    check(page, places(dpi, QPointF()), dpi * kPitch / 1440.0);
  }
}

}  // namespace
