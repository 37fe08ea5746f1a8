// The I/O module address plan dialog against a modular PLC of the simulated
// kind, and the modem dial dialog, driven offscreen as a user would.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "platform/tests/steppingclock.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/plcsettings/frmconfig.h"
#include "editor/plcsettings/frmmodemdial.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/plcsettings/tests/windows_fixture.h"
#include "platform/settings.h"
#include "platform/tests/unwritablesettings.h"

namespace plcwin {
namespace {

// Drives the I/O address plan window and the modem dial window with keystrokes and clicks, and
// checks what reaches the simulated PLC, the stored settings and the message boxes. A test
// prepares its data, registers a handler with WhenShown and only then calls the operation that
// opens the window, because the handler has to work while that call is still running. The handler
// also closes the window, which lets the call return. IoPlan compares plan strings and command
// codes; ModemDial follows the number and time-out out of the window, and ModemDialCall adds a
// dispatcher so that the number is dialled.
class IoPlan : public WindowsTest {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs << "--model" << "1";
    return o;
  }
  // A plan of the given slots (id, X start, Y start), the rest empty.
  static QString Plan(const QList<std::array<int, 3>>& list) {
    QString out;
    // Each of the 32 slots gives three bytes of two hex digits, 192 digits in all. {1, 0, 128}
    // becomes "010080" and an empty slot "808080".
    for (int s = 0; s < 32; ++s) {
      const std::array<int, 3> v = s < list.size() ? list[s] : std::array<int, 3>{128, 128, 128};
      for (int x : v) out += QStringLiteral("%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
  }
  // Looks at the Text role, which colours the contents of a line edit; the module name labels are
  // tested through WindowText instead.
  static bool Red(const QWidget* w) { return w->palette().color(QPalette::Text) == QColor(Qt::red); }
};

// A start counts in steps of 8 points. Start 0 covers points 0 to 15 and start 1 covers 8 to 23,
// so X010 to X017 are claimed twice and both fields turn red.
TEST_F(IoPlan, OverlapIsShownAndRefusedThenMendedAndSent) {
  // Two 16-input modules at 00 and 01: X000-X017 and X010-X027.
  ASSERT_TRUE(sim.Set("plan", Plan({{1, 0, 128}, {1, 1, 128}})));
  int shown = 0;
  WhenShown<frmConfig>([&](frmConfig& w) {
    ++shown;
    EXPECT_EQ(w.windowTitle(), GetResText(kTextModuleAddressPlan));
    EXPECT_TRUE(w.blnAdrsErr_X);
    EXPECT_TRUE(Red(w.groupX[0].start));
    EXPECT_TRUE(Red(w.groupX[1].start));
    // The label carries on from the two digits in the field: "00" followed by "0-X017" reads
    // 000-X017.
    EXPECT_EQ(w.groupX[0].others->text(), "0-X017");
    EXPECT_EQ(w.groupX[1].others->text(), "0-X027");
    EXPECT_TRUE(w.groupY[0].start->isHidden());
    // Drops earlier messages, so the next comparison sees only what this click on Send brought up.
    boxes.boxes.clear();
    w.cmdOk->click();
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextAddressOverlapped)}));
    EXPECT_TRUE(w.isVisible());
    // Moving the second module to 02 clears both.
    w.groupX[1].start->selectAll();
    QTest::keyClicks(w.groupX[1].start, QStringLiteral("02"));
    EXPECT_FALSE(w.blnAdrsErr_X);
    EXPECT_FALSE(Red(w.groupX[0].start));
    EXPECT_EQ(w.groupX[1].others->text(), "0-X037");
    // The answer is queued before the click, because the confirmation is asked while click is
    // still running.
    boxes.Answer(msgbox::Yes);
    w.cmdOk->click();
  });
  IoConfigViewSet(*ed, *port, St());
  // Without this count a window that never opened would skip every check in the handler unnoticed.
  EXPECT_EQ(shown, 1);
  // A cancelled window leaves only "50" and "10", as StartEdits shows; the other two codes follow
  // the confirmed Send.
  EXPECT_EQ(Codes(), QStringList({"50", "10", "03", "11"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextAddressOverlapped), GetResText(kTextSetIoConfigAsk)}));
  // The empty Y starts and the unused slots go back as the PLC sent them;
  // the first slot's unused start 128 too (the module has no outputs).
  EXPECT_EQ(sim.Get("plan"), Plan({{1, 0, 128}, {1, 2, 128}}));
}

