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
#include <QDialog>
#include <QLineEdit>
#include <QComboBox>
#include <QTimer>

#include "editor/print/tests/atpreview.h"
#include "editor/core/linkstate.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/mainwindow/frmmain_toolwindows.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/memory/tests/boxtexts.h"
#include "editor/monitor/monitorstate.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/sfc/frmsfc.h"
#include "editor/sfc/frmsfcentry.h"
#include "editor/sfc/sfcfile.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/sfcwindows.h"
#include "editor/sfc/tests/chartdump.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include <QContextMenuEvent>
#include <QPrinter>
#include <QRegularExpression>
#include <functional>
#include "editor/core/textids.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/unwritablesettings.h"

namespace {

class SfcWindowTest : public MainFixture<> {
 protected:
  void Program() {
    ShowLadderWindow();
    Draw(QStringLiteral("S:S0 X0 ~ [SET S20]\n. |X1 ~ [SET S21]\nS:S20 X2 ~ (S0)\nS:S21 X3 ~ (S0)\n~ [RET]\n"));
  }
  // The chart window's owner among the main window's own tool windows.
  SfcWindows& Windows() { return static_cast<MainToolWindows&>(main_->Tools()).Sfc(); }
  // The chart window as the user finds it: the main window's window of that
  // name, while it is loaded (one closed before is gone first).
  frmSFC* Window() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main_->findChild<frmSFC*>(QStringLiteral("frmSFC"));
  }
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
  EXPECT_TRUE(ed_->sfc.blnSfcLoaded);
  EXPECT_EQ(ChartDump(ed_->sfc).toStdString(),
            "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:S20 t1 | 1:S21 t1\n2: 0:J0 | 1:J0");
  EXPECT_EQ(w->panels[1]->text(), QStringLiteral("Overwrite"));
  EXPECT_EQ(w->panels[2]->text(), QStringLiteral("Row 3"));
  EXPECT_EQ(w->panels[3]->text(), QStringLiteral("Col 0"));
  const QStringList tips{"Ladder", "State", "State + Transition", "Transition", "Selective Branch",
                         "Selective Junction", "Simultaneous Branch", "Simultaneous Junction", "Vertical line",
                         "Jump", "Reset", "Convert", "Undo", "Redo"};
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

// The chart window's place as it closes, which the settings file cannot
// keep, is said with the reason, once a run, whether its close box or the
// program closes it; it opens again at the place of this run.
TEST_F(SfcWindowTest, APlaceThatCannotBeSavedIsSaidOnceARun) {
  Program();
  const struct {
    const char* how;
    std::function<void()> close;
  } closes[] = {
      {"the close box", [this] { Window()->Frame()->close(); }},
      {"the program", [this] { Windows().CloseSfcWindow(); }},
  };
  for (const auto& c : closes) {
    SCOPED_TRACE(c.how);
    Click("mnuViewSFC");
    ASSERT_NE(Window(), nullptr);
    Window()->Frame()->setGeometry(30, 40, 500, 300);
    const UnwritableSettings unwritable;
    ASSERT_TRUE(unwritable.Moved());
    c.close();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(ed_->sfc.blnSfcLoaded);
    for (const auto& b : boxes_.boxes) {
      EXPECT_EQ(b.text, GetResText(kTextSettingsNotSaved) + unwritable.Reason());
      EXPECT_EQ(b.Icon(), msgbox::Exclamation);
    }
    EXPECT_EQ(boxes_.boxes.size(), 1);  // the second close says nothing more
  }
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

TEST_F(SfcWindowTest, ASidewaysTurnOfTheWheelLeavesTheRowsWhereTheyAre) {
  Program();
  Click("mnuViewSFC");
  frmSFC* w = Window();
  SfcState& s = ed_->sfc;
  s.intSfcRows = static_cast<int16_t>(s.intSfcVisRows + 3);
  w->RedrawSfc();
  QWheelEvent down(QPointF(20, 20), w->canvas->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w->canvas, &down);
  ASSERT_EQ(w->VScroll1->value(), 2);
  for (const QPoint angle : {QPoint(120, 0), QPoint(-120, 0)}) {
    QWheelEvent sideways(QPointF(20, 20), w->canvas->mapToGlobal(QPointF(20, 20)), QPoint(), angle, Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->canvas, &sideways);
    EXPECT_EQ(w->VScroll1->value(), 2) << angle.x();
    EXPECT_EQ(s.intSfcTopRow, 2) << angle.x();
  }
}

TEST_F(SfcWindowTest, FileNewAsksAboutAModifiedChart) {
  Program();
  Click("mnuViewSFC");
  ed_->sfc.blnSfcModified = true;
  boxes_.Answer(msgbox::No);
  Click("mnuFileNew");
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("SFC  is modified. Do you abandon?"));
  EXPECT_EQ(boxes_.boxes[0].style, msgbox::YesNo | msgbox::Exclamation);
  EXPECT_NE(Window(), nullptr) << "No keeps the window";
  EXPECT_TRUE(ed_->sfc.blnSfcModified) << "and the chart stays modified";

  boxes_.boxes.clear();
  boxes_.Answer(msgbox::No);
  EXPECT_EQ(Windows().CloseSfcWindow(), 2) << "asked again";
  boxes_.Answer(msgbox::Yes);
  EXPECT_EQ(Windows().CloseSfcWindow(), 0);
  EXPECT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(ed_->sfc.blnSfcModified);
  EXPECT_FALSE(ed_->sfc.blnSfcLoaded);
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
  ed_->monitorRun.blnMonitorRunning = true;
  ed_->link.bytPlcImage[770] = 0x10;
  Windows().MonitorStart();
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 250);
  w->Timer1_Timer();
  EXPECT_EQ(Picture().pixelColor(20, 85 + 5), QColor(0, 0, 255)) << "S20 is on";
  EXPECT_EQ(Picture().pixelColor(85 + 20, 85 + 5), QColor(Qt::white)) << "S21 is off";
  ed_->link.bytPlcImage[770] = 0;
  w->Timer1_Timer();
  EXPECT_EQ(Picture().pixelColor(20, 85 + 5), QColor(Qt::white));
  Windows().MonitorStop();
  EXPECT_FALSE(w->Timer1->isActive());
  ed_->monitorRun.blnMonitorRunning = false;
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
  EXPECT_FALSE(w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcFileOpen"))->isVisible());
  EXPECT_FALSE(w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcFileSave"))->isVisible());
  EXPECT_TRUE(w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcInsertRow"))->isVisible());
  w->mnuSfcPopup->close();

  ProgramPrinting* printing = &main_->Printing();
  ASSERT_NE(printing, nullptr);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.pdf"));
  printing->Printer().setOutputFormat(QPrinter::PdfFormat);
  printing->Printer().setOutputFileName(path);
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrint"))->trigger();
  EXPECT_EQ(ed_->sfc.print.intRowPerPage, 40);
  EXPECT_EQ(ed_->sfc.print.intPages, 2);
  EXPECT_EQ(ed_->printRun.objPrintTarget, nullptr);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(f.readAll());
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // The next print is a job of its own: without a printer it asks for its
  // file and leaves the first one as it was.
  const QByteArray first = [&] {
    QFile again(path);
    return again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
  }();
  dialogs::ScriptedProvider files;
  files.saveAnswers = {dir.filePath(QStringLiteral("second.pdf"))};
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrint"))->trigger();
  EXPECT_EQ(files.fileRequests.size(), 1);
  QFile second(dir.filePath(QStringLiteral("second.pdf")));
  ASSERT_TRUE(second.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(second.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 2);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), first);
  EXPECT_TRUE(boxes_.boxes.isEmpty());

  // The popup's print preview shows the chart's pages.
  int previewPages = 0;
  AtPreview user([&](frmPrintPreview& pv) {
    previewPages = pv.intPageCount;
    QTest::keyClick(pv.Picture1, Qt::Key_Escape);
  });
  w->mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrintPreview"))->trigger();
  EXPECT_EQ(ed_->print.intPrintKind, 5);
  EXPECT_EQ(previewPages, 2);
  EXPECT_EQ(ed_->printRun.objPrintTarget, nullptr);
}

}  // namespace

namespace {

// Chart editing in the window: toolbar buttons, letter keys, the entry
// dialog, Delete, undo and redo, the double click, the popup's inserts, and
// what monitoring refuses.
class SfcEditWindowTest : public SfcWindowTest {
 protected:
  frmSFC* Open() {
    Program();
    Click("mnuViewSFC");
    frmSFC* w = Window();
    w->Frame()->resize(10 * kSfcCellSize, 8 * kSfcCellSize);
    QApplication::processEvents();
    return w;
  }
  // A click on band `band` (1..4) of a cell on the screen.
  void ClickCell(frmSFC* w, int col, int row, int band, bool twice = false) {
    const int y[5] = {0, 10, 45, 60, 75};
    const QPoint at(col * kSfcCellSize + 20, row * kSfcCellSize + y[band]);
    if (twice) QTest::mouseDClick(w->canvas, Qt::LeftButton, {}, at);
    else QTest::mouseClick(w->canvas, Qt::LeftButton, {}, at);
  }
  void Key(frmSFC* w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w->canvas, k, m); }
  QAction* Button(frmSFC* w, int n) {
    return w->Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(n));
  }
  // Stands in for the user at the next entry dialogs: each types its text
  // and presses Enter (or Esc for an empty text); `seen` collects what each
  // dialog showed.
  void Answer(QStringList texts, QStringList* seen = nullptr) {
    user_.reset();
    user_ = std::make_unique<AtModal<frmSfcEntry>>([texts, seen](frmSfcEntry& d) mutable {
      auto* tb = d.findChild<QLineEdit*>(QStringLiteral("tbState"));
      auto* cb = d.findChild<QComboBox*>(QStringLiteral("cbSymbol"));
      ASSERT_TRUE(tb && cb);
      if (seen) *seen << cb->currentText() + QLatin1Char(' ') + tb->text();
      const QString t = texts.isEmpty() ? QString() : texts.takeFirst();
      if (t.isEmpty()) {
        QTest::keyClick(tb, Qt::Key_Escape);
        return;
      }
      tb->setText(t);
      QTest::keyClick(tb, Qt::Key_Return);
      // A refused entry keeps the dialog open: cancel it.
      if (d.isVisible()) QTest::keyClick(tb, Qt::Key_Escape);
    });
  }
  std::unique_ptr<AtModal<frmSfcEntry>> user_;
};

