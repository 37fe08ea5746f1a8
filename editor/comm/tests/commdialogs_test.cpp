// The PC port dialog over three pseudo-terminals (a PLC, a modem, a silent
// line) and the TCP/IP connection dialog, driven offscreen as a user would:
// the notes of the port scan, the scan switched off, the baud-rate box, off
// line; the connection types, the stored "TCPIP" keys, the port range and
// the refusals.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>

#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/frmcommportassign2.h"
#include "editor/comm/frmmodemdialing.h"
#include "editor/comm/frmtcpipassign3.h"
#include "editor/comm/portscan.h"
#include "editor/comm/socketlink.h"
#include "editor/comm/tests/pty.h"
#include "platform/tests/steppingclock.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "tools/plcsim/fixture.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/freeport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/unwritablesettings.h"

namespace {


QString Stored(const char* section, const char* key) {
  return settings::GetSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key),
                              QStringLiteral("<none>"));
}

// Call it after SetUp, which deletes the settings file, and before Open when the dialog is to see
// the value.
void Store(const char* section, const char* key, const QString& value) {
  settings::SaveSetting(ProgramTitle(), QString::fromLatin1(section), QString::fromLatin1(key), value);
}

// How many descriptors of this process have the device open.
int OpenedTimes(const QString& device) {
  int n = 0;
  // On Linux this folder holds one symbolic link for each open descriptor of the process, named by
  // its number and pointing to the opened file.
  const QDir fds(QStringLiteral("/proc/self/fd"));
  // The links show resolved paths, so a device name that is itself a link has to be resolved
  // before the comparison.
  const QString path = QFileInfo(device).canonicalFilePath();
  // Without QDir::System the links to devices would be left out of the list, since Files alone
  // covers regular files.
  for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
    if (QFileInfo(fds.filePath(fd)).symLinkTarget() == path) ++n;
  return n;
}

// Base of the dialog tests: each one starts with no settings file and a new Editor set to model
// KY2. Message boxes go to the scripted sink, whose record the tests read through Boxes or
// directly.
class DialogTest : public ::testing::Test {
 public:
  void SetUp() override {
    TestApp<QApplication>();
    QFile::remove(settings::FilePath(ProgramTitle()));
    ed = std::make_unique<Editor>();
    SetPlcType(*ed, kModelKY2);
    InitCommChars(*ed);
  }
  void TearDown() override {
    // An error noted by the sink fails the test here even if the test body never looks at the
    // boxes.
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join('\n').toStdString();
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.boxes) out << b.text;
    return out;
  }
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
};

// --- The TCP/IP connection dialog ---------------------------------------------------

class TcpipDialog : public DialogTest {
 public:
  // The base must run first because it creates the Editor that WinsockLink is built on. The Editor
  // gets only a plain pointer to the link; the fixture owns it.
  void SetUp() override {
    DialogTest::SetUp();
    winsock = std::make_unique<WinsockLink>(*ed);
    ed->comm.socketLink = winsock.get();
  }
  // The three hooks of the dialog are replaced by entries in calls, so a test can compare which
  // ran and in what order. They capture the fixture, which must outlive the dialog returned.
  std::unique_ptr<frmTcpipAssign3> Open() {
    auto d = std::make_unique<frmTcpipAssign3>(*ed, winsock.get());
    d->closeMainPort = [this] { calls << "closeMainPort"; };
    d->applyMenus = [this](int type) { calls << QStringLiteral("menus:%1").arg(type); };
    d->loadTethra = [this] { calls << "loadTethra"; };
    d->show();
    return d;
  }
  // The entry is the zero-based row of the box, not the connection type: row 2 is type 3. Setting
  // the index from code does not emit Qt's activated signal, so the click handler is called
  // explicitly.
  void Choose(frmTcpipAssign3& d, int entry) {
    d.cbConnectType->setCurrentIndex(entry);
    d.cbConnectType_Click();
  }
  // Key events pass through any validator of the box and count as editing by the user; setText
  // does neither.
  void TypePort(frmTcpipAssign3& d, const QString& text) {
    d.txtPort->clear();
    QTest::keyClicks(d.txtPort, text);
  }
  QStringList calls;
  // As a member of the derived fixture it is destroyed before the Editor it refers to.
  std::unique_ptr<WinsockLink> winsock;
};

