// Mouse marking, drag and drop, auto-scroll and the popup menu of the
// ladder window on the view model: pointer positions of the grid picture go
// through the hit test and the event routing as the window's panes send
// them; the grid, the mark, the undo ring, the menu states the main window
// is told and the pointer it shows are checked.
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/viewmouse.h"

#include <QMap>
#include <QPoint>
#include <array>
#include <tuple>

#include "editor/core/ladder.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/roles.h"
#include "editor/editing/tests/entryfixture.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/tests/rolefakes.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

class MouseForward : public EntryForward, public LadderHostFake, public TraceSink, public Clipboard {
 public:
  explicit MouseForward(Editor& ed) : EntryForward(ed), roles_(ed.roles) {
    roles_.ladderHost = this;
    roles_.trace = this;
    roles_.clipboard = this;
  }
  ~MouseForward() override {
    if (roles_.ladderHost == this) roles_.ladderHost = nullptr;
    if (roles_.trace == this) roles_.trace = nullptr;
    if (roles_.clipboard == this) roles_.clipboard = nullptr;
  }
  RoleInterfaces& roles_;

  QMap<QString, bool> menus;  // last enable state by item
  QStringList menuCalls;      // every SetMenuEnabled, "name=1/0"
  QList<bool> popups;         // PopupLadderMenu(monitor)
  int16_t icon = 0;
  QStringList traces;
  QString clipboard;

  void SetMenuEnabled(const QString& name, bool enabled) override {
    menus[name] = enabled;
    menuCalls << name + (enabled ? "=1" : "=0");
  }
  void PopupLadderMenu(bool monitor) override { popups << monitor; }
  void SetLadderPointer(int16_t p, int16_t i) override {
    pointer = p;
    icon = p == 99 ? i : 0;
  }
  int16_t LadderPointer() override { return pointer; }
  void ShowErrorAndTrace(const QString& text) override { traces << text; }
  QString GetTraceText() override { return QString(); }
  QString ClipboardText() override { return clipboard; }
  QStringList clipboardWrites;  // the clipboard keeps the text the test put there
  void SetClipboardText(const QString& text) override { clipboardWrites << text; }
};

class MouseTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    auto f = std::make_unique<MouseForward>(ed());
    mf_ = f.get();
    fwd_ = std::move(f);
    ed().ladder.intLadderLength = 40;
    Redraw();
  }
  MouseForward& mf() { return *mf_; }
  const lv::LadderControls& ctl() const { return ed_->view.ctl; }
  LadderMouseState& mouse() { return ed_->view.mouse; }
  EditState& edit() { return ed_->edit; }

  void Redraw() {
    int16_t top = 0;
    Show_VisualObject_InForm(ed(), top);
  }
  void Draw(const char* picture) {
    DrawLadder(ed(), QString::fromUtf8(picture));
    ed().ladder.intLadderLength = 40;
    Redraw();
  }

  // The pixel centre of a contact cell's picture (column 0..9) or of the
  // output cell's operand label (column 10) on a screen row.
  QPoint Centre(int column, int screenRow) const {
    if (column == 10) {
      const lv::ViewLabel& l = ctl().lblCompNum_OCF[screenRow];
      return {l.left + l.width / 2, l.top + l.height / 2};
    }
    const lv::ViewImage& m = ctl().imgCompType[screenRow * 10 + column];
    return {m.left + m.width / 2, m.top + m.height / 2};
  }
  QPoint StepCentre(int screenRow) const {
    const lv::ViewLabel& l = ctl().lblStepNum[screenRow];
    return {l.left + l.width / 2, l.top + l.height / 2};
  }

  void Press(QPoint p, int16_t button = 1) { router_.Press(ed(), p.x(), p.y(), button, 0); }
  void Move(QPoint p, int16_t buttons = 1) { router_.Move(ed(), p.x(), p.y(), buttons, 0); }
  void Release(QPoint p, int16_t button = 1) { router_.Release(ed(), p.x(), p.y(), button, 0); }
  // Moves from one point to the next in steps of a few pixels, as a hand
  // moves the mouse.
  void MoveAlong(QPoint from, QPoint to, int16_t buttons = 1) {
    const int steps = std::max(1, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 6);
    for (int i = 1; i <= steps; ++i)
      Move(from + (to - from) * i / steps, buttons);
  }
  // A left drag through the given points, released at the last one.
  void Drag(std::initializer_list<QPoint> points) {
    auto it = points.begin();
    QPoint at = *it;
    Press(at);
    for (++it; it != points.end(); ++it) {
      MoveAlong(at, *it);
      at = *it;
    }
    Release(at);
  }
  void Split() {
    view().intWindowSplit[0] = -1;
    WindowSplit(ed());
    Redraw();
  }
  std::tuple<int, int, int, int, bool, bool> Mark() const {
    return {ed_->ladder.intMarkColFrom, ed_->ladder.intMarkRowFrom, ed_->ladder.intMarkColTo, ed_->ladder.intMarkRowTo, ed_->ladder.blnBlockMark,
            ed_->ladder.blnLineMark};
  }
  void MarkCells(int colFrom, int rowFrom, int colTo, int rowTo, bool line = false) {
    ed_->ladder.intMarkAnchorCol = ed_->ladder.intMarkColFrom = static_cast<int16_t>(colFrom);
    ed_->ladder.intMarkAnchorRow = ed_->ladder.intMarkRowFrom = static_cast<int16_t>(rowFrom);
    ed_->ladder.intMarkEndCol = ed_->ladder.intMarkColTo = static_cast<int16_t>(colTo);
    ed_->ladder.intMarkEndRow = ed_->ladder.intMarkRowTo = static_cast<int16_t>(rowTo);
    ed_->ladder.blnLineMark = line;
    ed_->ladder.blnBlockMark = !(line);
    PaintMark(ed(), -1);
  }

  MouseForward* mf_ = nullptr;
  LadderMouseRouter router_;
};

