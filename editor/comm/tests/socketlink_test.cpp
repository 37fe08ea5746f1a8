// The TCP and UDP links against the simulated PLC on loopback sockets: the
// download through the dispatcher, the closed server's message, replies in
// pieces, the editor as TCP server with its peer rules, the UDP client and
// server, and the detail text of the TCP client.
#include <sys/ioctl.h>

#include <functional>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "editor/core/linkstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/tests/liveblocks.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/translate/construct.h"
#include "editor/translate/translate.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/freeport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/steppingclock.h"
#include "protocol/linkexchange.h"

namespace opstest {
namespace {


// The editor on a socket link to plcsim; no serial port.
class SocketTest : public ::testing::Test {
 public:
  void SetUp() override {
    TestApp<QCoreApplication>();
    SetProgramVersion(1, 73, 4);
    ed = std::make_unique<Editor>();
    fwd = std::make_unique<OpsForward>(*ed);
    fwd->Wire(*ed);
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    InitCommChars(*ed);
    winsock = std::make_unique<WinsockLink>(*ed);
    winsock->setPanel2 = [this](const QString& t) { panel2 = t; };
    winsock->panel2 = [this] { return panel2; };
    ed->comm.socketLink = winsock.get();
    disp = std::make_unique<CommDispatcher>(*ed, com, winsock.get(), nullptr);
    ed->comm.ops.objCommPort = &disp->Link();
  }
  void TearDown() override {
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
    disp.reset();
    winsock.reset();
    sim.Stop();
  }
  void StartSim(plcsim::Fixture::Line line, const QStringList& extra = {}) {
    plcsim::Fixture::Options o;
    o.line = line;
    o.extraArgs = extra;
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  }
  // Connect type 2 or 4 to plcsim's port.
  void UseClient(int type, quint16 port) {
    ed->link.intConnectType = static_cast<int16_t>(type);
    ed->link.strRemoteHost = QStringLiteral("127.0.0.1");
    ed->link.intRemotePort = port;
    winsock->SetProtocol(type == 2 ? WinsockLink::sckTCPProtocol : WinsockLink::sckUDPProtocol);
    winsock->RemoteHost = ed->link.strRemoteHost;
    winsock->RemotePort = port;
  }
  void CompileSample() { CompileSampleLadder(*ed); }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.boxes) out << b.text;
    return out;
  }
  void ExpectProgramInPlc() { ExpectProgramInSector(*ed, sim.Sector(0)); }

  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<OpsForward> fwd;
  std::unique_ptr<WinsockLink> winsock;
  std::unique_ptr<CommDispatcher> disp;
  serial::CommPort com;
  plcsim::Fixture sim;
  QString panel2;
};

TEST_F(SocketTest, TcpClientConnectsAndDownloads) {
  StartSim(plcsim::Fixture::Line::TcpListen);
  UseClient(2, sim.Port());
  CompileSample();
  boxes.Answers({msgbox::Yes});
  disp->Communication(QStringLiteral("Download"));
  EXPECT_EQ(winsock->State(), WinsockLink::sckConnected);
  EXPECT_EQ(panel2, "127.0.0.1");
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  ExpectProgramInPlc();
  // Every TCP transaction is a single quiet attempt.
  EXPECT_TRUE(ed->link.blnCommQuiet);
}

// A TCP transaction fails quietly; a download that fails after the PLC's
// program was cleared still says that it failed and the PLC holds no
// complete program.
TEST_F(SocketTest, TcpDownloadFailingAfterTheClearSaysSo) {
  for (const char* rule : {"badsum cmd=30 addr=0", "error:13 cmd=30 addr=0", "badsum cmd=06"}) {
    SCOPED_TRACE(rule);
    StartSim(plcsim::Fixture::Line::TcpListen);
    UseClient(2, sim.Port());
    CompileSample();
    ASSERT_TRUE(sim.Fault(rule));
    boxes.boxes.clear();
    boxes.Answers({msgbox::Yes});
    disp->Communication(QStringLiteral("Download"));
    EXPECT_EQ(sim.Count("32"), 1);
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last(), GetResText(kTextDownloadIncomplete));
    EXPECT_FALSE(Boxes().contains(GetResText(kTextDownloadOk)));
    sim.Stop();
    winsock->Close();
  }
}

