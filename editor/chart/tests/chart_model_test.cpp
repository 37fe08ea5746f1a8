// The chart slots' helpers and set-up: register addresses, the clamping
// number reading, the time base, the sample store, the load from the
// settings, the need marks of sampling charts, Clear and the close question.
#include "editor/chart/chartsampling.h"
#include "editor/chart/tests/chartfixture.h"
#include "editor/core/toolstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorstate.h"
#include "platform/tests/scriptedsink.h"

namespace {

using charttest::LoadedChart;
using charttest::SetXY;

// Checks the address and the width for each kind of device. The width is an output that is also
// set for the refused texts D9256 and W5, whose address is -1.
TEST(ChartHelpers, RegToCommAddr) {
  struct Case {
    const char* text;
    int addr;
    int width;
    const char* message;  // nullptr: none
  };
  // Word registers take two addresses each: D9255 lies 255 registers after D9000, at 5632 + 2 *
  // 255 = 6142. Bit devices are addressed by the byte holding them: X17 is octal, so point 15 is
  // in byte 15 / 8 = 1, and M100 is 12 bytes after M0 at 128. K4 and K8 span 16 and 32 points,
  // hence widths 2 and 4.
  const Case cases[] = {
      {"D100", 7368, 2, nullptr},   {"D9000", 5632, 2, nullptr},  {"D9255", 6142, 2, nullptr},
      {"D9256", -1, 2, "Over Range! (D9256)"},
      {"C199", 6542, 2, nullptr},   {"C200", 6656, 4, nullptr},   {"T10", 5140, 2, nullptr},
      {"M9000", 992, 1, nullptr},   {"M100", 140, 1, nullptr},    {"X17", 1, 1, nullptr},
      {"Y0", 64, 1, nullptr},       {"S20", 770, 1, nullptr},     {"K4Y0", 64, 2, nullptr},
      {"K8M0", 128, 4, nullptr},    {"W5", -1, 1, "Error: No this ComponentW5"},
  };
  for (const Case& k : cases) {
    msgbox::ScriptedSink boxes;
    // A starting value that no case expects, so a width that was not written shows up.
    int16_t width = 99;
    EXPECT_EQ(RegToCommAddr(QString::fromLatin1(k.text), width), k.addr) << k.text;
    EXPECT_EQ(width, k.width) << k.text;
    if (k.message) {
      ASSERT_EQ(boxes.boxes.size(), 1) << k.text;
      EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(k.message));
    } else {
      EXPECT_TRUE(boxes.boxes.isEmpty()) << k.text;
    }
  }
  msgbox::ScriptedSink boxes;
  // An empty text is refused silently and leaves the width alone, unlike W5 above. The 7 would
  // reveal a write.
  int16_t width = 7;
  EXPECT_EQ(RegToCommAddr(QString(), width), -1);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(boxes.boxes.size(), 0);
  EXPECT_EQ(RegToCommAddr(QStringLiteral("W5"), width), -1);
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
}

// Values out of range go to 30000 or -30000, not to the type's limits, and the user is told.
TEST(ChartHelpers, TextToInt16Clamped) {
  struct Case {
    const char* text;
    int value;
    const char* message;
  };
  // The two texts of eight characters get the one-line message and 30000, even the negative one.
  // Halves round to the even number, so 2.5 gives 2 but 3.5 gives 4. Text that is no number reads
  // as 0 without a message.
  const Case cases[] = {
      {"32767", 32767, nullptr},
      {"40000", 30000, "Over 32767!\r\nSet 30000"},
      {"-40000", -30000, "Over -32768!\r\nSet -30000"},
      {"12345678", 30000, "Over 32767!"},
      {"-1234567", 30000, "Over 32767!"},
      {"2.5", 2, nullptr},
      {"3.5", 4, nullptr},
      {"&H10", 16, nullptr},
      {"abc", 0, nullptr},
  };
  for (const Case& k : cases) {
    msgbox::ScriptedSink boxes;
    EXPECT_EQ(TextToInt16Clamped(QString::fromLatin1(k.text)), k.value) << k.text;
    if (k.message) {
      ASSERT_EQ(boxes.boxes.size(), 1) << k.text;
      EXPECT_EQ(boxes.boxes[0].text, QString::fromLatin1(k.message));
      EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    } else {
      EXPECT_TRUE(boxes.boxes.isEmpty()) << k.text;
    }
  }
}

