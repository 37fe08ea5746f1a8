// The main window's communication driven offscreen as a user would: menu
// commands reach the simulated PLC over the serial port, as TCP client and
// as TCP server; the connection dialog and the PC port dialog from the
// System menu; the link objects the operations use.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/frmcommportassign2.h"
#include "editor/comm/frmtcpipassign3.h"
#include "editor/comm/frmtethra.h"
#include "editor/comm/ops.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tests/tethrapeer.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/programfocus.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/translate/translate.h"
#include "editor/monitor/monitorstate.h"
#include "platform/messagebox.h"
#include "protocol/commcommand.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "tools/plcsim/fixture.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "platform/tests/freeport.h"
#include "platform/tests/steppingclock.h"
#include "editor/plcsettings/frmmodemdial.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"

namespace {


void Store(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

QString Stored(const char* section, const char* key) {
  return settings::GetSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("<none>"));
}

class MainComm : public ::testing::Test {
 protected:
  static constexpr int kCom = 6;
  void SetUp() override {
    TestAppOnScreen<QApplication>(QSize(1024, 768));
    QFile::remove(settings::FilePath(ProgramTitle()));
    SetTextLanguage(texts::Language::English);
    ed = std::make_unique<Editor>();
    ed->start.intFrameTopHeight = 98;
    ed->start.intCaptionHeight = 34;
    ed->start.lngUiLcid = 1033;
  }
  void TearDown() override {
    if (main) {
      main->MDIForm_Unload();
      delete main;
      main = nullptr;
    }
    serial::SetPortPath(kCom, QString());
    sim.Stop();
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  }
  frmMain& Load() {
    main = new frmMain(*ed);
    main->MDIForm_Load();
    userAtProgram = std::make_unique<UserAtProgram>();
    return *main;
  }
  // The simulated PLC on COM 6, stored as the program's port (before Load).
  void StartPlc() {
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    Store("Settings", "CommPort", QString::number(kCom));
  }
  void Trigger(const char* item) { main->Item(QString::fromLatin1(item))->trigger(); }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.boxes) out << b.text;
    return out;
  }

  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
  frmMain* main = nullptr;
  std::unique_ptr<UserAtProgram> userAtProgram;
  plcsim::Fixture sim;
};

TEST_F(MainComm, SerialLinkRunsTheMenuCommandsOnThePlc) {
  StartPlc();
  if (HasFatalFailure()) return;
  frmMain& m = Load();
  EXPECT_EQ(m.PanelText(2), "COM 6");
  EXPECT_EQ(ed->comm.ops.objCommPort, m.MainLinkPort());
  EXPECT_EQ(ed->comm.socketLink, m.Winsock1());
  Trigger("mnuCommRunPLC");
  EXPECT_TRUE(m.MSComm1.isOpen());
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_TRUE(m.Dispatcher().MP_PlcStop());
  EXPECT_EQ(sim.Get("running"), "0");
  // While monitoring: queued, or refused.
  ed->monitorRun.blnMonitorRunning = true;
  EXPECT_TRUE(m.Dispatcher().MP_PlcRun());
  EXPECT_EQ(sim.Get("running"), "0");
  // The monitor step serves the queued run, and nothing waits behind it.
  m.RunQueuedRequest();
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_EQ(m.DequeueCommRequest(), QString());
  m.Dispatcher().Communication(QStringLiteral("Upload"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextUseCtrlQExit)}));
  ed->monitorRun.blnMonitorRunning = false;
}

