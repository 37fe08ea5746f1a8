// The program's printer, the printer dialog and the print dialog.
#include "editor/print/printwindows.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <optional>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/ladder.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printstate.h"
#include "editor/crossref/crossref.h"
#include "editor/crossref/crossrefpage.h"
#include "editor/crossref/crossrefwindows.h"
#include "editor/crossref/frmcrossref.h"
#include "editor/crossref/resourcelist.h"
#include "editor/crossref/resourcepage.h"
#include "editor/print/sfcpage.h"
#include "editor/print/titledialog.h"
#include "editor/print/titlepage.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcstate.h"
#include "editor/translate/stepladder.h"
#include "editor/editing/editstate.h"
#include "editor/files/document.h"
#include "platform/vb.h"
#include <QEvent>
#include <QTabBar>
#include <memory>
#include "platform/messagebox.h"
#include "platform/settings.h"

// Sets up the program's one QPrinter and runs the print dialog, which counts, previews and prints
// the five printout kinds. ReadOptions copies the boxes into ed.print.dlg, where the page code
// reads them, so it comes before any layout. KindPrintout wraps the current kind as layout,
// drawPage and printAll callbacks, used alike for counting, preview and paper; for the list kinds
// layout must run before the others. Pages are drawn on the surface in ed.printRun.objPrintTarget,
// which methods lend out and then restore or set to null. While filling_ is set, the boxes' signal
// handlers ignore changes made by code.
void ApplyPrinterChoice(QPrinter& program, const dialogs::PrinterChoice& choice, const QStringList& installed) {
  // Only a name that is installed is taken over; for an unknown one the printer keeps its present
  // name and format.
  for (const QString& name : installed) {
    if (name == choice.printerName) {
      program.setOutputFormat(QPrinter::NativeFormat);
      program.setPrinterName(name);
      break;
    }
  }
  // This follows the printer name on purpose: a chosen file must win over the native format that
  // the loop may just have set.
  if (!choice.outputFile.isEmpty()) {
    program.setOutputFormat(QPrinter::PdfFormat);
    program.setOutputFileName(choice.outputFile);
  }
  program.setColorMode(choice.color ? QPrinter::Color : QPrinter::GrayScale);
  program.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // A resolution of zero or less leaves the printer's own value, as a negative paper size does
  // below.
  if (choice.resolution > 0) program.setResolution(choice.resolution);
  if (choice.paperSizeId >= 0 && choice.paperSizeId < QPageSize::LastPageSize)
    program.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(choice.paperSizeId)));
  program.setDuplex(static_cast<QPrinter::DuplexMode>(choice.duplex));
}

ProgramPrinting::ProgramPrinting(Editor& ed, QWidget* owner)
    : ed_(ed), owner_(owner) {}

// The printer is built at the first request and kept, so references to it stay good while this
// object lives. With no printer installed it writes PDF, which ReadyPrinter tests to decide
// whether a file name is needed.
QPrinter& ProgramPrinting::Printer() const {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (dialogs::Current().InstalledPrinters().isEmpty()) printer_->setOutputFormat(QPrinter::PdfFormat);
    // The printer dialog starts from record_, so the first time it proposes this printer.
    record_.printerName = printer_->printerName();
  }
  return *printer_;
}

ProgramPrinting::~ProgramPrinting() {
  delete dialog_;
  delete title_;
}

// Built on demand; ShowCoverPageDialog deletes the dialog again after use, so title_ has to read
// as null after that for a new one to be made here.
frmPrintTitle& ProgramPrinting::TitleDialog() {
  if (!title_) title_ = new frmPrintTitle(ed_, owner_);
  return *title_;
}

void ProgramPrinting::ShowCoverPageDialog() {
  frmPrintTitle& t = TitleDialog();
  t.LoadFields();
  t.exec();
  delete title_;
}

// Call this before a print job starts; false means the user gave no file and nothing may be
// printed. If the printer dialog chose a file, the first job uses it silently and stores it in
// printedFile_; the second finds the same name there and asks.
bool ProgramPrinting::ReadyPrinter() {
  QPrinter& printer = Printer();
  if (printer.outputFormat() != QPrinter::PdfFormat) return true;
  // Without a printer each print job goes to a PDF file the user names: a
  // file the printer dialog chose serves one job, every later job asks.
  const QString given = printer.outputFileName();
  if (!given.isEmpty() && given != printedFile_) {
    printedFile_ = given;
    return true;
  }
  const std::optional<QString> path = AskPrintoutFile(ed_);
  if (!path) return false;
  printer.setOutputFileName(*path);
  printedFile_ = *path;
  return true;
}

QString ProgramPrinting::FailedStartText() const {
  const QPrinter& printer = Printer();
  const QString where =
      printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
  return QStringLiteral("The printout could not be started (%1).").arg(where);
}

// Asks for the PDF file of a printout and answers nothing when the user gives up. The proposal
// follows the project: "/work/pump.v2.abc" proposes "pump.v2.pdf" in "/work", since only the last
// extension is dropped. A project name without a folder starts in ProjectFolder.
std::optional<QString> AskPrintoutFile(const Editor& ed) {
  const QString& project = ed.doc.strProjectFile;
  const QFileInfo named(project);
  dialogs::FileRequest request;
  request.title = GetResText(kTextPrintButton);
  request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
  request.defaultExt = QStringLiteral("pdf");
  request.initialDir = project.contains(u'/') ? named.absolutePath() : ProjectFolder(ed);
  request.fileName = (project.isEmpty() ? QStringLiteral("Untitled") : named.completeBaseName()) + QStringLiteral(".pdf");
  // MayReplace asks about an existing file below, so the file dialog must not put the same
  // question first.
  request.overwritePrompt = false;
  for (;;) {
    const std::optional<QString> path = dialogs::Current().SaveFile(request);
    if (!path || path->isEmpty()) return std::nullopt;
    // An existing file is replaced only when the user says so.
    if (MayReplace(*path)) return path;
    // After a refused replacement the dialog comes back with the refused name and folder, so the
    // user only has to alter them.
    request.initialDir = QFileInfo(*path).absolutePath();
    request.fileName = QFileInfo(*path).fileName();
  }
}

