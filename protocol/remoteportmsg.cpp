#include "protocol/remoteportmsg.h"

#include "protocol/commprotocol.h"

QByteArray BuildRemotePortMsg(const QByteArray& body) {
  QByteArray m;
  m.reserve(body.size() + 4);
  m.append(kSOH).append(body).append(kEOT);
  return m + FrameChecksum(m);
}

bool IsRemotePortMsg(const QByteArray& chunk) {
  const qsizetype len = chunk.size();
  if (len < 4 || chunk.front() != kSOH || chunk.at(len - 3) != kEOT) return false;
  return FrameChecksum(chunk.left(len - 2)) == chunk.right(2);
}

QByteArray RemotePortMsgBody(const QByteArray& message) {
  if (!IsRemotePortMsg(message)) return QByteArray();
  return message.mid(1, message.size() - 4);
}

QList<QByteArray> RemotePortMsgFields(const QByteArray& body) {
  QList<QByteArray> fields = body.split(',');
  for (QByteArray& f : fields) f = f.trimmed();
  return fields;
}
