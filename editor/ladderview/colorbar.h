// The colour window's model: the 27 display colours by group with their
// captions, the fixed palette of 36 swatches, which swatches a background
// entry may take, and the checks of OK. Colours are 0x00BBGGRR.
#pragma once

#include <array>
#include <cstdint>

constexpr int kColorEntries = 27;
constexpr int kPaletteSwatches = 36;

// One option of the window: its palette index and caption text number;
// group is the text number of the group label above it (0 inside a group).
struct ColorEntryRow {
  int16_t group;
  int16_t index;
  int16_t caption;
};
// The options in window order.
extern const std::array<ColorEntryRow, kColorEntries> kColorEntryRows;
// Swatch colours by swatch index.
extern const std::array<int32_t, kPaletteSwatches> kPaletteColors;
// Place of a swatch inside the palette frame (twips).
int SwatchLeft(int swatch);
int SwatchTop(int swatch);

// Ladder, cursor and mark background: only the background swatches.
bool IsBackgroundEntry(int index);
// White, silver, navy and purple: selectable for every entry.
bool IsBackgroundSwatch(int swatch);

// The first failing check of OK: its text number and message-box flags
// (0 when the colours pass).
struct ColorCheck {
  int text = 0;
  int buttons = 0;
};
ColorCheck CheckWorkColors(const std::array<int32_t, kColorEntries>& colors);
