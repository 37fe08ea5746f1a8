/*
 * Takes the user's choice of transport and turns it into link settings, socket properties and
 * stored keys. Choosing a type sets up the host and port boxes through ApplyConnectTypeLayout. OK
 * checks the input first, then closes the old socket, runs the main window's callbacks, sets up
 * the socket for the type and stores the settings. changed_ decides the outcome: without a change
 * OK acts as Cancel, and done reports the flag in blnTcpipOK. winsock_ may be null, and the socket
 * steps are then skipped.
 */
#include "editor/comm/frmtcpipassign3.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/comm/commstate.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tethra.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

// Stores a key of section "TCPIP"; the first failure's reason goes into
// unsaved (said once the dialog is done).
void StoreTcpip(const QString& key, const QString& value, QString& unsaved) {
  // A failed save does not stop the caller: the remaining keys are still tried, and later reasons
  // are dropped.
  QString why;
  if (!settings::SaveSetting(ProgramTitle(), QStringLiteral("TCPIP"), key, value, &why) && unsaved.isEmpty())
    unsaved = why;
}

}  // namespace

int ConnectTypeToEntry(int type) {
  int entry = type - kConnectSerial;
  // Offset 5 from kConnectSerial becomes entry 4, since the list leaves one type out. The clamps
  // then keep the result within 0 to 4, so offset 9 also gives 4.
  if (entry > 4) entry -= 1;
  if (entry < 0) entry = 0;
  if (entry > 4) entry = 4;
  return entry;
}

int EntryToConnectType(int entry) {
  int type = entry + kConnectSerial;
  if (type >= kConnectUdpServer) type += 1;  // the list offers no UDP server
  return type;
}

// Blanks around the number are accepted, so " 502 " gives 502. An empty text, 12a, 0 and 65536 all
// give 0, which is free to mean failure because ports start at 1.
int32_t PortNumberOfText(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, 10);
  if (!ok || v < 1 || v > 65535) return 0;
  return v;
}

frmTcpipAssign3::frmTcpipAssign3(Editor& ed, WinsockLink* winsock, QWidget* parent)
    : QDialog(parent), ed_(ed), winsock_(winsock) {
  setObjectName(QStringLiteral("frmTcpipAssign3"));
  setModal(true);
  cbConnectType = new QComboBox(this);
  cbConnectType->setObjectName(QStringLiteral("cbConnectType"));
  txtIP = new QLineEdit(this);
  txtIP->setObjectName(QStringLiteral("txtIP"));
  txtPort = new QLineEdit(this);
  txtPort->setObjectName(QStringLiteral("txtPort"));
  txtPort->setMaxLength(5);
  lblConnectType = new QLabel(this);
  lblIP = new QLabel(this);
  lblPort = new QLabel(this);
  lblTethra60 = new QLabel(QStringLiteral("Tethra Port: ") + QString::number(TethraService::ServicePort()), this);
  cbOK = new QPushButton(this);
  cbOK->setObjectName(QStringLiteral("cbOK"));
  cbCancel = new QPushButton(this);
  cbCancel->setObjectName(QStringLiteral("cbCancel"));

  auto* grid = new QGridLayout(this);
  grid->addWidget(lblConnectType, 0, 0);
  grid->addWidget(cbConnectType, 0, 1);
  grid->addWidget(lblIP, 1, 0);
  grid->addWidget(txtIP, 1, 1);
  grid->addWidget(lblPort, 2, 0);
  grid->addWidget(txtPort, 2, 1);
  grid->addWidget(lblTethra60, 3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cbOK);
  buttons->addWidget(cbCancel);
  grid->addLayout(buttons, 4, 0, 1, 2);

  // activated and textEdited report only what the user does. The setCurrentIndex and setText calls
  // in this class therefore do not set changed_, and Form_Load has to call cbConnectType_Click
  // itself.
  connect(cbConnectType, &QComboBox::activated, this, [this](int) { cbConnectType_Click(); });
  connect(txtIP, &QLineEdit::textEdited, this, &frmTcpipAssign3::txtIP_Change);
  connect(txtPort, &QLineEdit::textEdited, this, &frmTcpipAssign3::txtPort_Change);
  connect(cbOK, &QPushButton::clicked, this, &frmTcpipAssign3::cbOk_Click);
  connect(cbCancel, &QPushButton::clicked, this, &frmTcpipAssign3::cbCancel_Click);
  Form_Load();
}

