// The plcsim program as the editor meets it: started through the fixture on
// a pseudo-terminal or a loopback port, frames built by the link library
// sent over the line, replies checked byte for byte, faults scripted through
// the control channel.
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "tools/plcsim/fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "plcsim_sim_test";
    static char* argv[] = {name, nullptr};
    app_ = new QCoreApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QCoreApplication* app_ = nullptr;
};
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The computer's end of the pseudo-terminal, raw.
class PtyEnd {
 public:
  ~PtyEnd() { Close(); }
  bool Open(const QString& path) {
    Close();
    fd_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return false;
    termios t{};
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
    tcflush(fd_, TCIOFLUSH);
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool Write(const QByteArray& bytes) { return ::write(fd_, bytes.constData(), size_t(bytes.size())) == bytes.size(); }
  // Reads until want bytes are in or the time is up.
  QByteArray Read(int want, int timeoutMs) {
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (out.size() < want) {
      const int left = timeoutMs - int(t.elapsed());
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, left) <= 0) break;
      if (p.revents & (POLLHUP | POLLERR)) {
        hungUp_ = true;
        break;
      }
      char buf[1024];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) {
        hungUp_ = true;
        break;
      }
      out.append(buf, n);
    }
    return out;
  }
  // Everything that arrives within the time.
  QByteArray ReadFor(int ms) { return Read(1 << 20, ms); }
  // Exactly want bytes, taking none of those behind them; fewer when the
  // time runs out first.
  QByteArray Take(int want, int timeoutMs) {
    QByteArray out;
    while (out.size() < want) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0 || (p.revents & (POLLHUP | POLLERR))) break;
      char buf[1024];
      const ssize_t n = ::read(fd_, buf, std::min(sizeof buf, size_t(want - out.size())));
      if (n <= 0) break;
      out.append(buf, n);
    }
    return out;
  }
  bool HungUp() const { return hungUp_; }

 private:
  int fd_ = -1;
  bool hungUp_ = false;
};

QByteArray WithParity(const QByteArray& text) {
  QByteArray bytes;
  AddSoftParity(text, bytes, true);
  return bytes;
}

QByteArray Stripped(QByteArray bytes) {
  for (auto& b : bytes) b = char(static_cast<uint8_t>(b) & 0x7F);
  return bytes;
}

QByteArray Frame(const char* code, const QByteArray& data = QByteArray(), const char* station = "00") {
  return BuildCommandFrame(station, code, data);
}

// Bytes as the wire log shows them.
QString HexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    ASSERT_TRUE(pty.Open(sim.PtyPath())) << sim.PtyPath().toStdString();
  }
  // One exchange as the editor makes it: software parity both ways.
  QByteArray Exchange(const QByteArray& frame, int expected, int timeoutMs = 5000) {
    EXPECT_TRUE(pty.Write(WithParity(frame)));
    return Stripped(pty.Read(expected, timeoutMs));
  }
  // Waits until plcsim has heard n requests with the code.
  bool Heard(const QString& code, int n) {
    return WaitUntil([&] { return sim.Count(code) >= n; });
  }
  // Waits until plcsim has taken in every byte written to the line and has
  // nothing left to send.
  bool Quiet() {
    return WaitUntil([&] { return sim.LineQuiet(); });
  }
  // Sends a request and waits until plcsim has heard it: true when nothing
  // went back for it and nothing is on its way.
  bool Unanswered(const QByteArray& frame) {
    const QString code = QString::fromLatin1(frame.mid(3, 2));
    const int heard = sim.Count(code);
    const int sent = Sent();
    return pty.Write(WithParity(frame)) && Heard(code, heard + 1) && sim.LineQuiet() && Sent() == sent;
  }
  // The pieces plcsim sent since the last ResetLog.
  int Sent() { return int(sim.Wire().filter(QRegularExpression(QStringLiteral("^>"))).size()); }
  // Polls the control channel; the guard only ends a hang.
  static bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer guard(10000);
    while (!done()) {
      if (guard.hasExpired()) return false;
      QThread::msleep(5);
    }
    return true;
  }
  plcsim::Fixture sim;
  PtyEnd pty;
};

}  // namespace

TEST_F(SimTest, StatusRequestByteForByte) {
  // The request of the worked example, with software parity on the wire.
  const QByteArray request = Frame("03");
  EXPECT_EQ(request, QByteArray::fromHex("0230303033034336"));
  EXPECT_EQ(WithParity(request), QByteArray::fromHex("8230303033" "03C336"));
  ASSERT_TRUE(sim.Set("rtc", "0") && sim.Set("port2", "0") && sim.Set("databank", "0") && sim.Set("running", "1"));
  ASSERT_TRUE(pty.Write(WithParity(request)));
  const QByteArray raw = pty.Read(14, 5000);
  EXPECT_EQ(raw, WithParity(QByteArray::fromHex("0630303033303030303031034537")));
  EXPECT_EQ(Stripped(raw), QByteArray::fromHex("0630303033303030303031034537"));
  EXPECT_EQ(sim.Count("03"), 1);
  ASSERT_EQ(sim.Frames(1).size(), 1);
  EXPECT_EQ(sim.Frames(1).first(), QByteArray::fromHex("8230303033" "03C336"));
  // Without software parity the answer comes as plain text.
  ASSERT_TRUE(pty.Write(request));
  EXPECT_EQ(pty.Read(14, 5000), QByteArray::fromHex("0630303033303030303031034537"));
}

