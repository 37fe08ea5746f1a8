// The trend chart windows in the running main window, offscreen, against
// the simulated PLC on a pseudo-terminal: Tools > Data Collection Chart
// opens them slot by slot; a chart samples D100 on its timer's ticks (the
// manual clock decides which tick is due), draws it, stops, clears, saves
// and opens its chart file, and asks before it closes with unsaved samples.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "editor/chart/chartsampling.h"
#include "editor/chart/chartwindows.h"
#include "editor/chart/frmchart.h"
#include "editor/chart/frmchartconfig.h"
#include "editor/chart/tests/chartfixture.h"
#include "editor/comm/commstate.h"
#include "editor/comm/frmcommportassign2.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorstate.h"
#include "editor/print/printwindows.h"
#include "platform/dialogs.h"
#include "platform/filesave.h"
#include "platform/serialport.h"
#include "platform/tests/fulldisk.h"
#include "platform/tests/realmessagebox.h"
#include "platform/tests/steppingclock.h"
#include "platform/tests/unwritablesettings.h"
#include "platform/tests/leftovers.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedprovider.h"
#include "tools/plcsim/fixture.h"

namespace {

using charttest::SetXY;

class ChartUi : public MainFixture<> {
 protected:
  static constexpr int kCom = 9;
  void SetUp() override {
    clock.Advance(1000000);
    MainFixture<>::SetUp();
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed_->link.intCommPort = kCom;
  }
  void TearDown() override {
    MainFixture<>::TearDown();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  ChartSlots& Slots() { return static_cast<MainToolWindows&>(main_->Tools()).Charts(); }
  frmChart* Open() {
    Click("mnuXYChart");
    return Slots().Window(ed_->chart.intChartSlot);
  }
  void Trigger(frmChart* w, const char* name) {
    QAction* a = w->Action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // The plot holds a pixel of the colour (00BBGGRR).
  static bool Shows(const QImage& image, int32_t bgr) {
    const QRgb want = qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    for (int y = 1; y < image.height() - 1; ++y)
      for (int x = 1; x < image.width() - 1; ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) return true;
    return false;
  }

  clk::ManualClock clock;
  dialogs::ScriptedProvider files;
  plcsim::Fixture sim;
};

TEST_F(ChartUi, ToolsMenuOpensChartsSlotBySlot) {
  frmChart* first = Open();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Data Collection Chart 1"));
  EXPECT_EQ(first->Action(QStringLiteral("mnuStart"))->text(), QStringLiteral("Start"));
  EXPECT_EQ(first->Action(QStringLiteral("mnuFileOpen"))->text(), QStringLiteral("Open..."));
  EXPECT_FALSE(first->Action(QStringLiteral("mnuStop"))->isEnabled());
  frmChart* second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->windowTitle(), QStringLiteral("Data Collection Chart 2"));
  EXPECT_EQ(ed_->chart.intChartsOpen, 2);
  // A closed chart frees its slot; the next one takes it.
  first->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Slots().SlotState(0), 0);
  EXPECT_EQ(ed_->chart.intChartsOpen, 1);
  frmChart* again = Open();
  EXPECT_EQ(ed_->chart.intChartSlot, 0);
  EXPECT_EQ(again->windowTitle(), QStringLiteral("Data Collection Chart 1"));
  // The toolbar's button opens the next free slot.
  main_->tbToolBar_ButtonClick(QStringLiteral("XYChart"));
  EXPECT_EQ(ed_->chart.intChartSlot, 2);
  ASSERT_NE(Slots().Window(2), nullptr);
  EXPECT_TRUE(Slots().Window(2)->isVisible());
}

TEST_F(ChartUi, ReadoutBoxIsDraggedUpAndDown) {
  frmChart* w = Open();
  w->canvas->grab();  // paints the boxes
  const QRect box = w->canvas->curBox;
  ASSERT_FALSE(box.isNull());
  const QPoint grip = box.center();
  QTest::mousePress(w->canvas, Qt::LeftButton, Qt::NoModifier, grip);
  QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, 30)), w->canvas->mapToGlobal(QPointF(grip + QPoint(0, 30))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->canvas, &move);
  EXPECT_EQ(w->canvas->curTop, 34);
  QMouseEvent up(QEvent::MouseMove, QPointF(grip + QPoint(0, -200)), w->canvas->mapToGlobal(QPointF(grip + QPoint(0, -200))),
                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w->canvas, &up);
  EXPECT_EQ(w->canvas->curTop, 1);
  QTest::mouseRelease(w->canvas, Qt::LeftButton, Qt::NoModifier, grip);
  // A click beside the box moves the cursor, not the box.
  EXPECT_EQ(w->Doc().lngCursor, 0);
  QTest::mouseClick(w->canvas, Qt::LeftButton, Qt::NoModifier, w->PlotRect().topLeft() + QPoint(100, 150));
  EXPECT_GT(w->Doc().lngCursor, 0);
  EXPECT_EQ(w->canvas->curTop, 1);
}

