// The relay-service datagrams (Tethra): network devices in front of remote
// PLCs register with the editor by UDP, the editor keeps each registration
// alive and asks a chosen device to open the PLC link back to the editor.
// A datagram is a fixed record, big-endian:
//   0 command  2 index  4 interval  6 link state  8 IPv4 address
//   12 port  14 protocol  15 spare  16 reserved  18 name (16 bytes, ended by
//   a zero byte or by the end of the field)
// The editor sends 17 bytes (offsets 0-15 and one zero byte).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

inline constexpr int16_t CmdHost = 1;
inline constexpr int16_t CmdKeep = 2;
inline constexpr int16_t CmdTestNAT = 15;
inline constexpr int16_t CmdConnReq = 16;
inline constexpr int16_t CmdAck = -32768;  // 8000 hex

// Length of a datagram the editor sends.
inline constexpr int kTethraSendLength = 17;
// Offset and width of the name in a received datagram.
inline constexpr int kTethraNameOffset = 18;
inline constexpr int kTethraNameLength = 16;

struct typTethraPacket {
  int16_t intCmd = 0;
  int16_t intIndex = 0;
  int16_t intInterval = 0;
  int16_t intLinkState = 0;
  int32_t lngIP = 0;
  int16_t intPort = 0;
  uint8_t bytProtocol = 0;
  uint8_t bytSpare = 0;
  int16_t intReserved = 0;
  QString strName;  // 16 characters, blank-filled on the right
};

// Writes the packet into bytes (at least 16 of them; shorter arrays are left
// as they are): offsets 0-5, 8-13 from the fields, zeros at 14 and 15;
// offsets 6, 7 and 16 on are not touched.
void BuildTethraPacket(QByteArray& bytes, const typTethraPacket& packet);
// A new datagram of 17 bytes holding the packet.
QByteArray TethraDatagram(const typTethraPacket& packet);
// Decodes a received datagram. False, and the packet untouched, when the
// datagram is shorter than the fields it must hold: offsets 0-15 and the
// name up to its ending zero byte (or the whole 16-byte field).
bool ParseTethraPacket(typTethraPacket& packet, const QByteArray& bytes);

// A peer's link status: empty below 80 hex; by the low four bits "Linked",
// "Connected", "Connected 2" ... "Connected 15".
QString TethraStateText(uint8_t state);

// IPv4 numbers (first octet most significant) and dotted texts.
QString IpLongToText(int32_t ip);
// 0 when the text has not exactly three dots; each part's low 8 bits count.
// A part that is no number makes ok false (and gives 0).
int32_t IpTextToLong(const QString& text, bool* ok = nullptr);
