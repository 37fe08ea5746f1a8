// The colour window's model.
#include "editor/ladderview/colorbar.h"

// A nonzero group starts a new group, so {8283, 0, 8284} opens one whose next rows carry 0. The
// index column holds each of 0..26 once, while captions 8293 and 8294 occur twice, so only the
// index identifies an entry.
const std::array<ColorEntryRow, kColorEntries> kColorEntryRows = {{
    {8271, 5, 8272},  {0, 6, 8273},    {0, 7, 8275},    {0, 8, 8274},   {0, 9, 8278},   {0, 10, 8280},
    {0, 11, 8276},    {0, 23, 8277},   {0, 24, 8279},   {0, 25, 8281},  {0, 26, 8282},  {8283, 0, 8284},
    {0, 1, 8285},     {0, 2, 8286},    {0, 3, 8287},    {0, 4, 8288},   {0, 21, 8289},  {0, 22, 8290},
    {8291, 12, 8293}, {0, 13, 8294},   {8292, 14, 8293}, {0, 15, 8294}, {8295, 16, 8537}, {0, 17, 8274},
    {0, 18, 8296},    {0, 19, 8297},   {0, 20, 8298},
}};

const std::array<int32_t, kPaletteSwatches> kPaletteColors = {
    0x808080, 0xFFFFFF, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00,  // row 1, 0..7
    0x606060, 0xE0E0E0, 0x0000C0, 0xC00000, 0x00C000, 0x00C0C0, 0xC000C0, 0xC0C000,  // row 2, 8..15
    0x303030, 0xC0C0C0, 0x000080, 0x800000, 0x008000, 0x008080, 0x800080, 0x808000,  // row 3, 16..23
    0x000000, 0xA0A0A0, 0x000040, 0x400000, 0x004000, 0x004040, 0x400040, 0x404000,  // row 4, 24..31
    0x0080FF, 0x0060C0, 0x004080, 0x002040,                                          // ninth column
};

// Swatches 32..35 form the ninth column, at 120 + 240 * 8 = 2040. Swatch 19 lies in column 3 of
// its row, at 840, and its top is 240 + 240 * 2 = 720.
int SwatchLeft(int swatch) { return swatch >= 32 ? 2040 : 120 + 240 * (swatch % 8); }

int SwatchTop(int swatch) { return 240 + 240 * (swatch >= 32 ? swatch - 32 : swatch / 8); }

bool IsBackgroundEntry(int index) { return index == 5 || index == 12 || index == 14; }

// These are positions in kPaletteColors, so reordering that table means changing them too.
bool IsBackgroundSwatch(int swatch) { return swatch == 1 || swatch == 17 || swatch == 19 || swatch == 22; }

// Takes the colours by palette index, not window order. The background clash is tested first and
// hides the later text-on-background failures.
ColorCheck CheckWorkColors(const std::array<int32_t, kColorEntries>& c) {
  constexpr int kExclamation = 48;
  if (c[14] == c[12] || c[5] == c[12] || c[5] == c[14]) return {4296, kExclamation};
  if (c[12] == c[13]) return {4293, 0};
  if (c[14] == c[15]) return {4294, 0};
  if (c[0] == c[1]) return {4292, 0};
  return {};
}