// Follows a refused run through the plan window to a running PLC. The stored plan is all zero
// bytes, while the detected one has a second module at start 2, points 16 to 31, shown as X020 to
// X037.
TEST_F(IoPlan, RunRefusedForThePlanThenPlannedAndRun) {
  // The PLC detected a 16-input module the stored plan lacks: run answers 27.
  ASSERT_TRUE(sim.Set("plan", QString(192, '0')));
  ASSERT_TRUE(sim.Set("detected", Plan({{1, 0, 128}, {5, 2, 128}})));
  QStringList ranges;
  WhenShown<frmConfig>([&](frmConfig& w) {
    // ranges is empty until the handler runs, so the later comparison also proves that the window
    // opened.
    ranges = {w.groupX[0].others->text(), w.groupX[1].others->text()};
    boxes.Answer(msgbox::Yes);  // the confirmation of Send
    boxes.Answer(msgbox::Yes);  // run now
    w.cmdOk->click();
  });
  // These answers are queued ahead of the two in the handler, although they stand below them: the
  // handler runs only once PlcRun has opened the window.
  boxes.Answers({msgbox::OK, msgbox::Yes});  // the refusal, then "set up the I/O configuration?"
  PlcRun(*ed, *port, St());
  EXPECT_EQ(ranges, QStringList({"0-X017", "0-X037"}));
  EXPECT_EQ(Codes(), QStringList({"03", "01", "12", "11", "01", "03"}));
  EXPECT_EQ(sim.Get("plan"), sim.Get("detected"));
  EXPECT_EQ(sim.Get("running"), "1");
}

TEST_F(IoPlan, StartEdits) {
  // The last point is X777, number 511. Start 76 octal is 62, so 16 points from 496 end exactly
  // there; 77 octal starts at 504 and runs past it. "18" fails because 8 is not an octal digit.
  struct Case {
    const char* typed;
    int16_t start;        // the plan afterwards
    QStringList boxes;    // messages shown
    bool red;
  } cases[] = {
      {"76", 076, {}, false},                            // X760-X777
      {"77", 0, {GetResText(kTextLegalComponentNumberX)}, true},               // last point 519
      {"8", 0, {}, false},                               // one character: nothing yet
      {"18", 0, {QStringLiteral("X") + GetResText(kTextNumberSystemOct)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(sim.Set("plan", Plan({{1, 0, 128}})));
    // Each case expects the complete list of codes, so those of the case before have to go.
    sim.ResetLog();
    boxes.boxes.clear();
    QString range;
    WhenShown<frmConfig>([&](frmConfig& w) {
      w.groupX[0].start->selectAll();
      QTest::keyClicks(w.groupX[0].start, QString::fromLatin1(c.typed));
      EXPECT_EQ(Red(w.groupX[0].start), c.red);
      range = w.groupX[0].others->text();
      w.cmdCancel->click();
    });
    IoConfigViewSet(*ed, *port, St());
    // A refused or unfinished entry leaves the start at the 0 set above. An accepted one is in the
    // plan at once, even though the window is then cancelled.
    EXPECT_EQ(ed->plcSettings.udtModuleSlots[0].intStartX, c.start);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Codes(), QStringList({"50", "10"}));  // cancelled: nothing written
    if (c.start == 076) {
      EXPECT_EQ(range, "0-X777");
    }
  }
}

TEST_F(IoPlan, SendReadsTheFieldsAgain) {
  // A field left with one typed character no longer shows the plan's value:
  // Send refuses rather than write what the field does not show.
  ASSERT_TRUE(sim.Set("plan", Plan({{1, 3, 128}})));
  WhenShown<frmConfig>([&](frmConfig& w) {
    w.groupX[0].start->selectAll();
    // One digit is not taken into the plan, which still holds the valid start 3, so the refusal
    // can only come from Send reading the field itself.
    QTest::keyClicks(w.groupX[0].start, QStringLiteral("5"));
    w.cmdOk->click();
    EXPECT_TRUE(Red(w.groupX[0].start));
    w.cmdCancel->click();
  });
  IoConfigViewSet(*ed, *port, St());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextAddressOverlapped)}));
  EXPECT_EQ(Codes(), QStringList({"50", "10"}));
}

