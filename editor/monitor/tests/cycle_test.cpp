// The monitor cycle against the simulated PLC over a pseudo-terminal and
// over TCP: the start of monitor mode and its commands, the block reads,
// the pending writes with the ON pulse on the manual clock, the queue of
// writes, the refusals, and the stop on a link error.
#include <functional>

#include "editor/comm/commstate.h"
#include "editor/comm/ops.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/tests/forwardingport.h"
#include "editor/comm/tests/liveblocks.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorsetup.h"
#include "editor/monitor/monitorviewhub.h"
#include "editor/monitor/settingdialogs.h"
#include "editor/monitor/tests/monitorlink.h"
#include "platform/tests/steppingclock.h"
#include "tools/plcsim/wiregolden.h"

namespace {

using montest::Heard;
using montest::LineKind;
using montest::MonitorLinkTest;

class CycleTest : public MonitorLinkTest {
 protected:
  // Row 0: a B contact of X0 and the coil Y5; row 1: an A contact of Y5 and
  // OUT T5 K100; row 2: a D10 compare and MOV D0 D100.
  void Program() {
    PutContact(*ed, 0, 0, 'B', QStringLiteral("X0"));
    PutOutput(*ed, 0, 'O', QStringLiteral("Y5"), QString());
    PutContact(*ed, 0, 1, 'A', QStringLiteral("Y5"));
    PutOutput(*ed, 1, 'O', QStringLiteral("T5"), QStringLiteral("K100"));
    PutOutput(*ed, 2, 'U', QString(), QStringLiteral("MOV D0 D100"));
    ed->ladder.intLadderLength = 3;
    int16_t first = 0;
    Show_VisualObject_InForm(*ed, first);
  }
  // One monitor step over a PLC whose values move on: it ends without an
  // error and every block shows its own bytes of one reply.
  void LiveStep(const LiveBlocks& live, LinkPort& channel) {
    ed->link.bytPlcImage.assign(size_t(kPlcImageBytes), 0);
    MonitorStep(*ed, channel, QStringLiteral("00"));
    EXPECT_FALSE(ed->monitorRun.blnMonitorAbort);
    const QString wrong = live.Wrong(*ed);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
  }
  bool Start() {
    MonitorSetupForm form;
    MonitorSetupLoad(*ed, form);
    return StartMonitor(*ed, form, *port, QStringLiteral("00"));
  }
};

TEST_P(CycleTest, SetupOkSendsStatusForceMapThenOneReadPerBlock) {
  Program();
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Start());
  EXPECT_TRUE(ed->monitorRun.blnMonitorRunning);
  EXPECT_TRUE(ed->monitorRun.blnMonitorLadder);
  QStringList expected{QStringLiteral("03")};
  for (int i = 0; i < 11; ++i) expected << QStringLiteral("50");
  EXPECT_EQ(Codes(), expected);
  EXPECT_TRUE(host.calls.contains(QStringLiteral("ShowToolbar:1")));
  EXPECT_EQ(host.calls.last(), QStringLiteral("StartMonitorTimer"));
  // X0 (byte 0), Y5 (byte 64), T5's coil (1920) and value (5130..5131),
  // D0 and D100 words.
  const int blocks = ReadListBlocks();
  ASSERT_GE(blocks, 5);
  ASSERT_TRUE(sim.ResetLog());
  MonitorStep(*ed, *port, QStringLiteral("00"));
  const QList<Heard> heard = Requests();
  ASSERT_EQ(heard.size(), blocks);
  for (int i = 0; i < blocks; ++i) {
    const typMonBlock& b = ed->monitor.udtMonBlocks[size_t(i)];
    EXPECT_EQ(heard[i].code, QStringLiteral("50"));
    EXPECT_EQ(heard[i].data, QStringLiteral("%1%2").arg(b.intAddr, 4, 16, QLatin1Char('0')).arg(b.intCount, 2, 16, QLatin1Char('0')).toUpper().toLatin1());
  }
  EXPECT_FALSE(ed->monitorRun.blnMonitorAbort);
  EXPECT_TRUE(host.calls.contains(QStringLiteral("Repaint")));
}

