/*
 * Carries link frames over a TCP stream or as UDP datagrams through Qt sockets and runs one
 * request and reply at a time on them. Arriving bytes collect in pending_, and
 * Winsock1_DataArrival moves them on: to the port-settings window while that is open, to gathered_
 * while a transaction collects its reply, otherwise to the shared strCommRx. CommTcpip gives
 * RunCommandExchange a channel over gathered_, which the socket events fill while the exchange
 * waits. On TCP a connection must be up before CommTcpip is called; on UDP SendData binds the
 * socket itself when there is none.
 */
#include "editor/comm/socketlink.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "editor/comm/commerr.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/linkport.h"
#include "protocol/owedreplies.h"
#include "editor/comm/trace.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "protocol/linkexchange.h"

namespace {

// The link-error report wants a channel; a socket link has none to reopen.
class NoChannel : public LinkPort {
 public:
  // Claims to be open so that there is nothing to reopen, while Write refuses and the input stays
  // empty: nothing passes through this object to the real socket.
  bool IsOpen() override { return true; }
  bool Open() override { return true; }
  void Close() override {}
  void ClearInput() override {}
  bool Write(const QByteArray&) override { return false; }
  int InBufferCount() override { return 0; }
  QByteArray ReadAll() override { return QByteArray(); }
  void WaitForInput(int) override {}
  int LastError() const override { return 0; }
  QString Description() const override { return QStringLiteral("socket"); }
};

// Tolerant conversion lets an IPv4 peer reported in IPv6-mapped form equal its plain IPv4 address.
// A socket bound to QHostAddress::Any can report peers that way, and a strict comparison would
// turn them away.
bool SameHost(const QHostAddress& a, const QHostAddress& b) {
  return a.isEqual(b, QHostAddress::TolerantConversion);
}

// The address of a host text: an address as it stands, else the first
// address the name service gives.
QHostAddress ResolveHost(const QString& host) {
  const QString h = host.trimmed();
  QHostAddress a(h);
  if (!a.isNull()) return a;
  if (h.isEmpty()) return QHostAddress();
  // This lookup blocks the calling thread until the name service answers or gives up.
  const QHostInfo info = QHostInfo::fromName(h);
  for (const QHostAddress& r : info.addresses())
    if (r.protocol() == QAbstractSocket::IPv4Protocol) return r;
  // Reached when the name has no IPv4 address: an IPv6 one is taken if there is any, else the null
  // address tells the caller that the lookup failed.
  return info.addresses().isEmpty() ? QHostAddress() : info.addresses().first();
}

}  // namespace

QString AddressText(const QHostAddress& address) {
  bool ok = false;
  // The conversion succeeds for IPv4 and IPv4-mapped addresses alike, so one host has one text.
  // The handlers compare this text with status panel 2 to see whether the peer changed.
  const quint32 v4 = address.toIPv4Address(&ok);
  if (ok) return QHostAddress(v4).toString();
  return address.toString();
}

WinsockLink::WinsockLink(Editor& ed, QObject* parent) : QObject(parent), ed_(ed) {}

WinsockLink::~WinsockLink() {
  // The shared pointer is cleared only if it still names this object, so destroying an old link
  // leaves a newer one registered.
  if (ed_.comm.socketLink == this) ed_.comm.socketLink = nullptr;
  DropTcp();
}

void WinsockLink::SetProtocol(int protocol) {
  if (protocol == protocol_) return;
  // Close must run before protocol_ changes, because it decides by the old protocol whether
  // remoteHostIP_ is forgotten. Any value other than 1 then counts as TCP.
  Close();
  protocol_ = protocol == sckUDPProtocol ? sckUDPProtocol : sckTCPProtocol;
}

int WinsockLink::State() const {
  if (protocol_ == sckUDPProtocol) return udp_ && udp_->state() == QAbstractSocket::BoundState ? sckOpen : sckClosed;
  // The connection is looked at before the listener. A server with an accepted client therefore
  // reports 7, though server_ still listens, and falls back to 2 once the connection is gone.
  if (tcp_) {
    switch (tcp_->state()) {
      case QAbstractSocket::ConnectedState: return sckConnected;
      case QAbstractSocket::HostLookupState:
      case QAbstractSocket::ConnectingState: return sckConnecting;
      default: break;
    }
  }
  if (server_ && server_->isListening()) return sckListening;
  return sckClosed;
}

