// The I/O test panel against the simulated PLC over a pseudo-terminal and
// TCP: the writes of the start and the stop, the cycle's pending command and
// read, the lamps from the image, the cycle beside the running monitor, a
// cycle stopped by a failed read, and the stop taking back the panel's
// commands.
#include <memory>

#include "editor/chart/iopanel.h"
#include "editor/comm/plcimage.h"
#include "editor/core/toolstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/tests/monitorlink.h"

namespace {

using namespace iopanel;
using montest::Heard;
using montest::LineKind;
using montest::MonitorLinkTest;

// The main window as the panel asks it: recorded.
class PanelHostFake : public PanelHost {
 public:
  QStringList calls;
  void SimpHmiStart() override { calls << QStringLiteral("SimpHmiStart"); }
  void Communication(const QString& operation) override { calls << operation; }
};

class IoPanelLinkTest : public MonitorLinkTest {
 protected:
  void SetUp() override {
    MonitorLinkTest::SetUp();
    if (HasFatalFailure()) return;
    ed->comm.ops.objCommPort = port.get();
    ed->link.strStNo = QStringLiteral("00");
  }
  void TearDown() override {
    ed->comm.ops.objCommPort = nullptr;
    MonitorLinkTest::TearDown();
  }
  HmiTables& T() { return ed->project.hmi; }
  // The "60" writes heard: address and data.
  QList<QByteArray> Writes() {
    QList<QByteArray> out;
    for (const Heard& h : Requests())
      if (h.code == QStringLiteral("60")) out << h.data;
    return out;
  }
  // The force commands heard: the code and the force bit's four digits.
  QStringList ForceCommands() {
    QStringList out;
    for (const Heard& h : Requests())
      if (h.code != QStringLiteral("50")) out << h.code + QString::fromLatin1(h.data.left(4));
    return out;
  }
  StartResult Start() {
    bool runs = false;
    return StartSimulation(*ed, &host_, s_, runs);
  }
  bool Tick(bool* failed = nullptr) {
    bool f = false;
    const bool running = CycleTick(*ed, s_, true, f);
    if (failed) *failed = f;
    return running;
  }
  // Write data of command 60: address (4 hex digits), count (2), data.
  static QByteArray Write(int address, const QByteArray& data) {
    return QByteArray::number(address, 16).toUpper().rightJustified(4, '0') +
           QByteArray::number(data.size() / 2, 16).toUpper().rightJustified(2, '0') + data;
  }