// The bytes on the line of the start of monitoring and two monitor steps,
// both directions, against the frame logs kept beside the tests.
TEST_P(CycleTest, StartAndStepsKeepTheirBytes) {
  Program();
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x12\x34", 2)));
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(Start());
  for (int step = 0; step < 2; ++step) {
    MonitorStep(*ed, *port, QStringLiteral("00"));
    ASSERT_FALSE(ed->monitorRun.blnMonitorAbort);
  }
  const QString name = GetParam() == LineKind::Pty ? QStringLiteral("monitor_pty.wire") : QStringLiteral("monitor_tcp.wire");
  const QString diff = plcsim::CompareWithGolden(sim.Wire(), QStringLiteral(KELVO_WIRE_GOLDEN_DIR "/") + name);
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_P(CycleTest, StatusFailureChangesNothing) {
  Program();
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  EXPECT_FALSE(Start());
  EXPECT_FALSE(ed->monitorRun.blnMonitorRunning);
  EXPECT_FALSE(ed->monitorRun.blnMonitorLadder);
  EXPECT_TRUE(host.calls.isEmpty());
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(CycleTest, LiveLadderRepaint) {
  Program();
  ASSERT_TRUE(sim.Poke(64, QByteArray("\x20", 1)));             // Y5 on
  ASSERT_TRUE(sim.Poke(2368, QByteArray("\x20", 1)));           // Y5 forced
  ASSERT_TRUE(sim.Poke(1920, QByteArray("\x20", 1)));           // T5's coil driven
  ASSERT_TRUE(sim.Poke(5130, QByteArray("\x00\x2A", 2)));       // T5 = 42
  ASSERT_TRUE(Start());
  MonitorStep(*ed, *port, QStringLiteral("00"));
  const lv::LadderControls& c = ed->view.ctl;
  const auto pal = [&](int i) { return ed->start.lngColorValues[size_t(i)]; };
  // The B contact of X0 (off) conducts: its picture is the inverted one.
  EXPECT_EQ(c.imgCompType[0].picture, GetContactPictureIndex(*ed, Cell(*ed, 0, 0), QStringLiteral("Invert")));
  EXPECT_NE(GetContactPictureIndex(*ed, Cell(*ed, 0, 0), QStringLiteral("Invert")),
            GetContactPictureIndex(*ed, Cell(*ed, 0, 0), QStringLiteral("Normal")));
  // The forced Y5: the contact in the forced colours, the coil driven with
  // its forced link picture.
  EXPECT_EQ(c.lblCompNum[10].foreColor, pal(kColorDisabledForeground));
  EXPECT_EQ(c.lblCompNum[10].backColor, pal(kColorDisabledBackground));
  EXPECT_EQ(c.imgCompType[10].picture, GetContactPictureIndex(*ed, Cell(*ed, 0, 1), QStringLiteral("Invert")));
  EXPECT_EQ(c.lblCompNum_OCF[0].foreColor, pal(kColorCursorForeground));
  EXPECT_EQ(c.shapeOut[0].fillColor, pal(kColorCursorBackground));
  EXPECT_EQ(c.imgConnectType_OCF[0].picture, 33 + Out(*ed, 0).upLink + Out(*ed, 0).downLink);
  // OUT T5: the coil follows byte 1920, the value label the word at 5130.
  EXPECT_EQ(c.lblCompNum_OCF[1].foreColor, pal(kColorCursorForeground));
  EXPECT_EQ(c.lblOutTC_CV[1].caption, QStringLiteral("42"));
  EXPECT_TRUE(c.lblOutTC_CV[1].visible);
  ed->monitor.udtInstMonRows[1].lngHex = 1;
  RefreshLadderMonitorCells(*ed);
  EXPECT_EQ(c.lblOutTC_CV[1].caption, QStringLiteral("H002A"));
  // X0 on: the B contact no longer conducts.
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x01", 1)));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_EQ(c.imgCompType[0].picture, GetContactPictureIndex(*ed, Cell(*ed, 0, 0), QStringLiteral("Normal")));
  // The stop restores the normal colours.
  StopMonitorModel(*ed);
  EXPECT_EQ(c.lblCompNum[10].foreColor, pal(kColorContactCompNum));
  EXPECT_FALSE(ed->monitorRun.blnMonitorLadder);
}

TEST_P(CycleTest, ForcesSetTheImageBitOnlyWhenSent) {
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, ParseForceDevice("X3"), QStringLiteral("X3")));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_TRUE(IsForceFlagSet(*ed, 3));
  EXPECT_EQ(ed->link.bytPlcImage[2304] & 0x08, 0x08);
  EXPECT_EQ(sim.Peek(2304, 1).at(0) & 0x08, 0x08);
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::Release, 3, QStringLiteral("X3")));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_FALSE(IsForceFlagSet(*ed, 3));
  EXPECT_FALSE(ed->monitor.WritePending());
  // A failed force ends monitoring and is not marked.
  ASSERT_TRUE(sim.Fault("silent cmd=76"));
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, 4, QStringLiteral("X4")));
  ed->monitorRun.blnMonitorAbort = false;
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_FALSE(IsForceFlagSet(*ed, 4));
  EXPECT_TRUE(ed->monitorRun.blnMonitorAbort);
  EXPECT_FALSE(ed->monitor.WritePending());
  boxes.boxes.clear();
  boxes.errors.clear();
}

