// Printing as the user reaches it: File > Print in the main window opens the
// print dialog, whose Print writes the ladder to the program's printer (a
// PDF file here); File > Printer Setup hands the printer dialog's choice to
// the program's printer.
#include <QCheckBox>
#include <QFile>
#include <QTabBar>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "editor/print/tests/printdialogwindow.h"
#include "platform/dialogs.h"
#include "platform/tests/scriptedprovider.h"

namespace {

int PdfPageObjects(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(
      QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

using MainPrintTest = MainFixture<>;

TEST_F(MainPrintTest, FilePrintOpensThePrintDialogAndPrintsThePdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);

  // Printer Setup without an installed printer refuses.
  Click("mnuFilePrinterSetup");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextErrorNoPrinter));

  dialogs::ScriptedProvider files;
  files.saveAnswers.push_back(dir.filePath(QStringLiteral("ladder.pdf")));
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());
  Click("mnuFilePrint");
  frmPrintSetting3* dialog = PrintDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->fraRange->title(), GetResText(kTextPrintRangeTotal) + QStringLiteral("1") + GetResText(kTextPages));
  dialog->chkPrintComment->setChecked(true);
  dialog->cmdPrint->click();
  EXPECT_EQ(PdfPageObjects(dir.filePath(QStringLiteral("ladder.pdf"))), 1);
  EXPECT_FALSE(ed_->view.blnFlagComment) << "the ladder window keeps its own rows";
  EXPECT_EQ(ed_->view.intRowHeight, 31);
  EXPECT_EQ(boxes_.boxes.size(), 1);
}


// Without a printer every print job asks for its PDF file, from every tab of
// the print dialog, starting in the project's folder with the project's
// name; a file that exists is replaced only when the user says so.
TEST_F(MainPrintTest, EveryPrintWithoutAPrinterAsksForItsFileAndNeverReplacesOneSilently) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ShowLadderWindow();
  Draw(QStringLiteral("X0 /X1 ~ (Y0)\nX2 ~ (T0 K100)\nT0 ~ [MOV K10 D0]\n"));
  ed_->doc.strProjectFile = dir.filePath(QStringLiteral("conveyor.PLC"));
  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());

  const QString ladder = dir.filePath(QStringLiteral("conveyor.pdf"));
  dialogs::ScriptedProvider files;
  files.saveAnswers = {ladder, ladder, dir.filePath(QStringLiteral("title.pdf")),
                       dir.filePath(QStringLiteral("resources.pdf")), dir.filePath(QStringLiteral("crossref.pdf"))};
  boxes_.Answer(msgbox::No);  // keep the ladder's file
  Click("mnuFilePrint");
  frmPrintSetting3* dialog = PrintDialogWindow();
  ASSERT_NE(dialog, nullptr);
  dialog->cmdPrint->click();
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].initialDir, dir.path());
  EXPECT_EQ(files.fileRequests[0].fileName, QStringLiteral("conveyor.pdf"));
  ASSERT_EQ(PdfPageObjects(ladder), 1);
  QFile kept(ladder);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const QByteArray ladderBytes = kept.readAll();
  kept.close();

  struct Case {
    int tab;
    const char* file;
  } cases[] = {{1, "title.pdf"}, {2, "resources.pdf"}, {3, "crossref.pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dialog->SSTab1->setCurrentIndex(c.tab);
    dialog->cmdPrint->click();
    EXPECT_GE(PdfPageObjects(dir.filePath(QString::fromLatin1(c.file))), 1);
  }
  // Ladder once, title twice (the existing file refused), then one a tab.
  EXPECT_EQ(files.fileRequests.size(), 5);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, ladder + GetResText(kTextFileExistsReplace));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), ladderBytes) << "the ladder's PDF is not replaced";
}

}  // namespace
