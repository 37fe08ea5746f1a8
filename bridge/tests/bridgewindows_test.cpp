// Both bridge windows as they run: Tamblin connecting out to a listening
// stand-in for the editor, Wexcombe taking a connecting one, each relaying
// to the simulated PLC on a pseudo-terminal mapped to COM 2 (or to a bare
// pseudo-terminal where the test plays the PLC itself).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "bridge/bridgeprogram.h"
#include "bridge/frmtcpclient.h"
#include "bridge/frmtcpserver.h"
#include "protocol/commprotocol.h"
#include "protocol/remoteportmsg.h"
#include "editor/comm/tests/pty.h"
#include "editor/core/tests/test_app.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "tools/plcsim/fixture.h"
#include "platform/tests/freeport.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/qtlanguages.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/unwritablesettings.h"

namespace {

using bridge::Side;

// Runs events until the condition holds; the guard only stops a hang.
bool WaitFor(const std::function<bool()>& condition, int guardMs = 20000) {
  QElapsedTimer t;
  t.start();
  while (!condition()) {
    if (t.elapsed() > guardMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QByteArray Plain(QByteArray bytes) {
  for (char& c : bytes) c = static_cast<char>(c & 0x7F);
  return bytes;
}

const QByteArray kStatusRequest = BuildCommandFrame("00", "03", QByteArray());

// The lines of the window's log box, in the order it shows them.
QStringList ShownLines(const bridge::BridgeWindow& window) {
  return window.txtShow->toPlainText().split(QRegularExpression(QStringLiteral("\r?\n|\r")));
}

// Waits until the bridge's end of the connection has taken what the peer
// wrote: the window reads each arrival before this watcher hears of it.
bool WaitTaken(bridge::frmTcpServer& window, QTcpSocket& peer) {
  QTcpSocket* end = nullptr;
  for (QTcpSocket* s : window.TcpServer->findChildren<QTcpSocket*>())
    if (s->state() == QAbstractSocket::ConnectedState && s->peerPort() == peer.localPort()) end = s;
  if (!end) return false;
  bool arrived = false;
  const QMetaObject::Connection watch = QObject::connect(end, &QTcpSocket::readyRead, [&] { arrived = true; });
  peer.flush();
  const bool taken = WaitFor([&] { return arrived && end->bytesAvailable() == 0; });
  QObject::disconnect(watch);
  return taken;
}

// What the far end of a pseudo-terminal receives while events run (the
// bridge relays from the event loop).
QByteArray ReadPlc(TestPty& plc, int want) {
  QByteArray got;
  WaitFor([&] {
    got += plc.read(want - static_cast<int>(got.size()), 10);
    return got.size() >= want;
  }, 5000);
  return got;
}

// A socket end that keeps the chunks it receives, one per read.
struct Peer {
  QTcpSocket* socket = nullptr;
  QList<QByteArray> chunks;
  void Attach(QTcpSocket* s) {
    socket = s;
    QObject::connect(s, &QTcpSocket::readyRead, [this] { chunks.append(socket->readAll()); });
  }
  QByteArray All() const {
    QByteArray all;
    for (const QByteArray& c : chunks) all += c;
    return all;
  }
  // Waits for n bytes in all.
  bool WaitBytes(int n) { return WaitFor([&] { return All().size() >= n; }); }
};

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp<QApplication>(); }
  bool StartSim(bool softParity = true) {
    if (!sim.Start()) return false;
    serial::SetPortPath(2, sim.PtyPath());
    return sim.Ok(softParity ? QStringLiteral("set parity soft") : QStringLiteral("set parity plain"));
  }
  plcsim::Fixture sim;
  msgbox::ScriptedSink boxes;
};

// Each bridge starts as its program does: the real message boxes are in
// place before its window loads, so a port in use at start is said in a box
// the user sees: Wexcombe's listening port, Tamblin's serial port.
TEST_F(BridgeTest, AtStartAPortInUseIsSaidInABoxTheUserSees) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any));
  serial::CommPort holder;
  ASSERT_TRUE(holder.setCommPort(2));
  ASSERT_TRUE(holder.open()) << holder.lastErrorText().toStdString();
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(taken.serverPort()));
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("ComPort"), QStringLiteral("2"));
  const struct {
    Side side;
    QString box;  // the box's text begins so
  } cases[] = {
      {Side::Wexcombe, QStringLiteral("Port Number is used!(%1)").arg(taken.serverPort())},
      {Side::Tamblin, QStringLiteral("ERROR 8012\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(bridge::ProgramTitle(c.side).toStdString());
    msgbox::Sink* sink = msgbox::SetSink(nullptr);
    dialogs::Provider* provider = dialogs::SetProvider(nullptr);
    {
      AnsweredBoxes shown;
      const std::unique_ptr<bridge::BridgeWindow> window = bridge::StartBridge(c.side);
      ASSERT_EQ(shown.texts.size(), 1) << shown.texts.join(u'|').toStdString();
      EXPECT_TRUE(shown.texts[0].startsWith(c.box)) << shown.texts[0].toStdString();
      EXPECT_TRUE(window->isVisible());
    }
    msgbox::SetSink(sink);
    dialogs::SetProvider(provider);
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Qt's own texts speak the user's language as the bridge's own do: the OK
// button of the box that says the listening port is in use, which Qt draws.
TEST_F(BridgeTest, QtsOwnTextsSpeakTheUsersLanguage) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any));
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(taken.serverPort()));
  msgbox::Sink* sink = msgbox::SetSink(nullptr);
  dialogs::Provider* provider = dialogs::SetProvider(nullptr);
  {
    const QtLanguages languages;
    for (const QtLanguageCase& c : languages.Cases()) {
      SCOPED_TRACE(c.locale.name().toStdString());
      languages.Use(c);
      AnsweredBoxes shown;
      const std::unique_ptr<bridge::BridgeWindow> window = bridge::StartBridge(Side::Wexcombe);
      ASSERT_EQ(shown.buttons.size(), 1) << shown.texts.join(u'|').toStdString();
      EXPECT_EQ(shown.buttons[0].toStdString(), c.ok);
      window->mnuShellExit_Click();
    }
  }
  msgbox::SetSink(sink);
  dialogs::SetProvider(provider);
}