// The table size is the time span divided by the period: 100000 / 0.5 = 200000 and 100000 / 20 =
// 5000. At 60 the unit changes to minutes, so the period counts as 1 and the span of 10000 gives
// 10000 samples.
TEST(ChartTimeBase, PeriodsGiveTheTableSizes) {
  struct Case {
    float period;
    const char* unit;
    int span;
    int tab;
  };
  const Case cases[] = {{0.5F, "Sec", 100000, 200000}, {1, "Sec", 100000, 100000}, {2, "Sec", 100000, 50000},
                        {5, "Sec", 100000, 20000},     {10, "Sec", 100000, 10000}, {20, "Sec", 100000, 5000},
                        {50, "Sec", 100000, 2000},     {60, "Min", 10000, 10000}};
  // One chart goes through all periods in turn, so a table that kept an earlier, larger size would
  // fail the check one past the end.
  LoadedChart t;
  for (const Case& k : cases) {
    ApplyTimeBase(*t.c, k.period);
    EXPECT_EQ(t.c->strTimeUnit, QString::fromLatin1(k.unit)) << k.period;
    EXPECT_EQ(t.c->lngTimeH, k.span) << k.period;
    EXPECT_EQ(t.c->lngTabSize, k.tab) << k.period;
    // The table holds samples 0..lngTabSize: the last one keeps what is
    // stored, one past it takes nothing.
    t.c->store.SetRegTab2(0, k.tab, 7);
    t.c->store.SetRegTab2(0, k.tab + 1, 7);
    EXPECT_EQ(t.c->store.intRegTab2(0, k.tab), 7) << k.period;
    EXPECT_EQ(t.c->store.intRegTab2(0, k.tab + 1), 0) << k.period;
    EXPECT_EQ(t.c->sngTimeUnit60, k.period);
    // sngTimeUnit is in the displayed unit, so 60 seconds become 1 minute; sngTimeUnit60 keeps the
    // period as it was given.
    EXPECT_EQ(t.c->sngTimeUnit, k.period == 60 ? 1.0F : k.period);
  }
}

// Applying the same period again must not rebuild the table, or a chart would lose its samples.
// Creations counts the rebuilds: a period of 2 changes the size from 100000 to 50000, which makes
// a new, empty table.
TEST(ChartTimeBase, SameSizeKeepsTheSamples) {
  LoadedChart t;
  ApplyTimeBase(*t.c, 1);
  t.c->store.SetRegTab2(0, 5, 42);
  const int made = t.c->store.Creations();
  ApplyTimeBase(*t.c, 1);
  EXPECT_EQ(t.c->store.Creations(), made);
  EXPECT_EQ(t.c->Sample(0, 5), 42);
  ApplyTimeBase(*t.c, 2);
  EXPECT_EQ(t.c->store.Creations(), made + 1);
  EXPECT_EQ(t.c->Sample(0, 5), 0);
}

TEST(ChartStoreTest, OutsideReadsZeroAndWritesNothing) {
  ChartStore s;
  // Ten channels, 0 to 9, and samples 0 to 200000 with the last included, which is why 200000 can
  // be written and 200001 cannot.
  s.InitRegTab2(10, 200000);
  s.SetRegTab2(9, 200000, 7);
  EXPECT_EQ(s.intRegTab2(9, 200000), 7);
  struct Cell {
    int16_t ch;
    int32_t i;
  };
  // Cells beyond each end of the two indexes. Each is written first, so reading 0 back shows that
  // the write was dropped.
  for (const Cell& c : {Cell{10, 0}, Cell{0, -1}, Cell{0, 200001}, Cell{-1, 5}}) {
    s.SetRegTab2(c.ch, c.i, 5);
    EXPECT_EQ(s.intRegTab2(c.ch, c.i), 0) << c.ch << "," << c.i;
  }
  s.SetRegTab2(3, 10, -4);
  s.ClearRegTab2(3);
  EXPECT_EQ(s.intRegTab2(3, 10), 0);
  // Clearing channel 3 must leave the other channels' samples in place.
  EXPECT_EQ(s.intRegTab2(9, 200000), 7);
}

TEST(ChartLoad, DefaultsWithoutSettings) {
  LoadedChart t;
  ChartDoc& c = *t.c;
  EXPECT_EQ(c.intTempL, 0);
  EXPECT_EQ(c.intTempH, 1000);
  EXPECT_EQ(c.intTempUnitY, 100);
  EXPECT_EQ(c.intTempNum, 10);
  EXPECT_EQ(c.lngTabSize, 200000);
  EXPECT_EQ(c.intScrollUnit, 10);
  EXPECT_EQ(c.lngViewEnd, 100);
  EXPECT_EQ(c.intRegNum, 10);
  EXPECT_TRUE(c.blnShowLine);
  EXPECT_FALSE(c.blnShowDot);
  EXPECT_TRUE(c.blnGridLineType);
  EXPECT_EQ(c.Reg(3).lngColor, 0xFFFF00);
  EXPECT_EQ(t.ed.chart.intChartsOpen, 1);
  EXPECT_EQ(t.ed.chart.clsCharts[0], &c);
  // Destroying the chart must lower the open count and empty its slot, or the slot would point to
  // a dead object. The reference c is not valid after this line.
  t.c.reset();
  EXPECT_EQ(t.ed.chart.intChartsOpen, 0);
  EXPECT_EQ(t.ed.chart.clsCharts[0], nullptr);
}

