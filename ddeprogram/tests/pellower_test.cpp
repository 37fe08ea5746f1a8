// Dunmark's main window offscreen: start-up with its settings, the tray
// menu and the hiding close, Exit and its shutdown, the About window, and
// an automatically opened project served to a DDE client from the simulated
// PLC.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

#include "ddeprogram/about.h"
#include "ddeprogram/dunmarkprogram.h"
#include "ddeprogram/pellower.h"
#include "ddeprogram/recorddialogs.h"
#include "ddeprogram/tests/dunmark_fixture.h"
#include "ddeprogram/tests/shownpicture.h"
#include "platform/dde/ddeml.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/numtexts.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "platform/tests/filepermissions.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/ui/qtdialogs.h"
#include "tools/plcsim/fixture.h"

using namespace dunmark;
using dunmarktest::ShownPicture;
using dunmarktest::RunClient;
using dunmarktest::WaitFor;

namespace {

QString Setting(const char* section, const char* key) {
  return settings::GetSetting(QStringLiteral("Dunmark"), QString::fromLatin1(section), QString::fromLatin1(key));
}
void SetSetting(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(QStringLiteral("Dunmark"), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

// What the function wrote to the standard error stream (the process's).
QByteArray StandardErrorOf(const std::function<void()>& run) {
  QTemporaryFile capture;
  if (!capture.open()) return QByteArray("no file to capture into");
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(capture.handle(), STDERR_FILENO);
  run();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  capture.seek(0);
  return capture.readAll();
}

// The tray icon as the desktop shows it.
bool TrayIconShown(const Pellower& w) {
  const QSystemTrayIcon* icon = w.findChild<QSystemTrayIcon*>();
  return icon && icon->isVisible();
}

class PellowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dunmarktest::App();
    ASSERT_TRUE(dir.isValid());
    qputenv("KELVO_DDE_DIR", dir.path().toUtf8());
    // Each case starts from an empty settings store of the program.
    for (const char* section : {"DDE", "frmChannel", "frmStation", "frmItem"})
      settings::DeleteSetting(QStringLiteral("Dunmark"), QString::fromLatin1(section));
  }
  void TearDown() override {
    if (window && !window->Ended()) window->mnuShellExit_Click();
    window.reset();
  }
  Pellower& Start() {
    window = std::make_unique<Pellower>(m, dunmarktest::BinDir());
    window->show();
    return *window;
  }
  // Writes a project file of the plant on the given COM port.
  QString WritePlant(int comPort) {
    const QString path = dir.filePath(QStringLiteral("plant.DDE"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DdeWriteProject(dunmarktest::PlantProject(comPort)));
    return path;
  }
  QStringList Texts(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
  }

  QTemporaryDir dir;
  msgbox::ScriptedSink boxes;
  dialogs::ScriptedProvider files;
  Module1 m;
  std::unique_ptr<Pellower> window;
};

}  // namespace

TEST_F(PellowerTest, FirstStartWithEmptySettings) {
  Pellower& w = Start();
  EXPECT_EQ(w.windowTitle(), u"Kelvo DDE Server");
  EXPECT_EQ(m.intCurProject, 0);
  EXPECT_EQ(w.TreeView1->topLevelItemCount(), 0);
  EXPECT_FALSE(w.mnuAutoOpenFile->isChecked());
  EXPECT_TRUE(w.blnNotice);
  EXPECT_TRUE(TrayIconShown(w));
  EXPECT_EQ(w.TrayIcon->toolTip(), u"Kelvo DDE Server");
  EXPECT_TRUE(boxes.boxes.isEmpty());
  const int x = w.intCharWidth;
  ASSERT_GT(x, 0);
  EXPECT_EQ(w.widths.intChannelColWidth, (std::array<int, 5>{10 * x, 10 * x, 10 * x, 20 * x, 0}));
  EXPECT_EQ(w.widths.intStationColWidth, (std::array<int, 5>{10 * x, 10 * x, 10 * x, 20 * x, 0}));
  EXPECT_EQ(w.widths.intItemColWidth, (std::array<int, 6>{10 * x, 0, 10 * x, 10 * x, 0, 0}));
  EXPECT_EQ(w.strFormatName[2], u"Bit");
  EXPECT_EQ(w.strPriorityName[3], u"Low");
  EXPECT_EQ(w.strStationState[2], u"Disconnect");

  EXPECT_EQ(Texts(w.mnuFile), (QStringList{"Open(&O)...", "Save(&S)...", "Save As(&A)...", "Close", "Exit(&X)"}));
  EXPECT_EQ(Texts(w.mnuProject),
            (QStringList{"Project Property...", "-", "Add Channel(&C)...", "Delete Channel", "Channel Property...", "-",
                         "Add Station(&S)...", "Delete Station", "Station Property...", "-", "Connect Station",
                         "Disconnect Station", "-", "Add Item(&I)...", "Delete Item", "Item Property..."}));
  EXPECT_EQ(Texts(w.mnuOptional), QStringList{"Auto Open File and Connect"});
  EXPECT_EQ(Texts(w.mnuHelp), QStringList{"About(&A)..."});
  EXPECT_EQ(Texts(w.mnuShell), (QStringList{"Open", "Exit(&Alt-X)"}));
  EXPECT_EQ(w.mnuFile->title(), u"File(&F)");
  EXPECT_EQ(w.mnuProject->title(), u"Project(&P)");
  EXPECT_EQ(w.mnuOptional->title(), u"Optional(&O)");
  EXPECT_EQ(w.mnuHelp->title(), u"Help(&H)");
  EXPECT_EQ(w.mnuItemAdd->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
  // Enabled at start: Open, Exit, the Optional and Help items and the tray menu.
  for (QMenu* menu : {w.mnuFile, w.mnuProject, w.mnuOptional, w.mnuHelp, w.mnuShell}) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      EXPECT_EQ(a->isEnabled(), a == w.mnuFileOpen || a == w.mnuExit || a == w.mnuAutoOpenFile ||
                                      a == w.mnuAbout || a == w.mnuShellOpen || a == w.mnuShellExit)
          << a->text().toStdString();
    }
  }
  const struct {
    int position;
    const char* tip;
    bool enabled;
  } buttons[] = {{1, "Open", true},         {2, "Save", false},      {4, "Add Channel", false},
                 {5, "Add Station", false}, {6, "Add Item", false},  {7, "Delete", true},
                 {9, "Connect Station", false}, {10, "Disconnect Station", false}};
  for (const auto& b : buttons) {
    ASSERT_NE(w.Buttons[size_t(b.position)], nullptr);
    EXPECT_EQ(w.Buttons[size_t(b.position)]->toolTip(), QString::fromLatin1(b.tip));
    EXPECT_EQ(w.Buttons[size_t(b.position)]->isEnabled(), b.enabled) << b.position;
  }
}