// The log box shows each line whole, the long ones too (a reason the system
// gives, a peer's address): nothing of it lies past the box's right edge.
TEST_F(BridgeTest, TheLogBoxShowsAWholeLine) {
  const QString lines[] = {
      QStringLiteral("12:00:00 Incomplete request dropped: 192.168.100.200 (1024 bytes)"),
      QStringLiteral("12:00:00 COM Port cannot be opened: COM 16 (Permission error while locking the device)"),
  };
  for (Side side : {Side::Tamblin, Side::Wexcombe}) {
    SCOPED_TRACE(bridge::ProgramTitle(side).toStdString());
    std::unique_ptr<bridge::BridgeWindow> window;
    if (side == Side::Tamblin)
      window = std::make_unique<bridge::frmTcpClient>();
    else
      window = std::make_unique<bridge::frmTcpServer>();
    window->show();
    for (const QString& line : lines) window->Show2(line);
    QApplication::processEvents();
    QPlainTextEdit* box = window->txtShow;
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    const int width = box->viewport()->width();
    for (QTextBlock b = box->document()->firstBlock(); b.isValid(); b = b.next()) {
      const QTextLayout* layout = b.layout();
      for (int i = 0; i < layout->lineCount(); ++i)
        EXPECT_LE(layout->lineAt(i).naturalTextWidth(), width) << b.text().toStdString();
    }
    for (const QString& line : lines) EXPECT_TRUE(box->toPlainText().contains(line));
  }
}

// --- Tamblin ---------------------------------------------------------------------

class TamblinTest : public BridgeTest {
 protected:
  // The editor's side listens; Tamblin is pointed at it and connects.
  void Connect() {
    ASSERT_TRUE(editor.listen(QHostAddress::LocalHost));
    bridge::SaveSetting(Side::Tamblin, QStringLiteral("ComPort"), QStringLiteral("2"));
    bridge::SaveSetting(Side::Tamblin, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.1"));
    bridge::SaveSetting(Side::Tamblin, QStringLiteral("RemotePort"), QString::number(editor.serverPort()));
    window = std::make_unique<bridge::frmTcpClient>();
    window->cmdConnect->click();
    ASSERT_TRUE(WaitFor([&] { return editor.hasPendingConnections() || peer.socket; }));
    peer.Attach(editor.nextPendingConnection());
    ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  }
  QByteArray Ask(const QByteArray& body) {
    peer.chunks.clear();
    peer.socket->write(BuildRemotePortMsg(body));
    EXPECT_TRUE(WaitFor([&] { return IsRemotePortMsg(peer.All()); }, 10000)) << body.toStdString() << ": " << peer.All().toStdString();
    return RemotePortMsgBody(peer.All());
  }
  QTcpServer editor;
  Peer peer;
  std::unique_ptr<bridge::frmTcpClient> window;
};

TEST_F(TamblinTest, RelaysWithParityTowardThePlcAndWithoutItBack) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(ShownLines(*window)[0].endsWith(QStringLiteral(" User Connected 127.0.0.1")))
      << window->txtShow->toPlainText().toStdString();
  ASSERT_TRUE(sim.ResetLog());
  EXPECT_TRUE(window->relay().port().isOpen()) << window->relay().port().lastErrorText().toStdString() << " " << window->relay().port().devicePath().toStdString();
  peer.socket->write(kStatusRequest);
  ASSERT_TRUE(peer.WaitBytes(14)) << sim.Count() << " " << peer.All().toHex().toStdString();
  // The PLC heard the request with the parity bit set where the character
  // has an odd count of ones (STX, ETX, "C").
  const QList<QByteArray> heard = sim.Frames();
  ASSERT_FALSE(heard.isEmpty());
  EXPECT_EQ(heard.last(), bridge::ProcParityTx(kStatusRequest));
  // Its reply, sent with parity, arrives with bit 7 cleared.
  const QByteArray reply = peer.All();
  EXPECT_EQ(reply.size(), 14);
  EXPECT_EQ(reply, Plain(reply));
  EXPECT_EQ(CheckReplyFrame(reply, "00", "03", 14), 0) << reply.toStdString();
}

