// The PLC information lines for the simulated PLC, the window's poll and its
// delayed close, the station-number dialogs (decimal shown, two hex digits
// kept, 6129 outside 0..255), the first port's number through commands 15
// and 16, the third area's code with Enter, and the link-table function
// index.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "editor/files/plcsettingsstate.h"
#include "editor/core/linkstate.h"
#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/frmplcinfo.h"
#include "editor/comm/frmsetting_stno.h"
#include "editor/comm/plcinfo.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/restext.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/programfonts.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"

namespace opstest {
namespace {

// Widgets need a QApplication, so this environment creates it before the first test runs.
class QtApp : public ::testing::Environment {
 public:
  void SetUp() override { TestApp<QApplication>(); }
};
// Registered while the program's static objects are built, which is before the tests start;
// googletest takes ownership of the environment and deletes it.
const auto* const kQtApp = ::testing::AddGlobalTestEnvironment(new QtApp);

TEST(PlcInfoModel, TwoDigitsAndVersion) {
  EXPECT_EQ(TwoDigits(7), QStringLiteral("07"));
  EXPECT_EQ(TwoDigits(0), QStringLiteral("00"));
  EXPECT_EQ(TwoDigits(59), QStringLiteral("59"));
  EXPECT_EQ(PlcVersionText(105), QStringLiteral("V1.05"));
  EXPECT_EQ(PlcVersionText(120), QStringLiteral("V1.2"));
  EXPECT_EQ(PlcVersionText(200), QStringLiteral("V2"));
}

// StationIndex turns the kept hex text into the decimal number, with 0 for text that is not hex.
// StationFromText goes the other way and reads the digits at the start of the text: "12abc" is 12
// and gives "0C", while "abc" has none, counts as 0 and is accepted as "00". Outside 0 to 255 it
// returns false, and the hex text is then not checked.
TEST(StationModel, DecimalShownHexKept) {
  EXPECT_EQ(StationIndex(QStringLiteral("0A")), 10);
  EXPECT_EQ(StationIndex(QStringLiteral("FF")), 255);
  EXPECT_EQ(StationIndex(QStringLiteral("zz")), 0);
  const struct {
    const char* text;
    bool ok;
    const char* hex;
  } cases[] = {{"255", true, "FF"}, {"10", true, "0A"}, {"0", true, "00"},  {"abc", true, "00"},
               {"300", false, ""},  {"256", false, ""}, {"-1", false, ""}, {"12abc", true, "0C"}};
  for (const auto& c : cases) {
    QString hex;
    EXPECT_EQ(StationFromText(QString::fromLatin1(c.text), hex), c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(hex, QString::fromLatin1(c.hex)) << c.text; }
  }
}

TEST(Code3rdModel, EightDigits) {
  EXPECT_TRUE(IsCode3rd(QStringLiteral("12345678")));
  EXPECT_FALSE(IsCode3rd(QStringLiteral("1234567")));
  EXPECT_FALSE(IsCode3rd(QStringLiteral("1234567a")));
  EXPECT_FALSE(IsCode3rd(QStringLiteral("123456789")));
}

// Each row holds the two arguments and the expected index. 0 is the index of the pair 1, 4 and
// also the answer for pairs without an entry, such as 2, 1 or 4, 4, so a result of 0 does not tell
// the two apart.
TEST(CommDataKindModel, FunctionIndexOfARow) {
  const int16_t cases[][3] = {{1, 0, 5}, {1, 1, 3}, {1, 3, 4}, {1, 4, 0}, {2, 0, 6}, {2, 4, 1}, {2, 1, 0},
                              {3, 0, 7}, {3, 4, 2}, {3, 3, 0}, {0, 0, 0}, {4, 4, 0}, {-1, 4, 0}};
  for (const auto& c : cases) EXPECT_EQ(CommDataKind(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

class PlcInfo : public OpsTest {
 public:
  // Hands the member extra to the simulator as its command line. The simulator has to be started
  // after the constructors have run, since a derived fixture replaces extra in its own
  // constructor.
  plcsim::Fixture::Options SimOptions() override {
    plcsim::Fixture::Options o;
    o.extraArgs = extra;
    return o;
  }
  // The text must end with a line break, so the split leaves one empty entry at the end; it is
  // removed to make the size the number of lines.
  QStringList Lines() {
    const QString text = PlcInfoText(*ed);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.removeLast();
    return l;
  }
  QStringList extra = {QStringLiteral("--version"), QStringLiteral("105"), QStringLiteral("--model"),
                       QStringLiteral("22"), QStringLiteral("--mem-code"), QStringLiteral("8")};
};

// The lines are built from what the two reads left in the editor, so both reads come first. The
// fixture's options show up here: version 105 as V1.05, model 22 as KY1 Series, memory code 8 as
// 8192 steps.
TEST_F(PlcInfo, NineLinesOfTheSimulatedPlc) {
  ReadPlcInfo(*ed, *port, St());
  ASSERT_TRUE(ed->comm.ops.blnPlcInfoOK);
  ReadPlcInfo2(*ed, *port, St());
  ASSERT_TRUE(ed->comm.ops.blnPlcInfo2OK);
  const QStringList l = Lines();
  ASSERT_EQ(l.size(), 9);
  EXPECT_EQ(l[0], QStringLiteral("PLC Type: KY1 Series"));
  EXPECT_EQ(l[1], QStringLiteral("Version: V1.05"));
  EXPECT_EQ(l[2], QStringLiteral("Program Size: 8192 Steps"));
  EXPECT_EQ(l[3], QStringLiteral("2nd COM Port : RS-232, ") + Port2AppName("1"));
  EXPECT_TRUE(l[4].startsWith(QStringLiteral("Real Time Clock : ")));
  // The time itself changes from run to run, so only the length of the line is checked.
  EXPECT_EQ(l[4].size(), QStringLiteral("Real Time Clock : hh:mm:ss").size());
  EXPECT_EQ(l[5], QStringLiteral("Memory Pack: No"));
  EXPECT_EQ(l[6], QStringLiteral("Data Bank: Yes"));
  EXPECT_EQ(l[7], QStringLiteral("PLC Status: Stop"));
  EXPECT_EQ(l[8], QStringLiteral("Scan Time: 0mS, Min. 0mS, Max. 0mS"));
  sim.Set(QStringLiteral("running"), QStringLiteral("1"));
  // PlcInfoText asks the PLC for nothing; the new running state shows only after the reads are
  // done again.
  ReadPlcInfo(*ed, *port, St());
  ReadPlcInfo2(*ed, *port, St());
  EXPECT_EQ(Lines()[7], QStringLiteral("PLC Status: Running"));
  EXPECT_EQ(Lines()[8], QStringLiteral("Scan Time: 2mS, Min. 1mS, Max. 3mS"));
}

class PlcInfoBare : public PlcInfo {
 public:
  // Replaces the whole option list, so the version and model are the simulator's defaults, which
  // the test sees as V2 and KY2 Series.
  PlcInfoBare() { extra = {QStringLiteral("--no-rtc"), QStringLiteral("--no-port2"), QStringLiteral("--mempack")}; }
};

TEST_F(PlcInfoBare, NoSecondPortAndNoClock) {
  ReadPlcInfo(*ed, *port, St());
  // Cleared after the first read so that the count of command 20 covers ReadPlcInfo2 alone.
  sim.ResetLog();
  ReadPlcInfo2(*ed, *port, St());
  EXPECT_EQ(sim.Count(QStringLiteral("20")), 0) << "no clock read without a clock";
  const QStringList l = Lines();
  EXPECT_EQ(l[0], QStringLiteral("PLC Type: KY2 Series"));
  EXPECT_EQ(l[1], QStringLiteral("Version: V2"));
  EXPECT_EQ(l[3], QStringLiteral("2nd COM Port : No"));
  EXPECT_EQ(l[4], QStringLiteral("Real Time Clock : No"));
  EXPECT_EQ(l[5], QStringLiteral("Memory Pack: Yes"));
}

// The timer handlers are called directly, so the test does not wait for the 500 ms poll or the
// 2000 ms close. The order is what matters: Esc only notes the wish to close, the next poll still
// asks the PLC once, then stops Timer1 and starts tmClose, and tmClose closes the window and
// clears blnPlcInfoOpen.
TEST_F(PlcInfo, WindowPollsAndClosesAfterOneMorePoll) {
  ReadPlcInfo(*ed, *port, St());
  frmPlcInfo w(*ed);
  EXPECT_TRUE(ed->main.blnPlcInfoOpen);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("PLC Information"));
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_EQ(w.Timer1->interval(), 500);
  w.show();
  w.Timer1_Timer();
  EXPECT_TRUE(w.txtInfo->toPlainText().contains(QStringLiteral("Version: V1.05")));
  EXPECT_TRUE(w.txtInfo->isReadOnly());
  // Esc while polling: refused once; the close waits for the next poll.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Timer1->isActive());
  EXPECT_FALSE(w.tmClose->isActive());
  sim.ResetLog();
  w.Timer1_Timer();  // one more poll and refresh
  EXPECT_EQ(sim.Count(QStringLiteral("50")), 1);
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_TRUE(w.tmClose->isActive());
  EXPECT_EQ(w.tmClose->interval(), 2000);
  w.tmClose_Timer();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(ed->main.blnPlcInfoOpen);
}

// The window in each language, in the fonts the program draws it with:
// each of the nine lines whole, on one line, inside the text box, with
// nothing to scroll to.
TEST_F(PlcInfo, EveryLineIsWholeInEachLanguage) {
  // The widths below mean something only in the fonts the program uses; with substitutes a line
  // could fit or wrap differently.
  ASSERT_TRUE(UseProgramFonts(*ed)) << "the interface fonts are not installed";
  for (const texts::Language language :
       {texts::Language::English, texts::Language::TraditionalChinese, texts::Language::SimplifiedChinese}) {
    SetTextLanguage(language);
    SCOPED_TRACE(GetResText(kTextScanTime).toStdString());
    ReadPlcInfo(*ed, *port, St());
    frmPlcInfo w(*ed);
    w.show();
    w.Timer1_Timer();
    // Lets the pending show and layout events run, so that the cursor rectangles are taken from
    // the final layout.
    QApplication::processEvents();
    const QTextDocument* doc = w.txtInfo->document();
    const QWidget* box = w.txtInfo->viewport();
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b.text().isEmpty()) continue;
      lines << b.text();
      // One cursor stands at the start of the line and one at its end. If the line had wrapped,
      // the end would lie on a lower row and the two tops would differ.
      QTextCursor from(b), to(b);
      to.movePosition(QTextCursor::EndOfBlock);
      const QRect first = w.txtInfo->cursorRect(from), last = w.txtInfo->cursorRect(to);
      EXPECT_EQ(first.top(), last.top()) << b.text().toStdString();  // one line
      EXPECT_GE(first.top(), 0) << b.text().toStdString();
      EXPECT_LT(last.bottom(), box->height()) << b.text().toStdString();
      EXPECT_LT(last.right(), box->width()) << b.text().toStdString();
    }
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[8].startsWith(GetResText(kTextScanTime)));
    // A maximum of 0 means the scroll bar has no range, so all the text is visible at once.
    EXPECT_EQ(w.txtInfo->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(w.txtInfo->horizontalScrollBar()->maximum(), 0);
    w.Timer1->stop();
  }
  // The language is shared by the whole program, and the other tests expect English texts.
  SetTextLanguage(texts::Language::English);
}

// A failed poll stops Timer1 itself. Esc is put off only while Timer1 runs, so here the window
// closes at once, without a last poll and without tmClose.
TEST_F(PlcInfo, FailedPollStopsPollingAndEscClosesAtOnce) {
  ReadPlcInfo(*ed, *port, St());
  frmPlcInfo w(*ed);
  w.show();
  w.Timer1_Timer();
  const QString shown = w.txtInfo->toPlainText();
  ed->link.blnCommLost = true;  // the link broke
  w.Timer1_Timer();
  EXPECT_FALSE(w.Timer1->isActive());
  EXPECT_EQ(w.txtInfo->toPlainText(), shown) << "the text keeps its last contents";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(ed->main.blnPlcInfoOpen);
}

TEST_F(PlcInfo, NothingSentWhileTheProgramHasNoFocus) {
  ReadPlcInfo(*ed, *port, St());
  frmPlcInfo w(*ed);
  bool lost = true;
  // The hook stands in for the real focus check and reads lost by reference, so the test can
  // switch it later. A skipped poll leaves the timer running, and the next tick polls again.
  w.lostFocus = [&] { return lost; };
  sim.ResetLog();
  w.Timer1_Timer();
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_TRUE(w.txtInfo->toPlainText().isEmpty());
  EXPECT_TRUE(w.Timer1->isActive());
  lost = false;
  w.Timer1_Timer();
  EXPECT_FALSE(w.txtInfo->toPlainText().isEmpty());
}

// ShowPlcInfo leaves the reading to the callback it is given and opens the window only if the read
// succeeded. The first callback reads nothing, which counts as a failed read.
TEST_F(PlcInfo, MenuOpensAfterARead_AndClosesAnOpenWindow) {
  // A failed read opens nothing.
  int runs = 0;
  ShowPlcInfo(*ed, nullptr, [&](const QString& op) { ++runs; EXPECT_EQ(op, QStringLiteral("PlcInfo")); }, {});
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ed->main.blnPlcInfoOpen);
  // A good read shows the window modally; the command again closes it.
  // Once the window shows, the command again.
  bool seenOpen = false;
  // The good ShowPlcInfo call blocks while its window is open, so the second command has to come
  // from a timer inside the window's event loop. It is started before that call and stops itself
  // once the window is there, so the command is given once.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!qobject_cast<frmPlcInfo*>(QApplication::activeModalWidget())) return;
    poll.stop();
    seenOpen = ed->main.blnPlcInfoOpen;
    ShowPlcInfo(*ed, nullptr, [&](const QString&) { ++runs; }, {});  // closes, reads nothing
  });
  poll.start();
  // Closes the window after 10 seconds if the second command did not, so that a failure ends the
  // test instead of blocking it.
  QTimer::singleShot(10000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  ShowPlcInfo(*ed, nullptr, [&](const QString&) { ++runs; ReadPlcInfo(*ed, *port, St()); }, {});
  EXPECT_TRUE(seenOpen);
  // One run from the failed read and one from the good one; a second command that read again would
  // make it 3.
  EXPECT_EQ(runs, 2) << "the second command did not read again";
  EXPECT_FALSE(ed->main.blnPlcInfoOpen);
}