TEST_F(PellowerTest, AutoOpenWithoutAUsableFile) {
  const QString gone = dir.filePath(QStringLiteral("gone.DDE"));
  const struct {
    QString fileName;
    bool opened;
  } cases[] = {{QString(), false}, {gone, true}};
  for (const auto& c : cases) {
    SetSetting("DDE", "AutoOpenFile", "True");
    SetSetting("DDE", "FileName", c.fileName);
    m = Module1{};
    Pellower& w = Start();
    EXPECT_TRUE(w.mnuAutoOpenFile->isChecked());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_EQ(m.intCurProject, c.opened ? 1 : 0);
    EXPECT_EQ(w.mnuFileClose->isEnabled(), c.opened);
    EXPECT_EQ(w.TreeView1->topLevelItemCount(), 0);  // the new project has no name yet
    if (c.opened) {
      EXPECT_TRUE(QFile::exists(gone));
      EXPECT_TRUE(m.CurProject()->strName.isEmpty());
    }
    w.mnuShellExit_Click();
    window.reset();
  }
}

TEST_F(PellowerTest, AutoOpenShowsConnectsAndServesTheProject) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("01");
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  serial::SetPortPath(2, sim.PtyPath());
  SetSetting("DDE", "AutoOpenFile", "True");
  SetSetting("DDE", "FileName", WritePlant(2));
  ASSERT_TRUE(sim.Poke(7168 + 200, QByteArray("\x00\x07", 2)));
  Pellower& w = Start();
  EXPECT_TRUE(boxes.boxes.isEmpty());
  for (QAction* a : {w.mnuFileSave, w.mnuFileSaveAs, w.mnuFileClose, w.Buttons[2]}) EXPECT_TRUE(a->isEnabled());
  ASSERT_NE(w.Node(QStringLiteral("K1")), nullptr);
  EXPECT_EQ(w.Node(QStringLiteral("K1"))->text(0), u"Plant");
  EXPECT_EQ(w.Node(QStringLiteral("K1_1"))->text(0), u"L");
  EXPECT_EQ(ShownPicture(w, QStringLiteral("K1_1")), u"Channel");
  EXPECT_EQ(ShownPicture(w, QStringLiteral("K1_1_1")), u"Connect");
  EXPECT_EQ(ShownPicture(w, QStringLiteral("K1_1_2")), u"Connect");
  // The grid lists the items of the last station connected (S2 has none).
  EXPECT_EQ(m.intNodeLevel, 3);
  EXPECT_EQ(w.MSFlexGrid1->rowCount(), 0);
  const QByteArray topics = dunmarktest::RunClient({"topics"});
  EXPECT_TRUE(topics.contains("L.S1\n")) << topics.toStdString();

  // A click on station S1 lists its items; the timer writes the values.
  w.NodeClick(w.Node(QStringLiteral("K1_1_1")));
  EXPECT_EQ(w.textTopic->text(), u"L.S1");
  ASSERT_EQ(w.MSFlexGrid1->rowCount(), 3);
  EXPECT_EQ(w.MSFlexGrid1->item(0, 0)->text(), u"D100");
  EXPECT_EQ(w.MSFlexGrid1->item(0, 2)->text(), u"Decimal");
  EXPECT_EQ(w.MSFlexGrid1->item(2, 0)->text(), u"M5");
  ASSERT_TRUE(WaitFor([&] { return w.MSFlexGrid1->item(0, 3)->text() == u"7"; }));
  ASSERT_TRUE(sim.Poke(7168 + 202, QByteArray("\x01\x00", 2)));
  ASSERT_TRUE(WaitFor([&] { return w.MSFlexGrid1->item(1, 3)->text() == u"0100H"; }));
  EXPECT_EQ(dunmarktest::RunClient({"L.S1", "request", "D101"}), QByteArray("256\0\n", 5));

  // Exit closes the project: its topics are gone.
  w.mnuShellExit_Click();
  EXPECT_FALSE(dunmarktest::RunClient({"topics"}).contains("L.S1"));
}