TEST_F(ChartUi, SamplesD100ThenSavesAndOpensTheFile) {
  SetXY(QStringLiteral("PlcReg0"), QStringLiteral("D100"));
  SetXY(QStringLiteral("ShowReg0"), QStringLiteral("1"));
  SetXY(QStringLiteral("TempRange"), QStringLiteral("0~1000"));
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("01F4")));  // 500
  frmChart* w = Open();
  ASSERT_NE(w, nullptr);
  Trigger(w, "mnuStart");
  ASSERT_TRUE(w->Timer1.isActive());
  EXPECT_EQ(ed_->tools.intChartsSampling, 1);
  EXPECT_FALSE(w->Action(QStringLiteral("mnuStart"))->isEnabled());
  EXPECT_FALSE(w->Action(QStringLiteral("mnuFileOpen"))->isEnabled());
  // Ticks every 100 ms: the due ones read D100 from the PLC.
  ChartDoc& c = w->Doc();
  for (int i = 0; i < 100 && c.idx < 3; ++i) {
    clock.Advance(100);
    w->Timer1_Timer();
  }
  ASSERT_EQ(c.idx, 3);
  EXPECT_EQ(c.Sample(0, 1), 500);
  EXPECT_EQ(c.Sample(0, 2), 500);
  EXPECT_TRUE(w->LatestText().contains(QStringLiteral("D100: 500")));
  EXPECT_TRUE(Shows(w->Picture1(), c.Reg(0).lngColor));
  // Stop, after its question.
  boxes_.Answer(msgbox::OK);
  Trigger(w, "mnuStop");
  EXPECT_EQ(boxes_.boxes.last().text, QStringLiteral("Are you sure to Stop?"));
  EXPECT_FALSE(w->Timer1.isActive());
  EXPECT_EQ(ed_->tools.intChartsSampling, 0);
  EXPECT_EQ(ed_->monitor.intChartsRunning, 0);
  // Save, then open the file in a second chart.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("TREND.DCC"));
  files.saveAnswers << path;
  Trigger(w, "mnuFileSave");
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Data Collection Chart (TREND.DCC)"));
  EXPECT_EQ(QFileInfo(path).size(), 42 + 26 + 3 * 2 + 90);
  EXPECT_FALSE(c.blnChartUnsaved);
  frmChart* other = Open();
  ASSERT_NE(other, w);
  files.openAnswers << path;
  {
    // The open removes what a killed save of the file left, nothing else.
    platformtest::KilledSaveLeftover left(path);
    Trigger(other, "mnuFileOpen");
    EXPECT_TRUE(left.Removed());
    EXPECT_TRUE(left.UsersFileKept());
  }
  EXPECT_EQ(other->Doc().idx, 3);
  EXPECT_EQ(other->Doc().Sample(0, 2), 500);
  // The whole store in view: 0 to 100000 s.
  EXPECT_EQ(other->Doc().lngViewEnd, other->Doc().lngTabSize);
  EXPECT_EQ(other->Axes().time.back().text, QStringLiteral("100000"));
  // Clear asks, then empties the chart.
  boxes_.Answer(msgbox::OK);
  Trigger(other, "mnuClear");
  EXPECT_EQ(boxes_.boxes.last().text, QStringLiteral("Are you sure to Clear?"));
  EXPECT_EQ(other->Doc().idx, 0);
  EXPECT_EQ(other->Doc().Sample(0, 2), 0);
}

