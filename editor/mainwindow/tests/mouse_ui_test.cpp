// The ladder window's mouse driven offscreen with real mouse events on its
// panes, inside the main window: clicks and double clicks, marking by
// dragging, drag and drop of a mark with its undo, auto-scroll by Timer1,
// the pointer shapes and the edit popup with its enable states.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/tests/atmodal.h"
#include "editor/core/tests/qt_print.h"
#include "editor/core/tests/sendwheel.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorstate.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"

namespace {

// The main window with the entry dialogs recorded instead of shown.
class MouseMain : public TwentyRowMain {
 public:
  using TwentyRowMain::TwentyRowMain;
  QStringList dialogs;
  bool RunContactDialog(const EntryRequest&) override { return Record("Contact"); }
  bool RunOutputDialog(const EntryRequest&) override { return Record("Out2"); }
  bool RunCoilDialog(const EntryRequest&) override { return Record("Coil"); }

 private:
  bool Record(const char* name) {
    dialogs << QString::fromLatin1(name);
    return false;
  }
};

class MouseWindowTest : public MainFixture<MouseMain> {
 protected:
  void SetUp() override {
    MainFixture::SetUp();
    main_->resize(1200, 1000);
    main_->show();
    ed_->view.blnEditModes = {false, true};  // overwrite, quick
    main_->LoadLadderWindowHidden(0);
    frm_ = main_->LadderWindow();
    ASSERT_NE(frm_, nullptr);
    ed_->view.ctl.formVisible = true;
    frm_->SyncFromModel();
    auto* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->show();
    QApplication::processEvents();
    const QSize chrome = sub->size() - frm_->size();
    sub->setGeometry(0, 0, 1000 + chrome.width(), HeightForRows(*ed_, 20) + chrome.height());
    QApplication::processEvents();
    ASSERT_EQ(ed_->view.intRowsShown, 20);
    ResetUndo(*ed_);
  }

  void Draw(const char* picture) {
    DrawLadder(*ed_, QString::fromUtf8(picture));
    ed_->ladder.intLadderLength = 40;
    ScrollBar_init(*ed_);
    int16_t top = 0;
    Show_VisualObject_InForm(*ed_, top);
    QApplication::processEvents();
  }
  QStringList Il() { return MainFixture::Il(*ed_); }
  std::pair<int, int> Cursor() const { return {ed_->view.intCursorCol, CursorGridRow(*ed_)}; }
  // The mark's columns and rows, each as from and to.
  std::pair<int, int> MarkCols() const { return {ed_->ladder.intMarkColFrom, ed_->ladder.intMarkColTo}; }
  std::pair<int, int> MarkRows() const { return {ed_->ladder.intMarkRowFrom, ed_->ladder.intMarkRowTo}; }
  // The main window shows the step column's pointer: a drawn arrow that
  // points right at the row, its hot spot at the arrow's tip.
  bool ShowsStepPointer() const {
    const QCursor c = main_->cursor();
    return c.shape() == Qt::BitmapCursor && c.hotSpot() == QPoint(15, 7) && !c.pixmap().isNull();
  }

  // The pixel centre of a cell of a screen row (column 10: the output
  // cell's operand label) on the grid picture; unsplit, pane 1 shows the
  // picture from its top left corner.
  QPoint Centre(int column, int screenRow) const {
    const lv::LadderControls& c = ed_->view.ctl;
    QPoint p;
    if (column == 10) {
      const lv::ViewLabel& l = c.lblCompNum_OCF[screenRow];
      p = {l.left + l.width / 2, l.top + l.height / 2};
    } else {
      const lv::ViewImage& m = c.imgCompType[screenRow * 10 + column];
      p = {m.left + m.width / 2, m.top + m.height / 2};
    }
    return p;
  }

