// The display formats of the file registers D1000..D7999 and their packed
// table FileRegFormatBits: two bits per register, four registers per byte
// (the register at offset i from D1000 in byte i div 4 at bit 2 x (i mod 4)),
// read by pairs of registers from even offsets. The download sends the table
// to the PLC, the upload unpacks it; the IL file and the backup package
// store it as it stands.
#pragma once

#include <array>
#include <cstdint>

struct Editor;
struct ProjectFilesState;

inline constexpr int kFileRegFirst = 1000;  // D1000
inline constexpr int kFileRegLast = 7999;   // D7999
inline constexpr int kFileRegUnitSize = 500;
inline constexpr int kFileRegMaxUnits = 14;
inline constexpr int kFileRegUnitBytes = 125;  // format bytes per unit

inline constexpr std::array<char, 2> kWidthWord{'W', '_'};
inline constexpr std::array<char, 2> kWidthLow{'L', 'L'};
inline constexpr std::array<char, 2> kWidthHigh{'L', 'H'};

// The units in use, kept within 0..14 whatever the count says.
int FileRegUnitsInUse(const ProjectFilesState& project);

// Every register D1000..D7999 to value -1, then ResetFileRegKinds.
void ResetFileRegFormats(Editor& ed);
// Kind "D" and width "W_" for D1000..D7999; values unchanged.
void ResetFileRegKinds(Editor& ed);
// Builds FileRegFormatBits from the formats of the units in use.
void PackFileRegFormats(Editor& ed);
// Sets the formats of the units in use from FileRegFormatBits (all kinds
// first back to decimal words).
void UnpackFileRegFormats(Editor& ed);

// The 2-bit codes of register offset i (0..7999 - 1000); offsets outside
// the table are ignored (set) or read as 0 (get).
void SetFormatCode(Editor& ed, int i, int code);
int GetFormatCode(const Editor& ed, int i);
// The code of one register by its own format: 1 when its kind is not "D",
// plus 2 when its width is "LL".
int FormatCode(const Editor& ed, int i);
