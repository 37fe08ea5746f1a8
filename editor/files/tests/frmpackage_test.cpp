// The PLC Backup window against the simulated PLC: what the window offers by
// what the PLC has fitted, the choices that do nothing, the data-bank range,
// a whole package read from the PLC and checked field by field, the upload
// lock and the password box, and the reads that fail.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "editor/comm/commstate.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/linkstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/files/backup.h"
#include "editor/files/backupstate.h"
#include "editor/files/binfile.h"
#include "editor/files/cnnblockstate.h"
#include "editor/files/frmpackage.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "platform/dialogs.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "platform/tests/scriptedprovider.h"

namespace opstest {
namespace {

class QtApp : public ::testing::Environment {
 public:
  void SetUp() override { TestApp<QApplication>(); }
};
const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

const QStringList kSample = {
    "CMT    Conveyor start",
    "LD     X0",
    "OUT    Y0",
    "LD     X1",
    "MOV K123 D0",
    "END",
};

class Backup : public OpsTest {
 public:
  void SetUp() override {
    OpsTest::SetUp();
    if (HasFatalFailure()) return;
    ed->pkg = BackupPackageState{};
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("plc.PKG"));
  }
  // Puts the sample program with a nickname into the PLC, as a download
  // from another project would.
  void ProgramThePlc() {
    ed->doc.strFileState = QStringLiteral("New");
    ClearILLines(*ed);
    for (int i = 0; i < kSample.size(); ++i) ed->prog.strILLines[size_t(i)] = kSample[i];
    ConstructLadder(*ed, true);
    ASSERT_EQ(ed->construct.intConstructError, 0);
    ParseLadder(*ed);
    ASSERT_TRUE(ed->doc.blnParsingOK);
    SetCompNickname(*ed, QStringLiteral("X0"), QStringLiteral("Start"));
    ed->main.blnFlagCmtDL = true;
    boxes.Answers({msgbox::Yes});
    DownloadProgram(*ed, *port, St());
    ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
    boxes.boxes.clear();
    plcSteps = ed->prog.intProgSteps;
    plcWords = ed->prog.intProgWords;
    // The editor starts a new, empty project before the window opens.
    ed->doc.strFileState = QStringLiteral("New");
    ClearProgramWords(*ed);
    ed->prog.intProgSteps = 1;
    sim.ResetLog();
  }
  QByteArray ReadFile() {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Hold-area contents to find again: M2000 on and the last latched D
  // register of D7000 to D7511.
  void MarkHoldArea() {
    ASSERT_TRUE(sim.Poke(378, QByteArray::fromHex("a1a2")));
    ASSERT_TRUE(sim.Poke(22190, QByteArray::fromHex("b1b2")));
  }
  // Hold area, data bank, second port and calendar chosen, the password
  // "abc", the save dialog answered with path.
  void ChooseEverything(frmPackage& w) {
    w.chkHoldArea->click();
    w.chkDataBank->click();
    w.chkComExt->click();
    w.chkCalendar->click();
    w.txtPassword->setText(QStringLiteral("abc"));
    files.saveAnswers << path;
  }
  // The package file as the window wrote it from the PLC: every part
  // checked against the PLC's memory, field by field.
  void ExpectPackageOfThePlc() {
    const QByteArray file = ReadFile();
    ASSERT_FALSE(file.isEmpty());
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    binfile::Reader r(file);
    EXPECT_EQ(r.Int32(), 94980);  // 1.73.4
    EXPECT_EQ(r.Byte(), 0);
    EXPECT_EQ(r.Byte(), 8);
    EXPECT_EQ(r.Bytes(8), QByteArray("KelvoPLC"));
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_EQ(r.Int32(), kModelKY2);
    EXPECT_EQ(r.Int32(), 200);  // firmware of the PLC
    r.Int32();                  // required firmware
    EXPECT_EQ(r.Int16(), 0);    // upload lock off: no extra Long
    EXPECT_EQ(r.Int16(), 0);
    EXPECT_EQ(r.Int16(), -1);   // program
    EXPECT_EQ(r.Int16(), 0);    // initialise
    EXPECT_EQ(r.Int16(), 0);    // station 00
    EXPECT_EQ(r.Int16(), -1);   // password
    EXPECT_EQ(PkgPasswordFromPairs(r.Bytes(16)), QByteArray("abc     "));
    EXPECT_EQ(r.Int16(), 0);
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_EQ(r.Int16(), -1);   // calendar
    EXPECT_EQ(r.Int16(), -1);   // second port
    EXPECT_EQ(r.Bytes(14), QByteArray("11010000000000"));
    const int16_t steps = r.Int16();
    EXPECT_EQ(steps, ed->prog.intProgSteps);
    ASSERT_EQ(steps, plcSteps);
    for (int i = 0; i <= steps; ++i) ASSERT_EQ(r.Int16(), plcWords[size_t(i)]) << i;
    const int16_t units = r.Int16();
    EXPECT_EQ(units, ed->project.intFileRegUnits);
    r.Skip(units * (1000 + 125));
    EXPECT_EQ(r.Int16(), -1);   // hold area
    EXPECT_EQ(r.Int16(), 4);
    const int32_t ranges[4][2] = {{128, 892}, {5612, 5631}, {6144, 6879}, {21168, 23551}};
    QByteArray image(23552, '\0');
    for (const auto& range : ranges) {
      EXPECT_EQ(r.Int32(), range[0]);
      EXPECT_EQ(r.Int32(), range[1]);
      image.replace(range[0], range[1] - range[0] + 1, r.Bytes(range[1] - range[0] + 1));
    }
    // Every latched range the hold-area read covers holds the PLC's bytes.
    for (const HoldRange& h : HoldAreaRanges(*ed))
      EXPECT_EQ(image.mid(h.address, h.count), sim.Peek(h.address, h.count)) << h.name.toStdString();
    EXPECT_EQ(image.mid(378, 2), QByteArray::fromHex("a1a2"));
    EXPECT_EQ(image.mid(22190, 2), QByteArray::fromHex("b1b2"));
    EXPECT_EQ(r.Int16(), -1);   // data bank 0-100: pages 0 to 100, stored as 0 and 101
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_EQ(r.Int32(), 101);
    const QByteArray bank = r.Bytes(12928);
    EXPECT_EQ(bank.left(128), sim.BankPage(0));
    EXPECT_EQ(bank.mid(99 * 128, 128), sim.BankPage(99));
    EXPECT_EQ(bank.right(128), sim.BankPage(100));
    EXPECT_EQ(r.Int16(), -1);   // nicknames
    const int16_t count = r.Int16();
    EXPECT_EQ(count, ed->cnn.intCnnCount);
    EXPECT_GE(count, 1);
    const QByteArray cnn = r.Bytes(count * 18 + 2);
    EXPECT_TRUE(cnn.contains("Start"));
    EXPECT_EQ(r.Int16(), -1);   // net comments
    const int16_t length = r.Int16();
    EXPECT_GT(length, 2);
    EXPECT_TRUE(r.Bytes(length).contains("Conveyor start"));
    EXPECT_EQ(r.Int16(), 0);    // no module plan for KY2
    EXPECT_EQ(r.Remaining(), 0);
    EXPECT_FALSE(r.Ended());
  }
  // The window, its save dialog answered with path.
  std::unique_ptr<frmPackage> Open() {
    auto w = std::make_unique<frmPackage>(*ed);
    return w;
  }

  dialogs::ScriptedProvider files;
  QTemporaryDir dir;
  QString path;
  // The program the PLC holds.
  int16_t plcSteps = 0;
  std::vector<int16_t> plcWords;
};

TEST_F(Backup, LoadShowsWhatThePlcHasFitted) {
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("PLC Backup"));
  EXPECT_EQ(w->cmdOK->text(), QStringLiteral("&Backup"));
  EXPECT_EQ(w->chkProgram->text(), QStringLiteral("PLC Program"));
  EXPECT_EQ(w->lblPassword->text(), QStringLiteral("Password:"));
  EXPECT_TRUE(w->chkProgram->isChecked());
  EXPECT_TRUE(w->chkComments->isChecked());
  EXPECT_TRUE(w->chkNickname->isChecked());
  EXPECT_TRUE(w->chkCalendar->isEnabled());
  EXPECT_TRUE(w->chkDataBank->isEnabled());
  EXPECT_TRUE(w->chkComExt->isEnabled());
  EXPECT_EQ(w->txtDataBank->text(), QStringLiteral("0-100"));
  EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(ed->pkg.blnPackageOpen);
  EXPECT_EQ(ed->link.intPlcVersion_PLC, 200);
  w->cmdCancel->click();
  EXPECT_FALSE(ed->pkg.blnPackageOpen);
  EXPECT_FALSE(QFile::exists(path));
}

class BackupBareSim : public Backup {
 public:
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs = {QStringLiteral("--no-rtc"), QStringLiteral("--no-port2"), QStringLiteral("--no-databank")};
    return o;
  }
};

