// The main window driven offscreen as a user would, with a temporary
// settings store: the first run, the link set-up, the window's place, the
// close query, the recent files, the status texts on the injectable clock,
// the request ring and the monitor tick, the toolbar faces with the caption
// table, the status-bar panels, the serial port and the focus, the language
// switch and the project named on the command line; the simulated PLC (and
// its modem) where they talk to the PLC.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <memory>

#include "editor/comm/dispatch.h"
#include "editor/comm/commstate.h"
#include "editor/comm/tests/pty.h"
#include "editor/core/editor.h"
#include "editor/core/toolstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/workstate.h"
#include "editor/editing/editstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/options.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/startup_state.h"
#include "editor/core/submain.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/instructions/mnemonicview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/captions.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/mainwindow/mainsettings.h"
#include "editor/files/document.h"
#include "editor/files/ilfile.h"
#include "editor/files/projectfile.h"
#include "editor/files/recentfiles.h"
#include "editor/translate/translate.h"
#include "platform/dialogs.h"
#include "platform/tests/unwritablesettings.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/comm/frmtethra.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/monitorviewhub.h"
#include "editor/mainwindow/tests/recordingtoolwindows.h"
#include <QShortcut>
#include "editor/mainwindow/timers.h"
#include "editor/core/toolicons.h"
#include "platform/clock.h"
#include "platform/tests/freeport.h"
#include "platform/tests/steppingclock.h"
#include "tools/plcsim/fixture.h"
#include "editor/comm/socketlink.h"
#include "editor/plcsettings/frmmodemdial.h"
#include <QTcpServer>
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "editor/core/tests/programfocus.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

namespace {


const QStringList kSetupFonts = {"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif",
                                 "WenQuanYi Zen Hei"};

void ClearStore() { QFile::remove(settings::FilePath(ProgramTitle())); }

void Store(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

QString Stored(const char* section, const char* key) {
  return settings::GetSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("<none>"));
}

// Runs the action while the next modal window is open and lets inside()
// act on it (by default it is closed).
void WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside) {
  QTimer::singleShot(0, [inside] {
    QWidget* m = QApplication::activeModalWidget();
    if (m) inside(m);
  });
  open();
}

// The windows shown modally while the command ran, by name, each closed as
// it showed.
QStringList ModalsClosed(const std::function<void()>& command) {
  QStringList seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&seen] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      seen << w->objectName();
      w->close();
    }
  });
  poll.start();
  command();
  return seen;
}

// The light a status panel of the main window shows (8 the link's send and
// receive lights, 9 the modem light): the number of the light picture it
// shows, 0 when it shows none of them.
int LightShown(const frmMain& m, int panel) {
  const auto* label = m.findChild<QLabel*>(QStringLiteral("sbPanel%1").arg(panel));
  if (!label || label->pixmap().isNull()) return 0;
  const QImage shown = label->pixmap().toImage();
  for (int picture = 1; picture <= 6; ++picture)
    if (ModemLightPixmap(picture).toImage() == shown) return picture;
  return 0;
}

// The socket control as the load left it: its protocol and state ("TCP 0":
// closed, "TCP 2": listening, "UDP 1": bound).
QString SocketAfterLoad(frmMain& m) {
  const WinsockLink* w = m.Winsock1();
  return QStringLiteral("%1 %2")
      .arg(w->Protocol() == WinsockLink::sckUDPProtocol ? QStringLiteral("UDP") : QStringLiteral("TCP"))
      .arg(w->State());
}

