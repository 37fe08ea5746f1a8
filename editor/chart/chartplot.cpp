/*
 * Works out where the parts of a chart go in the plot, without painting them. LayoutAxes comes
 * first: it aligns the view to the time division and sets the raw axis bounds in the chart.
 * ComputeScales turns that view and those bounds into factors, which SampleX and ValueY apply for
 * curves and new segments. After a change of plot size, view or axis settings, both must run again
 * before points are computed. The readouts need neither and take samples straight from the chart.
 */
#include "editor/chart/chartplot.h"

#include <algorithm>
#include <cmath>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/files/textio.h"
#include "editor/instructions/nickname.h"
#include "platform/vb.h"

namespace {

int Round(double v) { return static_cast<int>(vb::RoundHalfEven(v)); }
int64_t Round64(double v) { return static_cast<int64_t>(vb::RoundHalfEven(v)); }

QString ChannelName(const ChartDoc& c, int i) {
  const QString& reg = c.Reg(i).strPlcReg;
  if (!c.blnShowNickname) return reg;
  return CutToByteColumns(GetDeviceNicknameOrName(c.ed, reg), 16);
}

}  // namespace

int32_t TimeGridStep(int32_t span) {
  struct Row {
    int32_t above, upTo, step;
  };
  static constexpr Row kRows[] = {
      {500000, 1000000, 100000}, {250000, 500000, 50000}, {200000, 250000, 25000}, {100000, 200000, 20000},
      {50000, 100000, 10000},    {25000, 50000, 5000},    {10000, 25000, 2500},    {5000, 10000, 1000},
      {2500, 5000, 500},         {1000, 2500, 250},       {500, 1000, 100},        {250, 500, 50},
      {100, 250, 25},            {50, 100, 10},           {10, 50, 5},
  };
  // The upper bound belongs to the row: a span of 500 takes 50, 501 takes 100. Within the table a
  // span gets at most ten divisions; one of 10 or less gets 1.
  for (const Row& r : kRows)
    if (span > r.above && span <= r.upTo) return r.step;
  return 1;
}

ChartAxes LayoutAxes(ChartDoc& c, int width, int height) {
  ChartAxes a;
  a.width = std::max(width, 1);
  a.height = std::max(height, 2);
  a.bottomRow = Round(a.height - 1);
  const double unit = c.sngTimeUnit;
  // The time division and the view aligned to it.
  const auto span = static_cast<int32_t>(Round64(unit * (c.lngViewEnd - c.lngViewStart)));
  const int32_t step = TimeGridStep(span);
  a.lngTimeStep = step;
  const int scroll = Round(step / unit / std::max<int16_t>(c.intScrollUnit, 1));
  a.smallChange = scroll == 0 ? 1 : scroll;
  // Adding step - 1 before the integer division rounds the start up to a whole division. With unit
  // 1 and a view of 30..330 the step is 50, t0 is 79 and the start becomes 50; the end follows ten
  // divisions later, at 550.
  const int64_t t0 = Round64(unit * c.lngViewStart + step - 1);
  c.lngViewStart = static_cast<int32_t>(Round64(step * static_cast<double>(t0 / step) / unit));
  c.lngViewEnd = static_cast<int32_t>(Round64(step / unit * 10 + c.lngViewStart));
  if (c.lngViewEnd > c.lngTabSize) {
    c.lngViewEnd = c.lngTabSize;
    if (c.lngViewStart > c.lngTabSize) c.lngViewStart = 0;
  }
  // Time axis: eleven labels, one a division.
  const double viewSpan = std::max(unit * (c.lngViewEnd - c.lngViewStart), 1e-9);
  // A view cut at the store's end holds fewer than ten divisions, so p grows and the later ticks
  // get an x beyond the plot; all eleven labels are still made.
  const double p = a.width / viewSpan * step;
  a.pixelsPerDivision = p;
  int64_t d = step * (Round64(unit * c.lngViewStart + step - 1) / step);
  for (int i = 0; i <= 10; ++i) {
    a.time.push_back({QString::number(d), Round(i * p)});
    if (i >= 1 && i <= 9) a.vGrid.push_back(Round(i * p));
    d += step;
  }
  // Value axes: the labels show raw register units.
  c.lngLeftLow = int32_t(c.intTempUnit) * c.intTempL;
  c.lngLeftHigh = int32_t(c.intTempUnit) * c.intTempH;
  c.lngRightLow = int32_t(c.intDutyUnit) * c.intDutyL;
  c.lngRightHigh = int32_t(c.intDutyUnit) * c.intDutyH;
  const auto valueAxis = [&](int32_t low, int32_t labelStep, int16_t num, std::vector<ChartLabel>& out, bool grid) {
    const int n = std::clamp<int>(num, 2, 12);
    const double r = (a.height - 1) / static_cast<double>(n);
    for (int j = 0; j <= n; ++j) {
      // Labels climb from the bottom row: height 101 and ten divisions put label 3 at 100 - 30 =
      // 70. Rounding sends ties to the even number, so the 0.001 makes 2.5 go to 3 instead of 2;
      // the grid rows need the same term to meet their labels.
      out.push_back({QString::number(int64_t(low) + int64_t(j) * labelStep), Round(a.bottomRow - r * j + 0.001)});
      if (grid && j > 0 && j < n) a.hGrid.push_back(Round(a.bottomRow - j * r + 0.001));
    }
  };
  valueAxis(c.lngLeftLow, int32_t(c.intTempUnit) * c.intTempUnitY, c.intTempNum, a.left, true);
  valueAxis(c.lngRightLow, int32_t(c.intDutyUnit) * c.intDutyUnitY, c.intDutyNum, a.right, false);
  if (!c.blnShowGrid) {
    a.vGrid.clear();
    a.hGrid.clear();
  }
  return a;
}