// --- Station numbers ---

class Station : public PlcInfo {};

TEST_F(Station, EditorStationShownInDecimalKeptInHex) {
  ed->link.strStNo = QStringLiteral("0A");
  {
    // The list holds 0 to 255, so the index is the station number: "0A" is shown as 10, and index
    // 255 is kept as "FF".
    frmSetting_StNo_Zt w(*ed);
    EXPECT_EQ(w.windowTitle(), GetResText(kTextStationNumberAssignment));
    EXPECT_EQ(w.lblStNo->text(), GetResText(kTextBrenvistakornStationNumber));
    EXPECT_EQ(w.cboStNo->count(), 256);
    EXPECT_EQ(w.cboStNo->currentText(), QStringLiteral("10"));
    w.cboStNo->setCurrentIndex(255);
    w.cmdOK->click();
    EXPECT_EQ(ed->link.strStNo, QStringLiteral("FF"));
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  {
    // A number out of range brings the message, leaves the window open and keeps "FF". The same
    // window then accepts "abc", which counts as 0.
    frmSetting_StNo_Zt w(*ed);
    w.show();
    w.cboStNo->setEditText(QStringLiteral("300"));
    w.cmdOK->click();
    EXPECT_EQ(Boxes().last(), GetResText(kTextLegalStationNumber));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ed->link.strStNo, QStringLiteral("FF"));
    w.cboStNo->setEditText(QStringLiteral("abc"));
    w.cmdOK->click();
    EXPECT_EQ(ed->link.strStNo, QStringLiteral("00"));
  }
  {
    frmSetting_StNo_Zt w(*ed);
    w.cboStNo->setCurrentIndex(7);
    w.cmdCancel->click();
    EXPECT_EQ(ed->link.strStNo, QStringLiteral("00"));
  }
}

