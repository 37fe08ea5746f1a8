/*
 * Looks up link commands in a constant table to learn how long their good reply is, and converts
 * data fields between numbers and hex text. The reply length is the one CheckReplyFrame and
 * LinkExchange take as expected. Packing goes through the formatters of hexformat, and reading
 * back goes through ReplyField and HexField. Nothing is kept between calls, so the functions can
 * be called in any order.
 */
#include "protocol/commcommand.h"

#include <algorithm>

#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"

namespace {

// The length counts the whole frame: ACK, station, command, status, ETX and checksum make
// 1+2+2+2+1+2 = 10, so 10 means a reply without data and 14 one with four data characters.
// IsWellFormedRequest refuses a code that has no row here.
constexpr CommCommandInfo kCommands[] = {
    {"01", "csPlcRun", 10},
    {"02", "csPlcStop", 10},
    {"03", "csStatus_Read", 14},
    {"05", "csPgmConfig_Read", 27},
    {"06", "csPgmConfig_Write", 10},
    {"07", "csFileRegUnits_Read", 11},
    {"08", "csFileRegUnits_Write", 10},
    {"10", "csIO_ConfigRead_User", 202},
    {"11", "csIO_ConfigWrite", 10},
    {"12", "csIO_Config_Read_Plc", 202},
    {"13", "cs2ndCommPort_Read", 24},
    {"14", "cs2ndCommPort_Write", 10},
    {"15", "csCP1StNo_Read", 12},
    {"16", "csCP1StNo_Write", 10},
    {"20", "csRTC_Read", 25},
    {"21", "csRTC_Write", 10},
    {"22", "csDataBank_Read", 266},
    {"23", "csDataBank_Write", 10},
    {"27", "csSysPgm_Begin", 10},
    {"28", "csSysPgm_Block", 10},
    {"29", "csSysPgm_End", 10},
    {"30", "csUserPgmSectorWrite", 10},
    {"31", "csUserPgmSectorRead", 266},
    {"32", "csClrPlcPgm", 10},
    {"33", "csInitPlc", 10},
    {"34", "csRunDownload_Begin", 10},
    {"35", "csRunDownload_End", 10},
    {"39", "csPgm3rdSectorWrite", 10},
    {"40", "csCopyPlcPgm__MP_PLC", 10},
    {"41", "csCopyPlcPgm__PLC_MP", 10},
    {"42", "csCmprPlcPgm__PLC_MP", 10},
    {"50", "csMemRead", -1},
    {"60", "csMemWrite", 10},
    {"73", "csForceRelease", 10},
    {"74", "csDisableAll", 10},
    {"75", "csEnableAll", 10},
    {"76", "csForceOn", 10},
    {"77", "csForceOff", 10},
    {"80", "csChkPSW", 10},
    {"81", "csPgmPSW_Write", 10},
    {"82", "csChkPSW_PLC", 10},
    {"83", "csPgmPSW_Lock", 10},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The match is exact, so "5" does not find "05". The row returned is static: it stays valid and
// must not be freed.
const CommCommandInfo* FindCommCommand(const QByteArray& code) {
  for (const auto& c : kCommands)
    if (code == c.code) return &c;
  return nullptr;
}

int ReplyLength(const QByteArray& code, int count) {
  const CommCommandInfo* c = FindCommCommand(code);
  // With 0 as the expected length, CheckReplyFrame accepts no good reply, and ReplyComplete ends
  // only on an error reply.
  if (!c) return 0;
  // A count of 4 gives 18 characters: the 10 of the frame and 8 of data.
  if (c->replyLength < 0) return 10 + 2 * count;
  return c->replyLength;
}

bool IsLongCommand(const QByteArray& code) {
  return code == csSysPgm_End || code == csClrPlcPgm || code == csInitPlc || code == csCopyPlcPgm__MP_PLC ||
         code == csCopyPlcPgm__PLC_MP;
}

double ReplyTimeoutSecs(const QByteArray& code, double normalSecs) { return IsLongCommand(code) ? 10.3 : normalSecs; }

QByteArray ForceCommandOf(ForceAction action) {
  switch (action) {
    case ForceAction::On:
    case ForceAction::Pulse: return csForceOn;
    case ForceAction::Off: return csForceOff;
    case ForceAction::Release: return csForceRelease;
    case ForceAction::None: break;
  }
  return QByteArray();
}

QString PlcModelNameOf(int32_t code) {
  switch (code) {
    case 0:
    case 1: return QStringLiteral("R");
    case 20: return QStringLiteral("KY0");
    case 21: return QStringLiteral("KW");
    case 22: return QStringLiteral("KY1");
    case 24: return QStringLiteral("KY2");
    default: return QStringLiteral("Unknown");
  }
}

QByteArray HexOfBytes(std::span<const uint8_t> bytes) {
  QByteArray out;
  out.reserve(qsizetype(bytes.size()) * 2);
  for (uint8_t b : bytes) out += Hex2OfByte(b).toLatin1();
  return out;
}

QByteArray HexOfWords(std::span<const int16_t> words) {
  QByteArray out;
  out.reserve(qsizetype(words.size()) * 4);
  for (int16_t w : words) out += Hex4OfInt(w).toLatin1();
  return out;
}

int HexField(const QByteArray& text, int pos, int width) {
  int value = 0;
  int digits = 0;
  for (int i = 0; i < width; ++i) {
    const int p = pos - 1 + i;
    // A field cut off by the end of the text keeps the digits read so far: "1F" read with width 4
    // gives 31.
    if (p < 0 || p >= text.size()) break;
    const int d = HexDigit(text.at(p));
    if (d < 0) break;
    value = value * 16 + d;
    // Counts the digits accepted, not the width, and leading zeros count too: "FFFE" becomes -2,
    // while "0FFFF" has five digits and stays 65535.
    ++digits;
  }
  // Read as "&H" & digits: up to four digits form a signed 16-bit value.
  if (digits <= 4 && value > 0x7FFF) value -= 0x10000;
  return value;
}

QByteArray ProgramChecksum(std::span<const int16_t> words, int steps) {
  const int area = steps <= 8192 ? 8192 : 16384;
  int32_t sum = 0;
  // The sum cannot overflow: 16384 words of -32768 come to -536870912. An empty span with up to
  // 8192 steps sums to -8192, which the mask below turns into "E000".
  for (int i = 0; i < area; ++i) sum += i < int(words.size()) ? words[i] : int16_t(-1);
  return Hex4OfInt(static_cast<int16_t>(static_cast<uint16_t>(sum & 0xFFFF))).toLatin1();
}

QByteArray PgmConfigRecord(const QByteArray& checksum4, int major, int minor, int revision, bool unUpload) {
  QByteArray rec = checksum4;
  rec += QByteArray::number(major).left(1);
  rec += QByteArray::number(minor).left(2);
  rec += QByteArray::number(revision).left(1);
  rec += "1";
  rec += " ";
  // Both texts are seven characters, so the flag never changes the record's length.
  rec += unUpload ? "T      " : "       ";
  return rec;
}

QByteArray PackFileRegSetting(const FileRegSetting& s) {
  // The order here must match the field numbers that UnpackFileRegSetting reads.
  const int16_t head[7] = {s.intBmpUsed,     s.intBmpArea[0],    s.intBmpArea[1], s.intCommTabUsed,
                           s.intCommTabInst, s.intCommTabStart, s.intCommTabLen};
  QByteArray out = HexOfWords(head);
  // 7 + 57 words of four digits fill the 256 characters.
  for (int i = 0; i < 57; ++i) out += "FFFF";
  return out;
}

FileRegSetting UnpackFileRegSetting(const QByteArray& reply) {
  FileRegSetting s;
  s.intBmpUsed = static_cast<int16_t>(ReplyField(reply, 0, 4));
  // Any value but 1 selects the defaults, also "FFFF", which reads as -1, and a missing field,
  // which reads as 0. The flag itself is kept as read.
  if (s.intBmpUsed == 1) {
    s.intBmpArea[0] = static_cast<int16_t>(ReplyField(reply, 1, 4));
    s.intBmpArea[1] = static_cast<int16_t>(ReplyField(reply, 2, 4));
  } else {
    s.intBmpArea[0] = 1000;
    s.intBmpArea[1] = 1499;
  }
  s.intCommTabUsed = static_cast<int16_t>(ReplyField(reply, 3, 4));
  if (s.intCommTabUsed == 1) {
    s.intCommTabInst = static_cast<int16_t>(ReplyField(reply, 4, 4));
    s.intCommTabStart = static_cast<int16_t>(ReplyField(reply, 5, 4));
    s.intCommTabLen = static_cast<int16_t>(ReplyField(reply, 6, 4));
  } else {
    s.intCommTabInst = 149;
    s.intCommTabStart = 1000;
    s.intCommTabLen = 0;
  }
  return s;
}