// A sink that notes, at every box, whether station S1 of the project's
// second channel was connected by then.
class SecondChannelAtBoxSink : public msgbox::ScriptedSink {
 public:
  explicit SecondChannelAtBoxSink(Module1& m) : m_(m) {}
  int Show(const msgbox::Request& request) override {
    const typDdeProject* p = m_.udtProjects.Get(1);
    const typDdeChannel* c = p ? p->udtChannels.Get(2) : nullptr;
    const typDdeStation* s = c ? c->udtStations.Get(1) : nullptr;
    connectedAtBox.append(s && s->intConnected == 1);
    return ScriptedSink::Show(request);
  }
  QList<bool> connectedAtBox;

 private:
  Module1& m_;
};

// The automatic open connects every station before a failing station's
// message is shown: channel L's port does not open, and channel R's
// station on the PLC's port is connected (and served) by the time the
// message comes.
TEST_F(PellowerTest, AutoOpenConnectsEveryStationBeforeAFailingOnesMessage) {
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("01");
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  serial::SetPortPath(2, sim.PtyPath());
  serial::SetPortPath(9, QStringLiteral("/nonexistent/tty"));
  typDdeProject plant = dunmarktest::PlantProject(9);
  plant.udtChannels.Resize(2);
  plant.udtChannels[2] = dunmarktest::PlantProject(2).udtChannels[1];
  plant.udtChannels[2].strName = QStringLiteral("R");
  const QString path = dir.filePath(QStringLiteral("two.DDE"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(DdeWriteProject(plant));
  }
  SetSetting("DDE", "AutoOpenFile", "True");
  SetSetting("DDE", "FileName", path);
  SecondChannelAtBoxSink sink(m);
  Start();
  ASSERT_EQ(sink.boxes.size(), 2);  // S1 and S2 of channel L
  EXPECT_EQ(sink.boxes[0].text, u"Open COM Port fail! /nonexistent/tty: No such file or directory (COM 9)");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(sink.connectedAtBox, QList<bool>({true, true}));
  EXPECT_EQ(m.udtProjects[1].udtChannels[1].udtStations[1].intConnected, 0);
  EXPECT_EQ(m.udtProjects[1].udtChannels[2].udtStations[2].intConnected, 1);
}

// The PLC's device goes away under a served station (COM2 is a fixed name,
// a link to the device). The access object says so once, in a notice that
// holds nothing up (the server runs unattended), and takes the station
// offline: the tree shows it disconnected. When the device is back under
// the same name the station is polled again by itself, shown connected, its
// item takes the PLC's new value, with no command of the user, and the
// notice is gone. The real message boxes are in place; a box that would
// hold the program is recorded and answered.
TEST_F(PellowerTest, AStationWhoseDeviceWentAwayIsShownOfflineAndServedAgainWhenBack) {
  const QString device = dir.filePath(QStringLiteral("ttyPLC"));
  plcsim::Fixture sim;
  plcsim::Fixture::Options o;
  o.station = QStringLiteral("01");
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  serial::SetPortPath(2, device);
  SetSetting("DDE", "AutoOpenFile", "True");
  SetSetting("DDE", "FileName", WritePlant(2));
  ASSERT_TRUE(sim.Poke(7168 + 200, QByteArray("\x04\x57", 2)));  // D100 = 1111
  platformui::QtMessageSink real;
  msgbox::Sink* previous = msgbox::SetSink(&real);
  AnsweredBoxes holding;
  const QString lost = QStringLiteral("Open COM Port fail! (COM 2)");
  const auto notice = [&]() -> QMessageBox* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box && box->isVisible() && box->text() == lost) return box;
    }
    return nullptr;
  };
  Pellower& w = Start();
  w.NodeClick(w.Node(QStringLiteral("K1_1_1")));
  ASSERT_TRUE(WaitFor([&] { return w.MSFlexGrid1->rowCount() > 0 && w.MSFlexGrid1->item(0, 3)->text() == u"1111"; }));
  EXPECT_EQ(notice(), nullptr);

  sim.Stop();
  ASSERT_TRUE(QFile::remove(device));
  ASSERT_TRUE(WaitFor([&] { return ShownPicture(w, QStringLiteral("K1_1_1")) == u"Disconnect"; }));
  ASSERT_TRUE(WaitFor([&] { return notice() != nullptr || !holding.texts.isEmpty(); }));
  ASSERT_NE(notice(), nullptr);
  EXPECT_FALSE(notice()->isModal());
  EXPECT_EQ(notice()->icon(), QMessageBox::Warning);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  ASSERT_TRUE(QFile::link(sim.PtyPath(), device));
  ASSERT_TRUE(sim.Poke(7168 + 200, QByteArray("\x11\x5C", 2)));  // 4444
  ASSERT_TRUE(WaitFor([&] {
    return w.MSFlexGrid1->item(0, 3)->text() == u"4444" && ShownPicture(w, QStringLiteral("K1_1_1")) == u"Connect";
  }));
  EXPECT_EQ(dunmarktest::RunClient({"L.S1", "request", "D100"}), QByteArray("4444\0\n", 6));
  EXPECT_TRUE(WaitFor([&] { return notice() == nullptr; }));
  EXPECT_TRUE(holding.texts.isEmpty()) << holding.texts.join(u'|').toStdString();
  msgbox::SetSink(previous);
}

