// The class commPlcCB as its clients use it: created through the class
// registry, talking to the simulated PLC on pseudo-terminals mapped to COM
// numbers, with a receiver of Advise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <iterator>
#include <memory>
#include <random>

#include "editor/comm/tests/pty.h"
#include "plcaccess/halvard.h"
#include "plcaccess/tests/halvard_fixture.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/readonlyfolder.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/steppingclock.h"
#include "plcaccess/cbports.h"
#include "tools/plcsim/fixture.h"
#include "tools/plcsim/wiregolden.h"

using halvardtest::AdviseCall;
using halvardtest::Receiver;
using halvardtest::WaitFor;

struct MovingBlocks;

namespace {

const QString kLibrary = QStringLiteral(HALVARD_LIBRARY);

// A created object and its early-bound interface.
struct Client {
  std::shared_ptr<com::IDispatch> object;
  _commPlcCB* plc = nullptr;
};

Client Create() {
  Client c;
  QString error;
  c.object = com::CreateObject(QString::fromLatin1(halvard::kProgId), &error);
  EXPECT_TRUE(c.object) << error.toStdString();
  if (c.object) c.plc = static_cast<_commPlcCB*>(c.object->QueryInterface(QString::fromLatin1(halvard::kIid)));
  EXPECT_NE(c.plc, nullptr);
  if (c.plc) c.plc->put_blnShowMsgBox(false);
  return c;
}

// The data fields of the requests of one command the simulated PLC heard.
QList<QByteArray> DataOf(plcsim::Fixture& sim, const QByteArray& command) {
  QList<QByteArray> out;
  for (const QByteArray& raw : sim.Frames()) {
    const QByteArray f = halvardtest::Plain(raw);
    if (f.size() >= 8 && f.mid(3, 2) == command) out.append(f.mid(5, f.size() - 8));
  }
  return out;
}

struct LateCase;

class CommPlcCBTest : public ::testing::Test {
 protected:
  void ExpectLateRepliesStay(const LateCase& c);
  void SetUp() override {
    halvardtest::App();
    QString error;
    ASSERT_TRUE(com::RegisterServer(kLibrary, false, &error)) << error.toStdString();
    plcsim::Fixture::Options o;
    o.station = QStringLiteral("01");
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    serial::SetPortPath(2, sim.PtyPath());
    client = Create();
    ASSERT_NE(client.plc, nullptr);
  }
  // Connects station 1 on COM2 and watches D0 with key 77.
  int32_t ConnectAndWatchD0(Receiver& receiver) {
    const int32_t h = plc().Connect(2, 1);
    EXPECT_EQ(h, 8208);
    EXPECT_TRUE(plc().RegAdivse(h, QStringLiteral("test"), &receiver, true));
    EXPECT_TRUE(plc().AddItem(h, 77, 7168, 2));
    return h;
  }
  // Waits until the poller has read the watched bytes n more times.
  bool WaitForPolls(int n) {
    const int start = sim.Count(QStringLiteral("51"));
    return WaitFor([&] { return sim.Count(QStringLiteral("51")) >= start + n; });
  }
  // Pokes the first values of the moving blocks, connects station 1 on COM2
  // and watches every block's words with the receiver (each word its own
  // address as key): the handle, 0 when a step failed.
  int32_t WatchMovingBlocks(MovingBlocks& blocks, Receiver& receiver);
  _commPlcCB& plc() { return *client.plc; }
  // A clock that jumps a poll time-out ahead whenever the line is settled
  // (quiet, and every answer read by Halvard), so that a request that gets no
  // answer is given up without real waiting, and one that got it never is.
  // A finer step keeps the quiet spans between the poller's sends as short
  // as on a real line, where a reply held until later requests comes within
  // the lateness a PLC shows.
  std::unique_ptr<clktest::SteppingClock> QuietClock(int64_t stepMs = halvard::kPollReplyTimeoutMs) {
    return clktest::QuietLineClock([this] { return sim.LineSettled(); }, stepMs);
  }