TEST_F(TamblinTest, AnswersTheRemotePortMessages) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Ask("02"), QByteArray("02,2,19200,e,7,1"));
  const QByteArray list = Ask("01");
  EXPECT_TRUE(list.startsWith("01")) << list.toStdString();
  EXPECT_TRUE((list + ',').contains(",2,")) << "its own port is listed: " << list.toStdString();
  EXPECT_FALSE(window->relay().port().isOpen()) << "closed until the next data";
  EXPECT_EQ(Ask("03,COM 2,9600,Odd,7,1"), QByteArray("03,0"));
  EXPECT_EQ(window->relay().port().settings(), QStringLiteral("9600,O,7,1"));
  EXPECT_EQ(window->cbComPort->currentText(), QStringLiteral("COM 2"));
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("Set to COM 2,9600,O,7,1")));
  // The saved port is not changed by a remote set.
  EXPECT_EQ(bridge::Setting(Side::Tamblin, QStringLiteral("ComPort"), QString()), QStringLiteral("2"));
  // A missing field, or an unknown code: no answer, and nothing is set.
  QString log, listText;
  EXPECT_TRUE(window->relay().AnswerRemotePortMsg(BuildRemotePortMsg("03,COM 2,9600"), &log, &listText).isEmpty());
  EXPECT_TRUE(window->relay().AnswerRemotePortMsg(BuildRemotePortMsg("04"), &log, &listText).isEmpty());
  EXPECT_TRUE(log.isEmpty());
  EXPECT_EQ(Ask("02"), QByteArray("02,2,9600,O,7,1"));
}

TEST_F(TamblinTest, ABadMessageAndAShortSohChunkGoToThePlc) {
  TestPty plc;
  ASSERT_TRUE(plc.ok());
  serial::SetPortPath(2, plc.slavePath());
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  QByteArray bad = BuildRemotePortMsg("02");
  bad[bad.size() - 1] = 'X';
  peer.socket->write(bad);
  EXPECT_EQ(ReadPlc(plc, bad.size()), bridge::ProcParityTx(bad));
  // Wait until the relay has written the first chunk before the second.
  peer.socket->write(QByteArray("\x01"));
  EXPECT_EQ(ReadPlc(plc, 1), bridge::ProcParityTx(QByteArray("\x01")));
  EXPECT_TRUE(peer.chunks.isEmpty());
}

TEST_F(TamblinTest, AGapInTheReplyGivesTwoChunksAndOneByteGivesNone) {
  TestPty plc;
  ASSERT_TRUE(plc.ok());
  serial::SetPortPath(2, plc.slavePath());
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  peer.socket->write(kStatusRequest);
  ASSERT_EQ(ReadPlc(plc, kStatusRequest.size()).size(), kStatusRequest.size());
  // The first part of a reply; the rest only after it has left.
  const QByteArray reply = BuildReplyFrame("00", "03", "0100");
  plc.write(bridge::ProcParityTx(reply.left(10)));
  ASSERT_TRUE(peer.WaitBytes(10));
  plc.write(bridge::ProcParityTx(reply.mid(10)));
  ASSERT_TRUE(peer.WaitBytes(reply.size()));
  EXPECT_EQ(peer.chunks.size(), 2);
  EXPECT_EQ(peer.All(), reply);
  // A single byte from the PLC is nothing; the next reply still comes.
  peer.chunks.clear();
  int empty = 0;
  QObject::connect(&window->relay(), &bridge::SerialRelay::collected, [&](const QByteArray& text, bool sent) {
    if (text.isEmpty() && !sent) ++empty;
  });
  plc.write(QByteArray("\x86"));
  ASSERT_TRUE(WaitFor([&] { return empty == 1; }));
  plc.write(bridge::ProcParityTx(reply));
  ASSERT_TRUE(peer.WaitBytes(reply.size()));
  EXPECT_EQ(peer.All(), reply);
}

