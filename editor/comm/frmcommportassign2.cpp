/*
 * Lets the user pick a serial port and baud rate from what a scan has found. The constructor
 * builds the widgets and calls Form_Load, which runs the scan; ShowPorts then turns the results in
 * ed_.comm into enabled options and captions. Nothing reaches ed_.link from the user's choice
 * until cbOk_Click, where baudState_ decides whether the rate is taken too. Both buttons end in
 * done, which closes the scan's ports.
 */
#include "editor/comm/frmcommportassign2.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/comm/commstate.h"
#include "editor/comm/portscan.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/core/workstate.h"
#include "platform/settings.h"
#include "protocol/commcommand.h"

namespace {

// Serves both as the box's list and as the test for a typed rate, so a rate added here is offered
// and accepted alike.
const QStringList kBaudRates = {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                                QStringLiteral("38400")};

// A stored flag: "True", "False" or a number (0 false); anything else
// counts as the default.
bool StoredFlag(const QString& text, bool def) {
  // Examples: " true " and "2" give true, "0" gives false, and "yes" gives def.
  const QString t = text.trimmed();
  if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v != 0 : def;
}

}  // namespace

frmCommPortAssign2::frmCommPortAssign2(Editor& ed, QWidget* parent)
    : QDialog(parent), ed_(ed), scan_(std::make_unique<PortScan>(ed)) {
  setObjectName(QStringLiteral("frmCommPortAssign2"));
  setModal(true);
  Frame1 = new QGroupBox(this);
  auto* grid = new QGridLayout(Frame1);
  // The index is the COM number, with 0 for off line on a row of its own. The others fill two
  // columns of eight: COM8 lands in row 8, column 0, and COM9 in row 1, column 1.
  for (int n = 0; n <= 16; ++n) {
    Option1[size_t(n)] = new QRadioButton(n == 0 ? QString() : QStringLiteral("COM%1").arg(n), Frame1);
    Option1[size_t(n)]->setObjectName(QStringLiteral("Option1_%1").arg(n));
    if (n == 0)
      grid->addWidget(Option1[0], 0, 0, 1, 2);
    else
      grid->addWidget(Option1[size_t(n)], 1 + (n - 1) % 8, (n - 1) / 8);
  }
  Label1 = new QLabel(this);
  cboBaudRate = new QComboBox(this);
  cboBaudRate->setObjectName(QStringLiteral("cboBaudRate"));
  cboBaudRate->setEditable(true);
  cbOk = new QPushButton(this);
  cbOk->setObjectName(QStringLiteral("cbOk"));
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(Frame1, 0, 0, 1, 2);
  layout->addWidget(Label1, 1, 0);
  layout->addWidget(cboBaudRate, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cbOk);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons, 2, 0, 1, 2);

  connect(cbOk, &QPushButton::clicked, this, &frmCommPortAssign2::cbOk_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmCommPortAssign2::cmdCancel_Click);
  // Both signals come from user action only, so the text set by Form_Load leaves baudState_ at -1.
  connect(cboBaudRate, &QComboBox::activated, this, [this](int) { cboBaudRate_Click(); });
  connect(cboBaudRate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { cboBaudRate_Change(); });
  Form_Load();
}

// Repeats the reset in done for a dialog that is destroyed without having been closed.
frmCommPortAssign2::~frmCommPortAssign2() { ed_.comm.blnPortDialogOpen = false; }

void frmCommPortAssign2::Form_Load() {
  CommState& c = ed_.comm;
  c.blnPortDialogOpen = true;
  setWindowTitle(GetResText(kTextComPortProperties));
  Label1->setText(GetResText(kTextBaudRate) + QStringLiteral(":"));
  Frame1->setTitle(GetResText(kTextComPort));
  Option1[0]->setText(GetResText(kTextOffLineOption));
  cbOk->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  const double labelSize = FontSizeOfText(kStatusFontSizeText);
  Label1->setFont(MakeFont(ed_.start.strUiFontName, labelSize));
  Frame1->setFont(MakeFont(ed_.start.strUiFontName, labelSize));
  Option1[0]->setFont(MakeFont(GetResText(kTextMsSansSerif), labelSize));
  cbOk->setFont(MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize)));
  cboBaudRate->addItems(kBaudRates);
  // Filling the box selects its first entry, so the present rate is set afterwards; it may be one
  // that the list does not hold.
  cboBaudRate->setEditText(ed_.link.strBaudRate);
  ed_.work.strStatusMsg = GetResText(kTextDetectPlc);
  scan_->strProbeCmd = csStatus_Read;
  scan_->intProbeLength = 14;
  // Entry 0 holds the stored scan setting rather than a port's flag, and like the probe command it
  // has to be set before BuildPortList.
  ed_.link.blnScanComPort[0] = StoredFlag(
      settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ScanComPort"), QStringLiteral("True")),
      true);
  scan_->BuildPortList();
  ShowPorts();
}

