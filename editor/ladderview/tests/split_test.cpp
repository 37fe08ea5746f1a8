// The ladder window split in two panes: the split itself, the wheel on the
// active pane and the splitter bar dragged with the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "editor/core/ladder.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/scriptedsink.h"

namespace {


// Runs the ladder window as a real Qt widget and checks how its rows are shared between an upper
// and a lower pane. Each test opens a window of a chosen row count, splits it, sends wheel or
// mouse events to the widgets, then compares the editor's view state with widget positions. Open
// has to come first, because the other helpers act on the window and layout it creates. The role
// fake records what the view tells the main window's menu, so a test can also prove that nothing
// was reported.
class SplitForward : public ViewForward {
 public:
  using ViewForward::ViewForward;
  QList<bool> splitChecks;
  void SetWindowSplitChecked(bool checked) override { splitChecks << checked; }
};

class SplitTest : public ::testing::Test {
 protected:
  // The editor must exist before the fake, whose base constructor registers itself in the editor's
  // roles.
  void SetUp() override {
    TestApp<QApplication>();
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<SplitForward>(*ed_);
    ed_->view.blnFlagComment = false;
    ed_->view.blnViewBookMark = false;
    ed_->doc.strFileState = QStringLiteral("New");
    // A ladder much longer than the window leaves room to scroll to the offsets the tests set.
    ed_->ladder.intLadderLength = 300;
    main_ = std::make_unique<QMainWindow>();
    mdi_ = new QMdiArea(main_.get());
    main_->setCentralWidget(mdi_);
    main_->resize(1200, 1300);
    main_->show();
  }
  // The form goes first, while its parent and editor are alive. The fake's destructor still
  // reaches into the editor, which is released later with the fixture.
  void TearDown() override {
    delete frm_;
    main_.reset();
    fwd_.reset();
  }
  LadderViewState& view() { return ed_->view; }

