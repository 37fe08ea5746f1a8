// The program's printer, the printer dialog and the print dialog.
#include "editor/print/printwindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/uifont.h"
#include "editor/core/messages.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

void ApplyPrinterChoice(QPrinter& program, const dialogs::PrinterChoice& choice, const QStringList& installed) {
  for (const QString& name : installed) {
    if (name == choice.printerName) {
      program.setOutputFormat(QPrinter::NativeFormat);
      program.setPrinterName(name);
      break;
    }
  }
  if (!choice.outputFile.isEmpty()) {
    program.setOutputFormat(QPrinter::PdfFormat);
    program.setOutputFileName(choice.outputFile);
  }
  program.setColorMode(choice.color ? QPrinter::Color : QPrinter::GrayScale);
  program.setPageOrientation(choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (choice.resolution > 0) program.setResolution(choice.resolution);
  if (choice.paperSizeId >= 0 && choice.paperSizeId < QPageSize::LastPageSize)
    program.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(choice.paperSizeId)));
  program.setDuplex(static_cast<QPrinter::DuplexMode>(choice.duplex));
}

ProgramPrinting::ProgramPrinting(Editor& ed, QWidget* owner)
    : installedPrinters([] { return QPrinterInfo::availablePrinterNames(); }), ed_(ed), owner_(owner),
      printer_(QPrinter::HighResolution) {
  if (installedPrinters().isEmpty()) printer_.setOutputFormat(QPrinter::PdfFormat);
  record_.printerName = printer_.printerName();
}

ProgramPrinting::~ProgramPrinting() { delete dialog_; }

void ProgramPrinting::frmPrintSetting3_Show() {
  if (!dialog_) dialog_ = new frmPrintSetting3(ed_, *this, owner_);
  dialog_->RecountPages();
  dialog_->show();
  dialog_->raise();
}

void ProgramPrinting::ShowPrinterDialog() {
  const std::optional<dialogs::PrinterChoice> choice = dialogs::Current().ChoosePrinter(record_);
  if (!choice) return;
  record_ = *choice;
  ApplyPrinterChoice(printer_, *choice, installedPrinters());
}

bool ProgramPrinting::HasPrinter() { return !installedPrinters().isEmpty(); }

// --- The print dialog ----------------------------------------------------------

