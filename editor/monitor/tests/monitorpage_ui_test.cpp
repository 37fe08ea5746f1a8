// The monitor page window in the running main window, offscreen, against
// the simulated PLC on a pseudo-terminal: opened from the Tool menu, device
// entry typed on the grid, its own polling, PLC run and stop, tabs, value
// writes, the .MP file and the close question.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/monitor/pagetabstrip.h"
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/frmmonitorpage.h"
#include "editor/monitor/monitorpage.h"
#include "platform/dialogs.h"
#include "platform/filesave.h"
#include "platform/serialport.h"
#include "platform/tests/fulldisk.h"
#include "platform/twips.h"
#include "platform/tests/leftovers.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "tools/plcsim/fixture.h"

namespace {

class MonitorPageUi : public MainFixture<> {
 protected:
  static constexpr int kCom = 11;
  void SetUp() override {
    MainFixture<>::SetUp();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed_->link.intCommPort = kCom;
    main_->show();
    Click("mnuMonitorPage");
    page = PageWindow();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    UserAtPage();
  }
  // The user works in the page window (it has the keys), or turns to
  // another program (no window of this one has them).
  void UserAtPage() {
    QApplication::setActiveWindow(page->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window()));
  }
  static void UserInAnotherProgram() {
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
  }
  // The monitor page as the user finds it: the main window's window of
  // that name, while it is loaded.
  frmMonitorPage* PageWindow() const { return main_->findChild<frmMonitorPage*>(QStringLiteral("frmMonitorPage")); }
  void TearDown() override {
    if (page) {
      page->Pages().blnPageChanged = false;
      page->close();
    }
    MainFixture<>::TearDown();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  // Types a device text over the Number cell at grid row g (1..25), column c.
  void TypeDevice(int g, int c, const QString& text) {
    page->MSFlexGrid1->setCurrentCell(g - 1, c);
    Key(page->MSFlexGrid1, text[0].unicode(), text.left(1));
    ASSERT_TRUE(page->txtCompNum->isVisible());
    for (int i = 1; i < text.size(); ++i) Key(page->txtCompNum, text[i].unicode(), text.mid(i, 1));
    Key(page->txtCompNum, Qt::Key_Return);
  }
  QString Cell(int g, int c) { return page->MSFlexGrid1->item(g - 1, c)->text(); }
  bool On(const char* n) { return page->Action(QString::fromLatin1(n))->isEnabled(); }

  plcsim::Fixture sim;
  dialogs::ScriptedProvider files;
  frmMonitorPage* page = nullptr;
};

TEST_F(MonitorPageUi, TypedDevicesArePolledAndStopped) {
  TypeDevice(1, 0, QStringLiteral("D100"));
  TypeDevice(2, 0, QStringLiteral("x0-x3"));
  EXPECT_EQ(Cell(1, 0), "D100");
  EXPECT_EQ(Cell(2, 0), "X0");
  EXPECT_EQ(Cell(5, 0), "X3");
  EXPECT_TRUE(page->Pages().blnPageChanged);
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("04D2")));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("02")));
  ASSERT_TRUE(sim.Set("running", "1"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(ed_->monitorRun.blnMonitorPageRun);
  EXPECT_TRUE(page->txtStatus->isVisibleTo(page));
  EXPECT_FALSE(On("mnuMonitorStart"));
  EXPECT_TRUE(On("mnuMonitorStop"));
  EXPECT_FALSE(On("mnuPlcRun"));  // the PLC runs
  EXPECT_TRUE(On("mnuPlcStop"));
  EXPECT_EQ(Cell(1, 2), "1234");
  EXPECT_EQ(Cell(3, 2), "1");  // X1
  // The next poll shows what the PLC holds then.
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("FFFF")));
  page->Timer1_Timer();
  EXPECT_EQ(Cell(1, 2), "-1");
  // Without the focus nothing is read.
  UserInAnotherProgram();
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0001")));
  ASSERT_TRUE(sim.ResetLog());
  page->Timer1_Timer();
  EXPECT_EQ(sim.Count("50"), 0);
  EXPECT_EQ(Cell(1, 2), "-1");
  UserAtPage();

  page->Action("mnuPlcStop")->trigger();
  EXPECT_EQ(sim.Get("running"), "0");
  EXPECT_TRUE(On("mnuPlcRun"));
  EXPECT_FALSE(On("mnuPlcStop"));
  page->Action("mnuPlcRun")->trigger();
  EXPECT_EQ(sim.Get("running"), "1");

  page->Action("mnuMonitorStop")->trigger();
  EXPECT_FALSE(On("mnuMonitorStop"));
  EXPECT_FALSE(page->txtStatus->isVisibleTo(page));
  EXPECT_TRUE(ed_->monitorRun.blnMonitorPageRun);  // until the next tick winds down
  page->Timer1_Timer();
  EXPECT_FALSE(ed_->monitorRun.blnMonitorPageRun);
  EXPECT_TRUE(On("mnuMonitorStart"));
  EXPECT_FALSE(On("mnuDisableAll"));
  EXPECT_FALSE(page->Timer1.isActive());
}

