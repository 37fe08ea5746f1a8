// The serial port and the Hayes modem against plcsim's fake modem on a
// pseudo-terminal: the probe that finds the modem, the dial and its
// answers, Cancel during the dial, the hang-up with its "+++" fall-back,
// the dial-string check and the port's events.
#include <QCoreApplication>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/serialmodem.h"
#include "editor/comm/tests/ops_fixture.h"
#include "platform/tests/steppingclock.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/settings.h"
#include "editor/core/tests/test_app.h"

namespace opstest {
namespace {


// The dial window answers with a number.
class DialForward : public OpsForward, public ModemDialWindow {
 public:
  using OpsForward::OpsForward;
  Editor* ed = nullptr;
  QString number = QStringLiteral("5551234");
  bool press = true;
  // Returns at once, with the number and the button press left in ed->comm, as if the user had
  // already closed the window. ed must be set before the first dial.
  void ShowModemDial() override {
    calls << QStringLiteral("frmModemDial");
    ed->comm.strPhoneNumber = number;
    ed->comm.blnPressDial = press;
  }
};

// Records what the dispatcher asks of the main window, and can play a user who cancels during the
// dial.
class ModemHost : public CommHost {
 public:
  Editor* ed = nullptr;
  bool cancelAtOnce = false;
  QStringList calls;
  QList<int> pictures;
  void ShowPanel(int panel, bool visible) override { calls << QStringLiteral("ShowPanel:%1").arg(panel); }
  // Packs both numbers into one, so picture 5 on panel 9 is stored as 905.
  void SetPanelPicture(int panel, int picture) override { pictures << panel * 100 + picture; }
  void ShowModemDialing() override {
    calls << QStringLiteral("ShowModemDialing");
    // The flag is set only while a dial is running, so the cancel comes from inside the dial, just
    // as its window appears.
    if (cancelAtOnce && ed->comm.blnDialing) ed->comm.blnDialCancel = true;
  }
  void UnloadModemDialing() override { calls << QStringLiteral("UnloadModemDialing"); }
  void EnableMainWindow(bool enabled) override { calls << QStringLiteral("Enable:%1").arg(enabled); }
};

// Puts a dispatcher with a recording host on top of the operations fixture, with plcsim acting as
// a modem. Tests call Probe first to reach Command Mode, then Dial to reach Data Mode.
class Modem : public OpsTest {
 public:
  plcsim::Fixture::Options SimOptions() override { return ModemSimOptions(); }
  void SetUp() override {
    TestApp<QCoreApplication>();
    // The base comes first, since the lines below use the editor it provides.
    OpsTest::SetUp();
    // Kept as a member because the editor holds a bare pointer to it in roles.modemDial.
    dial = std::make_unique<DialForward>(*ed);
    dial->ed = ed.get();
    // Routes the editor's operations through dial instead of the base fixture's fwd; TearDown
    // wires fwd back.
    dial->Wire(*ed);
    ed->roles.modemDial = dial.get();
    host.ed = ed.get();
    ed->link.intConnectType = 1;
    disp = std::make_unique<CommDispatcher>(*ed, com, nullptr, &host);
    // This is a bare pointer to the link inside disp, so TearDown clears it before disp is
    // destroyed.
    ed->comm.ops.objCommPort = &disp->Link();
    settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ModemTimeout"),
                          QStringLiteral("10"));
    // The modem's time-outs pass at once when no answer can come any more.
    // plcsim first: whatever it sent before it answered is at the port by
    // then, and the modem code reads it before it looks at the clock.
    quiet = clktest::QuietLineClock(
        [this] { return sim.IsRunning() && com.isOpen() && sim.LineQuiet() && com.inBufferCount() == 0; });
  }
  void TearDown() override {
    // The clock goes first because its condition reads sim and com. After that the editor is
    // detached from disp and dial, so the base TearDown runs with no pointer to either.
    quiet.reset();
    ed->comm.ops.objCommPort = nullptr;
    disp.reset();
    fwd->Wire(*ed);
    ed->roles.modemDial = nullptr;
    OpsTest::TearDown();
  }
  // Opens the port afresh and lets the probe find the modem.
  void Probe() {
    // The port is closed first so that EnsureCommPortOpen has to open it and run the probe,
    // whatever state the fixture left it in.
    com.close();
    ASSERT_TRUE(disp->EnsureCommPortOpen());
    ASSERT_TRUE(ed->link.blnModem);
    ASSERT_EQ(ed->comm.strModemState, "Command Mode");
  }
  void Dial() {
    disp->Communication(QStringLiteral("ModemDial"));
    // A failed assertion prints the status line, which holds the modem's answer.
    ASSERT_EQ(ed->comm.strModemState, "Data Mode") << ed->work.strStatusMsg.toStdString();
  }