  PanelHostFake host_;
  PanelState s_;
};

TEST_P(IoPanelLinkTest, StartWritesTheForcesThenTheRestStates) {
  const struct {
    const char* name;
    int16_t inputs;
    std::vector<int32_t> modes;  // from X0; the rest keep Latch A
    QByteArray forces, rest;
  } cases[] = {
      {"example modes", 8, {LatchA, LatchB, NonForce, PushB}, "FB", "0A"},
      {"all NonForce", 16, std::vector<int32_t>(16, NonForce), "0000", "0000"},
  };
  for (const auto& c : cases) {
    T() = HmiTables{};
    T().intHmiInputCount = c.inputs;
    T().intHmiOutputCount = 8;
    for (size_t i = 0; i < c.modes.size(); ++i) T().lngHmiInputMode[i] = c.modes[i];
    ASSERT_TRUE(sim.ResetLog());
    ASSERT_EQ(Start(), StartResult::Started) << c.name;
    EXPECT_TRUE(SimHmiRunning(*ed));
    EXPECT_TRUE(ed->tools.blnHmiSimulating);
    EXPECT_TRUE(ed->monitor.blnSimHmiRunning);
    const QStringList codes = Codes();
    ASSERT_GE(codes.size(), 14) << c.name;
    EXPECT_EQ(codes.first(), QStringLiteral("03"));
    // The status, the eleven force-map reads, the two writes, one read.
    EXPECT_EQ(codes.mid(12, 2), (QStringList{QStringLiteral("60"), QStringLiteral("60")})) << c.name;
    EXPECT_EQ(Writes(), (QList<QByteArray>{Write(2304, c.forces), Write(0, c.rest)})) << c.name;
    EXPECT_EQ(codes.last(), QStringLiteral("50"));
    EXPECT_EQ(sim.Peek(2304, int(c.forces.size() / 2)), QByteArray::fromHex(c.forces)) << c.name;
    EXPECT_EQ(ed->link.bytPlcImage[2304], uint8_t(QByteArray::fromHex(c.forces).at(0)));
    EXPECT_EQ(host_.calls, QStringList{QStringLiteral("SimpHmiStart")});
    host_.calls.clear();
    EXPECT_TRUE(StopSimulation(*ed, s_));
  }
}

TEST_P(IoPanelLinkTest, FailedForceWriteSkipsTheRestStates) {
  T().intHmiInputCount = 8;
  ASSERT_TRUE(sim.Fault("error:12 cmd=60 times=1"));
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(Start(), StartResult::Started);
  EXPECT_EQ(Writes().size(), 1);
  ASSERT_TRUE(sim.ClearFaults());
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(IoPanelLinkTest, StartRefusedWithoutStatusOrLink) {
  T().intHmiInputCount = 8;
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(Start(), StartResult::StatusFailed);
  EXPECT_FALSE(SimHmiRunning(*ed));
  EXPECT_TRUE(Writes().isEmpty());
  ASSERT_TRUE(sim.ClearFaults());
  ed->link.blnCommLost = true;
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(Start(), StartResult::NoLink);
  EXPECT_TRUE(Codes().isEmpty());
  ed->link.blnCommLost = false;
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(IoPanelLinkTest, StopClearsThePanelsForceBytes) {
  T().intHmiInputCount = 32;
  T().intHmiOutputCount = 16;
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(sim.Poke(2368, QByteArray("\x21\x00", 2)));
  ASSERT_TRUE(sim.Poke(2310, QByteArray("\x01", 1)));  // X60: no point of the panel
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(StopSimulation(*ed, s_));
  EXPECT_FALSE(SimHmiRunning(*ed));
  EXPECT_EQ(Writes(), (QList<QByteArray>{Write(2304, "00000000"), Write(2368, "0000")}));
  EXPECT_EQ(sim.Peek(2304, 4), QByteArray(4, '\0'));
  EXPECT_EQ(sim.Peek(2368, 2), QByteArray(2, '\0'));
  EXPECT_EQ(sim.Peek(2310, 1), QByteArray("\x01", 1));
  EXPECT_EQ(ed->link.bytPlcImage[2304], 0);
}

TEST_P(IoPanelLinkTest, CycleSendsTheCommandReadsAndRefreshes) {
  T().intHmiInputCount = 16;
  T().intHmiOutputCount = 8;
  T().lngHmiInputMode[8] = PushB;
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(Tick());
  // X3 in Latch A, off: the press posts 76 for bit 3, the next tick sends
  // it, and the lamp follows the PLC's forced input.
  ASSERT_TRUE(InputPress(*ed, s_, 3));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  QList<Heard> heard = Requests();
  ASSERT_EQ(heard.size(), 2);
  EXPECT_EQ(heard[0].code, QStringLiteral("76"));
  EXPECT_EQ(heard[0].data.left(4), QByteArray("0003"));
  EXPECT_EQ(heard[1].code, QStringLiteral("50"));
  EXPECT_EQ(heard[1].data, QByteArray("000080"));
  EXPECT_EQ(sim.Peek(2304, 1).at(0) & 0x08, 0x08);
  // The PLC's states come back into the lamps.
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x08", 1)));
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));
  s_.blnHmiOutputChanged.fill(false);
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(s_.blnHmiInputOn[3]);
  EXPECT_TRUE(s_.blnHmiInputForced[3]);
  EXPECT_TRUE(s_.blnHmiOutputOn[5]);
  EXPECT_FALSE(s_.blnHmiOutputForced[5]);
  EXPECT_TRUE(s_.blnHmiOutputChanged[5]);
  EXPECT_FALSE(s_.blnHmiOutputChanged[4]);
  // A short click on the Push B key X10: press and release within one cycle
  // send both, the release after the press.
  ASSERT_TRUE(InputPress(*ed, s_, 8));
  ASSERT_TRUE(InputRelease(*ed, s_, 8));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  const QStringList forces = ForceCommands();
  EXPECT_EQ(forces, (QStringList{QStringLiteral("770008"), QStringLiteral("760008")}));
  // A click on output Y5, which is on now: 77 for bit 517; on the off Y6:
  // 76 for bit 518.
  ASSERT_TRUE(OutputClick(*ed, s_, 5));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Requests().first().code, QStringLiteral("77"));
  EXPECT_EQ(Requests().first().data.left(4), QByteArray("0205"));
  // The sent force shows as the output's force mark.
  EXPECT_TRUE(s_.blnHmiOutputForced[5]);
  s_.blnHmiOutputOn[6] = false;
  ASSERT_TRUE(OutputClick(*ed, s_, 6));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  EXPECT_EQ(Requests().first().code, QStringLiteral("76"));
  EXPECT_EQ(Requests().first().data.left(4), QByteArray("0206"));
  EXPECT_TRUE(StopSimulation(*ed, s_));
}

