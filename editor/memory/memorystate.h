// State of the PLC memory editors: the hold-area editor's view choice, the
// data-bank image and the settings of sector 367 (the bitmap area in the file
// registers and the PLC-to-PLC link table). Flags are 16-bit integers, -1 for
// true and 0 for false. Indexes are checked by their users.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kDataBankBytes = 0x40000;  // bytDataBank 0..3FFFF hex

struct MemoryEditorsState {
  int16_t blnHoldShowAll = 0;  // the hold-area editor shows all entries

  std::vector<uint8_t> bytDataBank = std::vector<uint8_t>(kDataBankBytes, 0);

  // Bitmap area: in use (1 or 0), first and last D register.
  int16_t intBmpUsed = 0;
  std::array<int16_t, 2> intBmpArea{1000, 1499};
  // Link table: in use (1 or 0), instruction (89 or 149), first D register,
  // length in words.
  int16_t intCommTabUsed = 0;
  int16_t intCommTabInst = 149;
  int16_t intCommTabStart = 1000;
  int16_t intCommTabLen = 0;
};