// A project file as the program writes it, on a model, with a ladder
// picture; with il an IL program file of the translated picture. A second
// editor writes it, so that the window's recent files stay as they are.
void WriteProject(const QString& path, int32_t model, const QString& picture, bool il = false) {
  Editor scratch;
  scratch.start.lngUiLcid = 1033;
  scratch.model.lngPlcType = model;
  SetPlcType(scratch, model);
  scratch.doc.strFileState = QStringLiteral("New");
  DrawLadder(scratch, picture);
  if (il) {
    ParseLadder(scratch);
    ASSERT_TRUE(scratch.doc.blnParsingOK);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  const QByteArray bytes = il ? WriteIlFile(scratch) : projfile::BuildProjectFile(scratch, GetUsedRowCount(scratch));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// The main window with the calls into later subsystems recorded.
// The recorded tool windows come first: the main window is handed them when
// it is made.
class RecordingMain : public RecordingToolWindows, public frmMain, public SfcWindow {
 public:
  explicit RecordingMain(Editor& ed) : frmMain(ed, this) {
    ed.roles.sfc = this;
    if (MonitorAnswers* m = Monitor()) m->Views().Register(MonitorViewHub::Kind::List, &stepView_);
  }
  ~RecordingMain() override {
    if (MonitorAnswers* m = Monitor()) m->Views().Unregister(&stepView_);
  }
  // Runs in each monitor step, when the step repaints the views.
  std::function<void()> onMonitorStep;

  // The SFC editor as the document and the main window's close ask it.
  int16_t CloseSfcWindow() override { return RecordingToolWindows::CloseSfcWindow(); }
  bool RunContactDialog(const EntryRequest&) override {
    calls << QStringLiteral("frmEntry_Contact");
    return false;
  }
  void ShowLadderFromRow(int16_t row) override { calls << QStringLiteral("Redraw(%1)").arg(row); }
  void ShowTransferProgress(bool visible, int16_t value) override {
    calls << QStringLiteral("Progress(%1,%2)").arg(visible).arg(value);
  }

 private:
  // A monitor view: each step of the monitor repaints it, the stop stops it.
  struct StepView : MonitorViewClient {
    explicit StepView(RecordingMain& m) : m(m) {}
    void MarkNeedToComm() override {}
    void RefreshFromImage() override {
      m.calls << QStringLiteral("MonitorStep");
      if (m.onMonitorStep) m.onMonitorStep();
    }
    void MonitorStopped() override { m.calls << QStringLiteral("StopMonitor"); }
    RecordingMain& m;
  } stepView_{*this};
};

class MainWindowTest : public ::testing::Test {
 protected:
  // The screen the program meets: the offscreen platform's, made once a
  // test program (ctest runs each case in a program of its own).
  virtual QSize Screen() const { return QSize(1024, 768); }
  bool ScreenAsAsked() const { return QGuiApplication::primaryScreen()->size() == Screen(); }
  void SetUp() override {
    TestAppOnScreen<QApplication>(Screen());
    ClearStore();
    SetTextLanguage(texts::Language::English);
    ed_ = std::make_unique<Editor>();
    ed_->start.intFrameTopHeight = 98;
    ed_->start.intCaptionHeight = 34;
    ed_->start.lngUiLcid = 1033;
  }
  void TearDown() override {
    if (main_) {
      main_->MDIForm_Unload();
      delete main_;
      main_ = nullptr;
    }
    QApplication::restoreOverrideCursor();
    ClearStore();
    serial::SetPortPath(kCom, QString());
    sim_.Stop();
  }
  // The simulated PLC (behind a modem) on COM 6, stored as the program's
  // port; before the load.
  void StartPlc(bool modem = false) {
    plcsim::Fixture::Options o;
    o.modem = modem;
    ASSERT_TRUE(sim_.Start(o)) << sim_.Error().toStdString();
    serial::SetPortPath(kCom, sim_.PtyPath());
    Store("Settings", "CommPort", QString::number(kCom));
  }
  // The main window loaded, the user working in it (its window active).
  RecordingMain& Load() {
    main_ = new RecordingMain(*ed_);
    main_->MDIForm_Load();
    userAtProgram_ = std::make_unique<UserAtProgram>();
    return *main_;
  }
  // The user turns to another program, and back.
  void LoseFocus() { userAtProgram_->Leave(); }
  void TakeFocus() { userAtProgram_->Return(); }
  QStringList BoxTexts() const {
    QStringList out;
    for (const auto& b : boxes_.boxes) out << b.text;
    return out;
  }

  static constexpr int kCom = 6;
  std::unique_ptr<Editor> ed_;
  RecordingMain* main_ = nullptr;
  std::unique_ptr<UserAtProgram> userAtProgram_;
  msgbox::ScriptedSink boxes_;
  plcsim::Fixture sim_;
};

// --- Start-up ----------------------------------------------------------------

TEST_F(MainWindowTest, FirstRunDefaults) {
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  RecordingMain& m = Load();
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(ed_->roles.mainWindow, &m);
  EXPECT_EQ(ed_->link.intConnectType, 1);
  EXPECT_EQ(m.PanelText(2), QStringLiteral("COM Port"));
  EXPECT_TRUE(m.Item("mnuSystem__ComPortConfig")->isEnabled());
  EXPECT_FALSE(m.Item("mnuTethra")->isEnabled());
  EXPECT_EQ(m.Item("mnuTethra")->text(), QStringLiteral("Tethra..."));
  EXPECT_EQ(SocketAfterLoad(m), QStringLiteral("TCP 0"));  // neither listening nor bound
  // Insert mode on, quick entry off.
  EXPECT_TRUE(ed_->view.blnEditModes[0]);
  EXPECT_EQ(m.PanelText(3), QStringLiteral("Insert"));
  EXPECT_EQ(m.Item("mnuEditModeInsert")->text(), QStringLiteral("Switch Edit Mode to--Overwrite"));
  EXPECT_EQ(m.PanelText(4), QStringLiteral("General"));
  // Views.
  EXPECT_TRUE(ed_->view.blnInstMonVal);
  EXPECT_TRUE(m.Item("mnuSystem_InstMonVal")->isChecked());
  EXPECT_FALSE(m.Item("mnuSystem_LadderComment")->isChecked());
  EXPECT_TRUE(ed_->view.blnViewBookMark);
  EXPECT_TRUE(m.Item("mnuViewBookMark")->isChecked());
  EXPECT_TRUE(ed_->view.ctl.SSTab1.visible);  // the page tabs shown
  EXPECT_FALSE(m.Item("mnuBookmarkGoto")->isVisible());
  // No model.
  EXPECT_EQ(ed_->model.lngPlcType, 0);
  EXPECT_EQ(ed_->model.strModelFilePrefix, QString());
  // Window at (0, 0) sized to whole ladder rows.
  EXPECT_EQ(m.pos(), QPoint(0, 0));
  EXPECT_EQ(m.width(), ed_->view.intDefaultWidth + 12);
  EXPECT_EQ(m.height(), 98 + 34 + 16 + 19 * 31);  // 19 rows on a 1024-pixel screen
  EXPECT_FLOAT_EQ(ed_->view.sngMainWidth, m.width() * 15.0f);
  // Status texts of the load, then the first tick.
  EXPECT_EQ(m.PanelText(1), QStringLiteral("Loading data. Please wait..."));
  EXPECT_EQ(LightShown(m, 8), 1);
  EXPECT_EQ(LightShown(m, 9), 6);
  EXPECT_EQ(ed_->comm.strModemState, QStringLiteral("Command Mode"));
  EXPECT_EQ(ed_->link.strBaudRate, QStringLiteral("19200"));
  m.Timer1_Timer();
  EXPECT_EQ(m.PanelText(1), QStringLiteral("Work area doesn't be created yet."));
  // No recent files: separator hidden, no item.
  EXPECT_FALSE(m.Item("mnuFileBar2")->isVisible());
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(m.Item(QStringLiteral("mnuFileAccess%1").arg(n))->isVisible());
  // Switches: data collection and the I/O box shown, the others hidden.
  EXPECT_TRUE(m.Button(48)->isVisible());
  EXPECT_TRUE(m.Button(49)->isVisible());
  EXPECT_FALSE(m.Item("mnuComPortAssignRemote")->isVisible());
  EXPECT_FALSE(m.Item("mnuRandomWrite")->isVisible());
  EXPECT_FALSE(m.Item("mnuTestProduct")->isVisible());
  // The instruction list window is reached from View > Instruction List.
  EXPECT_TRUE(m.Item("mnuInstList")->isVisible());
  EXPECT_FALSE(m.Item("mnuViewLadder")->isVisible());
  // Undo and Redo start disabled; the templates are filled.
  EXPECT_FALSE(m.Item("mnuUndo")->isEnabled());
  EXPECT_FALSE(m.Button(12)->isEnabled());
  EXPECT_EQ(ed_->edit.udtLineCell.code, 'H');
  EXPECT_EQ(ed_->edit.udtEmptyCell.code, 0);
  EXPECT_TRUE(m.Timer1->isActive());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Settings the file cannot keep are said with the reason: the language
// chosen (in that language), and at the end of the run the window's place
// and the view options. The file keeps what it held.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreSaid) {
  Store("Settings", "MainLeft", "15");
  RecordingMain& m = Load();
  m.move(m.x() + 40, m.y());
  boxes_.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  // The language chosen is said in that language; English again after it.
  m.SwitchLanguage(texts::Language::TraditionalChinese);
  m.SwitchLanguage(texts::Language::English);
  ASSERT_EQ(boxes_.boxes.size(), 2) << BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("無法儲存設定： ") + unwritable.Reason());
  EXPECT_EQ(boxes_.boxes[1].text, QStringLiteral("The settings cannot be saved: ") + unwritable.Reason());
  main_->MDIForm_Unload();
  ASSERT_EQ(boxes_.boxes.size(), 3) << BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(boxes_.boxes[2].text.toStdString(), ("The settings cannot be saved: " + unwritable.Reason()).toStdString());
  EXPECT_EQ(boxes_.boxes[2].Icon(), msgbox::Exclamation);
  EXPECT_TRUE(unwritable.KeptText(ProgramTitle()).contains("MainLeft=15"));
}

// What the program keeps by itself as the user works (the recent files at
// an open or a save, the ladder window's place when its project goes, the
// file last saved) that the settings file cannot keep is said once a run,
// at the first failure, with the reason; the work goes on, the menu lists
// the files for this run. While the program closes only the end-of-run
// save says it.
TEST_F(MainWindowTest, WhatTheProgramKeepsThatCannotBeSavedIsSaidOnceARun) {
  Store("Settings", "PlcType", QStringLiteral("24"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString one = dir.filePath(QStringLiteral("one.PLC")), two = dir.filePath(QStringLiteral("two.PLC"));
  const QString renamed = dir.filePath(QStringLiteral("renamed.PLC"));
  WriteProject(one, kModelKY2, QStringLiteral("X1 ~ (Y0)"));
  WriteProject(two, kModelKY2, QStringLiteral("X2 ~ (Y0)"));
  if (HasFatalFailure()) return;
  const QString said = QStringLiteral("The settings cannot be saved: ");
  const struct {
    const char* what;
    std::function<void(RecordingMain&)> before;  // with the settings writable
    std::function<void(RecordingMain&)> act;     // with the settings folder unwritable
    int boxes;                                   // the boxes said
    const QString* shown;                        // the project on screen then
  } cases[] = {
      {"two opens", [](RecordingMain&) {},
       [&](RecordingMain& m) {
         m.OpenRecentFile(one);
         m.OpenRecentFile(two);
       },
       1, &two},
      {"a save under a new name", [&](RecordingMain& m) { m.OpenRecentFile(one); },
       [&](RecordingMain& m) {
         dialogs::ScriptedProvider files;
         files.saveAnswers << renamed;
         m.Item("mnuFileSaveAs")->trigger();
         EXPECT_TRUE(QFileInfo::exists(renamed));
         m.OpenRecentFile(two);
       },
       1, &two},
      {"the end of the run", [&](RecordingMain& m) { m.OpenRecentFile(one); },
       [&](RecordingMain& m) {
         m.OpenRecentFile(two);
         m.MDIForm_Unload();
       },
       2, &two},
      {"the program closed", [&](RecordingMain& m) { m.OpenRecentFile(one); },
       [&](RecordingMain& m) { EXPECT_TRUE(m.close()); }, 1, &one},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingMain& m = Load();
    c.before(m);
    boxes_.boxes.clear();
    {
      const UnwritableSettings unwritable;
      ASSERT_TRUE(unwritable.Moved());
      c.act(m);
      ASSERT_EQ(boxes_.boxes.size(), c.boxes) << BoxTexts().join(u'|').toStdString();
      for (const auto& b : boxes_.boxes) {
        EXPECT_EQ(b.text, said + unwritable.Reason());
        EXPECT_EQ(b.Icon(), msgbox::Exclamation);
      }
      EXPECT_EQ(ed_->doc.strProjectFile, *c.shown);
      m.Timer1_Timer();
      if (m.isVisible()) {
        EXPECT_EQ(m.Item("mnuFileAccess1")->text(), QStringLiteral("&1.") + *c.shown);
      }
    }
    main_->MDIForm_Unload();
    delete main_;
    main_ = nullptr;
    ed_ = std::make_unique<Editor>();
    ed_->start.intFrameTopHeight = 98;
    ed_->start.intCaptionHeight = 34;
    ed_->start.lngUiLcid = 1033;
    QFile::remove(renamed);
  }
}

TEST_F(MainWindowTest, StoredConnectTypes) {
  const struct {
    const char* stored;
    const char* port;
    int16_t type;
    const char* panel;
    bool comConfig, tethra;
    const char* socket;
  } cases[] = {
      {"9", "0", 1, "COM Port", true, false, "TCP 0"},     {"1", "3", 1, "COM 3", true, false, "TCP 0"},
      {"0", "0", 0, "COM Port", false, false, "TCP 0"},    {"-2", "5", -2, "COM 5", false, false, "TCP 0"},
      {"2", "3", 2, "TCP Client", false, false, "TCP 0"}, {"3", "0", 3, "TCP Server", false, false, "TCP 2"},
      {"4", "0", 4, "UDP Client", false, false, "UDP 1"}, {"5", "0", 5, "UDP Server", false, false, "UDP 1"},
      {"6", "0", 6, "Tethra", false, true, "TCP 0"},
  };
  for (const auto& c : cases) {
    ClearStore();
    ed_ = std::make_unique<Editor>();
    Store("TCPIP", "ConnectType", QString::fromLatin1(c.stored));
    Store("Settings", "CommPort", QString::fromLatin1(c.port));
    Store("TCPIP", "TethraPort", "0");  // the relay service on any free port
    Store("TCPIP", "LocalPort", QString::number(FreeLoopbackPort()));
    RecordingMain& m = Load();
    EXPECT_EQ(ed_->link.intConnectType, c.type) << c.stored;
    EXPECT_EQ(m.PanelText(2), QString::fromLatin1(c.panel)) << c.stored;
    EXPECT_EQ(m.Item("mnuSystem__ComPortConfig")->isEnabled(), c.comConfig) << c.stored;
    EXPECT_EQ(m.Item("mnuTethra")->isEnabled(), c.tethra) << c.stored;
    EXPECT_EQ(SocketAfterLoad(m), QString::fromLatin1(c.socket)) << c.stored;
    // The relay service runs (its window loaded hidden) for the relay only.
    EXPECT_EQ(m.findChild<frmTethra*>(QStringLiteral("frmTethra")) != nullptr, c.type == 6) << c.stored;
    main_->MDIForm_Unload();
    delete main_;
    main_ = nullptr;
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(MainWindowTest, ServerPortInUseIsReportedAndTheLoadGoesOn) {
  // Another server listens on the port already.
  QTcpServer other;
  ASSERT_TRUE(other.listen(QHostAddress::Any, FreeLoopbackPort()));
  const QString port = QString::number(other.serverPort());
  Store("TCPIP", "ConnectType", QStringLiteral("3"));
  Store("TCPIP", "LocalPort", port);
  main_ = new RecordingMain(*ed_);
  main_->MDIForm_Load();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Server is running! Change the TCP/IP Port!(%1)").arg(port));
  EXPECT_EQ(main_->Winsock1()->State(), WinsockLink::sckClosed);
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(main_->PanelText(2), QStringLiteral("TCP Server"));
  EXPECT_TRUE(main_->isVisible());
  EXPECT_TRUE(main_->Timer1->isActive());
}

TEST_F(MainWindowTest, BadStoredValuesShowTheLoadMessageAndKeepTheirValues) {
  Store("Settings", "CommPort", QStringLiteral("COM3"));
  Store("Settings", "Flag_3D", QStringLiteral("maybe"));
  RecordingMain& m = Load();
  EXPECT_EQ(BoxTexts(), (QStringList{"ERROR 13: Type mismatch", "ERROR 13: Type mismatch"}));
  EXPECT_EQ(ed_->link.intCommPort, 0);
  EXPECT_TRUE(ed_->view.bln3D);  // the value before the load
  EXPECT_TRUE(m.isVisible());
}

class MainWindowOnSmallScreen : public MainWindowTest {
 protected:
  QSize Screen() const override { return QSize(800, 600); }
};

TEST_F(MainWindowOnSmallScreen, PlacementLimitedToTheScreen) {
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  // 800 x 600: width limited to 800 pixels, height to the screen less 500 twips.
  RecordingMain& m = Load();
  EXPECT_EQ(m.width(), 800);
  EXPECT_FLOAT_EQ(ed_->view.sngMainWidth, 12000);
  EXPECT_EQ(ed_->view.sngMainHeight, 600 * 15 - 500);
  EXPECT_EQ(m.height(), (600 * 15 - 500 + 7) / 15);
}

TEST_F(MainWindowTest, PlacementOnALargeScreen) {
  if (!ScreenAsAsked()) GTEST_SKIP() << "the screen is made once per test program; ctest runs each case alone";
  // 1024 wide: not limited.
  {
    RecordingMain& m = Load();
    EXPECT_EQ(m.width(), ed_->view.intDefaultWidth + 12);
    main_->MDIForm_Unload();
    delete main_;
    main_ = nullptr;
  }
  // Stored place: taken as it is; a left of -300 becomes 0.
  {
    ClearStore();
    ed_ = std::make_unique<Editor>();
    Store("Settings", "MainLeft", QStringLiteral("-300"));
    Store("Settings", "MainTop", QStringLiteral("1500"));
    Store("Settings", "MainWidth", QStringLiteral("9000"));
    Store("Settings", "MainHeight", QStringLiteral("7500"));
    RecordingMain& m = Load();
    EXPECT_EQ(m.pos(), QPoint(0, 100));
    EXPECT_EQ(m.size(), QSize(600, 500));
  }
}

TEST_F(MainWindowTest, UnloadWritesTheSettingsBack) {
  Store("Settings", "PlcType", QStringLiteral("22"));
  RecordingMain& m = Load();
  m.move(20, 30);
  m.resize(700, 520);
  ed_->view.blnEditModes[0] = false;
  m.close();
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(Stored("Settings", "InsertMode"), QStringLiteral("False"));
  EXPECT_EQ(Stored("Settings", "WindowState"), QStringLiteral("0"));
  EXPECT_EQ(Stored("Settings", "MainLeft"), QStringLiteral("300"));
  EXPECT_EQ(Stored("Settings", "MainTop"), QStringLiteral("450"));
  EXPECT_EQ(Stored("Settings", "MainWidth"), QStringLiteral("10500"));
  EXPECT_EQ(Stored("Settings", "MainHeight"), QStringLiteral("7800"));
  EXPECT_EQ(Stored("Settings", "Flag_InstMonVal"), QStringLiteral("True"));
  EXPECT_EQ(Stored("Settings", "PlcType"), QStringLiteral("22"));
  EXPECT_EQ(m.objCommPort, nullptr);
  EXPECT_EQ(ed_->work.strWork_Now, QStringLiteral("MainQuit"));
}

// --- Close query ---------------------------------------------------------------

TEST_F(MainWindowTest, RunningMonitorFirstCloseStopsItSecondCloses) {
  RecordingMain& m = Load();
  ed_->monitorRun.blnMonitorRunning = true;
  ed_->monitorRun.blnMonitorAbort = false;
  EXPECT_FALSE(m.close());
  EXPECT_TRUE(m.isVisible());
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_EQ(ed_->work.strWork_Now, QString());
  EXPECT_TRUE(m.close());
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(ed_->work.strWork_Now, QStringLiteral("MainQuit"));
}

TEST_F(MainWindowTest, CloseQueryOrder) {
  StartPlc(true);
  if (HasFatalFailure()) return;
  // The modem's time-outs pass at once when no answer can come any more.
  Store("Settings", "ModemTimeout", QStringLiteral("10"));
  const auto quiet = clktest::QuietLineClock([this] {
    return sim_.IsRunning() && main_ && main_->MSComm1.isOpen() && sim_.LineQuiet() &&
           main_->MSComm1.inBufferCount() == 0;
  });
  RecordingMain& m = Load();
  // A call up through the simulated PLC's modem.
  QTimer dialer;
  dialer.setInterval(5);
  QObject::connect(&dialer, &QTimer::timeout, [&dialer] {
    if (auto* dial = dynamic_cast<frmModemDial*>(QApplication::activeModalWidget())) {
      dialer.stop();
      dial->txtPhoneNum->setText(QStringLiteral("5551234"));
      dial->cbDial->click();
    }
  });
  dialer.start();
  m.Item("mnuCommModemDial")->trigger();
  ASSERT_EQ(ed_->comm.strModemState, QStringLiteral("Data Mode")) << ed_->work.strStatusMsg.toStdString();
  // The modem call is hung up first; the clock window refuses; the monitor
  // page's No keeps that refusal; the charts are asked in slot order until
  // one keeps its samples.
  QString modemAtPageQuery;
  m.onMonitorPageQuery = [&] { modemAtPageQuery = sim_.Value(QStringLiteral("modem state")); };
  ed_->main.blnShowTime_PLC = true;
  ed_->main.blnMonitorPageLoaded = true;
  ed_->tools.intChartsSampling = 2;
  m.chartSlots = {0, 1, 0, 1, 1, 0, 0, 0};
  m.chartAnswers = {0, -1, 0, 2, -1, 0, 0, 0};
  m.calls.clear();
  EXPECT_EQ(m.MDIForm_QueryUnload(), 2);
  EXPECT_TRUE(modemAtPageQuery.startsWith(QStringLiteral("command"))) << modemAtPageQuery.toStdString();
  EXPECT_EQ(ed_->comm.strModemState, QStringLiteral("Command Mode"));
  EXPECT_EQ(m.calls, (QStringList{"QueryMonitorPageClose", "QueryChartClose(1)", "QueryChartClose(3)"}));
  EXPECT_EQ(BoxTexts(), (QStringList{"Please quit the form of RTC setting!"}));

  // The monitor page's Cancel ends the query.
  ed_->main.blnShowTime_PLC = false;
  m.monitorPageAnswer = 2;
  m.calls.clear();
  EXPECT_EQ(m.MDIForm_QueryUnload(), 2);
  EXPECT_EQ(m.calls, (QStringList{"QueryMonitorPageClose"}));

  // A chart that is still sampling refuses this close.
  m.monitorPageAnswer = 0;
  m.chartAnswers = {0, -1, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(m.MDIForm_QueryUnload(), -1);
  EXPECT_EQ(ed_->work.strWork_Now, QString());

  // A child window that refuses keeps the program.
  ed_->tools.intChartsSampling = 0;
  ed_->main.blnMonitorPageLoaded = false;
  ed_->comm.strModemState = QStringLiteral("Command Mode");
  struct Refusing : QWidget {
    bool refuse = true;
    void closeEvent(QCloseEvent* e) override {
      if (refuse) e->ignore(); else e->accept();
    }
  };
  auto* child = new Refusing;
  QMdiSubWindow* sub = m.mdiArea->addSubWindow(child);
  sub->show();
  EXPECT_FALSE(m.close());
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(ed_->work.strWork_Now, QString());
  child->refuse = false;
  EXPECT_TRUE(m.close());
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(ed_->work.strWork_Now, QStringLiteral("MainQuit"));
  EXPECT_EQ(m.objCommPort, nullptr);
}

TEST_F(MainWindowTest, FileExitMarksTheQuitAndCloses) {
  RecordingMain& m = Load();
  m.Item("mnuFileExit")->trigger();
  EXPECT_FALSE(m.isVisible());
  EXPECT_EQ(m.objCommPort, nullptr);
  EXPECT_EQ(ed_->work.strWork_Now, QStringLiteral("MainQuit"));
}

// --- Recent files ----------------------------------------------------------------

TEST_F(MainWindowTest, RecentFilesFiveOpensReopenItemThreeAndAMissingFile) {
  Store("Settings", "PlcType", QStringLiteral("24"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Five projects, each with its own first contact (X1 .. X5).
  QStringList paths;
  int n = 0;
  for (const char* name : {"one.PLC", "two.PLC", "three.PLC", "four.PLC", "five.PLC"}) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    WriteProject(p, kModelKY2, QStringLiteral("X%1 ~ (Y0)").arg(++n));
    if (HasFatalFailure()) return;
    paths << p;
  }
  RecordingMain& m = Load();
  // The project on screen: its path in the ladder window's title, its
  // first contact in the grid.
  const auto shows = [&](int i) {
    EXPECT_EQ(ed_->doc.strProjectFile, paths[i]);
    EXPECT_EQ(ed_->doc.strFileState, QStringLiteral("Old"));
    EXPECT_EQ(m.LadderWindow()->windowTitle(), LadderCaption(paths[i]));
    EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X%1").arg(i + 1));
  };
  for (int i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i].toStdString());
    m.OpenRecentFile(paths[i]);
    shows(i);
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << BoxTexts().join(u'|').toStdString();
  m.Timer1_Timer();
  const auto item = [&](int n) { return m.Item(QStringLiteral("mnuFileAccess%1").arg(n)); };
  // The fifth open dropped the oldest from the menu and the store.
  EXPECT_EQ(item(1)->text(), QStringLiteral("&1.") + paths[4]);
  EXPECT_EQ(item(2)->text(), QStringLiteral("&2.") + paths[3]);
  EXPECT_EQ(item(3)->text(), QStringLiteral("&3.") + paths[2]);
  EXPECT_EQ(item(4)->text(), QStringLiteral("&4.") + paths[1]);
  EXPECT_TRUE(item(4)->isVisible());
  EXPECT_TRUE(m.Item("mnuFileBar2")->isVisible());
  EXPECT_EQ(Stored("FN_RecentOpenFiles", "3"), paths[1]);
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(Stored("FN_RecentOpenFiles", QByteArray::number(i).constData()), paths[0]);

  // A name ending in ".IL" is read as an IL program file: the model is the
  // file's, the ladder is rebuilt from its program, and the document is
  // new, named without the extension (a project file reader would have
  // refused the file).
  const QString il = dir.filePath(QStringLiteral("six.IL"));
  WriteProject(il, kModelKY1, QStringLiteral("X6 ~ (Y6)"), true);
  if (HasFatalFailure()) return;
  m.OpenRecentFile(il);
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << BoxTexts().join(u'|').toStdString();
  EXPECT_EQ(ed_->model.lngPlcType, kModelKY1);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X6"));
  EXPECT_EQ(ed_->ladder.udtOcfCells[0].operand, QStringLiteral("Y6"));
  EXPECT_EQ(ed_->doc.strProjectFile, dir.filePath(QStringLiteral("six")));
  EXPECT_EQ(ed_->doc.strFileState, QStringLiteral("New"));

  // Item 3 of a changed project: the chart editor's close query, the save
  // question (answered No), then the file; it becomes item 1, items 1 and 2
  // move down, item 4 stays.
  ed_->doc.blnModified = true;
  boxes_.Answers({msgbox::No});
  m.calls.clear();
  item(3)->trigger();
  EXPECT_EQ(m.calls.filter(QStringLiteral("CloseSfcWindow")).size(), 1);
  EXPECT_EQ(BoxTexts(), QStringList{GetResText(kTextProgramChangedSave)});
  shows(2);
  m.Timer1_Timer();
  EXPECT_EQ(item(1)->text(), QStringLiteral("&1.") + paths[2]);
  EXPECT_EQ(item(2)->text(), QStringLiteral("&2.") + paths[4]);
  EXPECT_EQ(item(3)->text(), QStringLiteral("&3.") + paths[3]);
  EXPECT_EQ(item(4)->text(), QStringLiteral("&4.") + paths[1]);

  // A deleted file: the message names it, nothing is read, the path stays.
  ASSERT_TRUE(QFile::remove(paths[3]));
  boxes_.boxes.clear();
  item(3)->trigger();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("File not found (") + paths[3] + QStringLiteral(")"));
  EXPECT_EQ(boxes_.boxes[0].style, 0);
  shows(2);
  m.Timer1_Timer();
  EXPECT_EQ(item(3)->text(), QStringLiteral("&3.") + paths[3]);
  // A folder that is gone.
  m.OpenRecentFile(dir.filePath(QStringLiteral("gone/x.PLC")));
  EXPECT_EQ(boxes_.boxes.last().text,
            QStringLiteral("Path not found (") + dir.filePath(QStringLiteral("gone/x.PLC")) + QStringLiteral(")"));
  shows(2);

  // Under the hourglass a click does nothing, not even the save question.
  ed_->doc.blnModified = true;
  boxes_.boxes.clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m.calls.clear();
  item(2)->trigger();
  EXPECT_TRUE(m.calls.isEmpty());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  QApplication::restoreOverrideCursor();
  shows(2);

  // A cancelled save question or a kept chart ends the call.
  boxes_.Answers({msgbox::Cancel});
  item(2)->trigger();
  EXPECT_EQ(m.calls, (QStringList{"CloseSfcWindow"}));
  EXPECT_EQ(BoxTexts(), QStringList{GetResText(kTextProgramChangedSave)});
  shows(2);
  m.sfcAnswer = 2;
  m.calls.clear();
  boxes_.boxes.clear();
  item(2)->trigger();
  EXPECT_EQ(m.calls, (QStringList{"CloseSfcWindow"}));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  shows(2);
}

TEST_F(MainWindowTest, OpenWithoutAModelAsksForOneBeforeReading) {
  QTemporaryDir dir;
  const QString p = dir.filePath(QStringLiteral("a.PLC"));
  WriteProject(p, kModelKY2, QStringLiteral("X7 ~ (Y7)"));
  if (HasFatalFailure()) return;
  RecordingMain& m = Load();
  ASSERT_EQ(ed_->model.lngPlcType, 0);
  bool dialogSeenBeforeRead = false;
  WhileModal([&] { m.OpenRecentFile(p); },
             [&](QWidget* dlg) {
               dialogSeenBeforeRead = ed_->doc.strProjectFile != p;
               auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("cmdOK"));
               ASSERT_NE(ok, nullptr);
               ok->click();
             });
  EXPECT_TRUE(dialogSeenBeforeRead);
  EXPECT_NE(ed_->model.lngPlcType, 0);
  EXPECT_EQ(m.Item("mnuSystem__MIO")->isVisible(), ed_->model.lngPlcType == 1);
  EXPECT_EQ(ed_->doc.strProjectFile, p);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X7"));
}

// --- Status texts --------------------------------------------------------------------

TEST_F(MainWindowTest, StatusTextShownForThreeSecondsOfTheClock) {
  clk::ManualClock clock;
  RecordingMain& m = Load();
  m.Timer1_Timer();  // the load's text
  const auto tick = [&](int times) {
    for (int i = 0; i < times; ++i) {
      clock.Advance(100);
      m.Timer1_Timer();
    }
  };
  ed_->work.strStatusMsg = QStringLiteral("Done.");
  tick(1);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("Done."));
  EXPECT_TRUE(ed_->work.strStatusMsg.isEmpty());
  tick(29);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("Done."));
  tick(1);
  EXPECT_EQ(m.PanelText(1), QStringLiteral(" "));

  // A second text within 3 s replaces the first and starts the count again.
  ed_->work.strStatusMsg = QStringLiteral("A");
  tick(1);
  tick(20);
  ed_->work.strStatusMsg = QStringLiteral("B");
  tick(1);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("B"));
  tick(29);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("B"));
  // A text set on the tick on which the count ends: blanked, then shown.
  ed_->work.strStatusMsg = QStringLiteral("C");
  tick(1);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("C"));
  tick(29);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("C"));
  tick(1);
  EXPECT_EQ(m.PanelText(1), QStringLiteral(" "));

  // Rows and columns, modes, lights and the progress bar.
  ed_->view.strStatusRow = QStringLiteral("Row:12");
  ed_->view.strStatusCol = QStringLiteral("Col:3");
  ed_->view.blnEditModes[0] = false;
  ed_->edit.blnInsertModeChanged = true;
  ed_->main.blnTxLight = true;
  ed_->main.blnCommXfer = true;
  ed_->main.intCommProgress = 40;
  ed_->doc.strFileState = QStringLiteral("New");
  tick(1);
  EXPECT_EQ(m.PanelText(6), QStringLiteral("Row:12"));
  EXPECT_EQ(m.PanelText(7), QStringLiteral("Col:3"));
  EXPECT_EQ(m.PanelText(3), QStringLiteral("Overwrite"));
  EXPECT_EQ(m.Item("mnuEditModeInsert")->text(), QStringLiteral("Switch Edit Mode to--Insert"));
  EXPECT_FALSE(ed_->edit.blnInsertModeChanged);
  EXPECT_EQ(LightShown(m, 8), 2);
  EXPECT_TRUE(m.calls.contains(QStringLiteral("Progress(1,40)")));
  tick(1);
  EXPECT_EQ(LightShown(m, 8), 1);  // dark one tick after the traffic
  ed_->comm.blnRxLight = true;
  ed_->main.blnTxLight = true;
  tick(1);
  EXPECT_EQ(LightShown(m, 8), 4);
}

