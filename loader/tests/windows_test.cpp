// Carrowby's windows driven offscreen against the simulated PLC: start-up
// with the open dialog, the Download button and its status text, the port
// settings dialog with its scan, and the package contents window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <thread>

#include "loader/frmconfig.h"
#include "loader/frmfileitems.h"
#include "loader/frmloader.h"
#include "loader_fixture.h"
#include "editor/comm/tests/pty.h"
#include "editor/core/tests/atmodal.h"
#include "platform/tests/filepermissions.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"

using loadertest::PkgBytes;

namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "carrowby_ui_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
  }
  void TearDown() override { delete app_; }

 private:
  QApplication* app_ = nullptr;
};
[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// A label the window shows greyed: its text in grey, not in the colour of
// an ordinary label.
bool ShownGrey(QLabel* label) {
  label->ensurePolished();
  const QColor text = label->palette().color(QPalette::WindowText);
  return text == QColor(QStringLiteral("gray")) && text != QLabel().palette().color(QPalette::WindowText);
}

// A small package for the simulated PLC (model 24, version 200): a program
// of 3 words, the clock, a second-port setting and data-bank pages 2 and 3
// (without them: the second-port setting is written last), station 0.
QByteArray SmallPackage(bool dataBank = true) {
  PkgBytes b;
  b.HeadV2(0x17304, 24, 200, 100, false);
  b.I16(-1).I16(0).I16(0).I16(0);  // program, init, station, no password
  b.I16(0).I32(0).I32(0);
  b.I16(-1).I16(-1).Text("12030000000000");
  b.I16(2).I16(0x1111).I16(0x2222).I16(0x3333);
  b.I16(0).I16(0);                 // file registers, hold area
  if (dataBank)
    b.I16(-1).I32(2).I32(4).Fill(2 * 128, 0x42);
  else
    b.I16(0);
  b.I16(0).I16(0).I16(0);
  return b.data;
}

// The small package with a hold area as well: the whole PLC image, so the
// download writes the 29 latched chunks of a model 24.
QByteArray PackageWithHoldArea() {
  PkgBytes b;
  b.HeadV2(0x17304, 24, 200, 100, false);
  b.I16(-1).I16(0).I16(0).I16(0);
  b.I16(0).I32(0).I32(0);
  b.I16(0).I16(0);                 // no clock, no second port
  b.I16(2).I16(0x1111).I16(0x2222).I16(0x3333);
  b.I16(0);                        // file registers
  b.I16(-1).I16(1).I32(0).I32(23551).Fill(23552, 0x5A);
  b.I16(-1).I32(2).I32(4).Fill(2 * 128, 0x42);
  b.I16(0).I16(0).I16(0);
  return b.data;
}

class LoaderWindows : public loadertest::LoaderOnSim {
 protected:
  void SetUp() override {
    LoaderOnSim::SetUp();
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("plant.PKG"));
    WritePackage(SmallPackage());
    settings::SaveSetting(QStringLiteral("Carrowby"), QStringLiteral("Settings"), QStringLiteral("CommPort"),
                          QStringLiteral("1"));
  }
  // The package the open dialog answers with holds these bytes.
  void WritePackage(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // What the status bar says once its timer has shown the download's last
  // status ("Completed!" only when every step succeeded).
  static QString Status(carrowby::frmLoader& w) {
    w.Timer1_Timer();
    return w.statusPanel->text();
  }
  QTemporaryDir dir;
  QString path;
  dialogs::ScriptedProvider files;
};

TEST_F(LoaderWindows, StartUpOpensThePackageAndDownloadShowsCompleted) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load()) << Texts().join(" | ").toStdString();
  EXPECT_EQ(w.windowTitle(), "plant.PKG (Carrowby)");
  EXPECT_EQ(w.lblPlcType->text(), "PLC Type: KY2");
  ASSERT_EQ(files.fileRequests.size(), 1);
  EXPECT_EQ(files.fileRequests[0].filter, "*.PKG;*.BIN|*.PKG;*.BIN|*.*|*.*");
  EXPECT_EQ(w.loader.comPort, 1);
  EXPECT_EQ(w.cmdOK->text(), "&Download");
  EXPECT_EQ(w.mnuConfig->text(), "COM Port Setting...");
  EXPECT_EQ(w.mnuFileItems->text(), "Content List...");

  w.cmdOK->click();
  w.Timer1_Timer();
  EXPECT_EQ(w.statusPanel->text(), "Completed!") << Texts().join(" | ").toStdString();
  EXPECT_EQ(sim.Sector(0).left(6), QByteArray::fromHex("111122223333"));
  EXPECT_EQ(sim.BankPage(2).left(2), QByteArray::fromHex("4242"));
  // The status text stays 3 s (15 ticks of 200 ms), then the panel is empty.
  for (int i = 0; i < 13; ++i) w.Timer1_Timer();
  EXPECT_EQ(w.statusPanel->text(), "Completed!");
  w.Timer1_Timer();
  EXPECT_TRUE(w.statusPanel->text().isEmpty());
}

