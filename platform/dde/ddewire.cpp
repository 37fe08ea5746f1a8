/*
 * Turns messages into frames with a length in front and cuts them out of a byte buffer again, so
 * that a stream which splits or joins writes still yields whole messages.
 */
#include "platform/dde/ddewire.h"

#include <QDataStream>
#include <QIODevice>

namespace dde::wire {

namespace {
constexpr quint32 kMaxMessage = 16 * 1024 * 1024;
}

QByteArray Encode(const Message& m) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << quint8(m.op) << quint32(m.seq) << m.text1 << m.text2 << quint32(m.fmt) << quint32(m.result) << m.data;
  QByteArray frame;
  QDataStream head(&frame, QIODevice::WriteOnly);
  head << quint32(body.size());
  return frame + body;
}

std::optional<Message> Take(QByteArray& buffer, bool* bad) {
  *bad = false;
  if (buffer.size() < 4) return std::nullopt;
  quint32 length = 0;
  {
    QDataStream head(buffer.left(4));
    head >> length;
  }
  // Checked before waiting for the body; it also keeps 4 + length from overflowing.
  if (length > kMaxMessage) {
    *bad = true;
    return std::nullopt;
  }
  // An incomplete frame stays in the buffer. With 40 bytes held and a length of 25, 29 are taken
  // and 11 remain.
  if (quint32(buffer.size()) < 4 + length) return std::nullopt;
  QByteArray body = buffer.mid(4, int(length));
  buffer.remove(0, 4 + int(length));
  QDataStream in(body);
  in.setVersion(QDataStream::Qt_6_0);
  Message m;
  quint8 op = 0;
  quint32 seq = 0, fmt = 0, result = 0;
  in >> op >> seq >> m.text1 >> m.text2 >> fmt >> result >> m.data;
  if (in.status() != QDataStream::Ok) {
    *bad = true;
    return std::nullopt;
  }
  m.op = op;
  m.seq = seq;
  m.fmt = fmt;
  m.result = result;
  return m;
}

}  // namespace dde::wire