TEST_F(MainWindowTest, StatusClearingTimer) {
  RecordingMain& m = Load();
  ShowStatusText(*ed_, QStringLiteral("Saved"), 50);
  EXPECT_EQ(m.PanelText(1), QStringLiteral("Saved"));
  EXPECT_TRUE(m.Timer2->isActive());
  QTRY_COMPARE_WITH_TIMEOUT(m.PanelText(1), QString(), 2000);
  EXPECT_FALSE(m.Timer2->isActive());
}

// --- Request ring and monitor tick -------------------------------------------------

TEST_F(MainWindowTest, SixthRequestIsRefusedWithAMessage) {
  StartPlc();
  if (HasFatalFailure()) return;
  RecordingMain& m = Load();
  for (const char* n : {"RunPLC", "StopPLC", "CommMonitorPage", "EnableAll", "DisableAll"})
    EXPECT_TRUE(m.QueueCommRequest(QString::fromLatin1(n)));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_FALSE(m.QueueCommRequest(QStringLiteral("RunPLC")));
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, RequestRingFullText());
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);

  // One request per monitor step, oldest first, before the step's reads;
  // "CommMonitorPage" is dropped. What the PLC had heard of each step when
  // the step repainted the views: run, stop, nothing, enable all, disable
  // all, nothing.
  m.Dispatcher().Communication(QString());  // the link made usable: the port the steps talk through
  ASSERT_TRUE(m.MSComm1.isOpen());
  ed_->monitorRun.blnMonitorAbort = false;
  ed_->monitorRun.blnMonitorRunning = true;
  m.StartMonitorTimer();
  QStringList heard;
  m.onMonitorStep = [&] { heard << sim_.Sequence().join(u' '); };
  m.calls.clear();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(sim_.ResetLog());
    m.tmMonitor_Timer();
  }
  EXPECT_EQ(heard, (QStringList{"03 01 03", "03 02 03", "", "75", "74", ""}));
  EXPECT_EQ(m.calls, QStringList(6, QStringLiteral("MonitorStep")));
  EXPECT_EQ(sim_.Get(QStringLiteral("running")), QStringLiteral("0"));
  EXPECT_EQ(m.DequeueCommRequest(), QString());
}

