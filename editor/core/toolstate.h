// Facts of the tool windows above the core that the core itself reads or
// resets: the trend charts sampling over the link and the I/O test panel
// simulating (a suspend or a removed port stops them, and the main window's
// timers keep the link for them), and the hold-area editor's view choice
// (the start of the program resets it).
#pragma once

#include <cstdint>

struct ToolWindowsState {
  int16_t intChartsSampling = 0;  // chart windows that are sampling
  bool blnHmiSimulating = false;  // the I/O test panel is simulating
  bool blnHoldShowAll = false;    // the hold-area editor shows all entries
};