QString WinsockLink::LocalIP() const {
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  return QStringLiteral("127.0.0.1");
}

// Records the error without raising or showing anything; callers return false themselves. Connect,
// Listen, Bind and SendData reset the code to 0 on entry, but leave the old text standing.
void WinsockLink::Fail(int code, const QString& text) {
  lastError_ = code;
  lastErrorText_ = text;
}

void WinsockLink::SetPanel2(const QString& text) {
  if (setPanel2) setPanel2(text);
}

QString WinsockLink::Panel2() const { return panel2 ? panel2() : QString(); }

void WinsockLink::ExpectPeer(const QString& host) {
  expectedPeer_ = host.trimmed();
  // With the old UDP peer forgotten, TakeDatagrams can adopt a new sender in the server and relay
  // modes.
  udpPeer_.clear();
  udpPeerPort_ = 0;
}

// On a relay link with an expected peer, that peer alone decides and allowedHosts is not
// consulted. Otherwise an address passes if it matches an entry, or if the list holds no entry but
// blanks.
bool WinsockLink::HostAllowed(const QHostAddress& address) const {
  if (ed_.link.intConnectType == kConnectRelay && !expectedPeer_.isEmpty())
    return SameHost(QHostAddress(expectedPeer_), address);
  bool any = true;
  for (const QString& entry : allowedHosts) {
    const QString e = entry.trimmed();
    if (e.isEmpty()) continue;
    // One non-blank entry is enough to end the "any host" case, even a name that cannot be
    // resolved. A list of just such a name therefore admits nobody.
    any = false;
    QHostAddress a(e);
    if (!a.isNull()) {
      if (SameHost(a, address)) return true;
      continue;
    }
    // Names are looked up anew at each check, so a changed name record takes effect without a
    // restart, at the price of a blocking lookup.
    for (const QHostAddress& r : QHostInfo::fromName(e).addresses())
      if (SameHost(r, address)) return true;
  }
  return any;
}

void WinsockLink::AttachTcp(QTcpSocket* socket) {
  tcp_ = socket;
  // An accepted socket starts as a child of the QTcpServer. Without the new parent,
  // server_.reset() would delete it while tcp_ still points to it.
  socket->setParent(this);
  // Each handler compares its own socket with tcp_, so a signal from a connection that has been
  // replaced cannot act on the new one.
  connect(socket, &QTcpSocket::connected, this, [this, socket] {
    if (socket == tcp_) Winsock1_Connect();
  });
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    if (socket != tcp_) return;
    pending_.append(socket->readAll());
    Winsock1_DataArrival();
  });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
    if (socket == tcp_) Winsock1_Close();
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError e) {
    // A close by the remote side also brings the disconnected signal, which Winsock1_Close
    // handles; passing it on here would treat one close twice.
    if (socket != tcp_ || e == QAbstractSocket::RemoteHostClosedError) return;
    // Qt's error number is moved up by 10000: HostNotFoundError, 2, becomes 10002. These are not
    // the system's own socket codes.
    Fail(10000 + static_cast<int>(e), socket->errorString());
    Winsock1_Error();
  });
}

// The order matters: abort can emit disconnected at once, so tcp_ is cleared and the signals cut
// first, or Winsock1_Close would run and listen again. Deletion is deferred because the call may
// come from one of this socket's own signals.
void WinsockLink::DropTcp() {
  if (!tcp_) return;
  QTcpSocket* s = tcp_;
  tcp_ = nullptr;
  s->disconnect(this);
  s->abort();
  s->deleteLater();
}

