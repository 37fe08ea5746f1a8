// The main window's File, Edit, Communication and System menus driven as a
// user would: the refusals without a project (4410) and while monitoring
// (6066 titled 6067), the windows they open, the net-comment row test,
// Delete Component on a compare contact, the stored options, and against
// the simulated PLC on a pseudo-terminal: what each command's operation
// sends, PLC Information, the station numbers, Backup of a running PLC and
// Upload.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmplcinfo.h"
#include "editor/comm/frmsetting_stno.h"
#include "editor/comm/transaction.h"
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/backupstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/programfocus.h"
#include "editor/core/tests/qt_print.h"
#include "editor/entry/entrystate.h"
#include "editor/files/frmpackage.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/assembler.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/print/printwindows.h"
#include "platform/dialogs.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/editing/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"
#include "editor/plcsettings/frmpassword.h"
#include "editor/plcsettings/frmsetting_rtc.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "tools/plcsim/fixture.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {


// Acts on the first shown top-level window of type W at a later turn of the
// event loop; the turns are bounded, the clock plays no part.
template <class W>
void OnWindow(std::function<void(W&)> act, int turnsLeft = 2000) {
  QTimer::singleShot(0, [act, turnsLeft] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* window = dynamic_cast<W*>(w); window && window->isVisible()) {
        act(*window);
        return;
      }
    }
    if (turnsLeft <= 0) {
      ADD_FAILURE() << "the expected window was not shown";
      return;
    }
    OnWindow<W>(act, turnsLeft - 1);
  });
}

// The main window with the windows of later subsystems recorded; PLC
// operations reach the simulated PLC.
class MenuMain : public frmMain,
                 public FindReplaceWindow,
                 public NetCommentDialog,
                 public RomSplitterWindow,
                 public LabelPages,
                 public CommentTableWindow,
                 public MemoryEditors,
                 public MonitorWindows {
 public:
  explicit MenuMain(Editor& ed) : frmMain(ed) {
    RoleInterfaces& r = ed.roles;
    r.findReplace = this;
    r.netCommentDialog = this;
    r.romSplitter = this;
    r.labelPages = this;
    r.commentTable = this;
    r.memoryEditors = this;
    r.monitorWindows = this;
  }
  QStringList calls;
  int unlisted = 0;  // calls the tests do not follow
  std::function<bool()> onNetComment;  // the dialog's answer

  // The ladder view's and the later subsystems' windows as they ask for
  // them through ed.roles (the menus open the main window's own).
  void ShowFindReplace() override { calls << QStringLiteral("role frmSearchReplaceOld"); }
  void UpdatePageTabs() override { calls << QStringLiteral("role PageUpdateName"); }
  void ShowCommentTable() override { calls << QStringLiteral("role frmEntry_Comment_Comp2"); }
  bool RunNetCommentDialog() override {
    calls << QStringLiteral("role frmEntry_Comment_Net");
    return onNetComment && onNetComment();
  }
  void ShowFileRegisters() override { calls << QStringLiteral("role frmFileReg3"); }
  void ShowTransferProgress(bool visible, int16_t value) override {
    calls << QStringLiteral("Progress(%1)").arg(visible);
  }
  void CloseIoPanel() override { calls << QStringLiteral("role CloseIoPanel"); }
  void CloseMonitorSetup() override { calls << QStringLiteral("role CloseMonitorSetup"); }
  void ShowRomSplitter() override { ++unlisted; }
  void ResetPageTabs() override { ++unlisted; }
  void ResetDataBank() override { ++unlisted; }
};

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestAppOnScreen<QApplication>(QSize(1024, 768));
    QFile::remove(settings::FilePath(ProgramTitle()));
    SetTextLanguage(texts::Language::English);
    ed = std::make_unique<Editor>();
    ed->start.intFrameTopHeight = 98;
    ed->start.intCaptionHeight = 34;
    ed->start.lngUiLcid = 1033;
    main = new MenuMain(*ed);
    main->MDIForm_Load();
    userAtProgram = std::make_unique<UserAtProgram>();
    ed->model.lngPlcType = kModelKY2;
    SetPlcType(*ed, kModelKY2);
    main->calls.clear();
  }
  void TearDown() override {
    main->MDIForm_Unload();
    delete main;
    QFile::remove(settings::FilePath(ProgramTitle()));
    if (simStarted) {
      sim.Stop();
      serial::SetPortPath(kCom, QString());
    }
  }
  // The simulated PLC on COM 6, the main window's link on it.
  void StartPlc(const QStringList& extra = {}, bool modem = false) {
    plcsim::Fixture::Options o;
    o.extraArgs = extra;
    o.modem = modem;
    ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
    simStarted = true;
    serial::SetPortPath(kCom, sim.PtyPath());
    ed->link.intConnectType = 1;
    ed->link.intCommPort = kCom;
  }
  void Run(const char* item) {
    QAction* a = main->Item(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }
  // The windows a command opened, by class, as the user saw them: each
  // modal one is closed as soon as it shows, each modeless one that was not
  // open before counts after the command.
  QStringList Opened(const char* item) {
    return Opened([this, item] { Run(item); });
  }
  QStringList Opened(const std::function<void()>& command) {
    QStringList seen;
    const QWidgetList before = QApplication::topLevelWidgets();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        seen << WindowName(*w);
        w->close();
      }
    });
    poll.start();
    command();
    poll.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!before.contains(w) && w->isVisible()) {
        seen << WindowName(*w);
        w->close();
      }
    return seen;
  }
  // A window by its class, or by its name when the class is a plain dialog.
  static QString WindowName(const QWidget& w) {
    const QString name = QString::fromLatin1(w.metaObject()->className());
    return name == QLatin1String("QDialog") ? w.objectName() : name;
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.boxes) out << b.text;
    return out;
  }
  QStringList Codes() {
    QStringList out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      if (f.size() >= 5) out << QString::fromLatin1(f.mid(3, 2));
    }
    return out;
  }

  static constexpr int kCom = 6;
  std::unique_ptr<Editor> ed;
  MenuMain* main = nullptr;
  std::unique_ptr<UserAtProgram> userAtProgram;
  msgbox::ScriptedSink boxes;
  plcsim::Fixture sim;
  bool simStarted = false;
};