TEST_F(ChartUi, CloseQuestionsAndTheMainWindowsClose) {
  SetXY(QStringLiteral("PlcReg0"), QStringLiteral("D100"));
  SetXY(QStringLiteral("ShowReg0"), QStringLiteral("1"));
  frmChart* w = Open();
  Trigger(w, "mnuStart");
  clock.Advance(500);
  w->Timer1_Timer();
  ASSERT_EQ(w->Doc().idx, 2);
  // The main window's close asks the sampling chart: Cancel keeps both.
  boxes_.Answer(msgbox::Cancel);
  EXPECT_EQ(main_->MDIForm_QueryUnload(), 2);
  EXPECT_EQ(boxes_.boxes.last().text, QStringLiteral("Are you sure to exit?"));
  EXPECT_TRUE(w->Doc().blnTimer);
  // OK there: sampling stops and the chart closes at its next tick.
  boxes_.Answer(msgbox::OK);
  EXPECT_NE(main_->MDIForm_QueryUnload(), 0);
  EXPECT_FALSE(w->Doc().blnTimer);
  EXPECT_EQ(ed_->tools.intChartsSampling, 0);
  QPointer<frmChart> alive(w);
  w->Timer1_Timer();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(Slots().SlotState(0), 0);
  EXPECT_EQ(ed_->chart.clsCharts[0], nullptr);
}