void frmCommPortAssign2::ShowPorts() {
  const CommState& c = ed_.comm;
  for (int n = 1; n <= 16; ++n) {
    const bool found = c.blnPortFound[size_t(n)];
    Option1[size_t(n)]->setEnabled(found);
    QString caption = QStringLiteral("COM%1").arg(n);
    if (found && !c.strPortNote[size_t(n)].isEmpty()) caption += c.strPortNote[size_t(n)];
    Option1[size_t(n)]->setText(caption);
  }
  // A port number outside 0 to 16 falls back to off line, which also keeps the array index valid.
  const int current = ed_.link.intCommPort >= 0 && ed_.link.intCommPort <= 16 ? ed_.link.intCommPort : 0;
  Option1[size_t(current)]->setChecked(true);
  const QString& note = c.strPortNote[size_t(current)];
  // The present choice stays if its note names a PLC or a modem. Otherwise a port that
  // SelectPlcPort returns replaces it; 0 or less changes nothing.
  if (!note.contains(QLatin1String("P L C")) && !note.contains(QLatin1String("Modem"))) {
    const int plc = scan_->SelectPlcPort();
    if (plc > 0) Option1[size_t(plc)]->setChecked(true);
  }
}

void frmCommPortAssign2::cboBaudRate_Click() {
  baudState_ = 1;
  cboBaudRate->lineEdit()->setStyleSheet(QStringLiteral("color: black"));
}

void frmCommPortAssign2::cboBaudRate_Change() {
  // Judged at each keystroke: while "9600" is being typed, "960" is still invalid and red. Blanks
  // around the number do not matter.
  baudState_ = kBaudRates.contains(cboBaudRate->currentText().trimmed()) ? 1 : 0;
  cboBaudRate->lineEdit()->setStyleSheet(baudState_ ? QStringLiteral("color: black") : QStringLiteral("color: red"));
}

void frmCommPortAssign2::cbOk_Click() {
  // If no option is checked, intCommPort keeps its earlier value.
  for (int n = 0; n <= 16; ++n) {
    if (!Option1[size_t(n)]->isChecked()) continue;
    ed_.link.intCommPort = static_cast<int16_t>(n);
    break;
  }
  // Off line holds in ed_.link but is not written to the settings, so the port stored there
  // remains.
  if (ed_.link.intCommPort == 0) {
    if (setPanel2) setPanel2(GetResText(kTextComPortTitle));
  } else {
    QString why;
    // A failed save is reported, yet the chosen port still applies and the dialog closes as
    // accepted.
    if (!settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"),
                               QString::number(ed_.link.intCommPort), &why))
      SayUnsavedSettings(ed_, why, this);
    if (setPanel2) setPanel2(QStringLiteral("COM ") + QString::number(ed_.link.intCommPort));
  }
  // An untouched or invalid rate leaves the earlier one in force; it does not stop the dialog from
  // closing.
  if (baudState_ == 1) ed_.link.strBaudRate = cboBaudRate->currentText().trimmed();
  done(QDialog::Accepted);
}

void frmCommPortAssign2::cmdCancel_Click() { done(QDialog::Rejected); }

// Esc and the window's close button arrive here too, through QDialog::reject, so the scan's ports
// are closed before the caller continues.
void frmCommPortAssign2::done(int result) {
  ed_.comm.blnPortDialogOpen = false;
  scan_->CloseAll();
  QDialog::done(result);
}