// The download lets events in while it reports progress: a user clicking
// Download again (or the menus) meanwhile, here at every chance during a
// download whose first sector write is answered slowly, starts nothing.
// The one run clears the program once, writes every chunk of the hold area
// and ends with "Completed!", without a message of a failure that did not
// happen.
TEST_F(LoaderWindows, DownloadAgainWhileADownloadRunsDoesNothing) {
  WritePackage(PackageWithHoldArea());
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load()) << Texts().join(" | ").toStdString();
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:500 cmd=30 times=1")));
  ASSERT_TRUE(sim.ResetLog());
  int clicks = 0, enabledSeen = 0;
  AtModal<QDialog> modals;
  QTimer again;
  again.setInterval(0);
  QObject::connect(&again, &QTimer::timeout, [&] {
    // While the download shows its progress under the hourglass.
    const QCursor* cursor = QApplication::overrideCursor();
    if (!cursor || cursor->shape() != Qt::WaitCursor) return;
    ++clicks;
    if (w.cmdOK->isEnabled() || w.mnuConfig->isEnabled() || w.mnuFileItems->isEnabled()) ++enabledSeen;
    w.cmdOK->click();
    w.cmdOK_Click();
    w.mnuConfig->trigger();
    w.mnuFileItems->trigger();
  });
  again.start();
  w.cmdOK->click();
  again.stop();
  EXPECT_GT(clicks, 29) << "a click at every progress step";
  EXPECT_EQ(enabledSeen, 0);
  EXPECT_EQ(modals.shown, 0) << "no port settings or contents window during the download";
  EXPECT_TRUE(sink.boxes.isEmpty()) << Texts().join(" | ").toStdString();
  w.Timer1_Timer();
  EXPECT_EQ(w.statusPanel->text(), "Completed!");
  const QStringList sequence = sim.Sequence();
  EXPECT_EQ(sequence.count(QStringLiteral("32")), 1) << sequence.join(u' ').toStdString();
  EXPECT_EQ(sequence.filter(QRegularExpression(QStringLiteral("^60"))).size(), 29) << sequence.join(u' ').toStdString();
  EXPECT_EQ(sim.Sector(0).left(6), QByteArray::fromHex("111122223333"));
  EXPECT_TRUE(w.cmdOK->isEnabled());
  EXPECT_TRUE(w.mnuConfig->isEnabled());
  EXPECT_TRUE(w.mnuFileItems->isEnabled());
  EXPECT_FALSE(w.loader.port.isOpen());
}

TEST_F(LoaderWindows, NoPackageEndsTheProgram) {
  files.openAnswers << std::nullopt;
  carrowby::frmLoader cancelled;
  EXPECT_FALSE(cancelled.Form_Load());
  files.openAnswers << dir.filePath(QStringLiteral("missing.PKG"));
  carrowby::frmLoader missing;
  EXPECT_FALSE(missing.Form_Load());
  EXPECT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sim.Count(), 0);
}