TEST_F(PellowerTest, ClosingHidesTheWindowAndAsksTheNoticeUntilNo) {
  if (!QSystemTrayIcon::isSystemTrayAvailable())
    GTEST_SKIP() << "no system tray on this desktop: closing ends the program (ClosingWithoutATrayEndsTheProgram)";
  Pellower& w = Start();
  boxes.Answers({msgbox::Yes, msgbox::No});
  for (int i = 0; i < 3; ++i) {
    w.showNormal();
    EXPECT_FALSE(w.close());
    // Hidden in the tray.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Ended());
    EXPECT_TRUE(TrayIconShown(w));
  }
  ASSERT_EQ(boxes.boxes.size(), 2);  // asked twice; after No never again
  EXPECT_EQ(boxes.boxes[0].text,
            u"Program minimized in System Tray. If don't want to show this message again then click NO.");
  EXPECT_EQ(boxes.boxes[0].style, msgbox::YesNo);
  EXPECT_EQ(boxes.boxes[0].title, u"Dunmark");
  EXPECT_EQ(Setting("DDE", "Notice"), u"False");
  w.mnuShellExit_Click();
  window.reset();
  // Also after a restart.
  Pellower& again = Start();
  EXPECT_FALSE(again.blnNotice);
  again.close();
  EXPECT_EQ(boxes.boxes.size(), 2);
}

