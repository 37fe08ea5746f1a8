// The serial transaction against the simulated PLC on a pseudo-terminal,
// and the exact bytes it puts on the line.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "protocol/seriallinkport.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/tests/pty.h"
#include "editor/comm/tests/tracemark.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/numtext.h"
#include "editor/comm/roles.h"
#include "editor/core/workstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/steppingclock.h"
#include "tools/plcsim/fixture.h"

namespace {

constexpr int kCom = 4;

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    InitCommChars(*ed);
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed->link.intCommPort = kCom;
    ASSERT_TRUE(com.setCommPort(kCom));
    ASSERT_TRUE(com.setSettings(LinkSettingsText(*ed)));
    ASSERT_TRUE(com.open()) << com.lastErrorText().toStdString();
  }
  void TearDown() override {
    com.close();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  // One transaction on the pseudo-terminal; its answer is kept in last.
  LinkReply Tx(const char* station, const char* command, int arg1 = 0, int arg2 = 0) {
    SerialLinkPort link(com);
    last = Communicate(*ed, link, QString::fromLatin1(station), QString::fromLatin1(command), arg1, arg2);
    return last;
  }
  bool Status() { return Tx(ed->link.strStNo.toLatin1().constData(), "03").ok(); }
  LinkReply last;
  // A clock that moves on only while the line is quiet: a reply the PLC
  // holds back lets the wait for it run out at once, one that comes is
  // awaited however slow the machine.
  std::unique_ptr<clktest::SteppingClock> QuietClock() {
    return clktest::QuietLineClock([this] { return sim.IsRunning() && com.isOpen() && sim.LineQuiet() && com.inBufferCount() == 0; });
  }

  std::unique_ptr<Editor> ed;
  plcsim::Fixture sim;
  serial::CommPort com;
  TraceMark trace;  // the trace lines of this test come after it
};

TEST_F(TransactionTest, GoodReply) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Set("running", "1"));
  ASSERT_TRUE(Status());
  EXPECT_EQ(last.error, 0);
  const int status = sim.Get("status").toInt(nullptr, 16);
  EXPECT_EQ(ed->comm.intPlcStatus, status);
  EXPECT_EQ(ed->comm.intPlcStatus & 1, 1);  // running
  EXPECT_EQ(ed->comm.strCommRx, BuildReplyFrame("00", "03", Hex4OfInt(int16_t(status)).toLatin1()));
  EXPECT_TRUE(ed->comm.blnRxLight);
  EXPECT_FALSE(ed->comm.blnCommBusy);
  EXPECT_EQ(sim.Count("03"), 1);
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(TransactionTest, ReadsMemoryBytes) {
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x12\x34\xFF", 3)));
  const int16_t addr = 7168, count = 3;
  SerialLinkPort link(com);
  const LinkReply reply = Communicate(*ed, link, "00", "50", addr, count);
  ASSERT_TRUE(reply.ok());
  ASSERT_EQ(reply.bytes.size(), 3u);
  EXPECT_EQ(reply.bytes[0], 0x12);
  EXPECT_EQ(reply.bytes[1], 0x34);
  EXPECT_EQ(reply.bytes[2], 0xFF);
  // A refused read answers the PLC's error and no bytes.
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("error:12 cmd=50"));
  const LinkReply refused = Communicate(*ed, link, "00", "50", addr, count);
  EXPECT_EQ(refused.error, cePlcError);
  EXPECT_TRUE(refused.bytes.empty());
  EXPECT_FALSE(refused.ok());
}