namespace {

const QString kPrintSection = QStringLiteral("Print");

int16_t Checked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

frmPrintSetting3::frmPrintSetting3(Editor& ed, ProgramPrinting& printing, QWidget* parent)
    : QDialog(parent), ed_(ed), printing_(printing) {
  setObjectName(QStringLiteral("frmPrintSetting3"));
  setWindowTitle(GetResText(1280));
  auto* layout = new QVBoxLayout(this);

  auto* fraRows = new QGroupBox(GetResText(1291) + QStringLiteral(" - ") + GetResText(8363), this);
  auto* rowsLayout = new QHBoxLayout(fraRows);
  chkPrint3D = new QCheckBox(GetResText(8365), fraRows);
  chkPrintComment = new QCheckBox(GetResText(8366), fraRows);
  chkCutNet = new QCheckBox(GetResText(8367), fraRows);
  for (QCheckBox* b : {chkPrint3D, chkPrintComment, chkCutNet}) rowsLayout->addWidget(b);
  layout->addWidget(fraRows);

  fraRange = new QGroupBox(GetResText(8343), this);
  auto* range = new QGridLayout(fraRange);
  const int rangeTexts[4] = {8344, 8349, 8345, 8346};
  for (int i = 0; i < 4; ++i) {
    optPrintRange[i] = new QRadioButton(GetResText(rangeTexts[i]), fraRange);
    range->addWidget(optPrintRange[i], i, 0);
  }
  txtPageFrom = new QLineEdit(fraRange);
  txtPageTo = new QLineEdit(fraRange);
  range->addWidget(txtPageFrom, 3, 1);
  range->addWidget(new QLabel(GetResText(8347), fraRange), 3, 2);
  range->addWidget(txtPageTo, 3, 3);
  range->addWidget(new QLabel(GetResText(8348), fraRange), 3, 4);
  layout->addWidget(fraRange);

  auto* fraDuplex = new QGroupBox(GetResText(8350), this);
  auto* duplex = new QGridLayout(fraDuplex);
  const int evenOddTexts[3] = {8800, 8352, 8353};
  chkReverseAll = new QCheckBox(GetResText(8779), fraDuplex);
  chkReverseOdd = new QCheckBox(GetResText(8779), fraDuplex);
  chkReverseEven = new QCheckBox(GetResText(8779), fraDuplex);
  QCheckBox* reverse[3] = {chkReverseAll, chkReverseOdd, chkReverseEven};
  for (int i = 0; i < 3; ++i) {
    optEvnOdd[i] = new QRadioButton(GetResText(evenOddTexts[i]), fraDuplex);
    duplex->addWidget(optEvnOdd[i], i, 0);
    duplex->addWidget(reverse[i], i, 1);
  }
  layout->addWidget(fraDuplex);

  auto* fraCopys = new QGroupBox(GetResText(8354), this);
  auto* copies = new QHBoxLayout(fraCopys);
  vsbCopies = new QSpinBox(fraCopys);
  vsbCopies->setRange(1, 20);
  copies->addWidget(vsbCopies);
  layout->addWidget(fraCopys);

  auto* buttons = new QHBoxLayout;
  cmdPrint = new QPushButton(GetResText(8369), this);
  cmdPrintDlg = new QPushButton(GetResText(8634) + QStringLiteral("..."), this);
  cmdCancel = new QPushButton(GetResText(8801), this);
  for (QPushButton* b : {cmdPrint, cmdPrintDlg, cmdCancel}) buttons->addWidget(b);
  layout->addLayout(buttons);

  LoadSettings();
  // When the dialog opens: all pages, every page, one copy.
  optPrintRange[1]->setChecked(true);
  optEvnOdd[0]->setChecked(true);
  vsbCopies->setValue(1);
  ApplyUiFont(ed_, this);

  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdPrintDlg, &QPushButton::clicked, this, [this] { cmdPrintDlg_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  for (QCheckBox* b : {chkPrint3D, chkPrintComment, chkCutNet})
    connect(b, &QCheckBox::toggled, this, [this] { RecountPages(); });
  for (QRadioButton* b : optPrintRange) connect(b, &QRadioButton::toggled, this, [this] { RecountPages(); });
}

void frmPrintSetting3::LoadSettings() {
  auto flag = [](const char* key, const char* fallback) {
    return settings::GetSetting(ProgramTitle(), kPrintSection, QString::fromLatin1(key), QString::fromLatin1(fallback)) ==
           u"1";
  };
  chkPrint3D->setChecked(flag("PL_Print3D", "0"));
  chkPrintComment->setChecked(flag("PrintComment", "0"));
  chkCutNet->setChecked(flag("CutNet", "1"));
  chkReverseAll->setChecked(flag("ReverseAll", "0"));
  chkReverseOdd->setChecked(flag("ReverseOdd", "0"));
  chkReverseEven->setChecked(flag("ReverseEven", "1"));
  const char* margins[4] = {"PL_Left", "PL_Top", "PL_Right", "PL_Buttom"};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    const int mm = settings::GetSetting(ProgramTitle(), kPrintSection, QString::fromLatin1(margins[i]),
                                        QStringLiteral("20"))
                       .toInt(&ok);
    ed_.print.intPL_MarginsMM[size_t(i)] = static_cast<int16_t>(ok && mm >= 0 && mm <= 200 ? mm : 20);
  }
}

void frmPrintSetting3::SaveSettings() {
  auto put = [](const char* key, int16_t value) {
    settings::SaveSetting(ProgramTitle(), kPrintSection, QString::fromLatin1(key), QString::number(value));
  };
  put("PL_Print3D", Checked(chkPrint3D));
  put("PrintComment", Checked(chkPrintComment));
  put("CutNet", Checked(chkCutNet));
  put("ReverseAll", Checked(chkReverseAll));
  put("ReverseOdd", Checked(chkReverseOdd));
  put("ReverseEven", Checked(chkReverseEven));
}

void frmPrintSetting3::ReadOptions() {
  PrintDialogOptions& o = ed_.print.dlg;
  o.chkPrint3D = Checked(chkPrint3D);
  o.chkPrintComment = Checked(chkPrintComment);
  o.chkCutNet = Checked(chkCutNet);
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

void frmPrintSetting3::RecountPages() {
  ReadOptions();
  PrintState& p = ed_.print;
  PrinterPrintTarget measure(printing_.Printer());
  PrintTarget* keep = p.objPrintTarget;
  p.objPrintTarget = &measure;
  LadderViewState& v = ed_.view;
  const int16_t keep3D = v.bln3D, keepNames = v.blnFlagComment;
  v.bln3D = p.dlg.chkPrint3D != 0 ? -1 : 0;
  v.blnFlagComment = p.dlg.chkPrintComment != 0 ? -1 : 0;
  InitLadderGeometry(ed_);
  GetPrinterOffsets(ed_);
  ConvertLadderMargins(ed_);
  SetLadderPrintScale(ed_);
  SetLadderPrintRange(ed_);
  CountLadderPages(ed_);
  v.bln3D = keep3D;
  v.blnFlagComment = keepNames;
  InitLadderGeometry(ed_);
  p.objPrintTarget = keep;
  fraRange->setTitle(GetResText(6230) + QString::number(p.intTotalPages) + GetResText(6231));
}

void frmPrintSetting3::cmdPrint_Click() {
  PrintState& p = ed_.print;
  if (p.blnPrinting != 0) return;  // one print at a time
  ReadOptions();
  // The range "From" is 1 when left empty and "To" the last page when past it.
  if (p.dlg.optPrintRange == 3 && txtPageFrom->text().trimmed().isEmpty()) txtPageFrom->setText(QStringLiteral("1"));
  ReadOptions();
  SetLadderPrintRange(ed_);
  QPrinter& printer = printing_.Printer();
  if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()) {
    // Without a printer the printout goes to a PDF file the user names.
    dialogs::FileRequest request;
    request.title = GetResText(8369);
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    const std::optional<QString> path = dialogs::Current().SaveFile(request);
    if (!path || path->isEmpty()) return;
    printer.setOutputFileName(*path);
  }
  PrinterPrintTarget target(printer);
  p.objPrintTarget = &target;
  p.blnPrintToPrinter = -1;
  p.blnPrintCancel = 0;
  p.blnPrinting = -1;
  p.intPrintKind = 1;
  cmdCancel->setText(GetResText(8802));
  PrintLadder(ed_);
  if (p.blnPrintCancel != 0) target.KillDoc();
  const bool failed = target.Failed();
  p.objPrintTarget = nullptr;
  p.blnPrinting = 0;
  p.blnPrintToPrinter = 0;
  cmdCancel->setText(GetResText(8801));
  SaveSettings();
  if (failed) {
    const QString where = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    ShowMessage(QStringLiteral("The printout could not be started (%1).").arg(where), msgbox::Exclamation);
  }
}

void frmPrintSetting3::cmdPrintDlg_Click() {
  printing_.ShowPrinterDialog();
  RecountPages();
  activateWindow();
}

void frmPrintSetting3::cmdCancel_Click() {
  if (ed_.print.blnPrinting != 0) {
    ed_.print.blnPrintCancel = -1;
    return;
  }
  hide();
}