ChartScales ComputeScales(const ChartDoc& c, int width, int height) {
  ChartScales s;
  const int w = std::max(width, 1);
  const int h = std::max(height, 2);
  s.samplesPerPixel = (c.lngViewEnd - c.lngViewStart) / static_cast<double>(w);
  // An empty view would give 0 here, and SampleX divides by this value.
  if (s.samplesPerPixel <= 0) s.samplesPerPixel = 1.0 / w;
  // Axes always have extent (the settings, the file reader and the dialog
  // keep it); a zero one is drawn as one raw unit.
  s.leftScale = (h - 1) / static_cast<double>(std::max<int32_t>(c.lngLeftHigh - c.lngLeftLow, 1));
  s.rightScale = (h - 1) / static_cast<double>(std::max<int32_t>(c.lngRightHigh - c.lngRightLow, 1));
  s.bottomRow = Round(h - 1);
  return s;
}

int SampleX(const ChartDoc& c, const ChartScales& s, int32_t index) {
  return Round((index - c.lngViewStart) / s.samplesPerPixel);
}

// Rows count down from the top, so the scaled value is subtracted from the bottom row. With 101
// rows and raw bounds 0..1000 the scale is 0.1 and 250 lands on row 75. Values beyond the bounds
// are not clamped and give rows outside the plot.
int ValueY(const ChartDoc& c, const ChartScales& s, int32_t value, bool rightAxis) {
  if (rightAxis) return Round(s.bottomRow - s.rightScale * (value - c.lngRightLow));
  return Round(s.bottomRow - s.leftScale * (value - c.lngLeftLow));
}

bool ChannelDrawn(const ChartDoc& c, int channel) {
  const typChartReg& r = c.Reg(channel);
  return r.intShowReg != 0 && r.lngColor != c.lngColorBK;
}

ChartRedraw FullRedraw(ChartDoc& c, const ChartScales& s) {
  ChartRedraw out;
  const int channels = std::clamp<int>(c.intRegNum, 0, kChartChannels);
  for (int i = 0; i < channels; ++i) {
    c.Reg(i).sngLastX = 0;
    c.Reg(i).sngLastY = static_cast<float>(s.bottomRow);
    if (ChannelDrawn(c, i)) out.curves.push_back({i, c.Reg(i).lngColor, {}});
  }
  const int32_t last = c.idx < c.lngViewEnd ? c.idx - 1 : c.lngViewEnd;
  // Dense views take about two points a pixel: 10 samples per pixel give groups of 5. The first
  // sample stands for its group, so a short peak inside a group does not show.
  out.groupSize = s.samplesPerPixel > 2 ? Round(s.samplesPerPixel) / 2 : 1;
  if (out.groupSize < 1) out.groupSize = 1;
  out.redrawDetailEnabled = out.groupSize > 2;
  // The bound admits whole groups; a shorter rest at the end is not drawn.
  for (int32_t i = c.lngViewStart; i <= last - out.groupSize + 1; i += out.groupSize) {
    const int x = SampleX(c, s, i);
    for (ChartCurve& curve : out.curves) {
      typChartReg& r = c.Reg(curve.channel);
      const int y = ValueY(c, s, c.Sample(curve.channel, i), r.blnUseRightAxis != 0);
      r.sngLastX = static_cast<float>(x);
      r.sngLastY = static_cast<float>(y);
      curve.points.emplace_back(x, y);
    }
  }
  return out;
}

