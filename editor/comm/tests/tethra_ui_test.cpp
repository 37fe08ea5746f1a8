// The relay-service windows offscreen: the server window loaded hidden on
// the service port, its grid, the connect window's list and hidden word, a
// second server on a busy port, and end to end on loopback: a peer
// registers, the user connects to it, the peer receives the connection
// request, opens the link back and carries a download to the simulated PLC.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmtethra.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/comm/tests/tethrapeer.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "platform/settings.h"
#include "platform/tests/freeport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

namespace opstest {
namespace {

using tethratest::Peer;
using tethratest::WaitFor;

// The open window of type W among the application's windows (the relay
// server frmTethra, the connect window frmTethraCN); null when none is.
template <class W>
W* RelayWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<W*>(w)) return window;
  return nullptr;
}


class RelayTest : public ::testing::Test {
 public:
  void SetUp() override {
    TestApp<QApplication>();
    // The service on a free port, never the well-known one.
    servicePort = tethratest::FreeUdpPort();
    settings::SaveSetting(ProgramTitle(), QStringLiteral("TCPIP"), QStringLiteral("TethraPort"),
                          QString::number(servicePort));
    ed = std::make_unique<Editor>();
    fwd = std::make_unique<OpsForward>(*ed);
    PrepareKy2Editor(*ed, *fwd);
    ed->link.intConnectType = kConnectRelay;
    ed->link.intLocalPort = FreeLoopbackPort();
    winsock = std::make_unique<WinsockLink>(*ed);
    winsock->LocalPort = ed->link.intLocalPort;
    // Status panel 2, where the link shows its peer.
    winsock->setPanel2 = [this](const QString& t) { panel2 = t; };
    winsock->panel2 = [this] { return panel2; };
    ed->comm.socketLink = winsock.get();
    disp = std::make_unique<CommDispatcher>(*ed, com, winsock.get(), nullptr);
    ed->comm.ops.objCommPort = &disp->Link();
    relay = std::make_unique<TethraWindows>(*ed, [this]() -> WinsockLink& { return *winsock; }, nullptr);
    relay->disableMenu = [this] { ++menuDisabled; };
  }
  void TearDown() override {
    relay.reset();
    disp.reset();
    winsock.reset();
    sim.Stop();
  }
  // Loads the server hidden and registers a peer, which gets its
  // acknowledgement.
  void Register(Peer& peer, const QByteArray& name, int32_t lanIP, uint8_t protocol = 0) {
    relay->StartRelayService();
    const int ready = relay->service.CountReady();
    peer.Send(servicePort, CmdHost, name, lanIP, protocol);
    ASSERT_TRUE(WaitFor([&] { return relay->service.CountReady() == ready + 1; }));
    ASSERT_EQ(peer.Receive().intCmd, CmdAck);
  }

  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<OpsForward> fwd;
  std::unique_ptr<WinsockLink> winsock;
  std::unique_ptr<CommDispatcher> disp;
  std::unique_ptr<TethraWindows> relay;
  serial::CommPort com;
  plcsim::Fixture sim;
  int menuDisabled = 0;
  QString panel2;
  quint16 servicePort = 0;  // the setting "TCPIP"/"TethraPort"
};

TEST_F(RelayTest, TheServerLoadsHiddenWithItsGrid) {
  relay->StartRelayService();
  frmTethra* s = RelayWindow<frmTethra>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->isVisible());
  EXPECT_TRUE(tethratest::UdpPortHeld(servicePort));
  EXPECT_EQ(s->windowTitle(), "Tethra");
  EXPECT_EQ(s->cmdConnect->text(), "Connect");
  EXPECT_EQ(s->MSFlexGrid1->rowCount(), 101);
  EXPECT_EQ(s->MSFlexGrid1->columnCount(), 11);
  const QStringList headers = {"Host", "WAN IP", "LAN IP", "Interval", "Status", "Protocol", "", "", "", "State", ""};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(s->MSFlexGrid1->item(0, c)->text(), headers[c]) << c;
  for (int c : {6, 7, 8, 10}) EXPECT_TRUE(s->MSFlexGrid1->isColumnHidden(c)) << c;
  EXPECT_EQ(s->MSFlexGrid1->columnWidth(0), 107);  // 1600 twips
  EXPECT_EQ(s->MSFlexGrid1->width(), 562);  // the columns and 325 twips
  EXPECT_TRUE(boxes.boxes.isEmpty());

  Peer peer;
  Register(peer, "north", 0x0A000002, 1);
  EXPECT_EQ(s->MSFlexGrid1->item(1, 0)->text().trimmed(), "NORTH");
  EXPECT_EQ(s->MSFlexGrid1->item(1, 5)->text(), "UDP");
  EXPECT_EQ(s->MSFlexGrid1->item(1, 9)->text(), "Host");
}

