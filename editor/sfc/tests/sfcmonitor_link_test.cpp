// The chart's monitor display against the simulated PLC over a
// pseudo-terminal and TCP: the image bytes the visible chart asks for, and
// the active-state marks from what the monitor cycle read.
#include "editor/core/linkstate.h"
#include "editor/sfc/sfcmonitor.h"

#include "editor/editing/tests/ladderpicture.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorsetup.h"
#include "editor/monitor/settingdialogs.h"
#include "editor/monitor/tests/monitorlink.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcstate.h"

namespace {

using montest::LineKind;
using montest::MonitorLinkTest;

// The monitor views of the program as far as the chart is concerned: the
// chart's own marking of image bytes and its start and stop.
class ChartViews : public MonitorViews {
 public:
  explicit ChartViews(Editor& ed) : ed_(ed) {}
  void MarkNeedToComm() override { ::Update_NeedToComm_SFC(ed_); }
  void RefreshFromImage() override {}
  void MonitorStarted() override { started = true; }
  void MonitorStopped() override { started = false; }
  void ShowListMonitor() override {}
  bool started = false;

 private:
  Editor& ed_;
};

class SfcMonitorTest : public MonitorLinkTest {
 protected:
  void SetUp() override {
    MonitorLinkTest::SetUp();
    views = std::make_unique<ChartViews>(*ed);
    ed->roles.monitorViews = views.get();
  }
  void TearDown() override {
    ed->roles.monitorViews = nullptr;
    MonitorLinkTest::TearDown();
  }
  // S9 sets S20 (a jump back to S9 from there): two visible rows of cells.
  void Chart() {
    DrawLadder(*ed, QStringLiteral("S:S9 X0 ~ [SET S20]\nS:S20 X1 ~ (S9)\n~ [RET]\n"));
    int16_t first = 0;
    Show_VisualObject_InForm(*ed, first);
    ConstructSFC(*ed);
    ASSERT_EQ(ed->sfc.Cell(0, 0).StateNo, 9);
    ASSERT_EQ(ed->sfc.Cell(0, 2).Kind, kSfcJump);
    ed->sfc.intSfcVisCols = 2;
    ed->sfc.intSfcVisRows = 3;
  }
  bool Start() {
    MonitorSetupForm form;
    MonitorSetupLoad(*ed, form);
    return StartMonitor(*ed, form, *port, QStringLiteral("00"));
  }
  std::unique_ptr<ChartViews> views;
};

TEST_P(SfcMonitorTest, VisibleStatesAskForTheirBytesAndShowTheRelay) {
  Chart();
  ASSERT_TRUE(sim.Poke(769, QByteArray(1, '\x02')));  // S9 on
  ASSERT_TRUE(Start());
  EXPECT_TRUE(views->started);
  // The chart window asks for its bytes when its display starts (and at
  // every scroll).
  UpdateNeedToComm(*ed);
  EXPECT_EQ(ed->monitor.intNeedToComm[769], -1) << "S9";
  EXPECT_EQ(ed->monitor.intNeedToComm[770], -1) << "S20, and the jump back names S9";
  EXPECT_EQ(ed->monitor.intNeedToComm[771], 0);
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_EQ(ed->link.bytPlcImage[769], 0x02);
  std::vector<SfcStateMark> marks = SfcVisibleStateMarks(*ed);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].row, 0);
  EXPECT_TRUE(marks[0].on) << "S9";
  EXPECT_FALSE(marks[1].on) << "S20";

  // S9 goes off and S20 on: the next read shows it.
  ASSERT_TRUE(sim.Poke(769, QByteArray(1, '\x00')));
  ASSERT_TRUE(sim.Poke(770, QByteArray(1, '\x10')));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  marks = SfcVisibleStateMarks(*ed);
  EXPECT_FALSE(marks[0].on);
  EXPECT_TRUE(marks[1].on);
  EXPECT_TRUE(IsStateOn(*ed, 20));
  EXPECT_FALSE(IsStateOn(*ed, 1001));
  EXPECT_FALSE(IsStateOn(*ed, -1));
}

TEST_P(SfcMonitorTest, AJumpAloneAsksForItsTargetsByte) {
  // Only the jump cell to S20 is visible.
  DrawLadder(*ed, QStringLiteral("X0 ~ (Y0)\n"));
  int16_t first = 0;
  Show_VisualObject_InForm(*ed, first);
  ed->sfc.Cell(0, 0).Kind = kSfcJump;
  ed->sfc.Cell(0, 0).StateNo = 20;
  ed->sfc.intSfcVisCols = 1;
  ed->sfc.intSfcVisRows = 1;
  ASSERT_TRUE(Start());
  UpdateNeedToComm(*ed);
  EXPECT_EQ(ed->monitor.intNeedToComm[770], -1);
  EXPECT_EQ(ed->monitor.intNeedToComm[768], 0);
  ASSERT_TRUE(sim.ResetLog());
  MonitorStep(*ed, *port, QStringLiteral("00"));
  bool read770 = false;
  for (const montest::Heard& h : Requests()) {
    if (h.code != QStringLiteral("50")) continue;
    const int addr = h.data.left(4).toInt(nullptr, 16), count = h.data.mid(4, 2).toInt(nullptr, 16);
    read770 |= addr <= 770 && 770 < addr + count;
  }
  EXPECT_TRUE(read770) << "the monitor step reads byte 770";
}

INSTANTIATE_TEST_SUITE_P(Lines, SfcMonitorTest, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