// Dunmark started as its program starts it: the real boxes and dialogs in
// place, Qt's translations and the trace as asked for. Sink and provider
// are given back at the end.
class StartedDunmark : public PellowerTest {
 protected:
  void SetUp() override {
    PellowerTest::SetUp();
    sink_ = msgbox::SetSink(nullptr);
    provider_ = dialogs::SetProvider(nullptr);
  }
  void TearDown() override {
    if (program.window && !program.window->Ended()) program.window->mnuShellExit_Click();
    program = {};
    dde::SetDebugSink(nullptr);
    msgbox::SetSink(sink_);
    dialogs::SetProvider(provider_);
    PellowerTest::TearDown();
  }
  DunmarkProgram& Run(const QStringList& options = {}) {
    if (program.window && !program.window->Ended()) program.window->mnuShellExit_Click();
    program = {};
    program = StartDunmark(QStringList{QStringLiteral("dunmark")} + options, dunmarktest::BinDir());
    return program;
  }
  DunmarkProgram program;

 private:
  msgbox::Sink* sink_ = nullptr;
  dialogs::Provider* provider_ = nullptr;
};

// On a desktop without a tray a hidden window could not be brought back and
// the service it holds would keep a second start out: closing the window
// ends the program in order (no notice of a tray), and the next start
// serves again.
TEST_F(StartedDunmark, ClosingWithoutATrayEndsTheProgram) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a system tray";
  AnsweredBoxes shown;
  Pellower& w = *Run().window;
  ASSERT_TRUE(w.isVisible());
  program.module->strWorkDir = dir.path();
  w.close();
  EXPECT_TRUE(w.Ended());
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(TrayIconShown(w));
  EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'|').toStdString();
  // The shutdown ran: the settings of the run are stored.
  EXPECT_EQ(Setting("DDE", "WorkDir"), dir.path());
  EXPECT_TRUE(Setting("DDE", "Notice").isEmpty());
  // The service is free for the next start.
  Pellower& again = *Run().window;
  EXPECT_FALSE(again.Ended());
  EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'|').toStdString();
  const QByteArray topics = RunClient({QStringLiteral("topics")});
  EXPECT_TRUE(topics.contains("System\n")) << topics.toStdString();
}

// Pellow traces every call it serves; the trace reaches the standard error
// stream only with --verbose (or -v), not on every run.
TEST_F(StartedDunmark, TheDdeTraceIsWrittenOnlyWhenAskedFor) {
  const struct {
    QStringList options;
    bool traced;
  } cases[] = {{{}, false}, {{QStringLiteral("--verbose")}, true}, {{QStringLiteral("-v")}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.join(u' ').toStdString());
    const QByteArray err = StandardErrorOf([&] {
      Run(c.options);
      program.window->mnuShellExit_Click();
    });
    EXPECT_EQ(err.contains("SetupDDE("), c.traced) << err.toStdString();
    EXPECT_EQ(err.contains("InitializeDDE(Pellower)"), c.traced) << err.toStdString();
  }
}

// Qt's own texts speak the user's language in Dunmark, the bridges and
// Quillet as they do in the editor: here the labels and the Cancel button
// of Dunmark's Open dialog, which Qt draws itself.
TEST_F(StartedDunmark, TheOpenDialogSpeaksTheUsersLanguage) {
  const struct {
    QLocale locale;
    const char* lookIn;
    const char* cancel;
  } cases[] = {
      {QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan), "尋找於：", "取消"},
      {QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China), "查找范围：", "取消"},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "Look in:", "Cancel"},
  };
  const QLocale before;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale.name().toStdString());
    QLocale::setDefault(c.locale);
    Pellower& w = *Run().window;
    QStringList seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      if (auto* l = d->findChild<QLabel*>(QStringLiteral("lookInLabel"))) seen << l->text();
      if (auto* b = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        if (QAbstractButton* cancel = b->button(QDialogButtonBox::Cancel)) seen << cancel->text();
      d->reject();
    });
    look.start(20);
    w.mnuFileOpen->trigger();
    look.stop();
    EXPECT_EQ(seen.join(u'|').toStdString(), std::string(c.lookIn) + "|" + c.cancel);
  }
  QLocale::setDefault(before);
  texts::UseQtTranslations(texts::Language::English);
}