  plcsim::Fixture sim;
  Client client;
};

TEST(HalvardRegistry, RegisteredByTheToolAndCreatedByProgIdOrClsid) {
  halvardtest::App();
  QProcess comreg;
  comreg.start(QStringLiteral(COMREG_PROGRAM), {QStringLiteral("-s"), kLibrary});
  ASSERT_TRUE(comreg.waitForFinished(30000));
  EXPECT_EQ(comreg.exitCode(), 0) << comreg.readAllStandardError().toStdString();
  EXPECT_TRUE(com::SameId(com::ClsidOfProgId(QStringLiteral("Halvard.commPlcCB")), QString::fromLatin1(halvard::kClsid)));
  EXPECT_FALSE(com::LibraryOfClsid(QString::fromLatin1(halvard::kClsid)).isEmpty());

  for (const char* name : {halvard::kProgId, halvard::kClsid}) {
    QString error;
    std::shared_ptr<com::IDispatch> object = com::CreateObject(QString::fromLatin1(name), &error);
    ASSERT_TRUE(object) << error.toStdString();
    EXPECT_NE(object->QueryInterface(QString::fromLatin1(halvard::kIid).toLower()), nullptr);
    EXPECT_EQ(object->QueryInterface(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), nullptr);
    EXPECT_EQ(object->GetIDOfName(QStringLiteral("regadivse")), halvard::dispRegAdivse);
    EXPECT_EQ(object->GetIDOfName(QStringLiteral("Advise")), com::kDispIdUnknown);
  }

  comreg.start(QStringLiteral(COMREG_PROGRAM), {QStringLiteral("-u"), QStringLiteral("-s"), kLibrary});
  ASSERT_TRUE(comreg.waitForFinished(30000));
  EXPECT_EQ(comreg.exitCode(), 0);
  EXPECT_TRUE(com::ClsidOfProgId(QStringLiteral("Halvard.commPlcCB")).isEmpty());
  QString error;
  EXPECT_FALSE(com::CreateObject(QStringLiteral("Halvard.commPlcCB"), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("not registered")));

  // A path that is no library is refused and leaves the registry alone.
  comreg.start(QStringLiteral(COMREG_PROGRAM), {QStringLiteral("/nonexistent/libnothing.so")});
  ASSERT_TRUE(comreg.waitForFinished(30000));
  EXPECT_EQ(comreg.exitCode(), 1);
}

// A class registry that cannot be written (a read-only settings folder, a
// settings folder that cannot be made in a read-only folder, a file where
// the folder should be): comreg says why, naming the folder in the way,
// fails, and claims no registration.
TEST(HalvardRegistry, ARegistryThatCannotBeWrittenIsSaidAndFails) {
  halvardtest::App();
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  const QString readOnly = base.filePath(QStringLiteral("ro"));
  ASSERT_TRUE(QDir().mkpath(readOnly + QStringLiteral("/kelvo")));
  const QString noFolder = base.filePath(QStringLiteral("rohome"));
  ASSERT_TRUE(QDir().mkpath(noFolder));
  const QString blocked = base.filePath(QStringLiteral("file"));
  {
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ReadOnlyFolder guard(readOnly + QStringLiteral("/kelvo"));
  ReadOnlyFolder home(noFolder);
  const struct {
    const char* what;
    QString configHome;
    const ReadOnlyFolder* made;  // the read-only folder the case needs
    QStringList reasons;         // the reason, a folder and the system's words
  } cases[] = {
      {"a read-only settings folder", readOnly, &guard, {}},
      {"a settings folder that cannot be made", noFolder, &home,
       {noFolder + QStringLiteral("/kelvo: Permission denied"), noFolder + QStringLiteral("/kelvo: Operation not permitted")}},
      {"a file where the folder should be", blocked, nullptr, {blocked + QStringLiteral(": Not a directory")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.made && c.made->Writable()) {
      std::printf("the folder cannot be made read-only here: case skipped\n");
      continue;
    }
    QProcess comreg;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), c.configHome);
    comreg.setProcessEnvironment(env);
    comreg.start(QStringLiteral(COMREG_PROGRAM), {kLibrary});
    ASSERT_TRUE(comreg.waitForFinished(30000));
    EXPECT_EQ(comreg.exitCode(), 1);
    EXPECT_EQ(comreg.readAllStandardOutput(), QByteArray());
    const QString said = QString::fromLocal8Bit(comreg.readAllStandardError()).trimmed();
    const QString head = QStringLiteral("comreg: The class registry cannot be written: ");
    EXPECT_TRUE(said.startsWith(head + c.configHome)) << said.toStdString();
    if (!c.reasons.isEmpty()) {
      EXPECT_TRUE(c.reasons.contains(said.mid(head.size()))) << said.toStdString();
    }
  }
  EXPECT_FALSE(QFileInfo::exists(noFolder + QStringLiteral("/kelvo")));
}

TEST_F(CommPlcCBTest, ConnectGivesHandlesAndSlots) {
  EXPECT_EQ(plc().Connect(2, 1), 8208);
  EXPECT_EQ(sim.Count(QStringLiteral("51")), 1);  // the probe of D9001
  EXPECT_EQ(DataOf(sim, "51").value(0), QByteArray("160202"));
  // A further station on the open port takes the next slot without a probe.
  EXPECT_EQ(plc().Connect(2, 1), 8209);
  EXPECT_EQ(sim.Count(QStringLiteral("51")), 1);
  // A freed slot is taken again; the port stays open while a slot is used.
  EXPECT_TRUE(plc().Disconnect(8208));
  int32_t value = 0;
  EXPECT_TRUE(plc().GetItem(8209, 7168, 2, value));
  EXPECT_EQ(plc().Connect(2, 1), 8208);
  EXPECT_TRUE(plc().Disconnect(8208));
  EXPECT_TRUE(plc().Disconnect(8209));
  // The last station gone, the port is closed.
  EXPECT_FALSE(plc().GetItem(8209, 7168, 2, value));
  EXPECT_FALSE(plc().Disconnect(100));
}

// A port holds 16 stations: the 17th is refused with a message that names
// it and its port, and once a station leaves, it gets the freed slot.
TEST_F(CommPlcCBTest, ASeventeenthStationOnOnePortIsNamedWhenRefused) {
  const auto clock = QuietClock();
  std::vector<int32_t> handles;
  for (int16_t station = 1; station <= 16; ++station) {
    const int32_t h = plc().Connect(2, station);
    ASSERT_NE(h, 0) << station << ": " << plc().get_strErrMsg().toStdString();
    handles.push_back(h);
  }
  EXPECT_EQ(plc().Connect(2, 17), 0);
  EXPECT_EQ(plc().get_strErrMsg(), QStringLiteral("No room for another station on this COM Port (16 at most)!(COM 2, SN 17)"));
  EXPECT_EQ(plc().Connect(2, 0), 0);
  EXPECT_EQ(plc().get_strErrMsg(), QStringLiteral("No room for another station on this COM Port (16 at most)!(COM 2, SN 0)"));
  EXPECT_TRUE(plc().Disconnect(handles[3]));
  EXPECT_NE(plc().Connect(2, 17), 0) << plc().get_strErrMsg().toStdString();
  EXPECT_TRUE(plc().get_strErrMsg().isEmpty());
}

TEST_F(CommPlcCBTest, ConnectFailuresAreReported) {
  const auto clock = QuietClock();
  struct Case {
    int16_t port;
    int16_t station;
    QString text;
  };
  serial::SetPortPath(5, QStringLiteral("/nonexistent/tty"));
  // A port another program holds.
  TestPty line;
  ASSERT_TRUE(line.ok());
  serial::SetPortPath(6, line.slavePath());
  serial::CommPort holder;
  ASSERT_TRUE(holder.setCommPort(6));
  ASSERT_TRUE(holder.open()) << holder.lastErrorText().toStdString();
  const Case cases[] = {
      {0, 1, QStringLiteral("COM Port doesn't open or COM Port is 1~16!")},
      {17, 1, QStringLiteral("COM Port doesn't open or COM Port is 1~16!")},
      // The cause between the text and the port's number.
      {5, 1, QStringLiteral("Open COM Port fail! /nonexistent/tty: No such file or directory (COM 5)")},
      {6, 1, QStringLiteral("Open COM Port fail! ") + line.slavePath() + QStringLiteral(": Device or resource busy (COM 6)")},
      {2, 7, QStringLiteral("No the Station Number!(SN 7)")},
      {2, 300, QStringLiteral("No the Station Number!(SN 300)")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plc().Connect(c.port, c.station), 0) << c.port << " " << c.station;
    EXPECT_EQ(plc().get_strErrMsg(), c.text);
  }
  // The failed probe closed the port again: the next Connect probes anew.
  const int probes = sim.Count(QStringLiteral("51"));
  EXPECT_EQ(plc().Connect(2, 1), 8208);
  EXPECT_EQ(sim.Count(QStringLiteral("51")), probes + 1);
  EXPECT_TRUE(plc().get_strErrMsg().isEmpty());
}

TEST_F(CommPlcCBTest, ErrorsShowAMessageBoxWhileAsked) {
  msgbox::ScriptedSink boxes;
  plc().put_blnShowMsgBox(true);
  EXPECT_EQ(plc().Connect(17, 1), 0);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("COM Port doesn't open or COM Port is 1~16!"));
  EXPECT_EQ(boxes.boxes[0].style, 48);
  EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("Halvard"));
  EXPECT_TRUE(plc().get_strErrMsg().isEmpty());
}

TEST_F(CommPlcCBTest, ItemMembersCheckTheHandleAndTheAddress) {
  const int32_t h = plc().Connect(2, 1);
  ASSERT_EQ(h, 8208);
  Receiver receiver;
  struct Case {
    std::function<bool()> call;
    QString text;
  };
  const Case cases[] = {
      {[&] { return plc().AddItem(100, 1, 7168, 2); }, QStringLiteral("COM Port doesn't open or COM Port is 1~16!")},
      {[&] { return plc().AddItem(3 * 4096 + 16, 1, 7168, 2); }, QStringLiteral("Connect() first!")},
      {[&] { return plc().AddItem(h + 16, 1, 7168, 2); }, QStringLiteral("No the Station Number!")},
      {[&] { return plc().AddItem(h + 5, 1, 7168, 2); }, QStringLiteral("No the Station Number!")},
      {[&] { return plc().RemoveItem(h + 16, 7168, 2); }, QStringLiteral("No the Station Number!")},
      {[&] { return plc().RegAdivse(h + 16, QString(), &receiver, true); }, QStringLiteral("No the Station Number!")},
      {[&] { return plc().AddItem(h, 1, -1, 1); }, QStringLiteral("Invalid device address!")},
      {[&] { return plc().AddItem(h, 1, 23551, 2); }, QStringLiteral("Invalid device address!")},
      {[&] { return plc().AddItem(h, 1, 8192, 1, true); }, QStringLiteral("Invalid device address!")},
      {[&] { return plc().SetItem(h, 7168, 3, 1); }, QStringLiteral("Invalid device address!")},
      {[&] { int32_t v = 0; return plc().GetItem(h, 23552, 1, v); }, QStringLiteral("Invalid device address!")},
      {[&] { return plc().SetItem(3 * 4096 + 16, 7168, 2, 1); }, QStringLiteral("Connect() first!")},
  };
  const int requests = sim.Count();
  for (const Case& c : cases) {
    EXPECT_FALSE(c.call()) << c.text.toStdString();
    EXPECT_EQ(plc().get_strErrMsg(), c.text);
  }
  EXPECT_EQ(sim.Count(), requests);
  // A good member clears the last text.
  EXPECT_TRUE(plc().AddItem(h, 1, 7168, 2));
  EXPECT_TRUE(plc().get_strErrMsg().isEmpty());
}

