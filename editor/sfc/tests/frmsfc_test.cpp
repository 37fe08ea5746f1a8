// The chart window as the user reaches it: View > SFC and Tools > Construct
// SFC in the main window, its status bar, scroll bars and wheel, the
// close question of File New, the popup's file commands, and what it
// paints (cursor and active-state marks).
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "editor/core/restext.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorstate.h"
#include "editor/sfc/frmsfc.h"
#include "editor/sfc/sfcfile.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/sfcwindows.h"
#include "editor/sfc/tests/chartdump.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include <QContextMenuEvent>
#include <QPrinter>
#include <QRegularExpression>
#include "platform/dialogs.h"
#include "platform/settings.h"

namespace {

class SfcWindowTest : public MainFixture<> {
 protected:
  void Program() {
    ShowLadderWindow();
    Draw(QStringLiteral("S:S0 X0 ~ [SET S20]\n. |X1 ~ [SET S21]\nS:S20 X2 ~ (S0)\nS:S21 X3 ~ (S0)\n~ [RET]\n"));
  }
  SfcWindows& Windows() { return static_cast<MainToolWindows*>(ed_->roles.toolWindows)->Sfc(); }
  frmSFC* Window() { return Windows().Window(); }
  QImage Picture() { return Window()->canvas->grab().toImage(); }
};

TEST_F(SfcWindowTest, ViewSfcOpensTheWindowAndBuildsTheChartOnce) {
  Program();
  Click("mnuViewSFC");
  frmSFC* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ed_->roles.sfc, &Windows());
  EXPECT_EQ(w->objectName(), QStringLiteral("frmSFC"));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("SFC"));
  auto* sub = qobject_cast<QMdiSubWindow*>(w->Frame());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(main_->mdiArea->activeSubWindow(), sub);
  EXPECT_EQ(ed_->sfc.blnSfcLoaded, -1);
  EXPECT_EQ(ChartDump(ed_->sfc).toStdString(),
            "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:S20 t1 | 1:S21 t1\n2: 0:J0 | 1:J0");
  EXPECT_EQ(w->panels[1]->text(), QStringLiteral("Overwrite"));
  EXPECT_EQ(w->panels[2]->text(), QStringLiteral("Row 3"));
  EXPECT_EQ(w->panels[3]->text(), QStringLiteral("Col 0"));
  const QStringList tips{"Ladder", "State", "State + Transition", "Transition", "Selective Branch",
                         "Selective Junction", "Simultaneous Branch", "Simultaneous Junction", "Vertical line",
                         "Jump", "Reset", "Convert"};
  QStringList shown;
  for (QAction* a : w->Toolbar1->actions())
    if (!a->isSeparator()) shown << a->toolTip();
  EXPECT_EQ(shown, tips);

  // Shown again: the chart stays as it is; Construct SFC builds it anew.
  ed_->sfc.Cell(5, 5).Kind = kSfcState;
  Click("mnuViewSFC");
  EXPECT_EQ(ed_->sfc.Cell(5, 5).Kind, kSfcState);
  Click("mnuConstructSFC");
  EXPECT_EQ(ed_->sfc.Cell(5, 5).Kind, kSfcEmpty);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(SfcWindowTest, PlaceFromTheSettingsAndTheNarrowestWidth) {
  auto save = [](const char* key, int value) {
    settings::SaveSetting(ProgramTitle(), QStringLiteral("SFC"), QString::fromLatin1(key), QString::number(value));
  };
  save("SfcTop", -300);
  save("SfcLeft", 100 * 15);
  save("SfcWidth", 600 * 15);
  save("SfcHeight", 400 * 15);
  Program();
  Click("mnuViewSFC");
  QWidget* frame = Window()->Frame();
  EXPECT_EQ(frame->geometry(), QRect(100, 0, 600, 400)) << "a top above the work area is placed at 0";
  // Narrower than 2200 twips springs back.
  frame->resize(50, 400);
  EXPECT_EQ(frame->width(), 147);
  frame->setGeometry(30, 40, 500, 300);
  Windows().CloseSfcWindow();
  auto stored = [](const char* key) {
    return settings::GetSetting(ProgramTitle(), QStringLiteral("SFC"), QString::fromLatin1(key), QString());
  };
  EXPECT_EQ(stored("SfcLeft"), QStringLiteral("450"));
  EXPECT_EQ(stored("SfcTop"), QStringLiteral("600"));
  EXPECT_EQ(stored("SfcWidth"), QStringLiteral("7500"));
  EXPECT_EQ(stored("SfcHeight"), QStringLiteral("4500"));
  // Opened again in this run: the remembered place, not the settings.
  save("SfcLeft", 0);
  Click("mnuViewSFC");
  EXPECT_EQ(Window()->Frame()->geometry(), QRect(30, 40, 500, 300));
}