// File > Open of a file that cannot be read says why, with the path: a file
// of no permissions (which holds for the super-user here too), a folder of
// that name. Nothing is opened.
TEST_F(PellowerTest, OpenOfAFileThatCannotBeReadSaysWhyWithThePath) {
  const QString closed = WritePlant(2);
  ASSERT_TRUE(QFile::setPermissions(closed, QFileDevice::Permissions()));
  const QString folder = dir.filePath(QStringLiteral("folder.DDE"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const struct {
    const char* what;
    QString path;
    QString box;
  } cases[] = {
      {"no permissions", closed, QStringLiteral("Permission denied (") + closed + u')'},
      {"a folder", folder, QStringLiteral("file to open is a directory (") + folder + u')'},
  };
  Pellower& w = Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    files.openAnswers << c.path;
    {
      const PermissionsHold permissions;
      if (!permissions.Holds()) {
        std::printf("permissions cannot be made to hold for the super-user here: case skipped\n");
        files.openAnswers.clear();
        continue;
      }
      w.mnuFileOpen->trigger();
    }
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text.toStdString(), c.box.toStdString());
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(w.TreeView1->topLevelItemCount(), 0);
    EXPECT_FALSE(w.mnuFileSave->isEnabled());
    EXPECT_EQ(w.windowTitle(), u"Kelvo DDE Server");
  }
}

// A setting Dunmark cannot save is said with the reason: the Auto Open
// choice at once, the folder and the column widths at Exit.
TEST_F(PellowerTest, ASettingThatCannotBeSavedIsSaid) {
  Pellower& w = Start();
  boxes.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  const QString said = QStringLiteral("The settings could not be saved: ") + unwritable.Reason();
  w.mnuAutoOpenFile->trigger();
  EXPECT_TRUE(m.blnAutoOpenFile);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text.toStdString(), said.toStdString());
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(boxes.boxes[0].title, u"Dunmark");
  m.strWorkDir = dir.path();
  w.mnuExit->trigger();
  EXPECT_TRUE(w.Ended());
  ASSERT_EQ(boxes.boxes.size(), 2);
  EXPECT_EQ(boxes.boxes[1].text.toStdString(), said.toStdString());
  EXPECT_FALSE(unwritable.KeptText(QStringLiteral("Dunmark")).contains("AutoOpenFile=True"));
}

