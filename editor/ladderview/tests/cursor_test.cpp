// The cursor: its globals and status texts, moves, the advance after an
// entry, drawing it again, the outline cursor of the monitor view, and the
// cursor keys.
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/core/workstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// Drives the cursor functions directly and reads the result back from the shared view state, the
// drawn controls, the status texts and the scroll bar. Contact cells are numbered screen row times
// 10 plus column, and column 10 is the output cell, which has no contact number. Cursor rows count
// from the top of the pane, so the ladder row is the cursor row plus intRowOffset1. Set functions
// place the cursor, Move functions also redraw the cell it leaves, and the advance and key
// functions build on such moves, scrolling when the pane's edge is reached. Errors and message
// boxes are recorded by the fixture for checking.
class CursorTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ed().view.blnFlagComment = false;
    ed().ladder.intLadderLength = 40;
    LayOutWindow(ed(), 1000, HeightForRows(ed(), 20));
    // Later tests take row 19 as the last shown row and cell 190 as its first contact. A fatal
    // failure here keeps the test body from running with another row count.
    ASSERT_EQ(view().intRowsShown, 20);
  }
};

TEST_F(CursorTest, StatusTextsOfTheCursorPlace) {
  // The status row adds the offset: cell 57 is screen row 5, column 7, and 100 + 5 gives
  // "Row:105".
  view().intRowOffset1 = 100;
  int16_t cell = 57;
  SetCursorToContact(ed(), cell);
  EXPECT_EQ(view().intCursorRow, 5);
  EXPECT_EQ(view().intCursorCol, 7);
  EXPECT_EQ(view().intCursorCell, 57);
  EXPECT_TRUE(view().blnCursorInContact);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:105"));
  EXPECT_EQ(ed().view.strStatusCol, QStringLiteral("Col:7"));

  int16_t row = 3;
  SetCursorToOutput(ed(), row);
  // The output cursor leaves the contact number at its old value, so intCursorCell only tells the
  // place while blnCursorInContact is true.
  EXPECT_EQ(view().intCursorCell, 57);
  EXPECT_EQ(view().intCursorCol, 10);
  EXPECT_EQ(view().intCursorRow, 3);
  EXPECT_EQ(view().intCursorOcfRow, 3);
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:103"));
  EXPECT_EQ(ed().view.strStatusCol, QStringLiteral("Col:10"));
}

TEST_F(CursorTest, ClearOldCursorRepairsAnOutOfRangeCell) {
  view().blnCursorInContact = true;
  view().intCursorCell = 400;
  ClearOldCursor(ed());
  EXPECT_EQ(fwd_->errors, QStringList({"ClrOldCursorTo_Normal_Contact Index=400"}));
  EXPECT_EQ(view().intCursorCell, 0);
}

TEST_F(CursorTest, MoveRedrawsTheOldCellNormally) {
  PutContact(ed(), 0, 0, 'A', QStringLiteral("X0"));
  PutContact(ed(), 1, 0, 'B', QStringLiteral("X1"));
  int16_t cell = 0;
  MoveCursorToContact(ed(), cell);
  // Colours are held as blue, green, red from the high byte down, so 0x800000 is navy.
  EXPECT_EQ(ctl().lblCompNum[0].backColor, 0x800000);
  cell = 1;
  MoveCursorToContact(ed(), cell);
  EXPECT_EQ(ctl().lblCompNum[0].backColor, 0xC0C0C0);
  EXPECT_EQ(ctl().imgCompType[0].picture, 1);
  EXPECT_EQ(ctl().lblCompNum[1].backColor, 0x800000);
  // The cursor picture is the normal picture plus 10: contact B is 2 normally and 12 here, while
  // contact A has gone back to 1.
  EXPECT_EQ(ctl().imgCompType[1].picture, 12);
  int16_t row = 0;
  MoveCursorToOutput(ed(), row);
  EXPECT_EQ(ctl().lblCompNum[1].backColor, 0xC0C0C0);
  EXPECT_EQ(ctl().lblKD_Fun_OCF[0].backColor, 0x800000);
  DrawCursor(ed());
  EXPECT_EQ(view().intCursorCol, 10);
}