TEST_F(TransactionTest, DroppedReplyIsSentThreeTimes) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  EXPECT_FALSE(Status());
  // Each of the three waits of 1 s ran out on the injected clock after ten
  // polls of 100 ms, not after the hundreds of polls of a real second.
  EXPECT_GE(clock.Ticks(), 3 * 1000);
  EXPECT_LT(clock.Ticks(), 2 * 3 * 1000);
  EXPECT_EQ(sim.Count("03"), 3);
  EXPECT_EQ(last.error, 1);
  EXPECT_TRUE(ed->comm.strCommRx.isEmpty());
  EXPECT_TRUE(ed->link.blnCommLost);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.startsWith("No response from PLC!"));
  EXPECT_EQ(sink.boxes[0].title, "Communication Error");
  EXPECT_TRUE(com.isOpen());  // closed and opened again by the report
  EXPECT_EQ(ed->work.strStatusMsg, " ");
  EXPECT_TRUE(trace.Since().contains("Link error 1 on COM4, command 03: sent <STX>0003<ETX>C6, received \r\n"));
}

TEST_F(TransactionTest, SecretsNeverReachTheTraceOrABox) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("silent cmd=80"));
  ASSERT_TRUE(sim.Fault("silent cmd=39"));
  ed->plcSettings.strPlcPassword = "Secret12";
  ed->comm.strCode3rd = "87654321";
  EXPECT_FALSE(Tx("00", "80").ok());
  EXPECT_FALSE(Tx("00", "39", 0, 0).ok());
  const QString traced = trace.Since();
  EXPECT_TRUE(traced.contains("command 80: sent <STX>0080********<ETX>**"));
  EXPECT_TRUE(traced.contains("command 39"));
  EXPECT_FALSE(traced.contains("Secret12"));
  EXPECT_FALSE(traced.contains("87654321"));
  ASSERT_EQ(sink.boxes.size(), 2);
  for (const auto& b : sink.boxes) {
    EXPECT_FALSE(b.text.contains("Secret12"));
    EXPECT_FALSE(b.text.contains("87654321"));
  }
  // The PLC did get the password itself.
  const QList<QByteArray> frames = sim.Frames();
  bool heard = false;
  for (QByteArray f : frames) {
    for (auto& b : f) b = char(b & 0x7F);  // the parity bits off
    heard = heard || f.contains("Secret12");
  }
  EXPECT_TRUE(heard);
}

TEST_F(TransactionTest, QuietTransactionMakesOneAttemptWithoutABox) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  ed->link.blnCommQuiet = true;
  EXPECT_FALSE(Status());
  EXPECT_EQ(sim.Count("03"), 1);
  EXPECT_EQ(last.error, 1);
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_FALSE(ed->link.blnCommQuiet);
  // The next transaction is a normal one again.
  ASSERT_TRUE(sim.ClearFaults());
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(Status());
  EXPECT_EQ(sim.Count("03"), 1);
}

TEST_F(TransactionTest, BadChecksumIsRetried) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("badsum cmd=03 times=1"));
  EXPECT_TRUE(Status());
  EXPECT_EQ(sim.Count("03"), 2);
  EXPECT_EQ(last.error, 0);
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(TransactionTest, BadChecksumEveryTimeFailsWith64) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("badsum cmd=03"));
  EXPECT_FALSE(Status());
  EXPECT_EQ(sim.Count("03"), 3);
  EXPECT_EQ(last.error, 64);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "Checksum of received data is wrong!");
}

TEST_F(TransactionTest, ErrorStatusIsNotRetried) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("error:12 cmd=03"));
  EXPECT_FALSE(Status());
  EXPECT_EQ(sim.Count("03"), 1);
  EXPECT_EQ(last.error, 128);
  EXPECT_EQ(ed->comm.strPlcErrCode, "12");
  EXPECT_EQ(ed->comm.strCommRx, BuildErrorReply("00", "03", "12"));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "No such command!");
}

// The answer carries what the caller needs: the code, and a refusal's PLC
// status; a good reply to a memory read its bytes.
TEST_F(TransactionTest, TheReplyCarriesTheCodeTheStatusAndTheBytes) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  SerialLinkPort link(com);
  struct Case {
    const char* fault;  // nullptr: none
    int16_t error;
    const char* status;
    size_t bytes;
  };
  const Case cases[] = {{"error:27 cmd=50", 128, "27", 0}, {"error:18 cmd=50", 128, "18", 0}, {nullptr, 0, "", 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.ClearFaults());
    if (c.fault) {
      ASSERT_TRUE(sim.Fault(c.fault));
    }
    const LinkReply r = Communicate(*ed, link, "00", QString::fromLatin1(csMemRead), 0, 2);
    EXPECT_EQ(r.error, c.error) << c.status;
    EXPECT_EQ(r.plcStatus, QByteArray(c.status));
    EXPECT_EQ(r.bytes.size(), c.bytes) << c.status;
  }
}