TEST_P(CycleTest, OnPulseRunsOnTheMonotonicClock) {
  ASSERT_TRUE(sim.ResetLog());
  const int16_t bit = ParseForceDevice("Y5");
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::Pulse, bit, QStringLiteral("Y5")));
  // A register write posted behind the pulse waits for it.
  ASSERT_TRUE(PostRegisterWrite(*ed, 7168, 2, "0064", QStringLiteral("D0")));
  EXPECT_EQ(ed->monitor.udtQueuedWrites.size(), 1u);
  const auto step = [&] { ExecPendingWrite(*ed, *port, QStringLiteral("00")); };
  step();
  EXPECT_EQ(Codes(), QStringList{QStringLiteral("76")});
  step();
  clock.Advance(500);
  step();  // exactly half a second later: still on
  EXPECT_EQ(Codes().size(), 1);
  clock.Advance(1);
  step();
  EXPECT_EQ(Codes(), (QStringList{QStringLiteral("76"), QStringLiteral("77")}));
  step();
  EXPECT_EQ(Codes(), (QStringList{QStringLiteral("76"), QStringLiteral("77"), QStringLiteral("73")}));
  EXPECT_FALSE(IsForceFlagSet(*ed, bit));
  // Then the queued register write.
  EXPECT_TRUE(ed->monitor.blnForceRegWrite);
  step();
  EXPECT_EQ(Codes().last(), QStringLiteral("60"));
  EXPECT_EQ(sim.Peek(7168, 2), QByteArray("\x00\x64", 2));
  EXPECT_FALSE(ed->monitor.WritePending());
  EXPECT_EQ(ed->monitor.udtQueuedWrites.size(), 0u);
  // Each pulse command was heard with the force bit of Y5.
  for (const Heard& h : Requests()) {
    if (h.code == QStringLiteral("60")) continue;
    EXPECT_EQ(h.data.left(4), QByteArray("0205")) << h.code.toStdString();
  }
}

// A register write waiting in the mailbox sends the bytes it was posted
// with, whatever other writes go to the PLC before its turn.
TEST_P(CycleTest, PendingRegisterWriteKeepsItsBytes) {
  ASSERT_TRUE(PostRegisterWrite(*ed, 7168, 2, "0064", QStringLiteral("D0")));
  ASSERT_TRUE(WritePlcBytes(*ed, *port, QStringLiteral("00"), 7170, "1234", 2));  // D1, from a memory editor
  ExecPendingWrite(*ed, *port, QStringLiteral("00"));
  EXPECT_EQ(sim.Peek(7168, 4), QByteArray("\x00\x64\x12\x34", 4));
  EXPECT_FALSE(ed->monitor.WritePending());
}

