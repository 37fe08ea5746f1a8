// The two areas of the file registers that sector 367 describes and the
// project carries: the bitmap area and the PLC-to-PLC link table. A new or
// opened document starts from their defaults (ResetAreaDefaults); the project
// reader, the link and the memory editors set them.
#pragma once

#include <array>
#include <cstdint>

struct PlcAreaState {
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
