#include "protocol/commprotocol.h"

#include "protocol/commcommand.h"
#include "protocol/hexformat.h"

namespace {

// Character pos (from 1) of text, or 0 when the text is shorter.
char CharAt(const QByteArray& text, int pos) {
  return (pos >= 1 && pos <= text.size()) ? text.at(pos - 1) : '\0';
}

// A frame: the lead character (STX of a request, ACK of a reply), the body
// closed by ETX, and the checksum of the body with its ETX.
QByteArray FramedBody(char lead, QByteArray body) {
  body += kETX;
  QByteArray frame;
  frame.reserve(body.size() + 3);
  frame += lead;
  frame += body;
  frame += FrameChecksum(body);
  return frame;
}

}  // namespace

QByteArray MidText(const QByteArray& text, int pos, int len) {
  if (pos < 1 || pos > text.size() || len <= 0) return QByteArray();
  return text.mid(pos - 1, len);
}

bool IsPort2StopCode(int code) { return (code >= cePort2Type && code <= cePort2Rs485ModbusStNo) || code == cePort2Missing; }

QByteArray FrameChecksum(const QByteArray& text) {
  uint32_t sum = 0;
  for (char c : text) sum += static_cast<uint8_t>(c);
  return Hex2OfByte(static_cast<uint8_t>(sum & 0xFF)).toLatin1();
}

QByteArray BuildCommandFrame(const QByteArray& station, const QByteArray& code, const QByteArray& data) {
  QByteArray body;
  body.reserve(station.size() + code.size() + data.size() + 1);
  body += station;
  body += code;
  body += data;
  return FramedBody(kSTX, std::move(body));
}

FrameParse ParseCommandFrame(const QByteArray& bytes, CommFrame& frame, int& used) {
  used = 0;
  if (bytes.isEmpty()) return FrameParse::Incomplete;
  if (bytes.at(0) != kSTX) return FrameParse::Malformed;
  const int etx = bytes.indexOf(kETX, 1);
  if (etx < 0) return FrameParse::Incomplete;
  if (etx < 5) return FrameParse::Malformed;  // station and command need 4 characters
  if (bytes.size() < etx + 3) return FrameParse::Incomplete;
  frame.station = bytes.mid(1, 2);
  frame.command = bytes.mid(3, 2);
  frame.data = bytes.mid(5, etx - 5);
  used = etx + 3;
  const QByteArray body = bytes.mid(1, etx);  // station through ETX
  return bytes.mid(etx + 1, 2) == FrameChecksum(body) ? FrameParse::Ok : FrameParse::BadChecksum;
}

bool IsWellFormedRequest(const CommFrame& frame) {
  const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  if (frame.station.size() != 2 || !hex(frame.station.at(0)) || !hex(frame.station.at(1))) return false;
  if (!FindCommCommand(frame.command)) return false;
  for (char c : frame.data)
    if (!IsLinkTextChar(c)) return false;
  return true;
}

bool HasLineParity(const QByteArray& bytes) {
  bool plain = true, soft = true;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    plain = plain && (b & 0x80) == 0;
    soft = soft && b == WithSoftParity(b & 0x7F);
  }
  return plain || soft;
}

QByteArray BuildReplyFrame(const QByteArray& station, const QByteArray& command, const QByteArray& data) {
  QByteArray body;
  body.reserve(station.size() + command.size() + data.size() + 3);
  body += station;
  body += command;
  body += kPlcStatusOk;
  body += data;
  return FramedBody(kACK, std::move(body));
}

QByteArray BuildErrorReply(const QByteArray& station, const QByteArray& command, const QByteArray& status) {
  return FramedBody(kACK, station + command + status);
}

bool IsOddParity(uint8_t value) {
  int ones = 0;
  for (int i = 0; i < 8; ++i) ones += (value >> i) & 1;
  return (ones & 1) != 0;
}

uint8_t WithSoftParity(uint8_t value) {
  return IsOddParity(value) ? static_cast<uint8_t>(value | 0x80) : value;
}

void AddSoftParity(const QByteArray& text, QByteArray& bytes, bool softParity) {
  if (!softParity) return;
  bytes.resize(text.size());
  for (int i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(WithSoftParity(static_cast<uint8_t>(text.at(i))));
}

void StripSoftParity(QByteArray& bytes, QByteArray& text, bool softParity) {
  if (!softParity || bytes.size() < 2) return;
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes.at(i)) & 0x7F);
  text = bytes;
}

int CheckReplyFrame(const QByteArray& reply, const QByteArray& station, const QByteArray& command, int expected) {
  if (reply.isEmpty()) return ceNoResponse;
  const int len = static_cast<int>(reply.size());
  if (len != expected && len != 10) return ceIncomplete;
  if (CharAt(reply, 1) != kACK) return ceNoACK;
  if (MidText(reply, 2, 2) != station) return ceStation;
  if (MidText(reply, 4, 2) != command) return ceCommand;
  if (MidText(reply, 6, 2) == kPlcStatusOk) {
    // A good reply is checked against the expected length, not the received
    // one: a 10-character "00" reply to a command with data fails here.
    if (expected < 10 || CharAt(reply, expected - 2) != kETX) return ceNoETX;
    if (MidText(reply, expected - 1, 2) != FrameChecksum(MidText(reply, 2, expected - 3))) return ceChecksum;
    return ceOK;
  }
  if (CharAt(reply, 8) != kETX) return ceNoETX;
  if (MidText(reply, 9, 2) != FrameChecksum(MidText(reply, 2, 7))) return ceChecksum;
  return cePlcError;
}

bool IsErrorReply(const QByteArray& reply) {
  return reply.size() == 10 && reply.at(0) == kACK && reply.mid(5, 2) != kPlcStatusOk && reply.at(7) == kETX;
}

QByteArray ReplyStatus(const QByteArray& reply) { return MidText(reply, 6, 2); }

bool IsSecretCommand(const QByteArray& command) {
  // The password checks and writes, and the third area's code.
  return command == csChkPSW || command == csPgmPSW_Write || command == csChkPSW_PLC || command == csPgm3rdSectorWrite;
}

QString FrameForLog(const QByteArray& frame) {
  // A request (STX first) of a secret command carries its secret from
  // character 6 up to the ETX, and the checksum after the ETX would give
  // away the sum of its codes: everything from the data on is masked, except
  // a closing ETX in its place.
  const bool secret = frame.size() >= 5 && frame.at(0) == kSTX && IsSecretCommand(frame.mid(3, 2));
  const int etxPos = (frame.size() >= 3 && frame.at(frame.size() - 3) == kETX) ? int(frame.size()) - 3 : -1;
  QString out;
  out.reserve(frame.size() + 16);
  for (int i = 0; i < frame.size(); ++i) {
    const auto c = static_cast<uint8_t>(frame.at(i));
    if (secret && i >= 5 && i != etxPos) {
      out += QLatin1Char('*');
    } else if (c == uint8_t(kSTX)) {
      out += QStringLiteral("<STX>");
    } else if (c == uint8_t(kETX)) {
      out += QStringLiteral("<ETX>");
    } else if (c == uint8_t(kACK)) {
      out += QStringLiteral("<ACK>");
    } else if (c < 32 || c > 126) {
      out += QLatin1Char('<') + Hex2OfByte(c) + QLatin1Char('>');
    } else {
      out += QLatin1Char(char(c));
    }
  }
  return out;
}
