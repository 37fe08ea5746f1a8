// The hold-area file: the latched devices of the PLC (M and S relays above
// their latched bases, the retentive timers T246..T255, the latched 16-bit
// and 32-bit counters and the latched data registers) as the PLC image
// bytPlcImage holds them. Layout: the tag "Area_HA ", then sections of a
// 2-character key, a first and a last index (16-bit little-endian) and the
// image bytes of every index, ended by the key "00" with indexes 0 and 0.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct Editor;

inline constexpr char kHoldAreaTag[] = "Area_HA ";  // 8 characters

// One section of the current model: key, first and last index.
struct HoldAreaSection {
  char key[3];
  int first;
  int last;
};

// The sections the current model writes, in file order.
std::vector<HoldAreaSection> HoldAreaSections(const Editor& ed);

// The image address of byte b (0-based) of index i of a section key; -1 for
// an unknown key.
int64_t HoldAreaImageAddress(const char* key, int64_t index, int b);
// Bytes per index of a section key (0 for an unknown key).
int HoldAreaBytesPerIndex(const char* key);

// The whole file: tag, the sections of the current model, the end section.
// Bytes that would lie outside the image are written as 0.
QByteArray SaveHoldAreaFile(const Editor& ed);

enum class HoldAreaLoad {
  Loaded,     // every complete section was stored
  Damaged,    // a section names bytes outside the image: nothing was stored
};

// Reads the sections that follow the tag (data positioned after it) until
// the key "00", an unknown key or the end of the data. All sections are
// checked before the first byte is stored: a section whose addresses leave
// the image refuses the whole file. A section cut short by the end of the
// data ends the reading without storing it.
HoldAreaLoad LoadHoldAreaFile(Editor& ed, const QByteArray& data, int64_t pos = 8);

// --- A chosen file, for the hold-area window's Save and Open ---

// Writes the file to path (a temporary file first, then moved into place);
// false with the system's description in error when it could not be written
// (an existing file is then left as it was).
bool SaveHoldAreaToPath(const Editor& ed, const QString& path, QString* error);

// The load of a chosen file: false, with message 4310 and the image
// unchanged, for a file without the tag or with a section whose indexes
// leave its class; false after the error report for a file that cannot be
// read.
bool LoadHoldAreaFromPath(Editor& ed, const QString& path);
