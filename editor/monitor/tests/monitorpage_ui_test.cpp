// The monitor page window in the running main window, offscreen, against
// the simulated PLC on a pseudo-terminal: opened from the Tool menu, device
// entry typed on the grid, its own polling, PLC run and stop, tabs, value
// writes, the .MP file and the close question.
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "editor/comm/commstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/frmmonitorpage.h"
#include "editor/monitor/monitorpage.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/monitor/monitorstate.h"
#include "platform/dialogs.h"
#include "platform/serialport.h"
#include "tools/plcsim/fixture.h"

namespace {

class MonitorPageUi : public MainFixture<> {
 protected:
  static constexpr int kCom = 11;
  void SetUp() override {
    MainFixture<>::SetUp();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed_->comm.intCommPort = kCom;
    main_->show();
    Click("mnuMonitorPage");
    page = main_->Monitor()->MonitorPageWindow();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    page->programHasFocus = [] { return true; };
  }
  void TearDown() override {
    if (page) {
      page->Pages().blnPageChanged = 0;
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
  EXPECT_EQ(page->Pages().blnPageChanged, -1);
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("04D2")));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("02")));
  ASSERT_TRUE(sim.Set("running", "1"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_EQ(ed_->monitor.blnMonitorPageRun, -1);
  EXPECT_TRUE(page->Polling());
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
  page->programHasFocus = [] { return false; };
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0001")));
  ASSERT_TRUE(sim.ResetLog());
  page->Timer1_Timer();
  EXPECT_EQ(sim.Count("50"), 0);
  EXPECT_EQ(Cell(1, 2), "-1");
  page->programHasFocus = [] { return true; };

  page->Action("mnuPlcStop")->trigger();
  EXPECT_EQ(sim.Get("running"), "0");
  EXPECT_TRUE(On("mnuPlcRun"));
  EXPECT_FALSE(On("mnuPlcStop"));
  page->Action("mnuPlcRun")->trigger();
  EXPECT_EQ(sim.Get("running"), "1");

  page->Action("mnuMonitorStop")->trigger();
  EXPECT_FALSE(page->Polling());
  EXPECT_EQ(ed_->monitor.blnMonitorPageRun, -1);  // until the next tick winds down
  page->Timer1_Timer();
  EXPECT_EQ(ed_->monitor.blnMonitorPageRun, 0);
  EXPECT_TRUE(On("mnuMonitorStart"));
  EXPECT_FALSE(On("mnuDisableAll"));
  EXPECT_FALSE(page->Timer1.isActive());
}

TEST_F(MonitorPageUi, ValueEditorWritesAndEscDiscards) {
  TypeDevice(1, 0, QStringLiteral("D100"));
  ASSERT_TRUE(sim.Set("running", "0"));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(page->Polling());
  page->MSFlexGrid1->setCurrentCell(0, 2);
  emit page->MSFlexGrid1->cellDoubleClicked(0, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  page->tbCompVal->setText(QStringLiteral("1234"));
  Key(page->tbCompVal, Qt::Key_Return);
  EXPECT_FALSE(page->tbCompVal->isVisible());
  EXPECT_EQ(sim.Peek(7368, 2), QByteArray::fromHex("04D2"));
  // Esc drops what was typed: losing the focus afterwards writes nothing.
  emit page->MSFlexGrid1->cellDoubleClicked(0, 2);
  ASSERT_TRUE(page->tbCompVal->isVisible());
  Key(page->tbCompVal, Qt::Key_9, QStringLiteral("9"));
  Key(page->tbCompVal, Qt::Key_Escape);
  EXPECT_FALSE(page->tbCompVal->isVisible());
  ASSERT_TRUE(sim.ResetLog());
  page->MSFlexGrid1->setFocus();
  EXPECT_EQ(sim.Count("60"), 0);
  EXPECT_EQ(sim.Peek(7368, 2), QByteArray::fromHex("04D2"));
}

TEST_F(MonitorPageUi, TabsInsertCutCopyAndRename) {
  QTabBar* tabs = page->SSTab1;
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
  Key(page->tbTabName, Qt::Key_Escape);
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
  EXPECT_EQ(page->Pages().blnPageChanged, -1);
  files.saveAnswers << path;
  page->Action("mnuSave")->trigger();
  EXPECT_EQ(page->Pages().blnPageChanged, 0);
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
  page->Action("mnuOpen")->trigger();
  EXPECT_EQ(page->SSTab1->count(), 1);
  EXPECT_EQ(Cell(1, 0), "X17");
  EXPECT_EQ(Cell(2, 0), "");
  EXPECT_EQ(page->Pages().blnPageChanged, 0);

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
  EXPECT_EQ(ed_->monitor.blnMonitorPageRun, 0);
  boxes_.Answer(7);
  EXPECT_TRUE(page->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main_->Monitor()->MonitorPageWindow(), nullptr);
  EXPECT_EQ(ed_->main.blnMonitorPageLoaded, 0);
  page = nullptr;
}

TEST_F(MonitorPageUi, ForcesAndNumberSystemsOfSelectedRows) {
  TypeDevice(1, 0, QStringLiteral("X0-X1"));
  TypeDevice(3, 0, QStringLiteral("D0"));
  ASSERT_TRUE(sim.Poke(0, QByteArray::fromHex("01")));
  page->Action("mnuMonitorStart")->trigger();
  ASSERT_TRUE(page->Polling());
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
  EXPECT_EQ(page->Pages().Current().udtRows[1].strForce, "76");
  EXPECT_EQ(page->Pages().Current().udtRows[2].strForce, "77");
  // The polling's end drops the marks.
  page->Action("mnuMonitorStop")->trigger();
  page->Timer1_Timer();
  EXPECT_EQ(page->Pages().Current().udtRows[1].strForce, "");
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
  ed_->devices.blnAssignX[3] = -1;
  ed_->devices.blnAssignD[100] = -1;
  ed_->devices.blnAssignD[101] = -1;
  Click("mnuMonitorPage");
  page = main_->Monitor()->MonitorPageWindow();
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
  EXPECT_EQ(page->Pages().blnPageChanged, -1);
  // Below a filled row the picker closes; Esc closes it too.
  page->MSFlexGrid1->setCurrentCell(1, 0);
  emit page->MSFlexGrid1->cellDoubleClicked(1, 0);
  ASSERT_TRUE(page->Combo1->isVisible());
  emit page->Combo1->activated(0);
  EXPECT_EQ(Cell(2, 0), QStringLiteral("X3"));
  EXPECT_FALSE(page->Combo1->isVisible());
  emit page->MSFlexGrid1->cellDoubleClicked(5, 0);
  ASSERT_TRUE(page->Combo1->isVisible());
  Key(page->Combo1, Qt::Key_Escape);
  EXPECT_FALSE(page->Combo1->isVisible());
  EXPECT_EQ(Cell(6, 0), QString());
}

}  // namespace
