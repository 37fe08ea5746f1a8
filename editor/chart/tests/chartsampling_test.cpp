// Sampling: the due-time rule on the manual clock (a short gap caught up, a
// long one starting a new phase), the full store, the lost link, and Start
// with the reading chart against the simulated PLC on a pseudo-terminal and
// over TCP.
#include <QStringList>

#include "editor/chart/chartsampling.h"
#include "editor/chart/tests/chartfixture.h"
#include "editor/comm/commdata.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/transaction.h"
#include "editor/core/toolstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/monitor/monitorstate.h"
#include "platform/clock.h"
#include "platform/serialport.h"
#include "editor/monitor/tests/monitorlink.h"
#include "platform/tests/manualclock.h"
#include "tools/plcsim/fixture.h"

namespace {

using charttest::LoadedChart;

// A chart sampling D100 from the image, no link.
struct Sampling : LoadedChart {
  clk::ManualClock clock;
  Sampling() {
    clock.Advance(1000000);
    Channel(0, QStringLiteral("D100"));
    c->blnTimer = true;
    c->blnTimerOn = true;
    AddChartsRunning(ed, 1);
  }
  // One tick every stepMs for n ticks; the ticks that sampled.
  QList<int> Ticks(int n, int stepMs = 100) {
    QList<int> sampled;
    for (int i = 0; i < n; ++i) {
      if (ChartTimerTick(*c, nullptr, QString()).kind == ChartTick::Sampled) sampled << i;
      clock.Advance(stepMs);
    }
    return sampled;
  }
};

TEST(ChartDueTime, GapsCaughtUpOrDropped) {
  struct Case {
    int gapMs;
    QList<int> sampled;  // ticks after the gap that take a sample
  };
  const Case cases[] = {
      {0, {0, 5}},                // on time: one sample every five ticks
      {2000, {0, 1, 2, 3, 4, 5}},  // 2 s late: the missing samples one a tick
      {5000, {0, 5}},             // 5 s late: one sample, then a new phase
  };
  for (const Case& k : cases) {
    Sampling s;
    EXPECT_EQ(s.Ticks(10), (QList<int>{0, 5}));
    // The ticks stop for the gap (counted from the tick that was due next).
    s.clock.Advance(k.gapMs);
    EXPECT_EQ(s.Ticks(10), k.sampled) << k.gapMs;
  }
}

TEST(ChartDueTime, PeriodChangeRearmsAtTheNextTickThatIsNotDue) {
  Sampling s;
  EXPECT_EQ(s.Ticks(1, 250), QList<int>{0});
  s.c->sngTimeUnit60 = 2;
  s.c->blnTimeUnitChanged = true;
  // Not due at +0.25: the next due time becomes +0.25 + 2 s.
  EXPECT_EQ(s.Ticks(12, 250), QList<int>{8});
  EXPECT_FALSE(s.c->blnTimeUnitChanged);
}

TEST(ChartDueTime, ValuesFromTheImageAndAFullStore) {
  Sampling s;
  ApplyTimeBase(*s.c, 50);  // 2000 samples
  s.ed.link.bytPlcImage[7368] = 0xFF;
  s.ed.link.bytPlcImage[7369] = 0x9C;  // -100
  s.c->idx = 1998;
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::Sampled);
  EXPECT_EQ(s.c->Sample(0, 1998), -100);
  EXPECT_TRUE(s.c->blnChartUnsaved);
  s.clock.Advance(50000);
  const ChartTickResult r = ChartTimerTick(*s.c, nullptr, QString());
  EXPECT_EQ(r.kind, ChartTick::Full);
  EXPECT_EQ(r.sample, 1999);
  EXPECT_EQ(s.c->idx, 2000);
  EXPECT_FALSE(s.c->blnTimer);
  EXPECT_FALSE(s.c->blnTimerOn);
  EXPECT_EQ(s.ed.tools.intChartsSampling, 0);
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::Stopped);
}

TEST(ChartDueTime, LinkLostStopsOnceAndCloseAfterStopUnloads) {
  Sampling s;
  s.ed.link.blnCommLost = true;
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::LinkLost);
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::LinkLost);
  EXPECT_EQ(s.ed.tools.intChartsSampling, 0);
  EXPECT_EQ(s.ed.monitor.intChartsRunning, 0);
  s.ed.link.blnCommLost = false;
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::Stopped);
  s.c->blnCloseAfterStop = true;
  EXPECT_EQ(ChartTimerTick(*s.c, nullptr, QString()).kind, ChartTick::Unload);
}

using montest::LineKind;