TEST_F(CommPlcCBTest, GetAddrNamesTheImage) {
  int32_t addr = 0;
  int16_t len = 0;
  plc().GetAddr(QStringLiteral("K8M8"), addr, len, false);
  EXPECT_EQ(addr, 129);
  EXPECT_EQ(len, 4);
  plc().GetAddr(QStringLiteral("X17"), addr, len, true);
  EXPECT_EQ(addr, 15);
  EXPECT_EQ(len, 1);
  plc().GetAddr(QStringLiteral("D8192"), addr, len, false);
  EXPECT_EQ(addr, -1);
  EXPECT_EQ(plc().get_strErrMsg(), QStringLiteral("Error : no D8192"));
  // Late-bound, the results come back in the arguments.
  QVariantList args{QStringLiteral("T5"), 0, 0, false};
  ASSERT_TRUE(client.object->Invoke(halvard::dispGetAddr, com::InvokeKind::Method, args, nullptr));
  EXPECT_EQ(args[1].toInt(), 5130);
  EXPECT_EQ(args[2].toInt(), 2);
}

TEST_F(CommPlcCBTest, WritesAndReadsGoThroughTheLink) {
  const int32_t h = plc().Connect(2, 1);
  ASSERT_EQ(h, 8208);
  sim.ResetLog();
  EXPECT_TRUE(plc().SetItem(h, 7168, 2, 0x1234));
  EXPECT_EQ(DataOf(sim, "61"), QList<QByteArray>{QByteArray("1C00023412")});
  EXPECT_EQ(sim.Peek(7168, 2), QByteArray("\x12\x34", 2));

  struct ReadCase {
    QByteArray memory;
    int width;
    int32_t value;
  };
  const ReadCase reads[] = {
      {QByteArray("\x12\x34", 2), 2, 4660},
      {QByteArray("\xFF\xFF", 2), 2, -1},
      {QByteArray("\x00\xFF", 2), 1, 255},
  };
  for (const ReadCase& r : reads) {
    ASSERT_TRUE(sim.Poke(7168, r.memory));
    int32_t value = 0;
    EXPECT_TRUE(plc().GetItem(h, 7168, static_cast<int16_t>(r.width), value));
    EXPECT_EQ(value, r.value);
  }
  // A direct read refreshes the polled image: the cached value follows.
  int32_t cached = 0;
  EXPECT_TRUE(plc().GetItem(h, 7168, 1, cached, false, false));
  EXPECT_EQ(cached, 255);

  // Contacts: 70 sets, 71 resets; the read gives 1 or 0.
  EXPECT_TRUE(plc().SetItem(h, 513, 1, 5, true));
  EXPECT_EQ(DataOf(sim, "70").value(0), QByteArray("0201"));
  int32_t bit = 0;
  EXPECT_TRUE(plc().GetItem(h, 513, 1, bit, true));
  EXPECT_EQ(bit, 1);
  EXPECT_TRUE(plc().SetItem(h, 513, 1, 0, true));
  EXPECT_EQ(DataOf(sim, "71").value(0), QByteArray("0201"));
  EXPECT_TRUE(plc().GetItem(h, 513, 1, bit, true));
  EXPECT_EQ(bit, 0);

  // A refused write and a damaged read are failures; the value is kept.
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:30 cmd=61 times=1")));
  EXPECT_FALSE(plc().SetItem(h, 7168, 2, 1));
  ASSERT_TRUE(sim.Fault(QStringLiteral("badsum cmd=51 times=1")));
  int32_t kept = 99;
  EXPECT_FALSE(plc().GetItem(h, 7168, 2, kept));
  EXPECT_EQ(kept, 99);
}

// The bytes on the line, both directions, of direct reads and writes and of
// the poller's sweeps over two blocks, compared with the frame log kept
// beside the tests.
TEST_F(CommPlcCBTest, ReadsWritesAndPollsKeepTheirBytes) {
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x12\x34", 2)));
  ASSERT_TRUE(sim.Poke(7192, QByteArray("\x56\x78", 2)));
  ASSERT_TRUE(sim.ResetLog());
  const int32_t h = plc().Connect(2, 1);
  ASSERT_EQ(h, 8208);
  int32_t value = 0;
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value));
  EXPECT_TRUE(plc().GetItem(h, 6656, 4, value));
  EXPECT_TRUE(plc().GetItem(h, 64, 1, value));
  EXPECT_TRUE(plc().SetItem(h, 7170, 2, -2));
  EXPECT_TRUE(plc().SetItem(h, 6660, 4, 0x01020304));
  EXPECT_TRUE(plc().SetItem(h, 513, 1, 1, true));
  EXPECT_TRUE(plc().SetItem(h, 513, 1, 0, true));
  const int direct = static_cast<int>(sim.Wire().size());
  ASSERT_GE(direct, 14);
  // Three sweeps of the two blocks; the wait for a seventh read makes sure
  // the sixth reply went out.
  Receiver receiver;
  EXPECT_TRUE(plc().RegAdivse(h, QStringLiteral("test"), &receiver, true));
  EXPECT_TRUE(plc().AddItem(h, 1, 7168, 2));
  EXPECT_TRUE(plc().AddItem(h, 2, 7192, 2));
  ASSERT_TRUE(WaitFor([&] { return sim.Count(QStringLiteral("51")) >= 3 + 7; }));
  const QStringList wire = sim.Wire().mid(0, direct + 12);
  const QString diff =
      plcsim::CompareWithGolden(wire, QStringLiteral(KELVO_WIRE_GOLDEN_DIR "/halvard_direct_and_poll.wire"));
  EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  EXPECT_TRUE(plc().Disconnect(h));
}

// A PLC whose replies come 1.1 or 1.2 s late: every poll is sent again
// after its second of waiting, and a reply comes while a later request
// waits for its own. A reply is never applied to another block, nor a
// poll's reply to a direct read (D0 holds 1111, D6 002A and D12 2222).
struct LateCase {
  const char* name;
  QList<int32_t> watched;
  bool directRead;
};

void CommPlcCBTest::ExpectLateRepliesStay(const LateCase& c) {
  SCOPED_TRACE(c.name);
  const std::map<int32_t, int32_t> own = {{7168, 0x1111}, {7180, 42}, {7192, 0x2222}};
  ASSERT_TRUE(sim.ClearFaults());
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x11\x11", 2)));
  ASSERT_TRUE(sim.Poke(7180, QByteArray("\x00\x2A", 2)));
  ASSERT_TRUE(sim.Poke(7192, QByteArray("\x22\x22", 2)));
  Receiver receiver;
  const int32_t h = plc().Connect(2, 1);
  ASSERT_EQ(h, 8208);
  ASSERT_TRUE(sim.Fault(QStringLiteral("lag:1100:1200 cmd=51")));
  ASSERT_TRUE(plc().RegAdivse(h, QStringLiteral("test"), &receiver, true));
  for (int32_t a : c.watched) ASSERT_TRUE(plc().AddItem(h, a, a, 2));
  const int start = sim.Count(QStringLiteral("51"));
  ASSERT_TRUE(WaitFor([&] { return sim.Count(QStringLiteral("51")) >= start + 3; }));
  int32_t value = 0;
  if (c.directRead && plc().GetItem(h, 7180, 2, value)) {
    EXPECT_EQ(value, 42);
  }
  // Every watched word advised, and a reply for each block that came after
  // a resend.
  auto advised = [&](int32_t address) {
    return std::any_of(receiver.calls.begin(), receiver.calls.end(),
                       [&](const AdviseCall& a) { return a.lngAddr == address; });
  };
  ASSERT_TRUE(WaitFor([&] {
    return sim.Count(QStringLiteral("51")) >= start + 6 && std::all_of(c.watched.begin(), c.watched.end(), advised);
  }));
  for (const AdviseCall& a : receiver.calls)
    if (a.hItem != 0) {
      EXPECT_EQ(a.lngVal, own.at(a.lngAddr)) << a.lngAddr;
    }
  for (int32_t a : c.watched)
    if (plc().GetItem(h, a, 2, value, false, false)) {
      EXPECT_EQ(value, own.at(a)) << a;
    }
  EXPECT_TRUE(plc().Disconnect(h));
}