TEST_F(LoaderWindows, PortSettingsScanMarksThePlcAndRefusesABadStation) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  carrowby::frmConfig dialog(w.loader, &w);
  EXPECT_EQ(dialog.windowTitle(), "COM Port Setting");
  EXPECT_EQ(dialog.cbBaudRate->currentText(), "19200");
  dialog.Timer1_Timer();
  const int at = dialog.cbComPort->findText(QStringLiteral("COM 1   PLC"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(dialog.cbComPort->currentIndex(), at) << "the loader's port stays chosen";
  dialog.txtStationNum->setText("9");
  dialog.cbComPort_Click();
  EXPECT_EQ(dialog.txtStationNum->text(), "0") << "the station the PLC reported";

  dialog.txtStationNum->setText("300");
  dialog.cmdOK->click();
  EXPECT_EQ(Texts(), QStringList({"The Station Number must be 0 to 255."}));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(w.loader.stationNum, 0);

  dialog.txtStationNum->setText("5");
  dialog.cbBaudRate->setCurrentText("9600");
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(w.loader.stationText, "05");
  EXPECT_EQ(w.loader.baud, 9600);
  EXPECT_EQ(w.loader.port.settings(), "9600,n,8,1");
  EXPECT_EQ(settings::GetSetting("Carrowby", "Settings", "StationNum"), "5");
  EXPECT_EQ(settings::GetSetting("Carrowby", "Settings", "BaudRate"), "9600");
  EXPECT_EQ(settings::GetSetting("Carrowby", "Settings", "CommPort"), "1");
}

// Port settings the settings file cannot keep are used for this run and
// said with the reason; the file holds what it held.
TEST_F(LoaderWindows, PortSettingsThatCannotBeSavedAreSaid) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  carrowby::frmConfig dialog(w.loader, &w);
  dialog.Timer1_Timer();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  dialog.txtStationNum->setText("5");
  dialog.cmdOK->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(w.loader.stationText, "05");
  ASSERT_EQ(sink.boxes.size(), 1) << Texts().join(" | ").toStdString();
  EXPECT_EQ(sink.boxes[0].text.toStdString(), ("The settings cannot be saved: " + unwritable.Reason()).toStdString());
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_FALSE(unwritable.KeptText(QStringLiteral("Carrowby")).contains("StationNum=5"));
}

TEST_F(LoaderWindows, ContentListRowsProbesAndStationEdit) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_TRUE(sim.Command("setbank 1 " + QString(256, u'9')).startsWith("OK"));
  {
    carrowby::frmFileItems items(w.loader, &w);
    EXPECT_EQ(items.windowTitle(), "Content List");
    EXPECT_FALSE(items.chkProgram->isHidden());
    EXPECT_TRUE(items.chkProgram->isChecked());
    EXPECT_EQ(items.lblProgram->text(), "PLC Program : 2 Steps");
    EXPECT_EQ(items.lblProgram->y(), 8) << "the first row at 120 twips";
    EXPECT_TRUE(items.chkPassword->isHidden()) << "no password in the package";
    EXPECT_TRUE(items.chkHoldArea->isHidden());
    EXPECT_EQ(items.lblDataBank->y(), 8 + 24) << "the next shown row 360 twips below";
    EXPECT_TRUE(items.chkDataBank->isChecked());
    EXPECT_EQ(items.lblDataBank->text(), "Data Bank (Page):  2-3") << "the pages the package holds";
    EXPECT_TRUE(items.chkCalendar->isChecked());
    EXPECT_TRUE(items.chkComExt->isChecked());
    EXPECT_EQ(items.lblProtocol->text(), "Application: CPU Link");
    EXPECT_FALSE(items.txtStationNumExt->isHidden());
    EXPECT_EQ(items.txtStationNumExt->text(), "3");
    for (QCheckBox* b : {items.chkProgram, items.chkDataBank, items.chkCalendar, items.chkComExt})
      EXPECT_FALSE(b->isEnabled());
    items.txtStationNumExt->setText("16");
    EXPECT_EQ(w.loader.pkg.comExtWorking, QByteArray("12100000000000"));
  }
  EXPECT_EQ(w.loader.pkg.bank[128], 0) << "the probe of page 1 leaves the package's bank alone";
  EXPECT_FALSE(w.loader.port.isOpen());

  // A PLC without data bank and clock.
  ASSERT_TRUE(sim.Set("databank", "0") && sim.Set("rtc", "0"));
  sink.boxes.clear();
  carrowby::frmFileItems items(w.loader, &w);
  EXPECT_FALSE(items.chkDataBank->isChecked());
  EXPECT_TRUE(ShownGrey(items.lblDataBank));
  EXPECT_FALSE(w.loader.pkg.dataBank) << "a bank the PLC lacks stays out of the download";
  EXPECT_FALSE(items.chkCalendar->isChecked());
  EXPECT_TRUE(ShownGrey(items.lblCalendar));
  EXPECT_FALSE(ShownGrey(items.lblProgram)) << "the PLC takes the program";
  EXPECT_TRUE(w.loader.pkg.calendar) << "greying the clock keeps its flag";
  EXPECT_EQ(sink.boxes.size(), 2);
}

}  // namespace