TEST_F(SimTest, ReadsAndWritesOfMemory) {
  // 60 writes raw bytes, 50 reads them; the control channel sees the same.
  QByteArray reply = Exchange(Frame("60", "1C00" "03" "ABCDEF"), 10);
  EXPECT_EQ(reply, BuildReplyFrame("00", "60", ""));
  EXPECT_EQ(sim.Peek(7168, 3), QByteArray::fromHex("ABCDEF"));
  ASSERT_TRUE(sim.Poke(7400, QByteArray::fromHex("0102")));
  reply = Exchange(Frame("50", "1CE8" "02"), 14);
  EXPECT_EQ(reply, BuildReplyFrame("00", "50", "0102"));
  EXPECT_EQ(CheckReplyFrame(reply, "00", "50", ReplyLength("50", 2)), 0);
  // 51 and 61 carry the values low byte first.
  reply = Exchange(Frame("51", "1CE8" "02"), 14);
  EXPECT_EQ(reply, BuildReplyFrame("00", "51", "0201"));
  reply = Exchange(Frame("61", "1CE8" "02" "3412"), 10);
  EXPECT_EQ(reply, BuildReplyFrame("00", "61", ""));
  EXPECT_EQ(sim.Peek(7400, 2), QByteArray::fromHex("1234"));
  // A range past the end of memory is refused.
  reply = Exchange(Frame("50", "5BFF" "02"), 10);
  EXPECT_EQ(reply, BuildErrorReply("00", "50", "30"));
}

TEST_F(SimTest, RunAndStop) {
  EXPECT_EQ(Exchange(Frame("01"), 10), BuildReplyFrame("00", "01", ""));
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_EQ(Exchange(Frame("03"), 14), BuildReplyFrame("00", "03", "04C1"));
  EXPECT_EQ(Exchange(Frame("32"), 10), BuildErrorReply("00", "32", "26"));
  EXPECT_EQ(Exchange(Frame("02"), 10), BuildReplyFrame("00", "02", ""));
  EXPECT_EQ(sim.Get("running"), "0");
  EXPECT_EQ(Exchange(Frame("32"), 10), BuildReplyFrame("00", "32", ""));
}

TEST_F(SimTest, ClockCountsWeekdaysFromSundayAsOne) {
  ASSERT_TRUE(sim.Set("clockfrozen", "1"));
  // Saturday 1 March 2025 is weekday 7 on the wire, both ways.
  EXPECT_EQ(Exchange(Frame("21", "07E90301100000" "7"), 10), BuildReplyFrame("00", "21", ""));
  EXPECT_EQ(sim.Get("clock"), "2025-03-01T16:00:00 7");
  EXPECT_EQ(Exchange(Frame("20"), 25), BuildReplyFrame("00", "20", "07E90301100000" "7"));
  // Without a weekday of its own, Sunday 2 March is 1; 0 and 8 are no days.
  ASSERT_TRUE(sim.Set("clock", "2025-03-02T08:00:00"));
  EXPECT_TRUE(sim.Get("clock").endsWith(" 1"));
  EXPECT_NE(Exchange(Frame("21", "07E90302080000" "0"), 10), BuildReplyFrame("00", "21", ""));
  EXPECT_NE(Exchange(Frame("21", "07E90302080000" "8"), 10), BuildReplyFrame("00", "21", ""));
}

TEST_F(SimTest, PasswordRefusal) {
  ASSERT_TRUE(sim.Set("password", "abc"));
  ASSERT_TRUE(sim.Set("pwlock", "1"));
  EXPECT_EQ(sim.Get("password"), "set=1 locked=1");
  EXPECT_EQ(Exchange(Frame("03"), 14), BuildReplyFrame("00", "03", "04CC"));
  EXPECT_EQ(Exchange(Frame("31", "0000"), 10), BuildErrorReply("00", "31", "16"));  // an error reply is 10 bytes
  EXPECT_EQ(Exchange(Frame("80", "abd     "), 10), BuildErrorReply("00", "80", "23"));
  EXPECT_EQ(Exchange(Frame("80", "abc     "), 10), BuildReplyFrame("00", "80", ""));
  EXPECT_EQ(Exchange(Frame("31", "0000"), 266), BuildReplyFrame("00", "31", QByteArray(256, 'F')));
  // A new password through the link; the control channel checks it without showing it.
  EXPECT_EQ(Exchange(Frame("81", "new pw  "), 10), BuildReplyFrame("00", "81", ""));
  EXPECT_EQ(sim.Value("check password new pw"), "1");
  EXPECT_EQ(sim.Value("check password abc"), "0");
}

TEST_F(SimTest, ErrorStatusFaultMatchesTheWorkedExample) {
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("error:12 cmd=03"));
  const QByteArray reply = Exchange(Frame("03"), 10);
  EXPECT_EQ(reply, QByteArray("\x06" "000312\x03" "29"));
  EXPECT_EQ(CheckReplyFrame(reply, "00", "03", 14), 128);
  // Those ten bytes are all that went back.
  ASSERT_TRUE(Quiet());
  EXPECT_EQ(sim.Wire().mid(1), QStringList({">" + HexOf(WithParity(reply))}));
}