// Download, from the menu and from the toolbar, translates a changed
// program first and sends it only when the translation succeeded: after a
// translated program grew by one network more than 16K steps hold, the
// download is refused with the translation's message and the PLC keeps its
// program. Called directly after that translation, the download refuses too.
TEST_F(MainComm, AProgramWhoseTranslationFailedIsNeverDownloaded) {
  StartPlc();
  if (HasFatalFailure()) return;
  Store("Settings", "PlcType", QString::number(kModelKY2));
  frmMain& m = Load();
  ASSERT_EQ(ed->model.lngPlcType, kModelKY2);
  const QByteArray kept(128, '\x5A');
  ASSERT_TRUE(sim.SetSector(0, kept));
  ed->doc.strFileState = QStringLiteral("New");
  DrawLadderRow(*ed, QStringLiteral("X0 ~ (Y0)"), 0);
  ed->ladder.intLadderLength = 2;
  ParseLadder(*ed);
  ASSERT_TRUE(ed->doc.blnParsingOK);

  for (int r = 1; r <= 8192; ++r) DrawLadderRow(*ed, QStringLiteral("X0 ~ (Y0)"), r);
  ed->ladder.intLadderLength = 8194;
  const std::function<void()> commands[] = {[&] { Trigger("mnuCommDownload"); },
                                            [&] { m.tbToolBar_ButtonClick(QStringLiteral("Download")); }};
  for (const auto& command : commands) {
    SetModified(*ed);
    boxes.boxes.clear();
    sim.ResetLog();
    command();
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextProgramOver16K)}));
    EXPECT_FALSE(ed->doc.blnParsingOK);
    EXPECT_EQ(sim.Count(QString::fromLatin1(csUserPgmSectorWrite)), 0);
    EXPECT_EQ(sim.Count(QString::fromLatin1(csClrPlcPgm)), 0);
    EXPECT_EQ(sim.Sector(0), kept);
  }
  boxes.boxes.clear();
  sim.ResetLog();
  DownloadProgram(*ed, m.Dispatcher().Link(), ed->link.strStNo);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOnlyCorrectLadderDownloading)}));
  EXPECT_EQ(sim.Count(QString::fromLatin1(csUserPgmSectorWrite)), 0);
  EXPECT_EQ(sim.Sector(0), kept);
}

// The toolbar's PLC buttons run their operations: what the simulated PLC
// heard of each (the download of the one network X0 driving Y0, run,
// disable all).
TEST_F(MainComm, ToolbarButtonsRunTheirOperationsOnThePlc) {
  StartPlc();
  if (HasFatalFailure()) return;
  Store("Settings", "PlcType", QString::number(kModelKY2));
  frmMain& m = Load();
  ed->doc.strFileState = QStringLiteral("Old");
  DrawLadder(*ed, QStringLiteral("X0 ~ (Y0)"));
  SetProgramVersion(1, 73, 4);  // the download records the editor's version
  const struct {
    const char* key;
    const char* heard;
  } cases[] = {
      {"Download", "03 50:5634 50:5634 50:5636 03 32 30:0 30:949 06 08"},
      {"RunPLC", "03 01 03"},
      {"DisableAll", "74"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(sim.ResetLog());
    m.tbToolBar_ButtonClick(QString::fromLatin1(c.key));
    EXPECT_EQ(sim.Sequence().join(u' '), QString::fromLatin1(c.heard)) << c.key;
  }
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextDownloadOk)}));
  EXPECT_EQ(sim.Get("running"), "1");
}

TEST_F(MainComm, TcpClientConnectsOnFirstUse) {
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpListen;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  Store("TCPIP", "ConnectType", "2");
  Store("TCPIP", "RemoteHost", "127.0.0.1");
  Store("TCPIP", "RemotePort", QString::number(sim.Port()));
  frmMain& m = Load();
  EXPECT_EQ(m.PanelText(2), "TCP Client");
  EXPECT_FALSE(m.Item("mnuSystem__ComPortConfig")->isEnabled());
  EXPECT_EQ(m.Winsock1()->State(), WinsockLink::sckClosed);
  Trigger("mnuCommRunPLC");
  EXPECT_EQ(m.Winsock1()->State(), WinsockLink::sckConnected);
  EXPECT_EQ(m.PanelText(2), "127.0.0.1");
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_FALSE(m.MSComm1.isOpen());
}

TEST_F(MainComm, TcpServerAcceptsPlcsimAndShowsItsComingAndGoing) {
  const quint16 port = FreeLoopbackPort();
  Store("TCPIP", "ConnectType", "3");
  Store("TCPIP", "LocalPort", QString::number(port));
  frmMain& m = Load();
  EXPECT_EQ(m.Winsock1()->State(), WinsockLink::sckListening);
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpConnect;
  o.connectTo = QStringLiteral("127.0.0.1:%1").arg(port);
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(WaitLettingEventsRun(5.0, [&] { return m.Winsock1()->State() == WinsockLink::sckConnected; }));
  m.Timer1_Timer();
  EXPECT_EQ(m.PanelText(1), "Connect 127.0.0.1");
  EXPECT_EQ(m.PanelText(2), "127.0.0.1");
  Trigger("mnuCommRunPLC");
  EXPECT_EQ(sim.Get("running"), "1");
  ASSERT_TRUE(sim.Ok("drop"));
  ASSERT_TRUE(WaitLettingEventsRun(5.0, [&] { return m.PanelText(2) == "TCP Server"; }));
  m.Timer1_Timer();
  EXPECT_EQ(m.PanelText(1), "TCP Disconnect!");
  EXPECT_NE(m.Winsock1()->State(), WinsockLink::sckClosed);
}

