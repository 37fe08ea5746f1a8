// The relay service: its datagrams, the address texts and link-status texts,
// the remote port-setting messages, and the peer state machine against a
// peer on a loopback UDP socket, with the manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "protocol/remoteportmsg.h"
#include "editor/comm/tethra.h"
#include "editor/comm/tethrapacket.h"
#include "editor/comm/tests/tethrapeer.h"
#include "editor/core/tests/test_app.h"
#include "platform/clock.h"
#include "platform/tests/manualclock.h"

namespace {

using tethratest::Hex;
using tethratest::Peer;

// Sixteen bytes of big-endian fields plus one trailing byte: port 1000 goes out as 03E8 at offset
// 12, behind the four address bytes.
TEST(TethraPacket, AConnectionRequestIsSeventeenBytes) {
  typTethraPacket p;
  p.intCmd = CmdConnReq;
  p.lngIP = static_cast<int32_t>(0xC0A8010Au);
  p.intPort = 1000;
  EXPECT_EQ(TethraDatagram(p), Hex("0010 0000 0000 0000 C0A8010A 03E8 00 00 00"));
}

TEST(TethraPacket, AckIsEightyHexZeroBothWays) {
  typTethraPacket p;
  p.intCmd = CmdAck;
  const QByteArray b = TethraDatagram(p);
  EXPECT_EQ(b.left(2), Hex("8000"));
  // 0x8000 has the top bit set, so building and parsing must agree on its sign for the comparison
  // below to hold. The parser also needs a name: the three zero bytes are the two in front of it
  // and the terminator of an empty one.
  QByteArray in = b.left(16) + QByteArray(3, '\0');
  typTethraPacket q;
  ASSERT_TRUE(ParseTethraPacket(q, in));
  EXPECT_EQ(q.intCmd, CmdAck);
}

TEST(TethraPacket, BuildLeavesLinkStateSpareAndTailAlone) {
  // The 0x55 filling shows which bytes the builder writes. Only the link state at offsets 6 and 7
  // and the byte at 16 keep it, and 0x1234 is not sent. Offsets 14 and 15 come out as 00, even
  // though bytProtocol is 1.
  QByteArray b(17, '\x55');
  typTethraPacket p;
  p.intCmd = CmdKeep;
  p.intIndex = 7;
  p.intInterval = 60;
  p.intLinkState = 0x1234;
  p.bytProtocol = 1;
  BuildTethraPacket(b, p);
  EXPECT_EQ(b, Hex("0002 0007 003C 5555 00000000 0000 00 00 55"));
  // One byte short of the sixteen the fields need: the array must stay untouched, not be half
  // filled.
  QByteArray shortArray(15, '\0');
  BuildTethraPacket(shortArray, p);
  EXPECT_EQ(shortArray, QByteArray(15, '\0'));
}

TEST(TethraPacket, DecodesEveryFieldAndTheName) {
  struct Case {
    QByteArray bytes;
    bool ok;
    QString name;
  };
  // Eighteen bytes come before the name. The 16-bit index and port are signed: FFFF reads as -1
  // and 8001 as 32769 - 65536 = -32767. A name ends at a zero byte or after 16 characters,
  // whichever comes first, and is padded with blanks to 16.
  const QByteArray head = Hex("0001 FFFF 0005 0081 0A0000FF 8001 01 7F 0000");
  const Case cases[] = {
      {head + "PLANT-7" + QByteArray(1, '\0'), true, "PLANT-7         "},
      {head + "ABCDEFGHIJKLMNOP", true, "ABCDEFGHIJKLMNOP"},
      {head + "ABCDEFGHIJKLMNOPQRS", true, "ABCDEFGHIJKLMNOP"},
      {head + QByteArray(1, '\0'), true, QString(16, ' ')},
      {head + "NOEND", false, QString()},  // the name runs past the end
      {head, false, QString()},
      {head.left(15), false, QString()},
  };
  for (const Case& c : cases) {
    typTethraPacket p;
    // A marker value: a refused datagram must leave the command already in the packet as it was.
    p.intCmd = 99;
    ASSERT_EQ(ParseTethraPacket(p, c.bytes), c.ok) << c.bytes.toHex().constData();
    if (!c.ok) {
      EXPECT_EQ(p.intCmd, 99);
      continue;
    }
    EXPECT_EQ(p.intCmd, CmdHost);
    EXPECT_EQ(p.intIndex, -1);
    EXPECT_EQ(p.intInterval, 5);
    EXPECT_EQ(p.intLinkState, 0x81);
    EXPECT_EQ(p.lngIP, 0x0A0000FF);
    EXPECT_EQ(p.intPort, -32767);
    EXPECT_EQ(p.bytProtocol, 1);
    EXPECT_EQ(p.bytSpare, 0x7F);
    EXPECT_EQ(p.strName, c.name);
  }
}

TEST(TethraPacket, LinkStateTexts) {
  // The top bit decides whether there is any text, and the low four bits give the number. 0xF0 has
  // number 0 and reads "Linked", 0x81 drops the 1, and 0xBF has number 15 and reads "Connected
  // 15".
  const struct {
    uint8_t state;
    const char* text;
  } cases[] = {{0x7F, ""}, {0x00, ""}, {0x80, "Linked"}, {0xF0, "Linked"}, {0x81, "Connected"},
               {0x82, "Connected 2"}, {0x8F, "Connected 15"}, {0xBF, "Connected 15"}};
  for (const auto& c : cases) EXPECT_EQ(TethraStateText(c.state), QString::fromLatin1(c.text)) << int(c.state);
}

TEST(TethraPacket, AddressTexts) {
  // A text without exactly four parts gives 0 but still counts as ok; only parts that are no
  // numbers clear the flag. Each part keeps its low eight bits: 300 - 256 = 44 = 0x2C, and -1
  // becomes 0xFF.
  const struct {
    const char* text;
    uint32_t ip;
    bool ok;
  } cases[] = {{"1.2.3", 0, true},           {"1.2.3.4.5", 0, true},           {"10.0.0.255", 0x0A0000FF, true},
               {"192.168.1.10", 0xC0A8010A, true}, {"300.0.0.-1", 0x2C0000FF, true}, {"a.b.c.d", 0, false}};
  for (const auto& c : cases) {
    bool ok = true;
    EXPECT_EQ(static_cast<uint32_t>(IpTextToLong(QString::fromLatin1(c.text), &ok)), c.ip) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
  EXPECT_EQ(IpLongToText(0x0A0000FF), "10.0.0.255");
  EXPECT_EQ(IpLongToText(static_cast<int32_t>(0xC0A8010Au)), "192.168.1.10");
}

TEST(RemotePortMessage, KnownBytesAndFields) {
  // The text stands between 01 and 04, followed by the low byte of the sum as two hex characters.
  // For "01" that is 01 + 30 + 31 + 04 = 66 hex, sent as 36 36.
  EXPECT_EQ(BuildRemotePortMsg("01"), Hex("013031043636"));
  EXPECT_EQ(BuildRemotePortMsg("03,0"), Hex("0130332C30044334"));
  EXPECT_TRUE(IsRemotePortMsg(Hex("0130332C30044334")));
  // The sum is C4, so a last character of "5" instead of "4" must be refused.
  EXPECT_FALSE(IsRemotePortMsg(Hex("0130332C30044335")));
  // The blank after the first comma does not end up in the second field.
  const QList<QByteArray> f = RemotePortMsgFields(RemotePortMsgBody(BuildRemotePortMsg("02, 3,4800,n,8,2")));
  EXPECT_EQ(f, QList<QByteArray>({"02", "3", "4800", "n", "8", "2"}));
}

// --- The service against a peer on loopback ---------------------------------

class TethraServiceTest : public ::testing::Test {
 public:
  void SetUp() override {
    TestApp<QCoreApplication>();
    port = tethratest::FreeUdpPort();
    ASSERT_TRUE(service.Start(port));
  }
  // Lets the service take datagrams until it has handled n more of them
  // (each handled datagram refreshes the grid).
  void Deliver(int n = 1) {
    // The target counts from the refreshes seen so far, so earlier datagrams cannot satisfy this
    // wait. Count() must have been called first, or the number never moves. The guard runs on real
    // time, not on the manual clock.
    const int target = refreshed + n;
    QDeadlineTimer guard(5000);
    while (refreshed < target && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // A failure here leaves only Deliver; the calling test goes on with its next line.
    ASSERT_GE(refreshed, target);
  }
  void Tick(int seconds) {
    // One timer call per second, as a single jump of 61 s would run the timer once and hide the
    // second at which something happened.
    for (int i = 0; i < seconds; ++i) {
      clock.Advance(1000);
      service.Timer1_Timer();
    }
  }
  clk::ManualClock clock;
  quint16 port = 0;  // the service's port
  TethraService service;
  int refreshed = 0;
  void Count() {
    service.onGridChanged = [this] { ++refreshed; };
  }
};

TEST_F(TethraServiceTest, ASilentPeerGetsFiveKeepAlivesTurnsIdleAndIsDropped) {
  Count();
  Peer peer;
  peer.Send(port, CmdHost);
  Deliver();
  typTethraPacket ack = peer.Receive();
  EXPECT_EQ(ack.intCmd, CmdAck);
  EXPECT_EQ(ack.intIndex, 1);
  EXPECT_EQ(ack.intInterval, 60);
  // A reference into the table: it holds only while the table does not grow, which one peer does
  // not cause.
  const typTethraClient& e = service.udtTethraClients[1];
  EXPECT_EQ(e.lngState, kPeerHost);
  EXPECT_EQ(e.strName, "PLANT           ");
  // Source ports above 32767 are kept whole.
  EXPECT_EQ(e.intWanPort, peer.sock.localPort());
  EXPECT_EQ(service.grid[1][0], "PLANT           ");
  EXPECT_EQ(service.grid[1][1], "127.0.0.1");
  EXPECT_EQ(service.grid[1][2], "10.0.0.2");
  EXPECT_EQ(service.grid[1][4], "Connected");
  EXPECT_EQ(service.grid[1][5], "TCP");
  EXPECT_EQ(service.grid[1][9], "Host");

  QList<int> keeps;
  int idleAt = 0, droppedAt = 0;
  // The bound lies beyond the expected 600 s, so a peer that is never dropped fails the checks
  // below instead of looping forever.
  for (int t = 1; t <= 700 && !droppedAt; ++t) {
    Tick(1);
    const QList<typTethraPacket> sent = peer.Drain();
    if (!sent.isEmpty()) {
      EXPECT_EQ(sent.size(), 1) << t;
      EXPECT_EQ(sent[0].intCmd, CmdKeep);
      keeps << t;
    }
    if (!idleAt && e.blnUsed && e.lngState == kPeerIdle) {
      idleAt = t;
      EXPECT_EQ(e.intInterval, 30);
      EXPECT_EQ(service.grid[1][9], "Idle");
    }
    if (!e.blnUsed) droppedAt = t;
  }
  // With an interval of 60 s the timer acts on the 61st tick, so keep-alives fall on multiples of
  // 61. The sixth multiple, 366, sends nothing and turns the peer idle. The drop comes 600 s after
  // the registration, the last time the peer was heard.
  EXPECT_EQ(keeps, QList<int>({61, 122, 183, 244, 305}));
  EXPECT_EQ(idleAt, 366);
  EXPECT_EQ(droppedAt, 600);
  EXPECT_EQ(service.grid[1][0], "");
}

TEST_F(TethraServiceTest, AnAnsweringPeerTurnsActAndBackToHostOnRegistration) {
  Count();
  Peer peer;
  peer.Send(port, CmdHost);
  Deliver();
  // Takes the acknowledgement off the socket, so that the next Receive gets the keep-alive.
  peer.Receive();
  Tick(61);
  EXPECT_EQ(peer.Receive().intCmd, CmdKeep);
  const typTethraClient& e = service.udtTethraClients[1];
  ASSERT_EQ(e.lngState, kPeerKeep);
  peer.Send(port, CmdKeep);
  Deliver();
  EXPECT_EQ(e.lngState, kPeerAct);
  EXPECT_EQ(service.grid[1][9], "Act");
  // A test datagram changes nothing but the expiry.
  peer.Send(port, CmdTestNAT);
  Deliver();
  EXPECT_EQ(e.lngState, kPeerAct);
  peer.Send(port, CmdHost);
  Deliver();
  EXPECT_EQ(e.lngState, kPeerHost);
  EXPECT_EQ(peer.Receive().intCmd, CmdAck);
}

TEST_F(TethraServiceTest, AnActivePeerStaysActWhileItAnswersAndFallsBackToKeep) {
  Count();
  Peer peer;
  peer.Send(port, CmdHost);
  Deliver();
  peer.Receive();
  Tick(61);
  peer.Receive();
  peer.Send(port, CmdKeep);  // the answer: Act
  Deliver();
  const typTethraClient& e = service.udtTethraClients[1];
  ASSERT_EQ(e.lngState, kPeerAct);
  peer.Send(port, CmdKeep);  // a keep-alive in Act: next deadline interval + 2 s
  Deliver();
  // The interval of 60 s plus 2 s.
  EXPECT_EQ(e.dtNext, clock.Now().addSecs(62));
  // Empties the peer's socket so that the last check sees only what the ticks below send.
  peer.Drain();
  struct Step {
    int seconds;
    int32_t state;
    bool active;
  };
  // The deadline passes at 62 s: blnPeerActive goes false while the state stays Act. Another 61 s
  // without an answer, at 123 s in all, bring it back to Keep.
  const Step steps[] = {{61, kPeerAct, true}, {1, kPeerAct, false}, {60, kPeerAct, false}, {1, kPeerKeep, false}};
  for (const Step& s : steps) {
    Tick(s.seconds);
    EXPECT_EQ(e.lngState, s.state) << clock.TickMs() / 1000;
    EXPECT_EQ(service.blnPeerActive, s.active) << clock.TickMs() / 1000;
  }
  EXPECT_EQ(service.grid[1][9], "Keep");
  EXPECT_TRUE(peer.Drain().isEmpty()) << "Act sends nothing";
}

TEST_F(TethraServiceTest, NoPeerTakesAnIndexAtTheLimit) {
  Count();
  service.lngTethraClientMax = kTethraIndexLimit;
  service.udtTethraClients.resize(size_t(kTethraIndexLimit) + 1);
  // Fills every entry below the limit and leaves the one at the limit free, so a new peer could
  // take no other. The filler addresses differ from the loopback address and match no sender here.
  for (int32_t i = 1; i < kTethraIndexLimit; ++i) {
    typTethraClient& e = service.udtTethraClients[size_t(i)];
    e.blnUsed = true;
    e.lngState = kPeerHost;
    e.lngWanIP = 0x0B000000 + i;
    e.strName = QStringLiteral("X").leftJustified(16);
  }
  Peer peer;
  peer.Send(port, CmdHost, "LATE");
  peer.Send(port, CmdHost, "STOP", 0x0A000003);
  // The last one is a known peer again: its acknowledgement shows that both
  // datagrams were handled.
  service.udtTethraClients[5].lngWanIP = 0x7F000001;
  // Entry 5 can still be set up after the sends, because the service handles nothing until Deliver
  // runs the event loop. Both addresses, the port and the padded name are made to match the "STOP"
  // datagram.
  service.udtTethraClients[5].lngLanIP = 0x0A000003;
  service.udtTethraClients[5].intWanPort = peer.sock.localPort();
  service.udtTethraClients[5].strName = QStringLiteral("STOP").leftJustified(16);
  Deliver();
  EXPECT_EQ(peer.Receive().intCmd, CmdAck);
  EXPECT_EQ(service.lngTethraClientMax, kTethraIndexLimit);
  EXPECT_EQ(service.udtTethraClients.size(), size_t(kTethraIndexLimit) + 1);
  EXPECT_FALSE(service.udtTethraClients[size_t(kTethraIndexLimit)].blnUsed);
}

TEST_F(TethraServiceTest, NamesAddressesAndIgnoredDatagrams) {
  Count();
  Peer peer;
  peer.Send(port, CmdHost, "one");
  peer.Send(port, CmdHost, "two");
  Deliver(2);
  // Both came from one socket, yet each name gets its own entry. Names are kept in upper case,
  // padded to 16.
  EXPECT_EQ(service.udtTethraClients[1].strName, "ONE             ");
  EXPECT_EQ(service.udtTethraClients[2].strName, "TWO             ");
  // No address of its own, or too short: ignored without a trace in the table.
  peer.Send(port, CmdHost, "three", 0);
  peer.sock.writeDatagram(QByteArray(10, '\1'), QHostAddress::LocalHost, port);
  peer.Send(port, CmdHost, "four", 0x0A000009);
  // One refresh for three datagrams: the two ignored ones cause none, and "four" was sent last, so
  // they have been read by then.
  Deliver(1);
  EXPECT_EQ(service.udtTethraClients[3].strName, "FOUR            ");
  EXPECT_FALSE(service.udtTethraClients[4].blnUsed);
  // A blank name takes the next matching name.
  peer.Send(port, CmdHost, "", 0x0A000010);
  Deliver();
  EXPECT_EQ(service.udtTethraClients[4].strName.trimmed(), "");
  // The same LAN address as the blank entry, so the name goes into entry 4 and entry 5 stays free.
  peer.Send(port, CmdKeep, "five", 0x0A000010);
  Deliver();
  EXPECT_EQ(service.udtTethraClients[4].strName, "FIVE            ");
  EXPECT_FALSE(service.udtTethraClients[5].blnUsed);
}

TEST_F(TethraServiceTest, AHundredPeersGrowTheTableAndGrid) {
  Count();
  Peer peer;
  for (int i = 1; i <= 100; ++i) {
    peer.Send(port, CmdHost, "P" + QByteArray::number(i), 0x0A000000 + i);
    // Delivering after each send keeps the datagrams from piling up in the service's socket, where
    // UDP may drop them.
    Deliver();
  }
  EXPECT_EQ(service.lngTethraClientMax, 200);
  // One more than the maximum, since peers are numbered from 1 and index 0 holds none.
  EXPECT_EQ(service.udtTethraClients.size(), 201u);
  EXPECT_EQ(service.grid.size(), 201);
  EXPECT_EQ(service.udtTethraClients[100].strName.trimmed(), "P100");
  EXPECT_EQ(service.grid[100][0].trimmed(), "P100");
  EXPECT_EQ(service.CountReady(), 100);
}

TEST_F(TethraServiceTest, RowsSkipFreeEntriesAndDroppedRowsEmpty) {
  Count();
  Peer peer;
  for (int i = 1; i <= 3; ++i) {
    peer.Send(port, CmdHost, "P" + QByteArray::number(i), 0x0A000000 + i);
    Deliver();
  }
  // Freed behind the service's back, so the grid has to be refreshed by hand. Entry 3 then moves
  // up to row 2, and row 3 answers 0 for no peer.
  service.udtTethraClients[2].blnUsed = false;
  service.RefreshPeerGrid();
  EXPECT_EQ(service.grid[2][0].trimmed(), "P3");
  EXPECT_EQ(service.PeerAtRow(2), 3);
  EXPECT_EQ(service.PeerAtRow(3), 0);
  // Two peers dropped in one tick leave their rows empty.
  service.udtTethraClients[1].dtExpire = clock.Now();
  // Entry 3 is the one shown on row 2. Both expiries are reached by the next tick, so a single
  // timer call has to clear both rows.
  service.udtTethraClients[3].dtExpire = clock.Now();
  Tick(1);
  EXPECT_EQ(service.grid[1][0], "");
  EXPECT_EQ(service.grid[2][0], "");
}

TEST_F(TethraServiceTest, ASecondServiceOnTheSamePortIsRefused) {
  TethraService second;
  // The fixture's own service has held this port since SetUp.
  EXPECT_FALSE(second.Start(port));
  EXPECT_EQ(second.LastError(), 10048);
}

}  // namespace
