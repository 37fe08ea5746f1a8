// The operation dispatcher against the simulated PLC on a pseudo-terminal:
// the download end to end, the monitor-mode queue and refusal, the compare
// of the PC and PLC programs with its file registers, the model and range
// checks of the download, the names without an operation and the probe of
// a freshly opened port.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "platform/settings.h"
#include "platform/tests/filepermissions.h"
#include "platform/tests/readonlyfolder.h"
#include "platform/tests/steppingclock.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/portpaths.h"

namespace opstest {
namespace {


// The main window as the dispatcher sees it: the queued requests and the
// panels it shows are recorded.
class RecordingHost : public CommHost {
 public:
  QStringList queued;
  QStringList calls;
  bool QueueCommRequest(const QString& name) override {
    queued << name;
    return true;
  }
  void ShowPanel(int panel, bool visible) override { calls << QStringLiteral("ShowPanel:%1").arg(panel); }
  void ShowTcpipDialog() override { calls << QStringLiteral("ShowTcpipDialog"); }
};

class Dispatch : public OpsTest {
 public:
  void SetUp() override {
    TestApp<QCoreApplication>();
    OpsTest::SetUp();
    ed->link.intConnectType = 1;
    disp = std::make_unique<CommDispatcher>(*ed, com, nullptr, &host);
    ed->comm.ops.objCommPort = &disp->Link();
  }
  void TearDown() override {
    ed->comm.ops.objCommPort = nullptr;
    disp.reset();
    OpsTest::TearDown();
  }
  // The port opened under a name that is a link to the PLC's line, as a USB
  // adapter's name is, with the dispatcher taking its events.
  void OpenThroughLink(const QString& device) {
    ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
    com.close();
    serial::SetPortPath(kCom, device);
    ASSERT_TRUE(com.open()) << com.lastErrorText().toStdString();
    com.onComm = [this](int event) { disp->MSComm1_OnComm(event); };
  }
  // Builds the ladder from IL lines and compiles it.
  void CompileSample(const QStringList& lines) {
    ed->doc.strFileState = QStringLiteral("New");
    ClearILLines(*ed);
    for (int i = 0; i < lines.size(); ++i) ed->prog.strILLines[size_t(i)] = lines[i];
    ConstructLadder(*ed, true);
    ASSERT_EQ(ed->construct.intConstructError, 0);
    ParseLadder(*ed);
    ASSERT_TRUE(ed->doc.blnParsingOK);
  }
  // The program sectors the PLC holds as words, high byte first.
  int16_t PlcWord(int step) {
    const QByteArray s = sim.Sector(step / 64);
    const int i = (step % 64) * 2;
    return static_cast<int16_t>((uint8_t(s[i]) << 8) | uint8_t(s[i + 1]));
  }

  RecordingHost host;
  std::unique_ptr<CommDispatcher> disp;
};

const QStringList kSample = {"LD     X0", "OUT    Y0", "LD     X1", "OUT    M5", "END"};

TEST_F(Dispatch, DownloadRunsEndToEndOverTheSerialLink) {
  CompileSample(kSample);
  boxes.Answers({msgbox::Yes});
  disp->Communication(QStringLiteral("Download"));
  ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  for (int step = 0; step < ed->prog.intProgSteps; ++step)
    ASSERT_EQ(PlcWord(step), ed->prog.intProgWords[size_t(step)]) << step;
  EXPECT_TRUE(Heard("30").contains(949));
  EXPECT_FALSE(ed->link.blnCommWorking);
  EXPECT_FALSE(ed->main.blnCommXfer);
  // The progress bar is hidden at the end.
  ASSERT_FALSE(fwd->calls.filter("Progress").isEmpty());
  EXPECT_EQ(fwd->calls.filter("Progress").last(), "Progress:0");
}

TEST_F(Dispatch, WhileMonitoringRunStopEnableDisableAreQueuedAndTheRestRefused) {
  ed->monitorRun.blnMonitorRunning = true;
  sim.ResetLog();
  EXPECT_TRUE(disp->MP_PlcRun());
  disp->Communication(QStringLiteral("StopPLC"));
  disp->MP_EnableAll();
  disp->MP_DisableAll();
  EXPECT_TRUE(disp->MP_CommMonitorPage());
  EXPECT_EQ(host.queued, QStringList({"RunPLC", "StopPLC", "EnableAll", "DisableAll", "CommMonitorPage"}));
  EXPECT_TRUE(boxes.boxes.isEmpty());

  disp->Communication(QStringLiteral("Upload"));
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextUseCtrlQExit));
  EXPECT_EQ(boxes.boxes[0].title, GetResText(kTextMonitorMode));
  EXPECT_EQ(boxes.boxes[0].style, 64);
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_FALSE(ed->link.blnCommWorking);
  EXPECT_EQ(host.queued.size(), 5);
}