void ProgramPrinting::SfcPrintPreview() { KindPrintPreview(kPrintSfc); }

// Prints a kind without showing the dialog, but through its boxes. Opening runs only while the
// dialog is hidden, because it reads the stored settings again and would throw away what the user
// has changed in an open one.
void ProgramPrinting::PrintKindNow(int16_t kind) {
  if (!dialog_) dialog_ = new frmPrintSetting3(ed_, *this, owner_);
  if (!dialog_->isVisible()) dialog_->Opening();
  dialog_->PrintEveryPageOf(kind);
}

void ProgramPrinting::KindPrintPreview(int16_t kind) {
  if (!dialog_) dialog_ = new frmPrintSetting3(ed_, *this, owner_);
  if (!dialog_->isVisible()) dialog_->Opening();
  PrintState& p = ed_.print;
  // The kind, its orientation and its margins must be in ed.print before KindPrintout, which picks
  // the callbacks by intPrintKind and whose layouts copy the margins. ConvertMargins relies on the
  // borders measured while the dialog was last set up or recounted.
  p.intPrintKind = kind;
  p.intOrientation = p.kinds[size_t(kind)].orientation;
  ConvertMargins(ed_);
  frmPrintPreview preview(ed_, *this, dialog_->KindPrintout(), owner_);
  preview.exec();
}

// A hidden dialog starts afresh from the stored settings; a visible one is only brought to the
// front with its boxes untouched.
void ProgramPrinting::ShowPrintDialog() {
  if (!dialog_) dialog_ = new frmPrintSetting3(ed_, *this, owner_);
  if (!dialog_->isVisible()) dialog_->Opening();
  dialog_->show();
  dialog_->raise();
}

void ProgramPrinting::ShowPrinterDialog() {
  // Fetched before the dialog because building the printer also fills record_, which is the
  // dialog's starting choice. If the user cancels, both record_ and the printer stay as they are.
  QPrinter& printer = Printer();
  const std::optional<dialogs::PrinterChoice> choice = dialogs::Current().ChoosePrinter(record_);
  if (!choice) return;
  record_ = *choice;
  ApplyPrinterChoice(printer, *choice, dialogs::Current().InstalledPrinters());
}

bool ProgramPrinting::HasPrinter() { return !dialogs::Current().InstalledPrinters().isEmpty(); }

// --- The print dialog ----------------------------------------------------------

namespace {

int16_t Checked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// A page box's leading number, rounded, as a 16-bit page number.
int16_t PageNumber(const QString& text) {
  // "2.5" gives 2 and "3.5" gives 4, as halves go to the even number; "40000" is held at 32767 and
  // does not wrap to a negative page.
  return static_cast<int16_t>(std::clamp<double>(vb::RoundHalfEven(vb::Val(text)), -32768, 32767));
}

// Pages 1 to pages of a list kind, a page break after each; a cancel
// stops at once.
void PrintEveryPage(PrintRunState& run, int16_t pages, const std::function<bool(int16_t)>& draw) {
  // The break after the last page leaves no empty sheet, because ending a document right after a
  // page break adds no page. A page that reports false gets no break.
  for (int16_t n = 1; n <= pages && !run.blnPrintCancel; ++n) {
    if (!draw(n)) break;
    run.objPrintTarget->NewPage();
  }
}

}  // namespace