TEST_F(MainWindowTest, MonitorTimerReArmedAfterTheStep) {
  RecordingMain& m = Load();
  m.MainLinkPort();  // the link the steps read through
  ed_->monitorRun.blnMonitorAbort = false;
  ed_->monitorRun.blnMonitorRunning = true;
  bool activeDuringStep = true;
  m.onMonitorStep = [&] { activeDuringStep = m.tmMonitor->isActive(); };
  m.StartMonitorTimer();
  ASSERT_TRUE(m.tmMonitor->isActive());
  m.tmMonitor_Timer();
  // Stopped during the step and running after it: started afresh once the
  // step was done, with a full interval ahead.
  EXPECT_FALSE(activeDuringStep);  // steps never overlap
  EXPECT_TRUE(m.tmMonitor->isActive());
  EXPECT_EQ(m.tmMonitor->interval(), 100);

  LoseFocus();
  activeDuringStep = true;
  m.tmMonitor_Timer();
  EXPECT_FALSE(activeDuringStep);
  EXPECT_TRUE(m.tmMonitor->isActive());
  EXPECT_EQ(m.tmMonitor->interval(), 200);
  TakeFocus();
  m.tmMonitor_Timer();
  EXPECT_EQ(m.tmMonitor->interval(), 100);

  // A held mouse button: no step, the timer keeps running.
  ed_->main.blnMonitorHold = true;
  m.calls.clear();
  m.tmMonitor_Timer();
  EXPECT_TRUE(m.calls.isEmpty());
  EXPECT_TRUE(m.tmMonitor->isActive());
  ed_->main.blnMonitorHold = false;

  // The step ends monitoring: stop, flags cleared, the timer stays off.
  m.onMonitorStep = [&] { ed_->monitorRun.blnMonitorAbort = true; };
  m.calls.clear();
  m.tmMonitor_Timer();
  EXPECT_EQ(m.calls, (QStringList{"MonitorStep", "StopMonitor"}));
  EXPECT_FALSE(m.tmMonitor->isActive());
  EXPECT_FALSE(ed_->monitorRun.blnMonitorAbort);
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);

  // Under the event loop the steps follow one another.
  m.onMonitorStep = nullptr;
  m.calls.clear();
  m.StartMonitorTimer();
  QTRY_VERIFY_WITH_TIMEOUT(m.calls.count(QStringLiteral("MonitorStep")) >= 3, 3000);
  m.mnuCommStopMonitor_Click();
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
  QTRY_VERIFY_WITH_TIMEOUT(!m.tmMonitor->isActive(), 3000);
}

