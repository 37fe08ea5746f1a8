/*
 * Maps program memory sectors to elements of the area buffers, formats one sector's content as hex
 * text, and converts between a sector count and the used-sector map. FindSectorRange gives the row
 * that SectorFirstIndex needs; its result serves as the start for the hex functions.
 */
#include "protocol/programsectors.h"

#include <algorithm>

#include "protocol/hexformat.h"

const SectorRange* FindSectorRange(int sector) {
  for (const SectorRange& r : kProgramSectorTable)
    if (sector >= r.first && sector <= r.last) return &r;
  return nullptr;
}

int64_t SectorFirstIndex(const SectorRange& range, int sector) {
  const int perSector = range.words ? kSectorWords : kSectorBytes;
  // Sector 257 starts at element 1000 + 64 = 1064.
  return int64_t(range.firstIndex) + int64_t(sector - range.first) * perSector;
}

QByteArray SectorHexOfWords(std::span<const int16_t> words, int64_t start, int16_t fill) {
  QByteArray out;
  out.reserve(kSectorWords * 4);
  for (int i = 0; i < kSectorWords; ++i) {
    const int64_t idx = start + i;
    const int16_t w = (idx >= 0 && idx < int64_t(words.size())) ? words[size_t(idx)] : fill;
    out += Hex4OfInt(w).toLatin1();
  }
  return out;
}

QByteArray SectorHexOfBytes(std::span<const uint8_t> bytes, int64_t start, uint8_t fill) {
  QByteArray out;
  out.reserve(kSectorBytes * 2);
  for (int i = 0; i < kSectorBytes; ++i) {
    const int64_t idx = start + i;
    const uint8_t b = (idx >= 0 && idx < int64_t(bytes.size())) ? bytes[size_t(idx)] : fill;
    out += Hex2OfByte(b).toLatin1();
  }
  return out;
}

int SectorCount(int byteCount) {
  if (byteCount <= 0) return 0;
  // Testing the remainder instead of adding 127 first avoids overflow for very large counts.
  return byteCount / kSectorBytes + (byteCount % kSectorBytes != 0 ? 1 : 0);
}

int FileRegFormatSectorCount(int units) { return SectorCount(units * 500 / 4); }

void BuildUsedSectorMap(int sectors, std::array<int16_t, 128>& map) {
  map.fill(0xFF);
  if (sectors < 0) sectors = 0;
  const int full = std::min(sectors / 8, 128);
  for (int k = 0; k < full; ++k) map[k] = 0;
  const int rest = sectors % 8;
  // For 19 sectors, entries 0 and 1 are 0 and entry 2 is F8 hex, its three low bits clear.
  if (rest != 0 && full < 128) map[full] = static_cast<int16_t>((0xFF << rest) & 0xFF);
}

int UsedSectorCount(const std::array<int16_t, 128>& map) {
  // The highest entry that is not FF decides, and everything below it counts as used: F8 hex in
  // entry 2 gives 16 + 3 = 19.
  for (int k = 127; k >= 0; --k) {
    const int v = map[k] & 0xFF;
    if (v == 0xFF) continue;
    // The used sectors of an entry are its clear bits below the first set one.
    int used = 0;
    while (used < 8 && ((v >> used) & 1) == 0) ++used;
    return 8 * k + used;
  }
  return 0;
}

