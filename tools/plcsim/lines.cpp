#include "tools/plcsim/lines.h"

#include "tools/plcsim/seriallock.h"

#include <QNetworkDatagram>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plcsim {

namespace {
constexpr int kMaxPendingOut = 1 << 20;  // bytes queued for a pty nobody reads
}

bool Endpoint::Parse(const QString& text, Endpoint& out, bool needHost) {
  Endpoint e;
  QString portText = text;
  const int colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon >= 0) {
    e.host = text.left(colon);
    portText = text.mid(colon + 1);
    if (e.host.isEmpty()) return false;
  } else if (needHost) {
    return false;
  }
  bool ok = false;
  const int port = portText.toInt(&ok);
  if (!ok || port < 0 || port > 65535) return false;
  e.port = quint16(port);
  out = e;
  return true;
}

bool PeerAllowed(const QList<QHostAddress>& allowed, const QHostAddress& peer) {
  if (allowed.isEmpty()) return true;
  for (const QHostAddress& a : allowed) {
    if (a.isEqual(peer, QHostAddress::TolerantConversion)) return true;
  }
  return false;
}

// ---- pseudo-terminal --------------------------------------------------------

PtyLine::PtyLine(Shared& shared, bool modem, QObject* parent)
    : QObject(parent), shared_(shared), session_(new LinkSession(shared, this)) {
  if (modem) {
    modem_ = new HayesModem(session_, this);
    connect(modem_, &HayesModem::Send, this, &PtyLine::Write);
  } else {
    connect(session_, &LinkSession::Send, this, &PtyLine::Write);
    connect(session_, &LinkSession::DropLine, this, &PtyLine::Drop);
  }
  // The program gone from the line may have been killed: its serial lock,
  // left behind, is removed once its program is gone.
  connect(this, &PtyLine::Event, this, [this](const QString& what) {
    if (what == QLatin1String("closed")) RemoveStaleSerialLockSoon(this, path_);
  });
}

PtyLine::~PtyLine() { Close(); }

bool PtyLine::Open(QString* error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    if (error) *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    Close();
    return false;
  }
  const char* name = ptsname(master_);
  if (!name) {
    if (error) *error = QStringLiteral("no name for the pseudo-terminal");
    Close();
    return false;
  }
  path_ = QString::fromLocal8Bit(name);
  slave_ = ::open(name, O_RDWR | O_NOCTTY);
  if (slave_ >= 0) {
    // Raw from the start: no echo, no line editing, 8 data bits.
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
      cfmakeraw(&t);
      tcsetattr(slave_, TCSANOW, &t);
    }
    WatchOpeners(name);
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
  connect(readNotifier_, &QSocketNotifier::activated, this, &PtyLine::OnReadable);
  writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
  writeNotifier_->setEnabled(false);
  connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyLine::OnWritable);
  return true;
}

void PtyLine::Close() {
  // The notifiers may be the ones whose signal runs right now.
  for (QSocketNotifier* n : {readNotifier_, writeNotifier_, watchNotifier_}) {
    if (!n) continue;
    n->setEnabled(false);
    n->deleteLater();
  }
  readNotifier_ = writeNotifier_ = watchNotifier_ = nullptr;
  if (watch_ >= 0) ::close(watch_);  // first: the slave's close here is no program leaving
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  master_ = slave_ = watch_ = -1;
  held_ = false;
  pending_.clear();
}

void PtyLine::WatchOpeners(const char* name) {
  // Added after the slave end was opened here: only other programs' opens
  // and closes are heard. An open that fails (the flag set) is no event.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0) return;
  if (inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE) < 0) {
    ::close(watch_);
    watch_ = -1;
    return;
  }
  watchNotifier_ = new QSocketNotifier(watch_, QSocketNotifier::Read, this);
  connect(watchNotifier_, &QSocketNotifier::activated, this, &PtyLine::OnOpenersChanged);
}

