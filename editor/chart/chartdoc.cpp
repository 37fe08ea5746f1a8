/*
 * Sets a trend chart up from the settings, derives its time base and store size from the sampling
 * period, and keeps the monitor reading the image bytes that running charts sample. A ChartDoc
 * holds the window's own values, while its channels and reference lines sit in Editor::chart,
 * reached through the slot number. LoadChart enters the chart in its slot and reads the axes
 * before ApplyTimeBase, which needs them for the raw bounds. RegToCommAddr turns register texts
 * into the image addresses that ChartUpdateNeedToComm later marks for reading.
 */
#include "editor/chart/chartdoc.h"

#include <cmath>

#include "editor/chart/chartconfig.h"
#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "protocol/operandletter.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "platform/vb.h"
#include "protocol/plcimagemap.h"

namespace {

const QString kSection = QStringLiteral("XYChart");

QString Setting(const QString& key, const QString& def) {
  return settings::GetSetting(ProgramTitle(), kSection, key, def);
}

// A stored text that does not convert gives the key's default.
bool FlagSetting(const QString& key, bool def) {
  ConvError e;
  const std::optional<int16_t> v = TextToFlag(Setting(key, def ? QStringLiteral("True") : QStringLiteral("False")), e);
  return v ? *v != 0 : def;
}
int16_t IntSetting(const QString& key, int16_t def) {
  ConvError e;
  const std::optional<int16_t> v = TextToInteger(Setting(key, QString::number(def)), e);
  return v ? *v : def;
}
int32_t LongSetting(const QString& key, int32_t def) {
  ConvError e;
  const std::optional<int32_t> v = TextToLong(Setting(key, QString::number(def)), e);
  return v ? *v : def;
}

int32_t RoundToLong(double v) { return static_cast<int32_t>(vb::RoundHalfEven(v)); }

// "low~high" into the two ends; a text that does not split in two leaves them.
void ReadRange(const QString& key, int16_t& low, int16_t& high) {
  const QStringList parts = Setting(key, QStringLiteral("0~1000")).split(QLatin1Char('~'));
  if (parts.size() != 2) return;
  low = TextToInt16Clamped(parts[0]);
  high = TextToInt16Clamped(parts[1]);
}

}  // namespace

ChartDoc::ChartDoc(Editor& editor, int16_t slot) : ed(editor), intChartSlot(slot) {}

ChartDoc::~ChartDoc() {
  ChartState& s = ed.chart;
  // A chart that was never loaded, or whose slot another chart has taken since, must not clear the
  // slot or lower the count.
  if (s.clsCharts[static_cast<size_t>(intChartSlot)] == this) {
    s.clsCharts[static_cast<size_t>(intChartSlot)] = nullptr;
    if (s.intChartsOpen > 0) --s.intChartsOpen;
  }
  if (blnTimer) AddChartsRunning(ed, -1);
}

typChartReg& ChartDoc::Reg(int channel) {
  return ed.chart.udtChartRegs[static_cast<size_t>(intChartSlot)][static_cast<size_t>(channel)];
}
const typChartReg& ChartDoc::Reg(int channel) const {
  return ed.chart.udtChartRegs[static_cast<size_t>(intChartSlot)][static_cast<size_t>(channel)];
}
typChartRefLine& ChartDoc::RefLine(int line) {
  return ed.chart.udtChartRefLines[static_cast<size_t>(intChartSlot)][static_cast<size_t>(line)];
}
const typChartRefLine& ChartDoc::RefLine(int line) const {
  return ed.chart.udtChartRefLines[static_cast<size_t>(intChartSlot)][static_cast<size_t>(line)];
}
int16_t ChartDoc::Sample(int channel, int32_t index) const {
  return store.intRegTab2(static_cast<int16_t>(channel), index);
}

int16_t TextToInt16Clamped(const QString& text) {
  // The length is tested before the value, so 00000012 gives 30000 although the number is small.
  if (text.size() >= 8) {
    ShowMessage(QStringLiteral("Over 32767!"), msgbox::Exclamation);
    return 30000;
  }
  // Rounding comes before the limits: 32767.5 rounds to 32768 and is replaced, while -32768.5
  // rounds to -32768 and passes.
  const double v = vb::RoundHalfEven(vb::Val(text));
  if (v > 32767) {
    ShowMessage(QStringLiteral("Over 32767!\r\nSet 30000"), msgbox::Exclamation);
    return 30000;
  }
  if (v < -32768) {
    ShowMessage(QStringLiteral("Over -32768!\r\nSet -30000"), msgbox::Exclamation);
    return -30000;
  }
  return static_cast<int16_t>(v);
}