TEST_F(RelayTest, ClosingTheServerStopsItAndTheNextLoadStartsAfresh) {
  Peer peer;
  Register(peer, "north", 0x0A000002);
  frmTethra* s = RelayWindow<frmTethra>();
  s->show();
  // Every second Ctrl+Alt+L refits the window to its grid.
  s->resize(200, 100);
  QTest::keyClick(s, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(s->width(), 200);
  QTest::keyClick(s, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(s->width(), s->MSFlexGrid1->width());
  EXPECT_EQ(s->intFitKeyCount, 0);
  // Cancel only hides it; closing it stops the service.
  QTest::mouseClick(s->cmdCancel, Qt::LeftButton);
  EXPECT_FALSE(s->isVisible());
  EXPECT_TRUE(tethratest::UdpPortHeld(servicePort));
  s->show();
  s->close();
  EXPECT_FALSE(tethratest::UdpPortHeld(servicePort));
  EXPECT_FALSE(s->Timer1->isActive());
  relay->StartRelayService();
  EXPECT_TRUE(tethratest::UdpPortHeld(servicePort));
  EXPECT_EQ(relay->service.CountReady(), 0);
  EXPECT_EQ(s->MSFlexGrid1->item(1, 0)->text(), "");
}

TEST_F(RelayTest, ASecondServerOnABusyPortSaysSoAndDisablesTheMenu) {
  relay->StartRelayService();
  TethraWindows second(*ed, [this]() -> WinsockLink& { return *winsock; }, nullptr);
  int disabled = 0;
  second.disableMenu = [&] { ++disabled; };
  second.StartRelayService();
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, "Tethra Server is running!");
  EXPECT_EQ(boxes.boxes[0].style, 48);
  EXPECT_EQ(disabled, 1);
  // The first server goes on serving the port: a peer registers with it,
  // and the second knows of none.
  Peer peer;
  Register(peer, "north", 0x0A000002);
  EXPECT_EQ(second.service.CountReady(), 0);
}

TEST_F(RelayTest, TheConnectWindowListsReadyPeersAndTheHiddenWordShowsTheServer) {
  Peer peer;
  Register(peer, "alpha", 0x0A000002);
  Register(peer, "", 0x0A000003);
  Register(peer, "gamma", 0x0A000004);
  // Entry 1 freed, entry 3 Idle: neither is listed.
  relay->service.udtTethraClients[1].blnUsed = false;
  relay->service.udtTethraClients[3].lngState = kPeerIdle;
  Register(peer, "delta", 0x0A000005);  // takes the free entry 1
  relay->ShowRelayConnect();
  QPointer<frmTethraCN> cn = RelayWindow<frmTethraCN>();
  ASSERT_NE(cn, nullptr);
  EXPECT_TRUE(cn->isVisible());
  QStringList items;
  for (int i = 0; i < cn->cbRemoteIP->count(); ++i)
    items << cn->cbRemoteIP->itemText(i) + "=" + cn->cbRemoteIP->itemData(i).toString();
  EXPECT_EQ(items, QStringList({"DELTA (10.0.0.5)=1", "10.0.0.3=2"}));
  EXPECT_EQ(cn->lblRemoteHost->text(), "Tethra Clients:(2)");

  // The timer follows the count of ready peers.
  relay->service.udtTethraClients[1].blnUsed = false;
  relay->service.udtTethraClients[2].blnUsed = false;
  cn->tmTethra_Timer();
  EXPECT_EQ(cn->cbRemoteIP->count(), 0);
  EXPECT_EQ(cn->lblRemoteHost->text(), "Tethra Clients:");
  // Connect without a chosen peer does nothing.
  QTest::mouseClick(cn->cmdConnect, Qt::LeftButton);
  EXPECT_EQ(winsock->State(), WinsockLink::sckClosed);

  const struct {
    const char* keys;
    bool shown;
  } words[] = {{"QORVEZ", false}, {"qorvex", true}};
  for (const auto& w : words) {
    RelayWindow<frmTethra>()->hide();
    QTest::keyClick(cn->cbRemoteIP, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(cn->blnWordEntry);
    for (const char* k = w.keys; *k; ++k) QTest::keyClick(cn->cbRemoteIP, QChar(*k).toUpper().toLatin1());
    EXPECT_FALSE(cn->blnWordEntry);
    EXPECT_EQ(RelayWindow<frmTethra>()->isVisible(), w.shown) << w.keys;
  }
  QTest::mouseClick(cn->cmdCancel, Qt::LeftButton);
  // Cancel closes the window, which goes.
  EXPECT_TRUE(WaitFor([&] { return cn.isNull(); }));
  EXPECT_EQ(RelayWindow<frmTethraCN>(), nullptr);
}

TEST_F(RelayTest, ADoubleClickedRowConnectsToItsPeerOverTcp) {
  Peer first, second;
  Register(first, "one", 0x0A000002);
  Register(second, "two", 0x0A000003, 2);
  relay->service.udtTethraClients[1].blnUsed = false;
  relay->service.RefreshPeerGrid();
  frmTethra* s = RelayWindow<frmTethra>();
  s->show();
  s->MSFlexGrid1->setCurrentCell(1, 0);
  s->MSFlexGrid1_DblClick();
  const typTethraPacket req = second.Receive();
  EXPECT_EQ(req.intCmd, CmdConnReq);
  EXPECT_EQ(IpLongToText(req.lngIP), "127.0.0.1");
  EXPECT_EQ(uint16_t(req.intPort), ed->link.intLocalPort);
  EXPECT_EQ(relay->service.udtTethraClients[2].lngConnIP, req.lngIP);
  EXPECT_EQ(winsock->Protocol(), WinsockLink::sckTCPProtocol);
  EXPECT_EQ(winsock->State(), WinsockLink::sckListening);
  EXPECT_FALSE(s->isVisible());
}

// A fake relay peer end to end: it registers from 127.0.0.2, takes the
// connection request, opens the link back from the same address and carries
// the link to the simulated PLC. A stranger's connection is refused.
TEST_F(RelayTest, APeerConnectsBackAndTheEditorDownloadsThroughIt) {
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpListen;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  const QHostAddress peerAddress(QStringLiteral("127.0.0.2"));
  Peer peer(peerAddress);
  Register(peer, "plant", 0x0A000002);

  relay->ShowRelayConnect();
  frmTethraCN* cn = RelayWindow<frmTethraCN>();
  ASSERT_EQ(cn->cbRemoteIP->count(), 1);
  cn->cbRemoteIP->setCurrentIndex(0);
  QTest::mouseClick(cn->cmdConnect, Qt::LeftButton);
  const typTethraPacket req = peer.Receive();
  ASSERT_EQ(req.intCmd, CmdConnReq);
  ASSERT_EQ(winsock->State(), WinsockLink::sckListening);

  // Someone else gets in first: refused.
  QTcpSocket stranger;
  stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0);
  stranger.connectToHost(IpLongToText(req.lngIP), quint16(req.intPort));
  ASSERT_TRUE(WaitFor([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_NE(winsock->State(), WinsockLink::sckConnected);

  // The peer opens the link back and relays it to the PLC.
  QTcpSocket back, plc;
  QObject::connect(&back, &QTcpSocket::readyRead, [&] { plc.write(back.readAll()); });
  QObject::connect(&plc, &QTcpSocket::readyRead, [&] { back.write(plc.readAll()); });
  plc.connectToHost(QHostAddress::LocalHost, sim.Port());
  back.bind(peerAddress, 0);
  back.connectToHost(IpLongToText(req.lngIP), quint16(req.intPort));
  ASSERT_TRUE(WaitFor([&] {
    return winsock->State() == WinsockLink::sckConnected && plc.state() == QAbstractSocket::ConnectedState;
  }));
  EXPECT_EQ(panel2, "127.0.0.2");
  EXPECT_EQ(ed->work.strStatusMsg, "Connect 127.0.0.2");

  CompileSampleLadder(*ed);
  boxes.Answers({msgbox::Yes});
  disp->Communication(QStringLiteral("Download"));
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes.last().text, GetResText(kTextDownloadOk));
  ExpectProgramInSector(*ed, sim.Sector(0));
}

// A peer that wants UDP: the link binds the local port and takes datagrams
// from the peer's address only; before the peer is heard nothing is sent to
// a configured host.
TEST_F(RelayTest, AUdpLinkHearsOnlyItsPeer) {
  const QHostAddress peerAddress(QStringLiteral("127.0.0.2"));
  Peer peer(peerAddress);
  Register(peer, "udp", 0x0A000002, 1);
  winsock->RemoteHost = QStringLiteral("127.0.0.1");
  winsock->RemotePort = FreeLoopbackPort();
  ASSERT_TRUE(relay->service.ConnectPeer(1, *winsock, ed->link.intLocalPort));
  const typTethraPacket req = peer.Receive();
  ASSERT_EQ(req.intCmd, CmdConnReq);
  EXPECT_EQ(winsock->Protocol(), WinsockLink::sckUDPProtocol);
  EXPECT_FALSE(winsock->SendData("early"));

  QUdpSocket stranger, link;
  ASSERT_TRUE(stranger.bind(QHostAddress(QStringLiteral("127.0.0.3")), 0));
  ASSERT_TRUE(link.bind(peerAddress, 0));
  stranger.writeDatagram("stranger", QHostAddress(static_cast<quint32>(req.lngIP)), quint16(req.intPort));
  link.writeDatagram("peer", QHostAddress(static_cast<quint32>(req.lngIP)), quint16(req.intPort));
  ASSERT_TRUE(WaitFor([&] { return panel2 == "127.0.0.2"; }));
  EXPECT_EQ(ed->comm.strCommRx, "peer");
  EXPECT_TRUE(winsock->SendData("reply"));
  ASSERT_TRUE(WaitFor([&] { return link.hasPendingDatagrams(); }));
  EXPECT_EQ(link.receiveDatagram().data(), "reply");
}

}  // namespace
}  // namespace opstest