TEST_F(Station, FirstPortReadThenWritten) {
  QStringList ops;
  // Has to exist before SetupCP1Station is called, because that call does not return until the
  // dialog is closed; the handler works the dialog from inside and shown counts how often it ran.
  AtModal<frmSetting_StNo_CP1> user([&](frmSetting_StNo_CP1& w) {
    EXPECT_EQ(w.windowTitle(), GetResText(kTextCp1StationSetup));
    EXPECT_EQ(w.chkUpdate->text(), GetResText(kTextUpdateStationNumberToo));
    EXPECT_EQ(w.cboStNo->currentText(), QStringLiteral("0")) << "as read with 15";
    w.cboStNo->setCurrentIndex(5);
    w.cmdOK->click();
  });
  SetupCP1Station(*ed, nullptr, [&](const QString& op) { ops << op; });
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(ops, QStringList({QString()}));
  // Command 15 reads the number for the dialog and 16 writes the chosen one. The handler leaves
  // the check box alone, and the editor's own number is not changed.
  EXPECT_EQ(Codes(), QStringList({"15", "16"}));
  EXPECT_EQ(ed->comm.strCP1StNo, QByteArray("05"));
  EXPECT_EQ(ed->link.strStNo, QStringLiteral("00")) << "the editor's own number stays";
  // The PLC answers as station 05 now.
  EXPECT_TRUE(blnCommunicate_OK(*ed, *port, QStringLiteral("05"), QStringLiteral("03")));
}