TEST_F(BackupBareSim, HardwareTheCpuLacksIsNotOffered) {
  auto w = Open();
  EXPECT_FALSE(w->chkCalendar->isEnabled());
  EXPECT_FALSE(w->chkDataBank->isEnabled());
  EXPECT_FALSE(w->txtDataBank->isEnabled());
  EXPECT_FALSE(w->chkComExt->isEnabled());
}

TEST_F(Backup, ProgramAndUploadLockRulesOfTheBoxes) {
  auto w = Open();
  EXPECT_TRUE(w->txtPassword->isEnabled());
  w->chkUnUpload->click();
  EXPECT_FALSE(w->txtPassword->isEnabled());
  EXPECT_FALSE(w->lblPassword->isEnabled());
  w->chkUnUpload->click();
  EXPECT_TRUE(w->txtPassword->isEnabled());
  w->chkProgram->click();
  EXPECT_FALSE(w->chkUnUpload->isEnabled());
  EXPECT_FALSE(w->txtPassword->isEnabled());
}

TEST_F(Backup, OnlyInitialiseChosenDoesNothing) {
  auto w = Open();
  w->chkProgram->click();
  w->chkInitPlc->click();
  files.saveAnswers << path;
  w->cmdOK->click();
  EXPECT_EQ(files.dialogsShown, 0);
  EXPECT_TRUE(w->isVisible() || !w->result());
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Backup, DataBankRangeThatDoesNotSplitIsRefused) {
  for (const char* text : {"100", "1-2-3", "50-10"}) {
    auto w = Open();
    w->txtDataBank->setText(QString::fromLatin1(text));
    files.saveAnswers << path;
    w->cmdOK->click();
    EXPECT_EQ(Boxes().last(), GetResText(kTextDataBankRangeWrong)) << text;
    EXPECT_EQ(files.dialogsShown, 0) << text;
  }
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Backup, CancelledSaveDialogStopsSilently) {
  auto w = Open();
  files.saveAnswers << std::nullopt;
  w->cmdOK->click();
  EXPECT_EQ(files.dialogsShown, 1);
  EXPECT_EQ(sim.Count(QStringLiteral("31")), 0) << "nothing uploaded";
  EXPECT_TRUE(Boxes().isEmpty());
}

