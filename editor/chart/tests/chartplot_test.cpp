// The plot's numbers: the time division, the view aligned to it, the axis
// labels, the groups of a full redraw, the new sample's segment, the
// reference lines and the readouts.
#include "editor/chart/chartplot.h"
#include "editor/chart/tests/chartfixture.h"

namespace {

using charttest::LoadedChart;

// Both ends of each range are pinned: a span of 100 still takes a tenth, 10, while 101 moves on to
// 25. Spans of zero, below zero or above 1000000 fall back to a step of 1.
TEST(ChartPlot, TimeGridStep) {
  const std::pair<int32_t, int32_t> cases[] = {
      {10, 1},       {11, 5},         {100, 10},       {101, 25},       {1000, 100},    {1001, 250},
      {100000, 10000}, {200000, 20000}, {250000, 25000}, {1000000, 100000}, {1000001, 1}, {0, 1}, {-5, 1}};
  for (const auto& [span, step] : cases) EXPECT_EQ(TimeGridStep(span), step) << span;
}

// The fixture's chart has 0.5 display units per sample, so the view 7 to 107 spans 50 units and
// gets a step of 5, which is 10 samples. Its start then moves to sample 10, a whole division, and
// its end to 110.
TEST(ChartPlot, ViewAlignedToWholeDivisions) {
  struct Case {
    int32_t start, end;
    int32_t step, newStart, newEnd;
    const char* firstLabel;
    const char* lastLabel;
  };
  const Case cases[] = {
      {0, 200000, 10000, 0, 200000, "0", "100000"},
      {7, 107, 5, 10, 110, "5", "55"},
      {0, 100, 5, 0, 100, "0", "50"},
      {199990, 200090, 5, 199990, 200000, "99995", "100045"},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    t.c->lngViewStart = k.start;
    t.c->lngViewEnd = k.end;
    const ChartAxes a = LayoutAxes(*t.c, 500, 301);
    EXPECT_EQ(a.lngTimeStep, k.step) << k.start;
    EXPECT_EQ(t.c->lngViewStart, k.newStart) << k.start;
    EXPECT_EQ(t.c->lngViewEnd, k.newEnd) << k.start;
    // Ten divisions have eleven labels, counting both ends. In the last case the view's end is cut
    // to the store's 200000 samples, yet the labels still run the full ten divisions, up to
    // 100045.
    ASSERT_EQ(a.time.size(), 11u);
    EXPECT_EQ(a.time.front().text, QString::fromLatin1(k.firstLabel)) << k.start;
    EXPECT_EQ(a.time.back().text, QString::fromLatin1(k.lastLabel)) << k.start;
  }
}

// A label is (start + i * size) * unit: with unit 10 and size 10 the second one reads 100.
TEST(ChartPlot, ValueAxesLabelsAndGrid) {
  struct Case {
    int16_t unit, start, size, num;
    bool grid;
    size_t labels, lines;
    const char* second;
    const char* last;
  };
  const Case cases[] = {
      {10, 0, 10, 10, true, 11, 9, "100", "1000"},
      {1, 0, 100, 12, true, 13, 11, "100", "1200"},
      {1, -50, 25, 2, true, 3, 1, "-25", "0"},
      {1, 0, 100, 10, false, 11, 0, "100", "1000"},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    t.c->intTempUnit = k.unit;
    t.c->intTempL = k.start;
    t.c->intTempUnitY = k.size;
    t.c->intTempNum = k.num;
    // The high bound has to agree with the divisions, as in -50 + 25 * 2 = 0.
    t.c->intTempH = int16_t(k.start + k.size * k.num);
    t.c->blnShowGrid = k.grid;
    const ChartAxes a = LayoutAxes(*t.c, 400, 301);
    ASSERT_EQ(a.left.size(), k.labels);
    EXPECT_EQ(a.left[1].text, QString::fromLatin1(k.second));
    EXPECT_EQ(a.left.back().text, QString::fromLatin1(k.last));
    // Row 0 is the top of the plot, so the lowest value sits at 300, the last of 301 rows.
    EXPECT_EQ(a.left.front().at, 300);
    EXPECT_EQ(a.left.back().at, 0);
    // Grid lines are drawn between divisions but not on the two borders, hence one fewer than the
    // divisions.
    EXPECT_EQ(a.hGrid.size(), k.lines);
    EXPECT_EQ(a.vGrid.size(), k.grid ? 9u : 0u);
  }
}

TEST(ChartPlot, GroupSizeAndRedrawDetail) {
  struct Case {
    int32_t viewEnd;  // over 100 pixels
    int group;
    bool detail;
    size_t points;
  };
  for (const Case& k : {Case{190, 1, false, 191}, Case{600, 3, true, 200}, Case{500, 2, false, 250}}) {
    LoadedChart t;
    t.Channel(0, QStringLiteral("D0"));
    // The latest sample lies far past the view, so it does not shorten the curves.
    t.c->idx = 100000;
    t.c->lngViewStart = 0;
    t.c->lngViewEnd = k.viewEnd;
    // LayoutAxes is left out on purpose of the exact spans: it would align an end of 190 to 200.
    const ChartScales s = ComputeScales(*t.c, 100, 101);
    const ChartRedraw r = FullRedraw(*t.c, s);
    EXPECT_EQ(r.groupSize, k.group) << k.viewEnd;
    EXPECT_EQ(r.redrawDetailEnabled, k.detail) << k.viewEnd;
    ASSERT_EQ(r.curves.size(), 1u);
    // Ungrouped samples 0 to 190 give 191 points, both ends included; 600 samples in groups of
    // three give 200.
    EXPECT_EQ(r.curves[0].points.size(), k.points) << k.viewEnd;
  }
}

TEST(ChartPlot, FullRedrawStopsAtTheLatestSample) {
  LoadedChart t;
  t.Channel(0, QStringLiteral("D0"));
  t.Channel(1, QStringLiteral("D1"), true);
  t.c->Reg(1).lngColor = t.c->lngColorBK;  // not drawn, still listed
  for (int i = 0; i < 10; ++i) t.c->store.SetRegTab2(0, i, int16_t(i * 100));
  t.c->idx = 10;
  // The layout can move the view's ends, so it comes before the scales that map the view to
  // pixels.
  LayoutAxes(*t.c, 100, 1001);
  const ChartScales s = ComputeScales(*t.c, 100, 1001);
  const ChartRedraw r = FullRedraw(*t.c, s);
  ASSERT_EQ(r.curves.size(), 1u);
  ASSERT_EQ(r.curves[0].points.size(), 10u);
  EXPECT_EQ(r.curves[0].points[0], QPoint(0, 1000));
  // Sample 9 holds 900, and on an axis of 0 to 1000 over 1001 rows that is row 1000 - 900 = 100.
  EXPECT_EQ(r.curves[0].points[9], QPoint(9, 100));
  // The argument is the sample's index, one less than idx; the segment joins it to the sample
  // before.
  const std::vector<ChartSegment> seg = NewSampleSegments(*t.c, s, 9);
  ASSERT_EQ(seg.size(), 1u);
  EXPECT_EQ(seg[0].from, QPoint(8, 200));
  EXPECT_EQ(seg[0].to, QPoint(9, 100));
  EXPECT_TRUE(NewSampleSegments(*t.c, s, 101).empty());
  int listed = 0;
  EXPECT_EQ(CursorReadout(*t.c, listed), QStringLiteral("Cursor: 0\r\nD0: 0\r\nD1: 0\r\n"));
  EXPECT_EQ(listed, 2);
}

TEST(ChartPlot, ReferenceLinesInsideTheirAxisOnly) {
  LoadedChart t;
  t.c->intTempUnit = 10;  // left 0..1000 raw (0..100 display)
  t.c->intTempH = 100;
  t.c->RefLine(0) = typChartRefLine{1, 50, 0, {}};
  t.c->RefLine(1) = typChartRefLine{1, 0, 0, {}};     // the low bound: not drawn
  t.c->RefLine(2) = typChartRefLine{1, 500, -1, {}};  // right 0..1000
  t.c->RefLine(3) = typChartRefLine{0, 70, 0, {}};    // hidden
  LayoutAxes(*t.c, 100, 1001);
  const ChartScales s = ComputeScales(*t.c, 100, 1001);
  const std::vector<ChartRefRow> rows = ReferenceRows(*t.c, s);
  // Lines that are not drawn leave no entry, so a row's index is not the reference line's index.
  ASSERT_EQ(rows.size(), 2u);
  // The left line's 50 is in display units: times the unit 10 it is 500 raw, halfway up the axis.
  EXPECT_EQ(rows[0].y, 500);
  EXPECT_EQ(rows[0].color, 0x00FF00);
  EXPECT_EQ(rows[1].y, 500);
  EXPECT_EQ(rows[1].color, 0x0000FF);
}

// Sample 25 at 0.5 per sample reads 12.5. The cursor readout divides the stored 253 by the unit
// 10, while the latest readout prints it undivided.
TEST(ChartPlot, Readouts) {
  LoadedChart t;
  t.Channel(0, QStringLiteral("D100"));
  t.c->intTempUnit = 10;
  t.c->store.SetRegTab2(0, 25, 253);
  t.c->lngCursor = 25;
  int listed = 0;
  EXPECT_EQ(CursorReadout(*t.c, listed), QStringLiteral("Cursor: 12.5\r\nD100: 25.3\r\n"));
  EXPECT_EQ(LatestReadout(*t.c, 25), QStringLiteral("Current: 12.5\r\nD100: 253\r\n"));
}

}  // namespace