// --- Hit test ---------------------------------------------------------------

TEST_F(MouseTest, HitTestFindsTheControlFamilies) {
  Draw("X0 X1 ~ (Y0)\nX2 ~ [MOV K1 D0]");
  struct Case {
    QPoint at;
    MouseTarget target;
    int index;
  } cases[] = {
      {Centre(0, 0), MouseTarget::Contact, 0},
      {Centre(1, 0), MouseTarget::Contact, 1},
      {Centre(5, 1), MouseTarget::Contact, 15},
      {Centre(9, 7), MouseTarget::Contact, 79},  // an empty cell below the drawn rows
      {Centre(10, 0), MouseTarget::Output, 0},
      {Centre(10, 6), MouseTarget::Output, 6},
      {StepCentre(3), MouseTarget::StepNum, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.at.x()).arg(c.at.y()).toStdString());
    const MouseHit hit = HitTestLadder(ed(), c.at.x(), c.at.y());
    EXPECT_EQ(hit.target, c.target);
    EXPECT_EQ(hit.index, c.index);
  }
  // The output picture of a coil; the grid right of every cell is background.
  const lv::ViewImage& coil = ctl().imgCompType_OCF[0];
  if (coil.visible) {
    const MouseHit hit = HitTestLadder(ed(), coil.left + coil.width / 2, coil.top + 2);
    EXPECT_TRUE(hit.target == MouseTarget::OutputPicture || hit.target == MouseTarget::Output);
    EXPECT_EQ(hit.index, 0);
  }
  EXPECT_EQ(HitTestLadder(ed(), 995, 5).target, MouseTarget::Background);
  EXPECT_EQ(HitTestLadder(ed(), -5, -5).target, MouseTarget::Background);

  // Positions inside a control arrive in twips, on the background in pixels.
  const MouseHit cell = HitTestLadder(ed(), Centre(2, 1).x(), Centre(2, 1).y());
  int32_t x = 0, y = 0;
  PointerInControl(cell, cell.left + 4, cell.top + 3, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(60, 45));
  PointerInControl(MouseHit{}, 300, 200, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(300, 200));
}