  // A hand's drag: the press on the pane under a picture position, moves a
  // few pixels apart (the pressed pane keeps them), the release.
  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    pane_ = frm_->pane2->isVisible() && frm_->pane2->band.contains(at) ? frm_->pane2 : frm_->pane1;
    QTest::mousePress(pane_, button, {}, at - pane_->band.topLeft());
    pos_ = at;
  }
  void MoveTo(QPoint to) {
    const QPoint from = pos_;
    const int steps = std::max(1, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 6);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(pane_, from + (to - from) * i / steps - pane_->band.topLeft());
    pos_ = to;
  }
  void Release(Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(pane_, button, {}, pos_ - pane_->band.topLeft());
  }
  void Drag(QPoint from, QPoint to) {
    Press(from);
    MoveTo(to);
    Release();
  }

  frm16x12* frm_ = nullptr;
  QPoint pos_;
  LadderPane* pane_ = nullptr;
};

TEST_F(MouseWindowTest, AClickMovesTheCursorAndADoubleClickOpensTheDialog) {
  Draw("X0 X1 ~ (Y0)\nX2 ~ (Y1)");
  QTest::mouseClick(frm_->pane1, Qt::LeftButton, {}, Centre(4, 1));
  EXPECT_EQ(Cursor(), std::make_pair(4, 1));
  EXPECT_FALSE(ed_->ladder.blnBlockMark);
  EXPECT_FALSE(ed_->ladder.blnLineMark);
  // A click on an output cell below the ladder does not grow it.
  ed_->ladder.intLadderLength = 3;
  QTest::mouseClick(frm_->pane1, Qt::LeftButton, {}, Centre(10, 12));
  EXPECT_EQ(Cursor(), std::make_pair(10, 12));
  EXPECT_EQ(ed_->ladder.intLadderLength, 3);
  ed_->ladder.intLadderLength = 40;
  // Double clicks: the contact dialog, then the output dialog.
  QTest::mouseDClick(frm_->pane1, Qt::LeftButton, {}, Centre(1, 0));
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  QTest::mouseDClick(frm_->pane1, Qt::LeftButton, {}, Centre(10, 1));
  EXPECT_EQ(main_->dialogs, QStringList({"Contact", "Out2"}));
}

TEST_F(MouseWindowTest, DraggingMarksBlocksAndLines) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 ~ (Y1)\nX4 ~ (Y2)");
  // From a contact across the output cell: a block up to column 10.
  main_->Item(QStringLiteral("mnuPaste2"))->setEnabled(true);
  Drag(Centre(2, 0), Centre(10, 1));
  EXPECT_TRUE(ed_->ladder.blnBlockMark);
  EXPECT_EQ(MarkCols(), std::make_pair(2, 10));
  EXPECT_EQ(MarkRows(), std::make_pair(0, 1));
  EXPECT_FALSE(Enabled("mnuPaste2"));
  EXPECT_FALSE(Enabled("mnuClipboardPaste"));
  ClearMark(*ed_);
  // From column 0 to the output cell: a line mark.
  Drag(Centre(0, 1), Centre(10, 2));
  EXPECT_TRUE(ed_->ladder.blnLineMark);
  EXPECT_FALSE(ed_->ladder.blnBlockMark);
  EXPECT_EQ(MarkRows(), std::make_pair(1, 2));
  ClearMark(*ed_);
  // Over the step-number column: whole rows, with the step pointer.
  const lv::ViewLabel& step = ed_->view.ctl.lblStepNum[0];
  const QPoint step0(step.left + step.width / 2, step.top + 5);
  Press(step0);
  MoveTo(step0 + QPoint(0, 2 * ed_->view.intRowHeight));
  EXPECT_EQ(main_->LadderPointer(), 99);
  EXPECT_TRUE(ShowsStepPointer());
  Release();
  EXPECT_TRUE(ed_->ladder.blnLineMark);
  EXPECT_EQ(MarkRows(), std::make_pair(0, 2));
  // Back over a contact cell the pointer is the arrow again.
  QTest::mouseMove(frm_->pane1, Centre(5, 5));
  EXPECT_EQ(main_->LadderPointer(), 0);
  // Over the step column without a button it shows as well, and leaving
  // the window gives the arrow back.
  QTest::mouseMove(frm_->pane1, step0 + QPoint(0, 3 * ed_->view.intRowHeight));
  EXPECT_TRUE(ShowsStepPointer());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(frm_, &leave);
  EXPECT_EQ(main_->LadderPointer(), 0);
  EXPECT_EQ(main_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MouseWindowTest, ADropMovesTheMarkAsOneUndoStep) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 ~ (Y1)");
  const QStringList before = Il();
  Drag(Centre(1, 0), Centre(2, 0));
  ASSERT_TRUE(ed_->ladder.blnBlockMark);
  Press(Centre(1, 0));
  EXPECT_EQ(main_->cursor().shape(), Qt::DragMoveCursor);
  // Past the output column the pointer says no.
  MoveTo(Centre(9, 3));
  EXPECT_EQ(main_->cursor().shape(), Qt::ForbiddenCursor);
  MoveTo(Centre(4, 2));
  EXPECT_EQ(main_->cursor().shape(), Qt::DragMoveCursor);
  Release();
  EXPECT_EQ(main_->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(main_->LadderPointer(), 0);
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].code, 0);
  EXPECT_EQ(ed_->ladder.udtContactCells[4][2].component, "X1");
  EXPECT_EQ(ed_->ladder.udtContactCells[5][2].component, "X2");
  ASSERT_TRUE(Enabled("mnuUndo"));
  main_->Item(QStringLiteral("mnuUndo"))->trigger();
  EXPECT_EQ(Il(), before);
}