TEST_F(CursorTest, AdvanceAfterAnEntry) {
  // PutContact takes the column before the row, so column 9 of row 4 is cell 49, the last contact
  // of its row. The first advance therefore goes to the output of row 4 and the second to cell 50,
  // the start of row 5.
  PutContact(ed(), 9, 4, 'A', QStringLiteral("X3"));
  int16_t cell = 49;
  MoveCursorToContact(ed(), cell);
  AdvanceCursorAfterEntry(ed());
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorRow, 4);
  // The move itself leaves the document alone; the entry marks it.
  EXPECT_FALSE(ed().doc.blnModified);
  AdvanceCursorAfterEntry(ed());
  EXPECT_EQ(view().intCursorCell, 50);
  EXPECT_EQ(view().intCursorRow, 5);

  // From the output cell of the last shown row the view scrolls one row.
  int16_t row = 19;
  MoveCursorToOutput(ed(), row);
  AdvanceCursorAfterEntry(ed());
  // The cursor stays on screen row 19 while the rows move up by one. Its cell is 19 * 10 = 190 and
  // its ladder row 1 + 19 = 20.
  EXPECT_EQ(ctl().VScroll1.value, 1);
  EXPECT_EQ(view().intRowOffset1, 1);
  EXPECT_EQ(view().intCursorCell, 190);
  EXPECT_EQ(view().intCursorRow, 19);
  EXPECT_EQ(ed().view.strStatusRow, QStringLiteral("Row:20"));
}

TEST_F(CursorTest, AdvanceKeepsASpareRow) {
  ed().ladder.intLadderLength = 5;
  // The length was set directly, so the scroll bar's limit has to be brought into line before the
  // cursor moves.
  GetNewVScrollBar_Max(ed());
  PutContact(ed(), 0, 4, 'A', QStringLiteral("X0"));
  int16_t cell = 40;
  MoveCursorToContact(ed(), cell);
  AdvanceCursorAfterEntry(ed());
  // Row 4 was the last of five rows and now holds a contact, so a sixth row is added to keep an
  // empty one below it.
  EXPECT_EQ(ed().ladder.intLadderLength, 6);
}

TEST_F(CursorTest, RestoreCursorFoldsTheRow) {
  view().blnCursorInContact = true;
  view().intCursorRow = 40;
  view().intCursorCol = 3;
  RestoreCursor(ed());
  // Row 40 falls back to row 0 but column 3 is kept, giving cell 0 * 10 + 3. The negative output
  // row below also ends at 0.
  EXPECT_EQ(view().intCursorCell, 3);
  EXPECT_EQ(view().intCursorRow, 0);
  view().blnCursorInContact = false;
  view().intCursorRow = -2;
  RestoreCursor(ed());
  EXPECT_EQ(view().intCursorOcfRow, 0);
  EXPECT_EQ(view().intCursorCol, 10);
}