TEST_F(MenusTest, NoWorkAreaRefusals) {
  const char* items[] = {"mnuFilePrint",           "mnuEditRowInsert",      "mnuEditRowDelete",
                         "mnuInsertLine2",         "mnuDelLine2",           "mnuEditFastEntry",
                         "mnuEditSearchReplace",   "mnuEditSearchReplace2", "mnuEditMDR",
                         "mnuEditCompComment",     "mnuEditLadder_NetCmt",  "mnuCommComparePC2PLCMP",
                         "mnuSystem_ColorAssign",  "mnuSystem_FileReg",     "mnuSystem__HoldAreaAccess",
                         "mnuSystem__DataBankAccess", "mnuSystem_LadderComment", "mnuSystem_Ladder3D",
                         "mnuEditColumnDel"};
  ASSERT_TRUE(ed->doc.strFileState.isEmpty());
  for (const char* item : items) {
    boxes.boxes.clear();
    Run(item);
    ASSERT_EQ(boxes.boxes.size(), 1) << item;
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Work area doesn't be created yet.")) << item;
    EXPECT_EQ(boxes.boxes[0].style, 0) << item;
  }
  EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(',').toStdString();
  EXPECT_FALSE(main->Item("mnuSystem_LadderComment")->isChecked());
}

TEST_F(MenusTest, MonitorModeRefusals) {
  ed->doc.strFileState = QStringLiteral("New");
  ed->monitorRun.blnMonitorRunning = true;
  const char* items[] = {"mnuFilePackage",        "mnuSystem_LadderComment",   "mnuSystem_Ladder3D",
                         "mnuSystem_InstMonVal",  "mnuSystem_FileReg",         "mnuSystem__HoldAreaAccess",
                         "mnuSystem__DataBankAccess", "mnuSystem__StNo_Setting_Zt", "mnuSystem__StNo_Setting_CP1"};
  const bool instMonVal = ed->view.blnInstMonVal;
  for (const char* item : items) {
    boxes.boxes.clear();
    Run(item);
    ASSERT_EQ(boxes.boxes.size(), 1) << item;
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Please use Ctrl-Q to exit Monitor Mode first.")) << item;
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("It is Monitor Mode now.")) << item;
    EXPECT_EQ(boxes.boxes[0].style, 64) << item;
  }
  EXPECT_TRUE(main->calls.isEmpty()) << main->calls.join(',').toStdString();
  EXPECT_EQ(ed->view.blnInstMonVal, instMonVal);
  EXPECT_EQ(main->Item("mnuSystem_InstMonVal")->isChecked(), instMonVal);
  // Delete Component does nothing at all while monitoring.
  boxes.boxes.clear();
  Run("mnuEditColumnDel");
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