// Slot 0 holds a good module each time, so it is the second slot alone that disables Send. Only id
// 200 brings up a message; 129 and 3 are told apart by name and colour.
TEST_F(IoPlan, ModulesWithoutAPlan) {
  struct Case {
    int id;
    QStringList boxes;
    QString name;
    bool nameRed;
  } cases[] = {
      {200, {GetResText(kTextModuleNotReasonable)}, QStringLiteral("???"), false},
      {129, {}, GetResText(kTextBad), true},
      {3, {}, GetResText(kTextUnknown), false},  // no entry of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(sim.Set("plan", Plan({{1, 0, 128}, {c.id, 0, 0}})));
    boxes.boxes.clear();
    // Starts as true so that a window that never opened fails the test below.
    bool sendEnabled = true;
    QString name;
    bool red = false;
    WhenShown<frmConfig>([&](frmConfig& w) {
      sendEnabled = w.cmdOk->isEnabled();
      name = w.lblModuleName[1]->text();
      red = w.lblModuleName[1]->palette().color(QPalette::WindowText) == QColor(Qt::red);
      EXPECT_TRUE(w.groupX[1].start->isHidden());
      EXPECT_TRUE(w.groupY[1].start->isHidden());
      w.close();
    });
    IoConfigViewSet(*ed, *port, St());
    EXPECT_FALSE(sendEnabled);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(red, c.nameRed);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_FALSE(ed->comm.ops.blnConfigOK);
  }
}

// The X start is in use, so its 128 is shown as "00" and goes back as 0. The unused Y start is
// given 0x21 rather than 128 to show that the reported value itself is returned, not a default.
TEST_F(IoPlan, StartOf128IsShownAndSentAsZero) {
  // Module 0 has 8 inputs; its X start arrives as 128.
  ASSERT_TRUE(sim.Set("plan", Plan({{0, 128, 0x21}})));
  QString field;
  WhenShown<frmConfig>([&](frmConfig& w) {
    field = w.groupX[0].start->text();
    boxes.Answer(msgbox::Yes);
    w.cmdOk->click();
  });
  IoConfigViewSet(*ed, *port, St());
  EXPECT_EQ(field, "00");
  // No outputs: the Y start goes back as the PLC reported it.
  EXPECT_EQ(sim.Get("plan"), Plan({{0, 0, 0x21}}));
}

// Start 77 octal is point 504, and 504 + 31 = 535 lies beyond 511. The field must be red on
// opening, with nothing typed, and Send refuses with the same text as for an overlap.
TEST_F(IoPlan, ReportedRunPastTheLastPointIsRedAndBounded) {
  // 32 inputs at start 77 octal would end at point 535.
  ASSERT_TRUE(sim.Set("plan", Plan({{2, 077, 128}})));
  bool red = false;
  WhenShown<frmConfig>([&](frmConfig& w) {
    red = Red(w.groupX[0].start);
    w.cmdOk->click();
    w.cmdCancel->click();
  });
  IoConfigViewSet(*ed, *port, St());
  EXPECT_TRUE(red);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextAddressOverlapped)}));
}

TEST_F(IoPlan, WarningBlinksFourTimes) {
  ASSERT_TRUE(sim.Set("plan", Plan({{1, 0, 128}})));
  std::vector<bool> active;
  QStringList backgrounds;
  WhenShown<frmConfig>([&](frmConfig& w) {
    EXPECT_EQ(w.Label1->text(), GetResText(kTextPlannedAddressWarning));
    active.push_back(w.Timer1->isActive());
    // The timer's handler is called directly, so the test need not wait. Eight ticks make four red
    // and four other backgrounds; with the state before the first tick, active gets nine entries
    // and only the last is false.
    for (int tick = 0; tick < 8; ++tick) {
      w.Timer1_Timer();
      backgrounds << w.Label1->palette().color(QPalette::Window).name();
      active.push_back(w.Timer1->isActive());
    }
    w.cmdCancel->click();
  });
  IoConfigViewSet(*ed, *port, St());
  EXPECT_EQ(active, std::vector<bool>({true, true, true, true, true, true, true, true, false}));
  EXPECT_EQ(backgrounds.count(QColor(Qt::red).name()), 4);
}

