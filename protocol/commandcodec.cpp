/*
 * Turns numbers into the hex text of request data and picks values back out of whole reply frames.
 * Fields are joined without separators, so their order and width alone carry the meaning. Reply
 * positions count from 1, and the data starts at character 8, behind the lead character and three
 * two-character fields. Checking the frame is left to the caller.
 */
#include "protocol/commandcodec.h"

#include <algorithm>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/hexformat.h"
#include "protocol/port2setting.h"

namespace {

// The cast keeps the low 16 bits, so address 7168 goes out as 1C00.
QByteArray Word(int v) { return Hex4OfInt(static_cast<int16_t>(v)).toLatin1(); }
QByteArray Small(int v) { return Hex2OfInt(static_cast<int16_t>(v)).toLatin1(); }

}  // namespace

QByteArray NumberData(int number) { return Word(number); }

QByteArray NumberedBlockData(int number, const QByteArray& hexContent) { return Word(number) + hexContent; }

QByteArray MemReadData(int address, int count) { return Word(address) + Small(count); }

QByteArray MemWriteData(int address, int count, const QByteArray& hexBytes) {
  return Word(address) + Small(count) + hexBytes;
}

// Unpadded: 10 gives A, 16 gives 10; the unsigned cast turns -1 into FFFF.
QByteArray FileRegUnitsData(int units) { return QByteArray::number(static_cast<uint16_t>(units), 16).toUpper(); }

QByteArray ClockData(const ClockFields& c) {
  // The weekday keeps only its last digit, the width ClockOfReply reads at position 22.
  return Word(c.year) + Small(c.month) + Small(c.day) + Small(c.hour) + Small(c.minute) + Small(c.second) +
         Small(c.weekday).right(1);
}

QByteArray ModulesData(std::span<const ModuleFields> plan) {
  QByteArray out;
  for (const ModuleFields& m : plan) out += Small(m.module) + Small(m.first) + Small(m.second);
  return out;
}

int16_t StatusOfReply(const QByteArray& reply) { return static_cast<int16_t>(ReplyField(reply, 0, 4)); }

int FileRegUnitsOfReply(const QByteArray& reply) { return HexField(reply, 8, 1); }

ClockFields ClockOfReply(const QByteArray& reply) {
  ClockFields c;
  c.year = HexField(reply, 8, 4);
  c.month = HexField(reply, 12, 2);
  c.day = HexField(reply, 14, 2);
  c.hour = HexField(reply, 16, 2);
  c.minute = HexField(reply, 18, 2);
  c.second = HexField(reply, 20, 2);
  c.weekday = HexField(reply, 22, 1);
  return c;
}

ModuleFields ModuleOfReply(const QByteArray& reply, int k) {
  // Three fields per slot, in ModulesData's order: slot 2 is fields 6, 7 and 8.
  return {ReplyField(reply, 3 * k, 2), ReplyField(reply, 3 * k + 1, 2), ReplyField(reply, 3 * k + 2, 2)};
}

QByteArray StationOfReply(const QByteArray& reply) { return MidText(reply, 8, 2); }

QByteArray Port2TextOfReply(const QByteArray& reply) { return MidText(reply, 8, kPort2SettingChars); }

uint8_t ByteOfReply(const QByteArray& reply, int i) { return static_cast<uint8_t>(HexField(reply, 8 + 2 * i, 2) & 0xFF); }

std::vector<uint8_t> BytesOfReply(const QByteArray& reply, int count) {
  // A negative count must become 0 before the cast, which would otherwise make it a huge size.
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k) bytes[static_cast<size_t>(k)] = ByteOfReply(reply, k);
  return bytes;
}