TEST_F(MonitorPageUi, ValueEditorWritesAndEscDiscards) {
  TypeDevice(1, 0, QStringLiteral("D100"));
  ASSERT_TRUE(sim.Set("running", "0"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  page->MSFlexGrid1->setCurrentCell(0, 2);
  emit page->MSFlexGrid1->cellDoubleClicked(0, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  // Enter on an empty text does nothing.
  page->tbCompVal->setText(QString());
  ASSERT_TRUE(sim.ResetLog());
  Key(page->tbCompVal, Qt::Key_Return);
  EXPECT_TRUE(page->tbCompVal->isVisible());
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_EQ(sim.Count("60"), 0);
  page->tbCompVal->setText(QStringLiteral("1234"));
  Key(page->tbCompVal, Qt::Key_Return);
  EXPECT_FALSE(page->tbCompVal->isVisible());
  EXPECT_EQ(sim.Peek(7368, 2), QByteArray::fromHex("04D2"));
  // Esc drops what was typed: losing the focus afterwards writes nothing.
  emit page->MSFlexGrid1->cellDoubleClicked(0, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  Key(page->tbCompVal, Qt::Key_9, QStringLiteral("9"));
  // Esc also asks to close the window; Cancel keeps it (polling off).
  boxes_.boxes.clear();
  boxes_.Answer(2);
  Key(page->tbCompVal, Qt::Key_Escape);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "Data is changed. Do you want to save it?");
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(page->tbCompVal->isVisible());
  ASSERT_TRUE(sim.ResetLog());
  page->MSFlexGrid1->setFocus();
  EXPECT_EQ(sim.Count("60"), 0);
  EXPECT_EQ(sim.Peek(7368, 2), QByteArray::fromHex("04D2"));
}

// D8191 shown as 32-bit: the last register has no high word. The row shows
// no value made up from it, and a value written into the row is refused
// with the reason before anything is sent.
TEST_F(MonitorPageUi, TheLastRegisterAs32BitIsRefusedBeforeAnythingIsSent) {
  TypeDevice(1, 0, QStringLiteral("D8191"));
  TypeDevice(2, 0, QStringLiteral("D8190"));
  for (int g : {1, 2}) {
    page->MSFlexGrid1->setCurrentCell(g - 1, 2);
    page->Action("mnuNumSysDec32")->trigger();
  }
  ASSERT_TRUE(sim.Poke(23548, QByteArray::fromHex("00050001")));  // D8190 = 5, D8191 = 1
  ASSERT_TRUE(sim.Set("running", "0"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  EXPECT_EQ(Cell(1, 2), "");
  EXPECT_EQ(Cell(2, 2), QString::number(0x00010005));
  // D8191: each value is refused with the reason, the editor stays open
  // with the text, and nothing goes to the PLC.
  ASSERT_TRUE(sim.ResetLog());
  page->MSFlexGrid1->setCurrentCell(0, 2);
  emit page->MSFlexGrid1->cellDoubleClicked(0, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  for (const char* text : {"70000", "1"}) {
    SCOPED_TRACE(text);
    boxes_.boxes.clear();
    page->tbCompVal->setText(QString::fromLatin1(text));
    Key(page->tbCompVal, Qt::Key_Return);
    ASSERT_EQ(boxes_.boxes.size(), 1);
    EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextNoHighWord));
    EXPECT_TRUE(page->tbCompVal->isVisible());
    EXPECT_EQ(page->tbCompVal->text(), QString::fromLatin1(text));
  }
  EXPECT_EQ(sim.Count("60"), 0);
  EXPECT_EQ(sim.Peek(23548, 4), QByteArray::fromHex("00050001"));
  // D8190 as 32-bit writes both words.
  page->MSFlexGrid1->setCurrentCell(1, 2);
  emit page->MSFlexGrid1->cellDoubleClicked(1, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  boxes_.boxes.clear();
  page->tbCompVal->setText(QStringLiteral("70000"));
  Key(page->tbCompVal, Qt::Key_Return);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_EQ(sim.Count("60"), 1);
  EXPECT_EQ(sim.Peek(23548, 4), QByteArray::fromHex("11700001"));
  page->Action("mnuMonitorStop")->trigger();
  page->Timer1_Timer();
}

// Save As of a bare name writes a monitor-page file with its extension.
TEST_F(MonitorPageUi, SaveAsOfABareNameAddsMp) {
  QTemporaryDir dir;
  const QString bare = dir.filePath(QStringLiteral("plant"));
  TypeDevice(1, 0, QStringLiteral("X17"));
  files.saveAnswers << bare;
  page->Action("mnuSave")->trigger();
  EXPECT_FALSE(QFile::exists(bare));
  EXPECT_EQ(QFileInfo(bare + QStringLiteral(".MP")).size(), 10 + 1236);
  EXPECT_FALSE(page->Pages().blnPageChanged);
}

TEST_F(MonitorPageUi, TabsInsertCutCopyAndRename) {
  PageTabStrip* tabs = page->SSTab1;
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Page 1");
  tabs->setCurrentIndex(1);
  page->Action("mnuSstInsert")->trigger();
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(1), "New");
  EXPECT_EQ(tabs->tabText(2), "Page 2");
  tabs->setCurrentIndex(0);
  page->Action("mnuSstCopy")->trigger();
  tabs->setCurrentIndex(3);
  page->Action("mnuSstInsert")->trigger();
  EXPECT_EQ(tabs->tabText(3), "Page 1");
  page->Action("mnuSstInsert")->trigger();
  EXPECT_EQ(tabs->tabText(3), "New");
  tabs->setCurrentIndex(1);
  page->Action("mnuSstCut")->trigger();
  EXPECT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->tabText(1), "Page 2");
  // Rename: at most 32 bytes; Esc keeps the old name.
  page->Action("mnuSstRename")->trigger();
  ASSERT_TRUE(page->tbTabName->isVisible());
  page->tbTabName->setText(QString());
  for (int i = 0; i < 40; ++i) Key(page->tbTabName, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(page->tbTabName->text().size(), 32);
  Key(page->tbTabName, Qt::Key_Return);
  EXPECT_EQ(page->Pages().udtMonPages[1].strPageName, QString(32, u'a'));
  page->Action("mnuSstRename")->trigger();
  Key(page->tbTabName, Qt::Key_B, QStringLiteral("b"));
  boxes_.Answer(2);
  Key(page->tbTabName, Qt::Key_Escape);
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(page->tbTabName->isVisible());
  EXPECT_EQ(page->Pages().udtMonPages[1].strPageName, QString(32, u'a'));
  EXPECT_EQ(tabs->tabText(1), QString(32, u'a'));
}

TEST_F(MonitorPageUi, SaveOpenAndTheCloseQuestion) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plant.MP"));
  TypeDevice(1, 0, QStringLiteral("X17"));
  // A cancelled save leaves the pages changed.
  files.saveAnswers << std::nullopt;
  page->Action("mnuSave")->trigger();
  EXPECT_TRUE(page->Pages().blnPageChanged);
  files.saveAnswers << path;
  page->Action("mnuSave")->trigger();
  EXPECT_FALSE(page->Pages().blnPageChanged);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.size(), 10 + 1236);
  EXPECT_EQ(bytes.mid(46, 6), QByteArray("X17   "));
  f.close();

  TypeDevice(2, 0, QStringLiteral("D5"));
  // Open asks first: Cancel keeps everything.
  boxes_.Answer(2);
  page->Action("mnuOpen")->trigger();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes.last().text, "Data is changed. Do you want to save it?");
  EXPECT_EQ(Cell(2, 0), "D5");
  boxes_.Answer(7);
  files.openAnswers << path;
  {
    // The open removes what a killed save of the file left, nothing else.
    platformtest::KilledSaveLeftover left(path);
    page->Action("mnuOpen")->trigger();
    EXPECT_TRUE(left.Removed());
    EXPECT_TRUE(left.UsersFileKept());
  }
  EXPECT_EQ(page->SSTab1->count(), 1);
  EXPECT_EQ(Cell(1, 0), "X17");
  EXPECT_EQ(Cell(2, 0), "");
  EXPECT_FALSE(page->Pages().blnPageChanged);

  // A file with another tag is refused and changes nothing.
  const QString wrong = dir.filePath(QStringLiteral("wrong.MP"));
  QFile w(wrong);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  w.write(QByteArray("AREA_MP \x00\x00", 10));
  w.close();
  files.openAnswers << wrong;
  boxes_.boxes.clear();
  page->Action("mnuOpen")->trigger();
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "File Format is wrong!");
  EXPECT_EQ(Cell(1, 0), "X17");

  // The close question: Cancel keeps the window, polling off.
  TypeDevice(3, 0, QStringLiteral("Y0"));
  boxes_.Answer(2);
  EXPECT_FALSE(page->close());
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(ed_->monitorRun.blnMonitorPageRun);
  boxes_.Answer(7);
  EXPECT_TRUE(page->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PageWindow(), nullptr);
  EXPECT_FALSE(ed_->main.blnMonitorPageLoaded);
  page = nullptr;
}