TEST_F(MouseTest, TheSecondNameLineIsTheCell) {
  ed().view.blnFlagComment = true;
  LayOutWindow(ed(), 1000, HeightForRows(ed(), 12));
  SetNickname(ed(), QStringLiteral("X1"), QStringLiteral("A long nickname"));
  SetNickname(ed(), QStringLiteral("Y0"), QStringLiteral("A long nickname"));
  Draw("X0 X1 ~ (Y0)");
  const lv::ViewLabel& second = ctl().lblCompName[360 + 1];
  ASSERT_TRUE(second.visible);
  const MouseHit hit = HitTestLadder(ed(), second.left + second.width / 2, second.top + second.height / 2);
  EXPECT_EQ(hit.target, MouseTarget::Contact);
  EXPECT_EQ(hit.index, 1);
  // The same for an output cell's second line, and a click there is one on
  // the output cell.
  const lv::ViewLabel& outSecond = ctl().lblCompName_OCF[36 + 0];
  ASSERT_TRUE(outSecond.visible);
  const MouseHit outHit = HitTestLadder(ed(), outSecond.left + outSecond.width / 2, outSecond.top + outSecond.height / 2);
  EXPECT_EQ(outHit.target, MouseTarget::Output);
  EXPECT_EQ(outHit.index, 0);
  Press({outSecond.left + outSecond.width / 2, outSecond.top + outSecond.height / 2});
  Release({outSecond.left + outSecond.width / 2, outSecond.top + outSecond.height / 2});
  EXPECT_EQ(Cursor(), std::make_pair(10, 0));
}

// --- Clicks -------------------------------------------------------------------

TEST_F(MouseTest, PressAndReleaseOnOneCellOnlyMovesTheCursor) {
  Draw("X0 X1 ~ (Y0)");
  const int length = ed().ladder.intLadderLength;
  Press(Centre(3, 2));
  Release(Centre(3, 2));
  EXPECT_EQ(Cursor(), std::make_pair(3, 2));
  EXPECT_TRUE(view().blnCursorInContact);
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  EXPECT_TRUE(mf().menuCalls.isEmpty());
  EXPECT_FALSE(mouse().blnMouseDown);

  // An output cell below the end of the ladder: the cursor goes there, the
  // ladder does not grow.
  ed().ladder.intLadderLength = 3;
  Redraw();
  Press(Centre(10, 15));
  Release(Centre(10, 15));
  EXPECT_EQ(Cursor(), std::make_pair(10, 15));
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  EXPECT_TRUE(mf().menuCalls.isEmpty());
  (void)length;
}

TEST_F(MouseTest, AReleaseOutsideThePressedCellIsNoClick) {
  Draw("X0 X1 ~ (Y0)");
  CursorAt(5, 5);
  Press(Centre(2, 1));
  // A tiny move below the threshold, then the release on the next cell.
  const QPoint beside(Centre(3, 1));
  router_.Release(ed(), beside.x(), beside.y(), 1, 0);
  EXPECT_EQ(Cursor(), std::make_pair(5, 5));
}

TEST_F(MouseTest, ADoubleClickOpensTheElementsDialog) {
  Draw("X0 X1 ~ (Y0)");
  Modes(false, true);  // quick mode: the dialog opens at once
  const QPoint p = Centre(1, 0);
  Press(p);
  Release(p);
  router_.DoubleClick(ed(), p.x(), p.y(), 1, 0);
  Release(p);
  EXPECT_EQ(fwd().dialogs, QStringList{"Contact"});
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  // On the output cell: the output dialog.
  const QPoint o = Centre(10, 0);
  Press(o);
  Release(o);
  router_.DoubleClick(ed(), o.x(), o.y(), 1, 0);
  Release(o);
  EXPECT_EQ(fwd().dialogs, QStringList({"Contact", "Out2"}));
  // Without quick mode the contact dialog waits for the key timer.
  Modes(false, false);
  router_.DoubleClick(ed(), p.x(), p.y(), 1, 0);
  Release(p);
  EXPECT_EQ(mf().keyTimerStarts, 1);
}

// --- Marking ------------------------------------------------------------------

