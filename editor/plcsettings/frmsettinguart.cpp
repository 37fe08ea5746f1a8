/*
 * Builds the second serial port dialog around f_, a reference into the shared settings, so
 * accepted entries reach those fields at once. Picking an application runs cboAppType_Click, which
 * shows the matching detail frame and fills it from f_. Each edit then runs a check that marks a
 * bad box red, and the station and link baud checks also store good values. Transmit relies on
 * those marks or reads the boxes again, and assembles the setting text only when nothing is
 * refused. All ways out pass through done(), which settles the result text the caller reads.
 */
#include "editor/plcsettings/frmsettinguart.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "protocol/port2setting.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/plcsettings/dialogparts.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"

namespace {

// The red state is kept as a dynamic property beside the text colour, so Transmit can ask for it
// without reading colours back.
const char* const kRed = "kelvoRed";

void SetRed(QWidget* box, bool red) {
  box->setProperty(kRed, red);
  SetTextColor(box, red ? Qt::red : Qt::black);
}

// The value of a hex field; an empty or bad text counts as 0.
int HexValue(const QByteArray& text) {
  // Base 16 throughout: "1F" gives 31. Text that does not fit an int also fails the conversion and
  // gives 0.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 16);
  return ok ? v : 0;
}

// Upper case, zero filled on the left: Hex(10, 2) is "0A". The value must fit the digits, because
// truncation keeps the leading ones: 0x123 in two digits would become "12".
QByteArray Hex(int value, int digits) {
  return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0', true);
}

// The number at the start of a trimmed text; 0 without one.
int LeadingNumber(const QString& text) {
  // Matches from the first character, so "12ab" gives 12 and "-3" gives 0. Cutting to nine digits
  // keeps the conversion within an int.
  static const QRegularExpression kDigits(QStringLiteral("^\\d+"));
  const auto m = kDigits.match(text.trimmed());
  return m.hasMatch() ? m.captured(0).left(9).toInt() : 0;
}

// A sign counts as a non-digit too. Empty text returns false, so callers test for emptiness
// themselves.
bool HasNonDigit(const QString& text) {
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
  return false;
}

bool IsHexCharText(const QString& text) {
  // Characters above 127 are turned into '?', which is not in the set, so narrowing to char cannot
  // make one look like a hex digit. Empty text passes.
  for (QChar c : text)
    if (!QByteArrayView("0123456789ABCDEFabcdef").contains(char(c.unicode() < 128 ? c.unicode() : '?')))
      return false;
  return true;
}

QComboBox* NumberBox(QWidget* parent, const char* name) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setEditable(true);
  // Typed text stays in the edit line only; Enter does not add it to the list.
  b->setInsertPolicy(QComboBox::NoInsert);
  return b;
}

// Makes a framed row of radio buttons named option0, option1 and so on. They exclude each other
// because they share the group box as parent. The array at out must have room for one pointer per
// caption.
QGroupBox* Options(QWidget* parent, const char* frame, const char* option, const QStringList& captions,
                   QRadioButton** out) {
  auto* g = new QGroupBox(parent);
  g->setObjectName(QString::fromLatin1(frame));
  auto* l = new QHBoxLayout(g);
  for (int i = 0; i < captions.size(); ++i) {
    out[i] = new QRadioButton(captions[i], g);
    out[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(option)).arg(i));
    l->addWidget(out[i]);
  }
  return g;
}

// Selects the matching list entry if there is one, otherwise shows the text as if typed. The edit
// text is also set when the entry is already current, which restores it after the user typed over
// it. editTextChanged fires only if the shown text really changes.
void SetBoxText(QComboBox* box, const QString& text) {
  const int i = box->findText(text);
  if (i >= 0 && box->currentIndex() != i)
    box->setCurrentIndex(i);
  else
    box->setEditText(text);
}

}  // namespace

// A box that was never checked has no such property, which reads as false.
bool frmSettingUART::IsRed(const QWidget* box) { return box->property(kRed).toBool(); }