// Open while the page polls ends the polling: the new page's devices were
// never marked for reading, so none of them is shown as a live value; Monitor
// Start then reads them.
TEST_F(MonitorPageUi, OpenWhilePollingEndsThePolling) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("timers.MP"));
  TypeDevice(1, 0, QStringLiteral("T1"));
  files.saveAnswers << path;
  page->Action("mnuSave")->trigger();
  ASSERT_TRUE(QFile::exists(path));
  TypeDevice(1, 0, QStringLiteral("D100"));
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("04D2")));  // D100 = 1234
  ASSERT_TRUE(sim.Poke(5122, QByteArray::fromHex("0123")));  // T1 = 291
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  ASSERT_EQ(Cell(1, 2), "1234");

  boxes_.Answer(7);  // the pages changed: not saved
  files.openAnswers << path;
  page->Action("mnuOpen")->trigger();
  EXPECT_EQ(Cell(1, 0), "T1");
  EXPECT_FALSE(On("mnuMonitorStop"));
  EXPECT_FALSE(page->Timer1.isActive());
  EXPECT_FALSE(ed_->monitorRun.blnMonitorPageRun);
  EXPECT_TRUE(On("mnuMonitorStart"));
  EXPECT_FALSE(On("mnuMonitorStop"));
  page->Timer1_Timer();  // a tick still queued reads nothing
  EXPECT_NE(Cell(1, 2), "291");

  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  EXPECT_EQ(Cell(1, 2), "291");
  page->Action("mnuMonitorStop")->trigger();
  page->Timer1_Timer();
}