// OK on an untouched dialog counts as no choice: the result is Rejected, the OK flag stays false,
// no type is written and no hook runs.
TEST_F(TcpipDialog, OkWithoutAChangeStoresNothing) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), GetResText(kTextConfigureConnectionType));
  EXPECT_EQ(d->cbConnectType->count(), 5);
  QTest::mouseClick(d->cbOK, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Rejected);
  EXPECT_FALSE(ed->comm.blnTcpipOK);
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "<none>");
  EXPECT_TRUE(calls.isEmpty());
}

// Five rows stand for six types. Types 5 and 6 share row 4, and row 4 gives back 6, so a type 5
// that goes through the box comes out as 6.
TEST_F(TcpipDialog, EntriesAndTypes) {
  const int types[] = {1, 2, 3, 4, 6};
  for (int e = 0; e < 5; ++e) EXPECT_EQ(EntryToConnectType(e), types[e]);
  // Index 0 is only a filler that lets the type be used as the index; the loop starts at 1.
  const int entries[] = {0, 0, 1, 2, 3, 4, 4};  // types 0..6
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(ConnectTypeToEntry(t), entries[t]) << t;
}

// Traces the shared row: type 5 in the link opens on row 4, and OK writes that row back as type 6.
TEST_F(TcpipDialog, AStoredUdpServerOpensOnTethraAndOkStoresSix) {
  ed->link.intConnectType = 5;
  ed->link.intLocalPort = 4321;
  settings::SaveSetting(ProgramTitle(), QStringLiteral("TCPIP"), QStringLiteral("TethraPort"), QStringLiteral("6060"));
  auto d = Open();
  EXPECT_EQ(d->cbConnectType->currentIndex(), 4);
  EXPECT_TRUE(d->lblTethra60->isVisible());
  EXPECT_EQ(d->lblTethra60->text(), "Tethra Port: 6060") << "the service port of the settings";
  EXPECT_FALSE(d->txtIP->isEnabled());
  EXPECT_EQ(d->txtPort->text(), "4321");
  // The changed port gives OK something to store; an untouched dialog would be rejected, as in
  // OkWithoutAChangeStoresNothing.
  TypePort(*d, "4322");
  QTest::mouseClick(d->cbOK, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(ed->comm.blnTcpipOK);
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "6");
  EXPECT_EQ(Stored("TCPIP", "LocalPort"), "4322");
  // The order counts as well: the main port is closed before the menus change, and loadTethra
  // comes last. The TCP server below gets the first two calls only.
  EXPECT_EQ(calls, QStringList({"closeMainPort", "menus:6", "loadTethra"}));
}

TEST_F(TcpipDialog, TcpServerListensOnItsPortAndStoresIt) {
  // The number is picked at run time, because a fixed one could already be taken on the machine
  // and the listen would fail.
  const quint16 port = FreeLoopbackPort();
  auto d = Open();
  Choose(*d, 2);
  EXPECT_FALSE(d->txtIP->isEnabled());
  // A server has no remote address to enter, so the disabled box shows the machine's own.
  EXPECT_EQ(d->txtIP->text(), winsock->LocalIP());
  EXPECT_FALSE(d->lblTethra60->isVisible());
  TypePort(*d, QString::number(port));
  QTest::mouseClick(d->cbOK, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(winsock->State(), WinsockLink::sckListening);
  EXPECT_EQ(Stored("TCPIP", "LocalPort"), QString::number(port));
  EXPECT_EQ(Stored("TCPIP", "Protocol"), "0");
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "3");
  EXPECT_EQ(ed->link.intConnectType, 3);
  EXPECT_EQ(calls, QStringList({"closeMainPort", "menus:3"}));
}