TEST_F(Dispatch, NamesWithoutAnOperationOnlyMakeTheLinkUsable) {
  for (const QString& name : {QString(), QStringLiteral("SimpHmi"), QStringLiteral("ManageStNo"),
                              QStringLiteral("PlcPackage"), QStringLiteral("download")}) {
    sim.ResetLog();
    ed->link.blnCommLost = true;
    disp->Communication(name);
    EXPECT_EQ(sim.Count(), 0) << name.toStdString();
    EXPECT_FALSE(ed->link.blnCommWorking);
    EXPECT_FALSE(ed->link.blnCommLost);
    EXPECT_EQ(ed->work.strStatusMsg, " ");
  }
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(Dispatch, RunAndStopReachThePlc) {
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_TRUE(disp->MP_PlcStop());
  EXPECT_EQ(sim.Get("running"), "0");
}

TEST_F(Dispatch, CompareReportsStep16383AndRestoresTheWords) {
  CompileSample(kSample);
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, disp->Link(), St());
  boxes.boxes.clear();
  ed->prog.intProgWords[16383] = 0x1234;
  const std::vector<int16_t> before = ed->prog.intProgWords;
  disp->Communication(QStringLiteral("Compare_PC2PLCMP"));
  ASSERT_EQ(Boxes(), QStringList({GetResText(kTextDifferentAt) + QStringLiteral("16383")}));
  EXPECT_EQ(boxes.boxes[0].style, 48);
  EXPECT_EQ(ed->prog.intProgWords, before);
  EXPECT_EQ(ed->work.strWork_Now, "Compare_PC2PLCMP_UPOK");
}

TEST_F(Dispatch, CompareOfEqualProgramsAndFileRegisters) {
  CompileSample(kSample);
  ed->project.intFileRegUnits = 2;
  for (int i = 1000; i < 2000; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i * 3 - 7);
  ed->project.FileRegs[2000].value = 5;  // beyond two units: not sent, not compared
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, disp->Link(), St());
  boxes.boxes.clear();
  ed->project.FileRegs[2000].value = 77;
  disp->Communication(QStringLiteral("Compare_PC2PLCMP"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextCompareOK)}));
  EXPECT_TRUE(ed->work.strWork_Now.isEmpty());

  // One register differs: its number and both values.
  boxes.boxes.clear();
  ed->project.FileRegs[1500].value = -2;
  disp->Communication(QStringLiteral("Compare_PC2PLCMP"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextDifferentAt) + QStringLiteral(" (D1500, -2 <> 4493)")}));
  EXPECT_EQ(ed->project.FileRegs[1500].value, -2);
  EXPECT_EQ(ed->project.FileRegs[1001].value, 1001 * 3 - 7);
}

TEST_F(Dispatch, FileRegisterCompareIsSkippedWhenTheReadFails) {
  CompileSample(kSample);
  ed->project.intFileRegUnits = 1;
  for (int i = 1000; i < 1500; ++i) ed->project.FileRegs[size_t(i)].value = static_cast<int16_t>(i);
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, disp->Link(), St());
  boxes.boxes.clear();
  // The PC's registers differ from the PLC's, and the read breaks off.
  for (int i = 1000; i < 1500; ++i) ed->project.FileRegs[size_t(i)].value = 9;
  const std::vector<typFileReg> pc = ed->project.FileRegs;
  ASSERT_TRUE(sim.Fault("silent cmd=31 addr=257"));
  disp->Communication(QStringLiteral("Compare_PC2PLCMP"));
  EXPECT_FALSE(Boxes().contains(GetResText(kTextCompareOK)));
  EXPECT_FALSE(Boxes().join('|').contains(GetResText(kTextDifferentAt)));
  EXPECT_EQ(Boxes().size(), 1);  // the link error only
  for (size_t i = 0; i < pc.size(); ++i) ASSERT_EQ(ed->project.FileRegs[i].value, pc[i].value) << i;
  EXPECT_EQ(ed->project.intFileRegUnits, 1);
}

