// Run, stop, clear and initialise, and the I/O plan, clock and second-port
// transfers against the simulated PLC, with their dialogs scripted.
#include "editor/comm/tests/ops_fixture.h"

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/transaction.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/files/plcsettingsstate.h"

namespace opstest {
namespace {

// Tests against the simulator's default model. Each one prepares the simulated PLC with Set or
// Fault, runs one operation, and then compares three things: the command codes the PLC logged, the
// message boxes shown, and the state left in the PLC or the editor.
class Control : public OpsTest {};

// Both operations read the status (03) first and end there when the PLC is already in the wanted
// state. Otherwise they send 01 to run or 02 to stop, then read the status again before reporting
// success, so a real change logs three commands.
TEST_F(Control, RunAndStop) {
  struct Case {
    const char* name;
    bool running;
    void (*op)(Editor&, LinkPort&, const QString&);
    QStringList codes;
    QString status;
    bool runningAfter;
  } cases[] = {
      {"run a running PLC", true, PlcRun, {"03"}, GetResText(kTextPlcRunningNow), true},
      {"run a stopped PLC", false, PlcRun, {"03", "01", "03"}, GetResText(kTextPlcAcceptedRun), true},
      {"stop a stopped PLC", false, PlcStop, {"03"}, GetResText(kTextPlcStopNow), false},
      {"stop a running PLC", true, PlcStop, {"03", "02", "03"}, GetResText(kTextPlcAcceptedStop), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.Set("running", c.running ? "1" : "0"));
    // Codes() is compared as a whole list, so the log has to be empty before each case; otherwise
    // the commands of the case before would be counted too.
    sim.ResetLog();
    c.op(*ed, *port, St());
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(ed->work.strStatusMsg, c.status);
    EXPECT_EQ(sim.Get("running"), c.runningAfter ? "1" : "0");
    EXPECT_TRUE(Boxes().isEmpty());
  }
}

// A failed first status read ends run and stop and tells the monitor page
// (blnMP_CommOK) that the request failed.
TEST_F(Control, StatusReadFails) {
  SteppingClock stepping(20);
  ASSERT_TRUE(sim.Fault("silent cmd=03"));
  for (auto op : {PlcRun, PlcStop}) {
    sim.ResetLog();
    boxes.boxes.clear();
    // Set to true before each operation, because the first one leaves it false and the second
    // would then pass without touching it.
    ed->comm.blnMP_CommOK = true;
    op(*ed, *port, St());
    EXPECT_FALSE(ed->comm.blnMP_CommOK);
    // The unanswered status request goes out three times in all, and only then does the single
    // no-response box appear. No 01 or 02 follows, since the state of the PLC is not known.
    EXPECT_EQ(Codes(), QStringList({"03", "03", "03"}));
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoResponse)}));
  }
}