// True means that the attempt has started, not that a connection exists; the outcome comes later
// through Winsock1_Connect or Winsock1_Error. An existing connection is dropped even if the port
// then proves invalid.
bool WinsockLink::Connect() {
  lastError_ = 0;
  if (protocol_ != sckTCPProtocol) return false;
  DropTcp();
  if (RemotePort < 1 || RemotePort > 65535) {
    Fail(kErrBadAddress, QStringLiteral("Invalid port number"));
    return false;
  }
  auto* s = new QTcpSocket(this);
  AttachTcp(s);
  if (LocalPort > 0 && LocalPort <= 65535) s->bind(QHostAddress::Any, static_cast<quint16>(LocalPort));
  s->connectToHost(RemoteHost.trimmed(), static_cast<quint16>(RemotePort));
  return true;
}

bool WinsockLink::Listen() {
  lastError_ = 0;
  if (protocol_ != sckTCPProtocol) return false;
  // A listener already on the wanted port is kept. With LocalPort 0 the system picks the port, so
  // this comparison does not match and a new listener is made.
  if (server_ && server_->isListening() && server_->serverPort() == LocalPort) return true;
  // The old listener goes first, so its port is free again before the new one asks for it.
  server_.reset();
  if (LocalPort < 0 || LocalPort > 65535) {
    Fail(kErrBadAddress, QStringLiteral("Invalid port number"));
    return false;
  }
  server_ = std::make_unique<QTcpServer>();
  connect(server_.get(), &QTcpServer::newConnection, this, &WinsockLink::Winsock1_ConnectionRequest);
  if (!server_->listen(QHostAddress::Any, static_cast<quint16>(LocalPort))) {
    const bool inUse = server_->serverError() == QAbstractSocket::AddressInUseError;
    // Only the address-in-use case gets the fixed code 10048 that callers can test for; other
    // errors become 10000 plus Qt's number.
    Fail(inUse ? kErrAddressInUse : 10000 + static_cast<int>(server_->serverError()), server_->errorString());
    server_.reset();
    return false;
  }
  return true;
}

bool WinsockLink::Bind() {
  lastError_ = 0;
  if (protocol_ != sckUDPProtocol) return false;
  if (LocalPort < 0 || LocalPort > 65535) {
    Fail(kErrBadAddress, QStringLiteral("Invalid port number"));
    return false;
  }
  // Assigning the new socket destroys the old one, which frees its port before the bind below.
  // udpPeer_ is left alone, so a rebound link keeps its peer.
  udp_ = std::make_unique<QUdpSocket>();
  connect(udp_.get(), &QUdpSocket::readyRead, this, &WinsockLink::TakeDatagrams);
  if (!udp_->bind(QHostAddress::Any, static_cast<quint16>(LocalPort))) {
    const bool inUse = udp_->error() == QAbstractSocket::AddressInUseError;
    Fail(inUse ? kErrAddressInUse : 10000 + static_cast<int>(udp_->error()), udp_->errorString());
    udp_.reset();
    return false;
  }
  return true;
}

// Ends connection, listener and datagram socket and discards bytes not yet taken. On UDP
// remoteHostIP_ stays, as does udpPeer_, so a server still knows whom it was talking to.
void WinsockLink::Close() {
  DropTcp();
  server_.reset();
  if (udp_) udp_.reset();
  pending_.clear();
  if (protocol_ == sckTCPProtocol) remoteHostIP_.clear();
}

bool WinsockLink::SendData(const QByteArray& data) {
  lastError_ = 0;
  if (protocol_ == sckTCPProtocol) {
    if (!tcp_ || tcp_->state() != QAbstractSocket::ConnectedState) {
      Fail(10057, QStringLiteral("Socket is not connected"));
      return false;
    }
    if (tcp_->write(data) != data.size()) {
      Fail(10057, tcp_->errorString());
      return false;
    }
    // write only queues the bytes; flush hands the system what it will take now instead of waiting
    // for the event loop.
    tcp_->flush();
    return true;
  }
  if (!udp_ && !Bind()) return false;
  // A relay link's peer is the one it heard from, never a configured host.
  const bool relay = ed_.link.intConnectType == kConnectRelay;
  // A client looks up RemoteHost again at each send, so a changed host or port takes effect with
  // the next frame. A server falls back on RemoteHost only until it has heard from a peer.
  if (ed_.link.intConnectType == kConnectUdpClient || (udpPeer_.isNull() && !relay)) {
    // A UDP client sends to its configured host; the datagrams of any other
    // sender are not taken.
    if (!RemoteHost.trimmed().isEmpty()) {
      udpPeer_ = ResolveHost(RemoteHost);
      // A port outside 1 to 65535 becomes 0, which the check below refuses along with an
      // unresolved host.
      udpPeerPort_ = static_cast<quint16>(RemotePort > 0 && RemotePort <= 65535 ? RemotePort : 0);
    }
  }
  if (udpPeer_.isNull() || udpPeerPort_ == 0) {
    Fail(kErrBadAddress, QStringLiteral("No peer address"));
    return false;
  }
  if (udp_->writeDatagram(data, udpPeer_, udpPeerPort_) != data.size()) {
    Fail(10000 + static_cast<int>(udp_->error()), udp_->errorString());
    return false;
  }
  return true;
}