TEST_F(SfcWindowTest, ScrollMaximaFollowTheUsedChartAndTheWheelScrollsTwoRows) {
  Program();
  Click("mnuViewSFC");
  frmSFC* w = Window();
  SfcState& s = ed_->sfc;
  ASSERT_GT(s.intSfcVisRows, 0);
  ASSERT_GT(s.intSfcVisCols, 0);
  s.intSfcRows = static_cast<int16_t>(s.intSfcVisRows - 1);
  s.intSfcCols = static_cast<int16_t>(s.intSfcVisCols - 2);
  w->RedrawSfc();
  EXPECT_EQ(w->VScroll1->maximum(), 0);
  EXPECT_EQ(w->HScroll1->maximum(), 0);
  s.intSfcRows = static_cast<int16_t>(s.intSfcVisRows + 3);
  s.intSfcCols = static_cast<int16_t>(s.intSfcVisCols + 1);
  w->RedrawSfc();
  EXPECT_EQ(w->VScroll1->maximum(), 3);
  EXPECT_EQ(w->HScroll1->maximum(), 2) << "one spare column";

  // The wheel, through the main window's hook: towards the user two rows
  // down; the cursor keeps its place on the screen.
  s.intRow = 1;
  QWheelEvent down(QPointF(20, 20), w->canvas->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w->canvas, &down);
  EXPECT_EQ(w->VScroll1->value(), 2);
  EXPECT_EQ(s.intSfcTopRow, 2);
  EXPECT_EQ(s.intRow, 3);
  EXPECT_EQ(w->panels[2]->text(), QStringLiteral("Row 3"));
  QCoreApplication::sendEvent(w->canvas, &down);
  EXPECT_EQ(w->VScroll1->value(), 3) << "fewer than two rows were left";
  QWheelEvent up(QPointF(20, 20), w->canvas->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w->canvas, &up);
  QCoreApplication::sendEvent(w->canvas, &up);
  EXPECT_EQ(w->VScroll1->value(), 0);
  EXPECT_EQ(s.intRow, 1);
}

TEST_F(SfcWindowTest, FileNewAsksAboutAModifiedChart) {
  Program();
  Click("mnuViewSFC");
  ed_->sfc.blnSfcModified = -1;
  boxes_.Answer(msgbox::No);
  Click("mnuFileNew");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("SFC  is modified. Do you abandon?"));
  EXPECT_EQ(boxes_.boxes[0].style, msgbox::YesNo | msgbox::Exclamation);
  EXPECT_NE(Window(), nullptr) << "No keeps the window";
  EXPECT_EQ(ed_->sfc.blnSfcModified, -1) << "and the chart stays modified";

  boxes_.boxes.clear();
  boxes_.Answer(msgbox::No);
  EXPECT_EQ(Windows().CloseSfcWindow(), 2) << "asked again";
  boxes_.Answer(msgbox::Yes);
  EXPECT_EQ(Windows().CloseSfcWindow(), 0);
  EXPECT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(ed_->sfc.blnSfcModified, 0);
  EXPECT_EQ(ed_->sfc.blnSfcLoaded, 0);
  EXPECT_EQ(Windows().CloseSfcWindow(), 0) << "nothing to ask, nothing open";
}