// A refused run ends after 01 without the confirming status read. The reply's error number selects
// the text: 18 and 19 give one box each, while 12 gives two boxes in a row.
TEST_F(Control, RunRefusedWithOtherErrors) {
  struct Case {
    const char* rule;
    QStringList boxes;
  } cases[] = {
      {"error:18 cmd=01", {GetResText(kTextPlcProgramFailsSyntax)}},
      {"error:19 cmd=01", {GetResText(kTextChecksumPlcProgramWrong)}},
      {"error:12 cmd=01", {GetResText(kTextNoSuchCommand), GetResText(kTextUnpredictableMessage)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    ASSERT_TRUE(sim.Fault(c.rule));
    sim.ResetLog();
    boxes.boxes.clear();
    PlcRun(*ed, *port, St());
    // Cleared inside the loop so that the rule of one case is not still in force for the next, as
    // all three apply to command 01.
    sim.ClearFaults();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(Codes(), QStringList({"03", "01"}));
  }
}

// The model is given to the simulator as a start option, so these tests need a fixture of their
// own. The I/O plan operations are refused on the default model that Control uses.
class ModularControl : public OpsTest {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs << "--model" << "1";
    return o;
  }
  // The stored plan differs from the detected modules: run is refused with 27.
  void DifferentPlan() {
    // A plan is 192 hex digits, six for each of 32 slots: module, first X and first Y, two digits
    // each. All zeros here, against detected modules whose slot 0 is 010008, that is module 1, X 0
    // and Y 8.
    ASSERT_TRUE(sim.Set("plan", QString(192, '0')));
    ASSERT_TRUE(sim.Set("detected", "010008" + QString(186, '0')));
  }
};

// The user agrees to set up the plan, so the detected modules are read with 12, but nothing
// confirms the dialog. The plan is therefore not written with 11, the run is not tried again, and
// a third box says so.
TEST_F(ModularControl, RunRefusedForTheIoPlanDialogCancelled) {
  DifferentPlan();
  boxes.Answers({msgbox::OK, msgbox::Yes});
  PlcRun(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "01", "12"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextIoConfigDiffers), GetResText(kTextSetupIoConfigAsk), GetResText(kTextIoModuleNotReset)}));
  EXPECT_EQ(fwd->Count("frmConfig"), 1);
  // The detected modules came in for the dialog.
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[0].intModule, 1);
  EXPECT_EQ(ed->plcSettings.udtModuleSlots[0].intStartY, 8);
  EXPECT_EQ(sim.Get("running"), "0");
}

TEST_F(ModularControl, RunAfterTheIoPlanIsSet) {
  DifferentPlan();
  // Plays the user's OK in the dialog. The slots stay as detection filled them, which is why the
  // plan written with 11 ends up equal to the detected one.
  fwd->onConfig = [](Editor& e) { e.comm.ops.blnConfigOK = true; };
  boxes.Answers({msgbox::OK, msgbox::Yes, msgbox::Yes});
  PlcRun(*ed, *port, St());
  // Status, refused run, detection, plan written, then the second run after the last Yes and the
  // status read that confirms it.
  EXPECT_EQ(Codes(), QStringList({"03", "01", "12", "11", "01", "03"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextIoConfigDiffers), GetResText(kTextSetupIoConfigAsk), GetResText(kTextStillRunPlc)}));
  EXPECT_EQ(sim.Get("plan"), sim.Get("detected"));
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextPlcAcceptedRun));
}

// A No to the set-up question ends before detection, so the plan still differs for the second
// call. There the No comes at the last question: the plan has already been written with 11, but
// the run is not repeated.
TEST_F(ModularControl, RunRefusedAndTheQuestionsAnsweredNo) {
  DifferentPlan();
  boxes.Answers({msgbox::OK, msgbox::No});
  PlcRun(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "01"}));
  sim.ResetLog();
  fwd->onConfig = [](Editor& e) { e.comm.ops.blnConfigOK = true; };
  boxes.Answers({msgbox::OK, msgbox::Yes, msgbox::No});
  PlcRun(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "01", "12", "11"}));
  EXPECT_EQ(sim.Get("running"), "0");
}

TEST_F(ModularControl, IoPlanViewAndSet) {
  ASSERT_TRUE(sim.Set("plan", "020010" + QString(186, '0')));
  fwd->onConfig = [](Editor& e) {
    EXPECT_EQ(e.plcSettings.udtModuleSlots[0].intModule, 2);
    EXPECT_EQ(e.plcSettings.udtModuleSlots[0].intStartX, 0);
    EXPECT_EQ(e.plcSettings.udtModuleSlots[0].intStartY, 0x10);
    // The new slot is sent in hex as 032030 behind the unchanged 020010. These 12 digits and 180
    // zeros make up the full 192.
    e.plcSettings.udtModuleSlots[1] = {3, 0x20, 0x30};
    e.comm.ops.blnConfigOK = true;
  };
  IoConfigViewSet(*ed, *port, St());
  // The status is read only after the dialog is confirmed, just before the write, so a PLC found
  // running at that point is refused without an 11.
  EXPECT_EQ(Codes(), QStringList({"50", "10", "03", "11"}));
  EXPECT_EQ(sim.Get("plan"), "020010032030" + QString(180, '0'));
  // Running: refused after the dialog.
  ASSERT_TRUE(sim.Set("running", "1"));
  sim.ResetLog();
  IoConfigViewSet(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "10", "03"}));
  // The boxes are not cleared between the two calls, so this single entry also shows that the
  // successful first call displayed none.
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcRunningNoModulePlan)}));
}