TEST_F(SfcEditWindowTest, KeysAndButtonsEditTheChart) {
  frmSFC* w = Open();
  ClickCell(w, 3, 0, 1);
  EXPECT_EQ(ed_->sfc.intCol, 3);
  EXPECT_EQ(ed_->sfc.intCursorPart, 1);
  // "H" three times from the keyboard: 1, 2, 2, 3.
  for (int i = 0; i < 3; ++i) Key(w, Qt::Key_H);
  EXPECT_EQ(ed_->sfc.Cell(3, 0).SelConnector, 1);
  EXPECT_EQ(ed_->sfc.Cell(4, 0).SelConnector, 2);
  EXPECT_EQ(ed_->sfc.Cell(5, 0).SelConnector, 2);
  EXPECT_EQ(ed_->sfc.Cell(6, 0).SelConnector, 3);
  EXPECT_EQ(ed_->sfc.intCol, 6);
  EXPECT_TRUE(ed_->sfc.blnSfcModified);
  EXPECT_EQ(w->panels[3]->text(), QStringLiteral("Col 6"));
  // Undo and Redo from the toolbar.
  Button(w, 19)->trigger();
  EXPECT_EQ(ed_->sfc.Cell(5, 0).SelConnector, 3);
  EXPECT_EQ(ed_->sfc.Cell(6, 0).SelConnector, 0);
  Button(w, 20)->trigger();
  EXPECT_EQ(ed_->sfc.Cell(6, 0).SelConnector, 3);
  // Delete on band 2 of a middle cell cuts the line in two there.
  ClickCell(w, 4, 0, 2);
  EXPECT_EQ(ed_->sfc.intCursorPart, 2);
  Key(w, Qt::Key_Delete);
  EXPECT_EQ(ed_->sfc.Cell(3, 0).SelConnector, 1);
  EXPECT_EQ(ed_->sfc.Cell(4, 0).SelConnector, 3);
  EXPECT_EQ(ed_->sfc.Cell(5, 0).SelConnector, 1);
  EXPECT_EQ(ed_->sfc.Cell(6, 0).SelConnector, 3);
  // The toolbar's "T" on the cell below.
  ClickCell(w, 3, 1, 3);
  Button(w, 5)->trigger();
  EXPECT_EQ(ed_->sfc.Cell(3, 1).Transition, 1);
  EXPECT_EQ(ed_->sfc.intRow, 2);
  EXPECT_EQ(ed_->sfc.intCursorPart, 1);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
  EXPECT_TRUE(Button(w, 15)->isEnabled()) << "Convert is offered";
}