TEST_P(CycleTest, ReadOnlySpecialDevicesAreRefusedWhenPosted) {
  FillSpecialRelayWritable(*ed);
  // M9000 is read-only on every model; nothing is posted and a box says so.
  EXPECT_FALSE(PostForceWrite(*ed, ForceAction::On, ParseForceDevice("M9000"), QStringLiteral("M9000")));
  EXPECT_FALSE(ed->monitor.WritePending());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("M9000")));
  // Bad addresses and lengths are refused too.
  EXPECT_FALSE(PostRegisterWrite(*ed, 23551, 2, "0000", QStringLiteral("D8191")));
  EXPECT_FALSE(PostRegisterWrite(*ed, 7168, 3, "000000", QStringLiteral("D0")));
  EXPECT_FALSE(PostForceWrite(*ed, ForceAction::None, 3, QStringLiteral("X3")));
}

// The step judges its reads by their answer: a step with nothing to read
// sends nothing and goes on.
TEST_P(CycleTest, StepWithNothingToReadGoesOn) {
  Program();
  ASSERT_TRUE(Start());
  ed->monitor.udtMonBlocks[0].intCount = 0;
  ASSERT_TRUE(sim.ResetLog());
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_TRUE(Codes().isEmpty());
  EXPECT_FALSE(ed->monitorRun.blnMonitorAbort);
}

TEST_P(CycleTest, LinkErrorDuringReadsEndsMonitoring) {
  Program();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(sim.Fault("silent cmd=50"));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_TRUE(ed->monitorRun.blnMonitorAbort);
  boxes.boxes.clear();
  boxes.errors.clear();
}

// A hostile PLC during the block reads: a reply one byte every 400 ms,
// garbage before a reply, a stall and a minute of noise instead of the reply
// each end monitoring with the link's
// error, on the stepping clock; a reply held back until the repeated request
// is taken and monitoring goes on; replies whose every value is at its
// maximum are sound frames and are shown. Garbage before every reply ends
// monitoring too, unless a repeated request finds the earlier reply of the
// same request just behind its garbage, which a fast link (TCP) may bring in
// time: then that reply is taken and shown.
// The program is never touched.
TEST_P(CycleTest, HostilePlcDuringReads) {
  enum class End { Aborts, GoesOn, Either };
  struct Case {
    const char* rule;
    End end;
  } cases[] = {
      {"trickle:400 cmd=50", End::Aborts}, {"flood:4096 cmd=50", End::Either},
      {"stall cmd=50", End::Aborts},       {"late cmd=50 times=1", End::GoesOn},
      {"maxed cmd=50", End::GoesOn},       {"babble cmd=50", End::Aborts},
  };
  Program();
  const std::vector<int16_t> words = ed->prog.intProgWords;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ASSERT_TRUE(sim.ClearFaults());
    ed->monitorRun.blnMonitorAbort = false;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(sim.Fault(c.rule));
    host.calls.clear();
    {
      clktest::SteppingClock stepping(20);
      MonitorStep(*ed, *port, QStringLiteral("00"));
    }
    ASSERT_TRUE(sim.ClearFaults());
    const bool aborted = ed->monitorRun.blnMonitorAbort;
    if (c.end != End::Either) {
      EXPECT_EQ(aborted, c.end == End::Aborts);
    }
    if (!aborted) {
      EXPECT_TRUE(host.calls.contains(QStringLiteral("Repaint")));
    }
    EXPECT_EQ(ed->prog.intProgWords, words);
    boxes.boxes.clear();
    boxes.errors.clear();
  }
}

// The link channel of a running PLC whose values move on between requests:
// before each request goes out, the simulated PLC is given its next values;
// everything else passes straight to the channel underneath.
class LiveValuesPort : public ForwardingPort {
 public:
  LiveValuesPort(LinkPort& inner, std::function<void()> moveOn) : ForwardingPort(inner), moveOn_(std::move(moveOn)) {}
  bool Write(const QByteArray& bytes) override {
    moveOn_();
    return ForwardingPort::Write(bytes);
  }

 private:
  std::function<void()> moveOn_;
};