  // A window whose split panes share `rows` rows.
  void Open(int rows) {
    frm_ = new frm16x12(*ed_, mdi_);
    auto* sub = qobject_cast<QMdiSubWindow*>(frm_->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->show();
    QApplication::processEvents();
    // The frame's extra size is known only once the subwindow is shown and laid out. Adding it
    // back makes the client area exact: 30 rows need 30 * 31 + 21 = 951 pixels.
    const QSize chrome = sub->size() - frm_->size();
    sub->setGeometry(0, 0, 900 + chrome.width(), rows * 31 + 16 + 5 + chrome.height());
    QApplication::processEvents();
    ScrollBar_init(*ed_);
    int16_t first = 0;
    Show_VisualObject_InForm(*ed_, first);
  }
  void Split(bool on) {
    view().intWindowSplit[0] = on ? -1 : 0;
    WindowSplit(*ed_);
    QApplication::processEvents();
  }
  void Wheel(QWidget* over, int notches) {
    // Qt reports 120 units per wheel notch; a negative count turns towards later rows.
    const QPointF at(50, 20);
    QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &e);
  }
  // The splitter bar pressed at its top edge, moved dy pixels, released.
  void DragSplitter(int dy) {
    // Positions are relative to the bar, so pressing at y 0 makes dy the distance its top edge
    // travels.
    const QPoint at(100, 0);
    QTest::mousePress(frm_->pbSplit2, Qt::LeftButton, {}, at);
    QTest::mouseMove(frm_->pbSplit2, at + QPoint(0, dy));
    QTest::mouseRelease(frm_->pbSplit2, Qt::LeftButton, {}, at + QPoint(0, dy));
    QApplication::processEvents();
  }
  // The lower offset counts from the top of the whole window, not of its pane: offset 25 with 15
  // upper rows means row 40 comes first.
  int LowerFirstRow() { return view().intRowOffset2 + view().intPaneRows[0]; }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<SplitForward> fwd_;
  std::unique_ptr<QMainWindow> main_;
  QMdiArea* mdi_ = nullptr;
  frm16x12* frm_ = nullptr;
  msgbox::ScriptedSink boxes_;
};

TEST_F(SplitTest, SplitGivesTwoPanesFromTheSameRow) {
  // An odd row count gives its extra row to the lower pane: 31 becomes 15 and 16.
  const struct {
    int rows, upper, lower;
  } cases[] = {{30, 15, 15}, {31, 15, 16}, {13, 6, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    Open(c.rows);
    frm_->VScroll1->setValue(40);
    EXPECT_EQ(view().intRowOffset1, 40);
    Split(true);
    EXPECT_EQ(view().intRowsShown, c.rows);
    EXPECT_EQ(view().intPaneRows[0], c.upper);
    EXPECT_EQ(view().intPaneRows[1], c.lower);
    EXPECT_EQ(view().intRowOffset1, 40);
    EXPECT_EQ(LowerFirstRow(), 40);
    EXPECT_EQ(frm_->pane1->height(), c.upper * 31);
    EXPECT_TRUE(frm_->pane2->isVisible());
    EXPECT_TRUE(frm_->VScroll2->isVisible());
    EXPECT_EQ(frm_->VScroll2->value(), 40 - c.upper);
    Split(false);
    EXPECT_EQ(view().intPaneRows[0], c.rows);
    EXPECT_FALSE(frm_->pane2->isVisible());
    EXPECT_EQ(ed_->view.intCurPane, 0);
    delete frm_;
    // Cleared so that TearDown does not delete the window a second time.
    frm_ = nullptr;
  }
}

TEST_F(SplitTest, WheelScrollsTheActivePaneTwoRowsANotch) {
  Open(30);
  Wheel(frm_->pane1, -1);
  EXPECT_EQ(view().intRowOffset1, 2);
  Wheel(frm_->pane1, 1);
  EXPECT_EQ(view().intRowOffset1, 0);
  Wheel(frm_->pane1, 1);  // at the top already
  EXPECT_EQ(view().intRowOffset1, 0);
  // One row before the end one row, at the end none.
  const int max = frm_->VScroll1->maximum();
  // A full step of two would pass the end, so it is cut to one row.
  frm_->VScroll1->setValue(max - 1);
  Wheel(frm_->pane1, -1);
  EXPECT_EQ(view().intRowOffset1, max);
  Wheel(frm_->pane1, -1);
  EXPECT_EQ(view().intRowOffset1, max);

  // Split: the upper pane turns until the lower pane is chosen.
  frm_->VScroll1->setValue(0);
  Split(true);
  const int lower = LowerFirstRow();
  // The event goes to the lower pane, yet the upper one scrolls: the current pane decides, not the
  // pointer.
  Wheel(frm_->pane2, -1);
  EXPECT_EQ(view().intRowOffset1, 2);
  EXPECT_EQ(LowerFirstRow(), lower);
  // Cell indexes are screen row * 10 + column, so 15 upper rows give 160, the second row of the
  // lower pane.
  int16_t cell = static_cast<int16_t>((view().intPaneRows[0] + 1) * 10);
  MoveCursorToContact(*ed_, cell);
  ASSERT_EQ(ed_->view.intCurPane, 2);
  Wheel(frm_->pane2, -1);
  EXPECT_EQ(LowerFirstRow(), lower + 2);
  EXPECT_EQ(view().intRowOffset1, 2);
}

TEST_F(SplitTest, SplitterBarMovesTheSplitInWholeRows) {
  Open(30);
  frm_->VScroll1->setValue(20);
  Split(true);
  const int barTop = frm_->pbSplit2->y();
  ASSERT_EQ(barTop, 15 * 31);
  const int lower = LowerFirstRow();

  // Less than 3 pixels changes nothing.
  DragSplitter(2);
  EXPECT_EQ(view().intPaneRows[0], 15);
  EXPECT_EQ(frm_->pbSplit2->y(), barTop);

  // Three rows up: the lower pane keeps its first row and shows three more.
  DragSplitter(-3 * 31);
  EXPECT_EQ(view().intPaneRows[0], 12);
  EXPECT_EQ(view().intPaneRows[1], 18);
  // With the first row fixed at 20, the lower offset rises from 5 to 8 as the upper pane shrinks.
  EXPECT_EQ(LowerFirstRow(), lower);
  EXPECT_EQ(view().intRowOffset1, 20);
  EXPECT_EQ(frm_->pbSplit2->y(), 12 * 31);
  EXPECT_EQ(frm_->pane1->height(), 12 * 31);
  // The split is kept as a percentage, here 40 + 1 = 41; 41 percent of 30 rows is 12.3, still 12
  // whole rows.
  EXPECT_EQ(view().intWindowSplit[1], 12 * 100 / 30 + 1);
  // At -12 the 12 upper rows cancel out and the lower pane starts at row 0.
  EXPECT_EQ(frm_->VScroll2->minimum(), -12);
  // The ghost bar has its colour again.
  EXPECT_EQ(ed_->view.ctl.pbSplit1.backColor, ed_->view.ctl.pbSplit2.backColor);
  // A resize keeps the new split.
  Form_Resize(*ed_);
  EXPECT_EQ(view().intPaneRows[0], 12);
  EXPECT_TRUE(fwd_->splitChecks.isEmpty());

  // Dropped at the top edge: the split is gone and the menu item unchecked.
  DragSplitter(-frm_->pbSplit2->y());
  EXPECT_EQ(view().intWindowSplit[0], 0);
  EXPECT_EQ(view().intPaneRows[0], 30);
  EXPECT_FALSE(frm_->pane2->isVisible());
  EXPECT_FALSE(frm_->pbSplit2->isVisible());
  EXPECT_EQ(fwd_->splitChecks, QList<bool>{false});
}

TEST_F(SplitTest, SplitterDroppedNearTheBottomRemovesTheSplit) {
  Open(30);
  Split(true);
  // Measured from the bar's top to the last pixel row of the lower scroll bar, which leaves no
  // room for a lower pane.
  const int toBottom = frm_->VScroll2->geometry().bottom() - frm_->pbSplit2->y();
  DragSplitter(toBottom);
  EXPECT_EQ(view().intWindowSplit[0], 0);
  EXPECT_EQ(fwd_->splitChecks, QList<bool>{false});
  EXPECT_FALSE(frm_->pane2->isVisible());
}

}  // namespace