TEST_F(CommPlcCBTest, LateRepliesOnConsecutiveBlocksStayWithTheirBlock) {
  ExpectLateRepliesStay({"consecutive blocks", {7168, 7192}, false});
}

TEST_F(CommPlcCBTest, LateRepliesOnOneBlockOrADirectReadStayWithTheirRequest) {
  const LateCase cases[] = {
      {"one block", {7168}, false},
      {"a direct read between polls", {7168}, true},
  };
  for (const LateCase& c : cases) ExpectLateRepliesStay(c);
}

TEST_F(CommPlcCBTest, WatchedRegistersArePolledInBlocks) {
  struct Case {
    QList<int32_t> watched;
    QList<QByteArray> blocks;
  };
  const Case cases[] = {
      {{7168, 7188}, {QByteArray("1C0016")}},
      {{7168, 7192}, {QByteArray("1C0002"), QByteArray("1C1802")}},
      {{6656}, {QByteArray("1A0004")}},
  };
  for (const Case& c : cases) {
    const int32_t h = plc().Connect(2, 1);
    ASSERT_EQ(h, 8208);
    for (int32_t a : c.watched) EXPECT_TRUE(plc().AddItem(h, 1, a, a == 6656 ? 4 : 2));
    sim.ResetLog();
    // Two sweeps of the station.
    ASSERT_TRUE(WaitFor([&] { return DataOf(sim, "51").size() >= 2 * c.blocks.size(); }));
    const QList<QByteArray> heard = DataOf(sim, "51");
    for (int i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i], c.blocks[i % c.blocks.size()]) << i;
    EXPECT_TRUE(plc().Disconnect(h));
  }
}

TEST_F(CommPlcCBTest, AStationWithNothingWatchedIsNotRead) {
  const int32_t h = plc().Connect(2, 1);
  ASSERT_EQ(h, 8208);
  sim.ResetLog();
  // A second client object's station on the same port is polled meanwhile:
  // once its watched word has been read twice, the first station's sweeps
  // have run too.
  Client other = Create();
  const int32_t h2 = other.plc->Connect(2, 1);
  ASSERT_EQ(h2, 8209);
  EXPECT_TRUE(other.plc->AddItem(h2, 1, 7200, 2));
  ASSERT_TRUE(WaitFor([&] { return DataOf(sim, "51").size() >= 2; }));
  for (const QByteArray& d : DataOf(sim, "51")) EXPECT_EQ(d, QByteArray("1C2002"));
}

TEST_F(CommPlcCBTest, ChangesAreAdvised) {
  Receiver receiver;
  const int32_t h = ConnectAndWatchD0(receiver);
  // Contacts X1 and X5 watched; X1 and X2 change.
  EXPECT_TRUE(plc().AddItem(h, 11, 1, 1, true));
  EXPECT_TRUE(plc().AddItem(h, 15, 5, 1, true));
  // C200 watched; only its upper half changes.
  EXPECT_TRUE(plc().AddItem(h, 200, 6656, 4));
  ASSERT_TRUE(WaitForPolls(3));
  EXPECT_TRUE(receiver.calls.isEmpty());

  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x12\x00", 2)));  // the high byte of D0
  ASSERT_TRUE(sim.Poke(0, QByteArray("\x06", 1)));         // X1 and X2
  ASSERT_TRUE(sim.Poke(6658, QByteArray("\x00\x01", 2)));  // the upper word of C200
  ASSERT_TRUE(WaitFor([&] { return receiver.calls.size() >= 3; }));
  ASSERT_TRUE(WaitForPolls(6));  // further sweeps find nothing new
  QList<AdviseCall> expected{
      {h, 11, 1, 1, 1, true},
      {h, 200, 6656, 4, 65536, false},
      {h, 77, 7168, 2, 0x1200, false},
  };
  std::sort(receiver.calls.begin(), receiver.calls.end(),
            [](const AdviseCall& a, const AdviseCall& b) { return a.lngAddr < b.lngAddr; });
  EXPECT_EQ(receiver.calls, expected);

  // A removed receiver hears nothing more.
  EXPECT_TRUE(plc().RegAdivse(h, QString(), nullptr, false));
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x13\x00", 2)));
  ASSERT_TRUE(WaitForPolls(6));
  EXPECT_EQ(receiver.calls.size(), 3);
  int32_t value = 0;
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value, false, false));
  EXPECT_EQ(value, 0x1300);
}

TEST_F(CommPlcCBTest, AStationThatStopsAnsweringGoesOfflineAfterFourSends) {
  const auto clock = QuietClock();
  Receiver receiver;
  const int32_t h = ConnectAndWatchD0(receiver);
  ASSERT_TRUE(WaitForPolls(1));
  // Nothing watched, the poller falls silent; a direct read waits for a poll
  // still in flight.
  EXPECT_TRUE(plc().RemoveItem(h, 7168, 2));
  int32_t value = 0;
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value));
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=51 times=4")));
  const int before = sim.Count(QStringLiteral("51"));
  EXPECT_TRUE(plc().AddItem(h, 77, 7168, 2));
  ASSERT_TRUE(WaitFor([&] { return !plc().GetItem(h, 7168, 2, value, false, false); }));
  EXPECT_EQ(sim.Count(QStringLiteral("51")), before + 4);
  // Given up, the poller no longer waits for that reply: a direct read under
  // the pause gets its own answer.
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x2A", 2)));
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value));
  EXPECT_EQ(value, 42);
  // The next good poll reply sets the station online again.
  ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7168, 2, value, false, false); }));
}

TEST_F(CommPlcCBTest, ADirectReadWhileAPollIsInFlightGetsItsOwnReply) {
  Receiver receiver;
  const int32_t h = ConnectAndWatchD0(receiver);
  ASSERT_TRUE(WaitForPolls(1));
  ASSERT_TRUE(sim.Poke(7180, QByteArray("\x00\x63", 2)));
  // The next poll's reply comes late; the read waits for the poller to fall
  // quiet and then takes its own reply, never the poll's.
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:300 cmd=51 times=1")));
  ASSERT_TRUE(WaitForPolls(1));
  int32_t value = 0;
  EXPECT_TRUE(plc().GetItem(h, 7180, 2, value));
  EXPECT_EQ(value, 99);
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value, false, false));
}

TEST_F(CommPlcCBTest, AUsedSlotBehindAFreeOneIsPolled) {
  ASSERT_EQ(plc().Connect(2, 1), 8208);
  ASSERT_EQ(plc().Connect(2, 1), 8209);
  ASSERT_EQ(plc().Connect(2, 1), 8210);
  EXPECT_TRUE(plc().Disconnect(8209));
  Receiver receiver;
  EXPECT_TRUE(plc().RegAdivse(8210, QString(), &receiver, true));
  EXPECT_TRUE(plc().AddItem(8210, 5, 7168, 2));
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x07", 2)));
  ASSERT_TRUE(WaitFor([&] { return !receiver.calls.isEmpty(); }));
  EXPECT_EQ(receiver.calls[0], (AdviseCall{8210, 5, 7168, 2, 7, false}));
}

