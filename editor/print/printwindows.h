// The print windows of the program: the program's printer, the printer
// dialog that chooses it, and the print dialog from which the ladder is
// printed. They answer the main window's PrintWindows role.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "editor/mainwindow/roles.h"
#include "platform/dialogs.h"

struct Editor;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class frmPrintSetting3;

// Makes the printer the user chose the program's printer: the printer of
// that exact name when it is installed (else the printer stays), a PDF file
// when the dialog printed to one, and the colour mode, orientation, print
// quality, paper size and duplex mode of the choice.
void ApplyPrinterChoice(QPrinter& program, const dialogs::PrinterChoice& choice, const QStringList& installed);

class ProgramPrinting : public PrintWindows {
 public:
  ProgramPrinting(Editor& ed, QWidget* owner);
  ~ProgramPrinting() override;

  void frmPrintSetting3_Show() override;
  // The cover page has a dialog of its own, which this does not build.
  void frmPrintTitle_ShowModal() override {}
  void ShowPrinterDialog() override;
  bool HasPrinter() override;

  // The printer every printout uses, chosen by the printer dialog.
  QPrinter& Printer() { return printer_; }
  frmPrintSetting3* PrintDialog() const { return dialog_; }
  // The names of the installed printers (tests install their own).
  std::function<QStringList()> installedPrinters;

 private:
  Editor& ed_;
  QWidget* owner_;
  QPrinter printer_;
  // The choice the printer dialog returned last: the next opening starts
  // from it.
  dialogs::PrinterChoice record_;
  QPointer<frmPrintSetting3> dialog_;
};

// The print dialog: the ladder's options, the page range, odd and even
// pages, copies, and the commands to print and to choose the printer.
class frmPrintSetting3 : public QDialog {
  Q_OBJECT
 public:
  frmPrintSetting3(Editor& ed, ProgramPrinting& printing, QWidget* parent = nullptr);

  QCheckBox* chkPrint3D;
  QCheckBox* chkPrintComment;
  QCheckBox* chkCutNet;
  QGroupBox* fraRange;
  QRadioButton* optPrintRange[4];
  QLineEdit* txtPageFrom;
  QLineEdit* txtPageTo;
  QSpinBox* vsbCopies;
  QRadioButton* optEvnOdd[3];
  QCheckBox* chkReverseAll;
  QCheckBox* chkReverseOdd;
  QCheckBox* chkReverseEven;
  QPushButton* cmdPrint;
  QPushButton* cmdPrintDlg;
  QPushButton* cmdCancel;

  // Copies the controls into the print options and counts the pages.
  void RecountPages();
  void cmdPrint_Click();
  void cmdPrintDlg_Click();
  void cmdCancel_Click();

 private:
  void ReadOptions();
  void LoadSettings();
  void SaveSettings();

  Editor& ed_;
  ProgramPrinting& printing_;
};