// The whole package read from the PLC, field by field.
TEST_F(Backup, PackageFromThePlcByteForByte) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  MarkHoldArea();
  auto w = Open();
  ChooseEverything(*w);
  w->cmdOK->click();
  ASSERT_EQ(files.dialogsShown, 1);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(w->result(), QDialog::Accepted) << "the window closes once the package is written";
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_FALSE(ed->pkg.blnPackageOpen) << "the window unloads after the package";
  EXPECT_EQ(ed->doc.strFileState, QStringLiteral("UpLoad"));
  EXPECT_EQ(ed->plcSettings.strPlcPassword, QByteArray("abc     "));

  ExpectPackageOfThePlc();
  // The data bank was read page by page, the hold area with command 50.
  EXPECT_EQ(sim.Count(QStringLiteral("22")), 101);
  // The second port: once at the window's load, once more for the package.
  EXPECT_EQ(sim.Count(QStringLiteral("13")), 2);
}

// Every reply of the PLC held back until its next request: each first
// attempt times out, its reply comes with the retry, and the retry's own
// reply comes with the next request, where it is set aside. The package
// holds the PLC's data, never another sector's or page's.
TEST_F(Backup, LateRepliesNeverGoIntoThePackage) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  MarkHoldArea();
  for (int page = 0; page < 100; ++page) {
    QByteArray bytes;
    for (int i = 0; i < 128; ++i) bytes += char((page * 7 + i) & 0xFF);
    ASSERT_TRUE(sim.Ok("setbank " + QString::number(page) + " " + QString::fromLatin1(bytes.toHex())));
  }
  auto w = Open();
  ChooseEverything(*w);
  const auto quiet = QuietClock();
  ASSERT_TRUE(sim.Fault(QStringLiteral("late")));
  w->cmdOK->click();
  sim.ClearFaults();
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(w->result(), QDialog::Accepted) << "the window closes once the package is written";
  EXPECT_TRUE(QFile::exists(path));
  ExpectPackageOfThePlc();
}