TEST_F(CommPlcCBTest, DirectReadsAndWritesInsideAdvise) {
  Receiver receiver;
  const int32_t h = ConnectAndWatchD0(receiver);
  ASSERT_TRUE(WaitForPolls(1));
  bool inside = false;
  int32_t read = 0;
  bool wrote = false;
  receiver.onAdvise = [&](const AdviseCall&) {
    if (inside) return;
    inside = true;
    // The poller of this port is idle while Advise runs: the pause is
    // granted at once, with no wait.
    wrote = plc().SetItem(h, 7170, 2, 321);
    plc().GetItem(h, 7170, 2, read);
  };
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x01", 2)));
  ASSERT_TRUE(WaitFor([&] { return inside; }));
  EXPECT_TRUE(wrote);
  EXPECT_EQ(read, 321);
  EXPECT_EQ(sim.Peek(7170, 2), QByteArray("\x01\x41", 2));
}

TEST_F(CommPlcCBTest, LateBoundCallsReachTheMembers) {
  QVariant result;
  QVariantList connect{2, 1};
  ASSERT_TRUE(client.object->Invoke(halvard::dispConnect, com::InvokeKind::Method, connect, &result));
  EXPECT_EQ(result.toInt(), 8208);
  Receiver receiver;
  QVariantList reg{8208, QStringLiteral("test"), QVariant::fromValue<com::IDispatch*>(&receiver), -1};
  ASSERT_TRUE(client.object->Invoke(halvard::dispRegAdivse, com::InvokeKind::Method, reg, &result));
  EXPECT_TRUE(result.toBool());
  ASSERT_TRUE(sim.Poke(7170, QByteArray("\x00\x05", 2)));
  QVariantList get{8208, 7170, 2, 0};
  ASSERT_TRUE(client.object->Invoke(halvard::dispGetItem, com::InvokeKind::Method, get, &result));
  EXPECT_TRUE(result.toBool());
  EXPECT_EQ(get[3].toInt(), 5);
  QVariantList put{false};
  ASSERT_TRUE(client.object->Invoke(halvard::dispShowMsgBox, com::InvokeKind::PropertyPut, put, nullptr));
  QVariantList none;
  ASSERT_TRUE(client.object->Invoke(halvard::dispShowMsgBox, com::InvokeKind::PropertyGet, none, &result));
  EXPECT_FALSE(result.toBool());
  QVariantList bad{17, 1};
  ASSERT_TRUE(client.object->Invoke(halvard::dispConnect, com::InvokeKind::Method, bad, &result));
  ASSERT_TRUE(client.object->Invoke(halvard::dispErrMsg, com::InvokeKind::PropertyGet, none, &result));
  EXPECT_EQ(result.toString(), QStringLiteral("COM Port doesn't open or COM Port is 1~16!"));
  QVariantList tooFew{8208};
  EXPECT_FALSE(client.object->Invoke(halvard::dispGetItem, com::InvokeKind::Method, tooFew, &result));
  EXPECT_FALSE(client.object->Invoke(0x12345, com::InvokeKind::Method, none, &result));
}

TEST_F(CommPlcCBTest, TwoClientsKeepTheirOwnPorts) {
  plcsim::Fixture second;
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("03");
  ASSERT_TRUE(second.Start(o)) << second.Error().toStdString();
  serial::SetPortPath(4, second.PtyPath());

  const int32_t a = plc().Connect(2, 1);
  ASSERT_EQ(a, 8208);
  int32_t value = 0;
  {
    // A second object neither drops the first one's port nor, when it goes,
    // closes a port the first one uses.
    Client b = Create();
    const int32_t onFour = b.plc->Connect(4, 3);
    ASSERT_EQ(onFour, 4 * 4096 + 3 * 16);
    const int32_t shared = b.plc->Connect(2, 1);
    ASSERT_EQ(shared, 8209);
    ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x09", 2)));
    EXPECT_TRUE(plc().GetItem(a, 7168, 2, value));
    EXPECT_EQ(value, 9);
    ASSERT_TRUE(second.Poke(7168, QByteArray("\x00\x04", 2)));
    EXPECT_TRUE(b.plc->GetItem(onFour, 7168, 2, value));
    EXPECT_EQ(value, 4);
  }
  EXPECT_TRUE(plc().GetItem(a, 7168, 2, value));
  EXPECT_EQ(value, 9);
  // The released object's own port is closed.
  EXPECT_FALSE(plc().AddItem(4 * 4096 + 3 * 16, 1, 7168, 2));
  EXPECT_EQ(plc().get_strErrMsg(), QStringLiteral("Connect() first!"));

  // With the last object gone every port is closed: a new object's Connect
  // opens and probes again.
  client = Client();
  Client fresh = Create();
  const int probes = sim.Count(QStringLiteral("51"));
  EXPECT_EQ(fresh.plc->Connect(2, 1), 8208);
  EXPECT_EQ(sim.Count(QStringLiteral("51")), probes + 1);
}

}  // namespace

// Three full blocks of watched words whose values move on before every
// request, as a running PLC's do: each byte holds its block's mark in the
// high nibble and the values' generation in the low one, so a word that
// shows another block's bytes is seen at once.
struct MovingBlocks {
  static constexpr int kFirst = 7168;
  static constexpr int kBlocks = 3;
  static constexpr int kBytes = 24;
  int generation = 0;
  bool poked = true;

  static int BlockOf(int32_t address) { return (address - kFirst) / kBytes; }
  static uint8_t Mark(int block) { return static_cast<uint8_t>(0x10 * (block + 1)); }
  // The watched words: the first and the last of each block, so that every
  // poll reads a whole block of the same length.
  static QList<int32_t> Words() {
    QList<int32_t> out;
    for (int b = 0; b < kBlocks; ++b) out << kFirst + b * kBytes << kFirst + b * kBytes + kBytes - 2;
    return out;
  }
  void MoveOn(plcsim::Fixture& sim) {
    ++generation;
    for (int b = 0; b < kBlocks; ++b)
      poked = sim.Poke(kFirst + b * kBytes, QByteArray(kBytes, char(Mark(b) | (generation & 0x0F)))) && poked;
  }
  // Whether a word's value holds its own block's bytes, both of one reply.
  static bool Own(int32_t address, int32_t value) {
    const uint8_t lo = static_cast<uint8_t>(value & 0xFF);
    const uint8_t hi = static_cast<uint8_t>((value >> 8) & 0xFF);
    return lo == hi && (lo & 0xF0) == Mark(BlockOf(address));
  }
};

int32_t CommPlcCBTest::WatchMovingBlocks(MovingBlocks& blocks, Receiver& receiver) {
  blocks.MoveOn(sim);
  const int32_t h = plc().Connect(2, 1);
  if (h == 0 || !plc().RegAdivse(h, QStringLiteral("test"), &receiver, true)) return 0;
  for (int32_t a : MovingBlocks::Words())
    if (!plc().AddItem(h, a, a, 2)) return 0;
  return h;
}