// Whatever the settings hold, the low end must come out below the high end, so that the axis has
// an extent to divide by.
TEST(ChartLoad, AxesFromTheSettingsStayDrawable) {
  struct Case {
    const char* temp;
    const char* duty;
    const char* num;
    int tl, th, dl, dh, tnum;
    int boxes;
  };
  // Equal ends are moved one apart: 7~7 becomes 7 to 8, but 32767 cannot go up in 16 bits, so
  // there the low end drops to 32766. A reversed 500~100 gives 0 to 100 on the temperature axis
  // and 100 to 500 on the duty axis. The number of divisions is held between 2 and 12, so 1 gives
  // 2 and 99 gives 12.
  const Case cases[] = {
      {"500~100", "500~100", "10", 0, 100, 100, 500, 10, 0},
      {"7~7", "7~7", "1", 7, 8, 7, 8, 2, 0},
      {"-50000~10", "0~1000", "99", -30000, 10, 0, 1000, 12, 1},
      // Not two parts: the ends stay 0 and 0, and the axis still gets extent.
      {"1000", "1~2~3", "10", 0, 1, 0, 1, 10, 0},
      {"32767~32767", "0~1000", "10", 32766, 32767, 0, 1000, 10, 0},
  };
  for (const Case& k : cases) {
    SetXY(QStringLiteral("TempRange"), QString::fromLatin1(k.temp));
    SetXY(QStringLiteral("DutyRange"), QString::fromLatin1(k.duty));
    SetXY(QStringLiteral("TempNum"), QString::fromLatin1(k.num));
    SetXY(QStringLiteral("TempUnit"), QStringLiteral("0"));
    // Must stand before the chart is loaded, because the message about -50000 comes up during the
    // load. The settings above are needed by then too.
    msgbox::ScriptedSink boxes;
    LoadedChart t;
    EXPECT_EQ(t.c->intTempL, k.tl) << k.temp;
    EXPECT_EQ(t.c->intTempH, k.th) << k.temp;
    EXPECT_EQ(t.c->intDutyL, k.dl) << k.duty;
    EXPECT_EQ(t.c->intDutyH, k.dh) << k.duty;
    EXPECT_EQ(t.c->intTempNum, k.tnum) << k.num;
    EXPECT_EQ(t.c->intTempUnit, 1);
    EXPECT_EQ(boxes.boxes.size(), k.boxes) << k.temp;
    if (k.boxes) {
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Over -32768!\r\nSet -30000"));
    }
  }
}

TEST(ChartLoad, TimeUnitSetting) {
  struct Case {
    const char* text;
    float period;
    const char* unit;
  };
  // Zero, negative, unlisted and unreadable periods all fall back to 0.5 seconds.
  for (const Case& k : {Case{"0", 0.5F, "Sec"}, Case{"-1", 0.5F, "Sec"}, Case{"75", 0.5F, "Sec"},
                        Case{"60", 60, "Min"}, Case{"10", 10, "Sec"}, Case{"junk", 0.5F, "Sec"}}) {
    SetXY(QStringLiteral("TimeUnit"), QString::fromLatin1(k.text));
    LoadedChart t;
    EXPECT_EQ(t.c->sngTimeUnit60, k.period) << k.text;
    EXPECT_EQ(t.c->strTimeUnit, QString::fromLatin1(k.unit)) << k.text;
  }
}