// A running PLC that is always one reply late: every reply of a block read
// comes only when the next request is in, and the values move on between
// requests, so the late reply of a block differs from the one taken for it.
// Blocks of one length, each byte holding its block's mark in the high
// nibble and the values' generation in the low one: the late reply of one
// block is never taken for the next, each block is read again after its
// time-out, a status read (whose reply no block's can be taken for) settles
// the reply still held back, and monitoring goes on with every block showing
// its own bytes.
TEST_P(CycleTest, OneReplyLatePlcNeverShowsAnotherBlocksBytes) {
  LiveBlocks live{{{7168, 0x10}, {7368, 0x20}, {7568, 0x30}, {64, 0x40}}};
  live.MoveOn(sim);
  LiveValuesPort channel(*port, [&] { live.MoveOn(sim); });
  live.Plan(*ed);
  ed->monitorRun.blnMonitorAbort = false;
  ASSERT_TRUE(sim.Fault("late cmd=50"));
  ASSERT_TRUE(sim.ResetLog());
  clktest::SteppingClock stepping(20);
  QStringList want;
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    LiveStep(live, channel);
    // Each block twice, then the status read that settles the reply the
    // PLC still holds back, before the next block is asked for.
    const QStringList twice = live.EachReadTwice();
    for (qsizetype i = 0; i < twice.size(); i += 2) want << twice[i] << twice[i + 1] << QString();
  }
  want.removeLast();  // no block follows the last one
  ASSERT_TRUE(live.poked);
  // Each block was asked for twice: its first reply came only with the
  // repeated request.
  QStringList heard;
  for (const Heard& h : Requests()) heard << QString::fromLatin1(h.data);
  EXPECT_EQ(heard, want) << heard.join(QLatin1Char(' ')).toStdString();
  ASSERT_TRUE(sim.ClearFaults());
  boxes.boxes.clear();
  boxes.errors.clear();
}

// A reply lost once, on a running PLC that otherwise answers at once: the
// block is asked for again, and before the next request one status read
// settles the reply still owed, so every later block is read once and shows
// its own bytes (without it, every block of the same length would be sent
// twice from then on, its first reply taken for the lost one).
TEST_P(CycleTest, LostReplyCostsOneRepeatAndOneStatusRead) {
  LiveBlocks live{{{7168, 0x10}, {7368, 0x20}, {7568, 0x30}, {64, 0x40}}};
  live.MoveOn(sim);
  LiveValuesPort channel(*port, [&] { live.MoveOn(sim); });
  live.Plan(*ed);
  ed->monitorRun.blnMonitorAbort = false;
  ASSERT_TRUE(sim.Fault("noreply cmd=50 times=1"));
  clktest::SteppingClock stepping(20);
  const QStringList once = [&] {
    QStringList out = live.EachReadTwice();
    for (int i = int(out.size()) - 1; i > 0; i -= 2) out.removeAt(i);
    return out;
  }();
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    ASSERT_TRUE(sim.ResetLog());
    LiveStep(live, channel);
    QStringList heard;
    for (const Heard& h : Requests()) heard << h.code + QString::fromLatin1(h.data);
    QStringList want;
    for (const QString& data : once) want << QStringLiteral("50") + data;
    if (step == 0) {
      want.insert(1, want.first());         // the lost reply's block again
      want.insert(2, QStringLiteral("03"));  // the status read that settles it
    }
    EXPECT_EQ(heard, want) << heard.join(QLatin1Char(' ')).toStdString();
  }
  ASSERT_TRUE(live.poked);
  ASSERT_TRUE(sim.ClearFaults());
  boxes.boxes.clear();
  boxes.errors.clear();
}