// Each command runs its operation on the PLC, seen from the simulated PLC:
// the requests it heard ("03", "50:5634": the code, and the address, sector
// or page where there is one; a closing "..." compares the beginning), the
// windows the operation showed (each closed as it showed, as the close box
// would) and the messages. The project is one network, X0 driving Y0; the
// PLC starts stopped, without a memory pack or a third area.
TEST_F(MenusTest, CommandsRunTheirOperations) {
  StartPlc();
  if (HasFatalFailure()) return;
  ed->doc.strFileState = QStringLiteral("Old");
  DrawLadder(*ed, QStringLiteral("X0 ~ (Y0)"));
  SetProgramVersion(1, 73, 4);  // the download records the editor's version
  const auto menu = [this](const char* item) { return std::function<void()>([this, item] { Run(item); }); };
  const auto clockWindow = [this] {
    OnWindow<frmSetting_RTC>([](frmSetting_RTC& w) { w.cbQuit->click(); });
    Run("mnuSystem__RTC_Write");
  };
  const struct {
    const char* command;
    std::function<void()> run;
    const char* heard;
    const char* windows;
    QStringList messages;
  } cases[] = {
      {"mnuCommDownload", menu("mnuCommDownload"), "03 50:5634 50:5634 50:5636 03 32 30:0 30:949 06 08", "",
       {GetResText(kTextOverwritePlcProgramAsk), GetResText(kTextDownloadOk)}},
      {"mnuCommComparePC2PLCMP", menu("mnuCommComparePC2PLCMP"), "03 50:5634 31:949 31:0 07", "",
       {GetResText(kTextCompareOK)}},
      {"mnuCommRunPLC", menu("mnuCommRunPLC"), "03 01 03", "", {}},
      {"mnuCommStopPLC", menu("mnuCommStopPLC"), "03 02 03", "", {}},
      {"mnuCommPasswordSetting", menu("mnuCommPasswordSetting"), "03", "frmPassword", {}},
      {"mnuCommPasswordLock", menu("mnuCommPasswordLock"), "83", "", {GetResText(kTextPasswordNotSetYet)}},
      {"mnuCommClearUserPgm", menu("mnuCommClearUserPgm"), "03 32", "",
       {GetResText(kTextSureClearPlcProgram), GetResText(kTextPlcProgramCleared)}},
      {"mnuCommCopyMP2PLC", menu("mnuCommCopyMP2PLC"), "03", "", {GetResText(kTextNoMemoryPackDenied)}},
      {"mnuCommCopyPLC2MP", menu("mnuCommCopyPLC2MP"), "03", "", {GetResText(kTextNoMemoryPackDenied)}},
      {"mnuCommComparePLC2MP", menu("mnuCommComparePLC2MP"), "03", "", {GetResText(kTextNoMemoryPackDenied)}},
      {"mnuCommDisableAll", menu("mnuCommDisableAll"), "74", "", {}},
      {"mnuCommEnableAll", menu("mnuCommEnableAll"), "75", "", {}},
      // No modem on the line: the port dialog to pick the modem's port.
      {"mnuCommModemHang", menu("mnuCommModemHang"), "03", "frmCommPortAssign2", {}},
      {"mnuSystem_InitPLC", menu("mnuSystem_InitPLC"), "03 33", "",
       {GetResText(kTextSetPlcFactoryDefault), GetResText(kTextPlcInitialized)}},
      {"mnuSystem__MIO_ViewSet", menu("mnuSystem__MIO_ViewSet"), "50:5634", "", {GetResText(kTextNotRSeriesPlc)}},
      {"mnuSystem__MIO_AutoDetect", menu("mnuSystem__MIO_AutoDetect"), "03 12", "frmConfig", {}},
      {"mnuSystem__RTC_Write", clockWindow, "20 20", "", {}},
      {"mnuSystem__UART_Setting", menu("mnuSystem__UART_Setting"), "50:5634 13", "frmSettingUART", {}},
      // The information window's first close only asks it to close.
      {"mnuPlcInfo", menu("mnuPlcInfo"), "50:5634 50:5636 03 13", "frmPlcInfo frmPlcInfo", {}},
      // The data-bank window's and the third-area code dialog's entries.
      {"DataBank_Read", [this] { main->mnuSystem_DataBankAccess_ReadFromPLC_Click(); }, "50:5634 22:0 22:1 ...", "", {}},
      {"DataBank_Write", [this] { main->mnuSystem_DataBankAccess_WriteToPLC_Click(); }, "50:5634 23:0 23:1 ...", "", {}},
      // The simulated PLC has no third area.
      {"Download3rd", [this] { main->mnuCommDownload3rd_Click(); }, "50:5636", "",
       {GetResText(kTextOverPlcMemorySize) + QStringLiteral(" (2 > 0)")}},
  };
  for (const auto& c : cases) {
    sim.ResetLog();
    boxes.boxes.clear();
    main->calls.clear();
    QStringList windows;
    for (const QString& w : Opened(c.run)) windows << w;
    const QString heard = sim.Sequence().join(u' ');
    const QString expected = QString::fromLatin1(c.heard);
    if (expected.endsWith(QStringLiteral(" ...")))
      EXPECT_TRUE(heard.startsWith(expected.chopped(3))) << c.command << ": " << heard.toStdString();
    else
      EXPECT_EQ(heard, expected) << c.command;
    EXPECT_EQ(windows.join(u' '), QString::fromLatin1(c.windows)) << c.command;
    EXPECT_EQ(Boxes(), c.messages) << c.command;
  }
}