int32_t RegToCommAddr(const QString& text, int16_t& width) {
  if (text.isEmpty()) return -1;
  const QString letter = DeviceLetterOf(text).toUpper();
  const int32_t n = DeviceNumberOf(text);
  using plcmap::AddressOf;
  using C = plcmap::DeviceClass;
  int32_t addr = -1;
  if (letter == QLatin1String("X")) {
    addr = AddressOf(C::Input, n);
    width = 1;
  } else if (letter == QLatin1String("Y")) {
    addr = AddressOf(C::Output, n);
    width = 1;
  } else if (letter == QLatin1String("M")) {
    addr = AddressOf(n < plcmap::kSpecialFirst ? C::Relay : C::SpecialRelay, n);
    width = 1;
  } else if (letter == QLatin1String("S")) {
    addr = AddressOf(C::Step, n);
    width = 1;
  } else if (letter == QLatin1String("T")) {
    addr = AddressOf(C::TimerValue, n);
    width = 2;
  } else if (letter == QLatin1String("C")) {
    // Counters from kCounter32First on are a class of their own, so the width comes from the
    // class's layout instead of a fixed 2.
    const C cls = n < plcmap::kCounter32First ? C::CounterValue : C::CounterValue32;
    addr = AddressOf(cls, n);
    width = plcmap::Layout(cls).width;
  } else if (letter == QLatin1String("D")) {
    width = 2;
    if (n < plcmap::kSpecialFirst) {
      addr = AddressOf(C::DataRegister, n);
    } else if (plcmap::Locate(C::SpecialRegister, n)) {
      addr = AddressOf(C::SpecialRegister, n);
    } else {
      ShowMessage(QStringLiteral("Over Range! (") + text + QLatin1Char(')'), msgbox::OKOnly);
      addr = -1;
    }
  } else {
    ShowMessage(GetResText(kTextErrorNoComponent) + text, msgbox::Exclamation);
    width = 1;
    addr = -1;
  }
  // A negative number (a damaged text) lies outside the image.
  if (n < 0) addr = -1;
  // A K prefix overrides the device's width: K1 to K4 give 2 bytes and K5 to K8 give 4, so K4M0 is
  // 2 bytes wide where M0 alone is 1. The address stays as computed above.
  if (text.startsWith(QLatin1Char('K')) && text.size() > 1) {
    const QChar d = text[1];
    if (d >= QLatin1Char('1') && d <= QLatin1Char('4')) width = 2;
    else if (d >= QLatin1Char('5') && d <= QLatin1Char('8')) width = 4;
  }
  return addr;
}

// Colours carry red in the low byte. The ten channel colours go to Editor::chart, which the charts
// of all slots share.
void SetDefaultChartColors(ChartDoc& c) {
  c.lngColorBK = 0;
  c.lngColorTime = 0xFFFFFF;
  c.lngColorCursor = 0xFFFFFF;
  c.lngColorTemp = 0x00FF00;
  c.lngColorDuty = 0x0000FF;
  c.ed.chart.lngChartColors = {0x00FF00, 0x0000FF, 0x00FFFF, 0xFFFF00, 0x0080FF,
                               0xFF00FF, 0xFFFFFF, 0x808080, 0xFF0000, 0x008000};
}

void SanitizeAxis(int16_t& low, int16_t& high, int16_t& unit, int16_t& unitY, int16_t& num) {
  if (unit < 1) unit = 1;
  if (unitY < 1) unitY = 1;
  if (num < 2) num = 2;
  if (num > 12) num = 12;
  if (high <= low) {
    // At 32767 there is no room above the start, so the start steps down: 32767 and 32767 become
    // 32766 and 32767, while 50 and 50 become 50 and 51.
    if (low == 32767) low = 32766;
    high = static_cast<int16_t>(low + 1);
  }
}

bool ChannelShown(const ChartDoc& c, int i) { return c.Reg(i).intShowReg == 1; }

// Hidden channels below the highest shown one count too: with only channels 0 and 4 shown the
// result is 5.
int16_t ShownChannelsInUse(const ChartDoc& c) {
  for (int i = kChartChannels - 1; i >= 0; --i)
    if (ChannelShown(c, i)) return static_cast<int16_t>(i + 1);
  return 0;
}