// Block 0000 (X0's byte, every input on) is answered 1.2 s late and its
// resend's reply is held until two more requests have come in, however
// long that takes; block 07AC (C100's coil, off) has replies of the same
// length. Block 07AC goes out only once the line has proved block 0000's
// replies answered: the status read's reply waits behind the held one and
// proves nothing, the read of D9000 after it (two bytes: a reply of one
// would look like a block's) releases both. C100's coil is never drawn ON
// from block 0000's FF, and monitoring goes on with each block's own bytes.
TEST_P(CycleTest, AHeldReplyOfTheInputsNeverDrawsACounterCoilOn) {
  PutContact(*ed, 0, 0, 'A', QStringLiteral("X0"));
  PutOutput(*ed, 0, 'O', QStringLiteral("C100"), QStringLiteral("K5"));
  ed->ladder.intLadderLength = 1;
  int16_t first = 0;
  Show_VisualObject_InForm(*ed, first);
  ASSERT_TRUE(sim.Poke(0, QByteArray("\xFF", 1)));
  ASSERT_TRUE(Start());
  const auto block = [&](int addr) {
    for (int i = 0; i < ReadListBlocks(); ++i)
      if (ed->monitor.udtMonBlocks[size_t(i)].intAddr == addr) return int(ed->monitor.udtMonBlocks[size_t(i)].intCount);
    return 0;
  };
  constexpr int kC100Coil = 0x07AC;  // 1952 + 100 / 8, bit 4
  ASSERT_GT(block(0), 0);
  ASSERT_EQ(block(kC100Coil), block(0));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("script cmd=50 addr=0 replies=delay:1200,late:2"));
  // A clock that moves about as fast as the waits' slices: the late reply
  // comes while the resend is awaited.
  clktest::SteppingClock stepping(5);
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    ed->link.bytPlcImage.assign(size_t(kPlcImageBytes), 0);
    MonitorStep(*ed, *port, QStringLiteral("00"));
    EXPECT_FALSE(ed->monitorRun.blnMonitorAbort);
    EXPECT_EQ(ed->link.bytPlcImage[kC100Coil] & 0x10, 0);
    EXPECT_EQ(ed->link.bytPlcImage[0], 0xFF);
  }
  QStringList heard;
  for (const Heard& h : Requests()) heard << h.code + QString::fromLatin1(h.data);
  // Block 0000 twice, then the status read and the read of D9000 before
  // block 07AC.
  const QString block0 = QStringLiteral("5000000%1").arg(block(0));
  EXPECT_EQ(heard.mid(0, 5), QStringList({block0, block0, QStringLiteral("03"), QStringLiteral("50160002"),
                                           QStringLiteral("5007AC0%1").arg(block(kC100Coil))}))
      << heard.join(u' ').toStdString();
  ASSERT_TRUE(sim.ClearFaults());
}

TEST_P(CycleTest, EightBitGroupForcesEachBit) {
  ed->monitor.strForceRegComp = QStringLiteral("M8");
  ed->monitor.intForceRegLen = 1;
  ASSERT_TRUE(PostForceWrite(*ed, ForceAction::On, 1, QStringLiteral("X1")));
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(SetValueOk(*ed, QStringLiteral("5"), ValueForm::Dec, port.get(), QStringLiteral("00")), SetValueResult::Written);
  EXPECT_EQ(Codes(), (QStringList{"76", "77", "76", "77", "77", "77", "77", "77"}));
  const int16_t first = ParseForceDevice("M8");
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(IsForceFlagSet(*ed, int16_t(first + i))) << i;
  // The force posted before waits untouched.
  EXPECT_EQ(ed->monitor.udtForceAction, ForceAction::On);
  // Out of 0..255: a message, nothing sent.
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(SetValueOk(*ed, QStringLiteral("256"), ValueForm::Dec, port.get(), QStringLiteral("00")), SetValueResult::StayOpen);
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_FALSE(boxes.boxes.isEmpty());
}

// The later monitor views as the cycle asks them: every call recorded.
class ViewsFake : public MonitorViews {
 public:
  QStringList calls;
  void MarkNeedToComm() override { calls << QStringLiteral("Mark"); }
  void RefreshFromImage() override { calls << QStringLiteral("Refresh"); }
  void MonitorStarted() override { calls << QStringLiteral("Start"); }
  void MonitorStopped() override { calls << QStringLiteral("Stop"); }
  void ShowListMonitor() override { calls << QStringLiteral("ShowList"); }
};

