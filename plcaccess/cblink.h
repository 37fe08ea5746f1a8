// The link procedures of the PLC access component: device names to image
// addresses, station handles, the request data of its four commands ("51"
// read bytes, "61" write bytes, "70" set contact, "71" reset contact), one
// checked request/reply transaction on a serial port, values from image
// bytes, and the one way its user errors are reported. Frames, checksum and
// software parity are the link protocol's (protocol/commprotocol.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "protocol/commcommand.h"
#include "protocol/linkexchange.h"
#include "protocol/owedreplies.h"
#include "protocol/plcimagemap.h"

namespace serial {
class CommPort;
}

namespace halvard {

// The PLC image: byte addresses 0 to kImageBytes - 1.
inline constexpr int kImageBytes = plcmap::kImageBytes;
// Contact bit addresses (the bits of the bit areas, numbered as the force
// commands number them).
inline constexpr int kContactBits = plcmap::kForceBits;
// What an address procedure gives for a name that names no device of the
// image.
inline constexpr int32_t kInvalidAddress = -1;
inline constexpr int kMaxPort = 16;
// Station numbers and slots a handle can carry.
inline constexpr int kMaxStation = 255;
inline constexpr int kMaxSlots = 16;

// Command codes of the component.
inline constexpr const auto& kCmdRead = csByteRead;
inline constexpr const auto& kCmdWrite = csByteWrite;
inline constexpr const auto& kCmdSet = csBitSet;
inline constexpr const auto& kCmdReset = csBitReset;

// Numbered texts of the component.
enum TextNo : int {
  txtBadPort = 101,      // "COM Port doesn't open or COM Port is 1~16!"
  txtConnectFirst = 102, // "Connect() first!"
  txtOpenFail = 103,     // "Open COM Port fail!"
  txtNoStation = 104,    // "No the Station Number!"
  txtBadAddress = 105,   // an address outside the PLC image
  txtPortFull = 106,     // a further station on a port that holds 16
};
// The text of a number in the system's language (English when that table
// lacks it; empty for an unknown number).
QString CbText(int number);

// Error reporting of one client object: a message box (exclamation icon,
// title "Halvard" unless given) while blnShowMsgBox is set, else the text is
// kept in strErrMsg. What the poller finds on its own (no member call waits
// for it, the program may run unattended) is a notice instead of a box: it
// holds nothing up, and the poller takes it away once it no longer holds;
// PostOrKeepError gives its id (0 when the text was kept).
struct ErrorReport {
  bool blnShowMsgBox = true;
  QString strErrMsg;
  void ShowOrKeepError(const QString& text, int style = 48, const QString& title = QString());
  int PostOrKeepError(const QString& text, int style = 48, const QString& title = QString());
};

// --- Device names -------------------------------------------------------

// Byte address and width (1, 2 or 4) of a register name; a bit group KnX..
// KnS takes width 2 for n 1-4 and 4 for n 5-8. A name that names no device
// of the image is reported ("Error : no " and the name) and gives
// kInvalidAddress with width 1; an empty name gives kInvalidAddress and
// leaves the width.
int32_t RegisterAddress(const QString& name, int16_t& width, ErrorReport& report);
// Bit address of a contact name (X, Y, M, S, T, C); kInvalidAddress for
// any other letter or a number beyond its area, without a message.
int32_t ContactAddress(const QString& name);

// An item address the component accepts.
bool IsValidContact(int32_t bitAddress);
bool IsValidRegister(int32_t byteAddress, int width);

// --- Station handles ----------------------------------------------------

// port x 4096 + station x 16 + slot.
int32_t MakeStationHandle(int port, int station, int slot);
struct HandleParts {
  int port = 0;
  int station = 0;
  int slot = 0;
};
// Decodes a handle; a handle below 4096 decodes to port 0 (refused by every
// member).
HandleParts DecodeStationHandle(int32_t handle);

// --- Requests and transactions -------------------------------------------

// Station field of a frame: two upper-case hex digits of the low byte.
QByteArray StationText(int station);
// The data field of a request: "51": address (4 digits) and count (2);
// "61": address, width and the value bytes low byte first (width 3 adds
// none); "70"/"71": the bit address. Empty for another command.
QByteArray CbRequestData(const QByteArray& command, int32_t address, int32_t value, int width);
// How long a direct request waits for its reply.
inline constexpr int kReplyTimeoutMs = 1000;
// A direct request is sent at most twice: once more only when a reply was
// set aside or in doubt (it may have been this request's own; the PLC
// answers a repeated read or write alike).
inline constexpr int kCbAttempts = 2;
inline bool CbRetries(int, const LinkAttempt& a) { return a.sent && !a.portLost && a.reply.isEmpty() && a.arrived > 0; }
// Expected reply length of a request: 2 x count + 10 for "51", else 10.
int CbReplyLength(const QByteArray& command, int width);

// Sends a request frame (software parity) on an open port after taking
// what has come since the last request off the line: its complete frames
// are placed against the requests still owed a reply (owed), a frame not
// yet complete is kept for the next read, the rest is no reply to anything.
// The request is owed its reply, of expected characters, from then on, and
// so is every earlier request whose reply may still come. False when the
// port fails to send.
bool SendRequest(serial::CommPort& port, OwedReplies& owed, const QByteArray& frame, int expected);
// Places what came on an open port since the last read against the
// requests owed (owed).
void PlaceLineBytes(serial::CommPort& port, OwedReplies& owed);
// What the poller sends next on its way to the poll request (NextSend with
// the component's proving requests): the request itself, a proving request,
// or nothing when nothing can prove.
LineSend NextPollSend(const OwedReplies& owed, const QByteArray& request, int expected);

// One request and its checked reply on an open port (software parity both
// ways): 0 when the reply passed every check, else the link error code. A
// port that is closed or fails to send gives 1 (nothing received). The wait
// ends when the reply length has arrived or 1 s after sending and lets
// other events run meanwhile. owed holds the requests sent on the port
// still owed a reply (the poller's among them): a reply is taken only when
// none of them could have produced it, and when all that came was set aside
// or in doubt, the request is sent once more. When a reply could come from
// an owed one, proving requests go first, within the two sends.
int CbTransaction(serial::CommPort& port, OwedReplies& owed, const QByteArray& station,
                  const QByteArray& command, const QByteArray& data, QByteArray& reply, int expected);

// A read reply as the poller takes it (software parity already stripped):
// checks the frame against the station and the expected length (2 x count
// + 10) and gives 0 with its count data bytes, else the link error code and
// no bytes.
int ParseReadReply(const QByteArray& text, const QByteArray& station, int expected, std::vector<uint8_t>& bytes);

// Value of width bytes taken from bytes at pos (low byte first): width 1
// 0..255, widths 2 and 4 signed; any other width 0.
int32_t ValueOfBytes(const uint8_t* bytes, int width);

}  // namespace halvard
