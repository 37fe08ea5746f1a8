// The remote port-settings window offscreen against a fake bridge on a
// loopback TCP socket: the list, read and set exchanges, the boxes a 02
// answer fills, OK with and without a change, a message with a wrong
// checksum passed back as data, and the window without a connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "editor/comm/frmcomportassignremote.h"
#include "protocol/remoteportmsg.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tests/tethrapeer.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/tests/test_app.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

using tethratest::WaitFor;

// Each test starts with a listening fake bridge and a link aimed at it but not yet connected, so a
// test can also build the window without a connection. Members go in reverse order, so winsock,
// which was built on ed, is destroyed before ed and before the server.
class RemotePortTest : public ::testing::Test {
 public:
  void SetUp() override {
    TestApp<QApplication>();
    // Port 0 lets the system pick a free port; serverPort() below hands the chosen one to the
    // link.
    ASSERT_TRUE(bridgeServer.listen(QHostAddress::LocalHost, 0));
    ed.link.intConnectType = kConnectTcpClient;
    winsock = std::make_unique<WinsockLink>(ed);
    winsock->RemoteHost = QStringLiteral("127.0.0.1");
    winsock->RemotePort = bridgeServer.serverPort();
  }
  // Must run before BridgeReceives or BridgeAnswers, since bridge is null until then. It waits for
  // both ends: the server has accepted and the link has itself reached sckConnected.
  void ConnectBridge() {
    ASSERT_TRUE(winsock->Connect());
    ASSERT_TRUE(WaitFor([&] { return bridgeServer.hasPendingConnections(); }));
    bridge = bridgeServer.nextPendingConnection();
    ASSERT_TRUE(WaitFor([&] { return winsock->State() == WinsockLink::sckConnected; }));
  }
  // The next message the bridge receives.
  QByteArray BridgeReceives() {
    // The wait's result is not checked. On a time-out readAll() returns an empty array and the
    // caller's comparison fails. It takes all bytes present, so two messages that had arrived
    // together would come back as one.
    WaitFor([&] { return bridge->bytesAvailable() > 0; });
    return bridge->readAll();
  }
  void BridgeAnswers(const QByteArray& body) {
    bridge->write(BuildRemotePortMsg(body));
    bridge->flush();
  }

  msgbox::ScriptedSink boxes;
  Editor ed;
  QTcpServer bridgeServer;
  // Owned by bridgeServer, as Qt makes a pending connection the server's child.
  QTcpSocket* bridge = nullptr;
  std::unique_ptr<WinsockLink> winsock;
};

