/*
 * Moves and resizes the part of a chart in view, steps the cursor and gives the points of a quick
 * plot. The scroll, zoom and cursor functions change the view in the chart itself and paint
 * nothing. View bounds are sample indexes while divisions are in time units, so sngTimeUnit
 * converts between them.
 */
#include "editor/chart/chartview.h"

#include <algorithm>

#include "editor/chart/chartdoc.h"
#include "editor/chart/chartstate.h"
#include "platform/vb.h"

namespace {

constexpr int kBarCap = 30000;
int64_t RoundL(double v) { return static_cast<int64_t>(vb::RoundHalfEven(v)); }

}  // namespace

ChartScrollBar SyncScrollBar(const ChartDoc& c) {
  const int32_t unit = std::max<int16_t>(c.intScrollUnit, 1);
  ChartScrollBar b;
  b.largeChange = std::max(1, std::min((c.lngViewEnd - c.lngViewStart) / unit, kBarCap));
  // The maximum is the start of the last full view. With unit 10, 10000 samples and a view of
  // 500..1000, the large change is 50, the maximum 950 and the value 50.
  b.maximum = std::max(0, std::min((c.lngTabSize + c.lngViewStart - c.lngViewEnd) / unit, kBarCap));
  b.value = std::clamp(c.lngViewStart / unit, 0, b.maximum);
  return b;
}

void ScrollBarChanged(ChartDoc& c, int value, int largeChange) {
  const int32_t unit = std::max<int16_t>(c.intScrollUnit, 1);
  c.lngViewStart = value * unit;
  c.lngViewEnd = c.lngViewStart + largeChange * unit;
  if (c.lngViewEnd > c.lngTabSize) {
    c.lngViewEnd = c.lngTabSize;
    c.lngViewStart = std::max(0, c.lngTabSize - largeChange * unit);
  }
}

bool ZoomByFactor(ChartDoc& c, double factor) {
  const auto n = static_cast<int32_t>(RoundL(factor * (c.lngViewEnd - c.lngViewStart)));
  const bool zoomOut = n < c.lngTabSize;
  const double unit = c.sngTimeUnit;
  const auto r = std::max<int32_t>(
      1, static_cast<int32_t>(RoundL(TimeGridStep(static_cast<int32_t>(RoundL(unit * n))) / unit)));
  // The cursor is rounded down to a division, and five divisions go on either side. With unit 1, a
  // view of 0..1000, factor 0.4 and cursor 320, n is 400 and r is 50, so the view becomes 50..550:
  // the width is ten divisions, not n.
  const int32_t cursor = r * (std::max(c.lngCursor, 0) / r);
  c.lngViewStart = std::max(0, cursor - 5 * r);
  c.lngViewEnd = c.lngViewStart + 10 * r;
  if (c.lngViewEnd > c.lngTabSize) {
    c.lngViewEnd = c.lngTabSize;
    c.lngViewStart = std::max(0, c.lngTabSize - 10 * r);
  }
  c.lngIntervalL = c.lngViewStart;
  c.lngIntervalH = c.lngViewEnd;
  return zoomOut;
}

bool ZoomIn(ChartDoc& c) {
  const int32_t smallest = c.sngTimeUnit >= 1 ? 50 : 100;
  if (c.lngViewEnd - c.lngViewStart <= smallest) return false;
  ZoomByFactor(c, 0.4);
  return true;
}

void ViewSpanAroundCursor(ChartDoc& c, int32_t units) {
  c.lngViewStart = std::max<int32_t>(0, static_cast<int32_t>(RoundL(c.lngCursor - 5.0 * units / c.sngTimeUnit)));
  // The end is counted from the start already limited to 0, so a cursor near the beginning still
  // gets the full width; near the store's end the view is shortened.
  c.lngViewEnd = std::min<int32_t>(c.lngTabSize, static_cast<int32_t>(RoundL(10.0 * units / c.sngTimeUnit + c.lngViewStart)));
}

std::vector<bool> ZoomItemsVisible(const ChartDoc& c) {
  // k is the time ten samples span. A unit of 6 gives 60, which hides the first item and keeps the
  // next two.
  const int64_t k = RoundL(c.sngTimeUnit * 10);
  const bool minutes = c.sngTimeUnit60 == 60;
  return {k <= 50, k <= 100, k <= 500, !minutes, !minutes};
}

bool StepCursor(ChartDoc& c, int32_t d, int32_t timeStep) {
  // A cursor outside the view is first brought to its nearer edge, so the step begins from there.
  c.lngCursor = std::clamp(c.lngCursor, c.lngViewStart, c.lngViewEnd);
  c.lngCursor += d;
  const auto s = static_cast<int32_t>(RoundL(timeStep / static_cast<double>(c.sngTimeUnit)));
  if (c.lngCursor < c.lngViewStart) {
    if (c.lngViewStart - s < 0) {
      c.lngViewStart = 0;
    } else {
      c.lngViewStart -= s;
      c.lngViewEnd -= s;
    }
    return true;
  }
  if (c.lngCursor > c.lngViewEnd) {
    if (c.lngViewEnd + s > c.lngTabSize) {
      c.lngViewEnd = c.lngTabSize;
    } else {
      c.lngViewStart += s;
      c.lngViewEnd += s;
    }
    return true;
  }
  return false;
}

std::vector<ChartCurve> QuickPlot(const ChartDoc& c, const ChartScales& s, int32_t last, int32_t step) {
  std::vector<ChartCurve> out;
  const int channels = std::clamp<int>(c.intRegNum, 0, kChartChannels);
  // A step of 0 or less would keep the loop below from ending.
  const int32_t by = std::max(step, 1);
  for (int i = 0; i < channels; ++i) {
    if (!ChannelDrawn(c, i)) continue;
    const bool right = c.Reg(i).blnUseRightAxis != 0;
    ChartCurve curve{i, c.Reg(i).lngColor, {}};
    QPoint prev(0, ValueY(c, s, c.Sample(i, c.lngViewStart), right));
    curve.points.push_back(prev);
    for (int32_t v = c.lngViewStart; v <= last; v += by) {
      const QPoint p(SampleX(c, s, v), ValueY(c, s, c.Sample(i, v), right));
      // Samples falling on the same pixel as the point before add nothing to the curve; the first
      // sample is dropped this way too, as prev already holds it.
      if (p == prev) continue;
      curve.points.push_back(p);
      prev = p;
    }
    out.push_back(std::move(curve));
  }
  return out;
}