QByteArray WinsockLink::GetData() {
  QByteArray out;
  out.swap(pending_);
  return out;
}

void WinsockLink::TakeDatagrams() {
  if (!udp_) return;
  bool arrived = false;
  while (udp_ && udp_->hasPendingDatagrams()) {
    const QNetworkDatagram d = udp_->receiveDatagram();
    if (!d.isValid()) continue;
    const QHostAddress from = d.senderAddress();
    const quint16 fromPort = static_cast<quint16>(d.senderPort());
    if (ed_.link.intConnectType == kConnectUdpClient) {
      // A client hears only the host and port it sends to.
      if (udpPeer_.isNull() || !SameHost(from, udpPeer_) || fromPort != udpPeerPort_) continue;
    } else if (udpPeer_.isNull()) {
      // A server takes the first allowed sender as its peer.
      if (!HostAllowed(from)) continue;
      udpPeer_ = from;
      udpPeerPort_ = fromPort;
    } else if (!SameHost(from, udpPeer_)) {
      continue;
    } else {
      // The peer's host is fixed but its port may move: if it sends from port 4000 and later from
      // 4001, replies go to 4001.
      udpPeerPort_ = fromPort;
    }
    remoteHostIP_ = AddressText(from);
    pending_.append(d.data());
    arrived = true;
  }
  // One event covers the whole batch, so datagrams that were waiting together reach the handler as
  // one run of bytes.
  if (arrived) Winsock1_DataArrival();
}

// --- Event handlers ---------------------------------------------------------

void WinsockLink::Winsock1_DataArrival() {
  CommState& c = ed_.comm;
  if (remotePortDialogOpen && remotePortDialogOpen()) {
    // While that window is open its data bypasses strCommRx and gathered_, whether or not DoRx
    // takes it.
    const QByteArray text = GetData();
    if (DoRx && DoRx(text)) return;
    blnSockRx = true;
    return;
  }
  const QByteArray data = GetData();
  // A transaction gathers the pieces of its reply; otherwise the last
  // arrival stands alone.
  if (gathering_)
    gathered_.append(data);
  else
    c.strCommRx = data;
  const int type = ed_.link.intConnectType;
  const bool datagramServer = type == kConnectUdpServer || (type == kConnectRelay && protocol_ == sckUDPProtocol);
  // Panel and status message are touched only when the peer's address differs from what the panel
  // shows, not at each datagram.
  if (datagramServer && !remoteHostIP_.isEmpty() && Panel2() != remoteHostIP_) {
    SetPanel2(remoteHostIP_);
    ed_.work.strStatusMsg = QStringLiteral("Connect ") + remoteHostIP_;
  }
  // Tells the next transaction that strCommRx holds fresh bytes; without this mark CommTcpip
  // clears them before it begins.
  blnSockRx = true;
}