TEST_F(RemotePortTest, ListReadAndSetWithTheBridge) {
  ConnectBridge();
  frmComPortAssignRemote w(*winsock);
  w.show();
  EXPECT_TRUE(w.Hourglass());
  // Spelled out in bytes so that the framing is tested and not just compared with itself: 01, the
  // text "01", 04, then "66", the hex sum 01+30+31+04.
  EXPECT_EQ(BridgeReceives(), QByteArray::fromHex("013031043636"));
  // Ports 1 and 3 give two entries, and the list alone makes the window ask for settings with 02.
  BridgeAnswers("01,1,3");
  EXPECT_EQ(BridgeReceives(), BuildRemotePortMsg("02"));
  EXPECT_FALSE(w.Hourglass());
  ASSERT_EQ(w.cbComPort->count(), 2);
  EXPECT_EQ(w.cbComPort->itemText(1), "COM 3");
  BridgeAnswers("02,3,4800,n,8,2");
  ASSERT_TRUE(WaitFor([&] { return w.cbStopBits->currentIndex() >= 0; }));
  EXPECT_EQ(w.cbComPort->currentText(), "COM 3");
  EXPECT_EQ(w.cbBaudRate->currentText(), "4800");
  EXPECT_EQ(w.cbParity->currentText(), "None");
  EXPECT_EQ(w.cbDataBits->currentText(), "8");
  EXPECT_EQ(w.cbStopBits->currentText(), "2");
  // Filling the boxes from an answer must not count as a change by the user, because OK sends only
  // after a change.
  EXPECT_FALSE(w.blnChanged);

  // A parity letter the box does not know leaves it as it was.
  BridgeAnswers("02,3,4800,x,8,1");
  // Stop bits go from 2 to 1 here, which proves the second answer was handled before parity is
  // looked at.
  ASSERT_TRUE(WaitFor([&] { return w.cbStopBits->currentText() == "1"; }));
  EXPECT_EQ(w.cbParity->currentText(), "None");

  // The user picks another parity; OK sends the settings and the answer
  // closes the window.
  w.cbParity->setFocus();
  QTest::keyClick(w.cbParity, Qt::Key_Down);
  EXPECT_EQ(w.cbParity->currentText(), "Even");
  EXPECT_TRUE(w.blnChanged);
  QTest::mouseClick(w.cmdOK, Qt::LeftButton);
  // The set message carries the box texts, "COM 3" and "Even", where the 02 answer had a bare 3
  // and a letter.
  EXPECT_EQ(BridgeReceives(), BuildRemotePortMsg("03,COM 3,4800,Even,8,1"));
  EXPECT_TRUE(w.isVisible());
  BridgeAnswers("03,0");
  ASSERT_TRUE(WaitFor([&] { return !w.isVisible(); }));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(winsock->remotePortDialogOpen);
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(RemotePortTest, OkWithoutAChangeClosesAndSendsNothing) {
  ConnectBridge();
  frmComPortAssignRemote w(*winsock);
  w.show();
  BridgeReceives();
  // A list without ports still leads to the 02 request and leaves the box empty.
  BridgeAnswers("01");
  EXPECT_EQ(BridgeReceives(), BuildRemotePortMsg("02"));
  EXPECT_EQ(w.cbComPort->count(), 0);
  QTest::mouseClick(w.cmdOK, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // Gives anything OK might have sent a turn of the event loop to arrive before its absence is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(bridge->bytesAvailable(), 0);
}

TEST_F(RemotePortTest, OnlyWholeMessagesAreTaken) {
  ConnectBridge();
  frmComPortAssignRemote w(*winsock);
  BridgeReceives();
  // In the second case the bytes before the checksum add up to C4 but the message says C5. The
  // third is cut to five of six bytes, inside the checksum, and the last starts with 06 instead of
  // 01.
  const struct {
    QByteArray text;
    bool taken;
  } cases[] = {{BuildRemotePortMsg("02,1,19200,e,7,1"), true},
               {QByteArray::fromHex("0130332C30044335"), false},
               {BuildRemotePortMsg("01").left(5), false},
               {"\x06" "0003", false}};
  for (const auto& c : cases) EXPECT_EQ(w.DoRx(c.text), c.taken) << c.text.toHex().constData();
  EXPECT_EQ(w.cbParity->currentText(), "Even");
  EXPECT_EQ(w.cbDataBits->currentText(), "7");
}

TEST_F(RemotePortTest, WithoutAConnectionRefreshSaysSoAndTheListFollowsTheConnection) {
  frmComPortAssignRemote w(*winsock);
  EXPECT_FALSE(w.Hourglass());
  EXPECT_TRUE(w.Timer1->isActive());
  QTest::mouseClick(w.cmdRefresh, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, "TCP is not connected!");
  EXPECT_EQ(boxes.boxes[0].style, 0);
  // The hourglass goes on even though no request could be sent; Timer2_Timer takes it off again.
  // Both timer handlers are called directly, so the test does not depend on their intervals.
  EXPECT_TRUE(w.Hourglass());
  w.Timer2_Timer();
  EXPECT_FALSE(w.Hourglass());
  ConnectBridge();
  // Once the link is up, this tick stops Timer1 and asks for the list.
  w.Timer1_Timer();
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(BridgeReceives(), BuildRemotePortMsg("01"));
}

}  // namespace