TEST_F(CursorTest, OutlineCursorOfTheMonitorView) {
  PutContact(ed(), 2, 0, 'A', QStringLiteral("X2"));
  PutOutput(ed(), 0, 'O', QStringLiteral("Y0"), QString());
  PutOutput(ed(), 1, 'U', QStringLiteral("Comment"), QStringLiteral("CMT"));
  PutOutput(ed(), 2, 'U', QString(), QStringLiteral("MOV K1 D0"));
  int16_t first = 0;
  RealShow_VisualObject_InForm(ed(), first);
  ed().monitorRun.blnMonitorLadder = true;
  // A reference, so each check sees the shape as the latest move left it.
  const lv::ViewShape& shape = ctl().shapeCursor;

  int16_t cell = 3;  // empty cell
  MoveCursorToContact(ed(), cell);
  EXPECT_FALSE(shape.visible);
  cell = 2;
  MoveCursorToContact(ed(), cell);
  EXPECT_TRUE(shape.visible);
  EXPECT_EQ(shape.shape, lv::ShapeKind::Rectangle);
  EXPECT_EQ(shape.left, ctl().lblCompNum[2].left);
  EXPECT_EQ(shape.width, ctl().lblCompNum[2].width);
  int16_t row = 0;
  MoveCursorToOutput(ed(), row);
  EXPECT_TRUE(shape.visible);
  // An output coil is framed by an oval placed on its own drawn oval; contacts get a rectangle the
  // size of their number label.
  EXPECT_EQ(shape.shape, lv::ShapeKind::Oval);
  EXPECT_EQ(shape.top, ctl().shapeOut[0].top);
  row = 1;
  MoveCursorToOutput(ed(), row);
  EXPECT_TRUE(shape.visible);  // the comment's first line is its operand text
  PutOutput(ed(), 1, 'U', QString(), QStringLiteral("CMT"));
  ed().monitorRun.blnMonitorLadder = false;
  row = 1;
  // The row is put back to its normal look with monitor mode off, after its operand text was
  // emptied. The move that follows then finds nothing to frame and hides the outline.
  ClrOldCursorTo_Normal_OCF(ed(), row);
  ed().monitorRun.blnMonitorLadder = true;
  MoveCursorToOutput(ed(), row);
  EXPECT_FALSE(shape.visible);
  row = 2;
  MoveCursorToOutput(ed(), row);
  // This output has no operand text either, but its instruction text is enough for an outline,
  // which takes its left edge from that label.
  EXPECT_TRUE(shape.visible);
  EXPECT_EQ(shape.left, ctl().lblKD_Fun_OCF[2].left);
  // Outside the monitor view the outline is only hidden.
  ed().monitorRun.blnMonitorLadder = false;
  ShowShapeCursor(ed());
  EXPECT_FALSE(shape.visible);
  // An out-of-range cursor is reported and leaves the shape.
  ed().monitorRun.blnMonitorLadder = true;
  view().blnCursorInContact = false;
  view().intCursorRow = 50;
  ShowShapeCursor(ed());
  EXPECT_EQ(fwd_->errors.last(), QStringLiteral("ShowShapeCursor intCur_Y=50"));
}

TEST_F(CursorTest, CursorKeysWithinThePane) {
  for (int r = 0; r < 30; ++r) PutContact(ed(), 0, r, 'A', QStringLiteral("X%1").arg(r));
  int16_t cell = 3;
  MoveCursorToContact(ed(), cell);
  CursorDown(ed(), 1);
  EXPECT_EQ(view().intCursorCell, 13);
  CursorRight(ed());
  EXPECT_EQ(view().intCursorCell, 14);
  CursorEnd(ed());
  EXPECT_EQ(view().intCursorCol, 10);
  CursorLeft(ed());
  // Left from the output cell enters the last contact of the same row: 1 * 10 + 9.
  EXPECT_EQ(view().intCursorCell, 19);
  CursorHome(ed());
  EXPECT_EQ(view().intCursorCell, 10);
  CursorUp(ed(), 1);
  EXPECT_EQ(view().intCursorCell, 0);
  CursorUp(ed(), 1);  // the top row of the ladder
  EXPECT_EQ(view().intCursorCell, 0);
  EXPECT_EQ(ctl().VScroll1.value, 0);
  CursorBottomOfPane(ed());
  EXPECT_EQ(view().intCursorRow, 19);
  CursorDown(ed(), 1);  // leaves the pane: the pane scrolls
  EXPECT_EQ(ctl().VScroll1.value, 1);
  EXPECT_EQ(view().intCursorRow, 19);
  CursorTopOfPane(ed());
  EXPECT_EQ(view().intCursorRow, 0);
  // The pane is scrolled by one, so screen row 0 is ladder row 1 and Up can still scroll back.
  CursorUp(ed(), 1);
  EXPECT_EQ(ctl().VScroll1.value, 0);
}