// The longest run of one request data field in what the PLC heard.
int LongestRun(const QList<QByteArray>& heard, const QByteArray& data) {
  int best = 0;
  int run = 0;
  for (const QByteArray& d : heard) {
    run = d == data ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

TEST_F(CommPlcCBTest, APolledBlockNeverShowsAnotherBlocksBytes) {
  const auto clock = QuietClock();
  struct Case {
    const char* name;
    QStringList faults;
    int sendsPerBlock;  // every read heard this many times in a row; 0: not checked
    int runOfSecondBlock;  // at least this many reads of the second block in a row
  };
  const Case cases[] = {
      {"a PLC that answers at once", {}, 1, 1},
      {"a PLC always one reply late", {QStringLiteral("late cmd=51")}, 2, 2},
      // The third block's replies come 300 ms late, so that the second's
      // held reply arrives on its own.
      {"a poll given up whose reply comes before the next block's",
       {QStringLiteral("silent cmd=51 addr=7192 times=3"), QStringLiteral("late cmd=51 addr=7192 times=1"),
        QStringLiteral("delay:300 cmd=51 addr=7216")},
       0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.ClearFaults());
    MovingBlocks blocks;
    Receiver receiver;
    const int32_t h = WatchMovingBlocks(blocks, receiver);
    ASSERT_EQ(h, 8208);
    ASSERT_TRUE(WaitForPolls(MovingBlocks::kBlocks));
    for (const QString& f : c.faults) ASSERT_TRUE(sim.Fault(f));
    ASSERT_TRUE(sim.ResetLog());
    receiver.calls.clear();

    // The values move on whenever the PLC has heard another read, until
    // the watched words of every block have been advised three times (the
    // other words of a block are advised too, with key 0).
    int heard = -1;
    auto advisedEnough = [&] {
      const int now = sim.Count(QStringLiteral("51"));
      if (now != heard) {
        heard = now;
        blocks.MoveOn(sim);
      }
      int perBlock[MovingBlocks::kBlocks] = {};
      for (const AdviseCall& a : receiver.calls)
        if (a.hItem == a.lngAddr) ++perBlock[MovingBlocks::BlockOf(a.lngAddr)];
      return std::all_of(std::begin(perBlock), std::end(perBlock), [](int n) { return n >= 6; });
    };
    ASSERT_TRUE(WaitFor(advisedEnough, 60000));
    EXPECT_TRUE(blocks.poked);

    for (const AdviseCall& a : receiver.calls)
      EXPECT_TRUE(MovingBlocks::Own(a.lngAddr, a.lngVal)) << a.lngAddr << ": " << std::hex << a.lngVal;
    int32_t value = 0;
    for (int32_t a : MovingBlocks::Words()) {
      ASSERT_TRUE(plc().GetItem(h, a, 2, value, false, false)) << a;
      EXPECT_TRUE(MovingBlocks::Own(a, value)) << a << ": " << std::hex << value;
    }
    const QList<QByteArray> reads = DataOf(sim, "51");
    EXPECT_GE(LongestRun(reads, "1C1818"), c.runOfSecondBlock);
    if (c.sendsPerBlock > 0) {
      // Runs of one block's reads, the first and the last left out as the
      // log may cut them.
      QList<int> runs;
      for (int i = 0; i < reads.size(); ++i) {
        if (i > 0 && reads[i] == reads[i - 1])
          ++runs.back();
        else
          runs << 1;
      }
      ASSERT_GE(runs.size(), 4) << reads.join(" ").toStdString();
      for (int i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], c.sendsPerBlock) << i;
    }
    EXPECT_TRUE(plc().Disconnect(h));
  }
}

// The poll of D0 and the direct read of D6 have replies of one length.
TEST_F(CommPlcCBTest, ADirectReadAfterAnUnansweredPollGetsItsOwnValue) {
  const auto clock = QuietClock();
  struct Case {
    const char* name;
    QStringList faults;
    bool givenUp;  // the poll's four sends go unanswered
  };
  const Case cases[] = {
      // Three sends are not heard, the reply to the fourth is held until the
      // next request, the direct read.
      {"a poll given up, its reply held until the read",
       {QStringLiteral("silent cmd=51 addr=7168 times=3"), QStringLiteral("late cmd=51 addr=7168 times=1")}, true},
      // The poll's first send is not heard, the second is answered: the read
      // that follows cannot tell its own reply from the first send's late
      // one, and sends once more.
      {"a poll answered at its second send", {QStringLiteral("silent cmd=51 addr=7168 times=1")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.ClearFaults());
    Receiver receiver;
    const int32_t h = ConnectAndWatchD0(receiver);
    ASSERT_TRUE(WaitForPolls(1));
    for (const QString& f : c.faults) ASSERT_TRUE(sim.Fault(f));
    ASSERT_TRUE(sim.Poke(7168, QByteArray("\x11\x11", 2)));
    ASSERT_TRUE(sim.Poke(7180, QByteArray("\x00\x2A", 2)));
    int32_t value = 0;
    if (c.givenUp) {
      ASSERT_TRUE(WaitFor([&] { return !plc().GetItem(h, 7168, 2, value, false, false); }));
    } else {
      // The poll in flight, the one not heard, its second send.
      ASSERT_TRUE(WaitForPolls(3));
    }
    EXPECT_TRUE(plc().GetItem(h, 7180, 2, value));
    EXPECT_EQ(value, 42);
    // The poll answers and the station is online.
    ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7168, 2, value, false, false) && value == 0x1111; }));
    EXPECT_TRUE(plc().Disconnect(h));
  }
}

namespace {

// Runs the events that are due, count times, without waiting for any.
void RunEvents(int count) {
  for (int i = 0; i < count; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

// The PLC's device goes away while the poller reads it (COM2 is a fixed
// name, a link to the device, as a USB adapter's name is). The port is
// closed at once and said once, in a notice; the station is offline, so an old value is
// never given as good, and direct reads fail. The poller tries to open the
// port once a period and never more often (none while the clock stands);
// when the device is back at the same name, polling goes on by itself and
// the notice that said the loss is taken away.
TEST_F(CommPlcCBTest, AVanishedDeviceIsClosedSaidOnceAndOpenedAgainByThePoller) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString device = dir.filePath(QStringLiteral("ttyPLC"));
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  serial::SetPortPath(2, device);
  bool frozen = false;
  clktest::SteppingClock clock(20, [&frozen] { return !frozen; });
  msgbox::ScriptedSink sink;
  plc().put_blnShowMsgBox(true);
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x04\x57", 2)));  // 1111
  Receiver receiver;
  const int32_t h = ConnectAndWatchD0(receiver);
  int32_t value = 0;
  ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7168, 2, value, false, false) && value == 1111; }));
  halvard::CbPorts& ports = *halvard::CbPorts::Current();

  frozen = true;
  sim.Stop();
  ASSERT_TRUE(QFile::remove(device));
  ASSERT_TRUE(WaitFor([&] { return !ports.MSComm1(2).isOpen(); }));
  EXPECT_TRUE(ports.Port(2).blnLost);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "Open COM Port fail! (COM 2)");
  // A notice, which holds nothing up, not a box that waits for the user.
  EXPECT_EQ(sink.notices, QList<int>{1});
  EXPECT_FALSE(plc().GetItem(h, 7168, 2, value, false, false));
  EXPECT_FALSE(plc().GetItem(h, 7168, 2, value));
  EXPECT_EQ(sink.boxes.size(), 1);
  RunEvents(50);
  EXPECT_EQ(ports.Port(2).intReopenTries, 0);
  // One period: one try, the device still away.
  clock.SleepMs(halvard::kReopenPeriodMs);
  ASSERT_TRUE(WaitFor([&] { return ports.Port(2).intReopenTries >= 1; }));
  RunEvents(50);
  EXPECT_EQ(ports.Port(2).intReopenTries, 1);
  EXPECT_FALSE(ports.MSComm1(2).isOpen());

  // The PLC is back under the same name, now holding 4444.
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("01");
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x11\x5C", 2)));
  frozen = false;
  ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7168, 2, value, false, false) && value == 4444; }));
  EXPECT_TRUE(ports.MSComm1(2).isOpen());
  EXPECT_FALSE(ports.Port(2).blnLost);
  value = 0;
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value));
  EXPECT_EQ(value, 4444);
  EXPECT_EQ(sink.boxes.size(), 1);
  // Back: the notice is taken away.
  EXPECT_EQ(sink.withdrawn, QList<int>{1});
  EXPECT_TRUE(plc().Disconnect(h));
}

// A watched value that the PLC has not answered yet is no value: GetItem
// without wait says False until a poll has read it.
TEST_F(CommPlcCBTest, AValueNeverReadIsNeverGood) {
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x2A", 2)));
  const int32_t h = plc().Connect(2, 1);
  ASSERT_NE(h, 0);
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=51")));
  EXPECT_TRUE(plc().AddItem(h, 77, 7168, 2));
  int32_t value = 5;
  EXPECT_FALSE(plc().GetItem(h, 7168, 2, value, false, false));
  ASSERT_TRUE(sim.ClearFaults());
  ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7168, 2, value, false, false); }));
  EXPECT_EQ(value, 42);
}

