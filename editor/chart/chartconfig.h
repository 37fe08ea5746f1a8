// What the chart configuration dialog edits, checks and applies, without
// the window: the form's values loaded from a chart, Default, the register
// check, and OK, which checks everything before it changes the chart (a
// refused OK leaves the chart and its samples as they were), then applies
// the channels and the parameters and writes them to section "XYChart".
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "editor/chart/chartstate.h"

class ChartDoc;
struct Editor;

// The periods the dialog offers, in seconds.
inline constexpr std::array<float, 8> kChartPeriods{0.5F, 1, 2, 5, 10, 20, 50, 60};

struct ChartConfigForm {
  std::array<QString, kChartChannels> reg;
  std::array<int32_t, kChartChannels> regColor{};
  std::array<bool, kChartChannels> show{};
  std::array<bool, kChartChannels> regRight{};
  QString tempStart, tempSize, tempNum, dutyStart, dutySize, dutyNum;
  QString tempUnit, dutyUnit;        // carried, not shown
  int32_t colorTemp = 0, colorDuty = 0;  // carried, not shown
  int period = 0;                    // index into kChartPeriods; -1 none
  bool showGrid = false, solid = true, nickname = false;
  std::array<bool, kChartRefLines> refShow{};
  std::array<QString, kChartRefLines> refValue;
  std::array<bool, kChartRefLines> refRight{};
  int32_t background = 0;
  bool blnChannelsChanged = false;
  bool blnParamsChanged = false;
};

// The form filled from the chart and its slot; both change flags clear.
void ConfigLoad(ChartDoc& c, ChartConfigForm& f);
// Default: the period 0.5 s, per-unit factors 1, axis colours green and
// red, a black background, no channel ticked, the default channel colours.
// Only the form changes.
void ConfigDefault(const Editor& ed, ChartConfigForm& f);
// A T, C or D register: the second and the last character are digits.
bool IsChartRegister(const QString& text);

struct ChartConfigResult {
  bool accepted = false;          // false: the dialog stays open
  int focusChannel = -1;          // the channel to put the focus on
  bool unchanged = true;          // blnChartConfigUnchanged
  float period = 0.5F;            // the period the chart's time base takes
  QString unsaved;                // why the settings file cannot keep the choice; empty when it did
};
// OK. Texts of ticked channels are trimmed and upper-cased in the form.
ChartConfigResult ConfigOk(ChartDoc& c, ChartConfigForm& f);