// Row 3 is type 4. As a client it stores the typed port under RemotePort, where the server types
// store theirs under LocalPort.
TEST_F(TcpipDialog, UdpClientStoresProtocolOneAndBinds) {
  auto d = Open();
  Choose(*d, 3);
  d->txtIP->setText(QStringLiteral("127.0.0.1"));
  TypePort(*d, "40001");
  QTest::mouseClick(d->cbOK, Qt::LeftButton);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(Stored("TCPIP", "Protocol"), "1");
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "4");
  EXPECT_EQ(Stored("TCPIP", "RemoteHost"), "127.0.0.1");
  EXPECT_EQ(Stored("TCPIP", "RemotePort"), "40001");
  EXPECT_EQ(winsock->State(), WinsockLink::sckOpen);
  // The typed 40001 is the remote port only. A local port of 0 leaves the choice to the system.
  EXPECT_EQ(winsock->LocalPort, 0);
}

// A link chosen that the settings file cannot keep is taken for this run
// and said with the reason, once.
TEST_F(TcpipDialog, ALinkThatCannotBeSavedIsSaid) {
  auto d = Open();
  Choose(*d, 1);
  d->txtIP->setText(QStringLiteral("192.168.0.7"));
  TypePort(*d, "40001");
  // Made only after the dialog is open and filled in, so that saving on OK is the step that fails.
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  d->cbOk_Click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(ed->link.strRemoteHost, "192.168.0.7");
  // Comparing the whole list proves that one box appears, although a link is stored under several
  // keys.
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextSettingsNotSaved) + unwritable.Reason()}));
  EXPECT_EQ(boxes.boxes[0].style, msgbox::Exclamation);
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("192.168.0.7"));
}

// 32768, 40000 and 65535 do not fit a signed 16-bit number, whose largest value is 32767, so these
// cases fail if the port is narrowed on its way to the link or the settings. 0 and 70000 lie just
// outside and far outside the range 1 to 65535.
TEST_F(TcpipDialog, PortsUpTo65535AreTaken) {
  struct Case {
    const char* text;
    bool taken;
  } cases[] = {{"65535", true}, {"40000", true}, {"1", true}, {"32768", true},
               {"0", false},    {"70000", false}, {"abc", false}, {"-5", false}};
  for (const Case& k : cases) {
    // Only the boxes are cleared. The Editor and the settings carry over from case to case, and
    // each taken port differs from the one before it, so OK has a change to store.
    boxes.boxes.clear();
    auto d = Open();
    Choose(*d, 1);
    d->txtIP->setText(QStringLiteral("plc.example"));
    // setText puts in even a text such as "abc" that a validator might not let a user type, so the
    // check made on OK is what gets tested.
    d->txtPort->setText(QString::fromLatin1(k.text));
    d->cbOk_Click();
    if (k.taken) {
      EXPECT_EQ(d->result(), QDialog::Accepted) << k.text;
      EXPECT_EQ(Stored("TCPIP", "RemotePort"), QString::fromLatin1(k.text));
      EXPECT_EQ(ed->link.intRemotePort, QString::fromLatin1(k.text).toInt());
      EXPECT_TRUE(boxes.boxes.isEmpty());
    } else {
      EXPECT_TRUE(d->isVisible()) << k.text;
      EXPECT_EQ(Boxes(), QStringList({GetResText(kTextPortRange)})) << k.text;
    }
  }
}

// One dialog goes through both halves: OK is refused with an empty port, then taken with both
// boxes empty once the serial entry is chosen.
TEST_F(TcpipDialog, AnEmptyBoxKeepsTheDialogOpen) {
  auto d = Open();
  Choose(*d, 1);
  d->txtIP->setText(QStringLiteral("127.0.0.1"));
  d->txtPort->clear();
  d->cbOk_Click();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextIpOrPortNull)}));
  EXPECT_EQ(boxes.boxes[0].style, 48);
  // With "COM Port" the boxes do not matter.
  boxes.boxes.clear();
  Choose(*d, 0);
  d->txtIP->clear();
  d->cbOk_Click();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.boxes.isEmpty());
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "1");
  // The single entry shows two things: the refused OK ran no hook, and going to the COM port does
  // not close the main port.
  EXPECT_EQ(calls, QStringList({"menus:1"}));
}