TEST_F(SocketTest, TcpClientDetailNamesTheHostOnce) {
  StartSim(plcsim::Fixture::Line::TcpListen);
  UseClient(2, sim.Port());
  ed->err.strErrDetail = QStringLiteral("old");
  disp->Communication(QString());
  disp->Communication(QString());
  disp->Communication(QString());
  EXPECT_EQ(ed->err.strErrDetail, "Remote : 127.0.0.1");
}

TEST_F(SocketTest, NothingListeningShowsTheClosedServerWithHostAndPort) {
  const quint16 port = FreeLoopbackPort();
  UseClient(2, port);
  disp->Communication(QStringLiteral("RunPLC"));
  ASSERT_EQ(Boxes(), QStringList({GetResText(kTextServerClosed) + QStringLiteral("(127.0.0.1:%1)").arg(port)}));
  EXPECT_EQ(boxes.boxes[0].style, 48);
}

TEST_F(SocketTest, ATcpClientWithoutHostAsksForItAndEndsQuietly) {
  ed->link.intConnectType = 2;
  winsock->RemoteHost.clear();
  const bool working = ed->link.blnCommWorking = true;
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_EQ(ed->link.blnCommWorking, working);
}

TEST_F(SocketTest, ReplyInPiecesIsGathered) {
  StartSim(plcsim::Fixture::Line::TcpListen);
  UseClient(2, sim.Port());
  disp->Communication(QString());
  ASSERT_EQ(winsock->State(), WinsockLink::sckConnected);
  for (const char* rule : {"split:5:200 cmd=03", "trickle:20 cmd=03", "split:13:100 cmd=03"}) {
    ASSERT_TRUE(sim.Fault(rule));
    EXPECT_EQ(Communicate(*ed, disp->Link(), QStringLiteral("00"), QStringLiteral("03")).error, 0) << rule;
    EXPECT_EQ(ed->comm.strCommRx.size(), 14) << rule;
    sim.ClearFaults();
  }
}

// A loopback TCP relay between the editor and the simulated PLC that counts
// the reply bytes it has handed on to the editor (written through to the
// editor's socket at once).
class CountingTcpRelay : public QObject {
 public:
  explicit CountingTcpRelay(quint16 plcPort) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this, plcPort] {
      front_ = server_.nextPendingConnection();
      front_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      back_.connectToHost(QHostAddress::LocalHost, plcPort);
      back_.waitForConnected(5000);
      back_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
      connect(front_, &QTcpSocket::readyRead, this, [this] {
        back_.write(front_->readAll());
        back_.flush();
      });
    });
    connect(&back_, &QTcpSocket::readyRead, this, [this] {
      const QByteArray b = back_.readAll();
      if (!front_) return;
      front_->write(b);
      front_->flush();
      passed += b.size();
    });
  }
  quint16 Port() const { return server_.serverPort(); }
  qsizetype passed = 0;

 private:
  QTcpServer server_;
  QTcpSocket* front_ = nullptr;
  QTcpSocket back_;
};

// Bytes the kernel holds for a socket that it has not read yet.
int Unread(const QTcpSocket& socket) {
  int n = 0;
  return ::ioctl(int(socket.socketDescriptor()), FIONREAD, &n) == 0 ? n : -1;
}