TEST_F(MainComm, ConfigureConnectionTypeStoresTheChoice) {
  frmMain& m = Load();
  const quint16 port = 50123;
  {
    AtModal<frmTcpipAssign3> user([&](frmTcpipAssign3& d) {
      d.cbConnectType->setCurrentIndex(1);
      d.cbConnectType_Click();
      d.txtIP->setText(QStringLiteral("127.0.0.1"));
      d.txtPort->setText(QString::number(port));
      d.cbOK->click();
    });
    Trigger("mnuConnectType");
    ASSERT_EQ(user.shown, 1);
  }
  EXPECT_TRUE(ed->comm.blnTcpipOK);
  EXPECT_EQ(ed->link.intConnectType, 2);
  EXPECT_EQ(m.PanelText(2), "TCP Client");
  EXPECT_FALSE(m.Item("mnuSystem__ComPortConfig")->isEnabled());
  EXPECT_EQ(Stored("TCPIP", "RemotePort"), "50123");
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "2");
  EXPECT_EQ(m.Winsock1()->RemoteHost, "127.0.0.1");

  // Cancel leaves the panel as it is.
  {
    AtModal<frmTcpipAssign3> user([](frmTcpipAssign3& d) { d.cbCancel->click(); });
    Trigger("mnuConnectType");
    ASSERT_EQ(user.shown, 1);
  }
  EXPECT_FALSE(ed->comm.blnTcpipOK);
  EXPECT_EQ(m.PanelText(2), "TCP Client");

  // Refused while monitoring.
  ed->monitorRun.blnMonitorRunning = true;
  {
    AtModal<frmTcpipAssign3> user;
    Trigger("mnuConnectType");
    EXPECT_EQ(user.shown, 0);
  }
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextUseCtrlQExit)}));
  ed->monitorRun.blnMonitorRunning = false;
}

TEST_F(MainComm, ComPortPropertiesChoosesThePort) {
  Store("Settings", "ScanComPort", "False");
  frmMain& m = Load();
  AtModal<frmCommPortAssign2> user([](frmCommPortAssign2& d) {
    d.Option1[5]->setChecked(true);
    d.cbOk->click();
  });
  Trigger("mnuSystem__ComPortConfig");
  ASSERT_EQ(user.shown, 1);
  EXPECT_EQ(ed->link.intCommPort, 5);
  EXPECT_EQ(m.PanelText(2), "COM 5");
  EXPECT_EQ(Stored("Settings", "CommPort"), "5");
  EXPECT_EQ(m.MSComm1.commPort(), 5);
  EXPECT_TRUE(m.Item("mnuSystem__ComPortConfig")->isEnabled());
  EXPECT_FALSE(ed->comm.blnPortDialogOpen);
}

// The relay service from the main window: loaded hidden at start-up with
// connect type 6, the peer picked in the window of the System menu, the link
// opened back by the peer and a menu command run on the PLC through it.
TEST_F(MainComm, RelayPeerPickedFromTheMenuCarriesTheLink) {
  plcsim::Fixture::Options o;
  o.line = plcsim::Fixture::Line::TcpListen;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  Store("TCPIP", "ConnectType", "6");
  Store("TCPIP", "LocalPort", QString::number(FreeLoopbackPort()));
  const quint16 servicePort = tethratest::FreeUdpPort();
  Store("TCPIP", "TethraPort", QString::number(servicePort));
  frmMain& m = Load();
  EXPECT_EQ(m.PanelText(2), "Tethra");
  EXPECT_TRUE(m.Item("mnuTethra")->isEnabled());
  auto* relay = m.findChild<TethraWindows*>(QStringLiteral("relayWindows"));
  ASSERT_NE(relay, nullptr);
  frmTethra* server = m.findChild<frmTethra*>(QStringLiteral("frmTethra"));
  ASSERT_NE(server, nullptr);
  EXPECT_FALSE(server->isVisible());
  ASSERT_TRUE(tethratest::UdpPortHeld(servicePort));

  tethratest::Peer peer;
  peer.Send(servicePort, CmdHost, "PLANT", 0x0A000002);
  ASSERT_TRUE(tethratest::WaitFor([&] { return relay->service.CountReady() == 1; }));
  ASSERT_EQ(peer.Receive().intCmd, CmdAck);
  Trigger("mnuTethra");
  frmTethraCN* cn = m.findChild<frmTethraCN*>(QStringLiteral("frmTethraCN"));
  ASSERT_NE(cn, nullptr);
  EXPECT_TRUE(cn->isVisible());
  ASSERT_EQ(cn->cbRemoteIP->count(), 1);
  EXPECT_EQ(cn->cbRemoteIP->itemText(0), "PLANT (10.0.0.2)");
  cn->cbRemoteIP->setCurrentIndex(0);
  QTest::mouseClick(cn->cmdConnect, Qt::LeftButton);
  const typTethraPacket req = peer.Receive();
  ASSERT_EQ(req.intCmd, CmdConnReq);
  EXPECT_EQ(uint16_t(req.intPort), ed->link.intLocalPort);

  QTcpSocket back, plc;
  QObject::connect(&back, &QTcpSocket::readyRead, [&] { plc.write(back.readAll()); });
  QObject::connect(&plc, &QTcpSocket::readyRead, [&] { back.write(plc.readAll()); });
  plc.connectToHost(QHostAddress::LocalHost, sim.Port());
  back.connectToHost(IpLongToText(req.lngIP), quint16(req.intPort));
  ASSERT_TRUE(tethratest::WaitFor([&] {
    return m.Winsock1()->State() == WinsockLink::sckConnected && plc.state() == QAbstractSocket::ConnectedState;
  }));
  EXPECT_EQ(m.PanelText(2), "127.0.0.1");
  Trigger("mnuCommRunPLC");
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
}

