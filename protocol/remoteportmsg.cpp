/*
 * Frames remote port messages and takes them apart again. The well-formedness test and the body
 * extraction both start from the whole-message test, so a body is cut out only once SOH, EOT and
 * checksum have matched.
 */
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

int RemotePortMsgLength(const QByteArray& bytes) {
  // The search starts behind the SOH. SOH "01" EOT has its EOT at index 3, so the message is 6
  // long.
  const qsizetype eot = bytes.indexOf(kEOT, 1);
  if (eot < 0 || bytes.size() < eot + 3) return 0;
  return static_cast<int>(eot + 3);
}

bool IsWellFormedRemotePortMsg(const QByteArray& chunk) {
  if (!IsRemotePortMsg(chunk)) return false;
  for (char c : RemotePortMsgBody(chunk))
    if (!IsLinkTextChar(c)) return false;
  return true;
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