// The windows the menus open are the main window's own: each command shows
// its window, and nothing goes through the roles the lower layers ask.
TEST_F(MenusTest, CommandsOpenTheirWindows) {
  ed->doc.strFileState = QStringLiteral("Old");
  dialogs::ScriptedProvider printers;
  printers.printers = QStringList{QStringLiteral("Kelvo Laser")};
  const struct {
    const char* item;
    const char* window;
  } cases[] = {
      {"mnuFindRow", "frmGoto"},
      {"mnuFindRow2", "frmGoto"},
      {"mnuFindStepNum", "frmGoto"},
      {"mnuFindStepNum2", "frmGoto"},
      {"mnuFindCoil", "frmGoto"},  // no coil at the cursor: the device is asked for
      {"mnuFindCoil3", "frmGoto"},
      {"mnuEditSearchReplace3", "frmSearchReplaceOld"},
      {"mnuEditMDR", "frmMDR"},
      {"mnuBookmarkGoto2", "frmGotoBookmark2"},
      {"mnuEditCompComment", "frmEntry_Comment_Comp2"},
      {"mnuEditPrintTitle", "frmPrintTitle"},
      {"mnuFilePrint", "frmPrintSetting3"},
      {"mnuSystem_ColorAssign", "frmColorBar"},
      {"mnuSystem_FileReg", "frmFileReg3"},
      {"mnuSystem__HoldAreaAccess", "frmHoldArea"},
      {"mnuSystem__DataBankAccess", "frmDataBank2"},
  };
  for (const auto& c : cases) {
    main->calls.clear();
    EXPECT_EQ(Opened(c.item), QStringList({QString::fromLatin1(c.window)})) << c.item;
    EXPECT_TRUE(main->calls.isEmpty()) << c.item << " " << main->calls.join(',').toStdString();
  }
  // Printer Setup: the system's printer dialog.
  Run("mnuFilePrinterSetup");
  EXPECT_EQ(printers.dialogsShown, 1);
  // The number system of the monitor values.
  Run("mnuNumSys16");
  EXPECT_EQ(ed->monitor.intNumSys, 1);
  Run("mnuNumSys10");
  EXPECT_EQ(ed->monitor.intNumSys, 0);
  // Find Next goes to the next coil of the device asked for.
  main->LoadLadderWindowHidden(0);
  ed->ladder.intLadderLength = 5;
  ed->ladder.udtContactCells[0][3].code = 'A';
  ed->ladder.udtContactCells[0][3].component = QStringLiteral("X0");
  ed->ladder.udtOcfCells[3].code = 'O';
  ed->ladder.udtOcfCells[3].operand = QStringLiteral("Y0");
  ed->edit.strFindCoilDevice = QStringLiteral("Y0");
  ed->edit.intFindCoilRow = 0;
  ed->edit.intFindCoilStartRow = 0;
  Run("mnuFindCoilNext2");
  EXPECT_EQ(CursorGridRow(*ed), 3);
  EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(MenusTest, PrinterSetupWithoutPrinter) {
  dialogs::ScriptedProvider printers;
  Run("mnuFilePrinterSetup");
  EXPECT_EQ(printers.dialogsShown, 0);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextErrorNoPrinter)}));
  EXPECT_EQ(boxes.boxes[0].style, 48);
  EXPECT_TRUE(main->calls.isEmpty());
}

// The import of an instruction-list text file sits in the File menu, never
// shown; the hidden item runs the import it stands for.
TEST_F(MenusTest, TheHiddenOpenTextItemImportsAnInstructionListText) {
  QAction* item = main->Item(QStringLiteral("mnuFileOpenText"));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isVisible());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("prog.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("ld     x0\r\nOUT    Y0\r\nEND\r\n");
  f.close();
  dialogs::ScriptedProvider files;
  files.openAnswers << path;
  Run("mnuFileOpenText");
  EXPECT_TRUE(boxes.boxes.isEmpty()) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(ed->prog.strILLines[0].trimmed(), QStringLiteral("LD     X0"));
  EXPECT_EQ(ed->ladder.udtOcfCells[0].operand, QStringLiteral("Y0"));
}