frmTcpipAssign3::~frmTcpipAssign3() = default;

void frmTcpipAssign3::Form_Load() {
  loading_ = true;
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextConfigureConnectionType));
  lblConnectType->setText(GetResText(kTextConnectType));
  lblIP->setText(GetResText(kTextHostAddress));
  lblPort->setText(GetResText(kTextPortNumber));
  cbOK->setText(GetResText(kTextOk));
  cbCancel->setText(GetResText(kTextCancel));
  cbConnectType->addItems({QStringLiteral("COM Port"), QStringLiteral("TCP Client"), QStringLiteral("TCP Server"),
                           QStringLiteral("UDP Client"), QStringLiteral("Tethra")});
  int type = ed_.link.intConnectType;
  if (type < kConnectSerial || type > kConnectRelay) type = kConnectSerial;
  cbConnectType->setCurrentIndex(ConnectTypeToEntry(type));
  cbConnectType_Click();
  // While a monitor flag is set the dialog can be looked at but not accepted.
  if (ed_.monitorRun.blnMonitorRunning || ed_.monitorRun.blnMonitorPageRun) cbOK->setEnabled(false);
  // cbConnectType_Click has just set changed_; clearing it makes an OK without any edit count as
  // no change.
  changed_ = false;
  loading_ = false;
}

void frmTcpipAssign3::cbConnectType_Click() {
  changed_ = true;
  type_ = EntryToConnectType(cbConnectType->currentIndex());
  ApplyConnectTypeLayout();
}

// For the socket types the boxes are refilled from ed_.link, so what was typed before the switch
// is dropped. The client types share the remote host and port; the others use the local port and
// show this machine's address, which cannot be edited. For the serial port the old texts stay,
// just disabled.
void frmTcpipAssign3::ApplyConnectTypeLayout() {
  switch (type_) {
    case kConnectTcpClient:
    case kConnectUdpClient:
      txtIP->setText(ed_.link.strRemoteHost);
      txtIP->setEnabled(true);
      txtPort->setText(QString::number(ed_.link.intRemotePort));
      txtPort->setEnabled(true);
      lblIP->setEnabled(true);
      lblPort->setEnabled(true);
      break;
    case kConnectTcpServer:
    case kConnectUdpServer:
    case kConnectRelay:
      txtIP->setText(winsock_ ? winsock_->LocalIP() : QStringLiteral("127.0.0.1"));
      txtIP->setEnabled(false);
      txtPort->setText(QString::number(ed_.link.intLocalPort));
      txtPort->setEnabled(true);
      lblIP->setEnabled(true);
      lblPort->setEnabled(true);
      break;
    default:
      txtIP->setEnabled(false);
      txtPort->setEnabled(false);
      lblIP->setEnabled(false);
      lblPort->setEnabled(false);
      break;
  }
  lblTethra60->setVisible(type_ == kConnectRelay);
}

void frmTcpipAssign3::txtIP_Change() { changed_ = true; }

void frmTcpipAssign3::txtPort_Change() { changed_ = true; }