TEST_F(ModularControl, IoPlanAutoDetect) {
  ASSERT_TRUE(sim.Set("detected", "040000" + QString(186, '0')));
  fwd->onConfig = [](Editor& e) { e.comm.ops.blnConfigOK = true; };
  IoConfigAutoDetect(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "12", "11"}));
  EXPECT_EQ(sim.Get("plan"), sim.Get("detected"));
  // The dialog opens also when the detection failed; cancelled, nothing is written.
  sim.ResetLog();
  // Without a hook nothing confirms the dialog, so no 11 may follow.
  fwd->onConfig = nullptr;
  ASSERT_TRUE(sim.Fault("error:12 cmd=12"));
  IoConfigAutoDetect(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03", "12"}));
  // Counts both calls so far: one dialog after the successful detection and one after the failed
  // one.
  EXPECT_EQ(fwd->Count("frmConfig"), 2);
  // Running: refused before the detection.
  sim.ClearFaults();
  ASSERT_TRUE(sim.Set("running", "1"));
  sim.ResetLog();
  boxes.boxes.clear();
  IoConfigAutoDetect(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"03"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPlcRunningNoModuleDetect)}));
}

// The operation ends after the 50 request, before any plan is read or a dialog opened.
TEST_F(Control, IoPlanOnlyForTheModularSeries) {
  IoConfigViewSet(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNotRSeriesPlc)}));
  EXPECT_EQ(fwd->Count("frmConfig"), 0);
}

TEST_F(Control, ClearAndInitialise) {
  struct Case {
    const char* name;
    void (*op)(Editor&, LinkPort&, const QString&);
    bool running;
    int answer;
    QStringList codes;
    QStringList boxes;
  } cases[] = {
      {"clear, running", ClearUserProgram, true, 0, {"03"}, {GetResText(kTextPlcRunningNoClear)}},
      {"clear, No", ClearUserProgram, false, msgbox::No, {"03"}, {GetResText(kTextSureClearPlcProgram)}},
      {"clear", ClearUserProgram, false, msgbox::Yes, {"03", "32"}, {GetResText(kTextSureClearPlcProgram), GetResText(kTextPlcProgramCleared)}},
      {"initialise, running", InitPlc, true, 0, {"03"}, {GetResText(kTextPlcRunningExecuteCommand)}},
      {"initialise, No", InitPlc, false, msgbox::No, {"03"}, {GetResText(kTextSetPlcFactoryDefault)}},
      {"initialise", InitPlc, false, msgbox::Yes, {"03", "33"}, {GetResText(kTextSetPlcFactoryDefault), GetResText(kTextPlcInitialized)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(sim.Set("running", c.running ? "1" : "0"));
    // Refilled for each case, since a successful one leaves the sector at FF. The 11 pattern
    // differs from that, so a clear that should not have happened is noticed.
    ASSERT_TRUE(sim.SetSector(0, QByteArray(128, '\x11')));
    sim.ResetLog();
    boxes.boxes.clear();
    // An answer of 0 marks the cases with a running PLC, where the operation refuses before it
    // asks; an answer queued there would have no question to go with.
    if (c.answer) boxes.Answer(c.answer);
    c.op(*ed, *port, St());
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_EQ(Boxes(), c.boxes);
    // Only the confirmed cases send a second command, 32 or 33, so two codes mean that the memory
    // must have been wiped.
    const bool cleared = c.codes.size() == 2;
    EXPECT_EQ(sim.Sector(0), cleared ? QByteArray(128, char(0xFF)) : QByteArray(128, '\x11'));
  }
}

TEST_F(Control, ClockWindowClosedAtOnce) {
  // Clearing this flag is how the window is closed from within; the operation then ends without
  // another reading.
  fwd->onPlcClock = [](Editor& e) { e.main.blnShowTime_PLC = false; };
  PlcClockSet(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"20", "20"}));
  EXPECT_EQ(fwd->calls, QStringList({"ShowPlcClockWindow", "ShowReadPlcClock", "ClosePlcClockWindow"}));
  // A window that cannot be shown: the same two readings.
  sim.ResetLog();
  fwd->calls.clear();
  fwd->rtcShown = false;
  // With the hook gone, the test no longer clears the flag, so the operation has to end by itself
  // when the window cannot be shown.
  fwd->onPlcClock = nullptr;
  PlcClockSet(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"20", "20"}));
}