TEST_F(SfcEditWindowTest, EntryDialogPlacesStatesJumpsAndResets) {
  frmSFC* w = Open();
  ClickCell(w, 4, 1, 1);
  QStringList seen;
  Answer({QStringLiteral("s12")}, &seen);
  Key(w, Qt::Key_S);
  EXPECT_EQ(ed_->sfc.Cell(4, 1).Kind, kSfcState);
  EXPECT_EQ(ed_->sfc.Cell(4, 1).StateNo, 12);
  EXPECT_EQ(ed_->sfc.intSfcStateUse[12], 1);
  EXPECT_EQ(ed_->sfc.intCursorPart, 2);
  // A number in use by a state is refused; the same number is fine for a jump.
  ClickCell(w, 4, 2, 1);
  Answer({QStringLiteral("S12")}, &seen);
  Button(w, 3)->trigger();  // "Q"
  EXPECT_EQ(ed_->sfc.Cell(4, 2).Kind, kSfcEmpty);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("State Number is used!"));
  EXPECT_EQ(boxes_.boxes[0].style, msgbox::Exclamation);
  Answer({QStringLiteral("S12")}, &seen);
  Key(w, Qt::Key_J);
  EXPECT_EQ(ed_->sfc.Cell(4, 2).Kind, kSfcJump);
  EXPECT_EQ(ed_->sfc.Cell(4, 2).StateNo, 12);
  // The reset's dialog opens with the previous number; out of range is said.
  ClickCell(w, 5, 2, 1);
  Answer({QStringLiteral("S12345")}, &seen);
  Key(w, Qt::Key_R);
  EXPECT_EQ(ed_->sfc.Cell(5, 2).Kind, kSfcEmpty);
  ASSERT_EQ(boxes_.boxes.size(), 2);
  EXPECT_EQ(boxes_.boxes[1].text, QStringLiteral("Error!! Component Number of 'S' is out of range. (S0~S%1)")
                                      .arg(ed_->model.intLastS()));
  EXPECT_EQ(seen, QStringList({QStringLiteral("State "), QStringLiteral("State "), QStringLiteral("Jump "),
                               QStringLiteral("Reset S12")}));
}