frmSettingUART::frmSettingUART(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed), f_(ed.plcSettings.port2) {
  setObjectName(QStringLiteral("frmSettingUART"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  outer->addLayout(top);
  Label1 = NamedLabel(this, "Label1", GetResText(kTextComPortType));
  lbl485_232 = NamedLabel(this, "lbl485_232", QString());
  Label2 = NamedLabel(this, "Label2", GetResText(kTextApplication));
  cboAppType = new QComboBox(this);
  cboAppType->setObjectName(QStringLiteral("cboAppType"));
  top->addWidget(Label1, 0, 0);
  top->addWidget(lbl485_232, 0, 1);
  top->addWidget(Label2, 1, 0);
  top->addWidget(cboAppType, 1, 1);

  fraCpuLink = new QGroupBox(GetResText(kTextComputerLinkDetail), this);
  fraCpuLink->setObjectName(QStringLiteral("fraCpuLink"));
  auto* link = new QGridLayout(fraCpuLink);
  lblStNum_CpuLink = NamedLabel(fraCpuLink, "lblStNum_CpuLink", GetResText(kTextStationNumberLabel));
  cboStNum_CpuLink = NumberBox(fraCpuLink, "cboStNum_CpuLink");
  lblBR = NamedLabel(fraCpuLink, "lblBR", GetResText(kTextBaudRateLabel));
  cboBR = NumberBox(fraCpuLink, "cboBR");
  lblNum_SlaveSt = NamedLabel(fraCpuLink, "lblNum_SlaveSt", GetResText(kTextTotalSlaves));
  cboNum_SlaveSt = NumberBox(fraCpuLink, "cboNum_SlaveSt");
  lblCommContenet = NamedLabel(fraCpuLink, "lblCommContenet", GetResText(kTextTransferRangeMode));
  cboCommContenet = NumberBox(fraCpuLink, "cboCommContenet");
  lblNum_Retry_Comm = NamedLabel(fraCpuLink, "lblNum_Retry_Comm", GetResText(kTextRetry));
  cboNum_Retry_Comm = NumberBox(fraCpuLink, "cboNum_Retry_Comm");
  lblTime_TimeOut = NamedLabel(fraCpuLink, "lblTime_TimeOut", GetResText(kTextTimeoutUnit10MS));
  cboTime_TimeOut = NumberBox(fraCpuLink, "cboTime_TimeOut");
  fraMasterSlave = Options(fraCpuLink, "fraMasterSlave", "optMasterSlave", {GetResText(kTextMaster), GetResText(kTextSlaveOption)},
                           optMasterSlave);
  fraMasterSlave->setTitle(GetResText(kTextStationAssign));
  fraHighLow_Speed = Options(fraCpuLink, "fraHighLow_Speed", "optHighLow_Speed", {GetResText(kTextHigh), GetResText(kTextLow)},
                             optHighLow_Speed);
  fraHighLow_Speed->setTitle(GetResText(kTextSpeed));
  int r = 0;
  // Only the first pair spells out its type; the braced pairs after it take theirs from that one.
  // The row number moves on after the box, so label and box share a row.
  for (auto [label, box] : {std::pair<QLabel*, QComboBox*>{lblStNum_CpuLink, cboStNum_CpuLink}, {lblBR, cboBR},
                            {lblNum_SlaveSt, cboNum_SlaveSt}, {lblCommContenet, cboCommContenet},
                            {lblNum_Retry_Comm, cboNum_Retry_Comm}, {lblTime_TimeOut, cboTime_TimeOut}}) {
    link->addWidget(label, r, 0);
    link->addWidget(box, r++, 1);
  }
  link->addWidget(fraMasterSlave, r++, 0, 1, 2);
  link->addWidget(fraHighLow_Speed, r++, 0, 1, 2);
  outer->addWidget(fraCpuLink);

  fraNonProtocol = new QGroupBox(this);
  fraNonProtocol->setObjectName(QStringLiteral("fraNonProtocol"));
  auto* np = new QGridLayout(fraNonProtocol);
  Label10 = NamedLabel(fraNonProtocol, "Label10", GetResText(kTextBaudRateLabel));
  cboBaudRate = NumberBox(fraNonProtocol, "cboBaudRate");
  lblSN_Modbus = NamedLabel(fraNonProtocol, "lblSN_Modbus", GetResText(kTextStationNumberLabel));
  cboSN_Modbus = NumberBox(fraNonProtocol, "cboSN_Modbus");
  Frame1 = Options(fraNonProtocol, "Frame1", "optDataLength", {QStringLiteral("7"), QStringLiteral("8")},
                   optDataLength);
  Frame1->setTitle(GetResText(kTextDataBits));
  Frame3 = Options(fraNonProtocol, "Frame3", "optParity", {GetResText(kTextNone), GetResText(kTextOdd), GetResText(kTextEven)},
                   optParity);
  Frame3->setTitle(GetResText(kTextParity));
  Frame4 = Options(fraNonProtocol, "Frame4", "optStopBits", {QStringLiteral("1"), QStringLiteral("2")}, optStopBits);
  Frame4->setTitle(GetResText(kTextStopBits));
  Frame5 = Options(fraNonProtocol, "Frame5", "optStartCh", {GetResText(kTextNone), GetResText(kTextUsed)}, optStartCh);
  Frame5->setTitle(GetResText(kTextStartChar));
  txtStartCh = new QLineEdit(QStringLiteral("02"), Frame5);
  txtStartCh->setObjectName(QStringLiteral("txtStartCh"));
  Frame5->layout()->addWidget(txtStartCh);
  Frame6 = Options(fraNonProtocol, "Frame6", "optStopCh", {GetResText(kTextNone), GetResText(kTextUsed)}, optStopCh);
  Frame6->setTitle(GetResText(kTextEndChar));
  txtStopCh = new QLineEdit(QStringLiteral("03"), Frame6);
  txtStopCh->setObjectName(QStringLiteral("txtStopCh"));
  Frame6->layout()->addWidget(txtStopCh);
  np->addWidget(Label10, 0, 0);
  np->addWidget(cboBaudRate, 0, 1);
  np->addWidget(lblSN_Modbus, 1, 0);
  np->addWidget(cboSN_Modbus, 1, 1);
  np->addWidget(Frame1, 2, 0, 1, 2);
  np->addWidget(Frame3, 3, 0, 1, 2);
  np->addWidget(Frame4, 4, 0, 1, 2);
  np->addWidget(Frame5, 5, 0, 1, 2);
  np->addWidget(Frame6, 6, 0, 1, 2);
  outer->addWidget(fraNonProtocol);

  auto* buttons = new QHBoxLayout;
  cbTransmitSetting = new QPushButton(GetResText(kTextTransmitSetup), this);
  cbTransmitSetting->setObjectName(QStringLiteral("cbTransmitSetting"));
  cbCancel = new QPushButton(GetResText(kTextCancel), this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));
  buttons->addWidget(cbTransmitSetting);
  buttons->addWidget(cbCancel);
  outer->addLayout(buttons);

  // Options at opening.
  optMasterSlave[0]->setChecked(true);
  optHighLow_Speed[0]->setChecked(true);
  optDataLength[0]->setChecked(true);
  optParity[0]->setChecked(true);
  optStopBits[0]->setChecked(true);
  optStartCh[0]->setChecked(true);
  optStopCh[0]->setChecked(true);
  // Matches the "None" option checked above; optStartCh_Click and the end character handler enable
  // the boxes later.
  txtStartCh->setEnabled(false);
  txtStopCh->setEnabled(false);

  // Connected after the opening options are set, so those do not run handlers, and before the
  // lists are filled and an application is picked, which depend on them.
  connect(cboAppType, &QComboBox::currentIndexChanged, this, [this] { cboAppType_Click(); });
  connect(cboStNum_CpuLink, &QComboBox::editTextChanged, this, [this] { CheckStation(cboStNum_CpuLink); });
  connect(cboSN_Modbus, &QComboBox::editTextChanged, this, [this] { CheckStation(cboSN_Modbus); });
  connect(cboBR, &QComboBox::editTextChanged, this, [this] { CheckLinkBaud(); });
  connect(cboBaudRate, &QComboBox::editTextChanged, this, [this] { CheckSerialBaud(); });
  connect(txtStartCh, &QLineEdit::textChanged, this, [this] { CheckCharBox(txtStartCh); });
  connect(txtStopCh, &QLineEdit::textChanged, this, [this] { CheckCharBox(txtStopCh); });
  // The speed choice belongs to the master only, so it disappears when the slave option is picked.
  connect(optMasterSlave[0], &QRadioButton::toggled, this,
          [this](bool on) { fraHighLow_Speed->setVisible(on); });
  // A change toggles two buttons, one off and one on. Acting only on the one turned on runs the
  // handler once per change.
  for (int i = 0; i < 2; ++i) {
    connect(optStartCh[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) optStartCh_Click(i);
    });
    connect(optStopCh[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) txtStopCh->setEnabled(i == 1);
    });
  }
  connect(cbTransmitSetting, &QPushButton::clicked, this, [this] { cbTransmitSetting_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });

  // Load.
  ApplyUiFont(ed_, this);
  const QFont buttonFont = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kTextButtonFontSize));
  cbTransmitSetting->setFont(buttonFont);
  cbCancel->setFont(buttonFont);
  setWindowTitle(GetResText(kTextComPortBasicSetup));
  // done() takes an empty text as the window having been closed, so nothing from an earlier run
  // may remain here.
  ed_.comm.ops.strUartDlgResult.clear();
  FillBaudRates(false);
  {
    // The first item added to an empty box becomes current. Unblocked, "38400" would reach
    // CheckLinkBaud and overwrite the baud code read from the PLC with "1".
    const QSignalBlocker block(cboBR);
    for (const char* b : {"38400", "19200", "9600", "4800"}) cboBR->addItem(QString::fromLatin1(b));
  }
  lbl485_232->setText(f_.strPort2Type == "1" ? QStringLiteral("RS-232") : QStringLiteral("RS-485"));
  // Nothing chosen yet: neither detail frame shows.
  fraCpuLink->hide();
  fraNonProtocol->hide();
  // Comes last because it may select an application, which runs cboAppType_Click and needs all
  // widgets, lists and connections in place.
  BuildAppList();
}