TEST_F(TransactionTest, ErrorStatusOfATenCharacterCommandEndsEarly) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("error:26 cmd=01"));
  // The clock jumps past any time-out once the line is quiet and every byte
  // that came has been read; it is watched only during the transaction.
  bool watching = false;
  clktest::SteppingClock clock(clktest::kQuietLineStepMs, [&] { return watching && sim.LineQuiet() && com.inBufferCount() == 0; });
  const int64_t start = clock.TickMs();
  watching = true;
  EXPECT_FALSE(Tx("00", "01").ok());
  watching = false;
  EXPECT_LT(clock.TickMs() - start, 1000);  // complete at 10 characters, no time-out
  EXPECT_EQ(last.error, 128);
  EXPECT_EQ(ed->comm.strPlcErrCode, "26");
}

// A box of the error report lets events run; a timer that then starts a
// transaction finds the link busy.
class ReenteringSink : public msgbox::Sink {
 public:
  ReenteringSink(Editor& ed, serial::CommPort& com) : ed_(ed), com_(com) { previous_ = msgbox::SetSink(this); }
  ~ReenteringSink() override { msgbox::SetSink(previous_); }
  int Show(const msgbox::Request&) override {
    SerialLinkPort link(com_);
    const LinkReply nested = Communicate(ed_, link, QStringLiteral("00"), QStringLiteral("03"));
    nestedResult = nested.ok() ? 1 : 0;
    nestedSentNothing = nested.bytes.empty();
    ++boxes;
    return msgbox::OK;
  }
  int nestedResult = -1;
  bool nestedSentNothing = false;
  int boxes = 0;

 private:
  Editor& ed_;
  serial::CommPort& com_;
  msgbox::Sink* previous_;
};

TEST_F(TransactionTest, SecondCallWhileBusyReturnsFalse) {
  ReenteringSink sink(*ed, com);
  ASSERT_TRUE(sim.Fault("badsum cmd=03"));
  EXPECT_FALSE(Status());
  EXPECT_EQ(sink.boxes, 1);
  EXPECT_EQ(sink.nestedResult, 0);
  EXPECT_TRUE(sink.nestedSentNothing);
  EXPECT_EQ(sim.Count("03"), 3);  // the nested call sent nothing
  EXPECT_FALSE(ed->comm.blnCommBusy);
  // After the transaction the link serves again.
  ASSERT_TRUE(sim.ClearFaults());
  EXPECT_TRUE(Status());
}

TEST_F(TransactionTest, BusyFlagRefusesAtOnce) {
  ed->comm.blnCommBusy = true;
  EXPECT_FALSE(Status());
  EXPECT_EQ(sim.Count("03"), 0);
}

TEST_F(TransactionTest, ClosedPortIsReportedAndOpened) {
  msgbox::ScriptedSink sink;
  com.close();
  ed->link.blnCommQuiet = true;
  EXPECT_FALSE(Status());
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "COM Port was Closed!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_TRUE(trace.Since().contains("[ERROR] COM Port was Closed!"));
  EXPECT_TRUE(com.isOpen());
  EXPECT_TRUE(ed->link.blnCommQuiet);  // kept for the next transaction
  // While monitoring runs the port is left closed.
  com.close();
  ed->monitorRun.blnMonitorRunning = true;
  EXPECT_FALSE(Status());
  EXPECT_FALSE(com.isOpen());
}

