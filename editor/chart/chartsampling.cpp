/*
 * Runs the sampling of a chart from Start through the timer ticks to Stop or close. blnTimer says
 * the chart is sampling and blnTimerOn that its timer runs; they change separately, since a tick
 * after sampling has ended is what reports Stopped or Unload. AddChartsRunning gets 1 when
 * blnTimer is set and -1 when sampling ends, so a new exit must keep the two in step. The tick
 * decides whether a sample is due, reads it through ReadChartSample and advances idx.
 */
#include "editor/chart/chartsampling.h"

#include <exception>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartstate.h"
#include "protocol/commcommand.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace {

// A sample late by more than this beyond one period starts a new phase.
constexpr double kCatchUpSeconds = 3.5;

// The chart that reads the image: the first slot whose sampling timer runs.
const ChartDoc* ReadingChart(const Editor& ed) {
  for (const ChartDoc* c : ed.chart.clsCharts)
    if (c && c->blnTimerOn) return c;
  return nullptr;
}

}  // namespace

bool ChartHasSampledChannel(const ChartDoc& c) {
  for (int i = 0; i < kChartChannels; ++i)
    if (c.Reg(i).intShowReg == 1 && !c.Reg(i).strPlcReg.isEmpty()) return true;
  return false;
}

bool ReadChartSample(ChartDoc& c, LinkPort* port, const QString& station) {
  Editor& ed = c.ed;
  if (ed.link.blnCommLost) return false;
  // At most one chart refreshes the shared image; the others, and all charts while the monitor
  // runs, sample the image as it stands.
  if (!ed.monitorRun.blnMonitorRunning && ReadingChart(ed) == &c && port &&
      !ReadMonitorBlocks(ed, *port, station, ed.monitor.udtMonBlocks))
    return false;
  const std::vector<uint8_t>& img = ed.link.bytPlcImage;
  for (int i = 0; i < c.intRegNum && i < kChartChannels; ++i) {
    const typChartReg& r = c.Reg(i);
    if (r.intShowReg != 1) continue;
    if (r.lngCommAddr < 0 || r.lngCommAddr + 1 >= static_cast<int32_t>(img.size())) continue;
    const auto a = static_cast<size_t>(r.lngCommAddr);
    // The high byte comes first and the sign is kept: bytes 0xFF 0xFE give -2.
    const auto v = static_cast<int16_t>(static_cast<uint16_t>((img[a] << 8) | img[a + 1]));
    c.store.SetRegTab2(static_cast<int16_t>(i), c.idx, v);
  }
  return true;
}

ChartTickResult ChartTimerTick(ChartDoc& c, LinkPort* port, const QString& station) {
  Editor& ed = c.ed;
  if (ed.link.blnCommLost) {
    // Only a chart that was sampling gives its count back.
    const bool wasSampling = c.blnTimer;
    if (wasSampling) AddChartsRunning(ed, -1);
    c.blnTimer = false;
    return {ChartTick::LinkLost, -1, wasSampling};
  }
  if (!c.blnTimer) {
    c.blnTimerOn = false;
    return {c.blnCloseAfterStop ? ChartTick::Unload : ChartTick::Stopped, -1};
  }
  // The monotonic clock never turns back, so no midnight rule is needed.
  const double t = clk::Current().Seconds();
  c.dblLastTick = t;
  if (t < c.dblNextDue) {
    if (c.blnTimeUnitChanged) {
      c.blnTimeUnitChanged = false;
      c.dblNextDue = TimerDeadline(c.sngTimeUnit60);
    }
    return {ChartTick::NotDue, -1};
  }
  // The due time advances from the old due time, not from t, so small delays do not add up. With
  // period 1, due 10 and t 12 the next due is 11 and is caught up at once; at t 15 it would lie 4
  // behind, so the phase restarts with 16.
  c.dblNextDue += c.sngTimeUnit60;
  if (t - c.dblNextDue > kCatchUpSeconds) c.dblNextDue = t + c.sngTimeUnit60;
  ChartTickResult result{ChartTick::Sampled, c.idx};
  try {
    if (!ReadChartSample(c, port, station)) {
      // Nothing stored: the old image is no value of this tick. A link the
      // failed read has lost ends the sampling now.
      if (!ed.link.blnCommLost) return {ChartTick::ReadFailed, -1};
      AddChartsRunning(ed, -1);
      c.blnTimer = false;
      return {ChartTick::LinkLost, -1, true};
    }
  } catch (const std::exception& e) {
    c.blnTimerOn = false;
    ShowMessage(QString::fromLocal8Bit(e.what()), msgbox::Exclamation);
  }
  ++c.idx;
  if (c.idx >= c.lngTabSize) {
    c.idx = c.lngTabSize;
    c.blnTimerOn = false;
    c.blnTimer = false;
    AddChartsRunning(ed, -1);
    result.kind = ChartTick::Full;
  }
  c.blnChartUnsaved = true;
  return result;
}

ChartStart ChartStartSampling(ChartDoc& c, LinkPort& port, const QString& station, ChartTickResult& first) {
  Editor& ed = c.ed;
  if (!blnCommunicate_OK(ed, port, station, QString::fromLatin1(csStatus_Read))) return ChartStart::LinkFailed;
  c.blnTimer = true;
  AddChartsRunning(ed, 1);
  const double t0 = clk::Current().Seconds();
  first = ChartTimerTick(c, &port, station);
  const double e = clk::Current().Seconds() - t0;
  // The tick has already cleared both flags and given its count back; doing so again here would
  // make the count wrong.
  if (first.kind == ChartTick::Full) return ChartStart::Full;
  if (e > c.sngTimeUnit60) {
    c.blnTimer = false;
    AddChartsRunning(ed, -1);
    ShowMessage(QStringLiteral("Sampling Time is not enough! (") + QString::number(e, 'g', 7) + QStringLiteral(" > ") +
                    QString::number(c.sngTimeUnit60, 'g', 7) + QLatin1Char(')'),
                msgbox::Exclamation);
    return ChartStart::TooSlow;
  }
  ChartRebuildReadList(ed);
  c.blnTimerOn = true;
  return ChartStart::Started;
}

void ChartStopSampling(ChartDoc& c) {
  // Without this test a second Stop would lower the count of running charts twice.
  if (c.blnTimer) {
    c.blnTimer = false;
    AddChartsRunning(c.ed, -1);
  }
  c.blnTimerOn = false;
  ChartRebuildReadList(c.ed);
}

int16_t ChartQueryUnload(ChartDoc& c, const QString& caption) {
  if (!c.blnCloseAfterStop && c.idx > 0 && c.blnChartUnsaved) {
    if (ShowMessage(GetResText(kTextSureExit), msgbox::OKCancel, caption) == msgbox::Cancel) return 2;
  }
  if (c.blnTimer) {
    c.blnTimer = false;
    AddChartsRunning(c.ed, -1);
    // The timer is left on: its next tick finds blnTimer off and returns Unload, and this flag
    // keeps the question from being asked again.
    c.blnCloseAfterStop = true;
    return -1;
  }
  return 0;
}