// The page file goes through the one save path: a failed write names the
// file and the reason, and the pages stay changed.
TEST_F(MonitorPageUi, FailedSaveKeepsThePagesChanged) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pages.MP"));
  TypeDevice(1, 0, QStringLiteral("D5"));
  ASSERT_TRUE(page->Pages().blnPageChanged);
  boxes_.boxes.clear();
  files.saveAnswers << path;
  {
    FullDisk full;
    page->Action("mnuSave")->trigger();
  }
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, path + ": " + FullDisk::Reason());
  EXPECT_TRUE(page->Pages().blnPageChanged);
  EXPECT_FALSE(QFile::exists(path));
}

// What the window writes, it opens: a D8191 row shown as 32-bit, and pages
// saved before any device was entered.
TEST_F(MonitorPageUi, FilesItWritesOpenAgain) {
  QTemporaryDir dir;
  const QString empty = dir.filePath(QStringLiteral("empty.MP"));
  files.saveAnswers << empty;
  page->Action("mnuSave")->trigger();
  ASSERT_TRUE(QFile::exists(empty));
  boxes_.boxes.clear();
  files.openAnswers << empty;
  page->Action("mnuOpen")->trigger();
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << boxes_.boxes.value(0).text.toStdString();
  EXPECT_EQ(page->Pages().udtMonPages[0].strPageName, "Page 1");

  const QString wide = dir.filePath(QStringLiteral("wide.MP"));
  TypeDevice(1, 0, QStringLiteral("D8191"));
  TypeDevice(2, 0, QStringLiteral("D5"));
  page->MSFlexGrid1->setCurrentCell(0, 2);
  page->MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 2, 0, 2), true);
  page->Action("mnuNumSysDec32")->trigger();
  ASSERT_EQ(page->Pages().Current().udtRows[1].strSize, "L");
  files.saveAnswers << wide;
  page->Action("mnuSave")->trigger();
  TypeDevice(3, 0, QStringLiteral("Y0"));
  boxes_.Answer(7);
  files.openAnswers << wide;
  page->Action("mnuOpen")->trigger();
  ASSERT_EQ(boxes_.boxes.size(), 1);  // only the save question
  EXPECT_EQ(Cell(1, 0), "D8191");
  EXPECT_EQ(page->Pages().Current().udtRows[1].strSize, "L");
  EXPECT_EQ(Cell(2, 0), "D5");
  EXPECT_EQ(Cell(3, 0), "");
  // Polled, it reads nothing past the end of the PLC's memory, and shows no
  // 32-bit value made up with a high word that is not there.
  ASSERT_TRUE(sim.Poke(23550, QByteArray::fromHex("0007")));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  EXPECT_EQ(Cell(1, 2), "");
  page->Action("mnuMonitorStop")->trigger();
  page->Timer1_Timer();
}