TEST_F(Station, CancelSendsNoCommand16) {
  AtModal<frmSetting_StNo_CP1> user([](frmSetting_StNo_CP1& w) { w.cmdCancel->click(); });
  SetupCP1Station(*ed, nullptr, [](const QString&) {});
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(Codes(), QStringList({"15"}));
}

// The chosen number waits in strCP1StNoNew and reaches strCP1StNo only when the PLC has accepted
// command 16. After a refusal the two differ: "09" asked for, "00" still in force.
TEST_F(Station, RefusedNumberIsNotStored) {
  ASSERT_TRUE(sim.Fault(QStringLiteral("error:30 cmd=16")));
  boxes.Answers({msgbox::OK, msgbox::OK, msgbox::OK});
  AtModal<frmSetting_StNo_CP1> user([](frmSetting_StNo_CP1& w) {
    w.cboStNo->setCurrentIndex(9);
    w.cmdOK->click();
  });
  SetupCP1Station(*ed, nullptr, [](const QString&) {});
  EXPECT_EQ(user.shown, 1);
  EXPECT_EQ(ed->comm.strCP1StNoNew, QByteArray("09"));
  EXPECT_EQ(ed->comm.strCP1StNo, QByteArray("00")) << "the PLC refused 16: the old number stays";
}

