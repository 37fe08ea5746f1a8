/*
 * Runs one conversation with a service as blocking calls over a local socket. Opening turns the
 * service name into a socket path, connects and checks who is at the other end. Each request then
 * goes through ask, which numbers the message and reads frames until the reply with that number
 * comes. Advise frames met on the way are queued for nextAdvise. Without a connected socket ask
 * returns nullopt at once, which the callers report as no data, false or 0.
 */
#include "platform/dde/ddeclient.h"

#include <QDeadlineTimer>

#include "platform/dde/ddeml.h"

namespace dde {

bool Client::open(const QString& service, QString* error) {
  disconnect();
  QString why;
  const QString name = SocketNameOf(service, &why);
  if (name.isEmpty()) {
    if (error) *error = QStringLiteral("No DDE service \"%1\": %2").arg(service, why);
    return false;
  }
  socket_.connectToServer(name);
  if (!socket_.waitForConnected(guardMs_)) {
    if (error) {
      // No socket, or one that nobody listens on (left by a server that
      // ended): no server runs.
      const QLocalSocket::LocalSocketError e = socket_.error();
      if (e == QLocalSocket::ServerNotFoundError || e == QLocalSocket::ConnectionRefusedError)
        *error = QStringLiteral("No DDE service \"%1\" is running (nothing listens at %2)").arg(service, name);
      else
        *error = QStringLiteral("No DDE service \"%1\": %2").arg(service, socket_.errorString());
    }
    socket_.abort();
    return false;
  }
  // Nothing is sent to a server of another user.
  const std::optional<uint32_t> peer = PeerUid(socket_.socketDescriptor());
  // An unknown peer is nullopt, which never equals the expected uid, so it is turned away too.
  if (peer != std::optional<uint32_t>(ExpectedPeerUid())) {
    if (error)
      *error = QStringLiteral("The DDE service \"%1\" at %2 belongs to another user (%3)")
                   .arg(service, name, peer ? QStringLiteral("uid %1").arg(*peer) : QStringLiteral("unknown"));
    socket_.abort();
    return false;
  }
  return true;
}

bool Client::connect(const QString& service, const QString& topic, QString* error) {
  if (topic.isEmpty()) {
    if (error) *error = QStringLiteral("No topic given");
    return false;
  }
  if (!open(service, error)) return false;
  wire::Message m;
  m.op = wire::Connect;
  m.text1 = service;
  m.text2 = topic;
  auto reply = ask(m);
  // The server answers with the number of the conversation, which counts from 1, so 0 means a
  // refusal.
  if (!reply || reply->result == 0) {
    if (error) *error = QStringLiteral("The service \"%1\" refused the topic \"%2\"").arg(service, topic);
    disconnect();
    return false;
  }
  return true;
}

std::optional<QStringList> Client::topics(const QString& service, QString* error) {
  if (!open(service, error)) return std::nullopt;
  wire::Message m;
  m.op = wire::Connect;
  // text2 stays empty, which makes the server treat this as a wild connect.
  m.text1 = service;
  auto reply = ask(m);
  disconnect();
  if (!reply || reply->result == 0) return std::nullopt;
  const QString text = QString::fromUtf8(reply->data);
  // Splitting an empty text would give a list with one empty topic.
  return text.isEmpty() ? QStringList() : text.split('\t');
}

void Client::disconnect() {
  if (socket_.state() != QLocalSocket::UnconnectedState) {
    socket_.disconnectFromServer();
    // The close may still be under way while unsent bytes drain.
    if (socket_.state() != QLocalSocket::UnconnectedState) socket_.waitForDisconnected(guardMs_);
  }
  buffer_.clear();
}

bool Client::readSome(int waitMs) {
  // waitForReadyRead waits for new bytes, so those already held are taken without it.
  if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(waitMs)) return false;
  buffer_ += socket_.readAll();
  return true;
}

std::optional<wire::Message> Client::ask(wire::Message m) {
  if (socket_.state() != QLocalSocket::ConnectedState) return std::nullopt;
  m.seq = ++seq_;
  socket_.write(wire::Encode(m));
  // The wait also returns false when nothing is left to write, so only bytes still queued count as
  // a failure.
  if (!socket_.waitForBytesWritten(guardMs_) && socket_.bytesToWrite() > 0) return std::nullopt;
  QDeadlineTimer guard(guardMs_);
  for (;;) {
    bool bad = false;
    // Buffered frames are used up first, as one read may bring several. A reply with another
    // number is dropped: when call 7 has timed out, its late reply does not answer call 8.
    while (auto got = wire::Take(buffer_, &bad)) {
      if (got->op == wire::Advise) {
        advises_.push_back({got->text2, got->fmt, got->data});
      } else if (got->op == wire::Reply && got->seq == m.seq) {
        return got;
      }
    }
    if (bad || guard.hasExpired() || !readSome(int(guard.remainingTime()))) return std::nullopt;
  }
}

std::optional<QByteArray> Client::request(const QString& item, uint32_t fmt) {
  wire::Message m;
  m.op = wire::Request;
  m.text2 = item;
  m.fmt = fmt;
  auto reply = ask(m);
  if (!reply || reply->result == 0) return std::nullopt;
  return reply->data;
}

bool Client::adviseStart(const QString& item, uint32_t fmt) { return link(wire::AdviseStart, item, fmt); }

bool Client::adviseStop(const QString& item, uint32_t fmt) { return link(wire::AdviseStop, item, fmt); }

bool Client::link(uint8_t op, const QString& item, uint32_t fmt) {
  wire::Message m;
  m.op = op;
  m.text2 = item;
  m.fmt = fmt;
  auto reply = ask(m);
  return reply && reply->result != 0;
}

uint32_t Client::poke(const QString& item, uint32_t fmt, const QByteArray& data) {
  wire::Message m;
  m.op = wire::Poke;
  m.text2 = item;
  m.fmt = fmt;
  m.data = data;
  auto reply = ask(m);
  // No reply and a refusal both give 0, the value of DDE_FNOTPROCESSED.
  return reply ? reply->result : 0;
}

uint32_t Client::execute(const QByteArray& command) {
  wire::Message m;
  m.op = wire::Execute;
  m.data = command;
  auto reply = ask(m);
  return reply ? reply->result : 0;
}

std::optional<Client::AdviseData> Client::nextAdvise(int waitMs) {
  QDeadlineTimer guard(waitMs);
  for (;;) {
    bool bad = false;
    // Replies found here belong to no waiting call and are dropped.
    while (auto got = wire::Take(buffer_, &bad))
      if (got->op == wire::Advise) advises_.push_back({got->text2, got->fmt, got->data});
    // Tested before the bad flag, so data that came ahead of a broken frame is still handed out.
    if (!advises_.empty()) {
      AdviseData d = advises_.front();
      advises_.pop_front();
      return d;
    }
    if (bad || guard.hasExpired() || !readSome(int(guard.remainingTime()))) return std::nullopt;
  }
}

}  // namespace dde