TEST_F(SocketTest, TenByteErrorReplyEndsTheWait) {
  StartSim(plcsim::Fixture::Line::TcpListen);
  CountingTcpRelay relay(sim.Port());
  UseClient(2, relay.Port());
  disp->Communication(QString());
  ASSERT_EQ(winsock->State(), WinsockLink::sckConnected);
  auto* link = winsock->findChild<QTcpSocket*>();
  ASSERT_NE(link, nullptr);
  ASSERT_TRUE(sim.Fault("error:12 cmd=03 times=1"));
  // The clock jumps past any time-out once the whole error reply has reached
  // the editor and the editor has read it: a wait that went on for the four
  // characters more of a good reply would then run out.
  const qsizetype before = relay.passed;
  bool watching = false;
  clktest::SteppingClock replyIn(clktest::kQuietLineStepMs, [&] {
    return watching && relay.passed - before >= 10 && link->bytesAvailable() == 0 && Unread(*link) == 0;
  });
  const int64_t start = replyIn.TickMs();
  watching = true;
  const LinkReply refused = Communicate(*ed, disp->Link(), QStringLiteral("00"), QStringLiteral("03"));
  watching = false;
  EXPECT_EQ(refused.error, 128);
  EXPECT_EQ(relay.passed - before, 10);
  EXPECT_LT(replyIn.TickMs() - start, 2000);  // ended at 10 characters, no time-out
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(SocketTest, AReplyThatStaysShortIsReported) {
  StartSim(plcsim::Fixture::Line::TcpListen);
  UseClient(2, sim.Port());
  disp->Communication(QString());
  ASSERT_TRUE(sim.Fault("short:3 cmd=03"));
  EXPECT_EQ(Communicate(*ed, disp->Link(), QStringLiteral("00"), QStringLiteral("03")).error, 2);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextReplyIncomplete)}));
  // The client is closed and shows its configured host.
  EXPECT_EQ(winsock->State(), WinsockLink::sckClosed);
  EXPECT_EQ(panel2, "127.0.0.1");
}

TEST_F(SocketTest, UdpClientDownloadsWithThreeAttempts) {
  StartSim(plcsim::Fixture::Line::Udp);
  UseClient(4, sim.Port());
  ASSERT_TRUE(winsock->Bind());
  CompileSample();
  boxes.Answers({msgbox::Yes});
  ed->link.blnCommQuiet = true;
  disp->Communication(QStringLiteral("Download"));
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  ExpectProgramInPlc();
  EXPECT_FALSE(ed->link.blnCommQuiet);

  // Two lost replies: the third attempt succeeds.
  sim.ResetLog();
  ASSERT_TRUE(sim.Fault("noreply cmd=03 times=2"));
  EXPECT_TRUE(blnCommunicate_OK(*ed, disp->Link(), "00", "03"));
  EXPECT_EQ(sim.Count("03"), 3);
}

// A loopback relay between the editor's UDP socket and the simulated PLC's
// UDP port that gives the PLC its next values before it passes a request on.
class LiveValuesRelay : public QObject {
 public:
  LiveValuesRelay(quint16 plcPort, std::function<void()> moveOn) : plcPort_(plcPort), moveOn_(std::move(moveOn)) {
    front_.bind(QHostAddress::LocalHost, 0);
    back_.bind(QHostAddress::LocalHost, 0);
    connect(&front_, &QUdpSocket::readyRead, this, [this] {
      while (front_.hasPendingDatagrams()) {
        const QNetworkDatagram d = front_.receiveDatagram();
        editor_ = d.senderAddress();
        editorPort_ = quint16(d.senderPort());
        moveOn_();
        back_.writeDatagram(d.data(), QHostAddress::LocalHost, plcPort_);
      }
    });
    connect(&back_, &QUdpSocket::readyRead, this, [this] {
      while (back_.hasPendingDatagrams()) front_.writeDatagram(back_.receiveDatagram().data(), editor_, editorPort_);
    });
  }
  quint16 Port() const { return front_.localPort(); }

 private:
  quint16 plcPort_;
  std::function<void()> moveOn_;
  QUdpSocket front_, back_;
  QHostAddress editor_;
  quint16 editorPort_ = 0;
};

