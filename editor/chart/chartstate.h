// State of the trend charts. The records of a chart slot keep their flags as
// the chart file stores them (16-bit, -1 for true and 0 for false). Whether
// charts are sampling and the I/O test panel is simulating is in ed.tools
// (editor/core/toolstate.h).
#pragma once

#include <array>
#include <cstdint>
#include <QString>

class ChartDoc;

inline constexpr int kChartSlotCount = 8;   // chart slots 0..7
inline constexpr int kChartChannels = 10;   // channels 0..9 of a slot
inline constexpr int kChartRefLines = 4;    // reference lines 0..3 of a slot

// One channel of a chart slot (the order of the chart file's record).
struct typChartReg {
  QString strPlcReg;           // register text ("D100"); empty: no register
  int32_t lngCommAddr = 0;     // image address of its first byte; -1 refused, 0 empty
  int32_t lngColor = 0;        // curve colour 00BBGGRR
  float sngLastX = 0;          // drawing state of a full redraw
  float sngLastY = 0;
  int16_t intShowReg = 0;      // 1 shown and sampled, 0 not
  int16_t blnUseRightAxis = 0; // drawn against the right axis
};

// One reference line of a chart slot (12 bytes in the chart file).
struct typChartRefLine {
  int16_t intSetValShow = 0;   // 1 shown
  int16_t intSetVal = 0;       // value in display units of its axis
  int16_t blnSetValAxis = 0;   // belongs to the right axis
  std::array<uint8_t, 6> reserved{};  // kept as a chart file gave them
};

struct ChartState {
  int16_t intChartSlot = 0;       // the slot (0..7) a chart window takes at its load
  // The trend-chart slots: channels and reference lines outlive the windows;
  // the chart of a slot is there while its window is loaded (not owned).
  std::array<std::array<typChartReg, kChartChannels>, kChartSlotCount> udtChartRegs{};
  std::array<std::array<typChartRefLine, kChartRefLines>, kChartSlotCount> udtChartRefLines{};
  std::array<ChartDoc*, kChartSlotCount> clsCharts{};
  int16_t intChartsOpen = 0;      // loaded chart windows
  // Default colour of each channel.
  std::array<int32_t, kChartChannels> lngChartColors{0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00, 0x0080FF,
                                                     0xFF00FF, 0xFFFFFF, 0x808080, 0xFF0000, 0x008000};
};