// The PC port dialog: the user picks another port.
class PickPortDialog : public PortDialog {
 public:
  PickPortDialog(Editor& ed, int pick) : ed_(ed), pick_(pick) {}
  void ShowPortAssignment() override {
    ++shown;
    ed_.link.intCommPort = int16_t(pick_);
  }
  void FocusPortAssignment() override { ++activated; }
  int shown = 0;
  int activated = 0;

 private:
  Editor& ed_;
  int pick_;
};

TEST_F(TransactionTest, PortThatVanishedIsReplacedFromThePortDialog) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  // The PLC stays quiet three times; meanwhile COM4's device disappears,
  // so the report cannot reopen it and asks for a port: COM5 leads to the
  // same PLC.
  ASSERT_TRUE(sim.Fault("silent cmd=03 times=3"));
  serial::SetPortPath(kCom, "/nonexistent/ttyKELVO");
  serial::SetPortPath(kCom + 1, sim.PtyPath());
  ed->comm.strPortNote[kCom + 1] = " ---> P L C !";
  PickPortDialog dialog(*ed, kCom + 1);
  ed->roles.portDialog = &dialog;
  EXPECT_TRUE(Status());
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_EQ(com.commPort(), kCom + 1);
  EXPECT_TRUE(com.isOpen());
  EXPECT_EQ(sim.Count("03"), 4);  // one more attempt on the new port
  EXPECT_FALSE(ed->comm.blnPortChanged);
  EXPECT_FALSE(ed->link.blnCommLost);
  EXPECT_FALSE(ed->link.blnModem);
  EXPECT_TRUE(sink.boxes.isEmpty());  // the failure itself is not shown on this path
  serial::SetPortPath(kCom + 1, QString());
}

// A reply is taken only for the request it answers. Sector 1's first reply
// comes while its third attempt is awaited, its second right behind it with
// a bad checksum, its third only once two more requests have come in,
// however long that takes. The damaged reply is no sign that the third one
// will not come: the requests still owed keep their entries, and before
// sector 0 goes out the line must prove them answered: the status read's
// wait ends on the damaged reply, which proves nothing; a read of one byte
// of D9000 follows, which sector 1's held reply, the status read's and its
// own answer in order, and sector 1's reply is set aside instead of being
// taken as sector 0's 64 words. (The other replies come a little later, as
// on a line, not glued to the ones before them; the verdict does not depend
// on it.)
TEST_F(TransactionTest, DamagedReplyNeverLetsALateSectorPassForAnother) {
  msgbox::ScriptedSink sink;
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.SetSector(0, QByteArray(128, '\x11')));
  ASSERT_TRUE(sim.SetSector(1, QByteArray(128, '\x22')));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("script cmd=31 addr=1 replies=late:2,badsum+delay:300,late:2"));
  ASSERT_TRUE(sim.Fault("delay:300 cmd=31 addr=0"));
  ASSERT_TRUE(sim.Fault("delay:300 cmd=03"));
  SerialLinkPort link(com);
  ASSERT_TRUE(Communicate(*ed, link, "00", "31", 1, 0).ok());
  EXPECT_EQ(ed->comm.strCommRx, BuildReplyFrame("00", "31", QByteArray(256, '2')));
  const LinkReply sector0 = Communicate(*ed, link, "00", "31", 0, 0);
  EXPECT_TRUE(sector0.ok()) << sector0.error;
  EXPECT_EQ(ed->comm.strCommRx, BuildReplyFrame("00", "31", QByteArray(256, '1')));
  EXPECT_EQ(sim.Sequence(), QStringList({"31:1", "31:1", "31:1", "03", "50:5632", "31:0"}))
      << sim.Sequence().join(u' ').toStdString();
  EXPECT_TRUE(sink.boxes.isEmpty());
}