TEST_F(Backup, UploadLockAddsOneLongAndLeavesThePasswordOut) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  w->txtPassword->setText(QStringLiteral("secret"));
  w->chkUnUpload->click();  // the password box is disabled, its text stays
  files.saveAnswers << path;
  w->cmdOK->click();
  const QByteArray file = ReadFile();
  ASSERT_FALSE(file.isEmpty());
  binfile::Reader r(file);
  r.Skip(34);
  EXPECT_EQ(r.Int16(), -1);  // upload lock
  EXPECT_EQ(r.Int16(), 0);
  EXPECT_EQ(r.Int32(), 0);   // the extra reserved Long
  EXPECT_EQ(r.Int16(), -1);  // program
  r.Skip(4);
  EXPECT_EQ(r.Int16(), 0) << "text left in the disabled password box is not stored";
  EXPECT_EQ(r.Int16(), -1);  // upload lock again
  EXPECT_FALSE(file.contains(QByteArray("secret")));
  EXPECT_NE(ed->plcSettings.strPlcPassword.left(6), QByteArray("secret"));
}

TEST_F(Backup, ProgramUncheckedStillUploadsButStoresNoProgram) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  w->chkProgram->click();
  w->chkHoldArea->click();
  files.saveAnswers << path;
  w->cmdOK->click();
  EXPECT_GT(sim.Count(QStringLiteral("31")), 0);
  const QByteArray file = ReadFile();
  ASSERT_FALSE(file.isEmpty());
  binfile::Reader r(file);
  r.Skip(34);
  EXPECT_EQ(r.Int16(), 0);  // upload lock
  r.Skip(2);
  EXPECT_EQ(r.Int16(), 0);  // program
  r.Skip(4);
  EXPECT_EQ(r.Int16(), 0);  // password
  r.Skip(2 + 8 + 2 + 2);
  EXPECT_EQ(r.Int16(), 0);  // steps
}

TEST_F(Backup, FailedHoldAreaReadStopsWithAMessage) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  w->chkHoldArea->click();
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:30 cmd=50 addr=6144-6879")));
  files.saveAnswers << path;
  w->cmdOK->click();
  EXPECT_TRUE(Boxes().contains(GetResText(kTextHoldAreaReadFailed))) << Boxes().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(ed->pkg.blnPackageOpen) << "the window stays open";
}

TEST_F(Backup, FailedSecondPortReadStopsWithAMessage) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  w->chkComExt->click();
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:29 cmd=13")));
  files.saveAnswers << path;
  w->cmdOK->click();
  EXPECT_TRUE(Boxes().contains(GetResText(kTextPort2ReadFailed))) << Boxes().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Backup, FailedDataBankReadLeavesTheDataBankOut) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  w->chkDataBank->click();
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:36 cmd=22 addr=50")));
  files.saveAnswers << path;
  w->cmdOK->click();
  const QByteArray file = ReadFile();
  ASSERT_FALSE(file.isEmpty());
  EXPECT_FALSE(ed->pkg.blnPkgDataBank);
  EXPECT_LT(file.size(), 12800);
}

TEST_F(Backup, FailedUploadWritesNothing) {
  ProgramThePlc();
  if (HasFatalFailure()) return;
  auto w = Open();
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=31")));
  files.saveAnswers << path;
  w->cmdOK->click();
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(ed->pkg.blnPackageOpen);
  EXPECT_NE(ed->doc.strFileState, QStringLiteral("UpLoad"));
}

}  // namespace
}  // namespace opstest