  ModemHost host;
  std::unique_ptr<clktest::SteppingClock> quiet;
  std::unique_ptr<DialForward> dial;
  std::unique_ptr<CommDispatcher> disp;
};

TEST_F(Modem, ProbeFindsTheModemAndStoresNoPort) {
  // A value left by another test would hide the result. With the setting deleted, the default
  // "none" comes back only if the probe stored nothing.
  settings::DeleteSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"));
  Probe();
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDetecting) + GetResText(kTextFoundModem));
  EXPECT_TRUE(host.calls.contains("ShowPanel:8"));
  EXPECT_TRUE(host.calls.contains("ShowPanel:9"));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"),
                                 QStringLiteral("none")),
            "none");
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(Modem, ConnectGivesDataModeAndOperationsRun) {
  Probe();
  Dial();
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextConnOK) + QStringLiteral("[CONNECT 9600]"))
      << "one line: the modem's line breaks stay out of the status bar";
  // Panel 9 with picture 5; after a hang-up the same panel gets picture 6.
  EXPECT_TRUE(host.pictures.contains(905));
  EXPECT_EQ(sim.Value("modem dialed"), "5551234");
  // The dialing window must be shown once and unloaded once, so it cannot stay up after the
  // connection.
  EXPECT_EQ(host.calls.filter("ShowModemDialing").size(), 1);
  EXPECT_EQ(host.calls.filter("UnloadModemDialing").size(), 1);
  EXPECT_FALSE(ed->comm.blnDialing);
  // In data mode the PLC answers through the call.
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_EQ(sim.Get("running"), "1");
  // A second dial is refused while the call is up.
  disp->Communication(QStringLiteral("ModemDial"));
  EXPECT_EQ(Boxes().last(), GetResText(kTextModemUp));
}

// Every failed dial ends in Command Mode, so the next case can dial without hanging up or probing
// again. The first three answers have texts of their own; "NO ANSWER" has none and is shown in
// brackets after the general failure text. Only the start of the status line is compared.
TEST_F(Modem, DialAnswersThatFail) {
  struct Case {
    const char* answer;
    QString status;
  } cases[] = {
      {"NO CARRIER", GetResText(kTextConnFail) + GetResText(kTextNoCarrier)},
      {"BUSY", GetResText(kTextConnFail) + GetResText(kTextBusyTone)},
      {"NO DIALTONE", GetResText(kTextConnFail) + GetResText(kTextNoDialTone)},
      {"NO ANSWER", GetResText(kTextConnFail) + QStringLiteral("[ ")},
  };
  Probe();
  for (const Case& k : cases) {
    ASSERT_TRUE(sim.Ok(QStringLiteral("modem answer ") + QLatin1String(k.answer)));
    disp->Communication(QStringLiteral("ModemDial"));
    EXPECT_EQ(ed->comm.strModemState, "Command Mode") << k.answer;
    EXPECT_TRUE(ed->work.strStatusMsg.startsWith(k.status)) << k.answer << " "
                                                                << ed->work.strStatusMsg.toStdString();
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(Modem, CancelHangsUpAndTellsNoAnswer) {
  Probe();
  // Set after the probe, so it acts on the dial alone.
  host.cancelAtOnce = true;
  disp->Communication(QStringLiteral("ModemDial"));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextNoAnswer));
  EXPECT_EQ(boxes.boxes[0].title, GetResText(kTextConnFail));
  EXPECT_EQ(boxes.boxes[0].style, 64);
  EXPECT_EQ(ed->comm.strModemState, "Command Mode");
  // The cancel flag must be cleared again, or it would still be standing at the next dial.
  EXPECT_FALSE(ed->comm.blnDialCancel);
  // "ath0" reached the modem: it is not dialing any more.
  EXPECT_FALSE(sim.Value("modem state").contains("dial", Qt::CaseInsensitive));
}

TEST_F(Modem, HangUpFallsBackToTheEscape) {
  Probe();
  Dial();
  // During a call a modem passes "ath0" on as data, so the hang-up needs "+++" to get back to
  // command mode first.
  disp->Communication(QStringLiteral("ModemHang"));
  EXPECT_EQ(ed->comm.strModemState, "Command Mode");
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextModemHungUp));
  EXPECT_TRUE(host.pictures.contains(906));
  EXPECT_TRUE(sim.Value("modem state").contains("command", Qt::CaseInsensitive))
      << sim.Value("modem state").toStdString();
  // Hanging up again is refused: no call is up.
  disp->Communication(QStringLiteral("ModemHang"));
  EXPECT_EQ(Boxes().last(), GetResText(kTextModemDown));
}