TEST_F(SfcEditWindowTest, DoubleClickRenumbersAStateAndItsJumps) {
  frmSFC* w = Open();
  QStringList seen;
  Answer({QStringLiteral("S22")}, &seen);
  ClickCell(w, 0, 1, 1);
  ClickCell(w, 0, 1, 1, true);
  EXPECT_EQ(seen, QStringList({QStringLiteral("State S20")}));
  EXPECT_EQ(ed_->sfc.Cell(0, 1).StateNo, 22);
  EXPECT_EQ(ed_->sfc.Cell(0, 1).OldStateNo, 20);
  EXPECT_EQ(ed_->sfc.Cell(0, 1).OldKind, kSfcState);
  EXPECT_EQ(ed_->sfc.intSfcStateUse[20], 0);
  EXPECT_EQ(ed_->sfc.intSfcStateUse[22], 1);
  EXPECT_TRUE(ed_->sfc.blnSfcModified);
}

TEST_F(SfcEditWindowTest, PopupInsertsARowAndColumnZeroIsRefused) {
  frmSFC* w = Open();
  ClickCell(w, 0, 1, 1);
  w->findChild<QAction*>(QStringLiteral("mnuSfcInsertRow"))->trigger();
  EXPECT_EQ(ChartDump(ed_->sfc).toStdString(),
            "0: 0:S0 t1 sel1 | 1:_ t1 sel3\n1: 0:| t1 | 1:S21 t1\n2: 0:S20 t1 | 1:J0\n3: 0:J0");
  EXPECT_TRUE(ed_->sfc.blnSfcModified);
  Key(w, Qt::Key_Right, Qt::ControlModifier);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("It can't Insert at Column 0."));
  EXPECT_EQ(boxes_.boxes[0].style, msgbox::Exclamation);
}

TEST_F(SfcEditWindowTest, MonitoringRefusesKeysButNotTheToolbar) {
  frmSFC* w = Open();
  ClickCell(w, 4, 1, 1);
  ed_->monitorRun.blnMonitorRunning = true;
  Key(w, Qt::Key_H);
  Key(w, Qt::Key_Delete);
  EXPECT_EQ(ed_->sfc.Cell(4, 1).SelConnector, 0);
  EXPECT_FALSE(ed_->sfc.blnSfcModified);
  Key(w, Qt::Key_Right);
  EXPECT_EQ(ed_->sfc.intCol, 5) << "the cursor still moves";
  Answer({QStringLiteral("S30")});
  Button(w, 2)->trigger();  // "S"
  EXPECT_EQ(ed_->sfc.Cell(5, 1).StateNo, 30);
  ed_->monitorRun.blnMonitorRunning = false;
}

