/*
 * Checks how a runtime error becomes a message box and a record in Error.log, how errors in quick
 * succession lead to an offer to close, and how unsaved settings are reported. A test fills the
 * error fields of the Editor, raises an error and calls ReportError; a ScriptedSink created
 * beforehand catches the box, and the log is read back from a temporary folder. ErrWindowTick is
 * called by hand in place of the timer, so the error window runs down only as fast as a test makes
 * it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QObject>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/roles.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/workstate.h"
#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"

namespace {

// Plays the trace source and the main window. CloseMainPort counts its calls and then runs
// onPortClose, which lets the exit test leave a mark from within a process that is about to end.
struct FakeMain : TraceSink, MainWindowHost {
  QString trace;
  int portCloses = 0;
  QStringList other;
  QString GetTraceText() override { return trace; }
  void ShowErrorAndTrace(const QString& text) override { other << "ShowErrorAndTrace(" + text + ")"; }
  std::function<void()> onPortClose;
  void CloseMainPort() override {
    ++portCloses;
    if (onPortClose) onPortClose();
  }
  void LoadLadderWindowHidden(int16_t) override { other << "LoadLadderWindowHidden"; }
  void LayOutLadderScrollBars() override { other << "LayOutLadderScrollBars"; }
  void ApplyModelMenus(const ModelMenus&) override { other << "ApplyModelMenus"; }
};

class ErrorReporter : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(data_.isValid());
    SetProgramFolder(dir_.path());
    // On Linux QStandardPaths derives AppDataLocation from this variable, so a log that falls back
    // to the data folder lands in data_ and not among the user's own files.
    qputenv("XDG_DATA_HOME", data_.path().toUtf8());
    ed_ = std::make_unique<Editor>();
    ed_->roles.trace = &main_;
    ed_->roles.mainWindow = &main_;
    ed_->start.intOSPlatform = 2;
    ed_->start.sngOSVersion = 5.01f;
    ed_->start.intOSBuild = 2600;
    SetProgramVersion(2, 3, 45);
    // The current code page is Western on purpose: the Big5 labels expected in the log can then
    // not come from the current page.
    ansi::SetCurrent(ansi::CodePage::Western);
  }
  void TearDown() override {
    // Folder and version belong to the process, not to the Editor, so they are put back for the
    // tests that follow.
    SetProgramFolder(QString());
    SetProgramVersion(1, 0, 0);
  }
  // No line number is given, so the box shows the place without one and the log writes it with
  // ".0" at the end.
  void OpenRecentFileError() {
    ed_->err.strErrModule = "frmMain";
    ed_->err.strErrProc = "OpenRecentFile";
    RaiseRuntimeError(*ed_, 5, "Invalid procedure call or argument");
  }
  QByteArray LogBytes() const {
    QFile f(QDir(dir_.path()).filePath("Error.log"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_, data_;
  FakeMain main_;
  std::unique_ptr<Editor> ed_;
};

TEST_F(ErrorReporter, BoxTextOfAnOpenFailure) {
  msgbox::ScriptedSink sink;
  OpenRecentFileError();
  ReportError(*ed_, "C:\\work\\x.plc", "");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text,
            "ERROR 5: Invalid procedure call or argument\r\n"
            "Unpredictable Error! Close Software please.\r\n"
            "Ver 2.3.45\r\n"
            "frmMain.OpenRecentFile\r\n"
            "C:\\work\\x.plc\r\n"
            "(Error.Log)\r\n");
  EXPECT_EQ(sink.boxes[0].style, msgbox::Critical);
  EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn");
}

TEST_F(ErrorReporter, LineDetailAndMessage) {
  msgbox::ScriptedSink sink;
  ed_->err.strErrModule = "modComm";
  ed_->err.strErrProc = "blnCommunicate_OK";
  ed_->err.strErrDetail = "PortOpen=True ,InBufferCount=0";
  RaiseRuntimeError(*ed_, 8020, "Error reading comm device", "", 120);
  ReportError(*ed_, "", "Check the cable");
  ASSERT_EQ(sink.boxes.size(), 1);
  // The place ends in .120, the line number given to RaiseRuntimeError. The detail and the message
  // each get a line before the log line, while the empty first text adds none.
  EXPECT_EQ(sink.boxes[0].text,
            "ERROR 8020: Error reading comm device\r\n"
            "Unpredictable Error! Close Software please.\r\n"
            "Ver 2.3.45\r\n"
            "modComm.blnCommunicate_OK.120\r\n"
            "PortOpen=True ,InBufferCount=0\r\n"
            "Check the cable\r\n"
            "(Error.Log)\r\n");
  // The detail stays for a later, unrelated report until someone sets it.
  ed_->err.strErrModule.clear();
  RaiseRuntimeError(*ed_, 6, "Overflow");
  ReportError(*ed_, "", "");
  ASSERT_EQ(sink.boxes.size(), 2);
  // An empty module name leaves the place line blank but does not remove it.
  EXPECT_EQ(sink.boxes[1].text,
            "ERROR 6: Overflow\r\n"
            "Unpredictable Error! Close Software please.\r\n"
            "Ver 2.3.45\r\n"
            "\r\n"
            "PortOpen=True ,InBufferCount=0\r\n"
            "(Error.Log)\r\n");
}

TEST_F(ErrorReporter, LogRecordBytes) {
  clk::ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  msgbox::ScriptedSink sink;
  main_.trace = "12.5 [TX] 0003\r\n12.6 [RX] 06\r\n";
  OpenRecentFileError();
  ReportError(*ed_, "C:\\work\\x.plc", "note");

  auto big5 = [](const char16_t* s) { return ansi::Encode(QString::fromUtf16(s), ansi::CodePage::Traditional); };
  // The record repeats the box text as its parameter block, without the message and the
  // (Error.Log) line; the message follows under a label of its own.
  const QByteArray report =
      "ERROR 5: Invalid procedure call or argument\r\n"
      "Unpredictable Error! Close Software please.\r\n"
      "Ver 2.3.45\r\n"
      "frmMain.OpenRecentFile\r\n"
      "C:\\work\\x.plc\r\n";
  QByteArray expected = "12.5 [TX] 0003\r\n12.6 [RX] 06\r\n";
  expected += big5(u"時    間") + ": 2024/03/05 14:07:09\r\n";
  expected += big5(u"版    本") + ": 2.3.45\r\n";
  expected += big5(u"錯誤位置") + ": frmMain.OpenRecentFile.0\r\n";
  expected += big5(u"錯誤代碼") + ": 5\r\n";
  expected += big5(u"錯誤敘述") + ": Invalid procedure call or argument\r\n";
  expected += big5(u"參    數") + ": " + report + "\r\n";
  expected += big5(u"訊    息") + ": note\r\n";
  // The language id depends on the machine; compare the rest around it.
  const QByteArray log = LogBytes();
  const qsizetype osLine = log.indexOf(big5(u"作業系統"));
  ASSERT_GT(osLine, 0);
  EXPECT_EQ(log.left(osLine), expected);
  const QByteArray tail = log.mid(osLine);
  EXPECT_TRUE(tail.startsWith(big5(u"作業系統") + ": 2, 5.01, 2600, H")) << tail.constData();
  EXPECT_TRUE(tail.endsWith("\r\n" + QByteArray(80, '=') + "\r\n\r\n"));
  // The three line ends are those of the system line, of the 80 equals signs and of the blank
  // line, so nothing else stands between or after them.
  EXPECT_EQ(tail.count('\n'), 3);

  // The labels are the Big5 bytes: eight bytes, a colon and a blank.
  EXPECT_EQ(big5(u"時    間"), QByteArray("\xAE\xC9    \xB6\xA1"));
  EXPECT_EQ(big5(u"錯誤位置"), QByteArray("\xBF\xF9\xBB\x7E\xA6\xEC\xB8\x6D"));

  // A second report appends.
  ReportError(*ed_, "", "");
  EXPECT_EQ(LogBytes().count(QByteArray(80, '=')), 2);
  EXPECT_TRUE(LogBytes().startsWith(log));
}

TEST_F(ErrorReporter, ThreeReportsWithinTheWindowOfferToClose) {
  msgbox::ScriptedSink sink;
  sink.Answers({msgbox::OK, msgbox::OK, msgbox::No});
  OpenRecentFileError();
  // The reports fall at ticks 0, 20 and 40, all inside the 100 ticks the window lasts, so the
  // third raises the count to three and its box gets Yes and No.
  for (int i = 0; i < 3; ++i) {
    ReportError(*ed_, "", "");
    for (int t = 0; t < 20; ++t) ErrWindowTick(*ed_);  // two seconds apart
  }
  ASSERT_EQ(sink.boxes.size(), 3);
  EXPECT_EQ(sink.boxes[0].style, msgbox::Critical);
  EXPECT_EQ(sink.boxes[1].style, msgbox::Critical);
  EXPECT_EQ(sink.boxes[2].style, msgbox::Critical | msgbox::YesNo);
  EXPECT_TRUE(sink.boxes[2].text.endsWith("(Error.Log)\r\n\r\nDo you want to Close the Application!\r\n"));
  // No: the program goes on, the port stays open.
  EXPECT_EQ(main_.portCloses, 0);
  EXPECT_TRUE(sink.errors.isEmpty());

  // The fourth, still in the window, asks again; Yes closes the port and
  // ends the program at once, with exit code 0 (nothing after the report
  // runs).
  sink.Answer(msgbox::Yes);
  // EXPECT_EXIT runs its block in a child process, whose change to portCloses is not seen here;
  // the text on stderr is what proves that the port was closed.
  main_.onPortClose = [] { std::fputs("port closed\n", stderr); };
  EXPECT_EXIT(
      {
        ReportError(*ed_, "", "");
        std::fputs("went on\n", stderr);
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "port closed");
}

TEST_F(ErrorReporter, ReportsFarApartEachShowOk) {
  msgbox::ScriptedSink sink;
  OpenRecentFileError();
  for (int i = 0; i < 3; ++i) {
    ReportError(*ed_, "", "");
    EXPECT_EQ(ed_->err.intErrCount, 1);
    EXPECT_EQ(ed_->err.intErrTicks, 100);
    // 120 ticks exceed the window of 100, so the count falls back to 0 and the next report is a
    // first one again. The 20 extra ticks do not push the counter below 0.
    for (int t = 0; t < 120; ++t) ErrWindowTick(*ed_);  // twelve seconds
    EXPECT_EQ(ed_->err.intErrCount, 0);
    EXPECT_EQ(ed_->err.intErrTicks, 0);
  }
  ASSERT_EQ(sink.boxes.size(), 3);
  for (const auto& b : sink.boxes) EXPECT_EQ(b.style, msgbox::Critical);
}

TEST_F(ErrorReporter, ErrorWindowForgetsAfterExactly100Ticks) {
  msgbox::ScriptedSink sink;
  OpenRecentFileError();
  ReportError(*ed_, "", "");
  ReportError(*ed_, "", "");
  // After 99 ticks both reports still count; the 100th clears them, and one more leaves the
  // counter at 0.
  for (int t = 0; t < 99; ++t) ErrWindowTick(*ed_);
  EXPECT_EQ(ed_->err.intErrCount, 2);
  ErrWindowTick(*ed_);
  EXPECT_EQ(ed_->err.intErrCount, 0);
  ErrWindowTick(*ed_);
  EXPECT_EQ(ed_->err.intErrTicks, 0);
}

TEST_F(ErrorReporter, FirstReportCreatesTheLogStartingWithTheTrace) {
  msgbox::ScriptedSink sink;
  main_.trace = "1.0 [TX] 0003\r\n";
  ASSERT_FALSE(QFile::exists(QDir(dir_.path()).filePath("Error.log")));
  OpenRecentFileError();
  ReportError(*ed_, "", "");
  EXPECT_TRUE(LogBytes().startsWith("1.0 [TX] 0003\r\n"));
}

TEST_F(ErrorReporter, LogGoesToTheDataFolderWhenTheProgramFolderCannotBeWritten) {
  msgbox::ScriptedSink sink;
  // A plain file where a folder is needed makes "file/sub" impossible to create or write. Unlike a
  // read-only folder, this also holds when the tests run as a user whom permissions do not stop.
  QFile blocker(QDir(dir_.path()).filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SetProgramFolder(QDir(dir_.path()).filePath("file/sub"));
  OpenRecentFileError();
  ReportError(*ed_, "", "");
  const QString path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("Error.log");
  EXPECT_TRUE(path.startsWith(data_.path())) << path.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().endsWith(QByteArray(80, '=') + "\r\n\r\n"));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(sink.boxes[0].text.endsWith("(Error.Log)\r\n"));
}

TEST_F(ErrorReporter, UnwritableLogShowsTheReportWithoutLogging) {
  msgbox::ScriptedSink sink;
  QFile blocker(QDir(dir_.path()).filePath("file"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SetProgramFolder(QDir(dir_.path()).filePath("file/sub"));
  // The fallback folder is blocked in the same way, so neither place can take the log.
  qputenv("XDG_DATA_HOME", QDir(dir_.path()).filePath("file/data").toUtf8());
  OpenRecentFileError();
  ReportError(*ed_, "C:\\x.plc", "");
  // One box, one count: the failed write did not report itself.
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(ed_->err.intErrCount, 1);
  // The closing (Error.Log) line is absent because no log was written.
  EXPECT_EQ(sink.boxes[0].text,
            "ERROR 5: Invalid procedure call or argument\r\n"
            "Unpredictable Error! Close Software please.\r\n"
            "Ver 2.3.45\r\n"
            "frmMain.OpenRecentFile\r\n"
            "C:\\x.plc\r\n");
  qputenv("XDG_DATA_HOME", data_.path().toUtf8());
}

TEST_F(ErrorReporter, ShowMessageTitles) {
  msgbox::ScriptedSink sink;
  sink.Answer(msgbox::No);
  // An empty title stands for the program's title, and the scripted answer comes back as the
  // result.
  EXPECT_EQ(ShowMessage("Save?", msgbox::YesNo, ""), msgbox::No);
  EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn");
  ShowMessage("x", 0, "Own title");
  EXPECT_EQ(sink.boxes[1].title, "Own title");
}

// Settings that cannot be saved are said with the reason: what the user
// chose at each write, what the program keeps by itself once a run and
// only when nothing said it before, and never while the program closes.
TEST_F(ErrorReporter, UnsavedSettingsAreSaidEachTimeTheUserChoseThemAndOnceARunOtherwise) {
  SetTextLanguage(texts::Language::English);
  constexpr SettingsWrite kChosen = SettingsWrite::Chosen, kOwn = SettingsWrite::Own;
  // Write i fails with the reason "r" plus i, so the list shows which writes spoke. In the third
  // case write 1 stays silent because the choice before it was already said; in the last, closing
  // silences the program's own write 0 but not the choice, write 1.
  const struct {
    const char* what;
    std::vector<SettingsWrite> writes;  // each fails with reason "r" and its place
    bool quitting;
    QStringList said;
  } cases[] = {
      {"two choices", {kChosen, kChosen}, false, {"r0", "r1"}},
      {"the program's own twice", {kOwn, kOwn}, false, {"r0"}},
      {"a choice, then the program's own", {kChosen, kOwn, kChosen}, false, {"r0", "r2"}},
      {"the program's own, then a choice", {kOwn, kChosen, kOwn}, false, {"r0", "r1"}},
      {"while the program closes", {kOwn, kChosen}, true, {"r1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // What was already said is remembered in the Editor, so a new one makes each case a new run.
    // With a shared Editor the second case would stay silent after the first.
    Editor ed;
    if (c.quitting) ed.work.strWork_Now = QStringLiteral("MainQuit");
    msgbox::ScriptedSink sink;
    for (size_t i = 0; i < c.writes.size(); ++i)
      SayUnsavedSettings(ed, QStringLiteral("r%1").arg(i), nullptr, c.writes[i]);
    QStringList said;
    for (const msgbox::Request& r : sink.boxes) {
      EXPECT_EQ(r.style, msgbox::Exclamation);
      EXPECT_EQ(r.title, ProgramTitle());
      said << r.text;
    }
    QStringList expected;
    for (const QString& why : c.said) expected << QStringLiteral("The settings cannot be saved: ") + why;
    EXPECT_EQ(said, expected);
  }
  // Over the window named, else the one of an enclosing scope.
  Editor ed;
  // Both calls below leave the kind of write to its default and both boxes appear, so the default
  // counts as the user's choice: a second write of the program's own would be silent.
  msgbox::ScriptedSink sink;
  QObject dialog, window;
  SayUnsavedSettings(ed, QStringLiteral("x"), &dialog);
  {
    const msgbox::OwnerScope over(&window);
    SayUnsavedSettings(ed, QStringLiteral("y"));
  }
  ASSERT_EQ(sink.boxes.size(), 2);
  EXPECT_EQ(sink.boxes[0].owner, &dialog);
  EXPECT_EQ(sink.boxes[1].owner, &window);
}

}  // namespace