TEST_F(Dispatch, CompareOnModelKWReadsNoFileRegisters) {
  ed->model.lngPlcType = kModelKW;
  SetPlcType(*ed, kModelKW);
  ASSERT_TRUE(sim.Set("model", "21"));
  CompileSample(kSample);
  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, disp->Link(), St());
  boxes.boxes.clear();
  sim.ResetLog();
  disp->Communication(QStringLiteral("Compare_PC2PLCMP"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextCompareOK)}));
  EXPECT_EQ(sim.Count("07"), 0);
}

TEST_F(Dispatch, CheckProgramFitsPlcNamesTheFirstDeviceOutOfRange) {
  // Octal X and Y numbers, decimal for the other classes.
  struct Case {
    QString line;
    int32_t model;
    QString expect;
  } cases[] = {
      {"LD     X100", kModelKY0, " (X100)"},
      {"OUT    Y177", kModelKY0, " (Y177)"},
  };
  for (const Case& k : cases) {
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    CompileSample({k.line.startsWith("LD") ? k.line : "LD     X0", k.line.startsWith("OUT") ? k.line : "OUT    Y0",
                   "END"});
    ed->model.lngPlcType = k.model;
    SetPlcType(*ed, k.model);
    ed->devices.blnRebuildUsedComps = true;
    boxes.boxes.clear();
    EXPECT_FALSE(disp->CheckProgramFitsPlc()) << k.line.toStdString();
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOutOfRange) + k.expect}));
  }
}

class DispatchOtherModel : public Dispatch {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs << "--model" << "20";
    return o;
  }
};

TEST_F(DispatchOtherModel, CancelKeepsTheProjectsModel) {
  CompileSample(kSample);
  boxes.Answers({msgbox::Cancel});
  disp->Communication(QStringLiteral("Download"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOtherModel)}));
  EXPECT_EQ(boxes.boxes[0].style, 1);
  EXPECT_EQ(ed->model.lngPlcType, kModelKY2);
  EXPECT_TRUE(Heard("30").isEmpty());
}

TEST_F(DispatchOtherModel, OkWithADeviceBeyondTheNewRangeKeepsThePlcsModel) {
  CompileSample({"LD     X100", "OUT    Y0", "END"});
  boxes.Answers({msgbox::OK});
  disp->Communication(QStringLiteral("Download"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOtherModel), GetResText(kTextOutOfRange) + QStringLiteral(" (X100)")}));
  EXPECT_EQ(ed->model.lngPlcType, kModelKY0);
  EXPECT_TRUE(Heard("30").isEmpty());
}

TEST_F(DispatchOtherModel, OkWithAFittingProgramDownloadsAsThePlcsModel) {
  CompileSample(kSample);
  boxes.Answers({msgbox::OK, msgbox::Yes});
  disp->Communication(QStringLiteral("Download"));
  EXPECT_EQ(ed->model.lngPlcType, kModelKY0);
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_EQ(Boxes().first(), GetResText(kTextOtherModel));
  EXPECT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  EXPECT_TRUE(Heard("30").contains(0));
}

TEST_F(Dispatch, AClosedPortIsReopenedAndAPlcStoresTheCommPort) {
  settings::DeleteSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"));
  com.close();
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_TRUE(com.isOpen());
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"), QString()),
            QString::number(kCom));
  EXPECT_TRUE(host.calls.contains("ShowPanel:8"));
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// The port a PLC answers on, which the settings file cannot keep (a
// read-only settings folder): the command goes on, and it is said once a
// run, with the reason, however often the port is opened again.
TEST_F(Dispatch, APortTheSettingsCannotKeepIsSaidOnceARun) {
  settings::DeleteSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"));
  ReadOnlyFolder readOnly(settings::Folder());
  const PermissionsHold hold;
  if (!hold.Holds() || readOnly.Writable()) GTEST_SKIP() << "the settings folder cannot be made read-only here";
  for (const char* command : {"RunPLC", "StopPLC"}) {
    SCOPED_TRACE(command);
    com.close();
    disp->Communication(QString::fromLatin1(command));
    EXPECT_TRUE(com.isOpen());
    EXPECT_EQ(sim.Get("running"), command == std::string("RunPLC") ? "1" : "0");
    ASSERT_EQ(boxes.boxes.size(), 1);
    // The reason names the folder or the file in it.
    const QString head = GetResText(kTextSettingsNotSaved) + settings::Folder();
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(head)) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  }
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"), QString()),
            QString());
}

TEST_F(Dispatch, OffLineShowsThePortDialogAndRefuses) {
  com.close();
  ed->link.intCommPort = 0;
  ed->comm.blnMP_CommOK = true;
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOffLine)}));
  EXPECT_FALSE(ed->comm.blnMP_CommOK);
  EXPECT_EQ(sim.Count(), 0);
}

