// Printing as the user reaches it: File > Print in the main window opens the
// print dialog, whose Print writes the ladder to the program's printer (a
// PDF file here); File > Printer Setup hands the printer dialog's choice to
// the program's printer.
#include <QCheckBox>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "editor/core/restext.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "platform/dialogs.h"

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
  auto* printing = dynamic_cast<ProgramPrinting*>(ed_->roles.print);
  ASSERT_NE(printing, nullptr) << "the main window answers the print role";
  printing->installedPrinters = [] { return QStringList(); };

  // Printer Setup without an installed printer refuses.
  Click("mnuFilePrinterSetup");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, GetResText(8465));

  dialogs::ScriptedProvider files;
  files.saveAnswers.push_back(dir.filePath(QStringLiteral("ladder.pdf")));
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());
  Click("mnuFilePrint");
  frmPrintSetting3* dialog = printing->PrintDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->fraRange->title(), GetResText(6230) + QStringLiteral("1") + GetResText(6231));
  dialog->chkPrintComment->setChecked(true);
  dialog->cmdPrint->click();
  EXPECT_EQ(PdfPageObjects(dir.filePath(QStringLiteral("ladder.pdf"))), 1);
  EXPECT_EQ(ed_->view.blnFlagComment, 0) << "the ladder window keeps its own rows";
  EXPECT_EQ(ed_->view.intRowHeight, 31);
  EXPECT_EQ(boxes_.boxes.size(), 1);
}

}  // namespace