// --- Toolbar faces and the caption table ---------------------------------------------

struct CaptionExpectation {
  const char* control;
  const char* english;
};
const CaptionExpectation kCaptions[] = {
#include "caption_expectations.inc"
};
struct TooltipExpectation {
  int button;
  const char* english;
};
const TooltipExpectation kTooltips[] = {
#include "tooltip_expectations.inc"
};

TEST_F(MainWindowTest, ToolbarFacesAndEveryCaption) {
  // Insert mode off, so the edit-mode item shows its designed text.
  Store("Settings", "InsertMode", QStringLiteral("False"));
  Store("Settings", "PlcType", QStringLiteral("24"));
  RecordingMain& m = Load();

  // Every caption of the caption table.
  ASSERT_EQ(static_cast<int>(std::size(kCaptions)), CaptionTableSize());
  for (const auto& c : kCaptions) {
    QAction* a = m.Item(QString::fromLatin1(c.control));
    ASSERT_NE(a, nullptr) << c.control;
    EXPECT_EQ(a->text(), QString::fromUtf8(c.english)) << c.control;
  }
  // Every tooltip.
  for (const auto& t : kTooltips) EXPECT_EQ(m.Button(t.button)->toolTip(), QString::fromUtf8(t.english)) << t.button;

  // Faces: expected visibility of buttons 1..49 ('1' shown, '0' hidden).
  const struct {
    int32_t model;
    bool monitor;
    const char* visible;
  } faces[] = {
      //  1234567890123456789012345678901234567890123456789
      {24, false, "1111111111111111111111111111011110111111111100011"},
      {24, true, "1111111000000000000000000000000000000000111011111"},
      {24, false, "1111111111111111111111111111011110111111111100011"},
      {1, true, "1111111000000000000000000000000000000000111011111"},
      {1, false, "1111111111111111111011111111011110111111111100011"},
  };
  for (const auto& f : faces) {
    if (ed_->model.lngPlcType != f.model) {
      ed_->model.lngPlcType = f.model;
      SetPlcType(*ed_, f.model);
    }
    m.ShowToolbar(f.monitor);
    QString shown;
    for (int i = 1; i <= 49; ++i) shown += m.Button(i)->isVisible() ? u'1' : u'0';
    EXPECT_EQ(shown, QString::fromLatin1(f.visible)) << f.model << " " << f.monitor;
  }
}

