/*
 * Formats integers as fixed-width hex text, all through LastHex, and splits 16-bit words into
 * bytes or joins them again.
 */
#include "protocol/hexformat.h"

QString LastHex(uint32_t pattern, int n) {
  // Padding comes before the cut: with n = 4, 0x5 gives "0005" and 0x12345 gives "2345".
  return QString::number(pattern, 16).toUpper().rightJustified(n, u'0').right(n);
}

QString Hex2OfByte(uint8_t value) { return LastHex(value, 2); }
// Going through uint16_t avoids sign extension to 32 bits.
QString Hex2OfInt(int16_t value) { return LastHex(static_cast<uint16_t>(value), 2); }
QString Hex4OfInt(int16_t value) { return LastHex(static_cast<uint16_t>(value), 4); }
QString Hex4OfLong(int32_t value) { return LastHex(static_cast<uint32_t>(value), 4); }
QString Hex8OfLong(int32_t value) { return LastHex(static_cast<uint32_t>(value), 8); }

void WordToBytes(int16_t word, uint8_t& high, uint8_t& low) {
  const auto w = static_cast<uint16_t>(word);
  high = static_cast<uint8_t>(w >> 8);
  low = static_cast<uint8_t>(w & 0xFF);
}

int16_t BytesToWord(uint8_t high, uint8_t low, int16_t& word) {
  word = static_cast<int16_t>(static_cast<uint16_t>((high << 8) | low));
  return word;
}