TEST_F(TamblinTest, PortTestCountsExactlyFourteenBytes) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  window->cmdTest->click();
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("COM Port testing is OK!")));
  // A PLC that answers with a 10-character error reply fails the test.
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:12 cmd=03")));
  window->cmdTest->click();
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("COM Port testing is Fail!")));
}

// After the port test Tamblin listens to the line again: what the PLC
// sends unasked goes to the editor.
TEST_F(TamblinTest, AfterThePortTestWhatThePlcSendsUnaskedReachesTheEditor) {
  TestPty plc;
  ASSERT_TRUE(plc.ok());
  serial::SetPortPath(2, plc.slavePath());
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  window->cmdTest->click();
  // Nobody answers the status request: the test fails.
  EXPECT_EQ(ReadPlc(plc, kStatusRequest.size()), bridge::ProcParityTx(kStatusRequest));
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("COM Port testing is Fail!")));
  const QByteArray reply = BuildReplyFrame("00", "03", "0100");
  plc.write(bridge::ProcParityTx(reply));
  ASSERT_TRUE(peer.WaitBytes(reply.size()));
  EXPECT_EQ(peer.All(), reply);
}

TEST_F(TamblinTest, EditorClosingAndExitSaveTheAddress) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Connect();
  ASSERT_FALSE(HasFatalFailure());
  peer.socket->disconnectFromHost();
  ASSERT_TRUE(WaitFor([&] { return window->txtShow->toPlainText().contains(QStringLiteral("User Close")); }));
  EXPECT_FALSE(window->relay().port().isOpen());
  window->txtIP->setText(QStringLiteral("127.0.0.9"));
  window->mnuShellExit_Click();
  EXPECT_EQ(bridge::Setting(Side::Tamblin, QStringLiteral("RemoteIP"), QString()), QStringLiteral("127.0.0.9"));
}

// A setting the bridge cannot save is said, not dropped: Wexcombe's new port
// (Enter) listens but is not kept, Tamblin's new address at exit, the port
// chosen from the list: each says "ERROR " and why in a box and in the log,
// and the settings file keeps what it held.
TEST_F(BridgeTest, ASettingThatCannotBeSavedIsSaid) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  const quint16 old = FreeLoopbackPort();
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(old));
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.1"));
  msgbox::Sink* sink = msgbox::SetSink(nullptr);
  dialogs::Provider* provider = dialogs::SetProvider(nullptr);
  for (Side side : {Side::Wexcombe, Side::Tamblin}) {
    SCOPED_TRACE(bridge::ProgramTitle(side).toStdString());
    AnsweredBoxes shown;
    const std::unique_ptr<bridge::BridgeWindow> window = bridge::StartBridge(side);
    ASSERT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'|').toStdString();
    const QString title = bridge::ProgramTitle(side);
    const UnwritableSettings unwritable;
    ASSERT_TRUE(unwritable.Moved());
    const QString said = QStringLiteral("ERROR ") + unwritable.Reason();
    const auto saidAt = [&](int boxes) {
      if (!WaitFor([&] { return shown.texts.size() >= boxes; })) return false;
      EXPECT_EQ(shown.texts.size(), boxes);
      EXPECT_EQ(shown.texts.last().toStdString(), said.toStdString());
      EXPECT_EQ(shown.owners.last(), window.get());
      EXPECT_TRUE(ShownLines(*window).last().isEmpty());
      return window->txtShow->toPlainText().count(said) == boxes;
    };
    // The port chosen from the list.
    window->cbComPort->setEditText(QStringLiteral("COM 3"));
    window->cbComPort_Click();
    EXPECT_TRUE(saidAt(1)) << window->txtShow->toPlainText().toStdString();
    if (side == Side::Wexcombe) {
      auto* w = static_cast<bridge::frmTcpServer*>(window.get());
      const quint16 next = FreeLoopbackPort();
      w->txtLocalPort->setText(QString::number(next));
      QTest::keyClick(w->txtLocalPort, Qt::Key_Return);
      EXPECT_TRUE(saidAt(2)) << w->txtShow->toPlainText().toStdString();
      EXPECT_TRUE(w->TcpServer->isListening());
      EXPECT_EQ(w->TcpServer->serverPort(), next);
      EXPECT_TRUE(unwritable.KeptText(title).contains(QByteArray("LocalPort=") + QByteArray::number(old)));
      w->mnuShellExit_Click();
    } else {
      auto* w = static_cast<bridge::frmTcpClient*>(window.get());
      w->txtIP->setText(QStringLiteral("192.168.0.9"));
      w->mnuShellExit_Click();
      EXPECT_TRUE(saidAt(2)) << w->txtShow->toPlainText().toStdString();
      EXPECT_TRUE(unwritable.KeptText(title).contains("RemoteIP=127.0.0.1"));
    }
    EXPECT_TRUE(unwritable.KeptText(title).contains("ComPort=2"));
  }
  msgbox::SetSink(sink);
  dialogs::SetProvider(provider);
}