// The toolbar's buttons are compact, 23 x 23 pixels for the 16-pixel
// pictures, so that the whole design fits one row, and stay so after the
// window is shown and the face changes.
TEST_F(MainWindowTest, ToolbarButtonsAreCompact) {
  RecordingMain& m = Load();
  for (bool monitor : {false, true, false}) {
    m.ShowToolbar(monitor);
    int shown = 0;
    for (int i = 1; i <= 49; ++i) {
      QWidget* w = m.tbToolBar->widgetForAction(m.Button(i));
      if (!w || !w->isVisible() || m.Button(i)->isSeparator()) continue;
      ++shown;
      EXPECT_EQ(w->size(), QSize(23, 23)) << i << (monitor ? " monitor" : "");
    }
    EXPECT_GT(shown, 10) << monitor;
  }
}

// The buttons that edit the ladder are tried in the Edit menu's tests, the
// ones that talk to the PLC in the communication tests.
TEST_F(MainWindowTest, ToolbarButtonsRunTheirCommands) {
  Store("Settings", "PlcType", QStringLiteral("24"));
  QTemporaryDir dir;
  const QString first = dir.filePath(QStringLiteral("first.PLC"));
  const QString second = dir.filePath(QStringLiteral("second.PLC"));
  WriteProject(first, kModelKY2, QStringLiteral("X1 ~ (Y1)"));
  WriteProject(second, kModelKY2, QStringLiteral("X2 ~ (Y2)"));
  if (HasFatalFailure()) return;
  dialogs::ScriptedProvider files;
  RecordingMain& m = Load();
  // With IL files offered, Open shows the project and IL files together
  // (filter 3), Open IL the IL files first.
  ed_->opt.blnOptOpenIL = true;
  files.openAnswers = {first};
  m.calls.clear();
  m.tbToolBar_ButtonClick(QStringLiteral("Open"));
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].filterIndex, 3);
  EXPECT_EQ(ed_->doc.strProjectFile, first);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X1"));
  // Keys compare with case; an unknown key does nothing.
  m.calls.clear();
  m.tbToolBar_ButtonClick(QStringLiteral("open"));
  m.tbToolBar_ButtonClick(QStringLiteral("Nothing"));
  EXPECT_TRUE(m.calls.isEmpty());
  EXPECT_EQ(files.fileRequests.size(), 1);
  // A real click on the toolbar's button, the project changed: the chart
  // editor's close query and the save question come before the dialog;
  // cancelled, there is no dialog.
  QWidget* open = m.tbToolBar->widgetForAction(m.Button(2));
  ASSERT_NE(open, nullptr);
  ed_->doc.blnModified = true;
  boxes_.Answers({msgbox::Cancel});
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(m.calls, (QStringList{"CloseSfcWindow"}));
  EXPECT_EQ(BoxTexts(), QStringList{GetResText(kTextProgramChangedSave)});
  EXPECT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(ed_->doc.strProjectFile, first);
  // Answered No: the dialog, then the chosen project.
  m.calls.clear();
  boxes_.boxes.clear();
  boxes_.Answers({msgbox::No});
  files.openAnswers = {second};
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(m.calls.filter(QStringLiteral("CloseSfcWindow")).size(), 1);
  EXPECT_EQ(BoxTexts(), QStringList{GetResText(kTextProgramChangedSave)});
  ASSERT_EQ(files.fileRequests.size(), 2);
  EXPECT_EQ(files.fileRequests[1].filterIndex, 3);
  EXPECT_EQ(ed_->doc.strProjectFile, second);
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X2"));
  // Monitor stop from the toolbar's monitor face.
  ed_->monitorRun.blnMonitorRunning = true;
  m.tbToolBar_ButtonClick(QStringLiteral("MonitorStop"));
  EXPECT_FALSE(ed_->monitorRun.blnMonitorRunning);
  EXPECT_TRUE(ed_->monitorRun.blnMonitorAbort);
}