std::vector<ChartSegment> NewSampleSegments(const ChartDoc& c, const ChartScales& s, int32_t index) {
  std::vector<ChartSegment> out;
  if (index < c.lngViewStart || index > c.lngViewEnd) return out;
  const int x = SampleX(c, s, index);
  // At the view's first sample this is 0 or less, as the sample joined to lies before the view.
  const int xPrev = Round((index - c.lngViewStart - 1) / s.samplesPerPixel);
  const int channels = std::clamp<int>(c.intRegNum, 0, kChartChannels);
  for (int i = 0; i < channels; ++i) {
    if (!ChannelDrawn(c, i)) continue;
    const bool right = c.Reg(i).blnUseRightAxis != 0;
    const int y = ValueY(c, s, c.Sample(i, index), right);
    // Sample 0 has no predecessor and is joined to its own value, which gives a level line.
    const int yPrev = ValueY(c, s, c.Sample(i, index == 0 ? 0 : index - 1), right);
    out.push_back({c.Reg(i).lngColor, QPoint(xPrev, yPrev), QPoint(x, y)});
  }
  return out;
}

std::vector<ChartRefRow> ReferenceRows(const ChartDoc& c, const ChartScales& s) {
  std::vector<ChartRefRow> out;
  for (int i = 0; i < kChartRefLines; ++i) {
    const typChartRefLine& l = c.RefLine(i);
    if (l.intSetValShow == 0) continue;
    const int32_t v = l.intSetVal;
    if (l.blnSetValAxis != 0) {
      if (c.lngRightLow < v && v < c.lngRightHigh)
        out.push_back({Round(s.bottomRow - s.rightScale * (int32_t(v) * c.intDutyUnit - c.lngRightLow) + 0.001),
                       c.lngColorDuty});
    } else if (c.lngLeftLow < v && v < c.lngLeftHigh) {
      // The line's value is in display units and is multiplied by the axis unit before the raw
      // scale applies: 25 with unit 10 is drawn at raw 250.
      out.push_back({Round(s.bottomRow - s.leftScale * (int32_t(v) * c.intTempUnit - c.lngLeftLow) + 0.001),
                     c.lngColorTemp});
    }
  }
  return out;
}

// Seven significant digits are about what a float holds, so the noise of widening to double stays
// hidden: 0.1f reads 0.1. From 10000000 up the text takes an exponent.
QString ChartNumber(double v) { return QString::number(v, 'g', 7); }

QString CursorReadout(const ChartDoc& c, int& listed) {
  listed = 0;
  QString text = GetResText(kTextCursor) + QStringLiteral(": ") +
                 ChartNumber(static_cast<float>(c.sngTimeUnit * static_cast<float>(c.lngCursor))) +
                 QStringLiteral("\r\n");
  for (int i = 0; i < kChartChannels; ++i) {
    const typChartReg& r = c.Reg(i);
    if (r.strPlcReg.isEmpty() || r.intShowReg != 1) continue;
    // Stored samples are raw; divided by the unit of the channel's axis they read in display
    // units, so 253 with unit 10 shows as 25.3.
    const int16_t f = r.blnUseRightAxis != 0 ? c.intDutyUnit : c.intTempUnit;
    text += ChannelName(c, i) + QStringLiteral(": ") + ChartNumber(c.Sample(i, c.lngCursor) / double(f)) +
            QStringLiteral("\r\n");
    ++listed;
  }
  return text;
}

QString LatestReadout(const ChartDoc& c, int32_t index) {
  QString text = GetResText(kTextCurrent) + QStringLiteral(": ") +
                 ChartNumber(static_cast<float>(c.sngTimeUnit * static_cast<float>(index))) + QStringLiteral("\r\n");
  const int channels = std::clamp<int>(c.intRegNum, 0, kChartChannels);
  for (int i = 0; i < channels; ++i) {
    if (c.Reg(i).intShowReg != 1) continue;
    text += ChannelName(c, i) + QStringLiteral(": ") + ChartNumber(c.Sample(i, index) / double(c.intDutyUnit)) +
            QStringLiteral("\r\n");
  }
  return text;
}