namespace {

TEST_F(LoaderWindows, MenusOpenTheirWindowsThePortSettingsFirstWhenNoPortIsSet) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  QStringList shown, status;
  AtModal<QDialog> user([&](QDialog& d) {
    shown << d.windowTitle();
    status << w.statusPanel->text();
  });
  w.loader.comPort = 0;
  w.mnuFileItems->trigger();
  EXPECT_EQ(shown, QStringList({"COM Port Setting", "Content List"}));
  shown.clear();
  w.loader.comPort = 1;
  w.mnuFileItems->trigger();
  EXPECT_EQ(shown, QStringList({"Content List"}));
  shown.clear();
  status.clear();
  w.mnuConfig->trigger();
  EXPECT_EQ(shown, QStringList({"COM Port Setting"}));
  EXPECT_EQ(status, QStringList({"Waiting.."})) << "the status shows before the dialog opens";
}

}  // namespace

namespace {

// A control line of its own to the simulated PLC (its --control socket), for
// a thread of the test that asks while the window's thread is held in a
// transaction.
class ControlLine {
 public:
  explicit ControlLine(const QString& name) {
    socket_.connectToServer(name);
    socket_.waitForConnected(5000);
  }
  // The answer to a command ("OK ..." or "ERR ..."); event lines are passed over.
  QString Ask(const QString& command) {
    socket_.write(command.toLatin1() + '\n');
    socket_.waitForBytesWritten(5000);
    for (;;) {
      while (!socket_.canReadLine())
        if (!socket_.waitForReadyRead(5000)) return QStringLiteral("ERR no answer");
      const QString answer = QString::fromLatin1(socket_.readLine()).trimmed();
      if (answer.startsWith(QLatin1String("OK")) || answer.startsWith(QLatin1String("ERR"))) return answer;
    }
  }

