// Moving through the samples: the zoom sequences, the View items, the
// cursor steps, the scroll bar's numbers, and the sample list's text.
#include "editor/chart/chartlist.h"
#include "editor/chart/chartview.h"
#include "editor/chart/tests/chartfixture.h"

namespace {

using charttest::LoadedChart;

// The span in display units after a zoom and the layout that aligns it.
int32_t Span(ChartDoc& c) {
  LayoutAxes(c, 500, 301);
  return static_cast<int32_t>(c.sngTimeUnit * (c.lngViewEnd - c.lngViewStart));
}

TEST(ChartView, ZoomOutThenInAtHalfASecond) {
  LoadedChart t;
  ChartDoc& c = *t.c;
  ZoomByFactor(c, 1);
  EXPECT_EQ(Span(c), 50);
  QList<int32_t> out;
  bool more = true;
  while (more) {
    more = ZoomByFactor(c, 2);
    out << Span(c);
  }
  EXPECT_EQ(out, (QList<int32_t>{100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000}));
  QList<int32_t> in;
  while (ZoomIn(c)) in << Span(c);
  EXPECT_EQ(in, (QList<int32_t>{50000, 25000, 10000, 5000, 2500, 1000, 500, 250, 100, 50}));
  EXPECT_EQ(c.lngViewEnd - c.lngViewStart, 100);
}

TEST(ChartView, ZoomInStopsAtFiftySamplesFromOneSecondUp) {
  LoadedChart t;
  ApplyTimeBase(*t.c, 2);
  ChartDoc& c = *t.c;
  c.lngViewStart = 0;
  c.lngViewEnd = c.lngTabSize;
  while (ZoomIn(c)) Span(c);
  EXPECT_EQ(Span(c), 100);
  EXPECT_EQ(c.lngViewEnd - c.lngViewStart, 50);
}

TEST(ChartView, ZoomNearTheEndStaysInsideTheStore) {
  LoadedChart t;
  ChartDoc& c = *t.c;
  c.lngCursor = 199990;
  c.lngViewStart = 199000;
  c.lngViewEnd = 200000;
  ZoomByFactor(c, 1);
  EXPECT_EQ(c.lngViewEnd, 200000);
  EXPECT_EQ(c.lngViewStart, 199000);
  EXPECT_EQ(c.lngIntervalH, 200000);
}

TEST(ChartView, ViewItems) {
  LoadedChart t;
  ChartDoc& c = *t.c;
  c.lngCursor = 40;
  ViewSpanAroundCursor(c, 50);
  EXPECT_EQ(c.lngViewStart, 0);
  EXPECT_EQ(c.lngViewEnd, 1000);
  struct Case {
    float period;
    std::vector<bool> visible;
  };
  for (const Case& k : {Case{0.5F, {true, true, true, true, true}}, Case{10, {false, true, true, true, true}},
                        Case{60, {true, true, true, false, false}}}) {
    ApplyTimeBase(c, k.period);
    EXPECT_EQ(ZoomItemsVisible(c), k.visible) << k.period;
  }
}

TEST(ChartView, CursorSteps) {
  struct Case {
    int32_t cursor, start, end, step;
    int32_t newCursor, newStart, newEnd;
    bool moved;
  };
  const Case cases[] = {
      {0, 0, 100, -1, -1, 0, 100, true},       // at the store's start: the view stays
      {50, 0, 100, 1, 51, 0, 100, false},      // inside the view
      {100, 0, 100, 1, 101, 10, 110, true},    // one division (5 s) on
      {500, 0, 100, -1, 99, 0, 100, false},    // brought into the view first
      {200000, 199900, 200000, 1, 200001, 199900, 200000, true},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    ChartDoc& c = *t.c;
    c.lngCursor = k.cursor;
    c.lngViewStart = k.start;
    c.lngViewEnd = k.end;
    EXPECT_EQ(StepCursor(c, k.step, 5), k.moved) << k.cursor;
    EXPECT_EQ(c.lngCursor, k.newCursor) << k.cursor;
    EXPECT_EQ(c.lngViewStart, k.newStart) << k.cursor;
    EXPECT_EQ(c.lngViewEnd, k.newEnd) << k.cursor;
  }
  LoadedChart t;
  t.c->lngCursor = -1;
  int listed = 0;
  EXPECT_TRUE(CursorReadout(*t.c, listed).startsWith(QStringLiteral("Cursor: -0.5\r\n")));
}

TEST(ChartView, ScrollBarNumbersAndPaging) {
  LoadedChart t;
  ChartDoc& c = *t.c;  // 200000 samples, 10 a bar unit
  c.lngViewStart = 1000;
  c.lngViewEnd = 2000;
  ChartScrollBar b = SyncScrollBar(c);
  EXPECT_EQ(b.largeChange, 100);
  EXPECT_EQ(b.maximum, 19900);
  EXPECT_EQ(b.value, 100);
  // Page Up: one page towards later samples.
  ScrollBarChanged(c, b.value + b.largeChange, b.largeChange);
  EXPECT_EQ(c.lngViewStart, 2000);
  EXPECT_EQ(c.lngViewEnd, 3000);
  ScrollBarChanged(c, 19950, b.largeChange);
  EXPECT_EQ(c.lngViewEnd, 200000);
  EXPECT_EQ(c.lngViewStart, 199000);
}

TEST(ChartList, RowsAreTheSamplesTakenOnce) {
  LoadedChart t;
  t.Channel(1, QStringLiteral("D10"));
  t.Channel(4, QStringLiteral("T2"));
  for (int i = 0; i < 4; ++i) {
    t.c->store.SetRegTab2(1, i, int16_t(i * 10));
    t.c->store.SetRegTab2(4, i, int16_t(-i));
  }
  t.c->idx = 4;
  const std::vector<int> ch = ChartListChannels(*t.c);
  EXPECT_EQ(ch, (std::vector<int>{1, 4}));
  EXPECT_EQ(ChartListHead(*t.c, ch), (QStringList{QString(), "D10", "T2"}));
  EXPECT_EQ(ChartListRow(*t.c, ch, 3), (QStringList{"1.5", "30", "-3"}));
  // The list's rows: samples 1 to 3 (sample 0 is not listed), then the
  // empty last row.
  EXPECT_EQ(ChartListGridRow(*t.c, ch, 0), (QStringList{"0.5", "10", "-1"}));
  EXPECT_EQ(ChartListGridRow(*t.c, ch, 2), (QStringList{"1.5", "30", "-3"}));
  EXPECT_EQ(ChartListGridRow(*t.c, ch, 3), (QStringList{"", "", ""}));
  // Everything: the rows as the list shows them.
  EXPECT_EQ(ChartListCopyText(*t.c, ch, 0, 99, 0, 9),
            QStringLiteral("\tD10\tT2\r\n0.5\t10\t-1\r\n1\t20\t-2\r\n1.5\t30\t-3\r\n\t\t\r\n"));
  // Select All: the channel columns only; a selection past them is cut.
  EXPECT_EQ(ChartListCopyText(*t.c, ch, 2, 0, 2, 1), QStringLiteral("D10\tT2\r\n10\t-1\r\n20\t-2\r\n30\t-3\r\n"));
  t.c->idx = 0;
  EXPECT_EQ(ChartListCopyText(*t.c, ch, 0, 5, 1, 2), QStringLiteral("D10\tT2\r\n"));
}

}  // namespace