// Builds the boxes without texts, then lets ApplyTexts label them and connects the signals last.
// No settings are read here: the boxes have no meaningful values, and the margins no limits, until
// Opening has run.
frmPrintSetting3::frmPrintSetting3(Editor& ed, ProgramPrinting& printing, QWidget* parent)
    : QDialog(parent), ed_(ed), printing_(printing) {
  setObjectName(QStringLiteral("frmPrintSetting3"));
  auto* layout = new QVBoxLayout(this);

  SSTab1 = new QTabBar(this);
  // Every tab whole, none behind scroll arrows: the dialog is as wide as
  // its tabs.
  SSTab1->setUsesScrollButtons(false);
  SSTab1->setElideMode(Qt::ElideNone);
  // The tabs are in the order of the kinds, so tab index + 1 is the kind; TabSetup and Opening
  // count on it.
  for (int i = 0; i < 5; ++i) SSTab1->addTab(QString());
  layout->addWidget(SSTab1);

  fraRows_PerPage = new QGroupBox(this);
  auto* rowsLayout = new QHBoxLayout(fraRows_PerPage);
  chkPrint3D = new QCheckBox(fraRows_PerPage);
  chkPrintComment = new QCheckBox(fraRows_PerPage);
  chkCutNet = new QCheckBox(fraRows_PerPage);
  for (QCheckBox* b : {chkPrint3D, chkPrintComment, chkCutNet}) rowsLayout->addWidget(b);
  layout->addWidget(fraRows_PerPage);

  fraRows_PerPage_Sfc = new QGroupBox(this);
  auto* sfcRows = new QHBoxLayout(fraRows_PerPage_Sfc);
  lblRows_PerPage_Sfc = new QLabel(fraRows_PerPage_Sfc);
  sfcRows->addWidget(lblRows_PerPage_Sfc);
  txtRows_PerPage_Sfc = new QSpinBox(fraRows_PerPage_Sfc);
  // ReadPrintSettings clamps the stored value to the same 20 to 40.
  txtRows_PerPage_Sfc->setRange(20, 40);
  sfcRows->addWidget(txtRows_PerPage_Sfc);
  layout->addWidget(fraRows_PerPage_Sfc);

  fraRange = new QGroupBox(this);
  auto* range = new QGridLayout(fraRange);
  // The index of each button is the value stored in optPrintRange; the from and to boxes share row
  // 3 with the from-to button.
  for (int i = 0; i < 4; ++i) {
    optPrintRange[i] = new QRadioButton(fraRange);
    range->addWidget(optPrintRange[i], i, 0);
  }
  txtPageFrom = new QLineEdit(fraRange);
  txtPageTo = new QLineEdit(fraRange);
  range->addWidget(txtPageFrom, 3, 1);
  lblPageTo = new QLabel(fraRange);
  range->addWidget(lblPageTo, 3, 2);
  range->addWidget(txtPageTo, 3, 3);
  lblPage = new QLabel(fraRange);
  range->addWidget(lblPage, 3, 4);
  layout->addWidget(fraRange);

  fraDuplex = new QGroupBox(this);
  auto* duplex = new QGridLayout(fraDuplex);
  chkReverseAll = new QCheckBox(fraDuplex);
  chkReverseOdd = new QCheckBox(fraDuplex);
  chkReverseEven = new QCheckBox(fraDuplex);
  QCheckBox* reverse[3] = {chkReverseAll, chkReverseOdd, chkReverseEven};
  for (int i = 0; i < 3; ++i) {
    optEvnOdd[i] = new QRadioButton(fraDuplex);
    duplex->addWidget(optEvnOdd[i], i, 0);
    duplex->addWidget(reverse[i], i, 1);
  }
  layout->addWidget(fraDuplex);

  auto* sides = new QHBoxLayout;
  fraOrientation = new QGroupBox(this);
  auto* orientation = new QVBoxLayout(fraOrientation);
  obOrientation[0] = new QRadioButton(fraOrientation);
  obOrientation[1] = new QRadioButton(fraOrientation);
  for (QRadioButton* b : obOrientation) orientation->addWidget(b);
  sides->addWidget(fraOrientation);
  fraMargins = new QGroupBox(this);
  auto* margins = new QGridLayout(fraMargins);
  for (int i = 0; i < 4; ++i) {
    lblMargin[i] = new QLabel(fraMargins);
    txtMargin[i] = new QSpinBox(fraMargins);
    lblMargin[i]->setBuddy(txtMargin[i]);
    // Two label and box pairs a row: left (0) and top (1) in row 0, right (2) and bottom (3) in
    // row 1. Side 3, for example, has its label in column 2 and its box in column 3.
    margins->addWidget(lblMargin[i], i / 2, (i % 2) * 2);
    margins->addWidget(txtMargin[i], i / 2, (i % 2) * 2 + 1);
  }
  sides->addWidget(fraMargins);
  layout->addLayout(sides);

  fraCopys = new QGroupBox(this);
  auto* copies = new QHBoxLayout(fraCopys);
  vsbCopies = new QSpinBox(fraCopys);
  vsbCopies->setRange(1, 20);
  copies->addWidget(vsbCopies);
  layout->addWidget(fraCopys);

  auto* buttons = new QHBoxLayout;
  cmdPrint = new QPushButton(this);
  cmdPreview = new QPushButton(this);
  cmdPrintDlg = new QPushButton(this);
  cmdCancel = new QPushButton(this);
  for (QPushButton* b : {cmdPrint, cmdPreview, cmdPrintDlg, cmdCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);
  ApplyTexts();
  ApplyUiFont(ed_, this);

  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
  connect(cmdPrintDlg, &QPushButton::clicked, this, [this] { cmdPrintDlg_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // Opening selects the tab with filling_ set and calls TabSetup itself once the boxes are filled,
  // so the signal must not start it early.
  connect(SSTab1, &QTabBar::currentChanged, this, [this] {
    if (!filling_) TabSetup();
  });
  for (QCheckBox* b : {chkPrint3D, chkPrintComment, chkCutNet})
    connect(b, &QCheckBox::toggled, this, [this] {
      if (!filling_) RecountPages();
    });
  for (QRadioButton* b : optPrintRange)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A change of choice toggles two buttons, one off and one on; reacting only to the one
      // switched on handles it once. ReadOptions comes first so that SetLadderPrintRange finds the
      // new choice in ed.print.dlg.
      if (!on || filling_) return;
      ReadOptions();
      SetLadderPrintRange(ed_);
      CheckPageRange();
    });
  for (int i = 0; i < 4; ++i)
    connect(txtMargin[i], &QSpinBox::valueChanged, this, [this, i] {
      if (!filling_) MarginChanged(i);
    });
  for (QRadioButton* b : obOrientation)
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !filling_) OrientationChanged();
    });
  connect(txtRows_PerPage_Sfc, &QSpinBox::valueChanged, this, [this] {
    if (!filling_) RowsChanged();
  });
}

// Prepares a fresh session of the dialog: limits from the printer, values from the settings file,
// and the tab of the last used kind. The range, the odd/even choice and the copies are not stored
// and always start at all pages, all and 1.
void frmPrintSetting3::Opening() {
  PrintState& p = ed_.print;
  filling_ = true;
  // The SFC tab is offered only for a program with a step ladder. The test below then sends a
  // remembered kind whose tab is now hidden back to the ladder.
  SSTab1->setTabVisible(kPrintSfc - 1, ProgramHasStepLadder(ed_));
  FitTabs();
  if (p.intPrintKind < kPrintLadder || p.intPrintKind > kPrintSfc || !SSTab1->isTabVisible(p.intPrintKind - 1))
    p.intPrintKind = kPrintLadder;
  PrinterPrintTarget measure(printing_.Printer());
  limits_ = SetMarginLimits(ed_, measure);
  // The limits go in before TabSetup sets the values, since a spin box cuts a value to the range
  // it has at that moment.
  for (int i = 0; i < 4; ++i) txtMargin[i]->setRange(limits_.min[size_t(i)], limits_.max[size_t(i)]);
  // This replaces the kinds in ed.print, so changes of an earlier session that were never saved
  // end here.
  ReadPrintSettings(ed_);
  p.sngPrintScale = 1.0f;
  optPrintRange[1]->setChecked(true);
  optEvnOdd[0]->setChecked(true);
  vsbCopies->setValue(1);
  txtRows_PerPage_Sfc->setValue(p.intSFC_RowsPerPage);
  chkPrint3D->setChecked(p.dlg.chkPrint3D != 0);
  chkPrintComment->setChecked(p.dlg.chkPrintComment != 0);
  chkCutNet->setChecked(p.dlg.chkCutNet != 0);
  chkReverseAll->setChecked(p.dlg.chkReverseAll != 0);
  chkReverseOdd->setChecked(p.dlg.chkReverseOdd != 0);
  chkReverseEven->setChecked(p.dlg.chkReverseEven != 0);
  SSTab1->setCurrentIndex(p.intPrintKind - 1);
  filling_ = false;
  TabSetup();
  // Nothing the opening did counts as a change.
  for (PrintState::KindLayout& k : p.kinds) k.changed = false;
}