TEST_F(SimTest, DamagedRepliesGiveEachLinkErrorCode) {
  struct Case {
    const char* fault;
    int code;
  } cases[] = {
      {"badack", 4}, {"badstation", 8}, {"badcmd", 16}, {"badetx", 32},
      {"badsum", 64}, {"short", 2}, {"long:3", 2}, {"badparity", 0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Fault(QStringLiteral("%1 cmd=03 times=1").arg(QLatin1String(c.fault)))) << c.fault;
    ASSERT_TRUE(sim.ResetLog());
    ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
    // The damaged reply is one piece; its size says how much to read.
    ASSERT_TRUE(Heard("03", 1)) << c.fault;
    ASSERT_TRUE(Quiet()) << c.fault;
    const QStringList wire = sim.Wire();
    ASSERT_EQ(wire.size(), 2) << c.fault;
    const QByteArray raw = pty.Read(int(wire[1].size() - 1) / 2, 2000);
    EXPECT_EQ(HexOf(raw), wire[1].mid(1)) << c.fault;
    EXPECT_EQ(CheckReplyFrame(Stripped(raw), "00", "03", 14), c.code) << c.fault;
    if (QByteArray(c.fault) == "badparity") {
      EXPECT_NE(raw, WithParity(BuildReplyFrame("00", "03", "04C0")));
    }
    // The rule was for one request only.
    EXPECT_EQ(CheckReplyFrame(Exchange(Frame("03"), 14), "00", "03", 14), 0) << c.fault;
  }
}

// Quiet says nothing more is coming; settled also waits until the computer
// has read what came. An answer written and not yet read keeps the line
// unsettled, however long it lies there.
TEST_F(SimTest, SettledOnlyOnceTheAnswerIsRead) {
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  ASSERT_TRUE(Heard("03", 1));
  ASSERT_TRUE(Quiet());
  EXPECT_FALSE(sim.LineSettled());
  EXPECT_EQ(Stripped(pty.Read(14, 5000)), BuildReplyFrame("00", "03", "04C0"));
  EXPECT_TRUE(sim.LineSettled());
  // Half read: still unsettled.
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  ASSERT_TRUE(Heard("03", 2));
  ASSERT_TRUE(Quiet());
  EXPECT_EQ(pty.Take(7, 5000).size(), 7);
  EXPECT_FALSE(sim.LineSettled());
  EXPECT_EQ(pty.Take(7, 5000).size(), 7);
  EXPECT_TRUE(sim.LineSettled());
}

TEST_F(SimTest, SilenceNoReplyAndCounts) {
  ASSERT_TRUE(sim.Fault("silent cmd=03 times=3"));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Unanswered(Frame("03"))) << i;
  EXPECT_EQ(Exchange(Frame("03"), 14).size(), 14);
  EXPECT_EQ(sim.Count("03"), 4);
  // A lost reply: the write is done, the answer never comes.
  ASSERT_TRUE(sim.Fault("noreply cmd=60"));
  EXPECT_TRUE(Unanswered(Frame("60", "1C00" "01" "5A")));
  EXPECT_EQ(sim.Peek(7168, 1), QByteArray::fromHex("5A"));
  // A silent request is not carried out.
  ASSERT_TRUE(sim.Fault("silent cmd=01"));
  EXPECT_TRUE(Unanswered(Frame("01")));
  EXPECT_EQ(sim.Get("running"), "0");
}

TEST_F(SimTest, FaultsByAddress) {
  ASSERT_TRUE(sim.Fault("silent cmd=50 addr=100-110"));
  EXPECT_EQ(Exchange(Frame("50", "0000" "02"), 14).size(), 14);
  EXPECT_TRUE(Unanswered(Frame("50", "0069" "01")));  // 105
  EXPECT_TRUE(Unanswered(Frame("50", "005F" "06")));  // 95..100
  EXPECT_EQ(Exchange(Frame("50", "006F" "01"), 12).size(), 12);        // 111
  // A sector number works the same way.
  ASSERT_TRUE(sim.Fault("error:13 cmd=30 addr=3"));
  EXPECT_EQ(Exchange(Frame("30", "0002" + QByteArray(256, '0')), 10), BuildReplyFrame("00", "30", ""));
  EXPECT_EQ(Exchange(Frame("30", "0003" + QByteArray(256, '0')), 10), BuildErrorReply("00", "30", "13"));
}

