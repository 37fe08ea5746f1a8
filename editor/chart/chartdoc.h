// One trend chart: what its window shows and samples, without the window.
// The public members are the chart's own names (other windows read and write
// them); the slot's channels and reference lines live in ChartState.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/chart/chartstore.h"

struct Editor;
struct typChartReg;
struct typChartRefLine;

class ChartDoc {
 public:
  ChartDoc(Editor& ed, int16_t slot);
  ~ChartDoc();
  ChartDoc(const ChartDoc&) = delete;
  ChartDoc& operator=(const ChartDoc&) = delete;

  Editor& ed;
  const int16_t intChartSlot;  // the window's own slot
  ChartStore store;            // clsChart of the slot

  // Channels in use: the highest shown channel plus 1.
  int16_t intRegNum = 10;
  // Period in seconds (0 < P <= 60) and in display units (1 when counting
  // in minutes).
  float sngTimeUnit60 = 0.5F;
  float sngTimeUnit = 0.5F;
  QString strTimeUnit;
  int32_t lngTimeL = 0;
  int32_t lngTimeH = 100000;  // recording span in display units
  int32_t lngTabSize = 0;     // last sample index of the store
  int32_t idx = 0;            // samples taken
  bool blnTimer = false;      // sampling
  bool blnTimeUnitChanged = false;
  int16_t intScrollUnit = 1;
  int32_t lngIntervalL = 0;
  int32_t lngIntervalH = 0;
  int32_t lngCursor = 0;
  int16_t intTempL = 0, intTempH = 0, intTempUnit = 1, intTempUnitY = 100, intTempNum = 10;
  int16_t intDutyL = 0, intDutyH = 0, intDutyUnit = 1, intDutyUnitY = 100, intDutyNum = 10;
  int32_t lngColorTemp = 0x00FF00, lngColorDuty = 0x0000FF, lngColorTime = 0xFFFFFF;
  int32_t lngColorCursor = 0xFFFFFF, lngColorBK = 0;
  bool blnShowGrid = false, blnGridLineType = true, blnShowNickname = false;

  // The window's own state that the model keeps.
  bool blnChartUnsaved = false;
  bool blnCloseAfterStop = false;
  bool blnTimerOn = false;     // the sampling timer runs (Timer1 enabled)
  int32_t lngViewStart = 0, lngViewEnd = 100;
  int32_t lngLeftLow = 0, lngLeftHigh = 0, lngRightLow = 0, lngRightHigh = 0;
  bool blnShowDot = false, blnShowLine = true, blnShowFill = false;
  // Monotonic seconds of the next due sample and of the previous tick.
  double dblNextDue = 0;
  double dblLastTick = 0;

  typChartReg& Reg(int channel);
  const typChartReg& Reg(int channel) const;
  typChartRefLine& RefLine(int line);
  const typChartRefLine& RefLine(int line) const;
  // The store's value of a channel (0 outside the store).
  int16_t Sample(int channel, int32_t index) const;
};

// The signed 16-bit number of a text, clamped with a message: 8 or more
// characters, or above 32767, give 30000; below -32768 gives -30000.
int16_t TextToInt16Clamped(const QString& text);
// Image address of a register text's first byte and its width in bytes;
// -1 (with a message) for a text it refuses, -1 without a message for an
// empty text.
int32_t RegToCommAddr(const QString& text, int16_t& width);

// Sets the chart's default colours and those of the ten channels.
void SetDefaultChartColors(ChartDoc& c);
// The set-up of a chart at its window's load: settings of section
// "XYChart", time base, an empty store, the view 0..100. The slot's
// channels take their registers and colours from the settings; their shown
// flags and addresses only when no other chart is loaded.
void LoadChart(ChartDoc& c);
// Time base from a period in seconds: units, span, store size (the store
// is re-created only when its size changes), View menu facts, raw axis
// bounds, channels in use.
void ApplyTimeBase(ChartDoc& c, float periodSeconds);
// An axis kept drawable: per-unit factor and grid size at least 1, grid
// number 2..12, top above start.
void SanitizeAxis(int16_t& low, int16_t& high, int16_t& unit, int16_t& unitY, int16_t& num);
// Samples per scroll-bar step and the scroll bar's maximum.
int32_t ScrollMaximum(ChartDoc& c);
// Whether channel i of the slot is shown (flag 1).
bool ChannelShown(const ChartDoc& c, int i);
// The highest shown channel + 1; 0 when none.
int16_t ShownChannelsInUse(const ChartDoc& c);
// Clear's model side: no samples, the channels in use emptied.
void ClearChart(ChartDoc& c);

// Marks in the monitor's need list the two image bytes of every shown
// channel of every sampling chart.
void ChartUpdateNeedToComm(Editor& ed);
// The monitor's read list rebuilt with the sampling charts' bytes in it.
void ChartRebuildReadList(Editor& ed);
// intChartsRunning moved by delta (never below 0), kept in both states
// that count it.
void AddChartsRunning(Editor& ed, int delta);