// Makes the selected tab the current kind: shows the boxes that apply to it, loads its margins and
// orientation, and recounts its pages. It runs at each tab change and once from Opening.
void frmPrintSetting3::TabSetup() {
  PrintState& p = ed_.print;
  const int16_t kind = static_cast<int16_t>(SSTab1->currentIndex() + 1);
  p.intPrintKind = kind;
  filling_ = true;
  PrintState::KindLayout& k = p.kinds[size_t(kind)];
  const bool ladder = kind == kPrintLadder, title = kind == kPrintTitle;
  fraRows_PerPage->setVisible(ladder);
  fraRows_PerPage_Sfc->setVisible(kind == kPrintSfc);
  fraRange->setVisible(!title);
  fraDuplex->setVisible(!title);
  optPrintRange[0]->setVisible(!title);
  optPrintRange[2]->setVisible(ladder);
  // Printing the marked area needs a line mark in the ladder; changeEvent renews this state when
  // the dialog becomes active.
  optPrintRange[2]->setEnabled(ed_.ladder.blnLineMark);
  // A range option that this kind does not show is not left selected:
  // the kind prints all of its pages then.
  if (!ladder && optPrintRange[2]->isChecked()) optPrintRange[1]->setChecked(true);
  fraOrientation->setEnabled(!title);
  for (QRadioButton* b : obOrientation) b->setEnabled(!title);
  // The title page uses only its left and top margins, and the two lists have no right one. The
  // disabled boxes still go through the loop below like the others.
  const bool right = kind == kPrintLadder || kind == kPrintSfc;
  const bool bottom = !title;
  lblMargin[2]->setEnabled(right);
  txtMargin[2]->setEnabled(right);
  lblMargin[3]->setEnabled(bottom);
  txtMargin[3]->setEnabled(bottom);
  // The boxes show the kind's margins within the limits; a stored margin
  // outside them becomes the nearest limit.
  for (int i = 0; i < 4; ++i) {
    // With a minimum of 5 mm a stored 0 shows as 5, and the comparison then copies the 5 back and
    // marks the kind as changed. filling_ keeps setValue from running MarginChanged for each box.
    txtMargin[i]->setValue(k.mm[size_t(i)]);
    if (txtMargin[i]->value() != k.mm[size_t(i)]) {
      k.mm[size_t(i)] = static_cast<int16_t>(txtMargin[i]->value());
      k.changed = true;
    }
  }
  p.intOrientation = k.orientation;
  obOrientation[p.intOrientation == 2 ? 1 : 0]->setChecked(true);
  if (kind == kPrintLadder) {
    p.intPL_Orientation = k.orientation;
    // SetLadderPrintRange works from the options in ed.print.dlg, so the boxes are read into it
    // first.
    ReadOptions();
    SetLadderPrintRange(ed_);
  }
  filling_ = false;
  // RecountPages measures the printer, so the orientation must be set before it. CheckPageRange
  // comes after it because it compares with the new page total.
  printing_.Printer().setPageOrientation(p.intOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  RecountPages();
  CheckPageRange();
}

void frmPrintSetting3::FitTabs() {
  // The dialog is at least as wide as the tabs it shows, each whole (a tab
  // bar hidden with its dialog does not tell its layout of a change).
  SSTab1->setMinimumWidth(0);
  // Both texts and tab visibility change the width needed, so ApplyTexts and Opening each call
  // this after altering them.
  SSTab1->setMinimumWidth(SSTab1->minimumSizeHint().width());
}

// Runs at construction and again at each language change, so it must set every visible text from
// the present state and not from assumed defaults.
void frmPrintSetting3::ApplyTexts() {
  setWindowTitle(GetResText(kTextPrintTitle));
  for (int i = 0; i < SSTab1->count(); ++i) SSTab1->setTabText(i, GetResText(1291 + i));
  FitTabs();
  fraRows_PerPage->setTitle(GetResText(kTextProperties));
  chkPrint3D->setText(GetResText(kTextPrint3D));
  chkPrintComment->setText(GetResText(kTextNicknameCheck));
  chkCutNet->setText(GetResText(kTextNetInterPage));
  fraRows_PerPage_Sfc->setTitle(GetResText(kTextProperties));
  lblRows_PerPage_Sfc->setText(GetResText(kTextRowsPerPage));
  ApplyRangeTitle();
  const int rangeTexts[4] = {8344, 8349, 8345, 8346};
  for (int i = 0; i < 4; ++i) optPrintRange[i]->setText(GetResText(rangeTexts[i]));
  lblPageTo->setText(GetResText(kTextPageTo));
  lblPage->setText(GetResText(kTextPageLabel));
  fraDuplex->setTitle(GetResText(kTextEvenOdd));
  const int evenOddTexts[3] = {8800, 8352, 8353};
  for (int i = 0; i < 3; ++i) optEvnOdd[i]->setText(GetResText(evenOddTexts[i]));
  for (QCheckBox* b : {chkReverseAll, chkReverseOdd, chkReverseEven}) b->setText(GetResText(kTextReverse));
  fraOrientation->setTitle(GetResText(kTextOrientation));
  obOrientation[0]->setText(GetResText(kTextPortrait));
  obOrientation[1]->setText(GetResText(kTextLandscape));
  fraMargins->setTitle(GetResText(kTextMarginsMm));
  // The ids follow the box order left, top, right, bottom and are therefore not ascending; the
  // same index picks the label, the box and the margin.
  const int marginTexts[4] = {1282, 1284, 1283, 1285};
  for (int i = 0; i < 4; ++i) lblMargin[i]->setText(GetResText(marginTexts[i]));
  fraCopys->setTitle(GetResText(kTextCopies));
  cmdPrint->setText(GetResText(kTextPrintButton));
  cmdPreview->setText(GetResText(kTextPreview) + QStringLiteral("..."));
  cmdPrintDlg->setText(GetResText(kTextPrinterSetup) + QStringLiteral("..."));
  // The language can change while a print runs, and the button then has to keep its cancelling
  // text.
  cmdCancel->setText(GetResText(ed_.print.blnPrinting ? kTextCancelPrinting : kTextExit));
}

// A negative rangeTotal_ means that no pages have been counted yet and gives the plain title;
// RecountPages sets the number and calls this again.
void frmPrintSetting3::ApplyRangeTitle() {
  // Once the pages are counted the frame says how many there are.
  fraRange->setTitle(rangeTotal_ < 0 ? GetResText(kTextRange)
                                     : GetResText(kTextPrintRangeTotal) + QString::number(rangeTotal_) +
                                           GetResText(kTextPages));
}

void frmPrintSetting3::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) ApplyTexts();
  // A line mark made in the main window counts the next time the dialog
  // is active.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    optPrintRange[2]->setEnabled(ed_.ladder.blnLineMark);
}