// Nothing listens at the editor's address: the reconnect every 3 s arms the
// report of a failed connect each time, and the report still comes 5 s
// after the first attempt (on the clock), once, with its time.
TEST_F(TamblinTest, NothingListeningAtTheAddressIsSaidWithinSeconds) {
  clk::ManualClock clock;
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("ComPort"), QStringLiteral("2"));
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("RemoteIP"), QStringLiteral("127.0.0.1"));
  bridge::SaveSetting(Side::Tamblin, QStringLiteral("RemotePort"), QString::number(FreeLoopbackPort()));
  msgbox::Sink* sink = msgbox::SetSink(nullptr);
  dialogs::Provider* provider = dialogs::SetProvider(nullptr);
  {
    AnsweredBoxes shown;
    const std::unique_ptr<bridge::BridgeWindow> started = bridge::StartBridge(Side::Tamblin);
    auto* w = static_cast<bridge::frmTcpClient*>(started.get());
    const auto failures = [w] { return w->txtShow->toPlainText().count(QStringLiteral("Connecting is failure!")); };
    // The reconnect's ticks, 3 s apart.
    w->Timer1_Timer();
    clock.Advance(bridge::frmTcpClient::kReconnectMs);
    w->Timer1_Timer();
    EXPECT_TRUE(w->Timer2->isActive());
    clock.Advance(1999);
    w->Timer2_Timer();
    EXPECT_EQ(failures(), 0);
    clock.Advance(1);
    // Timer2's own check finds the 5 s passed.
    ASSERT_TRUE(WaitFor([&] { return failures() > 0; }));
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(w->Timer2->isActive());
    EXPECT_FALSE(w->Connected());
    const QStringList lines = ShownLines(*w).filter(QStringLiteral("Connecting is failure!"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d Connecting is failure!$")).match(lines[0]).hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'|').toStdString();
    started->mnuShellExit_Click();
  }
  msgbox::SetSink(sink);
  dialogs::SetProvider(provider);
}

// --- Wexcombe --------------------------------------------------------------------

class WexcombeTest : public BridgeTest {
 protected:
  void Open(const QString& allowed = QString()) {
    bridge::SaveSetting(Side::Wexcombe, QStringLiteral("ComPort"), QStringLiteral("2"));
    bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(FreeLoopbackPort()));
    if (!allowed.isEmpty()) bridge::SaveSetting(Side::Wexcombe, QStringLiteral("AllowedHosts"), allowed);
    window = std::make_unique<bridge::frmTcpServer>();
    ASSERT_TRUE(window->TcpServer->isListening());
  }
  void Connect(Peer& p) {
    auto* s = new QTcpSocket(window.get());
    p.Attach(s);
    s->connectToHost(QHostAddress::LocalHost, window->txtLocalPort->text().toUShort());
    ASSERT_TRUE(WaitFor([&] { return s->state() == QAbstractSocket::ConnectedState; }));
  }
  // The simulated PLC on COM 2, the window listening, the peer connected,
  // the PLC's log emptied.
  void OpenConnected() {
    ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
    Open();
    ASSERT_FALSE(HasFatalFailure());
    Connect(peer);
    ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
    ASSERT_TRUE(sim.ResetLog());
  }
  std::unique_ptr<bridge::frmTcpServer> window;
  Peer peer;
};

TEST_F(WexcombeTest, RelaysBytesUnchangedAndTakesOneEditorAtATime) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(window->relay().port().isOpen()) << "opens with the first chunk";
  Connect(peer);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  EXPECT_FALSE(window->TcpServer->isListening());
  ASSERT_TRUE(sim.ResetLog());
  // Bytes with bit 7 set go to the PLC as they are.
  const QByteArray request = bridge::ProcParityTx(kStatusRequest);
  peer.socket->write(request);
  ASSERT_TRUE(peer.WaitBytes(14));
  EXPECT_EQ(sim.Frames().last(), request);
  EXPECT_EQ(CheckReplyFrame(peer.All(), "00", "03", 14), 0) << peer.All().toStdString();
  // A remote port message is data here, sent on and not answered.
  ASSERT_TRUE(sim.ResetLog());
  peer.chunks.clear();
  // A second editor is turned away while the first one is connected.
  Peer second;
  auto* s = new QTcpSocket(window.get());
  second.Attach(s);
  s->connectToHost(QHostAddress::LocalHost, window->txtLocalPort->text().toUShort());
  ASSERT_TRUE(WaitFor([&] { return s->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(window->Connected());
  // The editor leaves: logged, the port closed, listening again.
  peer.socket->disconnectFromHost();
  ASSERT_TRUE(WaitFor([&] { return window->TcpServer->isListening(); }));
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("User Close")));
  EXPECT_FALSE(window->relay().port().isOpen());
}