TEST_F(MouseTest, DraggingAcrossCellsMarksBlocksAndLines) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 ~ (Y1)\nX4 ~ (Y2)");
  struct Case {
    const char* name;
    QPoint from, to;
    std::tuple<int, int, int, int, bool, bool> mark;
  } cases[] = {
      {"contact to output", Centre(2, 0), Centre(10, 1), {2, 0, 10, 1, true, false}},
      {"column 0 to output", Centre(0, 0), Centre(10, 2), {0, 0, 10, 2, false, true}},
      {"within the contacts", Centre(1, 0), Centre(4, 2), {1, 0, 4, 2, true, false}},
      {"leftwards and up", Centre(6, 2), Centre(3, 1), {3, 1, 6, 2, true, false}},
      {"output to contacts", Centre(10, 0), Centre(7, 1), {7, 0, 10, 1, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mf().menus.clear();
    Drag({c.from, c.to});
    EXPECT_EQ(Mark(), c.mark);
    // The Edit menu follows the new mark.
    EXPECT_EQ(mf().menus.value("mnuCut"), true);
    EXPECT_EQ(mf().menus.value("mnuCopy"), true);
    EXPECT_EQ(mf().menus.value("mnuPaste", true), false);
    EXPECT_EQ(mf().menus.value("mnuPaste2", true), false);
    EXPECT_EQ(mf().menus.value("mnuClipboardPaste", true), false);
    EXPECT_TRUE(MarkIsShown(ed()));
    EXPECT_FALSE(mouse().blnMouseDown);
    EXPECT_FALSE(mouse().blnMouseMoved);
    ClearMark(ed());
  }
}

TEST_F(MouseTest, DraggingOverTheStepColumnMarksWholeRows) {
  Draw("X0 ~ (Y0)\nX1 ~ (Y1)\nX2 ~ (Y2)\nX3 ~ (Y3)");
  Press(StepCentre(1));
  MoveAlong(StepCentre(1), StepCentre(3));
  EXPECT_EQ(mf().pointer, 99);
  EXPECT_EQ(mf().icon, 202);
  Release(StepCentre(3));
  EXPECT_EQ(Mark(), std::make_tuple(0, 1, 10, 3, false, true));
  // Over the grid background as well.
  ClearMark(ed());
  const QPoint right0(990, ctl().lblStepNum[0].top + 5);
  const QPoint right2(990, ctl().lblStepNum[2].top + 5);
  ASSERT_EQ(HitTestLadder(ed(), right0.x(), right0.y()).target, MouseTarget::Background);
  Drag({right0, right2});
  EXPECT_EQ(Mark(), std::make_tuple(0, 0, 10, 2, false, true));
  // Moving on to a contact cell without a button gives the default pointer.
  Move(Centre(4, 4), 0);
  EXPECT_EQ(mf().pointer, 0);
}

TEST_F(MouseTest, AMarkedCompareHeadTakesTheWholeCompareContact) {
  Draw("X0 {>= D0 K10} ~ (Y0)\n{D<> D0 K5} ~ (Y1)");
  ASSERT_EQ(Codes(0), "A=ccHHHHHH");
  ASSERT_EQ(Codes(1), "=ccccHHHHH");
  struct Case {
    int column, row, colTo;
  } cases[] = {{1, 0, 3}, {0, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A move past the threshold that stays on the head cell.
    const QPoint p = Centre(c.column, c.row);
    Press(p);
    Move(p + QPoint(12, 0));
    Release(p + QPoint(12, 0));
    EXPECT_EQ(Mark(), std::make_tuple(c.column, c.row, c.colTo, c.row, true, false));
    EXPECT_NE(ed().ladder.udtContactCells[c.colTo][c.row].mark, 0);
    ClearMark(ed());
  }
}

TEST_F(MouseTest, MarkingStaysInThePaneItBeganIn) {
  Draw("X0 ~ (Y0)");
  Split();
  const int upper = view().intPaneRows[0];
  ASSERT_GT(upper, 2);
  ASSERT_LT(upper, view().intRowsShown);
  // From the upper pane down into the lower one: the cursor stops at the
  // upper pane's last row.
  Press(Centre(2, upper - 2));
  MoveAlong(Centre(2, upper - 2), Centre(3, upper + 2));
  EXPECT_EQ(view().intCursorRow, upper - 1);
  EXPECT_NE(ed().view.intCurPane, 2);
  Release(Centre(3, upper + 2));
  EXPECT_EQ(std::get<3>(Mark()), view().intRowOffset1 + upper - 1);
  ClearMark(ed());
  // From the lower pane up into the upper one: the cursor stops at the
  // lower pane's first row.
  Press(Centre(2, upper + 3));
  MoveAlong(Centre(2, upper + 3), Centre(4, upper - 3));
  EXPECT_EQ(view().intCursorRow, upper);
  EXPECT_EQ(ed().view.intCurPane, 2);
  Release(Centre(4, upper - 3));
  EXPECT_EQ(std::get<1>(Mark()), view().intRowOffset2 + upper);
}

TEST_F(MouseTest, HoldingThePointerAtAPaneEdgeScrolls) {
  Draw("X0 ~ (Y0)");
  ASSERT_EQ(view().intRowsShown, 20);
  // The last row of an unsplit pane of 20 rows: 4 rows.
  Press(Centre(2, 17));
  MoveAlong(Centre(2, 17), Centre(2, 19));
  EXPECT_TRUE(mouse().blnTimer1Enabled);
  EXPECT_EQ(mouse().intTimer1Tag, 4);
  Timer1_Timer(ed());
  EXPECT_FALSE(mouse().blnTimer1Enabled);
  EXPECT_EQ(view().intRowOffset1, 4);
  Release(Centre(2, 19));
  ClearMark(ed());
  // Back at the first row: 4 rows up.
  Press(Centre(2, 2));
  MoveAlong(Centre(2, 2), Centre(2, 0));
  EXPECT_EQ(mouse().intTimer1Tag, -4);
  Timer1_Timer(ed());
  EXPECT_EQ(view().intRowOffset1, 0);
  Release(Centre(2, 0));
  ClearMark(ed());

  // The lower pane of a split view: 2 rows.
  Split();
  const int last = view().intRowsShown - 1;
  const int offset2 = view().intRowOffset2;
  Press(Centre(2, last - 2));
  MoveAlong(Centre(2, last - 2), Centre(2, last));
  EXPECT_EQ(mouse().intTimer1Tag, 2);
  Timer1_Timer(ed());
  EXPECT_EQ(view().intRowOffset2, offset2 + 2);
  Release(Centre(2, last));
}

// --- Drag and drop ----------------------------------------------------------

TEST_F(MouseTest, ADroppedMarkMovesAndOneUndoTakesItBack) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 ~ (Y1)");
  const QStringList before = Il();
  MarkCells(1, 0, 2, 0);
  Press(Centre(1, 0));
  EXPECT_TRUE(mouse().blnDragging);
  EXPECT_EQ(mf().pointer, 99);
  EXPECT_EQ(mf().icon, 201);
  MoveAlong(Centre(1, 0), Centre(4, 2));
  EXPECT_FALSE(mouse().blnDropRefused);
  EXPECT_EQ(Cursor(), std::make_pair(4, 2));
  Release(Centre(4, 2));
  EXPECT_FALSE(mouse().blnDragging);
  EXPECT_EQ(mf().pointer, 0);
  EXPECT_EQ(ed().ladder.udtContactCells[1][0].code, 0);
  EXPECT_EQ(ed().ladder.udtContactCells[4][2].component, "X1");
  EXPECT_EQ(ed().ladder.udtContactCells[5][2].component, "X2");
  Undo(ed());
  EXPECT_EQ(Il(), before);
  EXPECT_EQ(ed().ladder.udtContactCells[1][0].component, "X1");
}

TEST_F(MouseTest, DropsThatOnlyClearOrKeepTheMark) {
  Draw("X0 X1 X2 X3 ~ (Y0)\nX4 ~ (Y1)");
  const QStringList before = Il();
  const int32_t undoPos = edit().lngUndoPos;

  // On the mark's own first cell (also with the view scrolled): the mark is
  // cleared, nothing moves.
  for (int offset : {0, 1}) {
    SCOPED_TRACE(offset);
    SetVScroll1Value(ed(), offset);
    Redraw();
    MarkCells(1, 1, 2, 1);
    Press(Centre(1, 1 - offset));
    MoveAlong(Centre(1, 1 - offset), Centre(2, 3 - offset));
    MoveAlong(Centre(2, 3 - offset), Centre(1, 1 - offset));
    Release(Centre(1, 1 - offset));
    EXPECT_FALSE(ed().ladder.blnBlockMark);
    EXPECT_FALSE(MarkIsShown(ed()));
    EXPECT_EQ(Il(), before);
    EXPECT_EQ(edit().lngUndoPos, undoPos);
  }
  SetVScroll1Value(ed(), 0);
  Redraw();

  // Past the output column: the target is refused, the release ignored, the
  // mark stays.
  MarkCells(1, 0, 3, 0);
  Press(Centre(2, 0));
  MoveAlong(Centre(2, 0), Centre(9, 3));
  EXPECT_TRUE(mouse().blnDropRefused);
  EXPECT_EQ(mf().pointer, 12);
  Release(Centre(9, 3));
  EXPECT_TRUE(ed().ladder.blnBlockMark);
  EXPECT_TRUE(MarkIsShown(ed()));
  EXPECT_EQ(Il(), before);

  // A refused target that still fits: releasing there clears the mark.
  ClearMark(ed());
  MarkCells(1, 0, 2, 0);
  Press(Centre(1, 0));
  Release(Centre(1, 0));
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_EQ(Il(), before);
  EXPECT_EQ(edit().lngUndoPos, undoPos);
}

TEST_F(MouseTest, ADropThePasteRefusesAfterTheCutKeepsTheCells) {
  // The target cuts a compare contact: the paste refuses after the cut.
  Draw("X0 X1 X2 ~ (Y0)\nX3 {>= D0 K10} ~ (Y1)");
  const QStringList before = Il();
  const int32_t undoPos = edit().lngUndoPos;
  MarkCells(1, 0, 2, 0);
  Press(Centre(1, 0));
  MoveAlong(Centre(1, 0), Centre(2, 1));
  Release(Centre(2, 1));
  EXPECT_EQ(Boxes(), QStringList{"Overwriting Compare Contact is not full!"});
  EXPECT_EQ(ed().ladder.udtContactCells[1][0].component, "X1");
  EXPECT_EQ(ed().ladder.udtContactCells[2][0].component, "X2");
  EXPECT_EQ(Il(), before);
  EXPECT_EQ(edit().lngUndoPos, undoPos);
  EXPECT_FALSE(mouse().blnDragging);
}

TEST_F(MouseTest, ACommentRowIsDraggedByItsText) {
  Draw("X0 ~ (Y0)\n[CMT Pump start]\nX1 ~ (Y1)\nX2 ~ (Y2)");
  Modes(true, true);  // insert mode: whole rows move
  const QStringList before = Il();
  MarkCells(0, 1, 10, 1, true);
  // The comment runs across the row from column 0: the pointer's column
  // counts from there.
  const lv::ViewLabel& text = ctl().lblCompNum_OCF[1];
  ASSERT_TRUE(text.visible);
  const QPoint start(text.left + 10, text.top + 5);
  Press(start);
  EXPECT_TRUE(mouse().blnDragging);
  EXPECT_TRUE(mouse().blnDragFromCmtRow);
  MoveAlong(start, start + QPoint(0, 2 * view().intRowHeight));
  EXPECT_EQ(Cursor(), std::make_pair(0, 3));
  EXPECT_FALSE(mouse().blnDropRefused);
  Release(start + QPoint(0, 2 * view().intRowHeight));
  EXPECT_FALSE(mouse().blnDragFromCmtRow);
  // The rows close up under the cursor first: the comment lands before X2.
  EXPECT_EQ(Il(), QStringList({"LD X0", "OUT Y0", "LD X1", "OUT Y1", "CMT Pump start", "LD X2", "OUT Y2"}));
  EXPECT_EQ(ed().ladder.udtOcfCells[2].operand, "Pump start");
  Undo(ed());
  EXPECT_EQ(Il(), before);
  EXPECT_EQ(ed().ladder.udtOcfCells[1].operand, "Pump start");
}

TEST_F(MouseTest, APressOutsideTheMarkClearsItAndMarksAgain) {
  Draw("X0 X1 X2 ~ (Y0)\nX3 ~ (Y1)");
  MarkCells(1, 0, 2, 0);
  Press(Centre(5, 1));
  EXPECT_FALSE(mouse().blnDragging);
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_TRUE(mouse().blnMouseDown);
  MoveAlong(Centre(5, 1), Centre(7, 1));
  Release(Centre(7, 1));
  EXPECT_EQ(Mark(), std::make_tuple(5, 1, 7, 1, true, false));
}

// --- Right button -----------------------------------------------------------

TEST_F(MouseTest, TheRightButtonSetsTheEditItemsAndPopsUpTheMenu) {
  Draw("X0 X1 ~ (Y0)\n~ [CMT #Page one]\n~ [CMT plain]");
  using Items = std::array<bool, 6>;  // Cut Copy Paste Cut2 Copy2 Paste2
  auto items = [this] {
    return Items{mf().menus.value("mnuCut"),  mf().menus.value("mnuCopy"),  mf().menus.value("mnuPaste"),
                 mf().menus.value("mnuCut2"), mf().menus.value("mnuCopy2"), mf().menus.value("mnuPaste2")};
  };
  // Nothing marked, nothing to paste.
  Press(Centre(3, 0), 2);
  Release(Centre(3, 0), 2);
  EXPECT_EQ(items(), (Items{false, false, false, false, true, false}));
  EXPECT_EQ(mf().popups, QList<bool>{false});
  EXPECT_EQ(mf().menus.value("mnuClipboardPaste", true), false);
  // A mark: Cut and Copy, and the mark counts as applied.
  MarkCells(0, 0, 1, 0);
  mf().clipboard = QStringLiteral("KelvoID\t1\t1\tFalse\t3\r\n65\t0\t0\tX0\r\n");
  Press(Centre(0, 0), 2);
  EXPECT_EQ(items(), (Items{true, true, false, true, true, false}));
  EXPECT_TRUE(ed().ladder.blnMarkApplied);
  EXPECT_EQ(mf().menus.value("mnuClipboardPaste", true), false);
  EXPECT_FALSE(mouse().blnMouseDown);
  Release(Centre(0, 0), 2);
  // Something to paste.
  ClearMark(ed());
  ed().view.blnPasteReady = true;
  Press(Centre(0, 0), 2);
  EXPECT_EQ(items(), (Items{true, false, true, true, true, true}));
  EXPECT_EQ(mf().menus.value("mnuClipboardPaste"), true);
  Release(Centre(0, 0), 2);
  ed().view.blnPasteReady = false;

  // The bookmark items follow the cursor row.
  struct Case {
    int row;
    bool set, del, delCmt;
  } cases[] = {{0, true, false, false}, {1, false, true, true}, {2, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    CursorAt(10, c.row);
    Press(Centre(10, c.row), 2);
    Release(Centre(10, c.row), 2);
    EXPECT_EQ(mf().menus.value("mnuBookmarkSet2"), c.set);
    EXPECT_EQ(mf().menus.value("mnuBookmarkDel2"), c.del);
    EXPECT_EQ(mf().menus.value("mnuBookmarkDelCmt"), c.delCmt);
  }

  // While monitoring: the monitor popup.
  ed().monitorRun.blnMonitorRunning = true;
  Press(Centre(3, 0), 2);
  EXPECT_EQ(mf().popups.last(), true);
  Release(Centre(3, 0), 2);
}

TEST_F(MouseTest, WithTheInstructionListOpenPressesDoNothing) {
  Draw("X0 X1 X2 ~ (Y0)");
  ed().view.blnInstListOpen = true;
  Press(Centre(3, 0), 2);
  Release(Centre(3, 0), 2);
  EXPECT_TRUE(mf().popups.isEmpty());
  EXPECT_TRUE(mf().menuCalls.isEmpty());
  Drag({Centre(1, 0), Centre(4, 1)});
  EXPECT_FALSE(ed().ladder.blnBlockMark);
  EXPECT_FALSE(ed().ladder.blnLineMark);
  // A mark is not dragged or cleared either.
  MarkCells(1, 0, 2, 0);
  Drag({Centre(1, 0), Centre(5, 2)});
  EXPECT_EQ(Mark(), std::make_tuple(1, 0, 2, 0, true, false));
  EXPECT_EQ(ed().ladder.udtContactCells[1][0].component, "X1");
}

}  // namespace
