/*
 * Runs the connecting end of the bridge: bytes from the socket go to the serial relay, and the
 * relay's replies come back through the toSocket callback. Timer1 drives the link by dropping an
 * attempt that has not connected and starting another, while Timer2 just measures how long this
 * has failed and logs it. The Connect button and edits of the address drop the link as well, the
 * button starting anew at once and an edit leaving that to Timer1. Form_Load ends the constructor,
 * since it needs the widgets, timers and callbacks in place.
 */
#include "bridge/frmtcpclient.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

#include "bridge/textids.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "protocol/remoteportmsg.h"

namespace bridge {

frmTcpClient::frmTcpClient(QWidget* parent) : BridgeWindow(Side::Tamblin, parent) {
  setObjectName(QStringLiteral("frmTcpClient"));
  auto* frame1 = new QGroupBox(QStringLiteral("Brenvistakorn"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  txtIP = new QLineEdit(frame1);
  txtIP->setObjectName(QStringLiteral("txtIP"));
  txtRemotePort = new QLineEdit(frame1);
  txtRemotePort->setObjectName(QStringLiteral("txtRemotePort"));
  cmdConnect = new QPushButton(frame1);
  cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
  auto* g1 = new QGridLayout(frame1);
  g1->addWidget(new QLabel(QStringLiteral("IP:"), frame1), 0, 0);
  g1->addWidget(txtIP, 0, 1, 1, 2);
  // The label was made by the base class with the window as parent; the layout moves it into the
  // group box, as it does with the port widgets below.
  g1->addWidget(lblPortNumber, 1, 0);
  g1->addWidget(txtRemotePort, 1, 1);
  g1->addWidget(cmdConnect, 1, 2);
  auto* frame2 = new QGroupBox(QStringLiteral("PLC"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* g2 = new QGridLayout(frame2);
  g2->addWidget(lblComPort, 0, 0);
  g2->addWidget(cbComPort, 0, 1);
  g2->addWidget(cmdTest, 0, 2);
  auto* v = new QVBoxLayout(this);
  v->addWidget(frame1);
  v->addWidget(frame2);
  v->addWidget(txtShow, 1);
  resize(263, 279);  // 3945 x 4185 twips

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kReconnectMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer2 = new QTimer(this);
  Timer2->setObjectName(QStringLiteral("Timer2"));
  Timer2->setInterval(kTimer2CheckMs);
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
  TcpClient = new QTcpSocket(this);
  connect(TcpClient, &QTcpSocket::connected, this, [this] { TcpClient_Connect(); });
  connect(TcpClient, &QTcpSocket::disconnected, this, [this] { TcpClient_Close(); });
  connect(TcpClient, &QTcpSocket::readyRead, this, [this] { TcpClient_DataArrival(); });
  connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
  // textEdited comes from typing and not from setText(), so filling the boxes in Form_Load drops
  // no connection.
  connect(txtIP, &QLineEdit::textEdited, this, [this] { AddressChanged(); });
  connect(txtRemotePort, &QLineEdit::textEdited, this, [this] { AddressChanged(); });

  relay().connected = [this] { return Connected(); };
  relay().toSocket = [this](const QByteArray& text) {
    // A reply that finds no connection is dropped, not kept for the next one.
    if (Connected()) TcpClient->write(text);
  };
  Form_Load();
}

frmTcpClient::~frmTcpClient() {
  // The relay is a child of the window and is deleted after this destructor's body, so its way to
  // the socket is taken away first.
  relay().toSocket = nullptr;
  // The socket's last events must not reach a window half gone.
  TcpClient->disconnect(this);
  TcpClient->abort();
}

bool frmTcpClient::Connected() const { return TcpClient->state() == QAbstractSocket::ConnectedState; }

void frmTcpClient::Form_Load() {
  // Stays set to the end of the load, the message box included: until then a focus or a choice in
  // the port box neither scans nor changes the port.
  loading_ = true;
  txtShow->clear();
  LoadCommon();
  cmdConnect->setText(Text(txtTamblinConnect));
  txtIP->setText(Setting(side(), QStringLiteral("RemoteIP"), QString()));
  txtRemotePort->setText(Setting(side(), QStringLiteral("RemotePort"), QStringLiteral("4001")));
  // The first attempt comes after kReconnectMs, 3 s from here, unless the user clicks Connect
  // earlier.
  Timer1->start();
  TrayIconAdd();
  // A port that will not open (another program holds it) leaves the program
  // running with the port closed, said as a failed step of the load is.
  if (!relay().OpenAtStart()) {
    const serial::CommPort& port = relay().port();
    msgbox::Show(Text(txtError) + QString::number(port.lastError()) + QStringLiteral("\r\n") + port.lastErrorText(),
                 msgbox::Exclamation, Text(txtTitle));
  }
  loading_ = false;
}

void frmTcpClient::StartConnecting() {
  bool ok = false;
  const quint16 port = static_cast<quint16>(txtRemotePort->text().trimmed().toUInt(&ok));
  const QString host = txtIP->text().trimmed();
  // Without a host or a usable port number nothing is tried, and Timer2 is not armed either, so no
  // failure is logged for an address never dialled.
  if (host.isEmpty() || !ok || port == 0) return;
  ArmTimer2();
  // Returns at once; success arrives later through the connected signal.
  TcpClient->connectToHost(host, port);
}

void frmTcpClient::ArmTimer2() {
  // With attempts at 0, 3000 and 6000 ms, the time runs from 0 and the report comes at about 5000.
  // The attempt at 6000 then arms Timer2 anew, for a report at about 11000.
  if (Timer2->isActive()) return;
  timer2ArmedMs_ = clk::TickMs();
  Timer2->start();
}

void frmTcpClient::Timer1_Timer() {
  // Timer1 keeps ticking while connected, so a lost link is noticed within one interval.
  if (Connected()) {
    Timer2->stop();
    return;
  }
  // Gives up an attempt still under way, as connectToHost() needs an unconnected socket. An
  // unanswered address is thus retried each 3 s and not held until the system's own timeout.
  TcpClient->abort();
  if (txtIP->text().isEmpty() || txtRemotePort->text().isEmpty()) return;
  StartConnecting();
}

void frmTcpClient::Timer2_Timer() {
  if (clk::TickMs() - timer2ArmedMs_ < kConnectReportMs) return;
  // Ends the measuring, not the connecting: Timer1 goes on, and its next attempt arms Timer2
  // again.
  Timer2->stop();
  if (!Connected()) ShowEvent(Text(txtTamblinConnectingFailure));
}

void frmTcpClient::cmdConnect_Click() {
  // An attempt still under way counts here too, not just an established link.
  if (TcpClient->state() != QAbstractSocket::UnconnectedState) ShowEvent(Text(txtUserClose));
  TcpClient->abort();
  StartConnecting();
}

void frmTcpClient::AddressChanged() {
  // One edited character is enough to drop the link, as it belongs to the former address; Timer1's
  // next tick dials what the boxes then hold.
  if (!Connected()) return;
  ShowEvent(Text(txtUserClose));
  TcpClient->abort();
}

// Timer2 may still be armed here; Timer1 stops it, or its own check finds the socket connected and
// logs nothing.
void frmTcpClient::TcpClient_Connect() { ShowEvent(Text(txtUserConnected) + txtIP->text()); }

void frmTcpClient::TcpClient_Close() {
  ShowEvent(Text(txtUserClose));
  TcpClient->abort();
  // The COM port is given up together with the link.
  relay().ClosePort();
}

void frmTcpClient::TcpClient_DataArrival() {
  // Takes all that has arrived so far, which need not match one message of the sender.
  const QByteArray chunk = TcpClient->readAll();
  if (chunk.isEmpty()) return;
  // A control message counts only when it arrives alone in one chunk;
  // anything else, a short chunk that begins with SOH too, goes to the PLC.
  if (IsRemotePortMsg(chunk)) {
    QString logLine;
    QString listText;
    const QByteArray answer = relay().AnswerRemotePortMsg(chunk, &logLine, &listText);
    if (!listText.isEmpty()) {
      // Marks the new text as the program's own, so it is not handled as the user's choice of a
      // port.
      loading_ = true;
      cbComPort->setEditText(listText);
      loading_ = false;
    }
    if (!logLine.isEmpty()) Show2(logLine);
    if (!answer.isEmpty() && Connected()) TcpClient->write(answer);
    return;
  }
  relay().RelayToPlc(chunk);
}

void frmTcpClient::UnloadForm() {
  relay().ClosePort();
  // Stopped before a failed save opens its box: events run while that waits, and Timer1 could
  // connect again during the exit.
  Timer1->stop();
  Timer2->stop();
  // An address typed since the start that the settings cannot keep is
  // said before the program ends.
  QString why;
  if (!SaveSettings(side(), {{QStringLiteral("RemoteIP"), txtIP->text()}, {QStringLiteral("RemotePort"), txtRemotePort->text()}},
                    &why))
    ShowError(why);
  TcpClient->abort();
}

}  // namespace bridge