TEST_F(MonitorPageUi, ForcesAndNumberSystemsOfSelectedRows) {
  TypeDevice(1, 0, QStringLiteral("X0-X1"));
  TypeDevice(3, 0, QStringLiteral("D0"));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("01")));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  // Rows 1..3 selected: Bit leaves D0 a word row; Force ON sends one
  // command per bit row.
  page->MSFlexGrid1->setCurrentCell(0, 2);
  page->MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 2, 2, 2), true);
  page->Action("mnuNumSysHex16")->trigger();
  EXPECT_EQ(Cell(3, 2), "H0000");
  page->Action("mnuNumSysBit")->trigger();
  EXPECT_EQ(page->Pages().Current().udtRows[3].strSize, "W");
  EXPECT_EQ(page->Pages().Current().udtRows[1].strSize, "b");
  ASSERT_TRUE(sim.ResetLog());
  page->Action("mnuForceON")->trigger();
  EXPECT_EQ(sim.Count("76"), 2);
  EXPECT_EQ(Cell(1, 2), " 1");
  EXPECT_EQ(Cell(2, 2), " 0");
  page->Action("mnuEnable")->trigger();
  EXPECT_EQ(sim.Count("73"), 2);
  EXPECT_EQ(Cell(1, 2), "1");
  page->Action("mnuDisableAll")->trigger();
  EXPECT_EQ(page->Pages().Current().udtRows[1].force, ForceAction::On);
  EXPECT_EQ(page->Pages().Current().udtRows[2].force, ForceAction::Off);
  // The polling's end drops the marks.
  page->Action("mnuMonitorStop")->trigger();
  page->Timer1_Timer();
  EXPECT_EQ(page->Pages().Current().udtRows[1].force, ForceAction::None);
  EXPECT_EQ(Cell(1, 2), "1");
}