TEST_F(PellowerTest, TrayIconMessagesAndTheRightButton) {
  Pellower& w = Start();
  w.showMinimized();
  w.hide();
  w.TrayActivated(QSystemTrayIcon::Trigger);  // a single click
  EXPECT_FALSE(w.isVisible());
  w.TrayActivated(QSystemTrayIcon::DoubleClick);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
  w.TrayActivated(QSystemTrayIcon::Context);
  EXPECT_TRUE(w.mnuShell->isVisible());
  w.mnuShell->hide();
  // The right button on the window's own surface shows the tray menu, on the
  // tree the Project menu.
  QTest::mouseClick(w.centralWidget(), Qt::RightButton, {}, QPoint(w.centralWidget()->width() - 2, 2));
  EXPECT_TRUE(w.mnuShell->isVisible());
  w.mnuShell->hide();
  QTest::mouseClick(w.TreeView1->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(w.mnuProject->isVisible());
  w.mnuProject->hide();
  EXPECT_FALSE(w.Ended());
}

TEST_F(PellowerTest, AltXExitsAndOtherModifiersDoNot) {
  Pellower& w = Start();
  const Qt::KeyboardModifiers others[] = {Qt::ControlModifier | Qt::AltModifier,
                                          Qt::ShiftModifier | Qt::AltModifier, Qt::NoModifier};
  for (Qt::KeyboardModifiers mods : others) {
    QTest::keyClick(w.TreeView1, Qt::Key_X, mods);
    EXPECT_FALSE(w.Ended()) << int(mods);
  }
  m.strWorkDir = dir.path();
  QTest::keyClick(w.textTopic, Qt::Key_X, Qt::AltModifier);
  EXPECT_TRUE(w.Ended());
  EXPECT_FALSE(TrayIconShown(w));
  // The shutdown stored the folder and the widths.
  EXPECT_EQ(Setting("DDE", "WorkDir"), dir.path());
  EXPECT_EQ(Setting("frmChannel", "Width3"), QString::number(20 * w.intCharWidth));
  EXPECT_EQ(Setting("frmItem", "Width1"), u"0");
}

TEST_F(PellowerTest, ExitAsksToSaveAChangedProjectAndTheItemPriorityColumnStartsHidden) {
  SetSetting("DDE", "AutoOpenFile", "True");
  serial::SetPortPath(9, QStringLiteral("/nonexistent/tty"));
  SetSetting("DDE", "FileName", WritePlant(9));  // no PLC on COM9
  Pellower& w = Start();
  boxes.boxes.clear();
  ASSERT_EQ(m.intCurProject, 1);
  w.NodeClick(w.Node(QStringLiteral("K1_1_1")));
  w.MSFlexGrid1->setColumnWidth(1, 80);
  m.CurProject()->udtChannels[1].strDesc = QStringLiteral("changed");
  m.CurProject()->blnChanged = true;
  boxes.Answer(msgbox::OK);
  w.mnuExit->trigger();
  EXPECT_TRUE(w.Ended());
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, u"File is changed. Do you save?");
  EXPECT_EQ(boxes.boxes[0].style, msgbox::OKCancel);
  // Saved to the file the dialog holds.
  QFile f(dir.filePath(QStringLiteral("plant.DDE")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  typDdeProject back;
  ASSERT_TRUE(DdeReadProjectBody(f.readAll(), back));
  EXPECT_EQ(back.udtChannels[1].strDesc, u"changed");
  EXPECT_EQ(Setting("frmItem", "Width1"), QString::number(80 * 15));
  window.reset();
  m = Module1{};
  SetSetting("DDE", "AutoOpenFile", "False");
  EXPECT_EQ(Start().widths.intItemColWidth[1], 0);
}

TEST_F(PellowerTest, TheEndOfTheSessionSkipsTheShutdown) {
  Pellower& w = Start();
  m.strWorkDir = dir.path();
  w.SessionEnds();
  EXPECT_TRUE(w.Ended());
  EXPECT_FALSE(TrayIconShown(w));
  EXPECT_TRUE(Setting("DDE", "WorkDir").isEmpty());
  EXPECT_TRUE(Setting("frmChannel", "Width0").isEmpty());
  EXPECT_TRUE(w.close());
}

TEST_F(PellowerTest, AboutShowsVersionServiceAndClosesWithOK) {
  QCoreApplication::setApplicationVersion(QStringLiteral("0.4.5"));
  Pellower& w = Start();
  QString title, version, disclaimer, button;
  QKeySequence mnemonic;
  bool closed = false;
  QTimer::singleShot(0, [&] {
    auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
    if (!about) return;
    title = about->windowTitle();
    version = about->lblVersion->text();
    disclaimer = about->lblDisclaimer->text();
    button = about->cmdOK->text();
    mnemonic = about->cmdOK->shortcut();
    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    closed = !about->isVisible();
  });
  w.mnuAbout->trigger();
  EXPECT_TRUE(closed);
  EXPECT_EQ(title, u"About");
  EXPECT_EQ(version, u"Version 0.4.5");
  EXPECT_TRUE(disclaimer.startsWith(QStringLiteral("Server Name: Pellower\r\n\r\n")));
  EXPECT_EQ(button, u"OK(&O)");
  EXPECT_EQ(mnemonic, QKeySequence(Qt::ALT | Qt::Key_O));
}

// The service cannot be started: the window says so (message, status line)
// with the one cause that applies, instead of serving nothing without a
// word: another server holds it, or there is no folder of this user's own
// for it (no runtime folder, a home that is not the user's).
TEST_F(PellowerTest, AServiceThatCannotBeStartedIsSaidWithItsCause) {
  const uint32_t other = dde::Initialize(
      [](uint32_t, uint32_t, dde::HConv, dde::Hsz, dde::Hsz, dde::HDdeData, uintptr_t, uintptr_t) -> uintptr_t {
        return 0;
      });
  ASSERT_TRUE(dde::NameService(other, dde::CreateStringHandle(other, QStringLiteral("Pellower"))));
  const QString head = QStringLiteral("The DDE service \"Pellower\" could not be started: ");
  {
    Pellower& w = Start();
    const QString text =
        head + QStringLiteral("another server holds it (") + dir.filePath(QStringLiteral("kelvo-dde-pellower")) + u')';
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].text, text);
    EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(w.StatusPanel1->text(), text);
    w.mnuShellExit_Click();
    window.reset();
  }
  dde::Uninitialize(other);

  // No folder of the user's own: no chosen or runtime folder, and a home
  // that is not this user's.
  const QByteArray saved[] = {qgetenv("KELVO_DDE_DIR"), qgetenv("XDG_RUNTIME_DIR"), qgetenv("HOME")};
  qunsetenv("KELVO_DDE_DIR");
  qunsetenv("XDG_RUNTIME_DIR");
  qputenv("HOME", "/nonexistent");
  dde::SetExpectedPeerUid(0x7FFFFFF0u);
  Pellower& w = Start();
  dde::SetExpectedPeerUid(std::nullopt);
  qputenv("KELVO_DDE_DIR", saved[0]);
  if (saved[1].isEmpty()) qunsetenv("XDG_RUNTIME_DIR"); else qputenv("XDG_RUNTIME_DIR", saved[1]);
  qputenv("HOME", saved[2]);
  ASSERT_EQ(boxes.boxes.size(), 2);
  const QString text = boxes.boxes[1].text;
  EXPECT_TRUE(text.startsWith(head + QStringLiteral("no home folder of this user's own ("))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("another server"))) << text.toStdString();
  EXPECT_EQ(w.StatusPanel1->text(), text);
}