// Runs the action on the configuration dialog once it shows (modal).
void WhenConfigShows(std::function<void(frmChartConfig3&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto* d = dynamic_cast<frmChartConfig3*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

TEST_F(ChartUi, StartWithoutChannelsAsksForTheConfiguration) {
  frmChart* w = Open();
  ASSERT_TRUE(sim.ResetLog());
  // Cancel: Start gives up without a word to the PLC.
  WhenConfigShows([](frmChartConfig3& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Config Range 1"));
    d.cmdCancel->click();
  });
  Trigger(w, "mnuStart");
  EXPECT_EQ(sim.Count(), 0);
  EXPECT_FALSE(w->Timer1.isActive());
  // D100 ticked there: Start goes on and samples it.
  ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0010")));
  WhenConfigShows([](frmChartConfig3& d) {
    d.tbReg[0]->setText(QStringLiteral("d100"));
    d.chkReg[0]->click();
    d.cmdOK->click();
  });
  Trigger(w, "mnuStart");
  EXPECT_EQ(w->Doc().Reg(0).strPlcReg, QStringLiteral("D100"));
  EXPECT_EQ(settings::GetSetting(ProgramTitle(), QStringLiteral("XYChart"), QStringLiteral("PlcReg0")),
            QStringLiteral("D100"));
  ASSERT_TRUE(w->Timer1.isActive());
  ChartDoc& c = w->Doc();
  for (int i = 0; i < 100 && c.idx < 2; ++i) {
    clock.Advance(100);
    w->Timer1_Timer();
  }
  EXPECT_EQ(c.Sample(0, 1), 16);
}

TEST_F(ChartUi, ConfigurationRedrawsWithTheNewAxis) {
  frmChart* w = Open();
  WhenConfigShows([](frmChartConfig3& d) {
    d.txtGridNumLeft->setText(QStringLiteral("4"));
    d.txtGridSizeLeft->setText(QStringLiteral("250"));
    d.cmdOK->click();
  });
  EXPECT_FALSE(w->mnuConfigReg_Click());
  ASSERT_EQ(w->Axes().left.size(), 5u);
  EXPECT_EQ(w->Axes().left.back().text, QStringLiteral("1000"));
  // Default, then Cancel: the chart keeps its background.
  w->Doc().lngColorBK = 0x102030;
  WhenConfigShows([](frmChartConfig3& d) {
    d.cmdDefault->click();
    EXPECT_FALSE(d.chkReg[0]->isChecked());
    d.cmdCancel->click();
  });
  EXPECT_TRUE(w->mnuConfigReg_Click());
  EXPECT_EQ(w->Doc().lngColorBK, 0x102030);
}

// A configuration the settings file cannot keep is taken for this run and
// said, with the reason, over the dialog it was chosen in.
TEST_F(ChartUi, AConfigurationThatCannotBeSavedIsSaidOverItsDialog) {
  frmChart* w = Open();
  ASSERT_NE(w, nullptr);
  boxes_.boxes.clear();
  const UnwritableSettings unwritable;
  ASSERT_TRUE(unwritable.Moved());
  int shown = 0;
  WhenConfigShows([&](frmChartConfig3& d) {
    ++shown;
    d.tbReg[0]->setText(QStringLiteral("D100"));
    d.chkReg[0]->click();
    d.txtGridNumLeft->setText(QStringLiteral("4"));
    d.txtGridSizeLeft->setText(QStringLiteral("250"));
    d.cmdOK->click();
    ASSERT_EQ(boxes_.boxes.size(), 1);
    EXPECT_EQ(boxes_.boxes[0].text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
    EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
    EXPECT_EQ(boxes_.boxes[0].owner, &d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_FALSE(w->mnuConfigReg_Click());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(w->Doc().Reg(0).strPlcReg, QStringLiteral("D100"));
  ASSERT_EQ(w->Axes().left.size(), 5u);
  EXPECT_EQ(w->Axes().left.back().text, QStringLiteral("1000"));
  EXPECT_FALSE(unwritable.KeptText(ProgramTitle()).contains("D100"));
}

int32_t Span(ChartDoc& c) {
  LayoutAxes(c, 500, 301);
  return static_cast<int32_t>(c.sngTimeUnit * (c.lngViewEnd - c.lngViewStart));
}

// The chart file goes through the one save path: a failed write says why,
// leaves the old file whole and the chart unsaved.
TEST_F(ChartUi, FailedSaveKeepsTheOldFileAndTheChartUnsaved) {
  QTemporaryDir dir;
  frmChart* w = Open();
  ChartDoc& c = w->Doc();
  c.blnChartUnsaved = true;
  const QString path = dir.filePath(QStringLiteral("OLD.DCC"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old chart");
  }
  boxes_.boxes.clear();
  files.saveAnswers << path;
  {
    FullDisk full;
    // The file exists: the user is asked first and lets it be replaced.
    boxes_.Answer(msgbox::Yes);
    Trigger(w, "mnuFileSave");
  }
  ASSERT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(boxes_.boxes[0].text, path + GetResText(kTextFileExistsReplace));
  EXPECT_EQ(boxes_.boxes[1].text, FullDisk::Reason() + " (" + path + ")");
  EXPECT_TRUE(c.blnChartUnsaved);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("old chart"));
}

TEST_F(ChartUi, NavigationListAndClipboard) {
  QTemporaryDir dir;
  frmChart* w = Open();
  ChartDoc& c = w->Doc();
  c.Reg(0).strPlcReg = QStringLiteral("D100");
  c.Reg(0).lngCommAddr = 7368;
  c.Reg(0).intShowReg = 1;
  for (int i = 0; i < 400; ++i) c.store.SetRegTab2(0, i, int16_t(i));
  c.idx = 400;
  const QString path = dir.filePath(QStringLiteral("N.DCC"));
  files.saveAnswers << path;
  Trigger(w, "mnuFileSave");
  files.openAnswers << path;
  Trigger(w, "mnuFileOpen");
  EXPECT_EQ(c.lngViewEnd, c.lngTabSize);
  // Zoom In around the cursor at 0, then Page Up moves to later samples.
  for (int i = 0; i < 8; ++i) Trigger(w, "mnuZoomIn");
  EXPECT_EQ(c.lngViewStart, 0);
  EXPECT_EQ(c.lngViewEnd, 500);
  QTest::keyClick(w->canvas, Qt::Key_PageUp);
  EXPECT_EQ(c.lngViewStart, 500);
  EXPECT_EQ(c.lngViewEnd, 1000);
  QTest::keyClick(w->canvas, Qt::Key_Home);
  EXPECT_EQ(c.lngViewStart, 0);
  QTest::keyClick(w->canvas, Qt::Key_Right);
  EXPECT_EQ(c.lngCursor, 1);
  EXPECT_TRUE(w->CursorText().contains(QStringLiteral("D100: 1\r\n")));
  // The View item "50 Sec" and All.
  w->mnuZoom_Click(50);
  EXPECT_EQ(Span(c), 500);
  w->mnuZoom_Click(0);
  EXPECT_EQ(c.lngViewEnd, c.lngTabSize);
  // The list: samples 1 to 399 (sample 0 is not listed) and an empty last
  // row, filled by the timer's slices.
  Trigger(w, "mnuList");
  frmChartMsfg3* list = w->findChild<frmChartMsfg3*>(QStringLiteral("frmChartMsfg3"));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), QStringLiteral("List 1"));
  for (int i = 0; i < 100 && list->Timer1.isActive(); ++i) list->Timer1_Timer();
  EXPECT_FALSE(list->Timer1.isActive());
  ASSERT_EQ(list->MSHFlexGrid1->rowCount(), 400);
  EXPECT_EQ(list->MSHFlexGrid1->item(0, 1)->text(), QStringLiteral("1"));
  EXPECT_EQ(list->MSHFlexGrid1->item(398, 1)->text(), QStringLiteral("399"));
  EXPECT_EQ(list->MSHFlexGrid1->item(399, 1)->text(), QString());
  list->findChild<QAction*>(QStringLiteral("mnuEditSelectAll"))->trigger();
  list->findChild<QAction*>(QStringLiteral("mnuEditCopy"))->trigger();
  const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 402);  // head, 400 rows, and the end of the last line
  EXPECT_EQ(lines[0], QStringLiteral("D100"));
  EXPECT_EQ(lines[1], QStringLiteral("1"));
  EXPECT_EQ(lines[399], QStringLiteral("399"));
  EXPECT_TRUE(lines[400].isEmpty());
  EXPECT_TRUE(lines[401].isEmpty());
}

TEST_F(ChartUi, PrintsTheChartToPdf) {
  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(pdf);
  frmChart* w = Open();
  const int32_t background = w->Doc().lngColorBK;
  Trigger(w, "mnuPrint");
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
  EXPECT_EQ(w->Doc().lngColorBK, background);
  EXPECT_TRUE(w->HScroll1->isVisible());
}

// A read that fails inside a tick (garbled checksum, silence) stores no
// sample: the chart keeps only values the PLC sent and stops sampling. The
// link has reported its error, over the chart; the link itself is not lost,
// so the chart does not say so, and the next Start samples again.
TEST_F(ChartUi, AFailedReadStoresNoSampleAndTheNextStartWorks) {
  SetXY(QStringLiteral("PlcReg0"), QStringLiteral("D100"));
  SetXY(QStringLiteral("ShowReg0"), QStringLiteral("1"));
  SetXY(QStringLiteral("TempRange"), QStringLiteral("0~1000"));
  for (const char* fault : {"badsum cmd=50", "silent cmd=50"}) {
    SCOPED_TRACE(fault);
    ASSERT_TRUE(sim.ClearFaults());
    ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("01F4")));  // 500
    ed_->link.blnCommLost = false;
    frmChart* w = Open();
    ASSERT_NE(w, nullptr);
    Trigger(w, "mnuStart");
    ChartDoc& c = w->Doc();
    for (int i = 0; i < 100 && c.idx < 3; ++i) {
      clock.Advance(100);
      w->Timer1_Timer();
    }
    ASSERT_EQ(c.idx, 3);
    ASSERT_EQ(c.Sample(0, 2), 500);
    // The PLC now holds 800, and its next reply fails.
    ASSERT_TRUE(sim.Poke(7368, QByteArray::fromHex("0320")));
    ASSERT_TRUE(sim.Fault(fault));
    boxes_.boxes.clear();
    {
      // The next tick is due; the link waits on a clock that moves on by
      // itself, so a silent PLC times out at once.
      clktest::SteppingClock stepping(20);
      c.dblNextDue = 0;
      w->Timer1_Timer();
    }
    EXPECT_EQ(ed_->tools.intChartsSampling, 0);
    EXPECT_EQ(c.idx, 3) << "no sample after the failed read";
    EXPECT_EQ(c.Sample(0, 3), 0);
    // The link's own message, over the chart; no word of a lost link.
    ASSERT_FALSE(boxes_.boxes.isEmpty());
    for (const msgbox::Request& b : boxes_.boxes) {
      EXPECT_NE(b.text, GetResText(kTextChartLinkLost));
      EXPECT_EQ(b.owner, w) << b.text.toStdString();
    }
    EXPECT_TRUE(w->Action(QStringLiteral("mnuStart"))->isEnabled());
    // Later ticks say nothing more.
    const int said = boxes_.boxes.size();
    w->Timer1_Timer();
    EXPECT_EQ(boxes_.boxes.size(), said);
    // Start again: the chart samples the PLC's new value.
    ASSERT_TRUE(sim.ClearFaults());
    Trigger(w, "mnuStart");
    EXPECT_EQ(boxes_.boxes.size(), said);
    EXPECT_EQ(ed_->tools.intChartsSampling, 1);
    for (int i = 0; i < 100 && c.idx < 5; ++i) {
      clock.Advance(100);
      w->Timer1_Timer();
    }
    ASSERT_EQ(c.idx, 5);
    EXPECT_EQ(c.Sample(0, 4), 800);
    // Stopped and closed (its samples dropped), the slot serves the next case.
    boxes_.Answers({msgbox::OK, msgbox::OK});
    Trigger(w, "mnuStop");
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Slots().SlotState(0), 0);
  }
}

