// The editor downloads a program to the simulated PLC through each bridge:
// as a TCP client of Wexcombe, and as a TCP server that Tamblin connects
// to. The PLC sits on a pseudo-terminal mapped to COM 2 of the bridge.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTcpServer>
#include <memory>

#include "bridge/frmtcpclient.h"
#include "bridge/frmtcpserver.h"
#include "editor/comm/commdata.h"
#include "protocol/commcommand.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "platform/tests/freeport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"

namespace opstest {
namespace {

// Holds the editor, its dispatcher and the simulated PLC that the tests share; a test adds its
// bridge and the editor's link settings. The clock and the box sink are declared first, so they
// exist before the editor and outlive it.
class BridgeDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bridges are widgets, so the application object must be a QApplication and must exist
    // before they do.
    TestApp<QApplication>();
    ed = std::make_unique<Editor>();
    fwd = std::make_unique<OpsForward>(*ed);
    PrepareKy2Editor(*ed, *fwd);
    winsock = std::make_unique<WinsockLink>(*ed);
    // No panel is shown in these tests, so the link's panel callbacks do nothing and return an
    // empty text.
    winsock->setPanel2 = [](const QString&) {};
    winsock->panel2 = [] { return QString(); };
    ed->comm.socketLink = winsock.get();
    disp = std::make_unique<CommDispatcher>(*ed, com, winsock.get(), nullptr);
    ed->comm.ops.objCommPort = &disp->Link();
    // The simulator must run before its terminal path is read below. A failure here ends SetUp,
    // and the test body is not run.
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    // COM 2 is the number both download tests save as the bridge's "ComPort".
    serial::SetPortPath(2, sim.PtyPath());
    // Gives the editor the program that is downloaded and later compared.
    CompileSampleLadder(*ed);
  }
  void TearDown() override {
    // The dispatcher was built with winsock's raw pointer, so it is destroyed first.
    disp.reset();
    winsock.reset();
    sim.Stop();
  }
  void DownloadAndCheck() {
    // The answer is queued beforehand, as the download asks its question while Communication is
    // still running.
    boxes.Answers({msgbox::Yes});
    disp->Communication(QStringLiteral("Download"));
    // last() needs a list that is not empty, so this is asserted before the text is compared.
    ASSERT_FALSE(boxes.boxes.isEmpty());
    EXPECT_EQ(boxes.boxes.last().text, GetResText(kTextDownloadOk));
    // The success text alone would not prove the transfer; this compares what the simulator's
    // sector 0 really holds.
    ExpectProgramInSector(*ed, sim.Sector(0));
  }

  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<OpsForward> fwd;
  std::unique_ptr<WinsockLink> winsock;
  std::unique_ptr<CommDispatcher> disp;
  serial::CommPort com;
  plcsim::Fixture sim;
};

TEST_F(BridgeDownloadTest, ThroughWexcombeAsItsClient) {
  const quint16 port = FreeLoopbackPort();
  // Saved before the window is made, because its constructor runs Form_Load, which reads these
  // settings.
  bridge::SaveSetting(bridge::Side::Wexcombe, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(bridge::Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(port));
  bridge::frmTcpServer wexcombe;
  // Stops here when the port could not be taken, rather than failing later in the download.
  ASSERT_TRUE(wexcombe.TcpServer->isListening());
  ed->link.intConnectType = 2;
  ed->link.strRemoteHost = QStringLiteral("127.0.0.1");
  ed->link.intRemotePort = port;
  winsock->SetProtocol(WinsockLink::sckTCPProtocol);
  winsock->RemoteHost = ed->link.strRemoteHost;
  winsock->RemotePort = port;
  DownloadAndCheck();
  // Shows that the simulator itself was reached and counted such a command.
  EXPECT_GT(sim.Count(QStringLiteral("30")), 0);
}

TEST_F(BridgeDownloadTest, ThroughTamblinConnectingToTheEditor) {
  ed->link.intConnectType = 3;
  winsock->SetProtocol(WinsockLink::sckTCPProtocol);
  const quint16 port = FreeLoopbackPort();
  winsock->LocalPort = port;
  // The editor listens before Tamblin is made, so the bridge's first attempt already finds it.
  ASSERT_TRUE(winsock->Listen());
  bridge::SaveSetting(bridge::Side::Tamblin, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(bridge::Side::Tamblin, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.1"));
  bridge::SaveSetting(bridge::Side::Tamblin, QStringLiteral("RemotePort"), QString::number(port));
  bridge::frmTcpClient tamblin;
  // Connects at once instead of waiting 3 s for Timer1's first tick.
  tamblin.cmdConnect->click();
  // Both ends live in this one thread, so events must run while waiting or neither side would see
  // the connection.
  ASSERT_TRUE(WaitLettingEventsRun(10.0, [this] { return winsock->State() == WinsockLink::sckConnected; }));
  DownloadAndCheck();
  // Through Tamblin the PLC hears the frames with software parity.
  EXPECT_GT(sim.Count(QStringLiteral("30")), 0);
}

// The editor's longest requests reach the PLC through Wexcombe whole, in one
// read or in pieces, with parity or without: the gatherer's length bound is
// the longest of them, the third program area's sector write.
TEST_F(BridgeDownloadTest, TheEditorsLongestRequestsPassWexcombesGathererWhole) {
  ed->comm.strCode3rd = "12345678";
  const struct {
    const char* code;
    int16_t arg1, arg2;
    QByteArray data;
  } requests[] = {
      {csPgm3rdSectorWrite, 1, 0, {}}, {csUserPgmSectorWrite, 0, 0, {}},  {csDataBank_Write, 3, 0, {}},
      {csSysPgm_Block, 2, 0, {}},      {csMemWrite, 7168, 128, QByteArray(256, 'A')}, {csIO_ConfigWrite, 0, 0, {}},
  };
  int longest = 0;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.code);
    // The editor's own frame builder is used, so a change of its frames shows up here.
    const QByteArray plain =
        BuildCommandFrame(*ed, QStringLiteral("00"), QString::fromLatin1(r.code), r.arg1, r.arg2, r.data);
    longest = std::max(longest, int(plain.size()));
    // Each frame is tried as built and again after ProcParityTx.
    for (const QByteArray& frame : {plain, bridge::ProcParityTx(plain)}) {
      bridge::RequestGatherer whole;
      EXPECT_EQ(whole.Take(frame, 0).requests, frame);
      bridge::RequestGatherer pieces;
      // A frame of 101 bytes is split into 50 and 51. The second piece comes 1500 ms later on the
      // gatherer's time and must still be joined to the first.
      const auto first = pieces.Take(frame.left(frame.size() / 2), 0);
      const auto second = pieces.Take(frame.mid(frame.size() / 2), 1500);
      // The sum is compared, so it does not matter which of the two calls hands the bytes out.
      EXPECT_EQ(first.requests + second.requests, frame);
      EXPECT_EQ(first.dropped + second.dropped, 0);
    }
  }
  // Checked for equality, so a bound that is too large fails as well as one too small; a longer
  // request in the editor needs kMaxBytes raised with it.
  EXPECT_EQ(longest, bridge::RequestGatherer::kMaxBytes);
}

}  // namespace
}  // namespace opstest