TEST_F(CursorTest, CompareContactIsSkippedAsAWhole) {
  ed().model.blnCompareContact = true;
  PutContact(ed(), 6, 0, kCellCompareHead, QStringLiteral(">"));
  PutContact(ed(), 7, 0, 183, QStringLiteral("D0"));
  PutContact(ed(), 8, 0, 184, QStringLiteral("K1"));
  int16_t cell = 6;
  MoveCursorToContact(ed(), cell);
  CursorRight(ed());
  // The compare contact fills cells 6 to 8, so Right goes straight to 9 and Left from there must
  // not stop on 8 or 7.
  EXPECT_EQ(view().intCursorCell, 9);
  CursorLeft(ed());
  EXPECT_EQ(view().intCursorCell, 6);  // lands on the head
  PutContact(ed(), 7, 1, kCellCompareHead, QStringLiteral(">"));
  PutContact(ed(), 8, 1, 183, QStringLiteral("D0"));
  PutContact(ed(), 9, 1, 184, QStringLiteral("K1"));
  cell = 17;
  MoveCursorToContact(ed(), cell);
  CursorRight(ed());
  // Here the contact fills cells 17 to 19, up to the last contact column, so skipping it leads to
  // the output cell.
  EXPECT_FALSE(view().blnCursorInContact);
}

TEST_F(CursorTest, SpareRowAndItsLimit) {
  ed().ladder.intLadderLength = 3;
  EXPECT_FALSE(RowHasContent(ed(), 2));
  EnsureSpareRow(ed());
  // Row 2, the last of three, is still empty and serves as the spare row, so nothing is added.
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  Cell(ed(), 4, 2).upLink = 1;  // a row holding only a link counts as used
  EXPECT_TRUE(RowHasContent(ed(), 2));
  EnsureSpareRow(ed());
  EXPECT_EQ(ed().ladder.intLadderLength, 4);
  ed().ladder.intLadderLength = 8232;
  EnsureSpareRow(ed());
  // At 8232 rows the length stays put and a message appears, although this test put nothing in the
  // last row. The check is fatal because boxes[0] is read next.
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("Over range!"));
  EXPECT_EQ(boxes_.boxes[0].style, 48);
  EXPECT_EQ(ed().ladder.intLadderLength, 8232);
}

TEST_F(CursorTest, KeysAreIgnoredWhileTranslating) {
  ed().work.strWork_Now = QStringLiteral("Parsing");
  // Key code 40 is the down arrow. True means the key was consumed, even though the cursor did not
  // move.
  EXPECT_TRUE(NavigationKeyDown(ed(), 40, 0));
  EXPECT_EQ(view().intCursorCell, 0);
  ed().work.strWork_Now.clear();
  EXPECT_TRUE(NavigationKeyDown(ed(), 40, 0));
  EXPECT_EQ(view().intCursorCell, 10);
  EXPECT_FALSE(NavigationKeyDown(ed(), 'A', 0));  // an entry key is not a move
  EXPECT_FALSE(NavigationKeyDown(ed(), 40, 1));
  // Monitor view: Left does nothing, Down holds the last row and scrolls.
  ed().monitorRun.blnMonitorLadder = true;
  // Key code 39 is the right arrow; it too is consumed while the cursor stays on cell 10.
  EXPECT_TRUE(NavigationKeyDown(ed(), 39, 0));
  EXPECT_EQ(view().intCursorCell, 10);
  EXPECT_TRUE(NavigationKeyDown(ed(), 40, 0));
  // One press takes the cursor from row 1 to the last shown row and scrolls by one as well.
  EXPECT_EQ(view().intCursorRow, 19);
  EXPECT_EQ(ctl().VScroll1.value, 1);
}

TEST_F(CursorTest, DeferredCellDoubleClickStartsTheKeyTimer) {
  DeferCellDoubleClick(ed(), 134);
  // The key code is only stored at this point, and the timer is started once.
  EXPECT_EQ(view().intDeferredKey, 134);
  EXPECT_EQ(fwd_->keyTimerStarts, 1);
}

}  // namespace