TEST_F(MenusTest, NetCommentOnlyInAFreeRow) {
  ed->doc.strFileState = QStringLiteral("New");
  ed->view.blnCursorInContact = true;
  const int16_t row = 0;
  // An up-link alone does not make the row busy.
  ed->ladder.udtContactCells[3][row].upLink = 1;
  EXPECT_EQ(Opened("mnuEditLadder_NetCmt"), QStringList({QStringLiteral("frmEntry_Comment_Net")}));
  EXPECT_TRUE(boxes.boxes.isEmpty());
  // A down-link or an element refuses with 6068.
  for (int variant = 0; variant < 3; ++variant) {
    main->calls.clear();
    boxes.boxes.clear();
    ed->ladder.udtContactCells[3][row] = typLadderCell{};
    ed->ladder.udtOcfCells[row] = typLadderRow{};
    if (variant == 0) ed->ladder.udtContactCells[3][row].downLink = 2;
    if (variant == 1) ed->ladder.udtContactCells[9][row].code = 'A';
    if (variant == 2) ed->ladder.udtOcfCells[row].code = 'O';
    EXPECT_TRUE(Opened("mnuEditLadder_NetCmt").isEmpty()) << variant;
    EXPECT_EQ(Boxes(), QStringList({GetResText(kTextNetCommentNullRow)})) << variant;
    EXPECT_EQ(boxes.boxes[0].style, 48);
  }
}

TEST_F(MenusTest, BookmarkAndCommentDeleteOnlyOnACommentRow) {
  ed->doc.strFileState = QStringLiteral("New");
  main->LoadLadderWindowHidden(0);
  ed->ladder.udtContactCells[0][0].code = 'A';
  ed->ladder.udtContactCells[0][0].component = QStringLiteral("X0");
  Run("mnuBookmarkDel");
  Run("mnuBookmarkDelCmt");
  EXPECT_EQ(ed->ladder.udtContactCells[0][0].component, QStringLiteral("X0"));
  EXPECT_TRUE(boxes.boxes.isEmpty());
  ed->ladder.udtContactCells[0][0] = typLadderCell{};
  ed->ladder.udtOcfCells[0].code = 'U';
  ed->ladder.udtOcfCells[0].instruction = QStringLiteral("CMT");
  ed->ladder.udtOcfCells[0].operand = QStringLiteral("#Start");
  Run("mnuBookmarkDel2");
  // The label goes, the comment stays.
  EXPECT_EQ(ed->ladder.udtOcfCells[0].operand, QStringLiteral("Start"));
  EXPECT_EQ(ed->ladder.udtOcfCells[0].instruction, QStringLiteral("CMT"));
}

TEST_F(MenusTest, SystemOptionsToggleAndStore) {
  ed->doc.strFileState = QStringLiteral("New");
  const bool cmtDL = ed->main.blnFlagCmtDL;
  Run("mnuSystem_CmtDL");
  EXPECT_EQ(ed->main.blnFlagCmtDL, !cmtDL);
  EXPECT_EQ(main->Item("mnuSystem_CmtDL")->isChecked(), ed->main.blnFlagCmtDL);
  Run("mnuSysTidyNet");
  EXPECT_TRUE(ed->main.blnTidyNet);
  EXPECT_TRUE(main->Item("mnuSysTidyNet")->isChecked());
  EXPECT_EQ(MainSetting(QStringLiteral("Settings"), QStringLiteral("TidyNet"), QString()), QStringLiteral("True"));
  Run("mnuSysUnUpload");
  EXPECT_TRUE(ed->project.blnUnUpload);
  EXPECT_EQ(MainSetting(QStringLiteral("Settings"), QStringLiteral("UnUpload"), QString()), QStringLiteral("True"));
  Run("mnuSysUnUpload");
  EXPECT_EQ(MainSetting(QStringLiteral("Settings"), QStringLiteral("UnUpload"), QString()), QStringLiteral("False"));
  const bool comment = ed->view.blnFlagComment;
  Run("mnuSystem_LadderComment");
  EXPECT_EQ(ed->view.blnFlagComment, !comment);
  // The ladder window is laid out again in the new look.
  main->LoadLadderWindowHidden(0);
  const bool look3D = ed->view.bln3D;
  Run("mnuSystem_Ladder3D");
  EXPECT_EQ(ed->view.bln3D, !look3D);
  EXPECT_EQ(ed->view.ctl.lblCompNum_OCF[0].look3D, !look3D);
}

TEST_F(MenusTest, UploadAlwaysHidesTheProgressBar) {
  StartPlc();
  if (HasFatalFailure()) return;
  ed->main.blnCommXfer = true;
  // The project changed, the user cancels the save question: nothing more.
  ed->doc.blnModified = true;
  boxes.Answers({msgbox::Cancel});
  Run("mnuCommUpload");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextProgramChangedSave)}));
  EXPECT_TRUE(main->calls.isEmpty());
  EXPECT_EQ(sim.Count(), 0);
  boxes.boxes.clear();
  // The I/O panel open: the upload closes it first.
  main->Tools().frmSimpHMI_Show();
  ASSERT_TRUE(ed->project.blnSimpHmiLoaded);
  // The PLC refuses the first program read: the upload stops in the
  // middle of its transfer, and the command hides the bar all the same.
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:12 cmd=31")));
  // The save question (answered No) comes before the transfer.
  boxes.Answers({msgbox::No, msgbox::OK, msgbox::OK});
  Run("mnuCommUpload");
  EXPECT_TRUE(Codes().contains(QStringLiteral("31")));
  ASSERT_FALSE(Boxes().isEmpty());
  EXPECT_EQ(Boxes()[0], GetResText(kTextProgramChangedSave));
  // The transfer's own end hides the bar, and the command after it.
  EXPECT_EQ(main->calls, QStringList({"Progress(0)", "Progress(0)"}));
  EXPECT_FALSE(ed->project.blnSimpHmiLoaded);
  EXPECT_FALSE(ed->main.blnCommXfer);
}