TEST_F(TcpipDialog, APortInUseKeepsTheDialogOpen) {
  QTcpServer other;
  // Port 0 lets the system pick a free number. The server holds it until the test ends, so the
  // dialog's own listen on it must fail.
  ASSERT_TRUE(other.listen(QHostAddress::Any, 0));
  auto d = Open();
  Choose(*d, 2);
  TypePort(*d, QString::number(other.serverPort()));
  d->cbOk_Click();
  EXPECT_TRUE(d->isVisible());
  ASSERT_EQ(boxes.boxes.size(), 1);
  // 10048 is the Winsock number for an address already in use. The text ends with the port, so the
  // user sees which one is taken.
  EXPECT_TRUE(boxes.boxes[0].text.startsWith("ERROR 10048 : "));
  EXPECT_TRUE(boxes.boxes[0].text.endsWith(QStringLiteral("(%1)").arg(other.serverPort())));
  // The port is written before the listen is tried and the type only after it succeeds, so a
  // failed listen leaves a new LocalPort but no ConnectType.
  EXPECT_EQ(Stored("TCPIP", "ConnectType"), "<none>");
  EXPECT_EQ(Stored("TCPIP", "LocalPort"), QString::number(other.serverPort()));
}

TEST_F(TcpipDialog, WhileMonitoringOnlyCancelIsOffered) {
  ed->monitorRun.blnMonitorRunning = true;
  auto d = Open();
  EXPECT_FALSE(d->cbOK->isEnabled());
  // The type can still be picked while monitoring, but the pick stays in the dialog: after Cancel
  // the link still has type 1.
  Choose(*d, 2);
  QTest::mouseClick(d->cbCancel, Qt::LeftButton);
  EXPECT_FALSE(ed->comm.blnTcpipOK);
  EXPECT_EQ(ed->link.intConnectType, 1);
}

// --- The dialing window ---------------------------------------------------------------

TEST_F(DialogTest, DialingWindowCancelAsksTheDialToStop) {
  ed->comm.strPhoneNumber = QStringLiteral("5551234");
  ed->comm.blnDialing = true;
  frmModemDialing w(*ed);
  w.show();
  EXPECT_EQ(w.windowTitle(), GetResText(kTextDialUpButton) + QStringLiteral(" 5551234.."));
  EXPECT_EQ(w.Label1->text(), GetResText(kTextDialing));
  QTest::mouseClick(w.cbCancel, Qt::LeftButton);
  // Cancel only raises the flag for the dialing code to see; the window stays up until it is
  // closed.
  EXPECT_TRUE(ed->comm.blnDialCancel);
  EXPECT_TRUE(w.isVisible());
  // Lowered by hand, so that the last check proves that closing the window raises the flag by
  // itself.
  ed->comm.blnDialCancel = false;
  w.close();
  EXPECT_FALSE(ed->comm.blnDialing);
  EXPECT_TRUE(ed->comm.blnDialCancel);
}

// --- The PC port dialog over three pseudo-terminals -------------------------------------

class PortDialog : public DialogTest {
 public:
  // COM numbers, used also as indexes into Option1, where index 0 is the off-line choice.
  static constexpr int kPlc = 2, kModem = 3, kSilent = 4;
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(plc.Start()) << plc.Error().toStdString();
    plcsim::Fixture::Options o;
    o.modem = true;
    ASSERT_TRUE(modem.Start(o)) << modem.Error().toStdString();
    ASSERT_TRUE(silent.ok());
    // All 16 numbers first lead nowhere, so the scan cannot open a real port of the machine. The
    // three lines are mapped afterwards; the other order would wipe them out again.
    for (int n = 1; n <= 16; ++n) serial::SetPortPath(n, QStringLiteral("/nonexistent/tty%1").arg(n));
    serial::SetPortPath(kPlc, plc.PtyPath());
    serial::SetPortPath(kModem, modem.PtyPath());
    serial::SetPortPath(kSilent, silent.slavePath());
    // Drops what was logged during start-up, so later counts cover only what the dialog sent.
    plc.ResetLog();
    // The scan's fixed waits end once the PLC and the modem have answered
    // all they will; the silent line never answers.
    quiet = clktest::QuietLineClock([this] { return plc.LineQuiet() && modem.LineQuiet(); });
  }
  // Googletest calls this even after a fatal failure in SetUp, when quiet may still be null; reset
  // allows that.
  void TearDown() override {
    // Goes first because its callback asks both simulators, which are stopped below.
    quiet.reset();
    // The port paths belong to the whole process and not to the fixture, so they would otherwise
    // reach the next test.
    for (int n = 1; n <= 16; ++n) serial::SetPortPath(n, QString());
    plc.Stop();
    modem.Stop();
    DialogTest::TearDown();
  }
  std::unique_ptr<frmCommPortAssign2> Open() {
    auto d = std::make_unique<frmCommPortAssign2>(*ed);
    d->setPanel2 = [this](const QString& t) { panel2 = t; };
    d->show();
    return d;
  }
  QString panel2;
  plcsim::Fixture plc;
  plcsim::Fixture modem;
  TestPty silent;
  std::unique_ptr<clktest::SteppingClock> quiet;
};

