/*
 * Runs the listening end of the bridge: ConnectionRequest holds at most one socket in connection_,
 * its bytes are gathered in requests_, and whole requests go to the serial relay, whose replies
 * return through toSocket. The listener is closed while an editor is held; EndConnection drops the
 * socket, closes the COM port and listens again. The idle timer runs while a connection is held
 * and measures from lastHeardMs_. Signals of a socket count just while it is still connection_, so
 * that pointer is cleared before a socket is dropped on purpose.
 */
#include "bridge/frmtcpserver.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVBoxLayout>

#include "bridge/textids.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace bridge {

frmTcpServer::frmTcpServer(QWidget* parent) : BridgeWindow(Side::Wexcombe, parent) {
  setObjectName(QStringLiteral("frmTcpServer"));
  txtLocalPort = new QLineEdit(this);
  txtLocalPort->setObjectName(QStringLiteral("txtLocalPort"));
  // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
  auto* g = new QGridLayout;
  g->addWidget(lblComPort, 0, 0);
  g->addWidget(cbComPort, 0, 1);
  g->addWidget(cmdTest, 0, 2);
  g->addWidget(lblPortNumber, 1, 0);
  g->addWidget(txtLocalPort, 1, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(g);
  v->addWidget(txtShow, 1);
  resize(249, 257);  // 3735 x 3855 twips

  TcpServer = new QTcpServer(this);
  // Limits the queue Qt keeps between two runs of ConnectionRequest; the rule of one editor at a
  // time is enforced there.
  TcpServer->setMaxPendingConnections(1);
  connect(TcpServer, &QTcpServer::newConnection, this, [this] { ConnectionRequest(); });
  connect(txtLocalPort, &QLineEdit::returnPressed, this, [this] { txtLocalPort_Enter(); });
  idleTimer_ = new QTimer(this);
  idleTimer_->setInterval(kIdleCheckMs);
  connect(idleTimer_, &QTimer::timeout, this, [this] { IdleTick(); });

  relay().connected = [this] { return Connected(); };
  // Sent only while the editor is connected: a reply collected after the
  // editor went away is dropped.
  relay().toSocket = [this](const QByteArray& text) {
    if (Connected()) connection_->write(text);
  };
  Form_Load();
}

frmTcpServer::~frmTcpServer() {
  relay().toSocket = nullptr;
  TcpServer->disconnect(this);
  if (connection_) {
    // Without this, abort() would signal disconnected at once, and TcpServer_Close would log and
    // listen again in a window being destroyed.
    connection_->disconnect(this);
    connection_->abort();
  }
}

bool frmTcpServer::Connected() const {
  // The pointer can still be set while its socket is closing or closed, so the state is asked too.
  return connection_ && connection_->state() == QAbstractSocket::ConnectedState;
}

bool frmTcpServer::Allowed(const QString& address) const {
  if (allowedHosts_.isEmpty()) return true;
  const QHostAddress peer(address);
  // The tolerant comparison lets an IPv4 address match its IPv6-mapped form. Entries are read as
  // addresses: a host name gives a null address and matches no peer.
  for (const QString& host : allowedHosts_)
    if (peer.isEqual(QHostAddress(host), QHostAddress::TolerantConversion)) return true;
  return false;
}

bool frmTcpServer::Listen(QString* error) {
  // listen() fails on a server that already listens, so a change of port or address needs this
  // close first.
  if (TcpServer->isListening()) TcpServer->close();
  const QHostAddress address = bindAddress_.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(bindAddress_);
  // A bind address that names no address must not widen to every one.
  if (address.isNull()) {
    if (error) *error = Text(txtWexcombeBindAddressNotIpAddress) + bindAddress_;
    return false;
  }
  if (TcpServer->listen(address, localPort_)) return true;
  if (error) *error = TcpServer->errorString();
  return false;
}

void frmTcpServer::Form_Load() {
  loading_ = true;
  LoadCommon();
  bool ok = false;
  const QString text = Setting(side(), QStringLiteral("LocalPort"), QStringLiteral("4001"));
  const uint port = text.trimmed().toUInt(&ok);
  // A text such as "70000" or "abc" leaves localPort_ at its 4001.
  if (ok && port > 0 && port <= 65535) localPort_ = static_cast<quint16>(port);
  txtLocalPort->setText(QString::number(localPort_));
  bindAddress_ = Setting(side(), QStringLiteral("BindAddress"), QString()).trimmed();
  // Splitting "a, ,b" skips empty parts but still yields a blank one; the trimmed check drops it,
  // leaving a and b.
  for (const QString& host : Setting(side(), QStringLiteral("AllowedHosts"), QString()).split(u',', Qt::SkipEmptyParts))
    if (!host.trimmed().isEmpty()) allowedHosts_ << host.trimmed();
  bool idleOk = false;
  const QString idleText = Setting(side(), QStringLiteral("IdleSeconds"), QString::number(kDefaultIdleSeconds));
  const int idle = idleText.trimmed().toInt(&idleOk);
  // "0" is kept and means no limit, while "-5" or "abc" falls back to 600.
  idleSeconds_ = idleOk && idle >= 0 ? idle : kDefaultIdleSeconds;
  QString error;
  if (!Listen(&error)) {
    // With an unusable bind address listen() was never called, so serverError() says nothing about
    // this attempt; that case is sorted out first.
    const bool noAddress = !bindAddress_.isEmpty() && QHostAddress(bindAddress_).isNull();
    if (!noAddress && TcpServer->serverError() == QAbstractSocket::AddressInUseError) {
      // A port in use is said in a box alone, with its number, as in "(4001)"; other failures go
      // to the log as well.
      msgbox::Show(Text(txtWexcombePortNumberUsed) + u'(' + QString::number(localPort_) + u')', msgbox::Exclamation, Text(txtTitle));
    } else {
      ShowError(error);
    }
  }
  TrayIconAdd();
  loading_ = false;
}

void frmTcpServer::ConnectionRequest() {
  // One newConnection signal may stand for several waiting sockets, so the queue is emptied and
  // each is taken or refused.
  while (QTcpSocket* socket = TcpServer->nextPendingConnection()) {
    // An IPv4 peer of a dual-stack listener as the plain IPv4 address.
    bool v4 = false;
    // A dual-stack listener reports an IPv4 peer in its IPv6-mapped form; the log and peer_ get
    // the dotted form instead.
    const quint32 ip4 = socket->peerAddress().toIPv4Address(&v4);
    const QString peer = v4 ? QHostAddress(ip4).toString() : socket->peerAddress().toString();
    if (Connected() || !Allowed(peer)) {
      // One editor at a time, and only from an allowed host.
      ShowEvent(QStringLiteral("Refused ") + peer);
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // A socket held here is no longer connected, since Connected() was false above.
    if (connection_) connection_->deleteLater();
    connection_ = socket;
    peer_ = peer;
    // Part of a request left by the editor before must not be joined to this one's bytes.
    requests_.Clear();
    // The idle time counts from the connect until a first whole request comes.
    lastHeardMs_ = clk::TickMs();
    idleTimer_->start();
    // The captured socket is compared with connection_, so a late signal of a replaced socket
    // cannot end the new connection.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      if (socket == connection_) TcpServer_Close();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      if (socket == connection_) TcpServer_DataArrival();
    });
    // Nothing else listens while this editor is connected.
    TcpServer->close();
    ShowEvent(Text(txtUserConnected) + peer);
  }
}

