// The PLC link protocol: request frames, reply frames, their checksum, the
// software parity of the serial line and the reply checks. Plain procedures
// on byte texts, with no editor state, so the package loader, the PLC access
// component and the simulated PLC build the very same frames.
//
// A frame is handled as a byte text (QByteArray): every character is one byte
// on the wire. Positions in comments count from 1, as the link code always
// has: in a reply the station is characters 2-3, the command 4-5, the status
// 6-7 and the data starts at character 8.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "protocol/commcommand.h"

// Control characters of the link.
inline constexpr char kSTX = 2;  // first byte of a request
inline constexpr char kETX = 3;  // closes the body of a request and of a reply
inline constexpr char kACK = 6;  // first byte of every reply, good or bad
inline constexpr char kNAK = 21;

// The status of a good reply, the one that carries the data (characters 6-7;
// an error reply carries a refusal status there, commcommand.h).
inline constexpr char kPlcStatusOk[] = "00";

// Link error codes of a transaction (LinkReply::error). The codes are never
// combined: a failed transaction leaves exactly one of them.
enum CommErr : int {
  ceOK = 0,
  ceNoResponse = 1,    // nothing (or a single byte) received
  ceIncomplete = 2,    // length neither the expected one nor 10
  ceNoACK = 4,         // character 1 is not ACK
  ceStation = 8,       // characters 2-3 differ from the station
  ceCommand = 16,      // characters 4-5 differ from the command
  ceNoETX = 32,        // no ETX where expected
  ceChecksum = 64,     // checksum differs
  cePlcError = 128,    // the PLC answered with an error status
  // 144 to 155: a field of the second-port setting out of range (reply to 13)
  cePort2Type = 144,
  cePort2Rs232App = 145,
  cePort2Rs485App = 146,
  cePort2PeltoStNo = 147,
  cePort2CpuLinkStNo = 148,
  cePort2CpuSlaveFields = 149,  // a CPU Link slave's master fields not zero (the check clears them)
  cePort2CpuSlaveSt = 150,
  cePort2CpuContent = 151,
  cePort2CpuRetries = 152,
  cePort2CpuTimeOut = 153,
  cePort2Rs232ModbusStNo = 154,
  cePort2Rs485ModbusStNo = 155,
  cePort2Missing = 256,   // the PLC reports no second port
  cePort2Baud = 257,      // invalid baud digit
  ceSocketSend = -1,      // a socket that cannot send
};

// True for the second-port codes that end a transaction without a retry
// (144 to 155 and 256).
bool IsPort2StopCode(int code);

// Sum of the byte codes of the text, its low 8 bits as two upper-case hex
// digits. An empty text gives "00".
QByteArray FrameChecksum(const QByteArray& text);

// Characters pos (from 1) to pos + len - 1 of a reply, cut at its end;
// empty when pos lies outside the text.
QByteArray MidText(const QByteArray& text, int pos, int len);

// The complete request frame: STX, station, command code, data, ETX and the
// checksum of station through ETX. Nothing is validated.
QByteArray BuildCommandFrame(const QByteArray& station, const QByteArray& code, const QByteArray& data);

// A request frame taken apart (used by the simulated PLC and by tests).
struct CommFrame {
  QByteArray station;  // 2 hex digits
  QByteArray command;  // 2 decimal digits
  QByteArray data;     // may be empty
  QByteArray Build() const { return BuildCommandFrame(station, command, data); }
};

enum class FrameParse {
  Ok,
  Incomplete,    // no ETX and two checksum characters yet
  Malformed,     // does not begin with STX or is too short to hold station and command
  BadChecksum,   // well formed, but the checksum does not match
};

// Parses one request frame that starts at the beginning of bytes (bit 7 of
// every byte already cleared). On Ok, BadChecksum the frame's fields are
// filled and used is the frame's length in bytes.
FrameParse ParseCommandFrame(const QByteArray& bytes, CommFrame& frame, int& used);

// True when a request's fields are of the form the toolset's programs send
// them in: the station two upper-case hex digits, a command of the link's
// table (commcommand.h), and data of printable characters only (hex and
// decimal digits for most commands; the program record, the second-port
// setting and the passwords hold blanks and other printable ones). The
// frame around them is ParseCommandFrame's.
bool IsWellFormedRequest(const CommFrame& frame);

// True when every byte of a frame as the line carries it has bit 7 clear,
// or every byte carries its software parity there (AddSoftParity): the
// two ways a program of the toolset sends.
bool HasLineParity(const QByteArray& bytes);

// True for a character the link's texts are made of (blank to tilde).
inline bool IsLinkTextChar(char c) { return c >= 0x20 && c < 0x7F; }

// Reply frames. A good reply has status "00" and carries data; an error
// reply carries the PLC's two-digit error code as its status and no data.
// ACK, station, command, "00", data, ETX, checksum of station through ETX.
QByteArray BuildReplyFrame(const QByteArray& station, const QByteArray& command, const QByteArray& data);
// The 10-byte error reply: ACK, station, command, status, ETX, checksum.
QByteArray BuildErrorReply(const QByteArray& station, const QByteArray& command, const QByteArray& status);

// True when the byte holds an odd number of one bits.
bool IsOddParity(uint8_t value);
// The byte with bit 7 set exactly when its low seven bits hold an odd
// number of one bits, so that all eight bits have even parity.
uint8_t WithSoftParity(uint8_t value);

// With softParity set: bytes becomes the codes of the text with the parity
// bit in bit 7. With it clear: bytes is left as it was (the caller sends the
// text itself).
void AddSoftParity(const QByteArray& text, QByteArray& bytes, bool softParity);
// With softParity set and at least two bytes: clears bit 7 of every byte (in
// place) and sets text to the bytes. Otherwise text is left untouched, so a
// single received byte counts as nothing received.
void StripSoftParity(QByteArray& bytes, QByteArray& text, bool softParity);

// The reply checks of a transaction, without decoding: 0 for a good reply,
// 128 for a valid error reply of the PLC, else the code of the first failed
// check (1, 2, 4, 8, 16, 32, 64). expected is the expected reply length of
// the command (ReplyLength).
int CheckReplyFrame(const QByteArray& reply, const QByteArray& station, const QByteArray& command, int expected);

// True for a PLC's refusal: 10 characters, ACK, a status other than
// kPlcStatusOk and ETX (the checksum is not looked at). A 10-character
// reply with the good status is the good reply of a command without data.
bool IsErrorReply(const QByteArray& reply);
// The PLC error code of an error reply (characters 6-7).
QByteArray ReplyStatus(const QByteArray& reply);

// True for the commands whose request data is secret: the password checks
// and write (csChkPSW, csPgmPSW_Write, csChkPSW_PLC) and the third area's
// code (csPgm3rdSectorWrite).
bool IsSecretCommand(const QByteArray& command);

// A request or reply frame as a printable text for traces and logs: control
// characters as <STX>, <ETX>, <ACK>, other bytes below 32 or above 126 as
// <hh>. For the secret commands the data field and the checksum are masked
// with '*', so a password never reaches a trace, a log or a message.
QString FrameForLog(const QByteArray& frame);
