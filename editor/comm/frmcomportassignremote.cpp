/*
 * Shows and changes the serial settings of a remote port over the socket. The exchange is a chain
 * driven by the answers: the port list is requested first, its answer triggers the request for the
 * settings, and the answer to a change closes the window. Answers arrive through hooks that the
 * constructor places in the shared socket object and Form_Unload removes. Timer1 waits for a
 * connection, and Timer2 limits how long the wait cursor stays.
 */
#include "editor/comm/frmcomportassignremote.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "protocol/remoteportmsg.h"
#include "editor/comm/socketlink.h"
#include "editor/core/messages.h"

namespace {

// Selects the entry that reads text; false (and the box as it was) when the
// box has none.
bool Choose(QComboBox* box, const QString& text) {
  // The whole text must match, including case: "COM 3" is found, "COM3" is not.
  const int i = box->findText(text);
  if (i < 0) return false;
  box->setCurrentIndex(i);
  return true;
}

}  // namespace

frmComPortAssignRemote::frmComPortAssignRemote(WinsockLink& winsock, QWidget* parent)
    : QDialog(parent), winsock_(winsock) {
  setObjectName(QStringLiteral("frmComPortAssignRemote"));
  setWindowTitle(QStringLiteral("Remote COM Port Assignment"));
  setModal(true);
  cbComPort = new QComboBox(this);
  cbBaudRate = new QComboBox(this);
  cbBaudRate->setEditable(true);
  cbBaudRate->addItems({"9600", "19200", "38400", "57600"});
  // The boxes start without a selection, so a default is not mistaken for a setting read from the
  // remote side.
  cbBaudRate->setCurrentIndex(-1);
  cbParity = new QComboBox(this);
  cbParity->addItems({"None", "Even", "Odd"});
  cbDataBits = new QComboBox(this);
  cbDataBits->addItems({"8", "7"});
  cbStopBits = new QComboBox(this);
  cbStopBits->addItems({"1", "2"});
  for (QComboBox* b : {cbParity, cbDataBits, cbStopBits}) b->setCurrentIndex(-1);
  cbComPort->setObjectName(QStringLiteral("cbComPort"));
  cbBaudRate->setObjectName(QStringLiteral("cbBaudRate"));
  cbParity->setObjectName(QStringLiteral("cbParity"));
  cbDataBits->setObjectName(QStringLiteral("cbDataBits"));
  cbStopBits->setObjectName(QStringLiteral("cbStopBits"));
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdRefresh = new QPushButton(QStringLiteral("Refresh"), this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("COM Port:"), cbComPort);
  form->addRow(QStringLiteral("Baud Rate:"), cbBaudRate);
  form->addRow(QStringLiteral("Parity:"), cbParity);
  form->addRow(QStringLiteral("Data Bits:"), cbDataBits);
  form->addRow(QStringLiteral("Stop Bits:"), cbStopBits);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdRefresh);
  auto* all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addLayout(buttons);
  // A choice of the user (not a 02 answer being shown) counts as a change.
  for (QComboBox* b : {cbComPort, cbBaudRate, cbParity, cbDataBits, cbStopBits})
    connect(b, &QComboBox::activated, this, [this] {
      // blnChanged decides in cmdOK_Click whether anything is sent.
      if (!blnFilling) blnChanged = true;
    });
  connect(cmdOK, &QPushButton::clicked, this, &frmComPortAssignRemote::cmdOK_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmComPortAssignRemote::cmdRefresh_Click);
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &frmComPortAssignRemote::Timer1_Timer);
  Timer2 = new QTimer(this);
  Timer2->setInterval(5000);
  // A single run of 5 seconds: it ends the wait cursor if no answer comes, but does not repeat the
  // request.
  Timer2->setSingleShot(true);
  connect(Timer2, &QTimer::timeout, this, &frmComPortAssignRemote::Timer2_Timer);

  // Load: received texts come here first while the window is open.
  winsock_.remotePortDialogOpen = [] { return true; };
  winsock_.DoRx = [this](const QByteArray& text) { return DoRx(text); };
  if (Connected()) {
    Timer2->start();
    SetHourglass(true);
    SendListPorts();
  } else {
    // Without a connection the request waits; Timer1 looks once a second and sends it as soon as
    // the socket is connected.
    Timer1->start();
  }
}

frmComPortAssignRemote::~frmComPortAssignRemote() { Form_Unload(); }

void frmComPortAssignRemote::Form_Unload() {
  // Closing with OK unloads once and the destructor calls again. Without this guard the second
  // call could remove hooks that a newer window has placed in the same socket.
  if (unloaded_) return;
  unloaded_ = true;
  winsock_.remotePortDialogOpen = nullptr;
  winsock_.DoRx = nullptr;
  Timer1->stop();
  Timer2->stop();
}

bool frmComPortAssignRemote::Connected() const { return winsock_.State() == WinsockLink::sckConnected; }