// The PLC's device goes away while monitoring (the port's name is a link
// to the device, as a USB adapter's name is). The port is closed at once,
// so the dead line is neither read nor written, and said once with the
// closed port's text; monitoring ends (its next tick sends nothing). When
// the device is back under the same name, the next operation opens the
// port again and works the first time.
TEST_F(Dispatch, AVanishedDeviceIsClosedSaidOnceAndOpenedAtTheNextOperation) {
  QTemporaryDir dir;
  const QString device = dir.filePath(QStringLiteral("ttyPLC"));
  OpenThroughLink(device);
  ASSERT_FALSE(HasFatalFailure());
  ed->monitorRun.blnMonitorRunning = true;

  sim.Stop();
  ASSERT_TRUE(QFile::remove(device));
  QElapsedTimer guard;
  guard.start();
  while (com.isOpen() && guard.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(com.isOpen());
  EXPECT_TRUE(ed->monitorRun.blnMonitorAbort);
  EXPECT_EQ(Boxes(), QStringList({QStringLiteral("COM Port was Closed!")}));
  // Nothing more comes of it while the events run.
  QCoreApplication::processEvents();
  EXPECT_FALSE(com.isOpen());
  EXPECT_EQ(Boxes().size(), 1);
  ed->monitorRun.blnMonitorAbort = false;
  ed->monitorRun.blnMonitorRunning = false;

  // Back under the same name: the next operation works at once.
  ASSERT_TRUE(sim.Start(SimOptions())) << sim.Error().toStdString();
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  disp->Communication(QStringLiteral("RunPLC"));
  EXPECT_TRUE(com.isOpen());
  EXPECT_EQ(sim.Get("running"), "1");
  EXPECT_EQ(Boxes().size(), 1);
  com.onComm = nullptr;
}

// The line goes away while a monitoring transaction awaits its reply: the
// port is closed under the wait, the transaction ends there (no further
// attempt is written to the dead line), and the loss is said once.
TEST_F(Dispatch, ADeviceLostUnderATransactionEndsItAndIsSaidOnce) {
  com.onComm = [this](int event) { disp->MSComm1_OnComm(event); };
  ed->monitorRun.blnMonitorRunning = true;
  ASSERT_TRUE(sim.ResetLog());
  ASSERT_TRUE(sim.Fault("drop cmd=50"));
  const LinkReply reply = Communicate(*ed, disp->Link(), ed->link.strStNo, "50", 7168, 2);
  EXPECT_FALSE(reply.ok());
  EXPECT_FALSE(com.isOpen());
  EXPECT_EQ(sim.Count("50"), 1);
  EXPECT_TRUE(ed->monitorRun.blnMonitorAbort);
  QCoreApplication::processEvents();
  EXPECT_EQ(Boxes(), QStringList({QStringLiteral("COM Port was Closed!")}));
  com.onComm = nullptr;
}

// The device goes away and, before the editor has seen it go, its name
// already leads to another line (a new adapter, or a pseudo-terminal whose
// number came back). The send finds the old line dead: the port is closed
// and the loss said once, and the name is not opened again under that
// transaction, so nothing reaches the other line and no reply of it is
// taken as the answer.
TEST_F(Dispatch, ADeviceLostUnderASendIsNotOpenedAgainUnderItsOldName) {
  QTemporaryDir dir;
  const QString device = dir.filePath(QStringLiteral("ttyPLC"));
  OpenThroughLink(device);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(sim.Drop());  // the old line hangs up; a new one takes its place
  ASSERT_TRUE(QFile::remove(device));
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  ASSERT_TRUE(sim.ResetLog());
  LinkReply reply;
  {
    clktest::SteppingClock stepping(20);
    reply = Communicate(*ed, disp->Link(), ed->link.strStNo, QString::fromLatin1(csStatus_Read));
  }
  EXPECT_FALSE(reply.ok());
  EXPECT_FALSE(com.isOpen());
  EXPECT_TRUE(ed->link.blnCommLost);
  EXPECT_EQ(sim.Count(QString::fromLatin1(csStatus_Read)), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(Boxes(), QStringList({QStringLiteral("COM Port was Closed!")}));
  com.onComm = nullptr;
}

TEST_F(Dispatch, MonitorNeedsAWorkArea) {
  ed->doc.strFileState.clear();
  disp->Communication(QStringLiteral("Monitor"));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextWorkAreaCreatedYet)}));
}

}  // namespace
}  // namespace opstest