// The UDP link to a running PLC that is always one reply late, its values
// moving on between requests: the late reply of a block read is never taken
// for the next block of the same length, and every block shows only its
// own bytes.
TEST_F(SocketTest, UdpOneReplyLatePlcNeverGivesABlockAnotherBlocksBytes) {
  StartSim(plcsim::Fixture::Line::Udp);
  LiveBlocks live{{{7168, 0x10}, {7368, 0x20}, {64, 0x40}}};
  live.MoveOn(sim);
  LiveValuesRelay relay(sim.Port(), [&] { live.MoveOn(sim); });
  UseClient(4, relay.Port());
  ASSERT_TRUE(winsock->Bind());
  live.Plan(*ed);
  ASSERT_TRUE(sim.Fault("late cmd=50"));
  sim.ResetLog();
  clktest::SteppingClock stepping(4);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    ed->link.bytPlcImage.assign(size_t(kPlcImageBytes), 0);
    EXPECT_TRUE(ReadMonitorBlocks(*ed, disp->Link(), QStringLiteral("00"), ed->monitor.udtMonBlocks));
    const QString wrong = live.Wrong(*ed);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
  }
  EXPECT_TRUE(live.poked);
  // Every block read was answered only on a repeated request.
  EXPECT_GE(sim.Count("50"), 2 * 2 * int(live.blocks.size()));
  EXPECT_TRUE(sim.ClearFaults());
}

TEST_F(SocketTest, UdpServerWithoutClientSaysSo) {
  ed->link.intConnectType = 5;
  winsock->SetProtocol(WinsockLink::sckUDPProtocol);
  winsock->LocalPort = 0;
  ASSERT_TRUE(winsock->Bind());
  EXPECT_EQ(Communicate(*ed, disp->Link(), QStringLiteral("00"), QStringLiteral("03")).error, -1);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoClient)}));
}

TEST_F(SocketTest, UdpServerAnswersOnlyItsFirstPeer) {
  ed->link.intConnectType = 5;
  winsock->SetProtocol(WinsockLink::sckUDPProtocol);
  const quint16 port = FreeLoopbackPort();
  winsock->LocalPort = port;
  ASSERT_TRUE(winsock->Bind());
  QUdpSocket first, stranger;
  ASSERT_TRUE(first.bind(QHostAddress("127.0.0.1"), 0));
  ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.2"), 0));
  first.writeDatagram("hello", QHostAddress("127.0.0.1"), port);
  ASSERT_TRUE(WaitLettingEventsRun(2.0, [&] { return panel2 == "127.0.0.1"; }));
  EXPECT_EQ(ed->work.strStatusMsg, "Connect 127.0.0.1");
  EXPECT_EQ(ed->comm.strCommRx, "hello");
  stranger.writeDatagram("take over", QHostAddress("127.0.0.1"), port);
  // The stranger's datagram is dropped: the first peer's next one, sent
  // behind it, arrives alone and from the peer of before (the time only
  // guards against a hang).
  first.writeDatagram("again", QHostAddress("127.0.0.1"), port);
  ASSERT_TRUE(WaitLettingEventsRun(20.0, [&] { return !ed->comm.strCommRx.startsWith("hello"); }));
  EXPECT_EQ(ed->comm.strCommRx, "again");
  EXPECT_EQ(panel2, "127.0.0.1");
  // Sends go to the first peer.
  ASSERT_TRUE(winsock->SendData("reply"));
  ASSERT_TRUE(first.waitForReadyRead(2000));
  EXPECT_EQ(first.receiveDatagram().data(), "reply");
  EXPECT_FALSE(stranger.hasPendingDatagrams());
}

class TcpServerTest : public SocketTest {
 public:
  void Listen() {
    ed->link.intConnectType = 3;
    winsock->SetProtocol(WinsockLink::sckTCPProtocol);
    port = FreeLoopbackPort();
    winsock->LocalPort = port;
    ASSERT_TRUE(winsock->Listen());
    EXPECT_EQ(winsock->State(), WinsockLink::sckListening);
  }
  bool WaitConnected(double seconds = 5.0) {
    return WaitLettingEventsRun(seconds, [this] { return winsock->State() == WinsockLink::sckConnected; });
  }
  quint16 port = 0;
};