// --- Status-bar panels, port and focus ------------------------------------------------

TEST_F(MainWindowTest, PanelClicks) {
  StartPlc();
  if (HasFatalFailure()) return;
  RecordingMain& m = Load();
  m.sbStatusBar_PanelClick(3);
  m.sbStatusBar_PanelClick(4);
  m.Timer1_Timer();
  EXPECT_EQ(m.PanelText(3), QStringLiteral("Overwrite"));
  EXPECT_EQ(m.PanelText(4), QStringLiteral("Quick"));
  EXPECT_EQ(m.Item("mnuEditModeQuick")->text(), QStringLiteral("Switch Entry Mode to--General(&N)"));
  // A real click on panel 3.
  QLabel* panel3 = m.findChild<QLabel*>(QStringLiteral("sbPanel3"));
  ASSERT_NE(panel3, nullptr);
  QTest::mouseClick(panel3, Qt::LeftButton);
  m.Timer1_Timer();
  EXPECT_EQ(m.PanelText(3), QStringLiteral("Insert"));

  // Panel 8 with the port closed: the summary is not shown, 8524 is; the
  // sixth click asks the upgrade question; No goes on to the summary, Yes
  // runs the upgrade: the PLC's state and model read, then the upgrade
  // window.
  boxes_.Answers({1, 1, 1, 1, 1, 7, 1, 1, 1, 1, 1, 6});
  for (int i = 0; i < 11; ++i) m.sbStatusBar_PanelClick(8);
  EXPECT_TRUE(ed_->work.strStatusMsg.isEmpty());  // a closed port has no summary
  const QStringList windows = ModalsClosed([&m] { m.sbStatusBar_PanelClick(8); });
  const QString busy = QStringLiteral("COM port is using by another program. Please release it.");
  ASSERT_EQ(boxes_.boxes.size(), 13);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(boxes_.boxes[i].text, busy) << i;
  EXPECT_TRUE(boxes_.boxes[5].text.startsWith(QStringLiteral("Do you want to upgrade PLC system program?")));
  EXPECT_EQ(boxes_.boxes[5].style, 4 + 48);
  EXPECT_EQ(boxes_.boxes[6].text, busy);
  EXPECT_TRUE(boxes_.boxes[12].text.startsWith(QStringLiteral("Do you want to upgrade")));
  EXPECT_EQ(sim_.Sequence().join(u' '), QStringLiteral("03 50:5634"));
  EXPECT_EQ(windows, QStringList({QStringLiteral("frmUgPlcSysPgm")}));
}

TEST_F(MainWindowTest, SerialPortClosedInTheBackgroundAndReopened) {
  TestPty pty;
  ASSERT_TRUE(pty.ok());
  serial::SetPortPath(7, pty.slavePath());
  Store("Settings", "CommPort", QStringLiteral("7"));
  RecordingMain& m = Load();
  ASSERT_TRUE(m.MSComm1.setCommPort(7));
  ASSERT_TRUE(m.MSComm1.open());
  m.Timer1_Timer();
  EXPECT_TRUE(m.MSComm1.isOpen());

  LoseFocus();
  m.Timer1_Timer();
  EXPECT_FALSE(m.MSComm1.isOpen());
  EXPECT_TRUE(m.blnLostFocus());
  m.Timer1_Timer();
  EXPECT_FALSE(m.MSComm1.isOpen());
  TakeFocus();
  m.Timer1_Timer();
  EXPECT_TRUE(m.MSComm1.isOpen());
  EXPECT_FALSE(m.blnLostFocus());

  // A modem link keeps the port; so does a running PLC information window
  // (the switch stands still).
  ed_->link.blnModem = true;
  LoseFocus();
  m.Timer1_Timer();
  EXPECT_TRUE(m.MSComm1.isOpen());
  TakeFocus();
  m.Timer1_Timer();
  ed_->link.blnModem = false;
  ed_->main.blnPlcInfoOpen = true;
  LoseFocus();
  m.Timer1_Timer();
  EXPECT_TRUE(m.MSComm1.isOpen());
  EXPECT_FALSE(m.blnLostFocus());
  ed_->main.blnPlcInfoOpen = false;
  TakeFocus();
  m.Timer1_Timer();

  // A port that was already closed is not opened when the focus returns.
  m.MSComm1.close();
  LoseFocus();
  m.Timer1_Timer();
  TakeFocus();
  m.Timer1_Timer();
  EXPECT_FALSE(m.MSComm1.isOpen());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  serial::SetPortPath(7, QString());
}

// --- Deferred keys ----------------------------------------------------------------------

TEST_F(MainWindowTest, DeferredKeyRunsOnTheKeyTimer) {
  RecordingMain& m = Load();
  // A double-clicked contact cell: the timer opens its dialog, then redraws.
  ed_->view.intDeferredKey = 'A';
  m.calls.clear();
  m.StartKeyTimer();
  EXPECT_TRUE(m.TimerKey->isActive());
  QTRY_VERIFY_WITH_TIMEOUT(m.calls.contains(QStringLiteral("Redraw(0)")), 10000);
  EXPECT_FALSE(m.TimerKey->isActive());
  EXPECT_EQ(m.calls, (QStringList{"frmEntry_Contact", "Redraw(0)"}));
  // Any other cell is only redrawn.
  ed_->view.intDeferredKey = 'O';
  m.calls.clear();
  m.TimerKey_Timer();
  EXPECT_EQ(m.calls, QStringList{"Redraw(0)"});
}

