// State of the trend charts and the I/O test panel. Flags are 16-bit
// integers, -1 for true and 0 for false.
#pragma once

#include <cstdint>

struct ChartState {
  int16_t intChartsSampling = 0;  // chart windows that are sampling
  int16_t blnHmiSimulating = 0;   // the I/O test panel is simulating
  int16_t intChartSlot = 0;       // the slot (0..7) a chart window takes at its load
};