TEST_F(Control, ClockSet) {
  // Frozen before it is set, so that it reads 23:59:58 however slowly the
  // test runs.
  ASSERT_TRUE(sim.Set("clockfrozen", "1"));
  ASSERT_TRUE(sim.Set("clock", "2024-02-29T23:59:58"));
  int shown = 0;
  fwd->onPlcClock = [&](Editor& e) {
    ++shown;
    // The first showing checks the reading and asks for a new time; the second checks that the new
    // time was read back and closes the window, which ends the operation.
    if (shown == 1) {
      EXPECT_EQ(e.comm.intPlcRTC_Year, 2024);
      EXPECT_EQ(e.comm.intPlcRTC_Month, 2);
      EXPECT_EQ(e.comm.intPlcRTC_Day, 29);
      EXPECT_EQ(e.comm.intPlcRTC_Second, 58);
      e.plcSettings.intRTC_Year = 2031;
      e.plcSettings.intRTC_Month = 12;
      e.plcSettings.intRTC_Day = 24;
      e.plcSettings.intRTC_Hour = 18;
      e.plcSettings.intRTC_Minute = 30;
      e.plcSettings.intRTC_Second = 5;
      e.plcSettings.intRTC_Weekday = 4;
      // Asks the operation to write the intRTC values. It takes the flag back once it has done so,
      // and the log holds a single 21.
      e.comm.ops.blnSet_RTC = true;
    } else {
      EXPECT_EQ(e.comm.intPlcRTC_Year, 2031);
      EXPECT_EQ(e.comm.intPlcRTC_Hour, 18);
      e.main.blnShowTime_PLC = false;
    }
  };
  PlcClockSet(*ed, *port, St());
  // Two readings come before the first showing, then the write, then the reading that the second
  // showing displays.
  EXPECT_EQ(Codes(), QStringList({"20", "20", "21", "20"}));
  EXPECT_EQ(sim.Get("clock"), "2031-12-24T18:30:05 4");
  EXPECT_FALSE(ed->comm.ops.blnSet_RTC);
  EXPECT_FALSE(ed->main.blnShowTime_PLC);
}

TEST_F(Control, ClockStopsWhenTheLinkBreaks) {
  SteppingClock stepping(20);
  int shown = 0;
  fwd->onPlcClock = [&](Editor&) { ++shown; };
  // The first three readings are answered: two lead to the first showing and the third to the
  // second. The fourth gets no reply, so the count stops at 2, and the window must still be closed
  // once.
  ASSERT_TRUE(sim.Fault("silent cmd=20 skip=3"));
  PlcClockSet(*ed, *port, St());
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(fwd->Count("ClosePlcClockWindow"), 1);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNoResponse)}));
}

TEST_F(Control, SecondPortSetting) {
  fwd->onUart = [](Editor& e) {
    EXPECT_EQ(e.plcSettings.port2.strCommPort2Read, "11010000000000");
    e.plcSettings.strCommPort2Setting = "11050100000000";
    // An empty result means the dialog was confirmed, and the setting is then written with 14. The
    // text used in the cancelled case below keeps the operation at the read with 13.
    e.comm.ops.strUartDlgResult.clear();
  };
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "13", "14"}));
  EXPECT_EQ(sim.Get("port2setting"), "11050100000000");
  // Cancelled: nothing written.
  sim.ResetLog();
  fwd->onUart = [](Editor& e) { e.comm.ops.strUartDlgResult = QStringLiteral("User Cancel"); };
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "13"}));
}