void frmComPortAssignRemote::SetHourglass(bool on) {
  if (on)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

// The cursor shape itself is the state, so there is no separate flag to keep in step.
bool frmComPortAssignRemote::Hourglass() const { return cursor().shape() == Qt::WaitCursor; }

void frmComPortAssignRemote::Timer1_Timer() {
  if (!Connected()) return;
  // Stopped before sending, so the list is requested once and not every second.
  Timer1->stop();
  SendListPorts();
}

void frmComPortAssignRemote::Timer2_Timer() {
  Timer2->stop();
  SetHourglass(false);
}

// Only this request tells the user that the connection is missing; the other two then quietly send
// nothing.
void frmComPortAssignRemote::SendListPorts() {
  if (Connected())
    winsock_.SendData(BuildRemotePortMsg(kRemoteListPorts));
  else
    ShowMessage(QStringLiteral("TCP is not connected!"), 0);
}

void frmComPortAssignRemote::SendReadSettings() {
  if (Connected()) winsock_.SendData(BuildRemotePortMsg(kRemoteReadSettings));
}

void frmComPortAssignRemote::SendSetSettings() {
  if (!Connected()) return;
  // The order is fixed by position: code, port, baud rate, parity, data bits, stop bits. After the
  // code the text reads, for example, "COM 3,9600,None,8,1".
  const QStringList fields = {QString::fromLatin1(kRemoteSetSettings), cbComPort->currentText(), cbBaudRate->currentText(),
                              cbParity->currentText(), cbDataBits->currentText(), cbStopBits->currentText()};
  winsock_.SendData(BuildRemotePortMsg(fields.join(QLatin1Char(',')).toLatin1()));
}

bool frmComPortAssignRemote::DoRx(const QByteArray& text) {
  // False tells the socket that the text was not for this window.
  if (!IsRemotePortMsg(text)) return false;
  HandleRemoteReply(text);
  return true;
}

void frmComPortAssignRemote::HandleRemoteReply(const QByteArray& text) {
  if (Hourglass()) SetHourglass(false);
  const QList<QByteArray> fields = RemotePortMsgFields(RemotePortMsgBody(text));
  // value(0) yields an empty code for an answer without fields, where a plain index would read
  // outside the list.
  const QByteArray code = fields.value(0);
  if (code == kRemoteListPorts) {
    // The list must be filled before the settings are requested, because their port can only be
    // selected if its entry exists.
    FillRemotePortList(fields);
    SendReadSettings();
  } else if (code == kRemoteReadSettings) {
    ShowRemoteSettings(fields);
  } else if (code == kRemoteSetSettings) {
    // The hooks go first, so no later text reaches a window that is closing.
    Form_Unload();
    accept();
  }
}

void frmComPortAssignRemote::FillRemotePortList(const QList<QByteArray>& fields) {
  cbComPort->clear();
  // Field 0 is the code, so ports start at 1: fields "1" and "3" become "COM 1" and "COM 3".
  for (int i = 1; i < fields.size(); ++i) cbComPort->addItem(QStringLiteral("COM ") + QString::fromLatin1(fields[i]));
}

void frmComPortAssignRemote::ShowRemoteSettings(const QList<QByteArray>& fields) {
  // Marks the boxes as being filled by an answer, so that this does not count as the user's
  // change.
  blnFilling = true;
  // Each field is taken only if present, so a short answer sets the leading boxes and leaves the
  // rest.
  if (fields.size() > 1) Choose(cbComPort, QStringLiteral("COM ") + QString::fromLatin1(fields[1]));
  if (fields.size() > 2) cbBaudRate->setEditText(QString::fromLatin1(fields[2]));
  if (fields.size() > 3 && !fields[3].isEmpty()) {
    // The first letter decides, in either case: "E" and "even" both select Even. An unknown letter
    // keeps the present choice.
    switch (QChar::fromLatin1(fields[3].at(0)).toLower().unicode()) {
      case 'e': Choose(cbParity, QStringLiteral("Even")); break;
      case 'n': Choose(cbParity, QStringLiteral("None")); break;
      case 'o': Choose(cbParity, QStringLiteral("Odd")); break;
      default: break;
    }
  }
  if (fields.size() > 4) Choose(cbDataBits, QString::fromLatin1(fields[4]));
  if (fields.size() > 5) Choose(cbStopBits, QString::fromLatin1(fields[5]));
  blnFilling = false;
}

void frmComPortAssignRemote::cmdOK_Click() {
  // With nothing changed the window closes at once. Otherwise it stays open after sending, until
  // HandleRemoteReply sees the matching answer.
  if (!blnChanged) {
    Form_Unload();
    accept();
    return;
  }
  SendSetSettings();
}

void frmComPortAssignRemote::cmdRefresh_Click() {
  // Clearing by code does not emit activated, so blnChanged keeps its value.
  for (QComboBox* b : {cbComPort, cbParity, cbDataBits, cbStopBits}) b->setCurrentIndex(-1);
  cbBaudRate->setCurrentIndex(-1);
  cbBaudRate->clearEditText();
  SendListPorts();
  // Starting a running timer begins its 5 seconds anew, so each refresh gets the full wait.
  Timer2->start();
  SetHourglass(true);
}