TEST_F(MonitorPageUi, GridClickPausesThePolling) {
  TypeDevice(1, 0, QStringLiteral("D0"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(page->Timer1.isActive());
  emit page->MSFlexGrid1->cellClicked(0, 1);
  EXPECT_FALSE(page->Timer1.isActive());
  EXPECT_TRUE(page->Timer3.isActive());
  EXPECT_EQ(page->MSFlexGrid1->toolTip(), "Stop Monitor for 5 seconds.");
  // The pause's end (its timer's tick) resumes the polling.
  page->Timer3_Timer();
  EXPECT_TRUE(page->Timer1.isActive());
  EXPECT_FALSE(page->Timer3.isActive());
  EXPECT_EQ(page->MSFlexGrid1->toolTip(), "");
  // A number-system change ends a pause at once.
  page->MSFlexGrid1->setCurrentCell(0, 2);
  emit page->MSFlexGrid1->cellClicked(0, 2);
  EXPECT_FALSE(page->Timer1.isActive());
  page->Action("mnuNumSysDec32")->trigger();
  EXPECT_TRUE(page->Timer1.isActive());
  EXPECT_EQ(page->Pages().Current().udtRows[1].strSize, "L");
}

TEST_F(MonitorPageUi, DevicePickerEntersConsecutiveDevices) {
  // The picker's list is filled when the window loads.
  page->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ed_->devices.blnAssignX[3] = true;
  ed_->devices.blnAssignD[100] = true;
  ed_->devices.blnAssignD[101] = true;
  Click("mnuMonitorPage");
  page = PageWindow();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Combo1->count(), 3);
  EXPECT_EQ(page->Combo1->itemText(0), QStringLiteral("X3  "));
  EXPECT_EQ(DevicePickerDevice(page->Combo1->itemText(1)), QStringLiteral("D100"));
  EXPECT_EQ(page->Combo1->currentIndex(), 0);
  // A double click on an empty Number cell opens the picker there.
  page->MSFlexGrid1->setCurrentCell(2, 0);
  emit page->MSFlexGrid1->cellDoubleClicked(2, 0);
  ASSERT_TRUE(page->Combo1->isVisible());
  emit page->Combo1->activated(1);
  EXPECT_EQ(Cell(3, 0), QStringLiteral("D100"));
  EXPECT_EQ(page->MSFlexGrid1->currentRow(), 3);
  EXPECT_TRUE(page->Combo1->isVisible());
  // The next entry is pre-selected for the empty row below; Enter takes it.
  ASSERT_TRUE(page->Timer2.isActive());
  page->Timer2_Timer();
  EXPECT_EQ(page->Combo1->currentIndex(), 2);
  Key(page->Combo1, Qt::Key_Return);
  EXPECT_EQ(Cell(4, 0), QStringLiteral("D101"));
  EXPECT_TRUE(page->Pages().blnPageChanged);
  // Below a filled row the picker closes; Esc closes it too.
  page->MSFlexGrid1->setCurrentCell(1, 0);
  emit page->MSFlexGrid1->cellDoubleClicked(1, 0);
  ASSERT_TRUE(page->Combo1->isVisible());
  emit page->Combo1->activated(0);
  EXPECT_EQ(Cell(2, 0), QStringLiteral("X3"));
  EXPECT_FALSE(page->Combo1->isVisible());
  emit page->MSFlexGrid1->cellDoubleClicked(5, 0);
  ASSERT_TRUE(page->Combo1->isVisible());
  boxes_.Answer(2);
  Key(page->Combo1, Qt::Key_Escape);
  EXPECT_TRUE(page->isVisible());
  EXPECT_FALSE(page->Combo1->isVisible());
  EXPECT_EQ(Cell(6, 0), QString());
}

TEST(PageTabRows, CountTabsPerRowTable) {
  struct Case {
    QList<int> widths;
    int width;
    int perRow;
  } cases[] = {
      {{50, 50, 50}, 200, 3},          // all fit
      {{50, 50, 50}, 150, 3},          // exactly fits
      {{50, 50, 50}, 149, 2},          // the third passes the width
      {{50, 50, 50, 50, 50}, 120, 2},  //
      {{80, 10}, 40, 1},               // not even the first: still one
      {{}, 100, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountTabsPerRow(c.widths, c.width), c.perRow) << c.width;
}

TEST_F(MonitorPageUi, GridAndWindowAreLaidOutInTwips) {
  // The character unit: the width of "X" in the window's font.
  const int cw = twips::FromPixels(page->fontMetrics().horizontalAdvance(QLatin1Char('X')));
  const int chars[] = {9, 18, 18, 9, 18, 18};
  int columns = 0;
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(page->MSFlexGrid1->columnWidth(c), twips::ToPixels(chars[c] * cw)) << c;
    columns += chars[c] * cw;
  }
  // The client area: the grid's width plus the strip's rim; below the grid
  // the tab strip; the whole window shows 26 rows.
  QWidget* client = page->centralWidget();
  EXPECT_EQ(client->width(), twips::ToPixels(columns + 45 + 275));
  EXPECT_EQ(page->GridBottomTwips(), twips::FromPixels(page->SSTab1->tabHeight()) + 75);
  const int pitch = page->RowPitchTwips();
  EXPECT_EQ(page->MSFlexGrid1->verticalHeader()->sectionSize(0), twips::ToPixels(pitch));
  EXPECT_EQ(page->MSFlexGrid1->horizontalHeader()->height(), twips::ToPixels(pitch));
  const int rows = (twips::FromPixels(client->height()) - page->GridBottomTwips()) / pitch;
  EXPECT_EQ(rows, 26);
  EXPECT_EQ(page->SSTab1->y(), page->MSFlexGrid1->y() + page->MSFlexGrid1->height() + twips::ToPixels(50));
  EXPECT_EQ(page->SSTab1->tabsPerRow(), 10);
  EXPECT_EQ(page->SSTab1->rowCount(), 1);
  EXPECT_LE(page->MSFlexGrid1->rowViewportPosition(24) + page->MSFlexGrid1->rowHeight(24),
            page->MSFlexGrid1->viewport()->height());
  // A resize keeps whole rows.
  page->resize(page->width(), page->height() - 3 * twips::ToPixels(pitch) - 7);
  QApplication::processEvents();
  const int h = twips::FromPixels(client->height()) - page->GridBottomTwips();
  EXPECT_EQ(h % pitch, 0) << h;
  EXPECT_EQ(h / pitch, 22);
  page->Timer4_Timer();
  EXPECT_EQ(page->MSFlexGrid1->height(), client->height() - page->SSTab1->height() - twips::ToPixels(50));
  // The rows the window was fitted to show whole.
  QTableWidget* grid = page->MSFlexGrid1;
  EXPECT_LE(grid->rowViewportPosition(20) + grid->rowHeight(20), grid->viewport()->height());
}

TEST_F(MonitorPageUi, TabsWrapIntoASecondRow) {
  // Ten tabs with long names on a narrow window: two rows; the current
  // tab's row lies next to the grid.
  for (int i = 0; i < 7; ++i) page->Action("mnuSstInsert")->trigger();
  ASSERT_EQ(page->SSTab1->count(), 10);
  for (int i = 0; i < 10; ++i)
    page->Pages().udtMonPages[size_t(i)].strPageName = QStringLiteral("Long page name %1").arg(i);
  page->ShowPage(0);
  const QFontMetrics fm = page->SSTab1->fontMetrics();
  const int name = fm.horizontalAdvance(QStringLiteral("Long page name 0"));
  page->resize(4 * name + name / 2 + (page->width() - page->centralWidget()->width()), page->height());
  QApplication::processEvents();
  ASSERT_EQ(page->SSTab1->tabsPerRow(), 4);
  EXPECT_EQ(page->SSTab1->rowCount(), 3);
  EXPECT_EQ(page->GridBottomTwips(), twips::FromPixels(3 * page->SSTab1->tabHeight()) + 75);
  EXPECT_EQ(page->SSTab1->tabRect(0).top(), 0);
  EXPECT_EQ(page->SSTab1->tabRect(4).top(), page->SSTab1->tabHeight());
  page->SSTab1->setCurrentIndex(5);
  EXPECT_EQ(page->Pages().currentTab, 5);
  EXPECT_EQ(page->SSTab1->tabRect(5).top(), 0);
  EXPECT_EQ(page->SSTab1->tabRect(0).top(), page->SSTab1->tabHeight());
  EXPECT_EQ(page->SSTab1->tabRect(8).top(), 2 * page->SSTab1->tabHeight());
  EXPECT_EQ(page->SSTab1->tabRect(5).left(), page->SSTab1->tabRect(4).right() + 1);
  // Renaming the first tab of the second row: the editor at the row's left.
  page->SSTab1->setCurrentIndex(4);
  page->Action("mnuSstRename")->trigger();
  ASSERT_TRUE(page->tbTabName->isVisible());
  const int cw = twips::ToPixels(twips::FromPixels(page->fontMetrics().horizontalAdvance(QLatin1Char('X'))));
  EXPECT_EQ(page->tbTabName->x(), 0);
  EXPECT_EQ(page->tbTabName->y(), page->SSTab1->y());
  EXPECT_EQ(page->tbTabName->width(), name + 2 * cw + cw / 2);
  Key(page->tbTabName, Qt::Key_Return);
  page->SSTab1->setCurrentIndex(6);
  page->Action("mnuSstRename")->trigger();
  EXPECT_EQ(page->tbTabName->x(), page->SSTab1->tabRect(6).left());
  Key(page->tbTabName, Qt::Key_Return);
}

TEST_F(MonitorPageUi, BitRowsShowLampPictures) {
  TypeDevice(1, 0, QStringLiteral("X0-X1"));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("01")));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(On("mnuMonitorStop"));
  page->MSFlexGrid1->setCurrentCell(0, 2);
  page->MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 2, 1, 2), true);
  page->Action("mnuNumSysBit")->trigger();
  ASSERT_FALSE(page->ImageList1[0].isNull());
  EXPECT_NE(page->ImageList1[0].toImage(), page->ImageList1[1].toImage());
  struct Case {
    int gridRow;
    int lamp;
  } cases[] = {{1, 0}, {2, 1}};
  for (const Case& c : cases) {
    const QIcon icon = page->MSFlexGrid1->item(c.gridRow - 1, 2)->icon();
    ASSERT_FALSE(icon.isNull()) << c.gridRow;
    const QSize sz = page->ImageList1[size_t(c.lamp)].size();
    EXPECT_EQ(icon.pixmap(sz).toImage().convertToFormat(QImage::Format_ARGB32),
              page->ImageList1[size_t(c.lamp)].toImage().convertToFormat(QImage::Format_ARGB32))
        << c.gridRow;
  }
  // The next poll turns the lamps with the PLC's bits.
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("02")));
  page->Timer1_Timer();
  const QSize sz = page->ImageList1[0].size();
  EXPECT_EQ(page->MSFlexGrid1->item(1, 2)->icon().pixmap(sz).toImage().convertToFormat(QImage::Format_ARGB32),
            page->ImageList1[0].toImage().convertToFormat(QImage::Format_ARGB32));
  // A word row has no lamp.
  page->Action("mnuNumSysDec16")->trigger();
  EXPECT_TRUE(page->MSFlexGrid1->item(1, 2)->icon().isNull());
}