// The same rule when line noise comes ahead of a late reply: the attempt
// that ended on the noise keeps its request owed, so the late reply answers
// that entry; the resend's reply is held until two more requests have come
// in: the status read and the read of D9000 that prove it answered before
// D0 goes out, and D8's bytes are never accepted as D0's.
TEST_F(TransactionTest, NoiseAheadOfALateReplyNeverLetsD8PassForD0) {
  msgbox::ScriptedSink sink;
  const auto clock = QuietClock();
  const QByteArray d0 = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
  const QByteArray d8 = QByteArray::fromHex("8081828384858687888990919293949A");
  ASSERT_TRUE(sim.Poke(7168, d0));
  ASSERT_TRUE(sim.Poke(7184, d8));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("script cmd=50 addr=7184 replies=noise:3+late:1,late:2"));
  ASSERT_TRUE(sim.Fault("delay:300 cmd=50 addr=7168"));
  SerialLinkPort link(com);
  const auto bytes = [](const QByteArray& b) { return std::vector<uint8_t>(b.begin(), b.end()); };
  const LinkReply first = Communicate(*ed, link, "00", "50", 7184, 16);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.bytes, bytes(d8));
  const LinkReply second = Communicate(*ed, link, "00", "50", 7168, 16);
  ASSERT_TRUE(second.ok()) << second.error;
  EXPECT_EQ(second.bytes, bytes(d0));
  EXPECT_EQ(sim.Sequence(), QStringList({"50:7184", "50:7184", "03", "50:5632", "50:7168"}))
      << sim.Sequence().join(u' ').toStdString();
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(TransactionTest, NoSecondPortFailsWith256AfterOneAttempt) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Set("port2setting", "00000000000000"));
  EXPECT_FALSE(Tx("00", "13").ok());
  EXPECT_EQ(last.error, 256);
  EXPECT_EQ(sim.Count("13"), 1);
  EXPECT_EQ(ed->plcSettings.port2.strPort2Type, "0");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "The secondary COM port doesn't exist or it is malfunction!");
}

TEST_F(TransactionTest, TooLongReplyFailsWith2) {
  clktest::SteppingClock clock(100);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("long:1 cmd=01"));
  EXPECT_FALSE(Tx("00", "01").ok());
  EXPECT_EQ(last.error, 2);
  EXPECT_EQ(sim.Count("01"), 3);
}

TEST_F(TransactionTest, LongCommandsWaitLonger) {
  clktest::SteppingClock clock(500);
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("silent cmd=33"));
  ed->link.blnCommQuiet = true;
  const int64_t start = clk::TickMs();
  EXPECT_FALSE(Tx("00", "33").ok());
  const int64_t waited = clk::TickMs() - start;
  EXPECT_GE(waited, 10300);
  EXPECT_LT(waited, 13000);
}

TEST_F(TransactionTest, SplitAndTrickledRepliesAreGathered) {
  ASSERT_TRUE(sim.Fault("split cmd=03 times=1"));
  EXPECT_TRUE(Status());
  ASSERT_TRUE(sim.Fault("trickle:2 cmd=03 times=1"));
  EXPECT_TRUE(Status());
  EXPECT_EQ(sim.Count("03"), 2);
}

// A reply whose first byte comes alone, its rest only after the wait for
// it ran out (on a slow line every first byte may come alone); the resend
// is not heard. The lone byte is kept, the rest completes the reply while
// the resend waits, and the status read takes it (the request's own, as
// only it is owed): two sends, not a third after a reply without its first
// byte. The next request finds the line in order.
TEST_F(TransactionTest, AReplyWhoseFirstByteCameAloneIsCompletedByItsRest) {
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.Fault("split:1:1500 cmd=03 times=1"));
  ASSERT_TRUE(sim.Fault("silent cmd=03 times=1"));
  EXPECT_TRUE(Status()) << last.error;
  EXPECT_EQ(sim.Count("03"), 2);
  EXPECT_TRUE(sink.boxes.isEmpty());
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(Status());
  EXPECT_EQ(sim.Count("03"), 1);
}