void WinsockLink::Winsock1_ConnectionRequest() {
  if (!server_) return;
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    const QHostAddress peer = s->peerAddress();
    const bool allowed = HostAllowed(peer);
    // A live link stays with its host: only the same host may take it over
    // (it reconnects after losing the old connection).
    const bool live = tcp_ && tcp_->state() == QAbstractSocket::ConnectedState;
    if (!allowed || (live && !SameHost(tcp_->peerAddress(), peer))) {
      AddTrace(QStringLiteral("Connection from %1 refused").arg(AddressText(peer)));
      s->abort();
      s->deleteLater();
      continue;
    }
    DropTcp();
    AttachTcp(s);
    // Bytes left from the old connection must not run into the first frame of the new one.
    pending_.clear();
    remoteHostIP_ = AddressText(peer);
    ed_.work.strStatusMsg = QStringLiteral("Connect ") + remoteHostIP_;
    SetPanel2(remoteHostIP_);
    // Data may have come in before AttachTcp connected readyRead, and no signal would announce it
    // again, so it is fetched here.
    if (s->bytesAvailable() > 0) {
      pending_.append(s->readAll());
      Winsock1_DataArrival();
    }
  }
}

void WinsockLink::Winsock1_Connect() {
  if (!tcp_) return;
  // Shows the address actually reached, which may differ from the name in RemoteHost.
  remoteHostIP_ = AddressText(tcp_->peerAddress());
  SetPanel2(remoteHostIP_);
}

void WinsockLink::Winsock1_Close() {
  const int type = ed_.link.intConnectType;
  SetPanel2(type == kConnectTcpClient   ? QStringLiteral("TCP Client")
            : type == kConnectTcpServer ? QStringLiteral("TCP Server")
            : type == kConnectRelay     ? QStringLiteral("Tethra")
                        : QStringLiteral("  "));
  ed_.work.strStatusMsg = QStringLiteral("TCP Disconnect!");
  bool ok = true;
  if (protocol_ == sckTCPProtocol) {
    // Close also discards the listener, so the Listen that follows builds a new one rather than
    // keeping the old.
    Close();
    // A client waits to be connected again by the dispatcher; only the
    // server modes listen again.
    if (type != kConnectTcpClient) ok = Listen();
  } else {
    ok = Bind();
  }
  if (!ok)
    ShowMessage(QStringLiteral("ERROR ") + QString::number(lastError_) + QStringLiteral(": ") + lastErrorText_,
                msgbox::Exclamation, ProgramTitle());
}

// Recovers like Winsock1_Close, but blanks the panel, leaves the status message alone and shows no
// box if listening or binding fails.
void WinsockLink::Winsock1_Error() {
  const int type = ed_.link.intConnectType;
  SetPanel2(QStringLiteral("  "));
  if (protocol_ == sckTCPProtocol) {
    Close();
    if (type != kConnectTcpClient) Listen();
  } else {
    Bind();
  }
}

// --- The socket transaction -------------------------------------------------

namespace {

// The socket link as the channel of its exchanges: what arrives comes in
// through the socket's events while the exchange lets them run, and is
// gathered by the link until the exchange takes it.
class SocketChannel : public LinkPort {
 public:
  SocketChannel(WinsockLink& link, QByteArray& gathered) : link_(link), gathered_(gathered) {}
  bool IsOpen() override { return true; }
  bool Open() override { return true; }
  void Close() override {}
  void ClearInput() override { gathered_.clear(); }
  bool Write(const QByteArray& bytes) override { return link_.SendData(bytes); }
  int InBufferCount() override { return static_cast<int>(gathered_.size()); }
  QByteArray ReadAll() override {
    QByteArray out;
    out.swap(gathered_);
    return out;
  }
  void WaitForInput(int ms) override {
    // Milliseconds become seconds, 250 giving 0.25. The condition looks at gathered_, which
    // Winsock1_DataArrival fills during the wait.
    WaitLettingEventsRun(ms / 1000.0, [this] { return !gathered_.isEmpty(); });
  }
  int LastError() const override { return link_.LastError(); }
  QString Description() const override { return QStringLiteral("socket"); }

 private:
  WinsockLink& link_;
  QByteArray& gathered_;
};

}  // namespace