// Modem Dial with a TCP client link: the serial port is taken, the modem on
// it found, and its dial window shown (closed here without dialing).
TEST_F(MenusTest, ModemDialSwitchesToTheSerialPort) {
  StartPlc({}, true);
  if (HasFatalFailure()) return;
  ed->link.intConnectType = 2;  // TCP client, not connected
  EXPECT_EQ(Opened("mnuCommModemDial"), QStringList({"frmModemDial"}));
  EXPECT_EQ(ed->link.intConnectType, 1);
  EXPECT_TRUE(main->MSComm1.isOpen());
  EXPECT_EQ(ed->comm.strModemState, QStringLiteral("Command Mode"));
  EXPECT_TRUE(ed->link.blnScanComPort[1]);
}

TEST_F(MenusTest, StationNumberDialogFromTheMenu) {
  ed->link.strStNo = QStringLiteral("0A");
  AtModal<frmSetting_StNo_Zt> user([](frmSetting_StNo_Zt& w) {
    EXPECT_EQ(w.cboStNo->currentText(), QStringLiteral("10"));
    w.cboStNo->setEditText(QStringLiteral("300"));
    w.cmdOK->click();
    w.cboStNo->setEditText(QStringLiteral("abc"));
    w.cmdOK->click();
  });
  Run("mnuSystem__StNo_Setting_Zt");
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextLegalStationNumber)}));
  EXPECT_EQ(ed->link.strStNo, QStringLiteral("00"));
}

// --- Against the simulated PLC ---------------------------------------------------

TEST_F(MenusTest, PlcInformationWindowAndItsClose) {
  StartPlc({QStringLiteral("--version"), QStringLiteral("105")});
  if (HasFatalFailure()) return;
  QString shown;
  bool closedByCommand = false;
  int heardAgain = -1;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = qobject_cast<frmPlcInfo*>(QApplication::activeModalWidget());
    if (!w) return;
    poll.stop();
    w->Timer1_Timer();
    shown = w->txtInfo->toPlainText();
    // The command again closes the open window instead of reading again.
    const int heard = sim.Count();
    Run("mnuPlcInfo");
    heardAgain = sim.Count() - heard;
    closedByCommand = w->tmClose->isActive() && !w->Timer1->isActive();
    w->tmClose_Timer();
  });
  poll.start();
  QTimer::singleShot(15000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  Run("mnuPlcInfo");
  EXPECT_TRUE(shown.contains(QStringLiteral("PLC Type: KY2 Series"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Version: V1.05"))) << shown.toStdString();
  EXPECT_TRUE(closedByCommand);
  EXPECT_EQ(heardAgain, 0);
  EXPECT_FALSE(ed->main.blnPlcInfoOpen);
}

TEST_F(MenusTest, FirstPortStationThroughTheMenu) {
  StartPlc();
  if (HasFatalFailure()) return;
  AtModal<frmSetting_StNo_CP1> user([](frmSetting_StNo_CP1& w) {
    w.cboStNo->setCurrentIndex(3);
    w.cmdOK->click();
  });
  // The command makes the link usable first: it opens the port.
  ASSERT_FALSE(main->MSComm1.isOpen());
  Run("mnuSystem__StNo_Setting_CP1");
  EXPECT_TRUE(main->MSComm1.isOpen());
  EXPECT_EQ(ed->comm.strCP1StNo, QByteArray("03"));
  const QStringList codes = Codes();
  ASSERT_GE(codes.size(), 2);
  EXPECT_EQ(codes.mid(codes.size() - 2), QStringList({"15", "16"}));
}

TEST_F(MenusTest, BackupOfARunningPlcAsksFirst) {
  StartPlc({QStringLiteral("--running")});
  if (HasFatalFailure()) return;
  bool windowShown = false;
  AtModal<frmPackage> user([&](frmPackage& w) {
    windowShown = true;
    EXPECT_TRUE(ed->pkg.blnPackageOpen);
    w.cmdCancel->click();
  });
  // A changed project with a ladder, its folder a temporary one.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ed->project.strPathPlcSrc = folder.path();
  ed->doc.strFileState = QStringLiteral("Old");
  DrawLadder(*ed, QStringLiteral("X5 ~ (Y5)"));
  ed->doc.blnModified = true;
  const QString newName = folder.filePath(ed->model.strModelFilePrefix + QStringLiteral("0.plc"));
  // The save question (No) and the new project come first; then the link
  // is made usable (the port opened) and the PLC's state read. No to the
  // stop: the PLC keeps running, no window.
  boxes.Answers({msgbox::No, msgbox::No});
  Run("mnuFilePackage");
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextProgramChangedSave), GetResText(kTextPlcStopBackup)}));
  EXPECT_FALSE(windowShown);
  EXPECT_FALSE(Codes().contains(QStringLiteral("02")));
  EXPECT_EQ(ed->doc.strProjectFile, newName);
  EXPECT_EQ(ed->doc.strFileState, QStringLiteral("New"));
  EXPECT_TRUE(ed->ladder.udtContactCells[0][0].component.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(newName));  // named, not written
  EXPECT_TRUE(main->MSComm1.isOpen());
  EXPECT_EQ(Codes().value(0), QStringLiteral("03"));
  // Yes: stop, then the window.
  boxes.boxes.clear();
  sim.ResetLog();
  boxes.Answers({msgbox::Yes});
  Run("mnuFilePackage");
  EXPECT_TRUE(windowShown);
  const QStringList codes = Codes();
  ASSERT_GE(codes.indexOf(QStringLiteral("02")), 0);
  EXPECT_LT(codes.indexOf(QStringLiteral("03")), codes.indexOf(QStringLiteral("02")));
  EXPECT_FALSE(ed->pkg.blnPackageOpen);
  // The PLC is stopped now: no question the next time.
  boxes.boxes.clear();
  windowShown = false;
  Run("mnuFilePackage");
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_TRUE(windowShown);
}