// A setting that is refused can still be opened for correction: the dialog comes only after a Yes
// to the second box. When no second port is fitted, there is one box and no such question.
TEST_F(Control, SecondPortSettingThatDoesNotPass) {
  struct Case {
    const char* name;
    // Receives the running test as a parameter, so that the lambdas in the table can reach its
    // simulator without capturing anything.
    std::function<void(OpsTest&)> setup;
    QList<int> answers;
    QStringList boxes;
    int dialogs;
  } cases[] = {
      {"no second port in the setting, No",
       [](OpsTest& t) { t.sim.Set("port2setting", "01010000000000"); },
       {msgbox::OK, msgbox::No},
       {GetResText(kTextSecondComPortMissing), GetResText(kTextErrorDetectedDisplayPlan)},
       0},
      {"no second port in the setting, Yes",
       [](OpsTest& t) { t.sim.Set("port2setting", "01010000000000"); },
       {msgbox::OK, msgbox::Yes},
       {GetResText(kTextSecondComPortMissing), GetResText(kTextErrorDetectedDisplayPlan)},
       1},
      {"an invalid application", [](OpsTest& t) { t.sim.Set("port2setting", "12010000000000"); },
       {msgbox::OK, msgbox::Yes}, {GetResText(kTextLegalPort2Rs232Mode), GetResText(kTextErrorDetectedDisplayPlan)}, 1},
      {"no second port fitted", [](OpsTest& t) { t.sim.Set("port2", "0"); }, {}, {GetResText(kTextNoSecondComPort)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup(*this);
    boxes.boxes.clear();
    fwd->calls.clear();
    for (int a : c.answers) boxes.Answer(a);
    SecondPortSetting(*ed, *port, St());
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(fwd->Count("frmSettingUART"), c.dialogs);
    // Both values are put back after each case, whichever one it changed. The time-out check after
    // the loop also relies on a fitted port with a valid setting.
    ASSERT_TRUE(sim.Set("port2", "1"));
    ASSERT_TRUE(sim.Set("port2setting", "11010000000000"));
  }
  // A time-out is no reason to show the setting.
  SteppingClock stepping(20);
  fwd->calls.clear();
  ASSERT_TRUE(sim.Fault("silent cmd=13"));
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(fwd->Count("frmSettingUART"), 0);
}

// A different model leads to a question. Cancel ends the operation after the 50 request and leaves
// the editor's model as it was; only OK makes the editor take over model 22.
TEST_F(Control, SecondPortSettingOnAnotherModel) {
  ASSERT_TRUE(sim.Set("model", "22"));
  boxes.Answer(msgbox::Cancel);
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50"}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOtherModel)}));
  EXPECT_EQ(boxes.boxes[0].style, 1);
  EXPECT_EQ(ed->model.lngPlcType, kModelKY2);
  boxes.Answer(msgbox::OK);
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(ed->model.lngPlcType, 22);
}

TEST_F(Control, Read2ndCommPortIgnoresAFailure) {
  Read2ndCommPort(*ed, *port, St());
  EXPECT_EQ(ed->plcSettings.port2.strPort2App, "1");
  EXPECT_EQ(Port2AppName(ed->plcSettings.port2.strPort2App), "Computer Link");
  // A setting the second-port check refuses ends the read at once: it is
  // not sent again, and nothing is said.
  ASSERT_TRUE(sim.Set("port2setting", "01010000000000"));
  // Drops the 13 of the successful read above, so that the count below covers the refused read
  // alone.
  ASSERT_TRUE(sim.ResetLog());
  Read2ndCommPort(*ed, *port, St());
  // One request only, unlike a request without a reply, which is repeated: the PLC did answer
  // here, and the content of the answer was refused.
  EXPECT_EQ(sim.Count("13"), 1);
}

}  // namespace
}  // namespace opstest