TEST_F(MonitorPageUi, RightClickOnTheGridPopsUpItsMenus) {
  TypeDevice(1, 0, QStringLiteral("D100"));
  auto rightPress = [this](int gridRow, int col) {
    page->MSFlexGrid1->setCurrentCell(gridRow - 1, col);
    const QPoint at = page->MSFlexGrid1->visualRect(page->MSFlexGrid1->model()->index(gridRow - 1, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, page->MSFlexGrid1->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(page->MSFlexGrid1->viewport(), &press);
  };
  auto* edit = page->findChild<QMenu*>(QStringLiteral("mnuMsfg"));
  auto* numSys = page->findChild<QMenu*>(QStringLiteral("mnuNumSys"));
  // Number column: the Edit menu; Row Paste only with rows in the clipboard.
  rightPress(1, 0);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_FALSE(page->Action("mnuMsfgPaste")->isEnabled());
  edit->hide();
  page->Action("mnuMsfgCopy")->trigger();
  rightPress(2, 1);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_TRUE(page->Action("mnuMsfgPaste")->isEnabled());
  EXPECT_EQ(page->MSFlexGrid1->currentRow(), 1);
  edit->hide();
  // Value column: the Number System menu, the row's type checked.
  rightPress(1, 2);
  EXPECT_TRUE(numSys->isVisible());
  EXPECT_TRUE(page->Action("mnuNumSysDec16")->isChecked());
  EXPECT_FALSE(page->Action("mnuNumSysBit")->isEnabled());
  numSys->hide();
  // A selection over two columns: no popup.
  page->MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 2), true);
  const QPoint at = page->MSFlexGrid1->visualRect(page->MSFlexGrid1->model()->index(0, 2)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, page->MSFlexGrid1->viewport()->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(page->MSFlexGrid1->viewport(), &press);
  EXPECT_FALSE(numSys->isVisible());
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(MonitorPageUi, AValueWiderThanItsCellTakesTheSmallFont) {
  TypeDevice(1, 0, QStringLiteral("D0-D1"));
  page->MSFlexGrid1->item(0, 2)->setText(QString(60, u'8'));
  struct Case {
    int row;
    int points;
  } cases[] = {{0, 7}, {1, 9}};
  for (const Case& c : cases) {
    page->MSFlexGrid1->setCurrentCell(c.row == 0 ? 1 : 0, 2);
    page->MSFlexGrid1->setCurrentCell(c.row, 2);
    EXPECT_EQ(page->MSFlexGrid1->item(c.row, 2)->font().pointSize(), c.points) << c.row;
  }
}

TEST_F(MonitorPageUi, EscInTheDeviceEntryClosesAnUnchangedWindow) {
  page->MSFlexGrid1->setCurrentCell(0, 0);
  Key(page->MSFlexGrid1, Qt::Key_D, QStringLiteral("D"));
  ASSERT_TRUE(page->txtCompNum->isVisible());
  Key(page->txtCompNum, Qt::Key_1, QStringLiteral("1"));
  EXPECT_FALSE(page->Pages().blnPageChanged);
  Key(page->txtCompNum, Qt::Key_Escape);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(PageWindow(), nullptr);
  EXPECT_FALSE(ed_->main.blnMonitorPageLoaded);
  page = nullptr;
}

}  // namespace