TEST_F(TcpServerTest, AcceptsPlcsimAndListensAgainAfterItsClose) {
  Listen();
  // Before a peer connects an operation is refused.
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoTcpClient)}));
  boxes.boxes.clear();

  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpConnect;
  o.connectTo = QStringLiteral("127.0.0.1:%1").arg(port);
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(WaitConnected());
  EXPECT_EQ(panel2, "127.0.0.1");
  EXPECT_EQ(ed->work.strStatusMsg, "Connect 127.0.0.1");

  CompileSample();
  boxes.Answers({msgbox::Yes});
  disp->Communication(QStringLiteral("Download"));
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  ExpectProgramInPlc();

  // The peer closes: the link's kind, "TCP Disconnect!", listening again.
  ed->work.strStatusMsg.clear();
  ASSERT_TRUE(sim.Ok("drop"));
  ASSERT_TRUE(WaitLettingEventsRun(5.0, [this] { return ed->work.strStatusMsg == "TCP Disconnect!"; }));
  EXPECT_EQ(panel2, "TCP Server");
  EXPECT_NE(winsock->State(), WinsockLink::sckClosed);
  // plcsim connects again.
  EXPECT_TRUE(WaitConnected(8.0));
}

TEST_F(TcpServerTest, ALiveLinkIsNotHandedToAnotherHost) {
  Listen();
  QTcpSocket peer;
  peer.connectToHost(QHostAddress("127.0.0.1"), port);
  ASSERT_TRUE(WaitConnected());
  EXPECT_EQ(panel2, "127.0.0.1");

  QTcpSocket stranger;
  ASSERT_TRUE(stranger.bind(QHostAddress("127.0.0.2"), 0));
  stranger.connectToHost(QHostAddress("127.0.0.1"), port);
  // The stranger's connection is taken and closed again at once (the time
  // only guards against a hang).
  ASSERT_TRUE(WaitLettingEventsRun(20.0, [&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(panel2, "127.0.0.1");
  EXPECT_EQ(winsock->State(), WinsockLink::sckConnected);
  EXPECT_EQ(peer.state(), QAbstractSocket::ConnectedState);

  // The same host reconnecting takes its link over.
  QTcpSocket again;
  again.connectToHost(QHostAddress("127.0.0.1"), port);
  ASSERT_TRUE(WaitLettingEventsRun(3.0, [&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(winsock->State(), WinsockLink::sckConnected);
}

TEST_F(TcpServerTest, OnlyAllowedHostsAreAccepted) {
  winsock->allowedHosts = {QStringLiteral("127.0.0.2")};
  Listen();
  QTcpSocket peer;
  peer.connectToHost(QHostAddress("127.0.0.1"), port);
  // Refused: the connection is closed again at once (the time only guards
  // against a hang) and the link goes on listening.
  ASSERT_TRUE(WaitLettingEventsRun(20.0, [&] { return peer.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(winsock->State(), WinsockLink::sckListening);

  QTcpSocket allowed;
  ASSERT_TRUE(allowed.bind(QHostAddress("127.0.0.2"), 0));
  allowed.connectToHost(QHostAddress("127.0.0.1"), port);
  ASSERT_TRUE(WaitConnected());
  EXPECT_EQ(panel2, "127.0.0.2");
}

TEST_F(TcpServerTest, ASecondListenerOnThePortIsAddressInUse) {
  Listen();
  WinsockLink other(*ed);
  other.LocalPort = port;
  EXPECT_FALSE(other.Listen());
  EXPECT_EQ(other.LastError(), WinsockLink::kErrAddressInUse);
}

// What the socket links' exchange takes for a complete reply: its expected
// length, or the PLC's 10-character error reply before it.
TEST(SocketReply, CompleteAtTheExpectedLengthOrAnErrorReply) {
  const QByteArray error = QByteArray("\x06" "0003" "12" "\x03") + "XX";
  EXPECT_TRUE(ReplyComplete(error, 14));
  EXPECT_FALSE(ReplyComplete(QByteArray("\x06" "000300"), 14));
  EXPECT_FALSE(ReplyComplete(QByteArray("\x06" "000300" "AB\x03" "X"), 14));
  EXPECT_TRUE(ReplyComplete(QByteArray(14, 'A'), 14));
  EXPECT_FALSE(ReplyComplete(QByteArray(), 14));
}

}  // namespace
}  // namespace opstest