// The faults that time a reply: the bytes arrive whole and in order, and
// plcsim's record of the pieces it sent shows how each one was held.
TEST_F(SimTest, SplitDelayAndTrickle) {
  const QByteArray good = WithParity(BuildReplyFrame("00", "03", "04C0"));
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("split:5:300 cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  const QByteArray first = pty.Take(5, 5000);
  EXPECT_EQ(first, good.left(5));
  EXPECT_EQ(first + pty.Read(9, 5000), good);
  EXPECT_EQ(sim.Timing(), QStringList({"5:0:0", "9:300:0"}));
  EXPECT_EQ(sim.Wire().mid(1), QStringList({">" + HexOf(good.left(5)), ">" + HexOf(good.mid(5))}));

  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("delay:400 cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  EXPECT_EQ(pty.Read(14, 2000), good);
  EXPECT_EQ(sim.Timing(), QStringList({"14:400:0"}));

  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("trickle:50 cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  const QByteArray head = pty.Read(1, 5000);
  EXPECT_GE(head.size(), 1);
  EXPECT_EQ(head + pty.Read(14 - int(head.size()), 3000), good);
  // One byte at a time, 50 ms apart: fourteen pieces.
  QStringList pieces({"1:0:0"});
  QStringList wire({QStringLiteral("<") + HexOf(WithParity(Frame("03")))});
  for (int i = 0; i < good.size(); ++i) {
    if (i > 0) pieces << QStringLiteral("1:50:0");
    wire << ">" + HexOf(good.mid(i, 1));
  }
  EXPECT_EQ(sim.Timing(), pieces);
  EXPECT_EQ(sim.Wire(), wire);
}

TEST_F(SimTest, LateReplyArrivesDuringTheNextRequest) {
  ASSERT_TRUE(sim.Fault("late cmd=03 times=1"));
  EXPECT_TRUE(Unanswered(Frame("03")));
  // The held reply comes as soon as the next request is in, before its own.
  const QByteArray both = Exchange(Frame("03"), 28);
  EXPECT_EQ(both, BuildReplyFrame("00", "03", "04C0") + BuildReplyFrame("00", "03", "04C0"));
  EXPECT_EQ(CheckReplyFrame(both, "00", "03", 14), 2);
}

// A reply script plays one step per request: the first reply is held until
// two more requests are in, the second (damaged) waits behind it, the third
// comes with noise ahead of it. A held reply leaves the line quiet.
TEST_F(SimTest, ReplyScriptStepsByRequest) {
  ASSERT_TRUE(sim.Fault("script cmd=03 replies=late:2,badsum,noise:3"));
  const QByteArray good = BuildReplyFrame("00", "03", "04C0");
  QByteArray damaged = good;
  damaged[damaged.size() - 1] = damaged.at(damaged.size() - 1) == '0' ? '1' : '0';
  EXPECT_TRUE(Unanswered(Frame("03")));
  EXPECT_TRUE(Unanswered(Frame("03")));  // waits behind the held reply
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  const QByteArray all = Stripped(pty.Read(14 + 14 + 3 + 14, 5000));
  ASSERT_EQ(all.size(), 14 + 14 + 3 + 14);
  EXPECT_EQ(all.left(28), good + damaged);
  EXPECT_EQ(all.right(14), good);
  EXPECT_EQ(all.indexOf(char(kACK), 28), 31);  // the noise holds no ACK
  // Spent after its three steps.
  EXPECT_EQ(Exchange(Frame("03"), 14), good);
  EXPECT_TRUE(Quiet());
}

// A reply held for a number of settled readings ("late:N:Q") comes at the
// Q-th reading even when no further request does: a test clock gated on a
// settled line sees it at most Q steps late.
TEST_F(SimTest, AReplyHeldForSettledReadingsComesAtTheLastOne) {
  ASSERT_TRUE(sim.Fault("script cmd=03 replies=late:5:3"));
  EXPECT_TRUE(Unanswered(Frame("03")));
  EXPECT_TRUE(sim.LineSettled());
  EXPECT_TRUE(sim.LineSettled());
  // The third reading releases it: on its way, the line is not settled.
  EXPECT_FALSE(sim.LineSettled());
  EXPECT_EQ(Stripped(pty.Read(14, 5000)), BuildReplyFrame("00", "03", "04C0"));
  EXPECT_TRUE(Quiet());
}

// A lagging PLC goes on hearing while a reply is timed: both requests are
// in before the first reply goes out, and the replies keep their order. The
// wire log shows both directions as they went.
TEST_F(SimTest, LaggedRepliesAreTimedFromTheirRequest) {
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("lag:1500:1800 cmd=03 times=2"));
  const QByteArray request = WithParity(Frame("03"));
  ASSERT_TRUE(pty.Write(request + request));
  const QByteArray reply = WithParity(BuildReplyFrame("00", "03", "04C0"));
  EXPECT_EQ(pty.Read(28, 8000), reply + reply);
  const QString in = QStringLiteral("<") + QString::fromLatin1(request.toHex().toUpper());
  const QString out = QStringLiteral(">") + QString::fromLatin1(reply.toHex().toUpper());
  EXPECT_EQ(sim.Wire(), QStringList({in, in, out, out}));
  EXPECT_EQ(sim.Timing(), QStringList({"14:1500:0", "14:1800:0"}));
}

TEST_F(SimTest, MaxedRepliesAreSoundFramesOfFDigits) {
  ASSERT_TRUE(sim.Fault("maxed cmd=03 times=1"));
  const QByteArray reply = Exchange(Frame("03"), 14);
  EXPECT_EQ(reply, BuildReplyFrame("00", "03", "FFFF"));
  EXPECT_EQ(CheckReplyFrame(reply, "00", "03", 14), 0);
  // The rule was for one request only.
  EXPECT_EQ(Exchange(Frame("03"), 14), BuildReplyFrame("00", "03", "04C0"));
}

TEST_F(SimTest, FloodStallAndClear) {
  ASSERT_TRUE(sim.Fault("flood:100 cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  const QByteArray flood = pty.Read(114, 5000);
  ASSERT_EQ(flood.size(), 114);
  EXPECT_EQ(Stripped(flood.right(14)), BuildReplyFrame("00", "03", "04C0"));
  EXPECT_EQ(CheckReplyFrame(Stripped(flood), "00", "03", 14), 2);

  ASSERT_TRUE(sim.Fault("stall cmd=03"));
  EXPECT_TRUE(Unanswered(Frame("03")));  // the request that starts the stall
  const int sent = Sent();
  ASSERT_TRUE(pty.Write(WithParity(Frame("02"))));
  ASSERT_TRUE(Quiet());
  EXPECT_EQ(sim.Count("02"), 0);  // everything goes unheard
  EXPECT_EQ(Sent(), sent);
  ASSERT_TRUE(sim.ClearFaults());
  EXPECT_EQ(Exchange(Frame("02"), 10), BuildReplyFrame("00", "02", ""));

  ASSERT_TRUE(sim.Fault("stall:300 cmd=03 times=1"));
  EXPECT_TRUE(Unanswered(Frame("03")));
  // Once the stall has run out the PLC answers again; each try waits for
  // the answer, the count only guards against a hang.
  bool answered = false;
  for (int i = 0; i < 50 && !answered; ++i) answered = Exchange(Frame("03"), 14, 200).size() == 14;
  EXPECT_TRUE(answered);
}

// A babbling PLC: instead of the reply, noise in chunks that goes on and
// on; none of it starts a reply. A clear ends it, and the PLC answers again.
TEST_F(SimTest, BabbleIsNoiseWithoutEndUntilCleared) {
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("babble:60000:5 cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  const QByteArray noise = Stripped(pty.Take(320, 5000));  // ten chunks
  ASSERT_EQ(noise.size(), 320);
  EXPECT_FALSE(noise.contains(char(0x02)));
  EXPECT_FALSE(noise.contains(char(0x06)));
  EXPECT_NE(noise.left(32), noise.mid(32, 32));  // not one chunk over and over

  ASSERT_TRUE(sim.ClearFaults());
  // Once the line is quiet nothing more comes; what was on its way before
  // the clear is read away, as many bytes as plcsim sent. The count only
  // guards against a line that never goes quiet.
  qsizetype got = noise.size();
  for (int reads = 0; !sim.LineQuiet(); ++reads) {
    ASSERT_LT(reads, 100) << "the noise goes on after the clear";
    got += pty.ReadFor(20).size();
  }
  qsizetype sent = 0;
  for (const QString& entry : sim.Wire())
    if (entry.startsWith(u'>')) sent += (entry.size() - 1) / 2;
  ASSERT_GE(sent, got);
  EXPECT_EQ(got + pty.Read(int(sent - got), 5000).size(), sent);
  EXPECT_EQ(Exchange(Frame("02"), 10), BuildReplyFrame("00", "02", ""));
}

// Two programs have the pseudo-terminal open (one that sets no exclusive
// flag, or one allowed past it). The first one's close leaves the line with
// the second: plcsim says nothing and leaves the second's exclusive flag
// set. Only the last close says "closed" and clears the flag.
TEST(SimOpeners, TheLineIsClosedOnlyWhenTheLastProgramLetsGoOfIt) {
  plcsim::Fixture sim;
  ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
  const QByteArray path = sim.PtyPath().toLocal8Bit();
  const int first = ::open(path.constData(), O_RDWR | O_NOCTTY);
  ASSERT_GE(first, 0);
  ASSERT_TRUE(sim.WaitForEvent(QStringLiteral("EVENT opened"), 0));
  const int second = ::open(path.constData(), O_RDWR | O_NOCTTY);
  ASSERT_GE(second, 0);
  ASSERT_EQ(::ioctl(second, TIOCEXCL), 0);
  const int seen = int(sim.Events().size());
  ::close(first);
  // The close is heard before the second answer of the control channel.
  ASSERT_TRUE(sim.Ok(QStringLiteral("ping")));
  ASSERT_TRUE(sim.Ok(QStringLiteral("ping")));
  int exclusive = 0;
  ASSERT_EQ(::ioctl(second, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  EXPECT_FALSE(sim.Events().mid(seen).contains(QStringLiteral("EVENT closed")));
  ::close(second);
  ASSERT_TRUE(sim.WaitForEvent(QStringLiteral("EVENT closed"), seen));
  EXPECT_EQ(sim.Events().mid(seen).count(QStringLiteral("EVENT closed")), 1);
  // Free again: the next program opens it.
  const int next = ::open(path.constData(), O_RDWR | O_NOCTTY);
  EXPECT_GE(next, 0);
  if (next >= 0) ::close(next);
}

TEST_F(SimTest, DroppedLineComesBackUnderANewName) {
  const QString before = sim.PtyPath();
  const int seen = int(sim.Events().size());
  ASSERT_TRUE(sim.Fault("drop cmd=03 times=1"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  // plcsim prints the new line's name once it has hung up the old one.
  ASSERT_TRUE(sim.WaitForNewPty(seen));
  // The old line reports its hang-up at once (the time only guards a hang).
  EXPECT_TRUE(pty.Read(1, 5000).isEmpty());
  EXPECT_TRUE(pty.HungUp());
  EXPECT_NE(sim.PtyPath(), before);
  EXPECT_TRUE(sim.Events().contains(QStringLiteral("EVENT dropped")));
  ASSERT_TRUE(pty.Open(sim.PtyPath()));
  EXPECT_EQ(Exchange(Frame("03"), 14).size(), 14);
  // The same through the fixture.
  const QString second = sim.PtyPath();
  ASSERT_TRUE(sim.Drop());
  EXPECT_NE(sim.PtyPath(), second);
}

TEST_F(SimTest, ParityModes) {
  // Software parity with one byte's bit 7 wrong: the PLC reports a parity error.
  QByteArray bad = WithParity(Frame("03"));
  bad[1] = char(bad.at(1) ^ 0x80);
  ASSERT_TRUE(pty.Write(bad));
  EXPECT_EQ(Stripped(pty.Read(10, 5000)), BuildErrorReply("00", "03", "14"));
  // Plain mode ignores bit 7 and answers without parity.
  ASSERT_TRUE(sim.Set("parity", "plain"));
  ASSERT_TRUE(pty.Write(bad));
  EXPECT_EQ(pty.Read(14, 5000), BuildReplyFrame("00", "03", "04C0"));
  // Soft mode answers with parity even to a plain request.
  ASSERT_TRUE(sim.Set("parity", "soft"));
  ASSERT_TRUE(pty.Write(WithParity(Frame("03"))));
  EXPECT_EQ(pty.Read(14, 5000), WithParity(BuildReplyFrame("00", "03", "04C0")));
}

TEST_F(SimTest, NoiseAndBrokenFramesAreSkipped) {
  // Garbage, then a frame cut short by the next STX, then a good frame.
  ASSERT_TRUE(sim.ResetLog());
  QByteArray bytes = QByteArray("xyz\x01\x15") + Frame("03").left(4) + Frame("03");
  ASSERT_TRUE(pty.Write(WithParity(bytes)));
  EXPECT_EQ(Stripped(pty.Read(14, 5000)), BuildReplyFrame("00", "03", "04C0"));
  ASSERT_TRUE(Quiet());
  EXPECT_EQ(Sent(), 1);
  // A frame for another station is heard and not answered.
  ASSERT_TRUE(pty.Write(WithParity(Frame("03", "", "01"))));
  ASSERT_TRUE(WaitUntil([&] { return sim.Wire().size() == 3; }));
  EXPECT_TRUE(sim.LineQuiet());
  EXPECT_EQ(Sent(), 1);
  EXPECT_EQ(sim.Count(), 1);
}

TEST_F(SimTest, ControlChannelErrors) {
  EXPECT_TRUE(sim.Command("bogus").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("peek 23551 2").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("poke 0 XYZ").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("fault bogus").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("set station 123").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("sector 950").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("load /nonexistent/state.json").startsWith(QLatin1String("ERR")));
  EXPECT_TRUE(sim.Command("modem state").startsWith(QLatin1String("ERR")));
  EXPECT_EQ(sim.Value("ping"), "pong");
  EXPECT_TRUE(sim.Value("info").contains(QStringLiteral("pty=") + sim.PtyPath()));
}

TEST(SimLines, TcpListening) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpListen;
  o.station = "0A";
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_NE(sim.Port(), 0);
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), sim.Port());
  ASSERT_TRUE(s.waitForConnected(2000));
  s.write(Frame("03", "", "0A"));
  QByteArray reply;
  while (reply.size() < 14 && s.waitForReadyRead(5000)) reply += s.readAll();
  EXPECT_EQ(reply, BuildReplyFrame("0A", "03", "04C0"));
  // A split reply goes in two pieces, the second 200 ms after the first.
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("split:4:200 cmd=03 times=1"));
  s.write(Frame("03", "", "0A"));
  QByteArray split;
  while (split.size() < 14 && s.waitForReadyRead(5000)) split += s.readAll();
  EXPECT_EQ(split.left(4), BuildReplyFrame("0A", "03", "04C0").left(4));
  EXPECT_EQ(split.mid(4), BuildReplyFrame("0A", "03", "04C0").mid(4));
  EXPECT_EQ(sim.Timing(), QStringList({"4:0:0", "10:200:0"}));
  // A dropped line closes the connection.
  ASSERT_TRUE(sim.Fault("drop cmd=03 times=1"));
  s.write(Frame("03", "", "0A"));
  if (s.state() == QAbstractSocket::ConnectedState) s.waitForDisconnected(2000);
  EXPECT_EQ(s.state(), QAbstractSocket::UnconnectedState);
}

TEST(SimLines, Udp) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::Udp;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  QUdpSocket s;
  ASSERT_TRUE(s.bind(QHostAddress::LocalHost, 0));
  s.writeDatagram(Frame("50", "1602" "02"), QHostAddress::LocalHost, sim.Port());
  ASSERT_TRUE(s.waitForReadyRead(2000));
  const QNetworkDatagram d = s.receiveDatagram();
  EXPECT_EQ(d.data(), BuildReplyFrame("00", "50", "5E88"));  // 24 x 1000 + 200
}

TEST(SimLines, UdpAnnouncesItselfToAWaitingPeer) {
  QUdpSocket s;
  ASSERT_TRUE(s.bind(QHostAddress::LocalHost, 0));
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::Udp;
  o.extraArgs << "--udp-peer" << QStringLiteral("127.0.0.1:%1").arg(s.localPort());
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(s.waitForReadyRead(3000));
  const QNetworkDatagram hello = s.receiveDatagram();
  EXPECT_EQ(hello.data(), QByteArray("PLCSIM\r\n"));
  s.writeDatagram(Frame("03"), hello.senderAddress(), quint16(hello.senderPort()));
  ASSERT_TRUE(s.waitForReadyRead(2000));
  EXPECT_EQ(s.receiveDatagram().data(), BuildReplyFrame("00", "03", "04C0"));
}

TEST(SimLines, ListeningLineRefusesStrangers) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpListen;
  o.extraArgs << "--allow" << "10.1.2.3";
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), sim.Port());
  ASSERT_TRUE(s.waitForConnected(2000));
  s.write(Frame("03"));
  if (s.state() == QAbstractSocket::ConnectedState) s.waitForDisconnected(2000);
  EXPECT_EQ(s.state(), QAbstractSocket::UnconnectedState);
  EXPECT_TRUE(s.readAll().isEmpty());
  EXPECT_EQ(sim.Count(), 0);
}

TEST(SimLines, ControlSocketAndWireTime) {
  const QString name = QStringLiteral("plcsim-test-%1").arg(QCoreApplication::applicationPid());
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.extraArgs << "--control" << name << "--wire-baud" << "1200";
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  QLocalSocket c;
  c.connectToServer(name);
  ASSERT_TRUE(c.waitForConnected(2000));
  c.write("set running 1\nget status\n");
  QByteArray answers;
  while (answers.count('\n') < 2 && c.waitForReadyRead(2000)) answers += c.readAll();
  EXPECT_EQ(answers, QByteArray("OK\nOK 04C1\n"));
  // 14 bytes of 10 bits at 1200 baud take 117 ms on the wire: the reply
  // goes out that much after its request.
  ASSERT_TRUE(sim.ResetLog());
  PtyEnd line;
  ASSERT_TRUE(line.Open(sim.PtyPath()));
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_EQ(line.Read(14, 2000).size(), 14);
  EXPECT_EQ(sim.Timing(), QStringList({"14:0:117"}));
  // Each piece of a split reply takes its own wire time on top of its pause.
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("split:5:300 cmd=03 times=1"));
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_EQ(line.Read(14, 5000).size(), 14);
  EXPECT_EQ(sim.Timing(), QStringList({"5:0:42", "9:300:75"}));
}