 private:
  QLocalSocket socket_;
};

// Closing the window while a download runs (the window manager's close, as
// Alt+F4 asks for it) does not cut the download short: the window stays
// until the download has ended, and closes then.
TEST_F(LoaderWindows, ClosingDuringADownloadClosesTheWindowWhenItHasEnded) {
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:300 cmd=30 times=1")));
  ASSERT_TRUE(sim.ResetLog());
  bool downloading = false, closedAtOnce = true, shownAfterClose = false;
  QTimer::singleShot(0, &w, [&] {
    downloading = !w.cmdOK->isEnabled();  // Download is greyed while it runs
    closedAtOnce = w.windowHandle()->close();
    shownAfterClose = w.isVisible();
  });
  w.cmdOK->click();
  EXPECT_TRUE(downloading) << "the close came during the download";
  EXPECT_FALSE(closedAtOnce);
  EXPECT_TRUE(shownAfterClose) << "the window stays while the download runs";
  EXPECT_EQ(Status(w), "Completed!") << Texts().join(" | ").toStdString();
  EXPECT_FALSE(w.isVisible()) << "closed once the download has ended";
  EXPECT_EQ(sim.Sequence().count(QStringLiteral("32")), 1);
  EXPECT_EQ(sim.Sector(0).left(6), QByteArray::fromHex("111122223333"));
  EXPECT_FALSE(w.loader.port.isOpen());
}

// A click on Download made while a transaction holds the window (here while
// the PLC takes its time over the last request of the download, the
// second-port setting) waits in the queue until the download has ended. It
// is dropped then: the PLC hears one download, not a second one after it.
TEST_F(LoaderWindows, AClickMadeDuringADownloadStartsNoSecondOne) {
  const QString control = dir.filePath(QStringLiteral("control"));
  sim.Stop();
  plcsim::Fixture::Options o;
  o.extraArgs << QStringLiteral("--control") << control;
  ASSERT_TRUE(sim.Start(o)) << sim.Error().toStdString();
  serial::SetPortPath(1, sim.PtyPath());
  WritePackage(SmallPackage(false));
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  w.show();
  ASSERT_TRUE(sim.Fault(QStringLiteral("delay:600 cmd=14")));
  ASSERT_TRUE(sim.ResetLog());

  const QPointF at = QRectF(w.cmdOK->rect()).center();
  const QPointF global = w.cmdOK->mapToGlobal(at);
  auto* press = new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  auto* release =
      new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  std::atomic<bool> whileHeld{false};
  std::thread user([&] {
    ControlLine line(control);
    const QDeadlineTimer guard(20000);
    while (!guard.hasExpired() && line.Ask(QStringLiteral("count 14")) != QLatin1String("OK 1"))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    QCoreApplication::postEvent(w.cmdOK, press);
    QCoreApplication::postEvent(w.cmdOK, release);
    // The reply is still owed: the window's thread was still waiting for it.
    whileHeld = line.Ask(QStringLiteral("quiet")) == QLatin1String("OK 0");
  });
  w.cmdOK->click();
  user.join();
  EXPECT_EQ(Status(w), "Completed!") << Texts().join(" | ").toStdString();
  if (!whileHeld) GTEST_SKIP() << "the click came only after the PLC had answered";
  // Whatever still waits reaches the window now.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const QStringList sequence = sim.Sequence();
  EXPECT_EQ(sequence.count(QStringLiteral("32")), 1) << sequence.join(u' ').toStdString();
  EXPECT_TRUE(w.cmdOK->isEnabled());
}

// A second loader on a port that another program holds says so in the
// loader's words, with the port's number, and sends nothing.
TEST_F(LoaderWindows, APortHeldByAnotherProgramIsNamedWithItsNumber) {
  serial::CommPort holder;
  ASSERT_TRUE(holder.setCommPort(1));
  ASSERT_TRUE(holder.open()) << holder.lastErrorText().toStdString();
  files.openAnswers << path;
  carrowby::frmLoader w;
  ASSERT_TRUE(w.Form_Load());
  ASSERT_TRUE(sim.ResetLog());
  w.cmdOK->click();
  EXPECT_NE(Status(w), "Completed!");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text.toStdString(), "Can't open COM Port! Maybe occupied by another application program. (COM 1)");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_TRUE(w.cmdOK->isEnabled());
}

// A port that will not open for any other reason is not blamed on another
// program: the message gives the device and the system's reason with the
// port's number (a newcomer's Kelvo.ini naming a device that does not
// exist, a device the user may not open, a file that is no serial device).
TEST_F(LoaderWindows, APortThatWillNotOpenGivesTheSystemsReasonWithItsNumber) {
  const QString missing = dir.filePath(QStringLiteral("ttyUSB7"));
  TestPty denied;
  ASSERT_TRUE(denied.ok());
  ASSERT_TRUE(QFile::setPermissions(denied.slavePath(), QFileDevice::Permissions()));
  const QString regular = dir.filePath(QStringLiteral("notes.txt"));
  {
    QFile f(regular);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("COM3=/dev/ttyS2\n");
  }
  const struct {
    const char* what;
    QString device;
    QString box;
  } cases[] = {
      {"no such device", missing, missing + QStringLiteral(": No such file or directory (COM 1)")},
      {"permission denied", denied.slavePath(), denied.slavePath() + QStringLiteral(": Permission denied (COM 1)")},
      {"a regular file", regular, regular + QStringLiteral(": Inappropriate ioctl for device (COM 1)")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    serial::SetPortPath(1, c.device);
    sink.boxes.clear();
    files.openAnswers << path;
    carrowby::frmLoader w;
    ASSERT_TRUE(w.Form_Load());
    ASSERT_TRUE(sim.ResetLog());
    {
      // The super-user opens a device of no permissions all the same: here
      // the permissions hold for it as for anyone.
      const PermissionsHold permissions;
      if (!permissions.Holds()) {
        std::printf("permissions cannot be made to hold for the super-user here: case skipped\n");
        continue;
      }
      w.cmdOK->click();
    }
    EXPECT_NE(Status(w), "Completed!");
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes[0].text.toStdString(), c.box.toStdString());
    EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
    EXPECT_EQ(sim.Count(), 0);
    EXPECT_FALSE(w.loader.port.isOpen());
  }
}

}  // namespace