// A period of 0.5 s gives a table size of 100000 / 0.5 = 200000, 50 s gives 2000, and 60 s
// switches to minutes with 10000 / 1 = 10000. The axis fields must be set first, because the raw
// bounds are computed from them here.
void ApplyTimeBase(ChartDoc& c, float periodSeconds) {
  if (const int16_t n = ShownChannelsInUse(c); n > 0) c.intRegNum = n;
  // Written as a negated range so that a NaN also falls back to the shortest period.
  if (!(periodSeconds >= kChartPeriods.front() && periodSeconds <= 60)) periodSeconds = kChartPeriods.front();
  c.sngTimeUnit60 = periodSeconds;
  if (periodSeconds == 60) {
    c.strTimeUnit = GetResText(kTextMin);
    c.sngTimeUnit = 1;
    c.lngTimeH = 10000;
  } else {
    c.strTimeUnit = GetResText(kTextSec);
    c.sngTimeUnit = periodSeconds;
    c.lngTimeH = 100000;
  }
  const int32_t n = RoundToLong(c.lngTimeH / static_cast<double>(c.sngTimeUnit));
  // An unchanged size keeps the store and its samples; a store without channels has not been set
  // up yet and is created even when the size agrees.
  if (n != c.lngTabSize || c.store.Channels() == 0) {
    c.lngTabSize = n;
    c.store.InitRegTab2(kChartChannels, n);
  }
  c.lngLeftLow = int32_t(c.intTempL) * c.intTempUnit;
  c.lngLeftHigh = int32_t(c.intTempH) * c.intTempUnit;
  c.lngRightLow = int32_t(c.intDutyL) * c.intDutyUnit;
  c.lngRightHigh = int32_t(c.intDutyH) * c.intDutyUnit;
}

// At 0.5 s the table size is 200000, so a step is 10 samples and the maximum 20000. At 60 s, 10000
// / 20000 rounds to 0, and the lower limit of 1 prevents a division by zero. Callers that drop the
// result want the step left in intScrollUnit.
int32_t ScrollMaximum(ChartDoc& c) {
  c.intScrollUnit = static_cast<int16_t>(std::max<int32_t>(1, RoundToLong(c.lngTabSize / 20000.0)));
  return c.lngTabSize / c.intScrollUnit;
}