TEST_F(WexcombeTest, OnlyAllowedHostsAreTaken) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Open(QStringLiteral("10.9.9.9"));
  ASSERT_FALSE(HasFatalFailure());
  auto* s = new QTcpSocket(window.get());
  s->connectToHost(QHostAddress::LocalHost, window->txtLocalPort->text().toUShort());
  ASSERT_TRUE(WaitFor([&] { return window->txtShow->toPlainText().contains(QStringLiteral("Refused 127.0.0.1")); }));
  EXPECT_FALSE(window->Connected());
  EXPECT_TRUE(window->TcpServer->isListening());
}

TEST_F(WexcombeTest, APortInUseIsReportedAndEnterListensElsewhere) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::Any));
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(taken.serverPort()));
  window = std::make_unique<bridge::frmTcpServer>();
  EXPECT_FALSE(window->TcpServer->isListening());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Port Number is used!(%1)").arg(taken.serverPort()));
  const quint16 free = FreeLoopbackPort();
  window->txtLocalPort->setText(QString::number(free));
  window->txtLocalPort_Enter();
  EXPECT_TRUE(window->TcpServer->isListening());
  EXPECT_EQ(bridge::Setting(Side::Wexcombe, QStringLiteral("LocalPort"), QString()), QString::number(free));
}

// A bind address that names no address does not widen to every address:
// nothing listens, and the window and its log say why.
TEST_F(WexcombeTest, ABindAddressThatIsNoAddressListensNowhere) {
  const quint16 port = FreeLoopbackPort();
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("LocalPort"), QString::number(port));
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("BindAddress"), QStringLiteral("not-an-ip"));
  window = std::make_unique<bridge::frmTcpServer>();
  EXPECT_FALSE(window->TcpServer->isListening());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("ERROR BindAddress is not an IP address: not-an-ip"));
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  const QString log = window->txtShow->toPlainText();
  EXPECT_TRUE(log.contains(QStringLiteral("ERROR BindAddress is not an IP address: not-an-ip"))) << log.toStdString();
  // No listener on any address: a connection is refused.
  QTcpSocket probe;
  probe.connectToHost(QHostAddress::LocalHost, port);
  EXPECT_FALSE(probe.waitForConnected(5000));
  // Enter in the port box tries again, and says it again.
  window->txtLocalPort_Enter();
  EXPECT_FALSE(window->TcpServer->isListening());
  EXPECT_EQ(boxes.boxes.size(), 2);
  // A real address is listened on.
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("BindAddress"), QStringLiteral("127.0.0.1"));
  window = std::make_unique<bridge::frmTcpServer>();
  EXPECT_TRUE(window->TcpServer->isListening());
}

// One editor that connects and never says a word holds the bridge only
// until the idle limit: then it is closed and logged, and the next one gets
// in. Data from the editor starts the wait anew.
TEST_F(WexcombeTest, ASilentEditorIsClosedAfterTheIdleLimit) {
  clk::ManualClock clock;
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("IdleSeconds"), QStringLiteral("60"));
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  Connect(peer);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  clock.Advance(59000);
  window->IdleTick();
  EXPECT_TRUE(window->Connected());
  // A request at 59 s: the editor is heard, the limit counts from here.
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(peer.WaitBytes(14));
  clock.Advance(59000);
  window->IdleTick();
  EXPECT_TRUE(window->Connected());
  EXPECT_FALSE(window->txtShow->toPlainText().contains(QStringLiteral("Idle")));
  // 60 s without a word: closed by the idle check's own timer.
  clock.Advance(1000);
  ASSERT_TRUE(WaitFor([&] { return !window->Connected(); }));
  ASSERT_TRUE(WaitFor([&] { return peer.socket->state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("Idle connection closed: 127.0.0.1 (60 s)")))
      << window->txtShow->toPlainText().toStdString();
  EXPECT_FALSE(window->txtShow->toPlainText().contains(QStringLiteral("User Close")));
  EXPECT_TRUE(window->TcpServer->isListening());
  EXPECT_FALSE(window->relay().port().isOpen());
  // The next editor connects and is served.
  Peer next;
  Connect(next);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  next.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(next.WaitBytes(14));
  EXPECT_EQ(CheckReplyFrame(next.All(), "00", "03", 14), 0);
}