// A modem that neither takes "ath0" during the call nor answers the escape
// in time stays in the call, and the status line says so.
TEST_F(Modem, AHangUpThatFailsIsSaid) {
  Probe();
  Dial();
  // A guard time of 5000 ms makes the modem answer the escape too late for the hang-up code, so
  // the state must stay Data Mode rather than claim a hang-up that did not happen.
  ASSERT_TRUE(sim.Ok(QStringLiteral("modem guardms 5000")));
  disp->Communication(QStringLiteral("ModemHang"));
  EXPECT_EQ(ed->comm.strModemState, "Data Mode");
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextModemNotHungUp));
  EXPECT_TRUE(sim.Value("modem state").startsWith(QLatin1String("data"))) << sim.Value("modem state").toStdString();
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
}

TEST_F(Modem, AnOperationInCommandModeOffersToDialFirst) {
  Probe();
  // The answer is queued before the call because the question box comes up inside Communication.
  boxes.Answers({msgbox::Yes});
  disp->Communication(QStringLiteral("RunPLC"));
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextAskDial));
  EXPECT_EQ(boxes.boxes[0].style, 52);
  EXPECT_EQ(ed->comm.strModemState, "Data Mode");
  EXPECT_EQ(sim.Get("running"), "1");
  // The probe alone stores no port; after the dial and the operation the port number is in the
  // settings.
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"), QString()),
            QString::number(kCom));

  // No: nothing runs.
  ASSERT_TRUE(sim.Set("running", "0"));
  disp->Communication(QStringLiteral("ModemHang"));
  boxes.boxes.clear();
  boxes.Answers({msgbox::No});
  // Starts as true so that the check below proves the refusal cleared it.
  ed->comm.blnMP_CommOK = true;
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_FALSE(ed->comm.blnMP_CommOK);
  EXPECT_EQ(sim.Get("running"), "0");
}

TEST_F(Modem, ANumberWithOtherCharactersIsNotDialled) {
  Probe();
  // The semicolon and the A and Z are not dial characters. The number is refused before the
  // dialing window opens, and the simulator has no dialed number on record.
  dial->number = QStringLiteral("555;ATZ");
  disp->Communication(QStringLiteral("ModemDial"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextBadPhoneNumber)}));
  EXPECT_EQ(ed->comm.strModemState, "Command Mode");
  EXPECT_FALSE(host.calls.contains("ShowModemDialing"));
  EXPECT_TRUE(sim.Value("modem dialed").isEmpty());
}

// Digits, comma, star, hash, brackets, hyphen, space and the letters W, P and T pass, and so does
// an empty string. A carriage return would end the command and let the rest through as a new one.
// "9 ATH" fails on A and H, not on T.
TEST(DialString, OnlyDialCharacters) {
  for (const char* ok : {"5551234", "0,,123", "*70#", "(02) 555-1234", "W9P123", "t123", ""})
    EXPECT_TRUE(CommDispatcher::IsDialString(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {"123\rATZ", "555;H0", "1+++", "12&F", "9 ATH"})
    EXPECT_FALSE(CommDispatcher::IsDialString(QString::fromLatin1(bad))) << bad;
}

TEST(PortEvents, LightsAndParityError) {
  Editor ed;
  serial::CommPort port;
  // Link and host are both null, so these events must be handled without touching either.
  CommDispatcher d(ed, port, nullptr, nullptr);
  d.MSComm1_OnComm(serial::evSend);
  EXPECT_TRUE(ed.main.blnTxLight);
  EXPECT_FALSE(ed.comm.blnRxLight);
  d.MSComm1_OnComm(serial::evReceive);
  EXPECT_TRUE(ed.comm.blnRxLight);
  EXPECT_TRUE(ed.work.strStatusMsg.isEmpty());
  // None of these numbers may write to the status line; evReceiveParity below is the one here that
  // does.
  for (int other : {3, 4, 5, 1001, 1010}) d.MSComm1_OnComm(other);
  EXPECT_TRUE(ed.work.strStatusMsg.isEmpty());
  d.MSComm1_OnComm(serial::evReceiveParity);
  EXPECT_EQ(ed.work.strStatusMsg, "Parity Error!");
}

// OK is found in either case and between line breaks, while an empty reply counts as no OK.
TEST(ReplyHasOK, AnyCaseNotEmpty) {
  EXPECT_TRUE(CommDispatcher::ReplyHasOK("\r\nOK\r\n"));
  EXPECT_TRUE(CommDispatcher::ReplyHasOK("ok"));
  EXPECT_FALSE(CommDispatcher::ReplyHasOK(""));
  EXPECT_FALSE(CommDispatcher::ReplyHasOK("ERROR"));
}

}  // namespace
}  // namespace opstest