// The scan sorts ports three ways: one that answers gets a note, one that opens but stays silent
// keeps its plain name, and one that cannot be opened is disabled.
TEST_F(PortDialog, TheScanNotesThePlcAndTheModem) {
  auto d = Open();
  EXPECT_EQ(d->windowTitle(), GetResText(kTextComPortProperties));
  EXPECT_EQ(d->Option1[kPlc]->text(), "COM2 ---> P L C !");
  EXPECT_EQ(d->Option1[kModem]->text(), "COM3 ---> Modem !");
  EXPECT_EQ(d->Option1[kSilent]->text(), "COM4");
  for (int n = 1; n <= 16; ++n)
    EXPECT_EQ(d->Option1[size_t(n)]->isEnabled(), n >= 2 && n <= 4) << n;
  // Off line: the PLC's port is preselected.
  EXPECT_TRUE(d->Option1[kPlc]->isChecked());
  EXPECT_TRUE(ed->comm.blnPortDialogOpen);
  EXPECT_GE(plc.Count("03"), 1);
  EXPECT_EQ(ed->work.strStatusMsg, GetResText(kTextDetectPlc));

  QTest::mouseClick(d->cbOk, Qt::LeftButton);
  EXPECT_EQ(ed->link.intCommPort, kPlc);
  EXPECT_EQ(Stored("Settings", "CommPort"), "2");
  EXPECT_EQ(panel2, "COM 2");
  EXPECT_FALSE(ed->comm.blnPortDialogOpen);
  // Every port of the scan is closed again (the silent line's own end
  // stays open).
  EXPECT_EQ(OpenedTimes(plc.PtyPath()), 0);
  EXPECT_EQ(OpenedTimes(modem.PtyPath()), 0);
  EXPECT_EQ(OpenedTimes(silent.slavePath()), 1);
}

// The scan also finds the PLC on COM2, but that port is preselected only when the link was off
// line.
TEST_F(PortDialog, AModemPortStaysSelected) {
  ed->link.intCommPort = kModem;
  auto d = Open();
  EXPECT_TRUE(d->Option1[kModem]->isChecked());
}

TEST_F(PortDialog, WithTheScanOffNothingIsOpened) {
  // Must be stored before Open, since the dialog is built and shown there.
  Store("Settings", "ScanComPort", QStringLiteral("False"));
  auto d = Open();
  // Without a scan nothing is known about the ports, so even those that lead to no device stay
  // selectable under plain names.
  for (int n = 1; n <= 16; ++n) {
    EXPECT_TRUE(d->Option1[size_t(n)]->isEnabled()) << n;
    EXPECT_EQ(d->Option1[size_t(n)]->text(), QStringLiteral("COM%1").arg(n));
  }
  EXPECT_EQ(plc.Count(), 0);
  // No port of the scan is open, and nothing was sent to the silent line.
  EXPECT_EQ(OpenedTimes(plc.PtyPath()), 0);
  EXPECT_EQ(OpenedTimes(modem.PtyPath()), 0);
  EXPECT_EQ(OpenedTimes(silent.slavePath()), 1);
  EXPECT_TRUE(silent.available().isEmpty());
  EXPECT_TRUE(d->Option1[0]->isChecked());
}