TEST_F(MenusTest, UploadFromThePlc) {
  StartPlc();
  if (HasFatalFailure()) return;
  boxes.Answers({msgbox::OK, msgbox::OK, msgbox::OK, msgbox::OK});
  Run("mnuCommUpload");
  EXPECT_TRUE(Codes().contains(QStringLiteral("31")));
  EXPECT_TRUE(main->calls.contains(QStringLiteral("Progress(0)")));
  EXPECT_FALSE(ed->main.blnCommXfer);
}

// A PLC program that the ladder cannot show: the upload says at which step
// drawing stopped, the old ladder does not stay on screen as if it were the
// PLC's program, and the PLC's program stays in the project as its
// instruction list, listed with its steps.
TEST_F(MenusTest, UploadOfAProgramTheLadderCannotShow) {
  StartPlc();
  if (HasFatalFailure()) return;
  // The project on screen: X7 driving Y7, saved as a file of its own. The
  // PLC gets another program from it (a download sends the words as they are).
  ClearLadderGrid(*ed, true);
  ed->ladder.udtContactCells[0][0].code = 'A';
  ed->ladder.udtContactCells[0][0].component = QStringLiteral("X7");
  for (int c = 1; c < kLadderColumns; ++c) ed->ladder.udtContactCells[c][0].code = 'H';
  ed->ladder.udtOcfCells[0].code = 'O';
  ed->ladder.udtOcfCells[0].operand = QStringLiteral("Y7");
  ed->doc.strFileState = QStringLiteral("Old");
  ed->doc.strProjectFile = QStringLiteral("/tmp/Mine.PLC");
  int16_t top = 0;
  Show_VisualObject_InForm(*ed, top);
  ASSERT_EQ(ed->view.ctl.lblCompNum[0].caption, QStringLiteral("X7"));

  // The PLC gets a program whose third instruction cannot stand there.
  const QStringList plcLines = {"LD X0", "OUT Y0", "ORB", "OUT Y1", "END"};
  std::fill(ed->prog.intProgWords.begin(), ed->prog.intProgWords.end(), int16_t(-1));
  int step = 0;
  for (const QString& line : plcLines) {
    AssembleLine(*ed, line);
    ASSERT_EQ(ed->assembly.intAsmError, 0) << line.toStdString();
    for (int i = 0; i < ed->assembler.intInstSteps; ++i)
      ed->prog.intProgWords[size_t(step++)] = ed->assembler.intAsmWords[size_t(i)];
  }
  ed->prog.intProgSteps = static_cast<int16_t>(step);
  const std::vector<int16_t> plcWords = ed->prog.intProgWords;
  ed->doc.blnParsingOK = true;
  SetProgramVersion(1, 73, 4);  // the download records the editor's version
  boxes.Answers({msgbox::Yes});
  main->Dispatcher().Communication(QStringLiteral("Download"));
  ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk)) << Codes().join(u' ').toStdString();
  boxes.boxes.clear();

  ed->doc.blnModified = false;  // nothing to ask before the upload
  // The status texts shown while the upload runs.
  QStringList statuses;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString& status = ed->work.strStatusMsg;
    if (!status.isEmpty() && (statuses.isEmpty() || statuses.last() != status)) statuses << status;
  });
  watch.start();
  Run("mnuCommUpload");
  watch.stop();
  EXPECT_TRUE(statuses.contains(GetResText(kTextUploadingProgramCompleted) + QStringLiteral("100%"))) << statuses.join(u'|').toStdString();
  // Why, and where: the construction's reason, then the step.
  ASSERT_EQ(Boxes().size(), 2) << Boxes().join(u'|').toStdString();
  EXPECT_EQ(Boxes()[0], GetResText(kTextLdAnbOrbMismatch));
  EXPECT_EQ(Boxes()[1], GetResText(kTextStep) + QStringLiteral(" 2: ORB"));
  // The project is the PLC's program, unnamed, shown as far as it draws.
  EXPECT_EQ(ed->prog.intProgWords, plcWords);
  EXPECT_EQ(ed->prog.strILLines[2], QStringLiteral("ORB"));
  EXPECT_EQ(ed->doc.strFileState, QStringLiteral("UpLoad"));
  EXPECT_TRUE(ed->doc.strProjectFile.isEmpty());
  EXPECT_FALSE(ed->doc.blnParsingOK);
  EXPECT_NE(ed->view.ctl.lblCompNum[0].caption, QStringLiteral("X7"));
  for (int r = 0; r < ed->ladder.intLadderLength; ++r)
    for (int c = 0; c < kLadderColumns; ++c)
      EXPECT_NE(ed->ladder.udtContactCells[c][r].component, QStringLiteral("X7")) << r << "," << c;
  // The whole instruction list, each line with its step.
  QListWidget* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("frmMnemoView")) list = w->findChild<QListWidget*>(QStringLiteral("ListboxInstr"));
  ASSERT_NE(list, nullptr);
  QStringList listed;
  for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
  EXPECT_EQ(listed.size(), plcLines.size());
  EXPECT_TRUE(listed.size() > 2 && listed[2].startsWith(QStringLiteral("2")) && listed[2].endsWith(QStringLiteral("ORB")))
      << listed.join(u'|').toStdString();
}

}  // namespace