// The serial device vanishes while the chart samples: the chart's own
// message comes first, over the chart, with no port dialog in between, and
// the chart stays in front. The real message box shows where it opens.
TEST_F(ChartUi, AVanishedDeviceIsSaidByTheChartOverTheChart) {
  SetXY(QStringLiteral("PlcReg0"), QStringLiteral("D100"));
  SetXY(QStringLiteral("ShowReg0"), QStringLiteral("1"));
  AtModal<frmCommPortAssign2> portDialogs;
  frmChart* w = Open();
  ASSERT_NE(w, nullptr);
  Trigger(w, "mnuStart");
  ChartDoc& c = w->Doc();
  for (int i = 0; i < 100 && c.idx < 2; ++i) {
    clock.Advance(100);
    w->Timer1_Timer();
  }
  ASSERT_EQ(c.idx, 2);
  // The main window has the keys; the device goes away (the simulated PLC
  // drops its line and the old device path is gone).
  main_->activateWindow();
  ASSERT_TRUE(sim.Drop());
  boxes_.boxes.clear();
  RealMessageBoxes shown;
  {
    clktest::SteppingClock stepping(20);
    c.dblNextDue = 0;
    w->Timer1_Timer();
  }
  EXPECT_EQ(portDialogs.shown, 0);
  ASSERT_FALSE(shown.texts.isEmpty());
  EXPECT_EQ(shown.texts.first(), GetResText(kTextChartLinkLost));
  ASSERT_EQ(shown.owners.size(), shown.texts.size());
  for (const QPointer<QWidget>& o : shown.owners) EXPECT_EQ(o.data(), w);
  EXPECT_EQ(ed_->tools.intChartsSampling, 0);
  EXPECT_TRUE(w->Action(QStringLiteral("mnuStart"))->isEnabled());
  // The chart is in front again, not the main window that had the keys.
  EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// Save As of a bare name writes a chart file with its extension, and asks
// before it replaces one of that name.
TEST_F(ChartUi, SaveAsOfABareNameAddsDcc) {
  frmChart* w = Open();
  ASSERT_NE(w, nullptr);
  QTemporaryDir dir;
  const QString bare = dir.filePath(QStringLiteral("trend"));
  files.saveAnswers << bare;
  Trigger(w, "mnuFileSave");
  EXPECT_FALSE(QFile::exists(bare));
  EXPECT_TRUE(QFile::exists(bare + QStringLiteral(".DCC")));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Data Collection Chart (trend.DCC)"));
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  const qint64 size = QFileInfo(bare + QStringLiteral(".DCC")).size();
  QFile::resize(bare + QStringLiteral(".DCC"), 3);
  files.saveAnswers << bare;
  boxes_.Answer(msgbox::No);
  Trigger(w, "mnuFileSave");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, bare + QStringLiteral(".DCC") + GetResText(kTextFileExistsReplace));
  EXPECT_EQ(boxes_.boxes[0].owner, w);
  EXPECT_EQ(QFileInfo(bare + QStringLiteral(".DCC")).size(), 3);
  files.saveAnswers << bare;
  boxes_.Answer(msgbox::Yes);
  Trigger(w, "mnuFileSave");
  EXPECT_EQ(QFileInfo(bare + QStringLiteral(".DCC")).size(), size);
}