// Stores the edited margin in millimetres under the current kind. The drawing units follow in
// RecountPages, which calls ConvertMargins, so the two never need to be set together by hand.
void frmPrintSetting3::MarginChanged(int side) {
  PrintState::KindLayout& k = ed_.print.kinds[size_t(ed_.print.intPrintKind)];
  k.mm[size_t(side)] = static_cast<int16_t>(txtMargin[side]->value());
  k.changed = true;
  RecountPages();
}

void frmPrintSetting3::OrientationChanged() {
  PrintState& p = ed_.print;
  p.intOrientation = obOrientation[1]->isChecked() ? 2 : 1;
  p.kinds[size_t(p.intPrintKind)].orientation = p.intOrientation;
  p.kinds[size_t(p.intPrintKind)].changed = true;
  // The ladder has its own copy of the orientation, which must not lag behind the one in kinds.
  if (p.intPrintKind == kPrintLadder) p.intPL_Orientation = p.intOrientation;
  // Set before the recount, which measures the printer in its new orientation.
  printing_.Printer().setPageOrientation(p.intOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  RecountPages();
}

void frmPrintSetting3::RowsChanged() {
  PrintState& p = ed_.print;
  p.intSFC_RowsPerPage = static_cast<int16_t>(txtRows_PerPage_Sfc->value());
  // The mark goes to the SFC kind by name, because SavePrintSettings writes the rows a page only
  // with that kind.
  p.kinds[kPrintSfc].changed = true;
  RecountPages();
}

// The one place where the dialog's options pass into ed.print.dlg. Code that sets a box afterwards
// has to call it again before printing reads them, as cmdPrint_Click does after CheckPageRange.
void frmPrintSetting3::ReadOptions() {
  PrintDialogOptions& o = ed_.print.dlg;
  o.chkPrint3D = Checked(chkPrint3D);
  o.chkPrintComment = Checked(chkPrintComment);
  o.chkCutNet = Checked(chkCutNet);
  // No visible option selected: nothing of a list kind is printed.
  o.optPrintRange = -1;
  for (int16_t i = 0; i < 4; ++i)
    if (optPrintRange[i]->isChecked()) o.optPrintRange = i;
  o.txtPageFrom = txtPageFrom->text();
  o.txtPageTo = txtPageTo->text();
  o.vsbCopies = static_cast<int16_t>(vsbCopies->value());
  for (int16_t i = 0; i < 3; ++i)
    if (optEvnOdd[i]->isChecked()) o.optEvnOdd = i;
  o.chkReverseAll = Checked(chkReverseAll);
  o.chkReverseOdd = Checked(chkReverseOdd);
  o.chkReverseEven = Checked(chkReverseEven);
}

// Counts the pages of the current kind by running its real layout against the printer, without
// printing. The order matters: options first, then the borders, then the margins that are computed
// from them, and last the layout that uses these margins.
void frmPrintSetting3::RecountPages() {
  ReadOptions();
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  PrinterPrintTarget measure(printing_.Printer());
  // The count may come while another surface is the target, so the former one is kept and put back
  // after the layout; the measuring target ends with this method.
  PrintTarget* keep = run.objPrintTarget;
  run.objPrintTarget = &measure;
  GetPrinterOffsets(ed_);
  ConvertMargins(ed_);
  switch (p.intPrintKind) {
    case kPrintLadder: {
      // A scoped object: it has to stay alive across both ladder calls below and goes at the end
      // of the case.
      const LadderViewForPrint printView(ed_);
      // The count comes from the very layout the printout uses (margins in
      // units of the print scale), so the dialog and the footers agree.
      const bool keepPictures = p.blnPrintPictures;
      SetLadderPrintRange(ed_);
      PrepareLadderPrintout(ed_);
      // Counting draws no page, so the flag gets back the value it had before the layout.
      p.blnPrintPictures = keepPictures;
      break;
    }
    // The title page is a single page and its range frame is hidden, so there is nothing to count
    // and the total stays untouched.
    case kPrintTitle:
      break;
    default:
      // Only the layout callback of this temporary bundle is used; the result arrives through
      // intTotalPages, which it sets.
      KindPrintout().layout();
      break;
  }
  run.objPrintTarget = keep;
  if (p.intPrintKind != kPrintTitle) {
    rangeTotal_ = p.intTotalPages;
    ApplyRangeTitle();
  }
}

// Completes the from-to boxes against the counted total: with 12 pages an empty "to" or one of 40
// becomes 12, and an empty "from" becomes 1. It changes only the boxes, so ed.print.dlg needs
// ReadOptions afterwards. For the other range options it does nothing.
void frmPrintSetting3::CheckPageRange() {
  if (!optPrintRange[3]->isChecked()) return;
  if (txtPageFrom->text().isEmpty()) txtPageFrom->setText(QStringLiteral("1"));
  const int16_t total = ed_.print.intTotalPages;
  if (txtPageTo->text().isEmpty() || PageNumber(txtPageTo->text()) > total) txtPageTo->setText(QString::number(total));
}

// Bundles the current kind's layout, page drawing and printing. The kind is looked up once, here,
// so intPrintKind must be right before the call. The callbacks hold references to the editor state
// and the printer, and the SFC layout also this dialog, so they must not outlive them.
PreviewPrintout frmPrintSetting3::KindPrintout() {
  Editor& ed = ed_;
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  QPrinter& printer = printing_.Printer();
  PreviewPrintout out;
  switch (p.intPrintKind) {
    case kPrintTitle: {
      // The fields are copied into the callbacks now; later edits in the title dialog do not reach
      // this printout. cmdPreview_Click therefore loads the fields before it calls this method.
      const TitlePageFields fields = printing_.TitleDialog().Fields();
      out.layout = [&run] {
        // 15 twips is the drawing unit at 100 %, which the preview expects to find after a layout.
        run.sngTwips = 15.0f;
        return int16_t(1);
      };
      out.drawPage = [&ed, &run, fields](int16_t) {
        TitlePrintPages(ed, fields);
        return !run.blnPrintCancel;
      };
      out.printAll = [&ed, fields] { TitlePrintPages(ed, fields); };
      break;
    }
    case kPrintCrossRef: {
      // The list as the cross reference window shows it (in the user's last
      // order), or as it builds it when it is closed; printed upright. Row 0
      // is the heading row.
      auto list = std::make_shared<CrossRefList>();
      // list and page are shared by the callbacks: layout fills them and the others read them,
      // even after this method has returned. Plain copies in each lambda would leave drawPage with
      // an empty list.
      auto page = std::make_shared<CrossRefPrintout>();
      out.layout = [&ed, &p, &run, &printer, &printing = printing_, list, page] {
        const CrossRefWindows* windows = printing.crossRefWindows;
        if (frmCrossRef* shown = windows ? windows->CrossRefWindow() : nullptr) {
          shown->Form_Activate();  // a changed program is listed anew
          *list = shown->List();
        } else {
          ResetCrossRefList(*list);
          BuildCrossRef(ed, *list);
          SortCrossRefDefault(*list);
        }
        page->intRefMarginLeft = p.intRef_Left;
        page->intRefMarginTop = p.intRef_Top;
        page->intRefMarginRight = p.intRef_Right;
        page->intRefMarginBottom = p.intRef_Buttom;
        PrinterPrintTarget measure(printer);
        // The layout can run while the preview's surface or an open print is the target; saving
        // and restoring the pointer keeps PrintInit from replacing it.
        PrintTarget* keep = run.objPrintTarget;
        PrintInit(ed, measure);
        run.objPrintTarget = keep;
        const int16_t pages = GetTotalPages(ed, *page, measure, *list);
        PrintCrossRefInit2(ed, *page, measure);
        run.sngTwips = 15.0f;
        p.intTotalPages = pages;
        return pages;
      };
      out.drawPage = [&ed, &run, &printer, list, page](int16_t n) {
        // The page is laid out with the printer's measures even when it is drawn on the preview,
        // so that the preview breaks and places its texts as the paper does.
        PrinterPrintTarget measure(printer);
        PrintCrossRefInit2(ed, *page, measure);
        return PrintCrossRefOne2(ed, *page, *list, measure, n) && !run.blnPrintCancel;
      };
      // The finished drawPage is copied into this callback, so it has to be assigned before this
      // line. The page count is read when printing runs, after layout has set it.
      out.printAll = [&run, page, draw = out.drawPage] { PrintEveryPage(run, page->intPages, draw); };
      break;
    }
    case kPrintResources: {
      // The used resource list with every class on, as a fresh window shows it.
      auto list = std::make_shared<ResourceList>();
      auto page = std::make_shared<ResourcePrintout>();
      out.layout = [&ed, &p, &printer, list, page] {
        ResourceListFilters filters;
        PrintInfoInit(ed, filters);
        std::array<bool, kResClasses> ticked;
        // The array starts uninitialised, so it is filled before BuildResourceList reads it.
        ticked.fill(true);
        BuildResourceList(ed, filters, ticked, *list);
        page->intInfoMarginLeft = p.intInfo_Left;
        page->intInfoMarginTop = p.intInfo_Top;
        page->intInfoMarginRight = p.intInfo_Right;
        page->intInfoMarginBottom = p.intInfo_Buttom;
        // The orientation comes from the kind's own entry and not from intOrientation, which
        // follows the dialog's selected kind.
        page->intOrientation = p.kinds[kPrintResources].orientation;
        PrinterPrintTarget measure(printer);
        const int16_t pages = SetZoom(ed, *page, measure, *list);
        PrintResourceInit2(ed, *page, measure);
        p.intTotalPages = pages;
        return pages;
      };
      out.drawPage = [&ed, &run, &printer, list, page](int16_t n) {
        PrinterPrintTarget measure(printer);
        PrintResourceInit2(ed, *page, measure);
        return PrintResourceOne2(ed, *page, *list, n) && !run.blnPrintCancel;
      };
      out.printAll = [&run, page, draw = out.drawPage] { PrintEveryPage(run, page->intPages, draw); };
      break;
    }
    case kPrintSfc: {
      out.layout = [&ed, &p, &printer, this] {
        SfcPrintLayout& l = ed.sfc.print;
        // The chart is constructed only when it has no rows yet; an existing one is printed as it
        // stands.
        if (ed.sfc.intSfcRows == 0) ConstructSFC(ed);
        l.intSfcMarginLeft = p.intSFC_Left;
        l.intSfcMarginTop = p.intSFC_Top;
        l.intSfcMarginRight = p.intSFC_Right;
        l.intSfcMarginBottom = p.intSFC_Buttom;
        l.intSfcOrientation = p.kinds[kPrintSfc].orientation;
        l.intSfcRowsPerPage = p.intSFC_RowsPerPage;
        l.strSfcTitle = FileNameOfPath(ed.doc.strProjectFile);
        PrinterPrintTarget measure(printer);
        SetZoom2(ed, measure);
        // The total goes to the dialog's range title and its page check, while the returned count
        // goes to whoever called the layout.
        p.intTotalPages = l.intPages;
        sfcPages_ = l.intPages;
        return l.intPages;
      };
      out.drawPage = [&ed, &printer](int16_t n) {
        PrinterPrintTarget measure(printer);
        return PrintSfcOne(ed, measure, n);
      };
      // The count is looked up through ed at the time of printing, so it is the one the latest
      // layout left there.
      out.printAll = [&ed, &run, draw = out.drawPage] { PrintEveryPage(run, ed.sfc.print.intPages, draw); };
      break;
    }
    // The ladder, and any kind without a case of its own. Its pages come from the page table that
    // PrepareLadderPrintout makes, so layout has to precede drawPage here too.
    default: {
      out.layout = [&ed, &p] {
        PrepareLadderPrintout(ed);
        return p.intPrintPageCount;
      };
      out.drawPage = [&ed, &p, &run](int16_t n) {
        DrawLadderPrintPage(ed, n);
        // The page is done at this point, so the flag that says a ladder page is being drawn goes
        // off before the answer is given.
        p.blnPrintPictures = false;
        return !run.blnPrintCancel;
      };
      out.printAll = [&ed] { PrintLadder(ed); };
      break;
    }
  }
  return out;
}

// Prints the chosen pages of a list kind, one complete document for each copy, so copies come out
// as whole sets. The caller must have run the layout, since pages and drawPage depend on it. The
// target lives only inside the loop, which is why objPrintTarget ends as null.
void frmPrintSetting3::PrintListKind(const PreviewPrintout& printout, int16_t pages, int16_t currentPage) {
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  const int copies = std::clamp<int>(p.dlg.vsbCopies, 1, 20);
  for (int copy = 1; copy <= copies; ++copy) {
    // Each copy is a document of its own.
    PrinterPrintTarget target(printing_.Printer());
    run.objPrintTarget = &target;
    bool going = true;
    switch (p.dlg.optPrintRange) {
      // PrintPageRange is not used for the current page, so the odd/even and reverse choices have
      // no effect on it.
      case 0: going = printout.drawPage(currentPage); break;
      case 1: PrintPageRange(ed_, 1, pages, pages, printout.drawPage); break;
      case 3:
        PrintPageRange(ed_, PageNumber(p.dlg.txtPageFrom), PageNumber(p.dlg.txtPageTo), pages, printout.drawPage);
        break;
      default: break;
    }
    // A cancel discards the copy in progress and skips the rest; copies already ended stay
    // printed. The flag is tested as well because the ranges do not report a cancel through going.
    if (!going || run.blnPrintCancel) {
      target.KillDoc();
      break;
    }
    target.EndDoc();
  }
  run.objPrintTarget = nullptr;
}

// Selecting the tab runs TabSetup through its signal, which makes the kind current. When the tab
// is already selected no signal comes, and the method relies on the setup done before.
void frmPrintSetting3::PrintEveryPageOf(int16_t kind) {
  SSTab1->setCurrentIndex(kind - 1);
  optPrintRange[1]->setChecked(true);
  cmdPrint_Click();
}

// Prints the current kind from start to finish: reads the options, gets the printer ready, locks
// the dialog, prints, then unlocks it and saves the settings. Messages about failures wait until
// the end, when the target is gone and flags and buttons are back to normal.
void frmPrintSetting3::cmdPrint_Click() {
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  if (p.blnPrinting) return;  // one print at a time
  ReadOptions();
  CheckPageRange();
  // CheckPageRange may have filled in the page boxes, so they are read a second time.
  ReadOptions();
  // Up to here no flag or button has changed, so giving up on the file name needs no cleaning up.
  if (!printing_.ReadyPrinter()) return;
  QPrinter& printer = printing_.Printer();
  const int16_t kind = p.intPrintKind;
  // The title page and the cross reference are always printed upright.
  const bool upright = kind == kPrintTitle || kind == kPrintCrossRef;
  printer.setPageOrientation(!upright && p.intOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  p.blnPrintToPrinter = true;
  // Cleared before the run, as a request left from earlier would stop the first page.
  run.blnPrintCancel = false;
  p.blnPrinting = true;
  // The cancel button stays enabled and changes its role: while blnPrinting is set,
  // cmdCancel_Click asks for a stop and does not close the dialog.
  cmdCancel->setText(GetResText(kTextCancelPrinting));
  cmdPrint->setEnabled(false);
  cmdPreview->setEnabled(false);
  SSTab1->setEnabled(false);
  bool failed = false;
  {
    PrinterPrintTarget target(printer);
    run.objPrintTarget = &target;
    // The borders are measured again because the orientation was set just above; margins and
    // layout build on them in turn.
    GetPrinterOffsets(ed_);
    ConvertMargins(ed_);
    const PreviewPrintout printout = KindPrintout();
    if (kind == kPrintLadder) {
      SetLadderPrintRange(ed_);
      SetLadderPrintScale(ed_);
      PrintLadder(ed_);
      if (run.blnPrintCancel) target.KillDoc();
    } else if (kind == kPrintTitle) {
      run.sngTwips = 15.0f;
      // The title page is drawn only when its right edge fits the printable width; otherwise the
      // user gets a message and no page is drawn.
      if (target.ScaleWidth() < TitlePrintRightX(ed_)) {
        ShowMessage(GetResText(kTextOverRightMargins), msgbox::Exclamation);
      } else {
        printout.printAll();
        if (run.blnPrintCancel)
          target.KillDoc();
        else
          target.EndDoc();
      }
    } else {
      // Full size has to be set before the layout, since a preview may have left another zoom
      // behind.
      run.sngZoom = 1.0f;
      const int16_t pages = printout.layout();
      // Turns the chart's current row into a page number from 1: with 40 rows a page, row 39 gives
      // 79 / 40 = 1 and row 40 gives 80 / 40 = 2. Without a row count, and for the other lists, it
      // is page 1.
      const int16_t current =
          kind == kPrintSfc && ed_.sfc.print.intRowPerPage > 0
              ? static_cast<int16_t>((ed_.sfc.intRow + ed_.sfc.print.intRowPerPage) / ed_.sfc.print.intRowPerPage)
              : int16_t(1);
      target.KillDoc();  // the list kinds print a document a copy
      PrintListKind(printout, pages, current);
    }
    // Read inside the block because the target is destroyed at its end; objPrintTarget is cleared
    // for the same reason.
    failed = target.Failed();
    run.objPrintTarget = nullptr;
  }
  // The layout and the boxes hold for this run whether or not the file
  // keeps them; the first reason is said once the print is done.
  QString unsaved;
  SavePrintSettings(ed_, kind, &unsaved);
  run.blnPrintCancel = false;
  p.blnPrinting = false;
  p.blnPrintToPrinter = false;
  cmdCancel->setText(GetResText(kTextExit));
  cmdPrint->setEnabled(true);
  cmdPreview->setEnabled(true);
  SSTab1->setEnabled(true);
  QString reverse;
  // If both saves fail, only the reason of the first is kept, so the user sees one message.
  if (!SaveReverseSettings(ed_, &reverse) && unsaved.isEmpty()) unsaved = reverse;
  if (failed) ShowMessage(printing_.FailedStartText(), msgbox::Exclamation);
  if (!unsaved.isEmpty()) SayUnsavedSettings(ed_, unsaved, this);
}

// Opens the preview of the current kind as a modal window and saves the kind's settings when it
// closes. The measuring targets here are short-lived, so objPrintTarget is set to null each time
// before they go.
void frmPrintSetting3::cmdPreview_Click() {
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  if (p.blnPrinting) return;  // no preview while a print runs
  ReadOptions();
  p.blnPrintToPrinter = false;
  QPrinter& printer = printing_.Printer();
  {
    PrinterPrintTarget measure(printer);
    run.objPrintTarget = &measure;
    GetPrinterOffsets(ed_);
    ConvertMargins(ed_);
    run.objPrintTarget = nullptr;
  }
  printer.setPageOrientation(p.intOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  const int16_t kind = p.intPrintKind;
  // Made only for the ladder, and held in an optional so that it lasts beyond the block that
  // creates it: it must cover the whole preview and is released after the window has closed.
  std::optional<LadderViewForPrint> printView;
  if (kind == kPrintLadder) {
    printView.emplace(ed_);
    PrinterPrintTarget measure(printer);
    run.objPrintTarget = &measure;
    SetLadderPrintRange(ed_);
    SetLadderPrintScale(ed_);
    run.objPrintTarget = nullptr;
    // Tested at the scale just set for the printer. The Normal zoom never goes above 1, so a unit
    // below 3.8 twips here could not be enlarged to a readable size there.
    if (LadderTooSmallToPreview(run.sngTwips)) {
      ShowMessage(QStringLiteral("Too small! It can not preview!"), msgbox::Exclamation);
      return;
    }
  }
  // KindPrintout copies the title fields, so they have to be loaded before it is called below.
  if (kind == kPrintTitle) printing_.TitleDialog().LoadFields();
  {
    frmPrintPreview preview(ed_, printing_, KindPrintout(), this);
    preview.exec();
  }
  printView.reset();
  QString why;
  const bool saved = SavePrintSettings(ed_, kind, &why);
  activateWindow();
  if (!saved) SayUnsavedSettings(ed_, why, this);
}

// Another printer can have other borders and paper, so the margin limits are measured again and
// the pages recounted. This also happens after a cancelled printer dialog, where the printer is
// simply measured once more.
void frmPrintSetting3::cmdPrintDlg_Click() {
  printing_.ShowPrinterDialog();
  PrinterPrintTarget measure(printing_.Printer());
  limits_ = SetMarginLimits(ed_, measure);
  filling_ = true;
  for (int i = 0; i < 4; ++i) txtMargin[i]->setRange(limits_.min[size_t(i)], limits_.max[size_t(i)]);
  filling_ = false;
  RecountPages();
  activateWindow();
}

// During a print this only raises the flag; the printing code sees it between pages, and
// cmdPrint_Click discards the document and clears the flag. Otherwise the dialog is hidden and not
// deleted, and the next ShowPrintDialog sets it up again through Opening.
void frmPrintSetting3::cmdCancel_Click() {
  if (ed_.print.blnPrinting) {
    ed_.printRun.blnPrintCancel = true;
    return;
  }
  hide();
}
