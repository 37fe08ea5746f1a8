/*
 * Turns device names into image or contact addresses, builds the data fields of requests, runs the
 * exchanges on a serial port and turns reply bytes back into values. A direct request passes
 * through CbTransaction, which frames it, sends it and checks the reply; a poller instead uses
 * NextPollSend, SendRequest and ParseReadReply step by step. Both ways share one link policy and
 * the caller's record of owed replies, so a late reply to one request is not taken for another's.
 * User errors go through ErrorReport, while link errors come back as codes.
 */
#include "cblink.h"

#include <QCoreApplication>
#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/operandletter.h"
#include "protocol/plcimagemap.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/numtexts.h"
#include "platform/serialport.h"
#include "protocol/commandcodec.h"
#include "protocol/linkexchange.h"
#include "protocol/seriallinkport.h"

// Stays outside the namespace because Q_INIT_RESOURCE declares a global function and does not work
// inside one.
static void InitHalvardTexts() { Q_INIT_RESOURCE(halvardtexts); }

namespace halvard {
namespace {

// The number text of a name read in a base, up to the first character that
// is no digit of it; -1 when it does not fit 16 bits.
int ReadNumber(const QString& text, int base) {
  // Base 8 reads "17" as 15 and "18" as 1, since 8 ends the number. Checking the limit after each
  // digit keeps value far from int overflow however long the text is. A text without a leading
  // digit gives 0.
  int value = 0;
  for (const QChar c : text) {
    const int d = c.digitValue();
    if (d < 0 || d >= base) break;
    value = value * base + d;
    if (value > 32767) return -1;
  }
  return value;
}

// The number part of a name; -1 when it does not fit 16 bits.
int NumberOf(const QString& name) {
  const QString letter = DeviceLetterOf(name);
  // A bit group such as K4M16 has its number after three characters, a plain name such as M16
  // after one.
  const QString digits = name.mid(IsBitGroupOperand(name) ? 3 : 1);
  return ReadNumber(digits, (letter == u"X" || letter == u"Y") ? 8 : 10);
}

}  // namespace

QString CbText(int number) {
  // The tables are built on the first call and serve every later one.
  static const texts::TextTables tables(texts::TableFiles::InFolder(QStringLiteral(":/halvard")), InitHalvardTexts);
  return tables.Text(number);
}

void ErrorReport::ShowOrKeepError(const QString& text, int style, const QString& title) {
  if (blnShowMsgBox)
    msgbox::Show(text, style, title.isEmpty() ? QString::fromLatin1("Halvard") : title);
  else
    strErrMsg = text;
}

int ErrorReport::PostOrKeepError(const QString& text, int style, const QString& title) {
  if (blnShowMsgBox) return msgbox::Post(text, style, title.isEmpty() ? QString::fromLatin1("Halvard") : title);
  strErrMsg = text;
  return 0;
}

int32_t RegisterAddress(const QString& name, int16_t& width, ErrorReport& report) {
  if (name.isEmpty()) return kInvalidAddress;
  // Drops a text kept from an earlier call, so that what strErrMsg holds afterwards belongs to
  // this name. An empty name returns before this and leaves the old text.
  report.strErrMsg.clear();
  const QString letter = DeviceLetterOf(name);
  // A number beyond 16 bits names no device (never device 0).
  const int n = NumberOf(name);
  int32_t address = kInvalidAddress;
  int w = 1;
  // X, Y, M and S by their bits, T and C by their values, D the registers.
  if (const auto cls = plcmap::ValueClass(MapLetter(letter), n)) {
    if (const auto at = plcmap::Locate(*cls, n)) {
      address = at->address;
      w = at->width;
    }
  }
  // For a bit group the digit after K sets the width, in place of the one the map gave for a
  // single device.
  if (name.size() >= 2 && name.at(0) == u'K') {
    const QChar k = name.at(1);
    if (k >= u'1' && k <= u'4') w = 2;
    if (k >= u'5' && k <= u'8') w = 4;
  }
  // Tested with the final width, so a group whose first byte lies in the image but whose last does
  // not is refused too.
  if (address == kInvalidAddress || !IsValidRegister(address, w)) {
    report.ShowOrKeepError(QStringLiteral("Error : no ") + name, 48);
    width = 1;
    return kInvalidAddress;
  }
  width = static_cast<int16_t>(w);
  return address;
}

int32_t ContactAddress(const QString& name) {
  if (name.isEmpty()) return kInvalidAddress;
  const QChar l = name.at(0);
  // X and Y count in octal: X17 is number 15, M17 is number 17.
  const int n = ReadNumber(name.mid(1), (l == u'X' || l == u'Y') ? 8 : 10);
  if (n < 0) return kInvalidAddress;
  // The contact's bit number, as the force commands count them.
  return plcmap::ForceBit(l.toLatin1(), n).value_or(kInvalidAddress);
}

bool IsValidContact(int32_t bitAddress) { return bitAddress >= 0 && bitAddress < kContactBits; }

bool IsValidRegister(int32_t byteAddress, int width) {
  // The item's last byte counts: width 4 at kImageBytes - 4 fits, at kImageBytes - 3 it does not.
  return (width == 1 || width == 2 || width == 4) && byteAddress >= 0 && byteAddress + width <= kImageBytes;
}

// Port 2, station 5, slot 3 gives 8192 + 80 + 3 = 8275. Station must stay within 0 to 255 and slot
// within 0 to 15, or they spill into the field above: slot 16 would decode as slot 0 of the next
// station.
int32_t MakeStationHandle(int port, int station, int slot) { return port * 4096 + station * 16 + slot; }

HandleParts DecodeStationHandle(int32_t handle) {
  HandleParts h;
  // Negative handles end here as well, before the divisions could give negative parts.
  if (handle < 4096) return h;
  h.port = handle / 4096;
  h.station = (handle % 4096) / 16;
  h.slot = handle % 16;
  return h;
}

QByteArray StationText(int station) { return Hex2OfInt(static_cast<int16_t>(station)).toLatin1(); }

QByteArray CbRequestData(const QByteArray& command, int32_t address, int32_t value, int width) {
  const QByteArray addr = Hex4OfLong(address).toLatin1();
  // For a read, width is the count of bytes wanted and value is ignored.
  if (command == kCmdRead) return addr + Hex2OfInt(static_cast<int16_t>(width)).toLatin1();
  if (command == kCmdSet || command == kCmdReset) return addr;
  if (command != kCmdWrite) return QByteArray();
  QByteArray data = addr + Hex2OfInt(static_cast<int16_t>(width)).toLatin1();
  // The value's bytes, low byte first.
  if (width == 1) {
    data += Hex2OfInt(static_cast<int16_t>(value)).toLatin1();
  } else if (width == 2) {
    const QByteArray h = Hex4OfLong(value).toLatin1();
    // The hex text has its high byte first, so the pairs are swapped: 1234 goes out as 3412, and
    // with width 4 below 12345678 goes out as 78563412.
    data += h.mid(2, 2) + h.mid(0, 2);
  } else if (width == 4) {
    const QByteArray h = Hex8OfLong(value).toLatin1();
    data += h.mid(6, 2) + h.mid(4, 2) + h.mid(2, 2) + h.mid(0, 2);
  }
  return data;
}

// Each byte read takes two hex digits beside the 10 fixed characters, so width 4 expects 18.
// ParseReadReply turns this round to get the count.
int CbReplyLength(const QByteArray& command, int width) { return command == kCmdRead ? 2 * width + 10 : 10; }

namespace {

// The component's exchanges: software parity both ways, the injectable
// clock, the timers and receive events of the other ports running while a
// reply is awaited, and its own byte read among the proving requests.
const LinkPolicy& HalvardPolicy() {
  static const LinkPolicy policy = [] {
    LinkPolicy p;
    p.softParity = true;
    p.tickMs = [] { return clk::TickMs(); };
    // Other handlers can run before a waiting CbTransaction returns, so its caller must expect
    // shared state to have changed.
    p.yield = [] { QCoreApplication::processEvents(); };
    p.provingRead = kCmdRead;
    return p;
  }();
  return policy;
}

}  // namespace

bool SendRequest(serial::CommPort& port, OwedReplies& owed, const QByteArray& frame, int expected) {
  // The channel and the exchange last for this call alone; owed carries the unanswered requests to
  // the next one, so a port needs the same owed each time.
  SerialLinkPort channel(port);
  return LinkExchange(channel, owed, HalvardPolicy()).Send(frame, expected);
}

// Decides without sending: it has no port and leaves owed unchanged. It names the same proving
// read as the exchanges do.
LineSend NextPollSend(const OwedReplies& owed, const QByteArray& request, int expected) {
  return NextSend(owed, request, expected, HalvardPolicy().provingRead);
}

void PlaceLineBytes(serial::CommPort& port, OwedReplies& owed) {
  SerialLinkPort channel(port);
  LinkExchange(channel, owed, HalvardPolicy()).PlaceArrived();
}

int CbTransaction(serial::CommPort& port, OwedReplies& owed, const QByteArray& station,
                  const QByteArray& command, const QByteArray& data, QByteArray& reply, int expected) {
  // Cleared first, so that a closed port leaves no reply of an earlier call behind.
  reply.clear();
  if (!port.isOpen()) return ceNoResponse;
  const QByteArray frame = BuildCommandFrame(station, command, data);
  SerialLinkPort channel(port);
  LinkExchange exchange(channel, owed, HalvardPolicy());
  LinkAttempt last;
  // CbRetries allows the second send when bytes arrived but none were taken as the reply; plain
  // silence or a lost port ends the run after one.
  const int code = exchange.Run(
      frame, expected, kReplyTimeoutMs, kReplyTimeoutMs, kCbAttempts,
      [&](const QByteArray& text) { return CheckReplyFrame(text, station, command, expected); }, CbRetries, last);
  // This is the last attempt's reply whatever the outcome, so the code decides whether it may be
  // used.
  reply = last.reply;
  return code;
}

int ParseReadReply(const QByteArray& text, const QByteArray& station, int expected, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int code = CheckReplyFrame(text, station, kCmdRead, expected);
  // An expected length of 18 gives (18 - 10) / 2 = 4 bytes.
  if (code == 0) bytes = BytesOfReply(text, (expected - 10) / 2);
  return code;
}

// The caller must supply at least width bytes, as no length is checked here. The bytes FE FF give
// -2 with width 2, while FE alone gives 254 with width 1.
int32_t ValueOfBytes(const uint8_t* bytes, int width) {
  switch (width) {
    case 1: return bytes[0];
    case 2: return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    case 4:
      // Each byte is made unsigned before the shift, as a high byte of 80 or more shifted by 24
      // would not fit a signed int.
      return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                  (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
    default: return 0;
  }
}

}  // namespace halvard
