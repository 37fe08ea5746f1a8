// The PLC's program memory that the sector commands (30 write, 31 read)
// reach: 128-byte sectors 0 to 949, each area in a range of its own. The one
// table of it: the editor's download, upload and compare, the package
// loader and the simulated PLC take their sector numbers from here.
//
//   sectors     kind   area
//   0 to 255    words  program words, 64 a sector (steps 64s to 64s + 63)
//   256 to 366  words  file registers from D1000, 64 a sector (14 units of
//                      500 registers fill 256 to 365)
//   367         words  the file-register setting record (PackFileRegSetting)
//   368 to 383  bytes  file-register format bytes
//   384 to 767  bytes  the component-nickname block
//   768 to 927  bytes  the net-comment block
//   949         bytes  the used-sector map (BuildUsedSectorMap)
#pragma once

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

enum class SectorArea : uint8_t {
  ProgramWords,
  FileRegisters,
  FileRegSetting,
  FileRegFormats,
  Nicknames,
  NetComments,
  UsedSectorMap,
};

struct SectorRange {
  SectorArea area;
  int first;       // first sector
  int last;        // last sector
  bool words;      // 64 words a sector, high byte first; else 128 bytes
  int firstIndex;  // the element of the area's buffer that sector first starts with
};

inline constexpr int kSectorBytes = 128;
inline constexpr int kSectorWords = kSectorBytes / 2;

inline constexpr SectorRange kProgramSectorTable[] = {
    {SectorArea::ProgramWords, 0, 255, true, 0},
    {SectorArea::FileRegisters, 256, 366, true, 1000},
    {SectorArea::FileRegSetting, 367, 367, true, 0},
    {SectorArea::FileRegFormats, 368, 383, false, 0},
    {SectorArea::Nicknames, 384, 767, false, 0},
    {SectorArea::NetComments, 768, 927, false, 0},
    {SectorArea::UsedSectorMap, 949, 949, false, 0},
};

inline constexpr size_t kSectorAreaCount = static_cast<size_t>(SectorArea::UsedSectorMap) + 1;

// Every area has its row, in the order of the areas, so that an area's row
// is found by its number (a check while the program compiles).
consteval bool RowsFollowTheAreas() {
  if (std::size(kProgramSectorTable) != kSectorAreaCount) return false;
  for (size_t i = 0; i < kSectorAreaCount; ++i)
    if (static_cast<size_t>(kProgramSectorTable[i].area) != i) return false;
  return true;
}
static_assert(RowsFollowTheAreas(), "the sector table has one row per area, in the order of the areas");

// The row of an area.
constexpr const SectorRange& SectorRangeOf(SectorArea area) { return kProgramSectorTable[static_cast<size_t>(area)]; }
// The first sector of an area.
constexpr int FirstSectorOf(SectorArea area) { return SectorRangeOf(area).first; }

inline constexpr int kProgramSectorCount = SectorRangeOf(SectorArea::ProgramWords).last + 1;
inline constexpr int kFileRegSettingSector = FirstSectorOf(SectorArea::FileRegSetting);
inline constexpr int kUsedSectorMapSector = FirstSectorOf(SectorArea::UsedSectorMap);
// Sectors 0 to 949.
inline constexpr int kPlcSectorCount = kUsedSectorMapSector + 1;

// The row a sector lies in; nullptr for a sector of no area.
const SectorRange* FindSectorRange(int sector);
// The element of the area's buffer (a word or a byte) that a sector of the
// row starts with.
int64_t SectorFirstIndex(const SectorRange& range, int sector);

// The 256 hex characters of a word sector: words[start] to words[start + 63]
// as four hex digits each; a word outside the buffer goes out as fill.
QByteArray SectorHexOfWords(std::span<const int16_t> words, int64_t start, int16_t fill);
// The same for a byte sector: bytes[start] to bytes[start + 127], two hex
// digits each.
QByteArray SectorHexOfBytes(std::span<const uint8_t> bytes, int64_t start, uint8_t fill);

// Number of 128-byte sectors that hold count bytes (count \ 128, plus 1 for
// a remainder).
int SectorCount(int byteCount);
// Sectors of the file-register format bytes of units units (units x 500 \ 4
// bytes).
int FileRegFormatSectorCount(int units);

// The used-sector bitmap (sector 949) of a program of sectors sectors:
// entries 0 to sectors \ 8 - 1 are 0, the next one FF hex shifted left by
// sectors mod 8 (cut to 8 bits) when there is a remainder, every other FF.
void BuildUsedSectorMap(int sectors, std::array<int16_t, 128>& map);
// The number of program sectors a used-sector bitmap marks (0 when every
// entry is FF hex).
int UsedSectorCount(const std::array<int16_t, 128>& map);