// File > Open as a user does it, through the real file dialog: a name that
// does not exist yet makes a new project (the Project dialog asks for its
// name); saved, it opens again through the same dialog.
TEST_F(PellowerTest, OpenWithANewNameMakesANewProjectThatOpensAgain) {
  platformui::QtDialogProvider real;
  dialogs::Provider* previous = dialogs::SetProvider(&real);
  Pellower& w = Start();
  const QString path = dir.filePath(QStringLiteral("fresh.DDE"));
  QStringList seen;
  // Answers the modal windows as they come: the file dialog gets the name
  // typed, the Project dialog a project name; anything else is refused.
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      if (seen.endsWith(QStringLiteral("file dialog"))) return;
      seen << QStringLiteral("file dialog");
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!name) return files->reject();
      name->setText(path);
      QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    } else if (auto* project = qobject_cast<ProjectDialog*>(modal)) {
      seen << QStringLiteral("Project dialog");
      project->textName->setText(QStringLiteral("Fresh"));
      project->cmdOK_Click();
    } else {
      // "File not found" or any other box: noted, closed, and the file
      // dialog under it cancelled.
      seen << modal->metaObject()->className();
      modal->close();
      if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) files->reject();
    }
  });
  driver.start(20);
  w.mnuFileOpen->trigger();
  EXPECT_EQ(seen.join(u',').toStdString(), "file dialog,Project dialog");
  ASSERT_NE(m.CurProject(), nullptr);
  EXPECT_EQ(m.CurProject()->strName, u"Fresh");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvo DDE Server [") + path + u']');
  EXPECT_TRUE(QFile::exists(path));
  w.mnuFileSave->trigger();
  EXPECT_TRUE(boxes.boxes.isEmpty());
  w.mnuFileClose->trigger();
  EXPECT_EQ(m.intCurProject, 0);

  // Opened again: the saved project, without the Project dialog.
  seen.clear();
  w.mnuFileOpen->trigger();
  driver.stop();
  EXPECT_EQ(seen.join(u',').toStdString(), "file dialog");
  ASSERT_NE(m.CurProject(), nullptr);
  EXPECT_EQ(m.CurProject()->strName, u"Fresh");
  ASSERT_EQ(w.TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(w.TreeView1->topLevelItem(0)->text(0), u"Fresh");
  dialogs::SetProvider(previous);
}