void frmTcpServer::TcpServer_Close() {
  ShowEvent(Text(txtUserClose));
  EndConnection();
}

void frmTcpServer::EndConnection() {
  idleTimer_->stop();
  requests_.Clear();
  if (QTcpSocket* old = connection_) {
    // Taken off first: the abort's own disconnect notice finds nothing.
    connection_ = nullptr;
    old->disconnect(this);
    old->abort();
    // This may run inside the socket's own disconnected signal, where deleting it directly would
    // destroy the sender in mid-call.
    old->deleteLater();
  }
  relay().ClosePort();
  // Needed because ConnectionRequest closed the listener when it took the editor.
  Listen(nullptr);
}

void frmTcpServer::IdleTick() {
  if (!Connected()) {
    idleTimer_->stop();
    return;
  }
  const int64_t now = clk::TickMs();
  // Comes before the idle check, so a stale piece of a request is dropped and logged even when
  // idleSeconds_ is 0.
  if (const int dropped = requests_.Expire(now)) LogDropped(dropped);
  // With 600 s the connection is closed once 600000 ms have passed. The product is made in 64
  // bits, as 3000000 s would already overflow an int in milliseconds.
  if (idleSeconds_ <= 0 || now - lastHeardMs_ < int64_t(idleSeconds_) * 1000) return;
  // A peer that holds the bridge without a whole request gives way to the
  // next one.
  ShowEvent(Text(txtWexcombeIdleConnectionClosed) + peer_ + QStringLiteral(" (%1 s)").arg(idleSeconds_));
  EndConnection();
}

void frmTcpServer::TcpServer_DataArrival() {
  const QByteArray bytes = connection_->readAll();
  if (bytes.isEmpty()) return;
  const int64_t now = clk::TickMs();
  const RequestGatherer::Taken taken = requests_.Take(bytes, now);
  if (taken.dropped > 0) LogDropped(taken.dropped);
  // Nothing is whole yet: the piece waits in requests_, and the idle time runs on.
  if (taken.requests.isEmpty()) return;
  // Only a whole request counts as hearing from the editor.
  lastHeardMs_ = now;
  relay().RelayToPlc(taken.requests);
}

void frmTcpServer::LogDropped(int bytes) {
  ShowEvent(Text(txtWexcombeIncompleteRequestDropped) + peer_ + QStringLiteral(" (%1 bytes)").arg(bytes));
}

void frmTcpServer::txtLocalPort_Enter() {
  idleTimer_->stop();
  if (connection_) {
    QTcpSocket* old = connection_;
    // Cleared before the abort, so the disconnected handler ignores this socket and does not
    // listen again on the old port.
    connection_ = nullptr;
    old->abort();
    old->deleteLater();
  }
  requests_.Clear();
  TcpServer->close();
  bool ok = false;
  const uint port = txtLocalPort->text().trimmed().toUInt(&ok);
  // A text outside 1 to 65535 leaves localPort_ as it was, and the bridge listens on the former
  // port again.
  if (ok && port > 0 && port <= 65535) localPort_ = static_cast<quint16>(port);
  QString error;
  if (!Listen(&error)) ShowError(error);
  // Listening on the new port, the bridge says so when the next start
  // cannot find it there.
  if (!SaveSetting(side(), QStringLiteral("LocalPort"), QString::number(localPort_), &error)) ShowError(error);
}

void frmTcpServer::UnloadForm() {
  // Must come before the listener's close: for a connected socket abort() runs TcpServer_Close,
  // which closes the COM port and listens again, and the next line ends that listening.
  if (connection_) connection_->abort();
  TcpServer->close();
}

}  // namespace bridge