TEST(CommTimeout, ByCommandAndLink) {
  auto ed = std::make_unique<Editor>();
  EXPECT_FLOAT_EQ(CommTimeout(*ed, "03"), 1.0f);
  for (const char* code : {"29", "32", "33", "40", "41"}) EXPECT_FLOAT_EQ(CommTimeout(*ed, code), 10.3f) << code;
  ed->comm.strModemState = "Data Mode";
  EXPECT_FLOAT_EQ(CommTimeout(*ed, "03"), 3.0f);
  EXPECT_FLOAT_EQ(CommTimeout(*ed, "32"), 10.3f);
  ed->comm.strModemState = "Command Mode";
  ed->link.intConnectType = 2;
  EXPECT_FLOAT_EQ(CommTimeout(*ed, "03"), 2.0f);
  EXPECT_FLOAT_EQ(CommTimeout(*ed, "32"), 10.3f);
}

TEST(TimerDeadline, NoMidnightWait) {
  // Just before midnight the deadline is taken at once on the monotonic clock.
  clk::ManualClock clock(QDateTime(QDate(2024, 1, 1), QTime(23, 59, 59, 500)));
  const double before = clk::Current().Seconds();
  EXPECT_DOUBLE_EQ(TimerDeadline(1.0), before + 1.0);
}

TEST(SocketLinks, GoToTheSocketTransaction) {
  auto ed = std::make_unique<Editor>();
  serial::CommPort unused;
  ed->link.intConnectType = 2;
  // No socket transport: the transaction cannot send.
  SerialLinkPort unusedLink(unused);
  EXPECT_EQ(Communicate(*ed, unusedLink, QStringLiteral("00"), QStringLiteral("03")).error, ceSocketSend);

  struct Recorder : SocketLink {
    LinkReply CommTcpip(Editor&, const QString& station, const QString& command, int16_t a1, int16_t a2,
                        const QByteArray&) override {
      calls.append(station + command + QString::number(a1) + QString::number(a2));
      return LinkReply{0, {}, {}};
    }
    QStringList calls;
  } socket;
  ed->comm.socketLink = &socket;
  int16_t a1 = 5634, a2 = 2;
  EXPECT_TRUE(blnCommunicate_OK(*ed, unused, "01", "50", a1, a2));
  EXPECT_EQ(socket.calls, QStringList{"015056342"});
}

// The bytes on the line, with the far end played by hand on a bare pty.
TEST(SerialWire, SoftParityBytesOnTheLine) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  serial::SetPortPath(kCom, pty.slavePath());
  auto ed = std::make_unique<Editor>();
  InitCommChars(*ed);
  serial::CommPort com;
  ASSERT_TRUE(com.setCommPort(kCom));
  ASSERT_TRUE(com.setSettings(LinkSettingsText(*ed)));
  ASSERT_EQ(com.settings(), "19200,N,8,1");
  ASSERT_TRUE(com.open());

  // The PLC's good reply 0001, sent with the parity bit in bit 7.
  const QByteArray reply = BuildReplyFrame("00", "03", "0001");
  QByteArray replyWire;
  AddSoftParity(reply, replyWire, true);
  bool ok = false;
  {
    // The far end answers once the request is in.
    SerialLinkPort link(com);
    int16_t a1 = 0, a2 = 0;
    // Send first, then answer: the reply waits in the driver for the poll.
    QByteArray request;
    std::thread far([&] {
      request = pty.read(8, 3000);
      pty.write(replyWire);
    });
    ok = blnCommunicate_OK(*ed, link, "00", "03", a1, a2);
    far.join();
    EXPECT_EQ(request, QByteArray("\x82\x30\x30\x30\x33\x03\xC3\x36", 8));
  }
  EXPECT_TRUE(ok);
  EXPECT_EQ(ed->comm.intPlcStatus, 1);
  EXPECT_EQ(ed->comm.strCommRx, reply);
  com.close();
  serial::SetPortPath(kCom, QString());
}

}  // namespace