// Without a setting the limit is ten minutes; 0 turns it off.
TEST_F(WexcombeTest, TheIdleLimitDefaultsToTenMinutesAndZeroTurnsItOff) {
  clk::ManualClock clock;
  Open();
  ASSERT_FALSE(HasFatalFailure());
  Connect(peer);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  clock.Advance(599000);
  window->IdleTick();
  EXPECT_TRUE(window->Connected());
  clock.Advance(1000);
  window->IdleTick();
  EXPECT_FALSE(window->Connected());

  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("IdleSeconds"), QStringLiteral("0"));
  window.reset();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  Peer other;
  Connect(other);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  clock.Advance(int64_t(24) * 3600 * 1000);
  window->IdleTick();
  EXPECT_TRUE(window->Connected());
}

// The serial device goes away while an editor is connected: the port is
// closed and logged once (no busy loop on the dead line), and the next data
// from the editor opens it again, here on the PLC's new line.
TEST_F(WexcombeTest, AVanishedSerialDeviceIsClosedLoggedOnceAndOpenedAgain) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  Open();
  ASSERT_FALSE(HasFatalFailure());
  Connect(peer);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(peer.WaitBytes(14));
  ASSERT_TRUE(window->relay().port().isOpen());
  int lost = 0;
  QObject::connect(&window->relay(), &bridge::SerialRelay::portLost, [&lost] { ++lost; });
  sim.Stop();  // the pseudo-terminal goes away
  ASSERT_TRUE(WaitFor([&] { return !window->relay().port().isOpen(); }));
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(window->txtShow->toPlainText().count(QStringLiteral("COM Port disconnect")), 1)
      << window->txtShow->toPlainText().toStdString();
  // The device events carry no time, unlike the link events.
  EXPECT_EQ(ShownLines(*window).filter(QRegularExpression(QStringLiteral("^COM Port disconnect$"))).size(), 1)
      << window->txtShow->toPlainText().toStdString();
  EXPECT_TRUE(window->Connected());
  // The PLC comes back on a new line; the next request opens it.
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  peer.chunks.clear();
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(peer.WaitBytes(14));
  EXPECT_EQ(CheckReplyFrame(peer.All(), "00", "03", 14), 0) << peer.All().toStdString();
  EXPECT_TRUE(window->relay().port().isOpen());
  EXPECT_EQ(lost, 1);
}

// A client that trickles a request, one byte every 2 s, holds the bridge no
// longer than one that says nothing (IdleSeconds 3): the limit counts from
// the last whole request, the pieces are dropped after the hold time and
// logged, and none of them reaches the PLC. A request in two pieces within
// the hold time passes whole and restarts the limit.
TEST_F(WexcombeTest, ATricklingClientHoldsTheBridgeNoLongerThanTheIdleLimit) {
  clk::ManualClock clock;
  bridge::SaveSetting(Side::Wexcombe, QStringLiteral("IdleSeconds"), QStringLiteral("3"));
  OpenConnected();
  ASSERT_FALSE(HasFatalFailure());
  const QByteArray request = bridge::ProcParityTx(kStatusRequest);
  // Whole in two pieces, 1 s apart.
  peer.socket->write(request.left(3));
  ASSERT_TRUE(WaitTaken(*window, *peer.socket));
  clock.Advance(1000);
  window->IdleTick();
  EXPECT_FALSE(window->txtShow->toPlainText().contains(QStringLiteral("Incomplete request dropped")));
  peer.socket->write(request.mid(3));
  ASSERT_TRUE(peer.WaitBytes(14));
  EXPECT_EQ(sim.Frames(), QList<QByteArray>{request});
  EXPECT_EQ(CheckReplyFrame(peer.All(), "00", "03", 14), 0);
  ASSERT_TRUE(sim.ResetLog());
  const auto dropLines = [&] { return window->txtShow->toPlainText().count(QStringLiteral("Incomplete request dropped: 127.0.0.1")); };
  // Now one byte every 2 s: the first piece is held 2 s and dropped, the
  // next bytes start no request and go at once.
  peer.socket->write(request.left(1));
  ASSERT_TRUE(WaitTaken(*window, *peer.socket));
  clock.Advance(2000);
  window->IdleTick();
  EXPECT_EQ(dropLines(), 1);
  EXPECT_TRUE(window->Connected());
  peer.socket->write(request.mid(1, 1));
  ASSERT_TRUE(WaitFor([&] { return dropLines() == 2; })) << window->txtShow->toPlainText().toStdString();
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("Incomplete request dropped: 127.0.0.1 (1 bytes)")));
  // 3 s after the last whole request the client is closed, trickle or not.
  clock.Advance(1000);
  window->IdleTick();
  EXPECT_FALSE(window->Connected());
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("Idle connection closed: 127.0.0.1 (3 s)")));
  EXPECT_EQ(sim.Count(), 0) << "no piece reached the PLC";
  EXPECT_TRUE(sim.Wire().isEmpty()) << sim.Wire().join(u' ').toStdString();
  // The next editor is served.
  Peer next;
  Connect(next);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  next.socket->write(request);
  ASSERT_TRUE(next.WaitBytes(14));
  EXPECT_EQ(CheckReplyFrame(next.All(), "00", "03", 14), 0);
}