// --- Language -----------------------------------------------------------------------------

TEST_F(MainWindowTest, LanguageSwitch) {
  RecordingMain& m = Load();
  EXPECT_FALSE(m.Item("mnuToolBar3")->isVisible());
  EXPECT_FALSE(m.Item("mnuLCID_TC")->isVisible());
  EXPECT_FALSE(m.Item("mnuLCID_SC")->isVisible());
  EXPECT_TRUE(m.Item("mnuLanguageEnglish")->isChecked());

  m.Item("mnuLanguageTC")->trigger();
  EXPECT_EQ(TextLanguage(), texts::Language::TraditionalChinese);
  EXPECT_EQ(ed_->start.lngUiLcid, 1028);
  EXPECT_EQ(Stored("Settings", "Language"), QStringLiteral("1028"));
  EXPECT_TRUE(m.Item("mnuToolBar3")->isVisible());
  EXPECT_TRUE(m.Item("mnuLCID_TC")->isVisible());
  EXPECT_FALSE(m.Item("mnuLCID_TC")->isEnabled());
  EXPECT_FALSE(m.Item("mnuLCID_SC")->isVisible());
  // Texts the Chinese table does not hold come in English.
  for (const QString& control : {QStringLiteral("mnuFile"), QStringLiteral("mnuFindCoil3"), QStringLiteral("mnuViewBookMark")}) {
    const QString t = m.Item(control)->text();
    EXPECT_FALSE(t.isEmpty()) << control.toStdString();
  }
  const QString fileCaption = texts::Lookup(texts::Language::TraditionalChinese, 1001).value_or(QStringLiteral("&File"));
  EXPECT_EQ(m.Item("mnuFile")->text(), fileCaption);
  EXPECT_EQ(m.Button(1)->toolTip(), texts::Lookup(texts::Language::TraditionalChinese, 1201).value_or(QStringLiteral("New")));

  m.Item("mnuLanguageSC")->trigger();
  EXPECT_EQ(ed_->start.lngUiLcid, 2052);
  EXPECT_FALSE(m.Item("mnuLCID_TC")->isVisible());
  EXPECT_TRUE(m.Item("mnuLCID_SC")->isVisible());

  m.Item("mnuLanguageEnglish")->trigger();
  EXPECT_EQ(ed_->start.lngUiLcid, 1033);
  EXPECT_EQ(m.Item("mnuFile")->text(), QStringLiteral("&File"));
  EXPECT_EQ(m.PanelText(3), QStringLiteral("Insert"));
  EXPECT_FALSE(m.Item("mnuToolBar3")->isVisible());
  EXPECT_EQ(Stored("Settings", "Language"), QStringLiteral("1033"));
}

// --- Model menus ----------------------------------------------------------------------------

TEST_F(MainWindowTest, ModelMenusFollowTheModel) {
  RecordingMain& m = Load();
  const struct {
    int32_t model;
    bool bmp, mio, fileReg, dataBank, compare;
  } cases[] = {{24, true, false, true, true, true},
               {21, false, false, false, false, true},
               {1, false, true, true, true, false}};
  for (const auto& c : cases) {
    ed_->model.lngPlcType = c.model;
    SetPlcType(*ed_, c.model);
    EXPECT_EQ(m.Item("mnuBmpEditor")->isVisible(), c.bmp) << c.model;
    EXPECT_EQ(m.Item("mnuSystem__MIO")->isVisible(), c.mio) << c.model;
    EXPECT_EQ(m.Item("mnuSystem_FileReg")->isVisible(), c.fileReg) << c.model;
    EXPECT_EQ(m.Item("mnuSystem__DataBankAccess")->isVisible(), c.dataBank) << c.model;
    EXPECT_EQ(m.Item("mnuEditCompContact")->isVisible(), c.compare) << c.model;
    EXPECT_EQ(m.Button(20)->isVisible(), c.compare) << c.model;
  }
}

// --- Command line -----------------------------------------------------------------------------

TEST_F(MainWindowTest, ProjectNamedOnTheCommandLineIsOpened) {
  Store("Settings", "PlcType", QStringLiteral("22"));
  QTemporaryDir dir;
  const QString p = dir.filePath(QStringLiteral("My Project.PLC"));
  WriteProject(p, kModelKY1, QStringLiteral("X3 ~ (Y3)"));
  if (HasFatalFailure()) return;
  StartupEnv env;
  env.screenFonts = kSetupFonts;
  env.screenWidthPixels = 1024;
  env.commandLine = QStringLiteral("\"") + p + QStringLiteral("\"");
  env.createMainWindow = [this](Editor& ed) -> QWidget* {
    main_ = new RecordingMain(ed);
    main_->MDIForm_Load();
    return main_;
  };
  QWidget* w = SubMain(*ed_, env);
  ASSERT_EQ(w, main_);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(ed_->model.lngPlcType, 22);
  const QString opened = QFileInfo(p).absoluteFilePath();
  EXPECT_EQ(ed_->doc.strProjectFile, opened);
  EXPECT_EQ(ed_->doc.strFileState, QStringLiteral("Old"));
  EXPECT_EQ(main_->LadderWindow()->windowTitle(), LadderCaption(opened));
  EXPECT_EQ(ed_->ladder.udtContactCells[0][0].component, QStringLiteral("X3"));
}


// --- Tools ---------------------------------------------------------------------

TEST_F(MainWindowTest, CompileTranslatesTheLadderAndTheShortcutShowsItsList) {
  clk::ManualClock clock;  // the translation's status pauses pass at once
  RecordingMain& m = Load();
  FillSpecialRelayWritable(*ed_);
  FillSpecialRegisterWritable(*ed_);
  ed_->model.lngPlcType = kModelKY1;
  SetPlcType(*ed_, kModelKY1);
  DrawLadder(*ed_, QStringLiteral("X10 ~ (Y0)"));
  ASSERT_NE(m.Item("mnuToolParsing"), nullptr);
  m.Item("mnuToolParsing")->trigger();
  EXPECT_TRUE(ed_->doc.blnParsingOK);
  ASSERT_GE(ed_->prog.intProgSteps, 2);
  EXPECT_EQ(static_cast<uint16_t>(ed_->prog.intProgWords[0]), 0x0008);  // LD X10

  // Ctrl+Shift+Alt+M opens the instruction list of the translated program.
  QShortcut* shortcut = nullptr;
  for (QShortcut* s : m.findChildren<QShortcut*>())
    if (s->key() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_M)) shortcut = s;
  ASSERT_NE(shortcut, nullptr);
  emit shortcut->activated();
  frmMnemoView* view = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<frmMnemoView*>(w)) view = v;
  for (QWidget* w : m.findChildren<frmMnemoView*>()) view = qobject_cast<frmMnemoView*>(w);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  view->close();
}

TEST_F(MainWindowTest, SaveWithNoProjectSaysSoAndWritesNothing) {
  RecordingMain& m = Load();
  boxes_.boxes.clear();
  ed_->doc.strFileState.clear();
  m.Item("mnuFileSave")->trigger();
  m.Item("mnuFileSaveAs")->trigger();
  EXPECT_EQ(BoxTexts(), (QStringList{QStringLiteral("Work area doesn't be created yet."),
                                     QStringLiteral("Work area doesn't be created yet.")}));
}

}  // namespace
