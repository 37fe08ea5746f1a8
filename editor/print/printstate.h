// State of printing. Flags are 16-bit integers, -1 for true and 0 for false.
#pragma once

#include <cstdint>

struct PrintState {
  int16_t blnPrintRun = 0;  // the ladder printer lays out and prints pages
};