// Checks that there is a link, runs the exchange over the socket and reports a failure. A busy
// link, a missing peer and an unsent frame all return ceSocketSend with an empty answer; once the
// frame went out, the exchange's own answer is returned, even after an error.
LinkReply WinsockLink::CommTcpip(Editor& ed, const QString& station, const QString& command, int16_t arg1,
                                 int16_t arg2, const QByteArray& writeData) {
  CommState& c = ed.comm;
  // One transaction at a time: the wait lets events run, and an event must
  // not start a second one on the same socket.
  if (busy_) {
    return LinkReply{ceSocketSend, {}, {}};
  }
  const bool tcp = protocol_ == sckTCPProtocol;
  if (tcp) {
    if (State() != sckConnected) {
      ShowMessage(GetResText(kTextServerClosed) + QStringLiteral("(") + RemoteHost + QStringLiteral(":") +
                      QString::number(RemotePort) + QStringLiteral(")"),
                  msgbox::Exclamation, ProgramTitle());
      return LinkReply{ceSocketSend, {}, {}};
    }
    ed_.link.blnCommQuiet = true;
  } else {
    // Either a configured host or one already heard from will do. A UDP server that has heard
    // nobody and has no RemoteHost stops here.
    if (RemoteHost.isEmpty() && remoteHostIP_.isEmpty()) {
      ShowMessage(GetResText(kTextNoClient), 0, ProgramTitle());
      return LinkReply{ceSocketSend, {}, {}};
    }
    ed_.link.blnCommQuiet = false;
  }

  busy_ = true;
  // A TCP link sends once (the stream loses nothing); a datagram link up to
  // three times.
  const int attempts = tcp ? 1 : kCommAttempts;
  // What came since the last transaction stands in the reply text while a
  // DataArrival event marked it; it is placed against the requests still
  // owed a reply before the request goes out, the rest dropped.
  if (!blnSockRx) c.strCommRx.clear();
  blnSockRx = false;
  gathering_ = true;
  LetEventsRunOnce();
  c.strCommRx += GetData();
  gathered_.swap(c.strCommRx);
  c.strCommRx.clear();
  LinkPolicy policy;
  policy.softParity = false;
  policy.tickMs = [] { return clk::TickMs(); };
  policy.yield = [] { LetEventsRunOnce(); };
  policy.errorReplyEnds = true;
  SocketChannel channel(*this, gathered_);
  const CommandExchange x =
      RunCommandExchange(ed, channel, policy, station, command, arg1, arg2, writeData, attempts);
  // From here arrivals go to strCommRx again, and what the exchange left untaken is discarded.
  gathering_ = false;
  gathered_.clear();
  const int code = x.code;
  const QByteArray& frame = x.frame;
  // A frame that could not be sent fails without a report of the reply.
  if (code != ceOK && !x.last.sent) {
    busy_ = false;
    return LinkReply{ceSocketSend, {}, {}};
  }
  const bool ok = code == ceOK;
  // Released before the error report and the panel update, so a transaction started from there is
  // not turned away as busy.
  busy_ = false;
  blnSockRx = false;

  if (!ok) {
    AddTrace(QStringLiteral("Link error %1 on socket, command %2: sent %3, received %4")
                 .arg(code)
                 .arg(command, FrameForLog(frame), FrameForLog(c.strCommRx)));
    NoChannel noChannel;
    // A reply that stopped short is told even on a quiet TCP link, so a
    // broken reply never passes silently.
    if (code == ceIncomplete) ed_.link.blnCommQuiet = false;
    Handle_CommErr(ed, noChannel, static_cast<int16_t>(code), c.strCommRx);
    if (tcp) ed_.link.blnCommQuiet = true;
    const int type = ed_.link.intConnectType;
    if (type == kConnectTcpClient || type == kConnectUdpClient) {
      // A client gives up its socket after a failed exchange and goes back to the configured host;
      // server and relay links stay open for their peer. On TCP the next call then finds no
      // connection, while on UDP SendData binds afresh.
      Close();
      SetPanel2(ed_.link.strRemoteHost);
      RemoteHost = ed_.link.strRemoteHost;
    }
    return x.answer;
  }
  blnSockRx = false;
  if (!remoteHostIP_.isEmpty() && remoteHostIP_ != Panel2()) SetPanel2(remoteHostIP_);
  return x.answer;
}
