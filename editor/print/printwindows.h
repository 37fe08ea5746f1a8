// The print windows of the program: the program's printer, the printer
// dialog that chooses it, and the print dialog from which the ladder is
// printed. The main window owns them and calls them directly.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "editor/print/printpreview.h"
#include "editor/print/printsettings.h"
#include "platform/dialogs.h"

struct Editor;
class CrossRefWindows;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;
class QSpinBox;
class QTabBar;
class frmPrintSetting3;
class frmPrintTitle;

// Makes the printer the user chose the program's printer: the printer of
// that exact name when it is installed (else the printer stays), a PDF file
// when the dialog printed to one, and the colour mode, orientation, print
// quality, paper size and duplex mode of the choice.
void ApplyPrinterChoice(QPrinter& program, const dialogs::PrinterChoice& choice, const QStringList& installed);

// Asks for the PDF file of a print job: the save dialog starts in the
// project's folder with the project's name, and an existing file is
// replaced only after the user agreed. nullopt when the user gave none.
std::optional<QString> AskPrintoutFile(const Editor& ed);

class ProgramPrinting {
 public:
  ProgramPrinting(Editor& ed, QWidget* owner);
  ~ProgramPrinting();

  // The print dialog, modeless.
  void ShowPrintDialog();
  // Edit Title Page: the title dialog, modal, loaded anew from the
  // project's texts.
  void ShowCoverPageDialog();
  // The system's printer dialog.
  void ShowPrinterDialog();
  // Whether the system has a printer (dialogs::Provider::InstalledPrinters).
  bool HasPrinter();

  // The printer every printout uses, chosen by the printer dialog. It is
  // made when first needed (not when the main window is built: asking the
  // print system for its printers takes time): a PDF file when no printer
  // is installed.
  QPrinter& Printer() const;
  // The title dialog, loaded (hidden) when a printout needs its fields.
  frmPrintTitle& TitleDialog();
  // Readies the printer for one print job. Without a printer (PDF) the job
  // asks for its file (AskPrintoutFile), unless the printer dialog has
  // just named one that no job has used yet; false when the user gave none.
  bool ReadyPrinter();
  // The message when the printer refused to start a job (names the file or
  // the printer).
  QString FailedStartText() const;
  // The SFC chart's print preview (the chart window's command): kind 5
  // with the stored SFC layout, the preview window modal.
  void SfcPrintPreview();
  // The print preview of one printout kind (kPrintCrossRef, kPrintSfc, ...)
  // with its stored layout, modal.
  void KindPrintPreview(int16_t kind);
  // Prints every page of one printout kind on the program's printer, as the
  // print dialog's Print does with the range "All".
  void PrintKindNow(int16_t kind);
  // The cross reference windows: a cross reference printout prints the list
  // as their window shows it while it is open. Set by their owner.
  const CrossRefWindows* crossRefWindows = nullptr;

 private:
  Editor& ed_;
  QWidget* owner_;
  mutable std::unique_ptr<QPrinter> printer_;
  // The choice the printer dialog returned last: the next opening starts
  // from it (at first, the printer the program was given).
  mutable dialogs::PrinterChoice record_;
  // The PDF file the last print job went to.
  QString printedFile_;
  QPointer<frmPrintSetting3> dialog_;
  QPointer<frmPrintTitle> title_;
};

// The print dialog: one tab per printout kind (ladder, title page, used
// resource list, cross reference list, SFC chart), the page range, odd and
// even pages, copies, orientation and margins, and the commands to print,
// to preview and to choose the printer.
class frmPrintSetting3 : public QDialog {
  Q_OBJECT
 public:
  frmPrintSetting3(Editor& ed, ProgramPrinting& printing, QWidget* parent = nullptr);

  QTabBar* SSTab1;
  QGroupBox* fraRows_PerPage;
  QGroupBox* fraRows_PerPage_Sfc;
  QSpinBox* txtRows_PerPage_Sfc;
  QGroupBox* fraDuplex;
  QGroupBox* fraOrientation;
  QRadioButton* obOrientation[2];
  QGroupBox* fraMargins;
  QSpinBox* txtMargin[4];  // left, top, right, bottom (mm)
  QLabel* lblMargin[4];
  QPushButton* cmdPreview;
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
  QLabel* lblRows_PerPage_Sfc;
  QLabel* lblPageTo;
  QLabel* lblPage;
  QGroupBox* fraCopys;

  // Runs each time the dialog opens: the settings read again, the tab of
  // the kind last used, range "All", every page, one copy.
  void Opening();
  // The selected tab's kind: its controls, margins and page count.
  void TabSetup();
  // Copies the controls into the print options and counts the pages of
  // the current kind.
  void RecountPages();
  void CheckPageRange();
  void cmdPrint_Click();
  // Selects the kind's tab and prints all its pages.
  void PrintEveryPageOf(int16_t kind);
  void cmdPreview_Click();
  // What the preview and the print commands draw for the current kind.
  PreviewPrintout KindPrintout();
  void cmdPrintDlg_Click();
  void cmdCancel_Click();

 private:
  void ReadOptions();
  void MarginChanged(int side);
  void OrientationChanged();
  void RowsChanged();
  // The list kinds print page by page, a document a copy.
  void PrintListKind(const PreviewPrintout& printout, int16_t pages, int16_t currentPage);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  // The tab bar's least width: every tab it shows whole.
  void FitTabs();
  // Every caption from the tables (at load and on a language switch); the
  // range frame names the page count once known, Cancel reads as printing
  // goes.
  void ApplyTexts();
  void ApplyRangeTitle();
  int rangeTotal_ = -1;  // the counted pages, -1 before the first count

  Editor& ed_;
  ProgramPrinting& printing_;
  MarginLimits limits_;
  bool filling_ = false;
  int16_t sfcPages_ = 0;
};