// A frame cut after its end byte and a whole one behind it: the PLC hears
// the whole one only, answers it, and the piece is dropped and logged.
TEST_F(WexcombeTest, AFrameCutAfterItsEndByteIsDroppedAndTheWholeOneBehindItIsAnswered) {
  OpenConnected();
  ASSERT_FALSE(HasFatalFailure());
  const QByteArray request = bridge::ProcParityTx(kStatusRequest);
  peer.socket->write(bridge::ProcParityTx(QByteArray::fromHex("023003")));
  ASSERT_TRUE(WaitTaken(*window, *peer.socket));
  peer.socket->write(request);
  ASSERT_TRUE(peer.WaitBytes(14));
  EXPECT_EQ(CheckReplyFrame(peer.All(), "00", "03", 14), 0) << peer.All().toStdString();
  EXPECT_EQ(sim.Frames(), QList<QByteArray>{request});
  EXPECT_TRUE(window->txtShow->toPlainText().contains(QStringLiteral("Incomplete request dropped: 127.0.0.1 (3 bytes)")))
      << window->txtShow->toPlainText().toStdString();
}

// A pseudo-terminal reached by another name (a link) is a pseudo-terminal
// all the same: Wexcombe relays through it. A port that will not open is
// said in the log with the reason, every time.
TEST_F(WexcombeTest, APseudoTerminalByAnotherNameRelaysAndAFailedOpenIsLogged) {
  ASSERT_TRUE(StartSim()) << sim.Error().toStdString();
  QTemporaryDir links;
  ASSERT_TRUE(links.isValid());
  const QString link = links.filePath(QStringLiteral("ttyPLC"));
  ASSERT_TRUE(QFile::link(sim.PtyPath(), link));
  serial::SetPortPath(2, link);
  Open();
  ASSERT_FALSE(HasFatalFailure());
  Connect(peer);
  ASSERT_TRUE(WaitFor([&] { return window->Connected(); }));
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(peer.WaitBytes(14)) << window->txtShow->toPlainText().toStdString();
  EXPECT_EQ(CheckReplyFrame(peer.All(), "00", "03", 14), 0) << peer.All().toStdString();
  EXPECT_TRUE(window->relay().port().isOpen());
  EXPECT_FALSE(window->txtShow->toPlainText().contains(QStringLiteral("cannot be opened")));

  // A device that is not there: each relayed request says so.
  window->relay().ClosePort();
  serial::SetPortPath(2, links.filePath(QStringLiteral("gone")));
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  const QString line = QStringLiteral("COM Port cannot be opened: COM 2 (");
  ASSERT_TRUE(WaitFor([&] { return window->txtShow->toPlainText().count(line) == 1; }, 5000))
      << window->txtShow->toPlainText().toStdString();
  peer.socket->write(bridge::ProcParityTx(kStatusRequest));
  ASSERT_TRUE(WaitFor([&] { return window->txtShow->toPlainText().count(line) == 2; }, 5000));
  EXPECT_EQ(ShownLines(*window).filter(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d COM Port cannot be opened: COM 2 \\(.+\\)$"))).size(), 2)
      << window->txtShow->toPlainText().toStdString();
}

// The device is asked what it is: a pseudo-terminal by its own name or by a
// link is one; other devices and files are not.
TEST(SerialDevice, APseudoTerminalIsKnownByTheDeviceNotItsName) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  QTemporaryDir links;
  ASSERT_TRUE(links.isValid());
  const QString link = links.filePath(QStringLiteral("ttyFixed"));
  ASSERT_TRUE(QFile::link(pty.slavePath(), link));
  const QString plain = links.filePath(QStringLiteral("plain"));
  {
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const struct {
    QString path;
    bool pty;
  } cases[] = {{pty.slavePath(), true}, {link, true}, {QStringLiteral("/dev/null"), false}, {plain, false}};
  for (const auto& c : cases) {
    const int fd = ::open(QFile::encodeName(c.path).constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0) << c.path.toStdString();
    EXPECT_EQ(serial::IsPseudoTerminal(fd), c.pty) << c.path.toStdString();
    ::close(fd);
  }
  EXPECT_FALSE(serial::IsPseudoTerminal(-1));
}

}  // namespace