TEST(ChartLoad, ChannelsFromSettingsAndTheSlotsFlags) {
  SetXY(QStringLiteral("PlcReg2"), QStringLiteral("D100"));
  SetXY(QStringLiteral("ShowReg2"), QStringLiteral("5"));
  SetXY(QStringLiteral("ColorReg2"), QStringLiteral("255"));
  SetXY(QStringLiteral("UseRightAxis2"), QStringLiteral("True"));
  SetXY(QStringLiteral("SetValShow1"), QStringLiteral("1"));
  SetXY(QStringLiteral("SetVal1"), QStringLiteral("300"));
  LoadedChart t;
  const typChartReg& r = t.c->Reg(2);
  EXPECT_EQ(r.strPlcReg, QStringLiteral("D100"));
  EXPECT_EQ(r.lngCommAddr, 7368);
  EXPECT_EQ(r.intShowReg, 1);  // 0 or 1, whatever was stored
  EXPECT_EQ(r.lngColor, 255);
  // True is stored as -1, so a comparison with 1 would fail.
  EXPECT_EQ(r.blnUseRightAxis, -1);
  // One more than the highest shown channel, here channel 2.
  EXPECT_EQ(t.c->intRegNum, 3);
  EXPECT_EQ(t.c->RefLine(1).intSetVal, 300);
  // A second chart keeps its slot's flags and addresses.
  t.ed.chart.udtChartRegs[1][2].intShowReg = 0;
  // Differs on purpose from 7368, the address of D100, so that working it out again during the
  // load would be noticed.
  t.ed.chart.udtChartRegs[1][2].lngCommAddr = 5;
  ChartDoc second(t.ed, 1);
  LoadChart(second);
  EXPECT_EQ(second.Reg(2).strPlcReg, QStringLiteral("D100"));
  EXPECT_EQ(second.Reg(2).intShowReg, 0);
  EXPECT_EQ(second.Reg(2).lngCommAddr, 5);
  // With no channel shown the count returns to its default of 10, although channel 2 still has its
  // register name. It follows the flags, not the names.
  EXPECT_EQ(second.intRegNum, 10);
  EXPECT_FALSE(ChartHasSampledChannel(second));
}

TEST(ChartSampling, NeedMarksOfSamplingChartsOnly) {
  LoadedChart t;
  t.Channel(0, QStringLiteral("D100"));
  t.Channel(1, QStringLiteral("C200"));
  t.c->Reg(2).intShowReg = 1;
  t.c->Reg(2).lngCommAddr = -1;  // refused: skipped
  ClearNeedToComm(t.ed);
  ChartUpdateNeedToComm(t.ed);
  // The chart has shown channels but its timer flag is off, so nothing may be marked yet.
  EXPECT_EQ(t.ed.monitor.intNeedToComm[7368], 0);
  t.c->blnTimer = true;
  ChartUpdateNeedToComm(t.ed);
  // The address and the one after it are marked for each channel: 7368 and 7369 for D100, 6656 and
  // 6657 for C200. The check of 6658 fixes where the marks end.
  for (int a : {7368, 7369, 6656, 6657}) EXPECT_EQ(t.ed.monitor.intNeedToComm[size_t(a)], -1) << a;
  EXPECT_EQ(t.ed.monitor.intNeedToComm[6658], 0);
}

// Both the position and the samples have to go: resetting idx alone would leave the old 9 readable
// at sample 1.
TEST(ChartClear, AskedThenEmptied) {
  LoadedChart t;
  t.Channel(0, QStringLiteral("D100"));
  t.c->store.SetRegTab2(0, 1, 9);
  t.c->idx = 2;
  ClearChart(*t.c);
  EXPECT_EQ(t.c->idx, 0);
  EXPECT_EQ(t.c->Sample(0, 1), 0);
}

TEST(ChartClose, Questions) {
  struct Case {
    int32_t idx;
    bool unsaved;
    bool sampling;
    int answer;  // 0: no question expected
    int cancel;
  };
  // The result 0 lets the chart close, 2 keeps it open after Cancel, and -1 holds the close back
  // until sampling has stopped. The question comes only when there are samples and they are
  // unsaved, so idx 0 asks nothing, and neither does a saved chart that is sampling.
  const Case cases[] = {
      {3, true, false, msgbox::Cancel, 2}, {3, true, false, msgbox::OK, 0}, {0, true, false, 0, 0},
      {3, false, true, 0, -1},             {3, true, true, msgbox::OK, -1},
  };
  for (const Case& k : cases) {
    LoadedChart t;
    t.c->idx = k.idx;
    t.c->blnChartUnsaved = k.unsaved;
    if (k.sampling) {
      // Puts the chart in the sampling state by hand, flag and count together, so that the query
      // has a running chart to take off the counts checked below.
      t.c->blnTimer = true;
      AddChartsRunning(t.ed, 1);
    }
    msgbox::ScriptedSink boxes;
    if (k.answer) boxes.Answer(k.answer);
    EXPECT_EQ(ChartQueryUnload(*t.c, QStringLiteral("Data Collection Chart 1")), k.cancel);
    EXPECT_EQ(boxes.boxes.size(), k.answer ? 1 : 0);
    if (k.answer) {
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Are you sure to exit?"));
      EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Data Collection Chart 1"));
    }
    EXPECT_EQ(t.ed.tools.intChartsSampling, 0);
    EXPECT_EQ(t.ed.monitor.intChartsRunning, 0);
    // Set only when the close was held back; the chart then closes itself once the sampling has
    // ended.
    EXPECT_EQ(t.c->blnCloseAfterStop, k.cancel == -1);
  }
}

}  // namespace