TEST_F(SfcEditWindowTest, ClicksShowTheLaddersRowsBehindACell) {
  frmSFC* w = Open();
  auto cursor = [&] {
    return QPoint(ed_->view.blnCursorInContact ? ed_->view.intCursorCol : 10, CursorGridRow(*ed_));
  };
  struct Case {
    int col, row, band;
    QPoint ladder;  // (column, row); column 10 the output cell
  };
  const Case cases[] = {
      {0, 1, 1, {0, 2}},   // state S20: its step contact
      {1, 1, 1, {0, 3}},   // state S21
      {0, 0, 3, {10, 0}},  // S0's transition to S20: the SET S20 output
      {1, 0, 3, {10, 1}},  // the branch towards S21: the SET S21 output
      {0, 2, 1, {0, 0}},   // the jump to S0: S0's step contact
  };
  for (const Case& c : cases) {
    ClickCell(w, c.col, c.row, c.band);
    EXPECT_EQ(cursor(), c.ladder) << c.col << "," << c.row << " band " << c.band;
    EXPECT_EQ(ed_->sfc.intCursorPart, c.band);
  }
  // A band that stands for no ladder row leaves the ladder cursor alone.
  ClickCell(w, 1, 0, 2);
  EXPECT_EQ(cursor(), QPoint(0, 0));
}

}  // namespace

namespace {

// Convert, from the toolbar or the key C: the edited chart goes into the
// ladder, the chart window hides and the ladder window shows the result.
class SfcConvertWindowTest : public SfcEditWindowTest {
 protected:
  void ConvertWith(bool key) {
    frmSFC* w = Open();
    // The jump below S20 becomes a new state S22.
    ClickCell(w, 0, 2, 1);
    Answer({QStringLiteral("S22")});
    Key(w, Qt::Key_S);
    ASSERT_EQ(ed_->sfc.Cell(0, 2).Kind, kSfcState);
    ASSERT_TRUE(ed_->sfc.blnSfcModified);
    ed_->doc.blnModified = false;
    boxes_.Answer(msgbox::No);
    QAction* convert = Button(w, 15);
    ASSERT_NE(convert, nullptr);
    EXPECT_TRUE(convert->isEnabled());
    if (key) Key(w, Qt::Key_C);
    else convert->trigger();
    EXPECT_EQ(BoxTexts(boxes_), QStringList{QStringLiteral("Do you want to clear the unused Step Ladder when Convert?")});
    const auto at = [&](int col, int row) { return ed_->ladder.udtContactCells[col][row]; };
    const auto out = [&](int row) { return ed_->ladder.udtOcfCells[row]; };
    // S20's transition keeps its condition and leads to the new state,
    // whose step row follows S20's network.
    EXPECT_EQ(at(1, 2).component, QStringLiteral("X2"));
    EXPECT_EQ(out(2).operand, QStringLiteral("S22"));
    EXPECT_EQ(at(0, 3).code, 'S');
    EXPECT_EQ(at(0, 3).component, QStringLiteral("S22"));
    EXPECT_EQ(out(3).instruction, QStringLiteral("NOP"));
    EXPECT_EQ(at(0, 4).component, QStringLiteral("S21"));
    // The chart window is hidden but stays loaded; the ladder shows the
    // new rows; the program is changed, the chart is not.
    EXPECT_FALSE(w->Frame()->isVisible());
    EXPECT_TRUE(Windows().Loaded());
    EXPECT_EQ(ed_->view.ctl.lblCompNum[30].caption, QStringLiteral("S22"));
    EXPECT_TRUE(ed_->doc.blnModified);
    EXPECT_FALSE(ed_->sfc.blnSfcModified);
    // View > SFC shows the chart again as it was left.
    Click("mnuViewSFC");
    EXPECT_TRUE(Window()->Frame()->isVisible());
    EXPECT_EQ(ed_->sfc.Cell(0, 2).StateNo, 22);
  }
};

TEST_F(SfcConvertWindowTest, TheConvertButton) { ConvertWith(false); }

TEST_F(SfcConvertWindowTest, TheKeyC) { ConvertWith(true); }

}  // namespace