TEST_F(MainComm, ARelayServiceAlreadyServedDisablesTheMenuItem) {
  QUdpSocket other;
  ASSERT_TRUE(other.bind(QHostAddress::AnyIPv4, 0));
  Store("TCPIP", "ConnectType", "6");
  Store("TCPIP", "TethraPort", QString::number(other.localPort()));
  frmMain& m = Load();
  EXPECT_EQ(Boxes(), QStringList({"Tethra Server is running!"}));
  EXPECT_FALSE(m.Item("mnuTethra")->isEnabled());
}

}  // namespace

namespace {

// Runs act on the modal window once it is open (the menu command that opens
// it returns only when it has closed).
void WhenModalOpens(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    poll->stop();
    poll->deleteLater();
    act(w);
  });
  poll->start();
}

// Dialled in through the fake modem, Communication > Modem Hang up puts the
// modem on-hook, from the menu and by its key Ctrl+H, and the status line
// says so.
TEST_F(MainComm, ModemHangUpFromTheMenuAndByItsKey) {
  plcsim::Fixture::Options o;
  o.modem = true;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  serial::SetPortPath(kCom, sim.PtyPath());
  Store("Settings", "CommPort", QString::number(kCom));
  Store("Settings", "ModemTimeout", "10");
  // The modem's time-outs pass at once when no answer can come any more.
  const auto quiet = clktest::QuietLineClock([this] {
    return sim.IsRunning() && main && main->MSComm1.isOpen() && sim.LineQuiet() && main->MSComm1.inBufferCount() == 0;
  });
  frmMain& m = Load();
  m.show();
  struct Way {
    const char* name;
    std::function<void()> hangUp;
  };
  const Way ways[] = {
      {"menu", [this] { Trigger("mnuCommModemHang"); }},
      {"Ctrl+H",
       [&m] {
         // The window manager gives the keys back to the main window once
         // the dialing window has gone.
         QApplication::setActiveWindow(&m);
         ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
         QTest::keyClick(&m, Qt::Key_H, Qt::ControlModifier);
       }},
  };
  for (const Way& way : ways) {
    WhenModalOpens([](QWidget* w) {
      auto* dial = dynamic_cast<frmModemDial*>(w);
      if (!dial) return;
      dial->txtPhoneNum->setText(QStringLiteral("5551234"));
      dial->cbDial->click();
    });
    Trigger("mnuCommModemDial");
    ASSERT_EQ(ed->comm.strModemState, "Data Mode") << way.name << " " << ed->work.strStatusMsg.toStdString();
    ASSERT_TRUE(sim.Value("modem state").contains("data")) << sim.Value("modem state").toStdString();

    way.hangUp();
    EXPECT_EQ(ed->comm.strModemState, "Command Mode") << way.name;
    EXPECT_TRUE(sim.Value("modem state").startsWith("command")) << way.name << " " << sim.Value("modem state").toStdString();
    m.Timer1_Timer();
    EXPECT_EQ(m.PanelText(1).toStdString(), GetResText(kTextModemHungUp).toStdString()) << way.name;
  }
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

}  // namespace