// The port chosen that the settings file cannot keep is taken for this run
// and said with the reason.
TEST_F(PortDialog, APortThatCannotBeSavedIsSaid) {
  auto d = Open();
  ASSERT_TRUE(d->Option1[kPlc]->isChecked());
  // Drops any box shown while opening, so that the count below covers OK alone.
  boxes.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  d->cbOk_Click();
  EXPECT_EQ(ed->link.intCommPort, kPlc);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
  EXPECT_EQ(boxes.boxes[0].style, msgbox::Exclamation);
}

// A known rate turns the text black and is taken without its blanks: " 9600 " becomes "9600". An
// unknown one, 1200, turns it red, and OK then keeps the 9600 taken before.
TEST_F(PortDialog, BaudRateBox) {
  Store("Settings", "ScanComPort", QStringLiteral("False"));
  {
    auto d = Open();
    EXPECT_EQ(d->cboBaudRate->currentText(), "19200");
    // Untouched, the text keeps its usual colour.
    EXPECT_TRUE(d->cboBaudRate->lineEdit()->styleSheet().isEmpty());
    d->cboBaudRate->lineEdit()->clear();
    QTest::keyClicks(d->cboBaudRate->lineEdit(), " 9600 ");
    EXPECT_EQ(d->cboBaudRate->lineEdit()->styleSheet(), "color: black");
    d->cbOk_Click();
    EXPECT_EQ(ed->link.strBaudRate, "9600");
  }
  {
    auto d = Open();
    d->cboBaudRate->lineEdit()->clear();
    QTest::keyClicks(d->cboBaudRate->lineEdit(), "1200");
    EXPECT_EQ(d->cboBaudRate->lineEdit()->styleSheet(), "color: red");
    d->cbOk_Click();
    EXPECT_EQ(ed->link.strBaudRate, "9600");
  }
}

// Off line sets the running link to port 0 but is not written, so the settings still hold COM 7.
TEST_F(PortDialog, OffLineKeepsTheStoredPort) {
  Store("Settings", "ScanComPort", QStringLiteral("False"));
  Store("Settings", "CommPort", QStringLiteral("7"));
  ed->link.intCommPort = 7;
  auto d = Open();
  d->Option1[0]->setChecked(true);
  d->cbOk_Click();
  EXPECT_EQ(ed->link.intCommPort, 0);
  EXPECT_EQ(panel2, "COM Port");
  EXPECT_EQ(Stored("Settings", "CommPort"), "7");
}

TEST_F(PortDialog, CancelChangesNothing) {
  Store("Settings", "ScanComPort", QStringLiteral("False"));
  ed->link.intCommPort = 5;
  auto d = Open();
  // COM3 is marked and then dropped by Cancel, so the link keeps COM5.
  d->Option1[3]->setChecked(true);
  QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
  EXPECT_EQ(ed->link.intCommPort, 5);
  EXPECT_FALSE(ed->comm.blnPortDialogOpen);
}

// The codes follow what is wrong with the reply: 1 for none, 2 for cut short, 8 for another
// station, 64 for a bad checksum, 128 for an error the PLC reports. The first twelve characters of
// the good frame alone give 2; with "ZZ" added they give 64.
TEST_F(DialogTest, ProbeReplyChecks) {
  PortScan scan(*ed);
  const QByteArray good = BuildReplyFrame("00", "03", "0000");
  struct Case {
    QByteArray reply;
    int code;
  } cases[] = {
      {good, 0},
      {QByteArray(), 1},
      {good.left(12), 2},
      {BuildErrorReply("00", "03", "12"), 128},
      {good.left(12) + "ZZ", 64},
      {BuildReplyFrame("01", "03", "0000"), 8},
  };
  for (const Case& k : cases) {
    // One scan object takes all the cases, so each check has to replace the last result. If it
    // only added its bit, the 64 case would still carry the 1, 2 and 128 of the cases before it.
    scan.CheckProbeReply(k.reply);
    EXPECT_EQ(scan.intScanResult, k.code) << k.reply.toStdString();
  }
}

}  // namespace