class ModemDial : public WindowsTest {
 public:
  // Removes the stored time-out, so that a test starts from the default and not from what an
  // earlier one saved.
  void SetUp() override {
    WindowsTest::SetUp();
    settings::DeleteSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ModemTimeout"));
  }
  QString Stored() {
    return settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("ModemTimeout"),
                                QStringLiteral("<none>"));
  }
};

TEST_F(ModemDial, NumberAndTimeout) {
  // The rows build on each other, as the setting is not removed between them: the last two expect
  // the "45" stored by the row before them, which shows that "abc" and "40000" are dialled with
  // but not saved.
  struct Case {
    const char* number;
    const char* timeout;  // nullptr: not edited
    bool dial;
    const char* stored;
    QStringList boxes;
  } cases[] = {
      {"   ", nullptr, false, "<none>", {GetResText(kTextInputPhoneNumber)}},
      {"", nullptr, false, "<none>", {GetResText(kTextInputPhoneNumber)}},
      {" 0123 456 ", "30", true, "<none>", {}},
      {"777", "45", true, "45", {}},
      {"778", "abc", true, "45", {}},
      {"779", "40000", true, "45", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    boxes.boxes.clear();
    ed->comm.strPhoneNumber.clear();
    WhenShown<frmModemDial>([&](frmModemDial& w) {
      EXPECT_EQ(w.windowTitle(), GetResText(kTextDialUpTitle));
      EXPECT_FALSE(w.blnTimeoutEdited);
      w.txtPhoneNum->setText(QString::fromLatin1(c.number));
      if (c.timeout) {
        w.txtTimeout->selectAll();
        QTest::keyClicks(w.txtTimeout, QString::fromLatin1(c.timeout));
      }
      w.cbDial->click();
      // A refused Dial leaves the window open, and ShowModemDial would not return until it is
      // closed.
      if (w.isVisible()) w.close();
    });
    windows->ShowModemDial();
    EXPECT_EQ(ed->comm.blnPressDial, c.dial);
    EXPECT_EQ(Stored(), QString::fromLatin1(c.stored));
    EXPECT_EQ(Boxes(), c.boxes);
    if (c.dial) {
      // Only the outer spaces go: " 0123 456 " arrives as "0123 456".
      EXPECT_EQ(ed->comm.strPhoneNumber, QString::fromLatin1(c.number).trimmed());
    }
  }
}

TEST_F(ModemDial, ReopenedShowsTheLastNumberAndTheStoredTimeout) {
  WhenShown<frmModemDial>([](frmModemDial& w) {
    // 60 is what the window shows when no time-out is stored.
    EXPECT_EQ(w.txtTimeout->text(), "60");
    EXPECT_TRUE(w.txtPhoneNum->text().isEmpty());
    w.txtPhoneNum->setText(QStringLiteral("5551234"));
    w.txtTimeout->setText(QStringLiteral("50"));
    w.cbDial->click();
  });
  windows->ShowModemDial();
  QString number, timeout;
  WhenShown<frmModemDial>([&](frmModemDial& w) {
    number = w.txtPhoneNum->text();
    timeout = w.txtTimeout->text();
    w.close();
  });
  windows->ShowModemDial();
  EXPECT_EQ(number, "5551234");
  EXPECT_EQ(timeout, "50");
  // The first opening ended with Dial, so this also shows that closing the second one does not
  // keep the earlier press.
  EXPECT_FALSE(ed->comm.blnPressDial) << "closed without Dial";
}

// A time-out the settings file cannot keep is said, with the reason, over
// the dial window; it holds for this run: the window shows it again.
TEST_F(ModemDial, ATimeoutThatCannotBeSavedIsSaidAndHoldsForTheRun) {
  // Stays in scope for both openings, so neither Dial nor the reopened window works under normal
  // settings.
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  int shown = 0;
  WhenShown<frmModemDial>([&](frmModemDial& w) {
    ++shown;
    EXPECT_EQ(w.txtTimeout->text(), "60");
    QTest::keyClicks(w.txtPhoneNum, QStringLiteral("5551234"));
    w.txtTimeout->selectAll();
    QTest::keyClicks(w.txtTimeout, QStringLiteral("45"));
    w.cbDial->click();
    // Guards the indexing that follows; a failed ASSERT leaves only this handler, not the test.
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes.boxes[0].owner, &w);
  });
  windows->ShowModemDial();
  // The failed save is only reported: the dial itself still goes ahead.
  EXPECT_TRUE(ed->comm.blnPressDial);
  QString timeout;
  WhenShown<frmModemDial>([&](frmModemDial& w) {
    ++shown;
    timeout = w.txtTimeout->text();
    w.close();
  });
  windows->ShowModemDial();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(timeout, "45");
  // Still the one message from the first opening; showing the window again adds none.
  EXPECT_EQ(boxes.boxes.size(), 1);
}