TEST_F(MouseWindowTest, ARefusedPasteAfterTheCutKeepsTheCells) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 {>= D0 K10} ~ (Y1)");
  const QStringList before = Il();
  Drag(Centre(1, 0), Centre(2, 0));
  ASSERT_TRUE(ed_->ladder.blnBlockMark);
  Drag(Centre(1, 0), Centre(2, 1));
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Overwriting Compare Contact is not full!"));
  EXPECT_EQ(ed_->ladder.udtContactCells[1][0].component, "X1");
  EXPECT_EQ(ed_->ladder.udtContactCells[2][0].component, "X2");
  EXPECT_EQ(Il(), before);
}

TEST_F(MouseWindowTest, Timer1ScrollsWhileThePointerIsHeldAtTheEdge) {
  Draw("X0 ~ (Y0)");
  Press(Centre(2, 17));
  MoveTo(Centre(2, 19));
  EXPECT_EQ(ed_->view.mouse.intTimer1Tag, 4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !frm_->Timer1->isActive(); }, 10000));
  EXPECT_EQ(ed_->view.intRowOffset1, 4);
  EXPECT_EQ(frm_->VScroll1->value(), 4);
  // No more steps without further moves: the timer stays stopped whatever
  // events are still queued.
  QCoreApplication::processEvents();
  EXPECT_FALSE(frm_->Timer1->isActive());
  EXPECT_EQ(ed_->view.intRowOffset1, 4);
  Release();
}

// A wheel turn anywhere over the main window scrolls the active ladder
// window two rows a notch; over the ladder's own scroll bar the bar does not
// scroll a second time by itself.
TEST_F(MouseWindowTest, TheWheelOverTheMainWindowScrollsTheLadderWindow) {
  Draw("X0 ~ (Y0)");
  main_->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frm_->parentWidget()));
  SendWheel(main_->menuBar(), -120);
  EXPECT_EQ(ed_->view.intRowOffset1, 2);
  SendWheel(frm_->VScroll1, -120);
  EXPECT_EQ(ed_->view.intRowOffset1, 4);
  EXPECT_EQ(frm_->VScroll1->value(), 4);
  SendWheel(main_->statusBar(), 120);
  EXPECT_EQ(ed_->view.intRowOffset1, 2);
  EXPECT_EQ(frm_->VScroll1->value(), 2);
}

