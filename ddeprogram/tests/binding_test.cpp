// The binding of a project to the PLC access component and to the DDE
// library, end to end: the simulated PLC on a pseudo-terminal, Halvard
// created through the class registry, Pellow serving ddeclient processes.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "ddelib/pellow.h"
#include "ddeprogram/ddebinding.h"
#include "ddeprogram/ddetexts.h"
#include "ddeprogram/startup.h"
#include "ddeprogram/tests/dunmark_fixture.h"
#include "ddeprogram/textids.h"
#include "platform/com/comobject.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "plcaccess/halvard.h"
#include "tools/plcsim/fixture.h"

using namespace dunmark;
using dunmarktest::RunClient;
using dunmarktest::WaitFor;

namespace {

constexpr int kD101 = dunmarktest::kD100 + 2;
using dunmarktest::kD100;

class RecordedImages : public StationImages {
 public:
  void SetStationImage(const QString& key, const QString& image) override { calls.append(key + "=" + image); }
  QStringList calls;
};

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dunmarktest::App();
    ASSERT_TRUE(ddeDir.isValid());
    qputenv("KELVO_DDE_DIR", ddeDir.path().toUtf8());
    plcsim::Fixture::Options o;
    o.station = QStringLiteral("01");
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    serial::SetPortPath(2, sim.PtyPath());
    access = CreatePlcAccess(dunmarktest::BinDir());
    ASSERT_NE(access.plc, nullptr);
    binding.SetPlc(access.plc);
    binding.SetStationImages(&images);
    ASSERT_TRUE(binding.SetupDDE());
    m.udtProjects.Resize(1);
    m.intCurProject = 1;
    *m.CurProject() = dunmarktest::PlantProject(2);
    m.CurProject()->udtChannels[1].udtStations[1].strKey = QStringLiteral("K1_1_1");
    m.CurProject()->udtChannels[1].udtStations[2].strKey = QStringLiteral("K1_1_2");
  }
  void TearDown() override {
    access = {};  // no change reaches the binding any more
    binding.UninitializeDDE();
    for (const char* topic : {"L.S1", "L.S2", "M.S1"}) RemoveTopicDDE(topic);
  }
  // Registers the project with DDE and connects station 1 of channel 1.
  void RegisterAndConnect() {
    binding.RegisterDdeItems();
    Select(1, 1);
    binding.mnuConnect_Click();
    ASSERT_EQ(Station(1).intConnected, 1);
  }
  void Select(int channel, int station) {
    m.intCurChannel = static_cast<int16_t>(channel);
    m.intCurStation = static_cast<int16_t>(station);
  }
  typDdeStation& Station(int s) { return m.CurProject()->udtChannels[1].udtStations[s]; }
  typDdeItem& ItemOf(int i) { return Station(1).udtItems[i]; }

  QTemporaryDir ddeDir;
  msgbox::ScriptedSink boxes;
  plcsim::Fixture sim;
  Module1 m;
  RecordedImages images;
  DdeBinding binding{m};
  PlcAccess access;
};

}  // namespace

TEST_F(BindingTest, StationsAreTopicsAndConnectReadsTheItems) {
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x2A", 2)));
  ASSERT_TRUE(sim.Poke(kD101, QByteArray("\xFF\xFF", 2)));
  RegisterAndConnect();
  const QByteArray topics = RunClient({"topics"});
  EXPECT_TRUE(topics.contains("L.S1\n")) << topics.toStdString();
  EXPECT_TRUE(topics.contains("L.S2\n")) << topics.toStdString();
  EXPECT_NE(ItemOf(1).hDdeItem, 0);
  EXPECT_EQ(ItemOf(1).hItem, MakeItemKey(1, 1, 1, 1));
  EXPECT_EQ(ItemOf(3).hItem, MakeItemKey(1, 1, 1, 3));
  EXPECT_EQ(ItemOf(1).lngAddr, kD100);
  EXPECT_EQ(ItemOf(1).intLen, 2);
  // The connect reads each item once: its text is the plain decimal.
  EXPECT_EQ(ItemOf(1).strValue, u"42");
  EXPECT_EQ(ItemOf(2).strValue, u"-1");
  EXPECT_EQ(Station(1).hStation, 8208);  // COM2, station 1, slot 0
  EXPECT_EQ(images.calls, QStringList{"K1_1_1=Connect"});
  EXPECT_EQ(RunClient({"L.S1", "request", "D100"}), QByteArray("42\0\n", 4));
  EXPECT_TRUE(boxes.boxes.isEmpty());

  // A second connect does nothing.
  const int requests = sim.Count();
  binding.mnuConnect_Click();
  EXPECT_EQ(sim.Count(), requests);
  EXPECT_EQ(images.calls.size(), 1);
}

