// Test helpers of the chart model: an editor with a loaded chart in a slot,
// settings of section "XYChart", recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace charttest {

inline void SetXY(const QString& key, const QString& value) {
  settings::SaveSetting(ProgramTitle(), QStringLiteral("XYChart"), key, value);
}

// A chart in slot 0 of a fresh editor, loaded with the settings as they are.
struct LoadedChart {
  Editor ed;
  std::unique_ptr<ChartDoc> c;
  explicit LoadedChart(int16_t slot = 0) {
    c = std::make_unique<ChartDoc>(ed, slot);
    LoadChart(*c);
  }
  // Channel i on register text, shown.
  void Channel(int i, const QString& reg, bool right = false) {
    typChartReg& r = c->Reg(i);
    r.strPlcReg = reg;
    int16_t width = 0;
    r.lngCommAddr = RegToCommAddr(reg, width);
    r.intShowReg = 1;
    r.blnUseRightAxis = right ? -1 : 0;
    c->intRegNum = ShownChannelsInUse(*c);
  }
};

}  // namespace charttest