// The simulated PLC on a pseudo-terminal or TCP, with charts on the editor.
class ChartLinkTest : public montest::MonitorLinkTest {
 public:
  void SetUp() override {
    clock.Advance(1000000);
    MonitorLinkTest::SetUp();
  }
  void TearDown() override {
    charts.clear();
    MonitorLinkTest::TearDown();
  }
  ChartDoc& Chart(int16_t slot, const QString& reg) {
    charts.push_back(std::make_unique<ChartDoc>(*ed, slot));
    ChartDoc& c = *charts.back();
    LoadChart(c);
    c.Reg(0).strPlcReg = reg;
    int16_t width = 0;
    c.Reg(0).lngCommAddr = RegToCommAddr(reg, width);
    c.Reg(0).intShowReg = 1;
    c.intRegNum = 1;
    return c;
  }
  std::vector<std::unique_ptr<ChartDoc>> charts;
};

TEST_P(ChartLinkTest, StartThenTheDueTickReadsD100) {
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0102")));
  ChartDoc& c = Chart(0, QStringLiteral("D100"));
  ASSERT_TRUE(sim.ResetLog());
  ChartTickResult first;
  ASSERT_EQ(ChartStartSampling(c, *port, QStringLiteral("00"), first), ChartStart::Started);
  // Start's own tick does not read: its timer was not yet running.
  EXPECT_EQ(first.kind, ChartTick::Sampled);
  EXPECT_EQ(c.Sample(0, 0), 0);
  EXPECT_EQ(Codes(), QStringList{QStringLiteral("03")});
  EXPECT_EQ(ed->tools.intChartsSampling, 1);
  EXPECT_EQ(ed->monitor.intChartsRunning, 1);
  EXPECT_EQ(ReadListBlocks(), 1);
  EXPECT_EQ(ed->monitor.udtMonBlocks[0].intAddr, 7368);
  EXPECT_EQ(ed->monitor.udtMonBlocks[0].intCount, 2);
  clock.Advance(500);
  ASSERT_EQ(ChartTimerTick(c, port.get(), QStringLiteral("00")).kind, ChartTick::Sampled);
  EXPECT_EQ(c.Sample(0, 1), 0x0102);
  EXPECT_EQ(c.idx, 2);
  EXPECT_TRUE(boxes.boxes.isEmpty());
  ChartStopSampling(c);
  EXPECT_EQ(ed->tools.intChartsSampling, 0);
  EXPECT_EQ(ReadListBlocks(), 0);
}

TEST_P(ChartLinkTest, OnlyTheLowestRunningSlotReads) {
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0007")));
  ChartDoc& low = Chart(2, QStringLiteral("D100"));
  ChartDoc& high = Chart(5, QStringLiteral("D100"));
  ChartTickResult first;
  ASSERT_EQ(ChartStartSampling(high, *port, QStringLiteral("00"), first), ChartStart::Started);
  ASSERT_EQ(ChartStartSampling(low, *port, QStringLiteral("00"), first), ChartStart::Started);
  ASSERT_TRUE(sim.ResetLog());
  clock.Advance(500);
  ASSERT_EQ(ChartTimerTick(high, port.get(), QStringLiteral("00")).kind, ChartTick::Sampled);
  EXPECT_TRUE(Codes().isEmpty());
  ASSERT_EQ(ChartTimerTick(low, port.get(), QStringLiteral("00")).kind, ChartTick::Sampled);
  EXPECT_EQ(Codes(), QStringList{QStringLiteral("50")});
  EXPECT_EQ(low.Sample(0, 1), 7);
  // With the main monitor running no chart reads.
  ed->monitorRun.blnMonitorRunning = true;
  ASSERT_TRUE(sim.ResetLog());
  clock.Advance(500);
  ASSERT_EQ(ChartTimerTick(low, port.get(), QStringLiteral("00")).kind, ChartTick::Sampled);
  EXPECT_TRUE(Codes().isEmpty());
}

TEST_P(ChartLinkTest, FailedStatusLeavesTheChartIdle) {
  ChartDoc& c = Chart(0, QStringLiteral("D100"));
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  ChartTickResult first;
  EXPECT_EQ(ChartStartSampling(c, *port, QStringLiteral("00"), first), ChartStart::LinkFailed);
  EXPECT_FALSE(c.blnTimer);
  EXPECT_EQ(c.idx, 0);
  EXPECT_EQ(ed->tools.intChartsSampling, 0);
  boxes.boxes.clear();
  boxes.errors.clear();
}

INSTANTIATE_TEST_SUITE_P(Lines, ChartLinkTest, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
