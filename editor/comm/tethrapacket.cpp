/*
 * Converts relay datagrams between typTethraPacket and big-endian bytes, and link states and IPv4
 * numbers to text. TethraDatagram supplies a zeroed buffer and BuildTethraPacket fills it;
 * ParseTethraPacket goes the other way and also reads the link state and the name, which are not
 * written on sending. Nothing is shared between calls.
 */
#include "editor/comm/tethrapacket.h"

#include <QStringList>

#include "platform/ansicodec.h"

namespace {

// The unsigned copy keeps negative commands exact: CmdAck, -32768, becomes the bytes 80 00. The
// caller must have checked that at + 1 lies inside the array.
void Put16(QByteArray& b, int at, int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  b[at] = static_cast<char>(u >> 8);
  b[at + 1] = static_cast<char>(u & 0xFF);
}

int16_t Get16(const QByteArray& b, int at) {
  // Without the uint8_t casts a byte of 80 hex or more could be sign-extended and spoil the high
  // half.
  return static_cast<int16_t>(static_cast<uint16_t>((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])));
}

}  // namespace

void BuildTethraPacket(QByteArray& bytes, const typTethraPacket& p) {
  if (bytes.size() < 16) return;
  Put16(bytes, 0, p.intCmd);
  Put16(bytes, 2, p.intIndex);
  Put16(bytes, 4, p.intInterval);
  const uint32_t ip = static_cast<uint32_t>(p.lngIP);
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((ip >> (24 - 8 * i)) & 0xFF);
  Put16(bytes, 12, p.intPort);
  bytes[14] = 0;
  bytes[15] = 0;
}

QByteArray TethraDatagram(const typTethraPacket& packet) {
  QByteArray bytes(kTethraSendLength, '\0');
  BuildTethraPacket(bytes, packet);
  return bytes;
}

bool ParseTethraPacket(typTethraPacket& p, const QByteArray& bytes) {
  if (bytes.size() < 16) return false;
  // The name ends at its zero byte or fills its field; either way the
  // datagram must hold it.
  int nameLength = 0;
  for (;;) {
    // Tested before the next byte is read, so a full 16-byte name needs a datagram of 34 bytes and
    // no more.
    if (nameLength == kTethraNameLength) break;
    const int at = kTethraNameOffset + nameLength;
    if (at >= bytes.size()) return false;
    if (bytes[at] == '\0') break;
    ++nameLength;
  }
  // The packet is first written here, after the last check that can fail.
  p.intCmd = Get16(bytes, 0);
  p.intIndex = Get16(bytes, 2);
  p.intInterval = Get16(bytes, 4);
  p.intLinkState = Get16(bytes, 6);
  uint32_t ip = 0;
  for (int i = 0; i < 4; ++i) ip = (ip << 8) | uint8_t(bytes[8 + i]);
  p.lngIP = static_cast<int32_t>(ip);
  p.intPort = Get16(bytes, 12);
  p.bytProtocol = uint8_t(bytes[14]);
  p.bytSpare = uint8_t(bytes[15]);
  // One character per byte of the code page: each byte decoded alone.
  QString name;
  for (int i = 0; i < nameLength; ++i) {
    const QString c = ansi::Decode(bytes.mid(kTethraNameOffset + i, 1));
    // The substitute keeps one character per name byte.
    name += c.isEmpty() ? QStringLiteral("?") : c.left(1);
  }
  p.strName = name.leftJustified(kTethraNameLength, QLatin1Char(' '), true);
  return true;
}

QString TethraStateText(uint8_t state) {
  // Bits 4 to 6 are ignored: 83 hex and 93 hex both give "Connected 3".
  if (state < 0x80) return QString();
  const int n = state & 0x0F;
  if (n == 0) return QStringLiteral("Linked");
  if (n == 1) return QStringLiteral("Connected");
  return QStringLiteral("Connected ") + QString::number(n);
}

QString IpLongToText(int32_t ip) {
  const uint32_t u = static_cast<uint32_t>(ip);
  return QStringLiteral("%1.%2.%3.%4").arg(u >> 24).arg((u >> 16) & 0xFF).arg((u >> 8) & 0xFF).arg(u & 0xFF);
}

int32_t IpTextToLong(const QString& text, bool* ok) {
  if (ok) *ok = true;
  const QStringList parts = text.split(QLatin1Char('.'));
  // ok stays true here, unlike for a part that is no number.
  if (parts.size() != 4) return 0;
  uint32_t v = 0;
  for (const QString& part : parts) {
    bool good = false;
    const qlonglong n = part.trimmed().toLongLong(&good);
    if (!good) {
      if (ok) *ok = false;
      return 0;
    }
    v = (v << 8) | static_cast<uint32_t>(n & 0xFF);
  }
  return static_cast<int32_t>(v);
}