TEST_F(MouseWindowTest, ASplitViewKeepsMarkingInItsPane) {
  Draw("X0 ~ (Y0)");
  ed_->view.intWindowSplit[0] = -1;
  WindowSplit(*ed_);
  frm_->SyncFromModel();
  QApplication::processEvents();
  ASSERT_TRUE(frm_->pane2->isVisible());
  const int upper = ed_->view.intPaneRows[0];
  ASSERT_EQ(upper, 10);
  // Upper pane, dragged down over the lower one: the cursor stops at the
  // upper pane's last row.
  // (Sideways first, so the mark begins on the pressed row; a row held at
  // the pane's edge may scroll the pane meanwhile.)
  Press(Centre(2, upper - 2));
  ASSERT_EQ(pane_, frm_->pane1);
  MoveTo(Centre(3, upper - 2));
  MoveTo(Centre(3, upper + 2));
  EXPECT_EQ(ed_->view.intCursorRow, upper - 1);
  EXPECT_NE(ed_->view.intCurPane, 2);
  Release();
  EXPECT_EQ(MarkRows(), std::make_pair(upper - 2, ed_->view.intRowOffset1 + upper - 1));
  EXPECT_EQ(MarkCols(), std::make_pair(2, 3));
  ClearMark(*ed_);
  SetVScroll1Value(*ed_, 0);
  // Lower pane, dragged up over the upper one: it stops at the lower pane's
  // first row, and the pane stays the lower one.
  const int offset2 = ed_->view.intRowOffset2;
  Press(Centre(2, upper + 3));
  ASSERT_EQ(pane_, frm_->pane2);
  MoveTo(Centre(4, upper + 3));
  MoveTo(Centre(4, upper - 3));
  EXPECT_EQ(ed_->view.intCursorRow, upper);
  EXPECT_EQ(ed_->view.intCurPane, 2);
  Release();
  EXPECT_EQ(MarkRows(), std::make_pair(ed_->view.intRowOffset2 + upper, offset2 + upper + 3));
  EXPECT_EQ(MarkCols(), std::make_pair(2, 4));
  ClearMark(*ed_);
  SetVScroll2Value(*ed_, offset2);
  // Held at the lower pane's last row: Timer1 scrolls it by 2 rows.
  Press(Centre(2, 17));
  MoveTo(Centre(2, 19));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ed_->view.intRowOffset2 != offset2 && !frm_->Timer1->isActive(); }, 10000));
  EXPECT_EQ(ed_->view.intRowOffset2, offset2 + 2);
  EXPECT_EQ(ed_->view.intRowOffset1, 0);
  Release();
}

TEST_F(MouseWindowTest, TheRightButtonPopsUpTheEditMenu) {
  Draw("X0 X1 ~ (Y0)");
  QStringList popups;
  {
    AtPopup user([&](QMenu& menu) { popups << menu.objectName() << menu.title(); });
    QTest::mousePress(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
    QTest::mouseRelease(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
  }
  ASSERT_FALSE(popups.isEmpty());
  EXPECT_EQ(popups[0], main_->Menu(QStringLiteral("mnuEdit2"))->objectName());
  EXPECT_FALSE(Enabled("mnuCut2"));
  EXPECT_TRUE(Enabled("mnuCopy2"));
  EXPECT_FALSE(Enabled("mnuPaste2"));
  // With a mark: Cut and Copy.
  Drag(Centre(0, 0), Centre(1, 0));
  {
    AtPopup user;
    QTest::mousePress(frm_->pane1, Qt::RightButton, {}, Centre(0, 0));
    QTest::mouseRelease(frm_->pane1, Qt::RightButton, {}, Centre(0, 0));
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_TRUE(Enabled("mnuCut2"));
  EXPECT_TRUE(Enabled("mnuCopy2"));
  EXPECT_TRUE(ed_->ladder.blnMarkApplied);
  // While monitoring: the number-system menu, with the monitor held.
  ed_->monitorRun.blnMonitorRunning = true;
  bool hold = false;
  {
    AtPopup user([&](QMenu&) { hold = ed_->main.blnMonitorHold; });
    QTest::mousePress(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
    QTest::mouseRelease(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
  }
  EXPECT_TRUE(hold);
  EXPECT_FALSE(ed_->main.blnMonitorHold);
  ed_->monitorRun.blnMonitorRunning = false;
  // With the instruction list open: nothing.
  ed_->view.blnInstListOpen = true;
  {
    AtPopup user;
    QTest::mousePress(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
    QTest::mouseRelease(frm_->pane1, Qt::RightButton, {}, Centre(3, 0));
    EXPECT_EQ(user.shown, 0);
  }
}

}  // namespace
