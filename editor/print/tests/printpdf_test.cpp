// The ladder printed to PDF files through QPrinter, the printer dialog's
// choice, and the print dialog driven as a user does.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include "editor/ladderview/printrunstate.h"
#include "editor/print/printerpage.h"
#include "editor/print/printwindows.h"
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
  EXPECT_EQ(target.Sheets(), pages);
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
  frmPrintSetting3* dlg = printing.PrintDialog();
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
  printing.PrintDialog()->cmdPrint->click();
  EXPECT_EQ(provider.fileRequests.size(), 1);
  EXPECT_EQ(PdfPages(PdfPath("named.pdf")), print().intPrintPageCount);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // A file that can not be written is reported, not taken for a printout.
  printing.Printer().setOutputFileName(dir_.filePath(QStringLiteral("missing/folder/out.pdf")));
  printing.PrintDialog()->cmdPrint->click();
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