TEST_F(SfcWindowTest, PopupSavesAndOpensTheChartFile) {
  Program();
  Click("mnuViewSFC");
  frmSFC* w = Window();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.sfc"));
  dialogs::ScriptedProvider files;
  files.saveAnswers.append(path);
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcFileSave"))->trigger();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), SfcChartFileBytes(ed_->sfc));
  f.close();

  Click("mnuConstructSFC");
  ed_->sfc.Cell(0, 0).StateNo = 44;
  files.openAnswers.append(path);
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcFileOpen"))->trigger();
  EXPECT_EQ(ChartDump(ed_->sfc).toStdString(),
            "0: 0:S0* t1* sel1 | 1:_ t1* sel3\n1: 0:S20* t1* | 1:S21* t1*\n2: 0:J0 | 1:J0")
      << "read back, bound to no rows";
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(SfcWindowTest, CursorAndActiveStatesArePaintedWithXor) {
  Program();
  Click("mnuViewSFC");
  frmSFC* w = Window();
  SfcState& s = ed_->sfc;
  s.intRow = 1;
  s.intCol = 1;
  s.intCursorPart = 1;
  w->RedrawSfc();
  // Inside the box of S21 at (1, 1): white under the yellow cursor turns
  // blue; the box of S20 stays white.
  EXPECT_EQ(Picture().pixelColor(85 + 20, 85 + 5), QColor(0, 0, 255));
  EXPECT_EQ(Picture().pixelColor(20, 85 + 5), QColor(Qt::white));

  // Monitoring: S20 on shows the mark; the cursor is a frame instead.
  ed_->monitor.blnMonitorRunning = -1;
  ed_->monitor.bytPlcImage[770] = 0x10;
  Windows().MonitorStart();
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 250);
  w->Timer1_Timer();
  EXPECT_EQ(Picture().pixelColor(20, 85 + 5), QColor(0, 0, 255)) << "S20 is on";
  EXPECT_EQ(Picture().pixelColor(85 + 20, 85 + 5), QColor(Qt::white)) << "S21 is off";
  ed_->monitor.bytPlcImage[770] = 0;
  w->Timer1_Timer();
  EXPECT_EQ(Picture().pixelColor(20, 85 + 5), QColor(Qt::white));
  Windows().MonitorStop();
  EXPECT_FALSE(w->Timer1->isActive());
  ed_->monitor.blnMonitorRunning = 0;
}

TEST_F(SfcWindowTest, PopupPrintsEveryPageOnTheProgramsPrinter) {
  // 42 chart rows: S0, then S10 .. S49 in one chain and a jump to S50.
  ShowLadderWindow();
  QString ladder = QStringLiteral("S:S0 X0 ~ [SET S10]\n");
  for (int n = 10; n <= 49; ++n) ladder += QStringLiteral("S:S%1 X0 ~ [SET S%2]\n").arg(n).arg(n + 1);
  ladder += QStringLiteral("~ [RET]\n");
  DrawLadder(*ed_, ladder);
  ed_->ladder.intLadderLength = 43;
  Click("mnuViewSFC");
  ASSERT_EQ(ed_->sfc.intSfcRows, 42) << "41 states and the jump";
  frmSFC* w = Window();

  // The popup offers the file commands, Print and the print preview (the
  // main window wires the preview).
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(w, &menu);
  EXPECT_TRUE(w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrint"))->isVisible());
  EXPECT_TRUE(w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrintPreview"))->isVisible());
  w->mnuSfcPopup->close();

  auto* printing = dynamic_cast<ProgramPrinting*>(ed_->roles.print);
  ASSERT_NE(printing, nullptr);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.pdf"));
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(path);
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrint"))->trigger();
  EXPECT_EQ(ed_->sfc.print.intRowPerPage, 40);
  EXPECT_EQ(ed_->sfc.print.intPages, 2);
  EXPECT_EQ(ed_->print.objPrintTarget, nullptr);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // The popup's print preview shows the chart's pages.
  int previewPages = 0;
  printing->previewShown = [&](frmPrintPreview& pv) {
    previewPages = pv.intPageCount;
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  };
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrintPreview"))->trigger();
  EXPECT_EQ(ed_->print.intPrintKind, 5);
  EXPECT_EQ(previewPages, 2);
  EXPECT_EQ(ed_->print.objPrintTarget, nullptr);
}

}  // namespace