// A PLC that refuses the proving status read (03) answers it all the same:
// the block after it is read at once, the station stays online, and no
// block is left unread.
TEST_F(CommPlcCBTest, ARefusedProvingReadCostsNeitherTheStationNorABlock) {
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x00\x01", 2)));
  ASSERT_TRUE(sim.Poke(7192, QByteArray("\x00\x02", 2)));
  const int32_t h = plc().Connect(2, 1);
  ASSERT_NE(h, 0);
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:12 cmd=03")));
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=51 addr=7168 times=1")));
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(plc().AddItem(h, 1, 7168, 2));
  EXPECT_TRUE(plc().AddItem(h, 2, 7192, 2));
  int32_t value = 0;
  ASSERT_TRUE(WaitFor([&] { return plc().GetItem(h, 7192, 2, value, false, false); }));
  EXPECT_EQ(value, 2);
  EXPECT_TRUE(plc().GetItem(h, 7168, 2, value, false, false));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(sim.Sequence().mid(0, 4), QStringList({"51:7168", "51:7168", "03", "51:7192"}));
}

// The poller under scripted sequences (a late reply, a damaged one behind
// it and a third held until two more requests have come in, on D0's block;
// noise ahead of a late reply on D12's block, the resend's reply held
// likewise; D0's block answered 1.2 s late in real time and its resend's
// reply held, however long that takes: D12's request goes out only once
// the line has proved D0's replies answered, the status read's reply
// waiting behind the held one and proving nothing, the read of D9000 after
// it releasing both): every value advised or given is its own word's,
// never the other block's.
TEST_F(CommPlcCBTest, ThePollerNeverTakesAnotherBlocksReplyAfterADamagedOne) {
  struct Case {
    const char* name;
    QStringList faults;
    bool realTime;      // the clock of the day, not one that jumps on a settled line
    QStringList heard;  // the requests the PLC hears first; empty: not checked
  } cases[] = {
      {"late, damaged, late",
       {"script cmd=51 addr=7168 replies=late:2,badcmd+delay:300,late:2", "delay:300 cmd=51 addr=7192",
        "delay:300 cmd=03"},
       false,
       {}},
      {"noise ahead of a late reply",
       {"script cmd=51 addr=7192 replies=noise:3+late:1,late:2", "delay:300 cmd=51 addr=7168"},
       false,
       {}},
      {"a reply 1.2 s late, the resend's held",
       {"script cmd=51 addr=7168 replies=delay:1200,late:2"},
       true,
       {"51:7168", "51:7168", "03", "51:5632", "51:7192"}},
  };
  const std::map<int32_t, int32_t> own = {{7168, 0x1111}, {7192, 0x2222}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clock = c.realTime ? nullptr : QuietClock();
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Poke(7168, QByteArray("\x11\x11", 2)));
    ASSERT_TRUE(sim.Poke(7192, QByteArray("\x22\x22", 2)));
    const int32_t h = plc().Connect(2, 1);
    ASSERT_NE(h, 0);
    ASSERT_TRUE(sim.ResetLog());
    for (const QString& f : c.faults) ASSERT_TRUE(sim.Fault(f));
    Receiver receiver;
    ASSERT_TRUE(plc().RegAdivse(h, QStringLiteral("test"), &receiver, true));
    for (const auto& [address, value] : own) ASSERT_TRUE(plc().AddItem(h, address, address, 2));
    const auto advised = [&](int32_t key) {
      return std::any_of(receiver.calls.begin(), receiver.calls.end(), [&](const AdviseCall& a) { return a.hItem == key; });
    };
    ASSERT_TRUE(WaitFor([&] { return advised(7168) && advised(7192); }));
    ASSERT_TRUE(WaitForPolls(4));
    for (const AdviseCall& a : receiver.calls) EXPECT_EQ(a.lngVal, own.at(a.hItem)) << a.hItem;
    int32_t value = 0;
    for (const auto& [address, v] : own) {
      EXPECT_TRUE(plc().GetItem(h, address, 2, value, false, false));
      EXPECT_EQ(value, v);
    }
    if (!c.heard.isEmpty()) {
      EXPECT_EQ(sim.Sequence().mid(0, c.heard.size()), c.heard) << sim.Sequence().join(u' ').toStdString();
    }
    EXPECT_TRUE(plc().Disconnect(h));
  }
}

// A station is disconnected while its block's poll is in flight, and
// another station connects into its slot before the reply comes: the reply
// is the first station's, and it is never advised or kept as the other's
// (station 3 never answers: the simulated PLC is station 1).
TEST_F(CommPlcCBTest, APollInFlightNeverGoesToTheStationThatTookItsSlot) {
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.Poke(7192, QByteArray("\x22\x22", 2)));
  const int32_t first = plc().Connect(2, 1);
  ASSERT_EQ(first, 8208);  // slot 0
  // A second station keeps the port open when the first goes.
  const int32_t other = plc().Connect(2, 5);
  ASSERT_NE(other, 0);
  Receiver before;
  ASSERT_TRUE(plc().RegAdivse(first, QStringLiteral("test"), &before, true));
  ASSERT_TRUE(plc().AddItem(first, 7192, 7192, 2));
  ASSERT_TRUE(WaitFor([&] { return !before.calls.isEmpty(); }));
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:600 cmd=51")));
  const int heard = sim.Count(QStringLiteral("51"));
  ASSERT_TRUE(WaitFor([&] { return sim.Count(QStringLiteral("51")) > heard; }));
  EXPECT_TRUE(plc().Disconnect(first));
  const int32_t taker = plc().Connect(2, 3);
  ASSERT_EQ(taker, 8192 + 3 * 16);  // slot 0 again
  Receiver after;
  ASSERT_TRUE(plc().RegAdivse(taker, QStringLiteral("test"), &after, true));
  ASSERT_TRUE(plc().AddItem(taker, 7192, 7192, 2));
  // The delayed reply has come and the poller has gone on to station 3.
  ASSERT_TRUE(WaitFor([&] {
    const QList<QByteArray> frames = sim.Frames();
    return std::any_of(frames.begin(), frames.end(),
                       [](const QByteArray& f) { return halvardtest::Plain(f).mid(1, 10) == "03511C1802"; });
  }));
  for (const AdviseCall& a : after.calls) EXPECT_NE(a.lngVal, 0x2222) << a.lngAddr;
  int32_t value = 0;
  EXPECT_FALSE(plc().GetItem(taker, 7192, 2, value, false, false));
  EXPECT_TRUE(plc().Disconnect(taker));
  EXPECT_TRUE(plc().Disconnect(other));
}

// The last station's disconnect closes the port, and a connect whose probe
// fails closes it again. What the line still owes stays owed across both:
// D0's three direct reads are all held back until three more requests have
// come in, the station disconnects and connects again (its probe, a read of
// the same length, goes out only once the line has proved D0's replies
// answered, and a connect that could not prove it in time fails), and D8 is
// read: it gives D8's bytes, never D0's.
TEST_F(CommPlcCBTest, AReplyHeldAcrossADisconnectNeverPassesForTheNextRead) {
  const auto clock = QuietClock();
  ASSERT_TRUE(sim.Poke(7168, QByteArray("\x01\x02", 2)));
  ASSERT_TRUE(sim.Poke(7184, QByteArray("\x0A\x0B", 2)));
  int32_t h = plc().Connect(2, 1);
  ASSERT_NE(h, 0);
  ASSERT_TRUE(sim.Fault(QStringLiteral("script cmd=51 addr=7168 replies=late:3,late:3,late:3")));
  int32_t value = 0;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(plc().GetItem(h, 7168, 2, value));
  EXPECT_TRUE(plc().Disconnect(h));
  EXPECT_FALSE(halvard::CbPorts::Current()->MSComm1(2).isOpen());
  h = 0;
  for (int i = 0; i < 3 && h == 0; ++i) h = plc().Connect(2, 1);
  ASSERT_NE(h, 0);
  bool read = false;
  for (int i = 0; i < 3 && !read; ++i) {
    value = 0;
    read = plc().GetItem(h, 7184, 2, value);
    if (read) {
      EXPECT_EQ(value, 0x0A0B);  // D0 holds 0102
    }
  }
  EXPECT_TRUE(read);
  EXPECT_TRUE(plc().Disconnect(h));
}