QString frmSettingUART::App() const { return cboAppType->currentText().trimmed(); }

// Fills the application list for the port type and model, then selects the stored application if
// it is offered. With a port type other than "1" or "2" the list stays empty.
void frmSettingUART::BuildAppList() {
  const QByteArray type = f_.strPort2Type;
  if (type != "1" && type != "2") return;
  QStringList names = {QStringLiteral("Computer Link"), QStringLiteral("FX Protocol"), QStringLiteral("Non Protocol"),
                       QStringLiteral("Modbus")};
  // kModelKW offers just the four names above. On other models the port type decides between Modem
  // ("1") and CPU Link ("2"), and Transmit tests the type again for these two.
  if (ed_.model.lngPlcType != kModelKW) {
    if (type == "1")
      names << QStringLiteral("Modem") << QStringLiteral("Pelto Link") << QStringLiteral("Parallel Link");
    else
      names << QStringLiteral("CPU Link") << QStringLiteral("Pelto Link") << QStringLiteral("Parallel Link");
  }
  {
    // Adding items would select the first one and run cboAppType_Click for an application nobody
    // chose.
    const QSignalBlocker block(cboAppType);
    cboAppType->addItems(names);
    cboAppType->setCurrentIndex(-1);
  }
  if (!Port2AppAccepted(type, f_.strPort2App)) return;
  const int i = cboAppType->findText(Port2AppName(f_.strPort2App));
  // The acceptance test above knows the port type but not the model, so an accepted application
  // can still be absent from this model's list.
  if (i < 0) {
    ShowMessage(GetResText(kTextApplicationTypeWrong) + QStringLiteral("(") + PlcModelName(ed_) + QStringLiteral(",") +
                    QString::fromLatin1(f_.strPort2App) + QStringLiteral(")"),
                msgbox::Critical);
    return;
  }
  // Signals are live again here, so this runs cboAppType_Click and shows the details of the stored
  // application.
  cboAppType->setCurrentIndex(i);
}