TEST(SimLines, TcpConnectingOut) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpConnect;
  o.connectTo = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(server.waitForNewConnection(3000));
  QTcpSocket* s = server.nextPendingConnection();
  ASSERT_NE(s, nullptr);
  s->write(Frame("03"));
  QByteArray reply;
  while (reply.size() < 14 && s->waitForReadyRead(5000)) reply += s->readAll();
  EXPECT_EQ(reply, BuildReplyFrame("00", "03", "04C0"));
}

TEST(SimModem, DialTalkEscapeAndHangUp) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.modem = true;
  o.extraArgs << "--modem-dial-ms" << "100" << "--modem-guard-ms" << "200";
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  PtyEnd line;
  ASSERT_TRUE(line.Open(sim.PtyPath()));

  // Each answer read whole: as many bytes as it has, no more are waited for.
  auto answered = [&line](const QByteArray& want) -> ::testing::AssertionResult {
    const QByteArray got = line.Read(int(want.size()), 2000);
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.toHex(' ').toStdString() << ", want "
                                         << want.toHex(' ').toStdString();
  };

  // In command mode a PLC frame is only echoed back, never answered.
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_TRUE(answered(Frame("03")));
  ASSERT_TRUE(line.Write("\r"));
  EXPECT_TRUE(answered("\r"));  // not a command: no answer
  EXPECT_TRUE(sim.LineQuiet());
  EXPECT_EQ(sim.Count(), 0);

  ASSERT_TRUE(line.Write("AT\r"));
  EXPECT_TRUE(answered("AT\r\r\nOK\r\n"));
  ASSERT_TRUE(line.Write("AT &F E0 V1 &D0\r"));
  EXPECT_TRUE(answered("AT &F E0 V1 &D0\r\r\nOK\r\n"));  // the echo stops after this line
  ASSERT_TRUE(line.Write("AT\r"));
  EXPECT_TRUE(answered("\r\nOK\r\n"));
  ASSERT_TRUE(line.Write("ATY\r"));
  EXPECT_TRUE(answered("\r\nERROR\r\n"));

  ASSERT_TRUE(line.Write("atdt 5551234\r"));
  EXPECT_TRUE(answered("\r\nCONNECT 9600\r\n"));
  EXPECT_EQ(sim.Value("modem state"), "data");
  EXPECT_EQ(sim.Value("modem dialed"), "5551234");
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_EQ(Stripped(line.Read(14, 5000)), BuildReplyFrame("00", "03", "04C0"));

  // "+++" and the guard time: back to commands with the call held.
  ASSERT_TRUE(line.Write("+++"));
  EXPECT_TRUE(answered("\r\nOK\r\n"));
  EXPECT_EQ(sim.Value("modem state"), "online-command");
  ASSERT_TRUE(line.Write("ATO\r"));
  EXPECT_TRUE(answered("\r\nCONNECT\r\n"));
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_EQ(Stripped(line.Read(14, 5000)), BuildReplyFrame("00", "03", "04C0"));
  ASSERT_TRUE(line.Write("+++"));
  EXPECT_TRUE(answered("\r\nOK\r\n"));
  ASSERT_TRUE(line.Write("ath0\r"));
  EXPECT_TRUE(answered("\r\nOK\r\n"));
  EXPECT_EQ(sim.Value("modem state"), "command");

  // A busy line, then a dropped call.
  ASSERT_TRUE(sim.Ok("modem answer BUSY"));
  ASSERT_TRUE(line.Write("ATD1\r"));
  EXPECT_TRUE(answered("\r\nBUSY\r\n"));
  ASSERT_TRUE(sim.Ok("modem answer CONNECT 19200"));
  ASSERT_TRUE(line.Write("ATD1\r"));
  EXPECT_TRUE(answered("\r\nCONNECT 19200\r\n"));
  ASSERT_TRUE(sim.Fault("drop cmd=03 times=1"));
  ASSERT_TRUE(line.Write(WithParity(Frame("03"))));
  EXPECT_TRUE(answered("\r\nNO CARRIER\r\n"));
  EXPECT_EQ(sim.Value("modem state"), "command");
}

TEST(SimState, SaveLoadAndDamagedFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plc.json");
  {
    plcsim::Fixture sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    ASSERT_TRUE(sim.Poke(7168, QByteArray::fromHex("CAFE")));
    ASSERT_TRUE(sim.SetSector(949, QByteArray(4, '\0')));
    ASSERT_TRUE(sim.Set("station", "2B"));
    ASSERT_TRUE(sim.Ok("save " + path));
  }
  {
    plcsim::Fixture sim;
    plcsim::Fixture::Options o;
    o.station = "2B";
    o.extraArgs << "--state" << path;
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    EXPECT_EQ(sim.Peek(7168, 2), QByteArray::fromHex("CAFE"));
    EXPECT_EQ(sim.Sector(949).left(5), QByteArray::fromHex("00000000FF"));
    EXPECT_EQ(sim.Get("station"), "2B");
  }
  QFile f(dir.filePath("bad.json"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("{\"format\": \"plcsim-state-1\", \"station\": 1}");
  f.close();
  QProcess p;
  p.start(plcsim::Fixture::ExecutablePath(), {"--state", f.fileName(), "--exit-on-eof"});
  ASSERT_TRUE(p.waitForFinished(5000));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_TRUE(p.readAllStandardError().contains("not loaded"));
}

TEST_F(SimTest, SequenceKeepsEveryRequestInOrderWithItsAddress) {
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_EQ(Exchange(Frame("03"), 14).left(1), QByteArray(1, kACK));
  EXPECT_EQ(Exchange(Frame("50", "1602" "02"), 14).left(1), QByteArray(1, kACK));
  EXPECT_EQ(Exchange(Frame("30", "03B5" + QByteArray(256, 'F')), 10), BuildReplyFrame("00", "30", ""));
  EXPECT_EQ(Exchange(Frame("23", "0002" + QByteArray(256, '0')), 10), BuildReplyFrame("00", "23", ""));
  EXPECT_EQ(Exchange(Frame("08", "E"), 10), BuildReplyFrame("00", "08", ""));
  // A request for another station is heard but is not the PLC's; the
  // status request after it is answered once the line has taken both.
  ASSERT_TRUE(pty.Write(WithParity(Frame("03", QByteArray(), "07"))));
  EXPECT_EQ(Exchange(Frame("03"), 14).left(1), QByteArray(1, kACK));
  EXPECT_EQ(sim.Sequence(), QStringList({"03", "50:5634", "30:949", "23:2", "08", "03"}));
  EXPECT_EQ(sim.Get("units"), "14");
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(sim.Sequence().isEmpty());
}

// The program's start: the usage text lists every option with the value it
// takes, and a wrong value ends the start with a message that names it,
// before the program says it is ready.
TEST(SimOptions, UsageListsEveryOption) {
  QProcess p;
  p.start(plcsim::Fixture::ExecutablePath(), {QStringLiteral("--help")});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  const QString usage = QString::fromLocal8Bit(p.readAllStandardOutput());
  for (const char* option :
       {"--pty ", "--modem ", "--tcp-listen <addr>", "--tcp-connect <addr>", "--udp <addr>", "--udp-peer <addr>",
        "--allow <hosts>", "--station <hex>", "--parity <mode>", "--model <n>", "--version <n>", "--mem-code <n>",
        "--mempack ", "--no-rtc ", "--no-port2 ", "--no-databank ", "--running ", "--code3rd <digits>",
        "--state <file>", "--save-on-exit <file>", "--fault <rule>", "--control <name>", "--exit-on-eof ",
        "--wire-baud <baud>", "--modem-dial-ms <ms>", "--modem-guard-ms <ms>", "--modem-answer <text>", "--verbose "})
    EXPECT_TRUE(usage.contains(QLatin1String(option))) << option;
  EXPECT_TRUE(usage.contains(QLatin1String("Connect out to a computer that listens (HOST:PORT).")));
}

TEST(SimOptions, WrongValuesEndTheStartWithAMessage) {
  struct Case {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--station", "1"}, "plcsim: --station takes two hex digits"},
      {{"--station", "GG"}, "plcsim: --station takes two hex digits"},
      {{"--model", "66"}, "plcsim: bad --model"},
      {{"--version", "x"}, "plcsim: bad --version"},
      {{"--mem-code", "-1"}, "plcsim: bad --mem-code"},
      {{"--wire-baud", "10000001"}, "plcsim: bad --wire-baud"},
      {{"--code3rd", "1234"}, "plcsim: bad --code3rd"},
      {{"--parity", "odd"}, "plcsim: --parity is auto, soft or plain"},
      {{"--fault", "nonsense"}, "plcsim: bad --fault \"nonsense\": unknown fault kind: nonsense"},
      {{"--allow", "not-an-address", "--tcp-listen", "0"}, "plcsim: bad --allow address: not-an-address"},
      {{"--tcp-listen", "x:y"}, "plcsim: bad --tcp-listen"},
      {{"--tcp-connect", "5000"}, "plcsim: bad --tcp-connect (HOST:PORT)"},
      {{"--udp", "0", "--udp-peer", "5000"}, "plcsim: bad --udp-peer (HOST:PORT)"},
      {{"--modem", "--modem-dial-ms", "600001"}, "plcsim: bad --modem-dial-ms"},
      {{"--state", "/nonexistent/plcsim-state.json"}, "plcsim: state file /nonexistent/plcsim-state.json not loaded: "},
  };
  for (const Case& c : cases) {
    QProcess p;
    p.start(plcsim::Fixture::ExecutablePath(), QStringList{QStringLiteral("--exit-on-eof")} + c.args);
    ASSERT_TRUE(p.waitForStarted(10000)) << c.message;
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000)) << c.message;
    EXPECT_EQ(p.exitCode(), 2) << c.message;
    EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QLatin1String(c.message))) << c.message;
    EXPECT_FALSE(p.readAllStandardOutput().contains("READY")) << c.message;
  }
}