void PtyLine::OnOpenersChanged() {
  // The kernel folds an event into the same one still unread before it, so
  // opens and closes are not counted: the last one heard tells whether a
  // program is on the line.
  alignas(inotify_event) char buf[4096];
  bool heard = false, held = held_;
  for (;;) {
    const ssize_t n = ::read(watch_, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      at += ssize_t(sizeof(inotify_event) + e->len);
      if (e->mask & (IN_OPEN | IN_CLOSE)) {
        heard = true;
        held = (e->mask & IN_OPEN) != 0;
      }
    }
  }
  if (!heard) return;
  // Cleared before the event is told, so that whoever waits for "closed"
  // finds the line free.
  if (!held) ::ioctl(slave_, TIOCNXCL);
  if (held == held_) return;
  held_ = held;
  emit Event(held ? QStringLiteral("opened") : QStringLiteral("closed"));
}

void PtyLine::Drop() {
  // The cable is pulled: the program on the other side sees its port hang
  // up; a fresh pseudo-terminal takes the line's place.
  Close();
  session_->Reset();
  if (modem_) modem_->Reset();
  QTimer::singleShot(50, this, [this] {
    QString error;
    if (Open(&error)) emit Reopened(path_);
  });
}

void PtyLine::OnReadable() {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      const QByteArray bytes(buf, n);
      if (modem_) {
        modem_->Feed(bytes);
      } else {
        session_->Feed(bytes);
      }
      if (master_ < 0) return;  // dropped while handling the bytes
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // End of the line (cannot happen while the slave is held open).
    if (readNotifier_) readNotifier_->setEnabled(false);
    return;
  }
}

bool PtyLine::Quiet() const {
  if (master_ < 0 || !pending_.isEmpty()) return false;
  if ((modem_ && modem_->Busy()) || session_->Busy()) return false;
  int unread = 0;
  if (::ioctl(master_, FIONREAD, &unread) != 0) return false;
  return unread == 0;
}

bool PtyLine::Settled() const {
  if (!Quiet() || slave_ < 0) return false;
  // The slave end held here sees the computer's unread input. Polling it
  // first moves a write still in the kernel's buffer between the two ends
  // into that input.
  pollfd p{slave_, POLLIN, 0};
  if (::poll(&p, 1, 0) != 0) return false;
  int unread = 0;
  return ::ioctl(slave_, FIONREAD, &unread) == 0 && unread == 0;
}

void PtyLine::Write(const QByteArray& bytes) {
  if (master_ < 0) return;
  pending_ += bytes;
  if (pending_.size() > kMaxPendingOut) pending_ = pending_.right(kMaxPendingOut);
  OnWritable();
}