// Offers first to last inclusive and leaves the box blank. Signals are blocked because the first
// item would become current for a moment: for a station box starting at 0, CheckStation would
// store "00" before the stored station is shown. The next SetBoxText then runs the check with the
// proper value.
void frmSettingUART::FillNumberList(QComboBox* box, int first, int last) {
  const QSignalBlocker block(box);
  box->clear();
  for (int i = first; i <= last; ++i) box->addItem(QString::number(i));
  box->setCurrentIndex(-1);
}

void frmSettingUART::FillBaudRates(bool modbus) {
  {
    const QSignalBlocker block(cboBaudRate);
    cboBaudRate->clear();
    for (const char* b : {"300", "600", "1200", "2400", "4800", "9600", "19200"})
      cboBaudRate->addItem(QString::fromLatin1(b));
    if (modbus) cboBaudRate->addItem(QStringLiteral("38400"));
    cboBaudRate->setCurrentIndex(-1);
  }
  // The blocked signals skipped this check. The box is blank now, so it turns red until a caller
  // or the user sets a rate.
  CheckSerialBaud();
}

void frmSettingUART::ShowLinkBaud(bool show) {
  lblBR->setVisible(show);
  cboBR->setVisible(show);
  if (!show) return;
  // The reverse of CheckLinkBaud: codes "1", "2" and "3" have their own rate, and any other value,
  // an empty one included, shows 19200. If that changes the box, the check stores "0".
  const QByteArray& b = f_.strPort2Baud;
  SetBoxText(cboBR, b == "1"   ? QStringLiteral("38400")
                    : b == "2" ? QStringLiteral("9600")
                    : b == "3" ? QStringLiteral("4800")
                               : QStringLiteral("19200"));
}

// Shows or hides the boxes that matter only to the CPU Link master. Each showing puts the default
// values back; they reach the fields only when CpuLinkChecks reads the boxes.
void frmSettingUART::ShowMasterFields(bool show) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblNum_SlaveSt, cboNum_SlaveSt, lblCommContenet, cboCommContenet,
                                                    lblNum_Retry_Comm, cboNum_Retry_Comm, lblTime_TimeOut,
                                                    cboTime_TimeOut})
    w->setVisible(show);
  if (!show) return;
  SetBoxText(cboNum_SlaveSt, QStringLiteral("7"));
  SetBoxText(cboCommContenet, QStringLiteral("1"));
  SetBoxText(cboNum_Retry_Comm, QStringLiteral("3"));
  SetBoxText(cboTime_TimeOut, QStringLiteral("5"));
}