// --- The PLC settings windows the menus reach ---------------------------------

namespace {

}  // namespace

TEST_F(MenusTest, ClockWindowFromTheSystemMenu) {
  StartPlc();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(sim.Set("clockfrozen", "1"));
  ASSERT_TRUE(sim.Set("clock", "2026-01-02T03:04:05 6"));
  QString year;
  OnWindow<frmSetting_RTC>([&](frmSetting_RTC& w) {
    year = w.lblPLC[0]->text();
    w.optTimeSrc1->click();
    w.DTPicker1->setDate(QDate(2026, 12, 15));
    w.DTPicker2->setTime(QTime(18, 9, 5));
    w.cbSet->click();
    OnWindow<frmSetting_RTC>([](frmSetting_RTC& again) { again.cbQuit->click(); });
  });
  Run("mnuSystem__RTC_Write");
  EXPECT_EQ(year, "2026");
  EXPECT_EQ(Codes().count("21"), 1);
  EXPECT_EQ(sim.Get("clock"), "2026-12-15T18:09:05 3");
  EXPECT_FALSE(ed->main.blnShowTime_PLC);
}

TEST_F(MenusTest, PasswordSettingFromTheCommunicationMenu) {
  StartPlc();
  if (HasFatalFailure()) return;
  OnWindow<frmPassword>([](frmPassword& w) {
    QTest::keyClicks(w.txtOldPassword, QStringLiteral("menu123"));
    w.cmdOk->click();
  });
  Run("mnuCommPasswordSetting");
  EXPECT_TRUE(Codes().contains("81"));
  EXPECT_EQ(sim.Value("check password menu123"), "1");
  EXPECT_TRUE(Boxes().contains(GetResText(kTextPasswordSettingOk)));
}

TEST_F(MenusTest, UploadOfALockedProgram) {
  StartPlc();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(sim.Set("password", "lock8765"));
  ASSERT_TRUE(sim.Set("pwlock", "1"));
  QString caption;
  OnWindow<frmPassword>([&](frmPassword& w) {
    caption = w.windowTitle();
    QTest::keyClicks(w.txtOldPassword, QStringLiteral("lock8765"));
    w.cmdOk->click();
  });
  boxes.Answers({msgbox::OK, msgbox::OK, msgbox::OK, msgbox::OK});
  Run("mnuCommUpload");
  EXPECT_EQ(caption, GetResText(kTextCheckOldPassword));
  const QStringList codes = Codes();
  EXPECT_TRUE(codes.contains("80"));
  EXPECT_TRUE(codes.contains("31")) << codes.join(' ').toStdString();
  EXPECT_EQ(sim.Get("unlocked"), "plc=1 pack=0");
}