// A Save As that cannot write its file says why, over the chart, and the
// chart keeps the caption of the file it came from: it names no file that
// was never written, and the samples stay unsaved.
TEST_F(ChartUi, AFailedSaveAsKeepsTheCaption) {
  frmChart* w = Open();
  ASSERT_NE(w, nullptr);
  const QString before = w->windowTitle();
  w->Doc().blnChartUnsaved = true;
  QTemporaryDir dir;
  const QString unwritable = dir.filePath(QStringLiteral("no such folder/trend"));
  files.saveAnswers << unwritable;
  boxes_.Answer(msgbox::OK);
  Trigger(w, "mnuFileSave");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.endsWith(QStringLiteral(" (") + unwritable + QStringLiteral(".DCC)")))
      << boxes_.boxes[0].text.toStdString();
  EXPECT_EQ(boxes_.boxes[0].owner, w);
  EXPECT_FALSE(QFile::exists(unwritable + QStringLiteral(".DCC")));
  EXPECT_EQ(w->windowTitle().toStdString(), before.toStdString());
  EXPECT_TRUE(w->Doc().blnChartUnsaved);
}

// Without a printer the chart goes the way of every printout: each print
// asks for its PDF file.
TEST_F(ChartUi, WithoutAPrinterEachChartPrintAsksForItsPdf) {
  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(QString());
  QTemporaryDir dir;
  dialogs::ScriptedProvider files;
  files.saveAnswers = {dir.filePath(QStringLiteral("first.pdf")), dir.filePath(QStringLiteral("second.pdf"))};
  frmChart* w = Open();
  Trigger(w, "mnuPrint");
  Trigger(w, "mnuPrint");
  EXPECT_EQ(files.fileRequests.size(), 2);
  for (const char* name : {"first.pdf", "second.pdf"}) {
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    EXPECT_TRUE(f.readAll().startsWith("%PDF")) << name;
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty()) << (boxes_.boxes.isEmpty() ? "" : boxes_.boxes[0].text.toStdString());
}

TEST_F(ChartUi, ColourPickerServesTheChannelSwatches) {
  frmChart* w = Open();
  WhenConfigShows([](frmChartConfig3& d) {
    QTimer::singleShot(0, [] {
      auto* picker = dynamic_cast<frmChartColor2*>(QApplication::activeModalWidget());
      ASSERT_NE(picker, nullptr);
      EXPECT_EQ(picker->windowTitle(), QStringLiteral("Config Color"));
      picker->lbl_Palette[32]->click();
    });
    d.lbl_Color_MR[2]->click();
    // Closed without a choice, the swatch keeps its colour.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    d.lbl_Color_MR[3]->click();
    d.cmdOK->click();
  });
  EXPECT_FALSE(w->mnuConfigReg_Click());
  EXPECT_EQ(w->Doc().Reg(2).lngColor, 0x0080FF);
  EXPECT_EQ(w->Doc().Reg(3).lngColor, 0xFFFF00);
  EXPECT_EQ(ChartPalette().size(), 36u);
  EXPECT_EQ(ChartPalette()[35], 0x002040);
}

}  // namespace