// Starts from a common state, with the link frame and station box shown and the optional parts
// hidden, and lets the branch of the chosen application change what differs. What one branch
// alters in shared widgets has to be undone here or in the other branches.
void frmSettingUART::cboAppType_Click() {
  SetRed(cboAppType, false);
  fraNonProtocol->hide();
  fraCpuLink->show();
  ShowMasterFields(false);
  ShowLinkBaud(false);
  fraMasterSlave->hide();
  fraHighLow_Speed->hide();
  lblStNum_CpuLink->show();
  cboStNum_CpuLink->show();
  Frame1->setEnabled(true);
  const QString app = App();
  const QString detail = QStringLiteral(" ") + GetResText(kTextDetailSetup);
  // The field holds hex text and the box shows decimal: "1F" appears as 31. Setting the box also
  // runs CheckStation.
  auto stationFromField = [this] { SetBoxText(cboStNum_CpuLink, QString::number(HexValue(f_.strPort2StNo))); };
  if (app == u"Computer Link") {
    fraCpuLink->setTitle(GetResText(kTextComputerLinkDetail));
    FillNumberList(cboStNum_CpuLink, 0, 255);
    stationFromField();
    ShowLinkBaud(true);
  } else if (app == u"Pelto Link") {
    fraCpuLink->setTitle(QStringLiteral("Pelto Link") + detail);
    // Station 0 is not allowed here. A stored "00" shows as 0 in red and stays refused until the
    // user enters another number.
    FillNumberList(cboStNum_CpuLink, 1, 255);
    stationFromField();
    ShowLinkBaud(true);
  } else if (app == u"Parallel Link") {
    fraCpuLink->setTitle(QStringLiteral("Parallel Link") + detail);
    fraMasterSlave->show();
    fraHighLow_Speed->show();
    lblStNum_CpuLink->hide();
    cboStNum_CpuLink->hide();
    // The mode combines both choices: "00" master high, "01" master low, "02" slave high, "03"
    // slave low. Any other value leaves the options as they are.
    const QByteArray& m = f_.strParallelMode;
    if (m == "00" || m == "01" || m == "02" || m == "03") {
      optMasterSlave[m == "02" || m == "03" ? 1 : 0]->setChecked(true);
      optHighLow_Speed[m == "01" || m == "03" ? 1 : 0]->setChecked(true);
    }
    // The toggled handler runs only on a change. If the slave option was already checked, the
    // frame shown above would otherwise stay visible.
    fraHighLow_Speed->setVisible(optMasterSlave[0]->isChecked());
    ShowLinkBaud(true);
  } else if (app == u"CPU Link") {
    fraCpuLink->setTitle(QStringLiteral("Cpu Link") + detail);
    FillCpuLinkFields();
  } else if (app == u"Modem" || app == u"FX Protocol") {
    fraCpuLink->hide();
  } else if (app == u"Non Protocol") {
    fraNonProtocol->show();
    fraNonProtocol->setTitle(QStringLiteral("Non Protocol") + detail);
    fraCpuLink->hide();
    // Modbus uses this same frame for its RTU/ASCII choice, so the captions and the character
    // boxes are put back here.
    Frame5->setTitle(GetResText(kTextStartChar));
    optStartCh[0]->setText(GetResText(kTextNone));
    optStartCh[1]->setText(GetResText(kTextUsed));
    txtStartCh->show();
    Frame6->show();
    lblSN_Modbus->hide();
    cboSN_Modbus->hide();
    FillBaudRates(false);
    ShowFormatNonProtocol();
  } else if (app == u"Modbus") {
    fraNonProtocol->show();
    fraNonProtocol->setTitle(QStringLiteral("Modbus") + detail);
    fraCpuLink->hide();
    // Starting values for Modbus; ShowFormatModbus replaces them at the end of this branch with
    // what the stored format word says.
    optDataLength[1]->setChecked(true);
    optParity[0]->setChecked(true);
    optStopBits[0]->setChecked(true);
    optStartCh[0]->setChecked(true);
    FillBaudRates(true);
    SetBoxText(cboBaudRate, QStringLiteral("19200"));
    Frame1->setEnabled(false);
    Frame5->setTitle(GetResText(kTextMode).trimmed());
    optStartCh[0]->setText(QStringLiteral("RTU"));
    optStartCh[1]->setText(QStringLiteral("ASCII"));
    txtStartCh->hide();
    Frame6->hide();
    lblSN_Modbus->show();
    cboSN_Modbus->show();
    FillNumberList(cboSN_Modbus, 1, 247);
    // Modbus stations start at 1, so a missing or zero station becomes 1 instead of opening the
    // box in red.
    if (f_.strPort2StNo == "00" || f_.strPort2StNo.isEmpty()) f_.strPort2StNo = "01";
    SetBoxText(cboSN_Modbus, QString::number(HexValue(f_.strPort2StNo)));
    ShowFormatModbus();
  } else {
    SetRed(cboAppType, true);
    fraNonProtocol->hide();
    fraCpuLink->hide();
  }
}

void frmSettingUART::FillCpuLinkFields() {
  // Empty fields get a default first, since HexValue would read them as 0, which lies below the
  // lower limit for slaves, content and time-out.
  if (f_.strCpuLinkSlaves.isEmpty()) f_.strCpuLinkSlaves = "1";
  if (f_.strCpuLinkContent.isEmpty()) f_.strCpuLinkContent = "1";
  if (f_.strCpuLinkRetry.isEmpty()) f_.strCpuLinkRetry = "0";
  if (f_.strCpuLinkTimeOut.isEmpty()) f_.strCpuLinkTimeOut = "5";
  FillNumberList(cboStNum_CpuLink, 0, 7);
  FillNumberList(cboNum_SlaveSt, 1, 7);
  FillNumberList(cboCommContenet, 1, 3);
  FillNumberList(cboNum_Retry_Comm, 0, 10);
  FillNumberList(cboTime_TimeOut, 5, 255);
  // Setting the station checks it, which shows the master boxes with their
  // defaults for station 0; the read values follow.
  const Port2Fields read = f_;
  SetBoxText(cboStNum_CpuLink, QString::number(HexValue(read.strPort2StNo)));
  // With a station other than 0 these boxes are filled while hidden. If the user then enters 0,
  // ShowMasterFields shows them with its defaults instead.
  SetBoxText(cboNum_SlaveSt, QString::number(HexValue(read.strCpuLinkSlaves)));
  SetBoxText(cboCommContenet, QString::number(HexValue(read.strCpuLinkContent)));
  SetBoxText(cboNum_Retry_Comm, QString::number(HexValue(read.strCpuLinkRetry)));
  SetBoxText(cboTime_TimeOut, QString::number(HexValue(read.strCpuLinkTimeOut)));
}