void frmTcpipAssign3::cbOk_Click() {
  if (!changed_) {
    done(QDialog::Rejected);
    return;
  }
  const int type = type_;
  QString unsaved;  // the reason of the first setting not saved
  int32_t port = 0;
  // The checks come before the socket is closed or ed_.link is changed, so refused input leaves
  // the link as it was. The serial port needs no host or port and keeps port at 0.
  if (type != kConnectSerial) {
    if (txtIP->text().isEmpty()) {
      txtIP->setFocus();
      ShowMessage(GetResText(kTextIpOrPortNull), msgbox::Exclamation);
      return;
    }
    if (txtPort->text().isEmpty()) {
      txtPort->setFocus();
      ShowMessage(GetResText(kTextIpOrPortNull), msgbox::Exclamation);
      return;
    }
    // Every port of 1 to 65535 can be configured.
    port = PortNumberOfText(txtPort->text());
    if (port == 0) {
      txtPort->setFocus();
      ShowMessage(GetResText(kTextPortRange), msgbox::Exclamation);
      return;
    }
  }
  if (winsock_ && winsock_->State() != WinsockLink::sckClosed) {
    winsock_->Close();
    Delay(0.5f);
  }
  ed_.link.intConnectType = static_cast<int16_t>(type);
  if (type != kConnectSerial && closeMainPort) closeMainPort();
  if (applyMenus) applyMenus(type);

  // Returns true only for an address already in use; the caller then returns with the dialog still
  // open, so another port can be entered. Other socket errors go through the editor's error report
  // and give false, and OK carries on to store the settings.
  const auto socketFailed = [&](bool ok) {
    if (ok || !winsock_) return false;
    if (winsock_->LastError() == WinsockLink::kErrAddressInUse) {
      ShowMessage(QStringLiteral("ERROR ") + QString::number(winsock_->LastError()) + QStringLiteral(" : ") +
                      winsock_->LastErrorText() + QStringLiteral("(") + QString::number(winsock_->LocalPort) +
                      QStringLiteral(")"),
                  msgbox::Exclamation);
      return true;
    }
    ed_.err.strErrModule = QStringLiteral("frmTcpipAssign");
    ed_.err.strErrProc = QStringLiteral("cbOK_Click");
    RaiseRuntimeError(ed_, winsock_->LastError(), winsock_->LastErrorText());
    ReportError(ed_, QString(), QString());
    ClearRuntimeError(ed_);
    return false;
  };

  const auto client = [&]() {
    ed_.link.strRemoteHost = txtIP->text();
    ed_.link.intRemotePort = port;
    if (winsock_) {
      winsock_->RemoteHost = ed_.link.strRemoteHost;
      winsock_->RemotePort = ed_.link.intRemotePort;
    }
    StoreTcpip(QStringLiteral("RemoteHost"), winsock_ ? winsock_->RemoteHost : ed_.link.strRemoteHost, unsaved);
    StoreTcpip(QStringLiteral("RemotePort"), QString::number(winsock_ ? winsock_->RemotePort : ed_.link.intRemotePort),
               unsaved);
    // Drops the port of an earlier server choice, so that a client does not start out from it. For
    // the UDP client this comes before Bind.
    if (winsock_) winsock_->LocalPort = 0;
  };
  // The reverse of client: the socket forgets the remote side, but ed_.link keeps its host and
  // port, so a later switch back to a client type shows them again.
  const auto server = [&]() {
    ed_.link.intLocalPort = port;
    if (winsock_) {
      winsock_->LocalPort = ed_.link.intLocalPort;
      winsock_->RemoteHost.clear();
      winsock_->RemotePort = 0;
    }
    StoreTcpip(QStringLiteral("LocalPort"), QString::number(winsock_ ? winsock_->LocalPort : ed_.link.intLocalPort),
               unsaved);
  };

  // The protocol is set before Listen or Bind uses it. A TCP client is only prepared here, and the
  // relay neither sets a protocol nor listens, since its window is loaded at the end.
  switch (type) {
    case kConnectTcpClient:
      if (winsock_) winsock_->SetProtocol(WinsockLink::sckTCPProtocol);
      client();
      break;
    case kConnectTcpServer:
      if (winsock_) winsock_->SetProtocol(WinsockLink::sckTCPProtocol);
      server();
      if (winsock_ && socketFailed(winsock_->Listen())) return;
      break;
    case kConnectUdpClient:
      if (winsock_) winsock_->SetProtocol(WinsockLink::sckUDPProtocol);
      client();
      if (winsock_ && socketFailed(winsock_->Bind())) return;
      break;
    case kConnectRelay:
      server();
      break;
    default: break;
  }
  StoreTcpip(QStringLiteral("Protocol"), QString::number(winsock_ ? winsock_->Protocol() : 0), unsaved);
  StoreTcpip(QStringLiteral("ConnectType"), QString::number(ed_.link.intConnectType), unsaved);
  // The link is set as chosen; settings the file cannot keep are said over
  // the dialog they were chosen in.
  if (!unsaved.isEmpty()) SayUnsavedSettings(ed_, unsaved, this);
  done(QDialog::Accepted);
  // Runs after done, so blnTcpipOK is already set and the dialog already hidden when the relay
  // window loads.
  if (type == kConnectRelay && loadTethra) loadTethra();
}

void frmTcpipAssign3::cbCancel_Click() {
  changed_ = false;
  done(QDialog::Rejected);
}

void frmTcpipAssign3::done(int result) {
  // Closing by the window's own button counts as Cancel.
  if (result != QDialog::Accepted) changed_ = false;
  ed_.comm.blnTcpipOK = changed_;
  QDialog::done(result);
}