// The dial window in front of a real dial through the simulated modem.
class ModemDialCall : public ModemDial {
 public:
  // The dispatcher reports panel changes to a host; these empty overrides let it run without a
  // main window.
  class Host : public CommHost {
   public:
    void ShowPanel(int, bool) override {}
    void SetPanelPicture(int, int) override {}
    void ShowModemDialing() override {}
    void UnloadModemDialing() override {}
    void EnableMainWindow(bool) override {}
  };
  plcsim::Fixture::Options SimOptions() override { return opstest::ModemSimOptions(); }
  void SetUp() override {
    ModemDial::SetUp();
    ed->link.intConnectType = 1;
    disp = std::make_unique<CommDispatcher>(*ed, com, nullptr, &host);
    ed->comm.ops.objCommPort = &disp->Link();
    // Counts the line as quiet only when the simulator runs, the port is open and neither side has
    // bytes waiting.
    quiet = clktest::QuietLineClock(
        [this] { return sim.IsRunning() && com.isOpen() && sim.LineQuiet() && com.inBufferCount() == 0; });
    // Closed first so that EnsureCommPortOpen really opens the port, after which the modem must be
    // in command mode.
    com.close();
    ASSERT_TRUE(disp->EnsureCommPortOpen());
    ASSERT_EQ(ed->comm.strModemState, "Command Mode");
  }
  void TearDown() override {
    quiet.reset();
    // objCommPort points into the dispatcher, so it is cleared before the dispatcher is destroyed.
    ed->comm.ops.objCommPort = nullptr;
    disp.reset();
    ModemDial::TearDown();
  }
  Host host;
  std::unique_ptr<clktest::SteppingClock> quiet;
  std::unique_ptr<CommDispatcher> disp;
};

TEST_F(ModemDialCall, TheTypedNumberIsDialledAfterTheTimeoutIsStored) {
  QString storedWhenDialling;
  WhenShown<frmModemDial>([&](frmModemDial& w) {
    QTest::keyClicks(w.txtPhoneNum, QStringLiteral(" 4445678 "));
    w.txtTimeout->selectAll();
    QTest::keyClicks(w.txtTimeout, QStringLiteral("45"));
    w.cbDial->click();
    // Read straight after the click, while Communication has not yet returned from the window, so
    // the time-out is known to be stored by then.
    storedWhenDialling = Stored();
  });
  disp->Communication(QStringLiteral("ModemDial"));
  EXPECT_EQ(storedWhenDialling, "45");
  EXPECT_EQ(sim.Value("modem dialed"), "4445678");
  EXPECT_EQ(ed->comm.strModemState, "Data Mode") << ed->work.strStatusMsg.toStdString();
}

TEST_F(ModemDialCall, ClosedWithoutDialNothingIsDialled) {
  WhenShown<frmModemDial>([](frmModemDial& w) {
    w.txtPhoneNum->setText(QStringLiteral("4445678"));
    w.close();
  });
  disp->Communication(QStringLiteral("ModemDial"));
  EXPECT_EQ(ed->comm.strModemState, "Command Mode");
  // The number was in the field but Dial was not pressed, so it must not have reached the modem.
  EXPECT_NE(sim.Value("modem dialed"), "4445678");
}

}  // namespace
}  // namespace plcwin