void LoadChart(ChartDoc& c) {
  Editor& ed = c.ed;
  ChartState& s = ed.chart;
  // Comes first because the channel loop below falls back on lngChartColors, and because the two
  // axis colours are not read from the settings here.
  SetDefaultChartColors(c);
  c.intRegNum = 10;
  s.clsCharts[static_cast<size_t>(c.intChartSlot)] = &c;
  // Counted before the channel loop, where a count of 1 means that no other chart is open.
  ++s.intChartsOpen;
  c.blnShowDot = FlagSetting(QStringLiteral("ShowDot"), false);
  c.blnShowLine = FlagSetting(QStringLiteral("ShowLine"), true);
  c.blnShowFill = FlagSetting(QStringLiteral("ShowFill"), false);

  // The axes, kept drawable whatever the settings hold.
  ReadRange(QStringLiteral("TempRange"), c.intTempL, c.intTempH);
  // A reversed range is mended differently per axis: 300~100 becomes 0 to 100 here, but 100 to 300
  // for the Duty axis. Equal ends are left to SanitizeAxis.
  if (c.intTempH < c.intTempL) c.intTempL = 0;
  c.intTempUnit = IntSetting(QStringLiteral("TempUnit"), 1);
  c.intTempUnitY = IntSetting(QStringLiteral("TempUnitY"), 100);
  c.intTempNum = IntSetting(QStringLiteral("TempNum"), 10);
  SanitizeAxis(c.intTempL, c.intTempH, c.intTempUnit, c.intTempUnitY, c.intTempNum);
  ReadRange(QStringLiteral("DutyRange"), c.intDutyL, c.intDutyH);
  if (c.intDutyH < c.intDutyL) std::swap(c.intDutyL, c.intDutyH);
  c.intDutyUnit = IntSetting(QStringLiteral("DutyUnit"), 1);
  c.intDutyUnitY = IntSetting(QStringLiteral("DutyUnitY"), 100);
  c.intDutyNum = IntSetting(QStringLiteral("DutyNum"), 10);
  SanitizeAxis(c.intDutyL, c.intDutyH, c.intDutyUnit, c.intDutyUnitY, c.intDutyNum);

  c.lngTimeL = 0;
  c.lngTimeH = 100000;
  ConvError e;
  const std::optional<float> period = TextToSingle(Setting(QStringLiteral("TimeUnit"), QStringLiteral("0.5")), e);
  c.sngTimeUnit = period ? *period : 0.5F;
  if (!(c.sngTimeUnit > 0 && c.sngTimeUnit <= 60)) c.sngTimeUnit = 0.5F;
  // A size of 0 never equals the computed one, so ApplyTimeBase is sure to create the store.
  c.lngTabSize = 0;
  ApplyTimeBase(c, c.sngTimeUnit);
  c.lngIntervalH = c.lngTimeH;
  c.lngIntervalL = c.lngTimeL;
  c.idx = 0;
  ScrollMaximum(c);
  c.lngViewStart = 0;
  c.lngViewEnd = 100;

  c.lngColorBK = LongSetting(QStringLiteral("ColorBK"), 0);
  c.lngColorTime = LongSetting(QStringLiteral("ColorTime"), 0xFFFFFF);
  c.lngColorCursor = LongSetting(QStringLiteral("ColorCursor"), 0xFFFFFF);
  for (int i = 0; i < kChartChannels; ++i) {
    typChartReg& r = c.Reg(i);
    const QString n = QString::number(i);
    r.blnUseRightAxis = vb::Bool(FlagSetting(QStringLiteral("UseRightAxis") + n, false));
    r.lngColor = LongSetting(QStringLiteral("ColorReg") + n, s.lngChartColors[static_cast<size_t>(i)]);
    r.strPlcReg = Setting(QStringLiteral("PlcReg") + n, QString());
    if (s.intChartsOpen == 1) {
      if (!r.strPlcReg.isEmpty()) {
        int16_t width = 0;
        r.lngCommAddr = RegToCommAddr(r.strPlcReg, width);
        // The shown flag is 0 or 1, whatever the settings hold.
        r.intShowReg = IntSetting(QStringLiteral("ShowReg") + n, 0) != 0 ? 1 : 0;
      } else {
        r.lngCommAddr = 0;
      }
    }
  }
  // Counted again because ApplyTimeBase ran before the shown flags were read.
  if (const int16_t n = ShownChannelsInUse(c); n > 0) c.intRegNum = n;
  for (int i = 0; i < kChartRefLines; ++i) {
    typChartRefLine& l = c.RefLine(i);
    const QString n = QString::number(i);
    l.intSetValShow = IntSetting(QStringLiteral("SetValShow") + n, 0) != 0 ? 1 : 0;
    l.blnSetValAxis = vb::Bool(FlagSetting(QStringLiteral("SetValAxis") + n, false));
    l.intSetVal = IntSetting(QStringLiteral("SetVal") + n, 0);
  }
  c.blnShowGrid = FlagSetting(QStringLiteral("ShowGrid"), false);
  c.blnGridLineType = FlagSetting(QStringLiteral("ShowGridType"), true);
  c.blnShowNickname = FlagSetting(QStringLiteral("ShowNickname"), false);
  c.blnCloseAfterStop = false;
  c.blnChartUnsaved = false;
}

void ClearChart(ChartDoc& c) {
  c.idx = 0;
  for (int16_t i = 0; i < c.intRegNum; ++i) c.store.ClearRegTab2(i);
}

void ChartUpdateNeedToComm(Editor& ed) {
  for (ChartDoc* c : ed.chart.clsCharts) {
    if (!c || !c->blnTimer) continue;
    for (int i = 0; i < kChartChannels; ++i) {
      const typChartReg& r = c->Reg(i);
      // Both bytes must lie inside the image, hence the test on the address plus 1. An address of
      // -1, stored for a refused register text, is skipped here.
      if (r.intShowReg != 1 || r.lngCommAddr < 0 || r.lngCommAddr + 1 >= kPlcImageBytes) continue;
      MarkImageBytes(ed, r.lngCommAddr, 2);
    }
  }
}

// The charts' marks go in after UpdateNeedToComm and before BuildMonitorReadList, so that the list
// covers them. With no chart running the list is not rebuilt here.
void ChartRebuildReadList(Editor& ed) {
  UpdateNeedToComm(ed);
  if (ed.monitor.intChartsRunning != 0) {
    ChartUpdateNeedToComm(ed);
    BuildMonitorReadList(ed);
  }
}

void AddChartsRunning(Editor& ed, int delta) {
  // The new count is worked out from the tool state alone and then copied to the monitor, so a
  // change made only to the monitor's count is lost at the next call.
  const int n = std::max(0, ed.tools.intChartsSampling + delta);
  ed.tools.intChartsSampling = static_cast<int16_t>(n);
  ed.monitor.intChartsRunning = static_cast<int16_t>(n);
}