TEST_P(IoPanelLinkTest, ForceDialogPulseAlwaysFinishes) {
  T().intHmiInputCount = 8;
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(PostInputForce(*ed, 0, ForceDialogAction(3)));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  // A key press during the pulse waits behind it.
  ASSERT_TRUE(InputPress(*ed, s_, 1));
  clock.Advance(501);
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  const QStringList forces = ForceCommands();
  EXPECT_EQ(forces, (QStringList{QStringLiteral("760000"), QStringLiteral("770000"), QStringLiteral("730000"),
                                 QStringLiteral("760001")}));
  EXPECT_TRUE(StopSimulation(*ed, s_));
}

TEST_P(IoPanelLinkTest, StopDiscardsThePanelsPendingCommands) {
  T().intHmiInputCount = 8;
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, ForceBitNumber(QStringLiteral("M"), 5), QStringLiteral("M5")));
  ASSERT_TRUE(InputPress(*ed, s_, 2));
  EXPECT_TRUE(StopSimulation(*ed, s_));
  // A later cycle (the next start's) sends the monitor's own command only.
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  const QStringList forces = ForceCommands();
  EXPECT_EQ(forces, QStringList{QStringLiteral("760405")});
  EXPECT_TRUE(StopSimulation(*ed, s_));
}

TEST_P(IoPanelLinkTest, FailedReadStopsAndLeavesTheForcesToClear) {
  T().intHmiInputCount = 8;
  T().intHmiOutputCount = 8;
  ASSERT_EQ(Start(), StartResult::Started);
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  ASSERT_TRUE(sim.ResetLog());
  bool failed = false;
  EXPECT_FALSE(Tick(&failed));
  EXPECT_TRUE(failed);
  EXPECT_FALSE(SimHmiRunning(*ed));
  EXPECT_TRUE(s_.blnForcesLeft);
  EXPECT_TRUE(Writes().isEmpty());
  EXPECT_EQ(sim.Peek(2304, 1), QByteArray("\xFF", 1));
  // Once the link answers, the stop releases them.
  ASSERT_TRUE(sim.ClearFaults());
  EXPECT_TRUE(StopSimulation(*ed, s_));
  EXPECT_FALSE(s_.blnForcesLeft);
  EXPECT_EQ(sim.Peek(2304, 1), QByteArray("\x00", 1));
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(IoPanelLinkTest, SuspendFlagStopsTheNextCycleWithoutWriting) {
  T().intHmiInputCount = 8;
  ASSERT_EQ(Start(), StartResult::Started);
  ed->tools.blnHmiSimulating = false;  // what a suspend does
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_FALSE(Tick());
  EXPECT_FALSE(ed->monitor.blnSimHmiRunning);
  EXPECT_TRUE(Codes().isEmpty());
}

TEST_P(IoPanelLinkTest, BesideTheRunningMonitorTheFirstTickOnlyMarks) {
  T().intHmiInputCount = 8;
  T().intHmiOutputCount = 0;
  ASSERT_EQ(Start(), StartResult::Started);
  ed->monitorRun.blnMonitorRunning = true;
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x02", 1)));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(s_.blnInMonitorList);
  EXPECT_TRUE(Codes().isEmpty());
  EXPECT_FALSE(s_.blnHmiInputOn[1]);
  EXPECT_EQ(ed->monitor.intNeedToComm[2305], -1);
  // The monitor's step reads the marked bytes; the panel's next tick takes
  // the lamps from the image and sends nothing itself.
  MonitorStep(*ed, *port, QStringLiteral("00"));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(Codes().isEmpty());
  EXPECT_TRUE(s_.blnHmiInputOn[1]);
  // The monitor ends: the panel reads by itself again.
  ed->monitorRun.blnMonitorRunning = false;
  ASSERT_TRUE(Tick());
  EXPECT_FALSE(s_.blnInMonitorList);
  EXPECT_EQ(Codes(), QStringList{QStringLiteral("50")});
  EXPECT_TRUE(StopSimulation(*ed, s_));
}

INSTANTIATE_TEST_SUITE_P(Lines, IoPanelLinkTest, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