namespace {

// The link side of the PLC image against the simulated PLC.
class ImageLinkTest : public TransactionTest {
 protected:
  void SetUp() override {
    TransactionTest::SetUp();
    link = std::make_unique<SerialLinkPort>(com);
  }
  std::unique_ptr<SerialLinkPort> link;
};

TEST_F(ImageLinkTest, ReadForceMapReadsEveryArea) {
  ASSERT_TRUE(sim.Poke(2304 + 1, QByteArray("\x80", 1)));  // X15 forced
  ASSERT_TRUE(sim.Poke(3296, QByteArray("\x01", 1)));      // M9000 forced
  ASSERT_TRUE(ReadForceMap(*ed, *link, "00"));
  EXPECT_EQ(sim.Count("50"), 11);
  EXPECT_TRUE(IsForceFlagSet(*ed, ParseForceDevice("X17")));
  EXPECT_TRUE(IsForceFlagSet(*ed, ParseForceDevice("M9000")));
  EXPECT_FALSE(IsForceFlagSet(*ed, ParseForceDevice("X16")));
  // The first failed read ends it.
  msgbox::ScriptedSink sink;
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("error:12 cmd=50 skip=2 times=1"));
  EXPECT_FALSE(ReadForceMap(*ed, *link, "00"));
  EXPECT_EQ(sim.Count("50"), 3);
}

TEST_F(ImageLinkTest, MonitorBlocks) {
  auto& blocks = ed->monitor.udtMonBlocks;
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x2A", 2)));  // D0 = 42
  ASSERT_TRUE(sim.Poke(128, QByteArray("\x20", 1)));       // M5
  // A list that starts with the end mark sends nothing.
  ReadMonitorBlocks(*ed, *link, "00", blocks);
  EXPECT_EQ(sim.Count("50"), 0);
  blocks[0] = {7168, 2};
  blocks[1] = {128, 1};
  ReadMonitorBlocks(*ed, *link, "00", blocks);
  EXPECT_EQ(sim.Count("50"), 2);
  EXPECT_EQ(ed->link.bytPlcImage[7169], 42);
  EXPECT_TRUE(GetImageBit(*ed, 128, 5));
  // The monitor page polls by itself: one block per pass.
  ed->monitorRun.blnMonitorPageRun = true;
  ReadMonitorBlocks(*ed, *link, "00", blocks);
  EXPECT_EQ(sim.Count("50"), 3);
}

TEST_F(ImageLinkTest, PendingWritesAndDisableAll) {
  ASSERT_TRUE(SendPendingWrite(*ed, *link, "00", {"76", ParseForceDevice("Y7"), 0, {}}));
  EXPECT_EQ(sim.Count("76"), 1);
  EXPECT_EQ(uint8_t(sim.Peek(2304 + 64, 1).at(0)) & 0x80, 0x80);  // Y7's force bit in the PLC
  ASSERT_TRUE(SendPendingWrite(*ed, *link, "00", {"60", 7168 + 2 * 10, 2, "1234"}));  // D10
  EXPECT_EQ(sim.Peek(7188, 2), QByteArray("\x12\x34", 2));
  EXPECT_TRUE(SendPendingWrite(*ed, *link, "00", {"78", ParseForceDevice("Y7"), 0, {}}));
  EXPECT_EQ(sim.Count("78"), 0);

  PlcDisableAll(*ed, *link, "00");
  EXPECT_EQ(sim.Count("74"), 1);
  for (int b = 0; b < 8192; b += 97) EXPECT_TRUE(IsForceFlagSet(*ed, int16_t(b))) << b;
  PlcEnableAll(*ed, *link, "00");
  EXPECT_EQ(sim.Count("75"), 1);
  for (int b = 0; b < 8192; b += 97) EXPECT_FALSE(IsForceFlagSet(*ed, int16_t(b))) << b;
  // A refused "EnableAll" leaves the map as it was.
  msgbox::ScriptedSink sink;
  PlcDisableAll(*ed, *link, "00");
  ASSERT_TRUE(sim.Fault("error:26 cmd=75"));
  PlcEnableAll(*ed, *link, "00");
  EXPECT_TRUE(IsForceFlagSet(*ed, 100));
}

}  // namespace