// Without an answer to command 15 there is no number to show, so the dialog is not opened at all.
TEST_F(Station, FailedReadShowsNoDialog) {
  ASSERT_TRUE(sim.Fault(QStringLiteral("silent cmd=15")));
  SteppingClock stepping(100);
  boxes.Answers({msgbox::OK, msgbox::OK, msgbox::OK});
  AtModal<frmSetting_StNo_CP1> user;
  SetupCP1Station(*ed, nullptr, [](const QString&) {});
  EXPECT_EQ(user.shown, 0);
}

// --- The third area's code ---

TEST_F(Station, CodeWindowTakesEightDigitsWithEnter) {
  int runs = 0;
  frmPassword3rd w(*ed, [&] { ++runs; });
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Password"));
  w.show();
  QTest::keyClicks(w.Text1, QStringLiteral("1234567"));
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_TRUE(w.isVisible());
  // Now eight characters, but the last is not a digit, so Enter is refused again.
  QTest::keyClicks(w.Text1, QStringLiteral("x"));
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(runs, 0);
  w.Text1->clear();
  QTest::keyClicks(w.Text1, QStringLiteral("87654321"));
  QTest::keyClick(w.Text1, Qt::Key_A);  // a ninth character is kept out by nothing: refused
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_EQ(runs, 0);
  // Back to the eight digits; only now does Enter store the code, run the callback and close the
  // window.
  QTest::keyClick(w.Text1, Qt::Key_Backspace);
  QTest::keyClick(w.Text1, Qt::Key_Return);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(ed->comm.strCode3rd, QByteArray("87654321"));
}

}  // namespace
}  // namespace opstest