// The hub asks every window registered, in the order of the kinds, and
// each window answers from its own state.
TEST(MonitorViewHub, AsksEveryRegisteredWindowInOrder) {
  struct Client : MonitorViewClient {
    Client(QStringList& log, QString name, bool open) : log(log), name(std::move(name)), open(open) {}
    void MarkNeedToComm() override {
      if (open) log << name;
    }
    void MonitorStopped() override { log << name + QStringLiteral(" stop"); }
    QStringList& log;
    QString name;
    bool open;
  };
  QStringList log;
  Client list(log, QStringLiteral("List"), true), hmi(log, QStringLiteral("Hmi"), true),
      page(log, QStringLiteral("Page"), false);
  MonitorViewHub hub;
  hub.Register(MonitorViewHub::Kind::List, &list);
  hub.Register(MonitorViewHub::Kind::Hmi, &hmi);
  hub.Register(MonitorViewHub::Kind::Page, &page);
  hub.MarkNeedToComm();
  EXPECT_EQ(log, (QStringList{"Hmi", "List"}));
  log.clear();
  hub.Unregister(&hmi);
  hub.MonitorStopped();
  EXPECT_EQ(log, (QStringList{"Page stop", "List stop"}));
}

TEST_P(CycleTest, ListMonitorChoicesAndTheViewsMarks) {
  ViewsFake views;
  ed->roles.monitorViews = &views;
  SaveMainSetting(QStringLiteral("Settings"), QStringLiteral("ViewType"), QStringLiteral("1"));
  // Counters below and from 200, used by the program.
  PutOutput(*ed, 0, 'O', QStringLiteral("C10"), QStringLiteral("K5"));
  PutOutput(*ed, 1, 'O', QStringLiteral("C210"), QStringLiteral("K5"));
  ed->ladder.intLadderLength = 2;
  MonitorSetupForm form;
  MonitorSetupLoad(*ed, form);
  ChooseClass(*ed, form, 8);
  ASSERT_TRUE(MoveAll(*ed, form, true));
  SetClassBox(form, 8, true);
  ASSERT_TRUE(form.single);
  ASSERT_TRUE(StartMonitor(*ed, form, *port, QStringLiteral("00")));
  EXPECT_TRUE(ed->monitor.blnMonValue[1]);  // C16
  EXPECT_TRUE(ed->monitor.blnMonValue[2]);  // C32
  EXPECT_TRUE(ed->monitor.blnMonList);
  EXPECT_TRUE(views.calls.contains(QStringLiteral("ShowList")));
  EXPECT_FALSE(ed->monitor.blnMonListReset);  // single, as stored by default
  // Group next time: the stored view type changes and the list lays out afresh.
  SetViewOption(form, 2);
  ASSERT_TRUE(StartMonitor(*ed, form, *port, QStringLiteral("00")));
  EXPECT_TRUE(ed->monitor.blnMonListReset);
  ed->monitor.blnMonListReset = false;
  ASSERT_TRUE(StartMonitor(*ed, form, *port, QStringLiteral("00")));
  EXPECT_FALSE(ed->monitor.blnMonListReset);
  // The step repaints the list; the marks of the open views are asked for.
  views.calls.clear();
  ed->monitor.blnListAllLoaded = true;
  ed->monitor.blnSimHmiRunning = true;
  UpdateNeedToComm(*ed);
  EXPECT_EQ(views.calls, (QStringList{QStringLiteral("Mark")}));
  MonitorStep(*ed, *port, QStringLiteral("00"));
  EXPECT_TRUE(views.calls.contains(QStringLiteral("Refresh")));
  // Without Lamp no list window is made even with class boxes checked.
  views.calls.clear();
  SetLamp(form, false);
  ASSERT_TRUE(StartMonitor(*ed, form, *port, QStringLiteral("00")));
  EXPECT_FALSE(ed->monitor.blnMonList);
  EXPECT_FALSE(views.calls.contains(QStringLiteral("ShowList")));
  ed->roles.monitorViews = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Lines, CycleTest, ::testing::Values(LineKind::Pty, LineKind::Tcp), montest::LineName);

}  // namespace