namespace {

// Whether a rule of plcsim's fault list is anything but a block's script
// not yet spent. The blocks are read on every sweep, so their scripts are
// played out; a status read's script may never be, as the poller reads the
// status only after doubt.
bool BlockScriptSpent(const QString& rule) {
  return !rule.contains(QLatin1String("cmd=51")) || rule.endsWith(QLatin1String(" spent"));
}

// The sweeps of a station in the order heard: a sweep starts with each read
// of the first watched block that follows another request.
QList<QStringList> Sweeps(const QStringList& sequence, const QString& firstBlock) {
  QList<QStringList> sweeps;
  for (int i = 0; i < sequence.size(); ++i) {
    if (sweeps.isEmpty() || (sequence[i] == firstBlock && sequence[i - 1] != firstBlock)) sweeps.append(QStringList());
    sweeps.back().append(sequence[i]);
  }
  return sweeps;
}

}  // namespace

// The poller against a PLC that misbehaves request by request, as a PLC on
// a poor line does: replies held until one or two more requests have come
// in (however long that takes; some scripts release them after a number of
// settled readings too), lost, damaged in checksum, command or station
// echo, behind line noise, or slow; the proving status reads as much as the
// blocks. Whatever comes, no
// word is ever advised or given with another block's bytes. Once the
// blocks' scripts are spent the PLC answers well: the poller is back to one
// read per block within two sweeps, and every block's values flow again.
class PollerUnderFaults : public CommPlcCBTest {
 protected:
  void ExpectOwnValuesAndRecovery(const QStringList& faults);
};

void PollerUnderFaults::ExpectOwnValuesAndRecovery(const QStringList& faults) {
  SCOPED_TRACE(faults.join(QStringLiteral(" ; ")).toStdString());
  const auto clock = QuietClock(50);
  MovingBlocks blocks;
  Receiver receiver;
  const int32_t h = WatchMovingBlocks(blocks, receiver);
  ASSERT_EQ(h, 8208);
  ASSERT_TRUE(WaitForPolls(MovingBlocks::kBlocks));
  for (const QString& f : faults) ASSERT_TRUE(sim.Fault(f));
  ASSERT_TRUE(sim.ResetLog());

  // The values move on whenever the PLC has heard another read.
  int heard = -1;
  const auto moveOn = [&] {
    const int now = sim.Count(QStringLiteral("51"));
    if (now != heard) {
      heard = now;
      blocks.MoveOn(sim);
    }
  };
  const auto expectOwnValues = [&](const char* when) {
    for (const AdviseCall& a : receiver.calls) {
      if (a.hItem != 0) {
        EXPECT_TRUE(MovingBlocks::Own(a.lngAddr, a.lngVal)) << when << " " << a.lngAddr << ": " << std::hex << a.lngVal;
      }
    }
    int32_t value = 0;
    for (int32_t a : MovingBlocks::Words()) {
      if (plc().GetItem(h, a, 2, value, false, false)) {
        EXPECT_TRUE(MovingBlocks::Own(a, value)) << when << " " << a << ": " << std::hex << value;
      }
    }
  };
  const auto spent = [&] {
    moveOn();
    const QStringList rules = sim.Value(QStringLiteral("faults")).split(QStringLiteral(" | "));
    return std::all_of(rules.begin(), rules.end(), BlockScriptSpent);
  };
  ASSERT_TRUE(WaitFor(spent, 60000)) << sim.Sequence().join(' ').toStdString();
  expectOwnValues("while the PLC misbehaved:");

  // The PLC answers well from here on (what is left of a status read's
  // script goes, a reply still held is lost).
  ASSERT_TRUE(sim.ClearFaults());
  ASSERT_TRUE(sim.ResetLog());
  receiver.calls.clear();
  const QString first = QStringLiteral("51:%1").arg(MovingBlocks::kFirst);
  QStringList sweep;
  for (int b = 0; b < MovingBlocks::kBlocks; ++b)
    sweep << QStringLiteral("51:%1").arg(MovingBlocks::kFirst + b * MovingBlocks::kBytes);
  const auto recovered = [&] {
    moveOn();
    int perBlock[MovingBlocks::kBlocks] = {};
    for (const AdviseCall& a : receiver.calls)
      if (a.hItem == a.lngAddr) ++perBlock[MovingBlocks::BlockOf(a.lngAddr)];
    return std::all_of(std::begin(perBlock), std::end(perBlock), [](int n) { return n >= 4; }) &&
           Sweeps(sim.Sequence(), first).size() >= 6;
  };
  ASSERT_TRUE(WaitFor(recovered, 60000)) << sim.Sequence().join(' ').toStdString();
  const QStringList heardAfter = sim.Sequence();
  const QList<QStringList> sweeps = Sweeps(heardAfter, first);
  // The last sweep may still be under way.
  for (int i = 2; i + 1 < sweeps.size(); ++i)
    EXPECT_EQ(sweeps[i], sweep) << i << ": " << heardAfter.join(' ').toStdString();
  expectOwnValues("once it answered well:");
  EXPECT_TRUE(plc().Disconnect(h));
}

// Damaged status-read replies among late replies: the status read's own
// answer came late and damaged, so the entries owed before it stayed; every
// later status read's answer could have been the earlier one's, and each
// block's replies could have been another block's, for good.
TEST_F(PollerUnderFaults, DamagedStatusReadsAmongLateRepliesLeaveThePollerBehindNoLonger) {
  ExpectOwnValuesAndRecovery({"script cmd=03 replies=late:2:48,badcmd",
                              "script cmd=51 addr=7168 replies=badstation+late:1:45,badstation,badstation+late:1:22,noreply",
                              "script cmd=51 addr=7192 replies=noise:3,late:1:9,badstation",
                              "script cmd=51 addr=7216 replies=ok,noise:3,noise:3"});
}

// The same against scripts drawn at random, one set per seed.
class PollerUnderRandomFaults : public PollerUnderFaults, public ::testing::WithParamInterface<int> {
 protected:
  // One script of a few steps, each a single effect or two joined.
  static QString Script(std::mt19937& random) {
    static const char* const kSteps[] = {"ok",        "late:1",     "late:2",        "badsum",        "badcmd",
                                         "badstation", "noise:3",    "noreply",       "badsum+late:1", "noise:5+late:1",
                                         "delay:300",  "badcmd+late:2", "badstation+late:1"};
    QStringList steps;
    const int n = std::uniform_int_distribution<int>(2, 7)(random);
    for (int i = 0; i < n; ++i) {
      // A late reply is held until one or two more requests have come in,
      // however long that takes.
      steps << QString::fromLatin1(kSteps[std::uniform_int_distribution<size_t>(0, std::size(kSteps) - 1)(random)]);
    }
    return steps.join(u',');
  }
};

TEST_P(PollerUnderRandomFaults, NoWordShowsAnotherBlocksBytesAndPollingRecovers) {
  std::mt19937 random(static_cast<uint32_t>(GetParam()));
  QStringList faults{QStringLiteral("script cmd=03 replies=") + Script(random)};
  for (int b = 0; b < MovingBlocks::kBlocks; ++b)
    faults << QStringLiteral("script cmd=51 addr=%1 replies=%2")
                  .arg(MovingBlocks::kFirst + b * MovingBlocks::kBytes)
                  .arg(Script(random));
  ExpectOwnValuesAndRecovery(faults);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PollerUnderRandomFaults, ::testing::Range(1, 33));