// Decodes the format word: bit 0 is eight data bits, bits 1 and 2 parity, bit 3 two stop bits,
// bits 4 to 7 the baud number, bits 8 and 9 the start and end characters. For example 0x191 means
// eight data bits, no parity, one stop bit, baud number 9 and a start character.
void frmSettingUART::ShowFormatNonProtocol() {
  const int w = HexValue(f_.strPort2Format);
  if (w & 1) optDataLength[1]->setChecked(true);
  const int parity = w & 6;
  if (parity == 0) optParity[0]->setChecked(true);
  if (parity == 2) optParity[1]->setChecked(true);
  if (parity == 6) optParity[2]->setChecked(true);
  if (w & 8) optStopBits[1]->setChecked(true);
  const int low = w & 0xFF;
  // The limits on the low byte admit baud numbers 3 to 9, whatever the lower four bits hold;
  // anything else shows 19200.
  const int rate = (low < 0x30 || low > 0x9F) ? 19200 : Port2BaudOfNumber((w >> 4) & 0xF);
  SetBoxText(cboBaudRate, QString::number(rate));
  if (w & 0x100) {
    // Checking the option enables the text box through optStartCh_Click, and setting the text then
    // runs CheckCharBox.
    optStartCh[1]->setChecked(true);
    txtStartCh->setText(QString::fromLatin1(f_.strPort2StartCh));
  }
  if (w & 0x200) {
    optStopCh[1]->setChecked(true);
    txtStopCh->setText(QString::fromLatin1(f_.strPort2StopCh));
  }
}

void frmSettingUART::ShowFormatModbus() {
  const int w = HexValue(f_.strPort2Format);
  optDataLength[(w & 1) ? 1 : 0]->setChecked(true);
  const int parity = w & 6;
  if (parity == 0) optParity[0]->setChecked(true);
  if (parity == 2) optParity[1]->setChecked(true);
  if (parity == 6) optParity[2]->setChecked(true);
  optStopBits[(w & 8) ? 1 : 0]->setChecked(true);
  const int low = w & 0xFF;
  // One baud number more than for Non Protocol: 10 (0xA0 to 0xAF) is decoded as well.
  const int rate = (low < 0x30 || low >= 0xB0) ? 19200 : Port2BaudOfNumber((w >> 4) & 0xF);
  SetBoxText(cboBaudRate, QString::number(rate));
  // In Modbus bit 8 selects ASCII. RTU needs eight data bits, so bit 0 is overruled and the data
  // length frame is locked; ASCII leaves it open.
  if (w & 0x100) {
    optStartCh[1]->setChecked(true);
  } else {
    optStartCh[0]->setChecked(true);
    optDataLength[1]->setChecked(true);
  }
  Frame1->setEnabled(optStartCh[1]->isChecked());
}

// Runs on each change of the text. A refusal marks the box red and keeps the reason as its tool
// tip, which Transmit shows as its message; strPort2StNo then keeps the last accepted station.
void frmSettingUART::CheckStation(QComboBox* box) {
  SetRed(box, false);
  box->setToolTip(QString());
  const QString text = box->currentText();
  auto refuse = [box](const QString& why) {
    SetRed(box, true);
    box->setToolTip(why);
  };
  if (text.isEmpty()) return refuse(GetResText(kTextValueNeeded));
  int lo = 0, hi = 255;
  if (box == cboSN_Modbus) {
    lo = 1;
    hi = 247;
  } else if (App() == u"Pelto Link") {
    lo = 1;
  } else if (App() == u"CPU Link") {
    hi = 7;
  }
  // The length limit follows the highest station: three digits for 255, one for 7. So "007" is
  // accepted for Computer Link, while "07" is refused for CPU Link. It also keeps toInt below
  // within range.
  const int digits = int(QString::number(hi).size());
  const QString trimmed = text.trimmed();
  if (trimmed.size() > digits) return refuse(GetResText(kTextLegalDigits1) + QString::number(digits) + GetResText(kTextCloseBracket));
  if (trimmed.isEmpty() || HasNonDigit(trimmed)) return refuse(GetResText(kTextLegal) + GetResText(kTextNumberSystemDecimal));
  const int v = trimmed.toInt();
  if (v < lo || v > hi)
    return refuse(GetResText(kTextLegalValue) + QString::number(lo) + QStringLiteral("..") + QString::number(hi) +
                  QStringLiteral("]"));
  // Stored as two hex digits, so 31 becomes "1F". For CPU Link, station 0 is the master, and only
  // then do the master boxes show.
  f_.strPort2StNo = Hex(v, 2);
  if (box == cboStNum_CpuLink) ShowMasterFields(f_.strPort2StNo == "00" && App() == u"CPU Link");
}