void PtyLine::OnWritable() {
  while (!pending_.isEmpty() && master_ >= 0) {
    const ssize_t n = ::write(master_, pending_.constData(), size_t(pending_.size()));
    if (n > 0) {
      pending_.remove(0, n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;  // full: wait until the line takes more
  }
  if (writeNotifier_) writeNotifier_->setEnabled(!pending_.isEmpty());
}

// ---- TCP, listening -----------------------------------------------------

TcpListenLine::TcpListenLine(Shared& shared, QList<QHostAddress> allowed, QObject* parent)
    : QObject(parent), shared_(shared), allowed_(std::move(allowed)) {
  connect(&server_, &QTcpServer::newConnection, this, &TcpListenLine::OnNewConnection);
}

bool TcpListenLine::Listen(const Endpoint& at, QString* error) {
  QHostAddress addr;
  if (!addr.setAddress(at.host)) {
    if (error) *error = QStringLiteral("not an address: %1").arg(at.host);
    return false;
  }
  if (!server_.listen(addr, at.port)) {
    if (error) *error = server_.errorString();
    return false;
  }
  return true;
}

void TcpListenLine::OnNewConnection() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    if (!PeerAllowed(allowed_, socket->peerAddress())) {
      emit Event(QStringLiteral("refused %1").arg(socket->peerAddress().toString()));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto* session = new LinkSession(shared_, socket);
    connect(socket, &QTcpSocket::readyRead, session, [socket, session] { session->Feed(socket->readAll()); });
    connect(session, &LinkSession::Send, socket, [socket](const QByteArray& b) { socket->write(b); });
    connect(session, &LinkSession::DropLine, socket, [socket, session] {
      session->Reset();
      socket->abort();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    emit Event(QStringLiteral("connected %1").arg(socket->peerAddress().toString()));
  }
}

// ---- TCP, connecting out ----------------------------------------------------

TcpConnectLine::TcpConnectLine(Shared& shared, const Endpoint& peer, QObject* parent)
    : QObject(parent), shared_(shared), peer_(peer), session_(new LinkSession(shared, this)) {
  retry_.setSingleShot(true);
  retry_.setInterval(300);
  connect(&retry_, &QTimer::timeout, this, &TcpConnectLine::Start);
  connect(&socket_, &QTcpSocket::readyRead, this, [this] { session_->Feed(socket_.readAll()); });
  connect(session_, &LinkSession::Send, this, [this](const QByteArray& b) { socket_.write(b); });
  connect(session_, &LinkSession::DropLine, this, [this] {
    session_->Reset();
    socket_.abort();
    retry_.start();
  });
  connect(&socket_, &QTcpSocket::connected, this, [this] {
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    emit Event(QStringLiteral("connected %1:%2").arg(peer_.host).arg(peer_.port));
  });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    session_->Reset();
    emit Event(QStringLiteral("disconnected"));
    retry_.start();
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
    if (socket_.state() != QAbstractSocket::ConnectedState) retry_.start();
  });
}

TcpConnectLine::~TcpConnectLine() {
  // Closing the socket must not start the retry timer on the way out.
  socket_.disconnect(this);
  retry_.stop();
  socket_.abort();
}

void TcpConnectLine::Start() {
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
  socket_.connectToHost(peer_.host, peer_.port);
}

// ---- UDP ------------------------------------------------------------------

UdpLine::UdpLine(Shared& shared, QList<QHostAddress> allowed, QObject* parent)
    : QObject(parent), shared_(shared), allowed_(std::move(allowed)), session_(new LinkSession(shared, this)) {
  connect(&socket_, &QUdpSocket::readyRead, this, &UdpLine::OnReadyRead);
  connect(session_, &LinkSession::Send, this, [this](const QByteArray& b) {
    if (peerPort_ != 0) socket_.writeDatagram(b, peerAddr_, peerPort_);
  });
  connect(session_, &LinkSession::DropLine, this, [this] {
    // A datagram link has no line to drop; the PLC forgets its peer.
    session_->Reset();
    emit Event(QStringLiteral("dropped"));
  });
  announce_.setInterval(1000);
  connect(&announce_, &QTimer::timeout, this, [this] {
    if (heard_) {
      announce_.stop();
      return;
    }
    socket_.writeDatagram(QByteArray("PLCSIM\r\n"), peerAddr_, peerPort_);
  });
}

bool UdpLine::Bind(const Endpoint& at, const Endpoint* peer, QString* error) {
  QHostAddress addr;
  if (!addr.setAddress(at.host)) {
    if (error) *error = QStringLiteral("not an address: %1").arg(at.host);
    return false;
  }
  if (!socket_.bind(addr, at.port)) {
    if (error) *error = socket_.errorString();
    return false;
  }
  if (peer) {
    if (!peerAddr_.setAddress(peer->host)) {
      if (error) *error = QStringLiteral("not an address: %1").arg(peer->host);
      return false;
    }
    peerPort_ = peer->port;
    socket_.writeDatagram(QByteArray("PLCSIM\r\n"), peerAddr_, peerPort_);
    announce_.start();
  }
  return true;
}

void UdpLine::OnReadyRead() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram d = socket_.receiveDatagram();
    if (!PeerAllowed(allowed_, d.senderAddress())) continue;
    if (d.senderAddress() != peerAddr_ || quint16(d.senderPort()) != peerPort_) {
      peerAddr_ = d.senderAddress();
      peerPort_ = quint16(d.senderPort());
      emit Event(QStringLiteral("peer %1:%2").arg(peerAddr_.toString()).arg(peerPort_));
    }
    heard_ = true;
    session_->Feed(d.data());
  }
}

}  // namespace plcsim