// The window's timer asks for offline stations at every tick, and the
// connect command's exchanges with the PLC run the events: a tick may come
// after the station got its handle and before its items were read. Items
// not read yet are no sign of a station gone offline: the station is shown
// connected once, and stays so.
TEST_F(BindingTest, ATickWhileTheConnectReadsTheItemsLeavesTheStationConnected) {
  int ticksBeforeTheRead = 0;
  QTimer ticks;
  ticks.setInterval(0);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (Station(1).hStation != 0 && ItemOf(1).strValue.isEmpty()) ++ticksBeforeTheRead;
    binding.ShowOfflineStations();
  });
  ticks.start();
  RegisterAndConnect();
  ticks.stop();
  EXPECT_GT(ticksBeforeTheRead, 0);
  EXPECT_EQ(images.calls, QStringList{"K1_1_1=Connect"});
  EXPECT_FALSE(Station(1).blnOffline);
  // The next tick finds the item read: nothing changes.
  binding.ShowOfflineStations();
  EXPECT_EQ(images.calls, QStringList{"K1_1_1=Connect"});
}

// D0's poll is answered 1.2 s late and its resend's reply is held until two
// (or three) more requests have come in, however long that takes; D12's
// poll has replies of the same length. D12's poll goes out only once the
// line has proved D0's replies answered, so D0's counter never reaches a
// client linked to D12, and the item keeps D12's value. While the proof
// waits longer than a second (the status read's reply and the first read of
// D9000's wait behind the held one), the station is shown disconnected: its
// values are not live; once D12's reply is in, connected again.
TEST_F(BindingTest, AHeldPollReplyNeverReachesAClientAsAnotherItem) {
  ItemOf(1) = dunmarktest::Item("D0", 'D');
  ItemOf(2) = dunmarktest::Item("D12", 'D');
  RegisterAndConnect();
  dunmarktest::DdeClient client({"L.S1", "advise", "D12"});
  ASSERT_TRUE(client.WaitOutput("linked\n"));
  for (const int held : {2, 3}) {
    SCOPED_TRACE(held);
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Poke(7168, QByteArray("\x04\x57", 2)));  // 1111
    ASSERT_TRUE(sim.Poke(7192, QByteArray("\x08\xAE", 2)));  // 2222
    ASSERT_TRUE(WaitFor([&] { return ItemOf(2).strValue == u"2222"; }));
    images.calls.clear();
    ASSERT_TRUE(sim.ResetLog());
    ASSERT_TRUE(sim.Fault(QStringLiteral("script cmd=51 addr=7168 replies=delay:1200,late:%1").arg(held)));
    // D0 counts on while the poller reads.
    int polls = 0;
    ASSERT_TRUE(WaitFor([&] {
      const int now = sim.Count(QStringLiteral("51"));
      if (now != polls) {
        polls = now;
        const int v = 1111 + polls;
        sim.Poke(7168, QByteArray(1, char(v >> 8)) + QByteArray(1, char(v & 0xFF)));
      }
      binding.ShowOfflineStations();
      return sim.Sequence().contains(QStringLiteral("51:7192")) && polls >= 12 && !Station(1).blnOffline;
    }));
    EXPECT_FALSE(client.Out().contains("D12: 11")) << client.Out().toStdString() << sim.Sequence().join(u' ').toStdString();
    EXPECT_EQ(ItemOf(2).strValue, u"2222");
    EXPECT_EQ(RunClient({"L.S1", "request", "D12"}), QByteArray("2222\0\n", 6));
    // Three held: the proof waits for two proving reads.
    if (held == 3) {
      EXPECT_EQ(images.calls, QStringList({"K1_1_1=Disconnect", "K1_1_1=Connect"})) << sim.Sequence().join(u' ').toStdString();
    }
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(BindingTest, AChangeInThePlcReachesALinkedClient) {
  RegisterAndConnect();
  dunmarktest::DdeClient client({"L.S1", "advise", "D100"});
  ASSERT_TRUE(client.WaitOutput("linked\n"));
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x01\x02", 2)));
  ASSERT_TRUE(client.WaitOutput("D100: 258\n")) << client.Out().toStdString();
  EXPECT_EQ(ItemOf(1).strValue, u"258");
  // The hexadecimal item's text follows its format.
  ASSERT_TRUE(sim.Poke(kD101, QByteArray("\xFF\xFF", 2)));
  ASSERT_TRUE(WaitFor([&] { return ItemOf(2).strValue == u"FFFFH"; })) << ItemOf(2).strValue.toStdString();
  EXPECT_EQ(ItemOf(2).lngVal, -1);
}

TEST_F(BindingTest, AClientPokeWritesThePlc) {
  RegisterAndConnect();
  EXPECT_EQ(RunClient({"L.S1", "poke", "D100", "123"}), QByteArray("acknowledged\n"));
  ASSERT_TRUE(WaitFor([&] { return sim.Peek(kD100, 2) == QByteArray("\x00\x7B", 2); }));
  EXPECT_EQ(ItemOf(1).lngVal, 123);
  // A contact: written at once, its text follows with the next poll.
  EXPECT_EQ(ItemOf(3).strValue, u"0");
  EXPECT_EQ(RunClient({"L.S1", "poke", "M5", "1"}), QByteArray("acknowledged\n"));
  ASSERT_TRUE(WaitFor([&] { return ItemOf(3).strValue == u"1"; }));
  ASSERT_TRUE(WaitFor([&] { return ItemOf(1).strValue == u"123"; }));
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// A poke the server cannot write is answered "not processed" without a
// message box on the unattended server; the item keeps the PLC's value
// (a request answers it) and the status line says why.
TEST_F(BindingTest, APokeThatCannotBeWrittenIsNotProcessedAndKeepsThePlcValue) {
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x2A", 2)));
  RegisterAndConnect();
  ASSERT_EQ(ItemOf(1).strValue, u"42");
  const struct {
    const char* what;
    const char* value;
    bool connected;
    const char* fault;
    const char* status;
  } cases[] = {
      {"beyond 32 bits", "99999999999", true, nullptr, nullptr},
      {"beyond the 16-bit register", "70000", true, nullptr, "value out of range: S1!D100 = 70000"},
      {"below the 16-bit register", "-32769", true, nullptr, "value out of range: S1!D100 = -32769"},
      {"the PLC refuses the write", "123", true, "error:12 cmd=61", "not written: S1!D100 = 123"},
      {"station not connected", "123", false, nullptr, "station not connected: S1!D100 = 123"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.connected) binding.mnuDisconnect_Click();
    if (c.fault) {
      ASSERT_TRUE(sim.Fault(QString::fromLatin1(c.fault)));
    }
    m.strStatusText.clear();
    EXPECT_EQ(RunClient({"L.S1", "poke", "D100", c.value}), QByteArray("not processed\n"));
    if (c.fault) {
      ASSERT_TRUE(sim.ClearFaults());
    }
    EXPECT_EQ(RunClient({"L.S1", "request", "D100"}), QByteArray("42\0\n", 4));
    EXPECT_EQ(ItemOf(1).lngVal, 42);
    EXPECT_EQ(sim.Peek(kD100, 2), QByteArray("\x00\x2A", 2));
    if (c.status) {
      EXPECT_TRUE(m.strStatusText.contains(QString::fromLatin1(c.status))) << m.strStatusText.toStdString();
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
  }
  // Connected again, a poke within range is written.
  Select(1, 1);
  binding.mnuConnect_Click();
  ASSERT_EQ(Station(1).intConnected, 1);
  EXPECT_EQ(RunClient({"L.S1", "poke", "D100", "65535"}), QByteArray("acknowledged\n"));
  ASSERT_TRUE(WaitFor([&] { return sim.Peek(kD100, 2) == QByteArray("\xFF\xFF", 2); }));
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(BindingTest, AdviseIgnoresWhatNamesNoWatchedItem) {
  RegisterAndConnect();
  const int32_t h = Station(1).hStation;
  const int32_t key = ItemOf(1).hItem;
  const struct {
    const char* what;
    int32_t hStation, hItem, lngAddr;
    bool contact;
  } ignored[] = {
      {"stale station handle", h + 1, key, kD100, false},
      {"contact flag of a word", h, key, kD100, true},
      {"other address", h, key, kD101, false},
      {"item index beyond the list", h, MakeItemKey(1, 1, 1, 9), kD100, false},
      {"item index 0", h, MakeItemKey(1, 1, 1, 0), kD100, false},
      {"other station", h, MakeItemKey(1, 1, 2, 1), kD100, false},
      {"no project slot", h, MakeItemKey(2, 1, 1, 1), kD100, false},
      {"negative key", h, -1, kD100, false},
  };
  for (const auto& c : ignored) {
    binding.Advise(c.hStation, c.hItem, c.lngAddr, 2, 777, c.contact);
    EXPECT_NE(ItemOf(1).lngVal, 777) << c.what;
  }
  binding.Advise(h, key, kD100, 2, 777, false);
  EXPECT_EQ(ItemOf(1).lngVal, 777);
  EXPECT_EQ(ItemOf(1).strValue, u"777");
  // A deleted item keeps its key but no longer takes changes.
  ItemOf(1).strName.clear();
  binding.Advise(h, key, kD100, 2, 5, false);
  EXPECT_EQ(ItemOf(1).lngVal, 777);
}

TEST_F(BindingTest, DisconnectKeepsTheTopicAndAModemChannelNeverConnects) {
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x05", 2)));
  RegisterAndConnect();
  binding.mnuDisconnect_Click();
  EXPECT_EQ(Station(1).hStation, 0);
  EXPECT_EQ(Station(1).intConnected, 0);
  EXPECT_EQ(images.calls, (QStringList{"K1_1_1=Connect", "K1_1_1=Disconnect"}));
  EXPECT_EQ(RunClient({"L.S1", "request", "D100"}), QByteArray("5\0\n", 3));

  images.calls.clear();
  m.CurProject()->udtChannels[1].strConnectType = 'M';
  const int requests = sim.Count();
  binding.mnuConnect_Click();
  EXPECT_EQ(Station(1).intConnected, 0);
  EXPECT_EQ(sim.Count(), requests);
  EXPECT_EQ(images.calls, QStringList{"K1_1_1=Disconnect"});
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(BindingTest, AFailedAddItemStopsTheConnectWithOneMessage) {
  Station(1).udtItems.Append() = dunmarktest::Item("Q5", 'D');  // no device of the PLC
  Station(1).udtItems.Append() = dunmarktest::Item("D102", 'D');
  RegisterAndConnect();
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes.last().text, ResText(txtAddItemOccursError));
  EXPECT_EQ(boxes.boxes.last().Icon(), msgbox::Exclamation);
  EXPECT_EQ(std::count_if(boxes.boxes.begin(), boxes.boxes.end(),
                          [](const msgbox::Request& r) { return r.text == ResText(txtAddItemOccursError); }),
            1);
  // The items before it are watched, the one after it was not read.
  EXPECT_EQ(ItemOf(1).strValue, u"0");
  EXPECT_TRUE(ItemOf(5).strValue.isEmpty());
  ASSERT_TRUE(sim.Poke(kD100, QByteArray("\x00\x09", 2)));
  ASSERT_TRUE(WaitFor([&] { return ItemOf(1).strValue == u"9"; }));
}

TEST_F(BindingTest, ConnectAllConnectsEveryStation) {
  binding.RegisterDdeItems();
  binding.DdeConnectAll();
  EXPECT_EQ(Station(1).intConnected, 1);
  EXPECT_EQ(Station(2).intConnected, 1);
  EXPECT_EQ(Station(2).hStation, 8209);  // the next slot of the same port
  EXPECT_EQ(m.intCurChannel, 1);
  EXPECT_EQ(m.intCurStation, 2);
}

TEST(HalvardRegistration, RegistersOnceWithTheToolBesideTheProgram) {
  dunmarktest::App();
  msgbox::ScriptedSink boxes;
  com::UnregisterClass(QString::fromLatin1(halvard::kClsid), QString::fromLatin1(halvard::kProgId));
  ASSERT_TRUE(com::ClsidOfProgId(QString::fromLatin1(halvard::kProgId)).isEmpty());
  // No tool and no library beside the program: one attempt, then a message.
  QTemporaryDir empty;
  PlcAccess none = CreatePlcAccess(empty.path());
  EXPECT_EQ(none.plc, nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Critical);
  EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Class not registered")));
  EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("not found beside the program")));
  EXPECT_TRUE(com::ClsidOfProgId(QString::fromLatin1(halvard::kProgId)).isEmpty());

  // Beside the build's programs: registered by its absolute path, created.
  PlcAccess a = CreatePlcAccess(dunmarktest::BinDir());
  ASSERT_NE(a.plc, nullptr);
  EXPECT_EQ(boxes.boxes.size(), 1);
  const QString library = com::LibraryOfClsid(QString::fromLatin1(halvard::kClsid));
  EXPECT_TRUE(QDir::isAbsolutePath(library)) << library.toStdString();
  EXPECT_TRUE(library.endsWith(QStringLiteral("libhalvard.so")));
}