void frmSettingUART::CheckLinkBaud() {
  SetRed(cboBR, false);
  cboBR->setToolTip(QString());
  const QString t = cboBR->currentText().trimmed();
  // The position in this table is the stored baud code, so the order must stay in step with
  // ShowLinkBaud.
  static const char* const kRates[4] = {"19200", "38400", "9600", "4800"};
  for (int i = 0; i < 4; ++i) {
    if (t == QLatin1String(kRates[i])) {
      f_.strPort2Baud = QByteArray::number(i);
      return;
    }
  }
  SetRed(cboBR, true);
  cboBR->setToolTip(GetResText(t.isEmpty() ? kTextValueNeeded : kTextValidBaudRateSetting));
}

void frmSettingUART::CheckSerialBaud() {
  const QString t = cboBaudRate->currentText().trimmed();
  static const QStringList kRates = {QStringLiteral("300"),  QStringLiteral("600"),   QStringLiteral("1200"),
                                     QStringLiteral("2400"), QStringLiteral("4800"),  QStringLiteral("9600"),
                                     QStringLiteral("19200"), QStringLiteral("38400")};
  // Only marks the box. The limits that depend on the application are tested in BuildFormatWord,
  // which reads the text again.
  SetRed(cboBaudRate, !kRates.contains(t));
}

void frmSettingUART::CheckCharBox(QLineEdit* box) {
  const QString t = box->text().trimmed();
  // Up to two hex digits; an empty box passes and is stored as "00" by Transmit.
  SetRed(box, t.size() > 2 || !IsHexCharText(t));
}

void frmSettingUART::optStartCh_Click(int index) {
  txtStartCh->setEnabled(index == 1);
  // For Modbus the same two options mean RTU and ASCII: RTU forces eight data bits and locks that
  // choice.
  if (App() != u"Modbus") return;
  Frame1->setEnabled(index == 1);
  if (index == 0) optDataLength[1]->setChecked(true);
}

QString frmSettingUART::BuildFormatWord(bool bit8, bool bit9) {
  Port2SerialFormat format;
  format.eightDataBits = optDataLength[1]->isChecked();
  format.parity = optParity[1]->isChecked() ? 1 : optParity[2]->isChecked() ? 2 : 0;
  format.twoStopBits = optStopBits[1]->isChecked();
  const QString t = cboBaudRate->currentText().trimmed();
  bool ok = false;
  const int rate = t.toInt(&ok);
  // Comparing the number with the text refuses spellings such as "+9600" or "09600". Refused text
  // gets number 0, which fails the lower limit below.
  const int number = ok && QString::number(rate) == t ? Port2BaudNumber(rate) : 0;
  // Depends on strPort2App, so callers must store the application before calling. A refusal
  // returns before strPort2Format is changed.
  if (number == 10 && f_.strPort2App != "8") return GetResText(kTextLegalPort2ModbusBaud);
  if (number < 3 || number > 10) return GetResText(kTextLegalPort2Rs232Baud);
  format.baud = rate;
  format.bit8 = bit8;
  format.bit9 = bit9;
  f_.strPort2Format = EncodePort2Format(format);
  return QString();
}

// Reads the boxes again instead of trusting their red marks, and stops at the first value out of
// range with its message. An empty return means the setting text has been built.
QString frmSettingUART::CpuLinkChecks() {
  const int station = LeadingNumber(cboStNum_CpuLink->currentText());
  if (station < 0 || station > 7) {
    SetRed(cboStNum_CpuLink, true);
    return GetResText(kTextLegalPort2CpuLinkStation);
  }
  f_.strPort2StNo = Hex(station, 2);
  if (f_.strPort2StNo == "00") {
    // One row per master box: its limits, the number of the message for a refusal, the count of
    // hex digits and the field to fill. The limits must agree with the lists in FillCpuLinkFields.
    // A time-out of 255 is stored as "00FF", ten retries as "0A".
    struct Check {
      QComboBox* box;
      int lo, hi, text, digits;
      QByteArray* field;
    };
    const Check checks[] = {{cboNum_SlaveSt, 1, 7, 4906, 2, &f_.strCpuLinkSlaves},
                            {cboCommContenet, 1, 3, 4907, 2, &f_.strCpuLinkContent},
                            {cboNum_Retry_Comm, 0, 10, 4908, 2, &f_.strCpuLinkRetry},
                            {cboTime_TimeOut, 5, 255, 4909, 4, &f_.strCpuLinkTimeOut}};
    for (const Check& c : checks) {
      const int v = LeadingNumber(c.box->currentText());
      if (v < c.lo || v > c.hi) {
        SetRed(c.box, true);
        return GetResText(c.text);
      }
      SetRed(c.box, false);
      *c.field = Hex(v, c.digits);
    }
  }
  Build();
  return QString();
}

// Called only after the chosen application's checks have passed, so a refused Transmit leaves the
// previous setting text as it was.
void frmSettingUART::Build() { ed_.plcSettings.strCommPort2Setting = BuildCommPort2Setting(f_); }

// Each branch stores its application code and runs its checks. A non-empty result is the refusal
// message and keeps the dialog open; an empty one closes it.
void frmSettingUART::cbTransmitSetting_Click() {
  const QString app = App();
  // On kModelKW, Non Protocol needs a PLC version of at least 50. The dialog stays open so that
  // another application can be picked.
  if (ed_.model.lngPlcType == kModelKW && app == u"Non Protocol" && ed_.link.intPlcVersion_PLC < 50) {
    ShowMessage(GetResText(kTextPlcLacksFunction), msgbox::Exclamation);
    return;
  }
  QString result;
  if (app == u"Computer Link" || app == u"Pelto Link") {
    f_.strPort2App = app == u"Computer Link" ? "1" : "5";
    if (IsRed(cboStNum_CpuLink))
      result = cboStNum_CpuLink->toolTip();
    else if (IsRed(cboBR))
      result = cboBR->toolTip();
    else
      Build();
  } else if (app == u"Non Protocol") {
    f_.strPort2App = "4";
    // The two flags become bits 8 and 9 of the format word, which ShowFormatNonProtocol reads back
    // as start and end character used.
    result = BuildFormatWord(optStartCh[1]->isChecked(), optStopCh[1]->isChecked());
    if (result.isEmpty()) {
      // Format, start character and end character are tested in that order, and the first refusal
      // wins. Both boxes are tested even when their option is "None".
      if (IsRed(txtStartCh)) {
        result = GetResText(kTextLegalStartChar);
      } else {
        f_.strPort2StartCh = Hex(txtStartCh->text().trimmed().toInt(nullptr, 16), 2);
        if (IsRed(txtStopCh)) {
          result = GetResText(kTextLegalStopChar);
        } else {
          f_.strPort2StopCh = Hex(txtStopCh->text().trimmed().toInt(nullptr, 16), 2);
          Build();
        }
      }
    }
  } else if (app == u"Parallel Link") {
    f_.strPort2App = "6";
    const bool master = optMasterSlave[0]->isChecked();
    const bool high = optHighLow_Speed[0]->isChecked();
    f_.strParallelMode = master ? (high ? "00" : "01") : (high ? "02" : "03");
    if (IsRed(cboBR))
      result = cboBR->toolTip();
    else
      Build();
  } else if (app == u"FX Protocol") {
    f_.strPort2App = "7";
    Build();
  } else if (app == u"Modem") {
    if (f_.strPort2Type != "1") {
      result = GetResText(kTextSelectCorrectApplicationType);
    } else {
      f_.strPort2App = "3";
      Build();
    }
  } else if (app == u"CPU Link") {
    if (f_.strPort2Type != "2") {
      result = GetResText(kTextSelectCorrectApplicationType);
    } else {
      f_.strPort2App = "2";
      result = CpuLinkChecks();
    }
  } else if (app == u"Modbus") {
    f_.strPort2App = "8";
    // Bit 8 carries the ASCII choice here, and bit 9 is not used for Modbus.
    result = BuildFormatWord(optStartCh[1]->isChecked(), false);
    if (result.isEmpty()) {
      if (IsRed(cboSN_Modbus))
        result = cboSN_Modbus->toolTip();
      else
        Build();
    }
  } else {
    result = GetResText(kTextSelectCorrectApplicationType);
  }
  if (!result.isEmpty()) {
    ed_.comm.ops.strUartDlgResult = result;
    ShowMessage(result, msgbox::Exclamation);
    // The refusal text stands in the result only while the message shows. Left there, it would
    // keep done() from reporting "User Unload" if the window is closed next.
    ed_.comm.ops.strUartDlgResult.clear();
    return;
  }
  // A marker for done(), which accept() calls: it turns this into the empty text that means send.
  // Leaving the text empty here would be taken for a closed window.
  ed_.comm.ops.strUartDlgResult = QStringLiteral("User Transmit");
  accept();
}

void frmSettingUART::cbCancel_Click() {
  ed_.comm.ops.strUartDlgResult = QStringLiteral("User Cancel");
  reject();
}

// Settles the result before QDialog::done ends the dialog: the Transmit marker becomes empty, an
// empty text becomes "User Unload", and "User Cancel" passes unchanged. Escape also ends here with
// an empty text, so it counts as "User Unload".
void frmSettingUART::done(int result) {
  QString& r = ed_.comm.ops.strUartDlgResult;
  if (r == u"User Transmit")
    r.clear();
  else if (r.isEmpty())
    r = QStringLiteral("User Unload");
  QDialog::done(result);
}
