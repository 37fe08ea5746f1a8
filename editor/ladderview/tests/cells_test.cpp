// Drawing of contact cells and output cells into the view model: pictures,
// captions, colours, name lines, places and the range reports.
#include "editor/core/monitorrunstate.h"
#include "editor/editing/editstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"
#include "platform/ansicodec.h"

namespace {

// The helpers copy their argument into a local int16_t because the drawing functions take it by
// reference and may correct it. Tests that check this correction call the functions directly.
class CellsTest : public ViewTest {
 protected:
  // Twenty rows are more than the rows most tests put the cursor on, so the ladder does not grow
  // unexpectedly; a test about growth sets its own length.
  void SetUp() override {
    ViewTest::SetUp();
    ed().ladder.intLadderLength = 20;
  }
  // The name flag has to be set before the layout, which reads it to show or hide the name lines.
  void Window(bool names, int width = 1000, int height = 900) {
    ed().view.blnFlagComment = names;
    LayOutWindow(ed(), width, height);
  }
  void DrawContact(int index) {
    int16_t i = static_cast<int16_t>(index);
    ClrOldCursorTo_Normal_Contact(ed(), i);
  }
  void CursorContact(int index) {
    int16_t i = static_cast<int16_t>(index);
    SetNewCursorTo_Invert_Contact(ed(), i);
  }
  void DrawOutput(int row) {
    int16_t r = static_cast<int16_t>(row);
    ClrOldCursorTo_Normal_OCF(ed(), r);
  }
  void CursorOutput(int row) {
    int16_t r = static_cast<int16_t>(row);
    SetNewCursorTo_Invert_OCF(ed(), r);
  }
  int32_t Pal(int i) { return ed().start.lngColorValues[i]; }
  // Left edge of the output cell's labels, top of a screen row.
  int X() { return 10 * view().intColPitch + view().intFirstCellX + 8; }
  // Holds only for an unsplit window, since the rows of a lower pane start 10 pixels further down.
  int Y(int row) { return row * view().intRowHeight; }
};

// Cell 23 is screen row 2, column 3, while the helpers take the column first. The same cell is
// drawn in three looks, one after the other: the element picture goes from 1 to 21 when marked and
// to 11 under the cursor. The cell is still marked in the last step, so this also checks that the
// cursor look wins over the mark.
TEST_F(CellsTest, ContactCellInNormalMarkedAndCursorLook) {
  Window(true);
  PutContact(ed(), 3, 2, 'A', QStringLiteral("X10"));
  Cell(ed(), 3, 2).upLink = 1;
  SetNickname(ed(), QStringLiteral("X10"), QStringLiteral("LevelSwitchA"));
  DrawContact(23);
  const lv::ViewLabel& num = ctl().lblCompNum[23];
  EXPECT_EQ(num.caption, QStringLiteral("X10"));
  EXPECT_EQ(num.foreColor, Pal(kColorContactCompNum));
  EXPECT_EQ(num.backColor, Pal(kColorLadderBackground));
  EXPECT_EQ(ctl().imgCompType[23].picture, 1);
  EXPECT_EQ(ctl().imgConnectType_Contact[23].picture, 1 + 1 + 4);
  EXPECT_EQ(ctl().lblCompName[23].caption, QStringLiteral("LevelSwi"));
  // The second name line of cell 23 is at 23 + 360 = 383. The name has 12 characters, so 8 go to
  // the first line and 4 to the second.
  EXPECT_EQ(ctl().lblCompName[383].caption, QStringLiteral("tchA"));
  EXPECT_EQ(ctl().lblCompName[23].foreColor, Pal(kColorCompComment));
  EXPECT_EQ(ctl().lblCompName[383].backColor, Pal(kColorLadderBackground));

  Cell(ed(), 3, 2).mark = -1;
  DrawContact(23);
  EXPECT_EQ(num.foreColor, Pal(kColorRemarkForeground));
  EXPECT_EQ(num.backColor, Pal(kColorRemarkBackground));
  EXPECT_EQ(ctl().lblCompName[23].foreColor, Pal(kColorRemarkForeground));
  EXPECT_EQ(ctl().imgCompType[23].picture, 21);

  CursorContact(23);
  EXPECT_EQ(num.foreColor, Pal(kColorCursorForeground));
  EXPECT_EQ(num.backColor, Pal(kColorCursorBackground));
  EXPECT_EQ(ctl().lblCompName[383].foreColor, Pal(kColorCursorForeground));
  EXPECT_EQ(ctl().imgCompType[23].picture, 11);
  // The cursor adds 8 to the connection picture: 6 becomes 14.
  EXPECT_EQ(ctl().imgConnectType_Contact[23].picture, 6 + 8);
  EXPECT_EQ(view().intCursorCell, 23);
  EXPECT_TRUE(view().blnCursorInContact);
}

// The old text is planted because an untouched label would be empty anyway; only this shows that
// drawing an empty cell clears its name lines.
TEST_F(CellsTest, EmptyCellWithNamesHasEmptyNameLines) {
  Window(true);
  ctl().lblCompName[5].caption = QStringLiteral("stale");
  DrawContact(5);
  EXPECT_EQ(ctl().lblCompName[5].caption, QString());
  EXPECT_EQ(ctl().lblCompName[365].caption, QString());
  EXPECT_EQ(ctl().imgCompType[5].picture, 8);
  EXPECT_EQ(ctl().imgConnectType_Contact[5].picture, 1);
}

// The expected name is read from the device records instead of being written here, so the test
// does not depend on its wording.
TEST_F(CellsTest, SpecialRelayShowsItsBuiltInName) {
  Window(true);
  PutContact(ed(), 0, 0, 'A', QStringLiteral("M9000"));
  DrawContact(0);
  AccessCompRecord(ed(), QStringLiteral("Read"), QStringLiteral("M9000"));
  // An empty name would let the comparisons below pass with nothing drawn.
  ASSERT_FALSE(ed().devices.strCompNickName.isEmpty());
  QString l1, l2;
  SplitText8Cols(ed().devices.strCompNickName, l1, l2);
  EXPECT_EQ(ctl().lblCompName[0].caption, l1);
  EXPECT_EQ(ctl().lblCompName[360].caption, l2);
}

// 360 is the first index past the 36 rows of ten cells. Both functions set a bad index to 0 in the
// caller's variable and go on with cell 0, but only the normal drawing reports it, so the error
// count stays at 1 after the cursor call.
TEST_F(CellsTest, ContactIndexOutOfRange) {
  Window(false);
  int16_t i = 360;
  ClrOldCursorTo_Normal_Contact(ed(), i);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(fwd_->errors, QStringList({"ClrOldCursorTo_Normal_Contact Index=360"}));
  i = -1;
  SetNewCursorTo_Invert_Contact(ed(), i);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(fwd_->errors.size(), 1);
  EXPECT_EQ(view().intCursorCell, 0);
  EXPECT_EQ(ctl().lblCompNum[0].backColor, Pal(kColorCursorBackground));
}

// With an offset of -3, cell 12 lies in screen row 1 and so in grid row -2. Each of the four
// drawing functions has to report this in its own wording before it touches the grid.
TEST_F(CellsTest, NegativeGridRowReports) {
  Window(false);
  view().intRowOffset1 = -3;
  DrawContact(12);
  EXPECT_EQ(fwd_->errors, QStringList({"ClrOldCursorTo_Normal_Contact intTemp_Y=-2,intRowOffset=-3"}));
  // A value other than 12 and 0, so that a cursor moved or reset in spite of the error would show.
  view().intCursorCell = 7;
  CursorContact(12);
  EXPECT_EQ(fwd_->errors.last(), QStringLiteral("SetNewCursorTo_Invert_Contact intTemp_Y=-2"));
  EXPECT_EQ(view().intCursorCell, 7);  // the cursor did not move
  DrawOutput(1);
  EXPECT_EQ(fwd_->errors.last(), QStringLiteral("ClrOldCursorTo_Normal_OCF intTemp_Y=-2, intRowOffset=-3"));
  CursorOutput(0);
  EXPECT_EQ(fwd_->errors.last(), QStringLiteral("SetNewCursorTo_Invert_OCF intTemp_Y=-3, intRowOffset=-3"));
}

// Putting the cursor below the last row extends the ladder just far enough to contain it: screen
// row 6 gives 7 rows, screen row 9 gives 10. The scroll ranges are brought in line with the
// shortened ladder first.
TEST_F(CellsTest, CursorBeyondTheLadderGrowsIt) {
  Window(false);
  ed().ladder.intLadderLength = 4;
  GetNewVScrollBar_Max(ed());
  CursorContact(62);  // screen row 6
  EXPECT_EQ(ed().ladder.intLadderLength, 7);
  CursorOutput(9);
  EXPECT_EQ(ed().ladder.intLadderLength, 10);
}

// While monitoring, the cursor is a frame around the cell and the cell keeps its normal colours
// and picture. The cell is drawn before the flag is set, so the comparison has a normal look to
// start from.
TEST_F(CellsTest, MonitorViewCursorOnlyPlacesTheCursor) {
  Window(false);
  PutContact(ed(), 1, 0, 'A', QStringLiteral("X1"));
  DrawContact(1);
  ed().monitorRun.blnMonitorLadder = true;
  CursorContact(1);
  EXPECT_EQ(view().intCursorCell, 1);
  EXPECT_EQ(ctl().lblCompNum[1].backColor, Pal(kColorLadderBackground));
  EXPECT_EQ(ctl().imgCompType[1].picture, 1);
  EXPECT_TRUE(ctl().shapeCursor.visible);
  EXPECT_EQ(ctl().shapeCursor.left, ctl().lblCompNum[1].left);
}

// A compare contact takes several cells, but its head draws the whole text and holds the cursor.
// Here the head is cell 12 and its operands are cells 13 and 14, so a cursor put on 14 must land
// on 12, column 2.
TEST_F(CellsTest, CompareContactIsOneCursorStop) {
  Window(true);
  ed().model.blnCompareContact = true;
  PutContact(ed(), 2, 1, kCellCompareHead, QStringLiteral(">="));
  PutContact(ed(), 3, 1, 183, QStringLiteral("D0"));
  PutContact(ed(), 4, 1, 184, QStringLiteral("K100"));
  CursorContact(14);
  EXPECT_EQ(view().intCursorCell, 12);
  EXPECT_EQ(view().intCursorCol, 2);
  EXPECT_EQ(ed().view.strStatusCol, QStringLiteral("Col:2"));
  const lv::ViewLabel& head = ctl().lblCompName[12];
  EXPECT_EQ(head.width, 168);
  EXPECT_TRUE(head.border);
  // One label, the head's name line, carries the operator and both operands, padded with blanks;
  // the head's own operand label stays empty.
  EXPECT_EQ(head.caption, QStringLiteral(" >=      D0       K100"));
  EXPECT_EQ(head.foreColor, Pal(kColorCursorForeground));
  EXPECT_EQ(ctl().lblCompNum[12].caption, QString());
  // Same step as for a simple contact: the head's picture is 6 and the cursor adds 10.
  EXPECT_EQ(ctl().imgCompType[12].picture, 16);

  // Normal look: operand texts in 4 / 5, head text in 23 / 5.
  DrawContact(12);
  EXPECT_EQ(head.foreColor, Pal(kColorOutCompNumForeground));
  EXPECT_EQ(ctl().lblCompNum[13].foreColor, Pal(kColorTcCurrentValue));
  EXPECT_FALSE(ctl().imgConnectType_Contact[13].visible);
  // A following cell keeps what the head drew.
  DrawContact(13);
  EXPECT_EQ(ctl().lblCompNum[13].caption, QString());
  EXPECT_EQ(head.caption, QStringLiteral(" >=      D0       K100"));

  // 32-bit form: five cells, 285 wide in 3D and 275 flat.
  PutContact(ed(), 0, 3, kCellCompareHead, QStringLiteral("D<>"));
  // In this form each operand takes two cells, the text in the first and a blank in the second,
  // which makes five cells with the head.
  PutContact(ed(), 1, 3, 183, QStringLiteral("D10"));
  PutContact(ed(), 2, 3, 184, QStringLiteral(" "));
  PutContact(ed(), 3, 3, 185, QStringLiteral("K100000"));
  PutContact(ed(), 4, 3, 186, QStringLiteral(" "));
  DrawContact(30);
  EXPECT_EQ(ctl().lblCompName[30].width, 285);
  ed().view.bln3D = false;
  DrawContact(30);
  EXPECT_EQ(ctl().lblCompName[30].width, 275);
  // Without compare contacts in the model the cells are plain lines.
  ed().model.blnCompareContact = false;
  DrawContact(12);
  EXPECT_EQ(ctl().lblCompNum[12].caption, QStringLiteral(">="));
  EXPECT_EQ(ctl().imgCompType[12].picture, 6);
}

// An output element is drawn over the default places set by LayoutRows, so the places are checked
// as well as the colours. The set value stands directly to the right of the 56-pixel oval.
TEST_F(CellsTest, CoilTimerAndCounter) {
  Window(false);
  PutOutput(ed(), 1, 'O', QStringLiteral("T5"), QStringLiteral("K100"));
  DrawOutput(1);
  const lv::ViewLabel& set = ctl().lblKD_Fun_OCF[1];
  EXPECT_TRUE(set.visible);
  EXPECT_EQ(set.left, X() + 56);
  EXPECT_EQ(set.top, Y(1) + 2);
  EXPECT_EQ(set.width, 32);
  EXPECT_EQ(set.height, 13);
  EXPECT_EQ(set.foreColor, Pal(kColorOutTcSetting));
  const lv::ViewShape& oval = ctl().shapeOut[1];
  EXPECT_TRUE(oval.visible);
  EXPECT_EQ(oval.left, X());
  EXPECT_EQ(oval.width, 56);
  EXPECT_EQ(oval.height, 25);
  EXPECT_EQ(oval.top, Y(1) + 5);
  EXPECT_EQ(oval.borderColor, Pal(kColorOutOvalLine));
  EXPECT_EQ(oval.fillColor, Pal(kColorOutFrameBackground));
  const lv::ViewLabel& operand = ctl().lblCompNum_OCF[1];
  EXPECT_EQ(operand.caption, QStringLiteral("T5"));
  // The operand label lies inside the oval and must be transparent, or its background would cover
  // the oval's fill.
  EXPECT_FALSE(operand.opaque);
  EXPECT_EQ(operand.top, Y(1) + 11);
  EXPECT_EQ(operand.height, 20);
  EXPECT_EQ(operand.foreColor, Pal(kColorOutCompNumForeground));
  EXPECT_EQ(ctl().imgConnectType_OCF[1].picture, 5);

  // Y0: no set value label.
  PutOutput(ed(), 2, 'O', QStringLiteral("Y0"), QString());
  DrawOutput(2);
  EXPECT_FALSE(ctl().lblKD_Fun_OCF[2].visible);

  // A counter preset in a special register names the register.
  Window(true);
  PutOutput(ed(), 3, 'O', QStringLiteral("C10"), QStringLiteral("D9000"));
  DrawOutput(3);
  EXPECT_FALSE(ctl().lblCompName_D[3].caption.isEmpty());
  EXPECT_TRUE(ctl().lblCompName_D[3].visible);

  // Under the cursor.
  CursorOutput(1);
  EXPECT_EQ(ctl().shapeOut[1].borderColor, Pal(kColorCursorForeground));
  EXPECT_EQ(ctl().shapeOut[1].fillColor, Pal(kColorCursorBackground));
  EXPECT_EQ(ctl().lblKD_Fun_OCF[1].backColor, Pal(kColorCursorBackground));
  EXPECT_EQ(view().intCursorCol, 10);
}

// The instruction name and the operand form two boxes side by side: 36 pixels for the name, then
// 52 for the operand, 88 in all. The name lines move along and start 2 pixels inside the operand
// box, not at their default place.
TEST_F(CellsTest, SetResetBoxes) {
  Window(true);
  PutOutput(ed(), 0, 'U', QStringLiteral("M0"), QStringLiteral("RST"));
  DrawOutput(0);
  const lv::ViewLabel& name = ctl().lblKD_Fun_OCF[0];
  const lv::ViewLabel& operand = ctl().lblCompNum_OCF[0];
  EXPECT_EQ(name.caption, QStringLiteral("RST"));
  EXPECT_EQ(name.left, X());
  EXPECT_EQ(name.top, 10);
  EXPECT_EQ(name.width, 36);
  EXPECT_EQ(name.height, 17);
  EXPECT_EQ(name.align, lv::Align::Center);
  EXPECT_TRUE(name.border);
  EXPECT_EQ(name.foreColor, Pal(kColorAppliedFunctions));
  EXPECT_EQ(operand.left, X() + 36);
  EXPECT_EQ(operand.width, 52);
  EXPECT_EQ(operand.backColor, Pal(kColorOutFrameBackground));
  EXPECT_EQ(ctl().lblCompName_OCF[0].left, X() + 38);
  EXPECT_EQ(ctl().lblCompName_OCF[36].left, X() + 38);
  // The first name line sits directly above the second.
  EXPECT_EQ(ctl().lblCompName_OCF[0].top, ctl().lblCompName_OCF[36].top - ctl().lblCompName_OCF[36].height);
}

// The first comment line is 12 pixels high and the second takes the rest: 12 + 19 = 31 without
// names and 12 + 45 = 57 for a marked row with names. A row with names that is unmarked or under
// the cursor gets 33. The scrolled case checks that the label starts at the left edge of the view
// but keeps its width.
TEST_F(CellsTest, CommentRowLines) {
  struct Case {
    bool names, marked, cursor, scrolled;
    int line2Height;
  };
  const Case cases[] = {
      {false, false, false, false, 19}, {true, false, false, false, 33}, {true, true, false, false, 45},
      {true, false, true, false, 33},   {true, true, true, false, 33},   {false, false, false, true, 19},
  };
  for (const Case& c : cases) {
    Window(c.names, 600);
    PutOutput(ed(), 2, 'U', QStringLiteral("Tank filling\rand level alarm"), QStringLiteral("CMT"));
    // Written in every pass, because the row keeps the mark of the case before.
    Out(ed(), 2).mark = c.marked ? -1 : 0;
    if (c.scrolled) {
      SetHScroll1Value(ed(), 2);
      // Should the scroll bar refuse the value, the case would test an unscrolled view without
      // anyone noticing.
      ASSERT_EQ(ctl().HScroll1.value, 2);
    }
    if (c.cursor) CursorOutput(2);
    else DrawOutput(2);
    SCOPED_TRACE(testing::Message() << c.names << c.marked << c.cursor << c.scrolled);
    const lv::ViewLabel& l1 = ctl().lblCompNum_OCF[2];
    const lv::ViewLabel& l2 = ctl().lblKD_Fun_OCF[2];
    EXPECT_EQ(l1.caption, QStringLiteral("Tank filling"));
    EXPECT_EQ(l2.caption, QStringLiteral("and level alarm"));
    EXPECT_EQ(l1.left, c.scrolled ? 0 : view().intFirstCellX);
    EXPECT_EQ(l1.width, 602);
    EXPECT_EQ(l1.top, Y(2));
    EXPECT_EQ(l1.height, 12);
    EXPECT_EQ(l2.top, Y(2) + 12);
    EXPECT_EQ(l2.height, c.line2Height);
    EXPECT_EQ(l1.font, lv::LabelFont::Comment);
    // In a comment row the mark wins over the cursor, the reverse of a contact cell.
    const int32_t fore = c.marked ? Pal(kColorRemarkForeground)
                                  : (c.cursor ? Pal(kColorCursorForeground) : Pal(kColorNetCommentForeground));
    EXPECT_EQ(l1.foreColor, fore);
    EXPECT_EQ(l2.foreColor, fore);
    // Comment text takes up the output cell, so the name line stays hidden even with names on.
    EXPECT_FALSE(ctl().lblCompName_OCF[2].visible);
  }
}

// At 7 pixels a character, 85 characters take 595 pixels and fit, while 86 would take 602 and
// exceed the 600 available. The cases cover a break at a blank, a break inside a word and a break
// given by a carriage return.
TEST_F(CellsTest, CommentRowWrapsWithinTheLabelsAndLosesNoCharacter) {
  // A font of 7 pixels a character: 85 of them fill the 600 pixels of text
  // room in a 602-pixel label.
  struct Case {
    // A null pointer stands for the 150-character text built below and "solid" for the 120
    // characters without a blank; any other value is the comment itself.
    const char* comment;
    QStringList lines;
  };
  QString letters;  // 150 characters, blanks at 40 and 80
  for (int i = 0; i < 150; ++i) letters += (i == 40 || i == 80) ? QChar(u' ') : QChar(u'A' + i % 26);
  QString solid(120, u'x');
  const Case cases[] = {
      // Broken after the blank at 80: the stored split (at 100 bytes) is no
      // line break, so the rest goes on with the first line's tail.
      {nullptr, {letters.left(81), letters.mid(81)}},
      // No blank: 85 characters, then the other 35.
      {"solid", {solid.left(85), solid.mid(85)}},
      // A carriage return keeps its line break.
      {"Tank filling\rand level alarm", {"Tank filling", "and level alarm"}},
  };
  for (const Case& c : cases) {
    const QString comment = !c.comment ? letters : QString::fromLatin1(c.comment) == u"solid" ? solid
                                                                                             : QString::fromLatin1(c.comment);
    SCOPED_TRACE(comment.toStdString());
    Window(false, 600);
    // Replaces the real font measure so that the break positions do not depend on the fonts of the
    // machine. It is removed at the end of each pass, before the next window is laid out.
    view().measureText = [](const QString& text, lv::LabelFont) { return 7 * static_cast<int>(text.size()); };
    PutOutput(ed(), 2, 'U', comment, QStringLiteral("CMT"));
    DrawOutput(2);
    const lv::ViewLabel& l1 = ctl().lblCompNum_OCF[2];
    const lv::ViewLabel& l2 = ctl().lblKD_Fun_OCF[2];
    // The first label holds one line; the second may hold several, separated by line feeds.
    const QStringList shown = QStringList{l1.caption} + l2.caption.split(u'\n');
    EXPECT_EQ(shown, c.lines);
    // Two pixels of the label's width are not available for text.
    for (const QString& line : shown) EXPECT_LE(7 * line.size(), l1.width - 2) << line.toStdString();
    if (!c.comment || c.lines.size() == 2) {
      QString joined = shown.join(QString());
      // A carriage return is used up by the line break and shows in neither label, so it has to be
      // put back before comparing. Wrapped lines are joined with nothing between them, since the
      // blank at the break stays at the end of the first line.
      if (QString::fromLatin1(c.comment ? c.comment : "").contains(u'\r')) joined = shown.join(u'\r');
      EXPECT_EQ(joined, comment) << "every character on one of the lines";
    }
    view().measureText = nullptr;
  }
}

// A 'J' cell shows a tag picture with its number, and the cursor adds 10 to the picture: 10
// becomes 20 and must return to 10. A 'j' cell gets no tag.
TEST_F(CellsTest, JumpTagsAndEmptyCells) {
  Window(false);
  PutOutput(ed(), 0, 'J', QStringLiteral("3"), QString());
  DrawOutput(0);
  const lv::ViewImage& tag = ctl().imgCompType_OCF[0];
  EXPECT_TRUE(tag.visible);
  EXPECT_EQ(tag.picture, 10);
  EXPECT_EQ(tag.width, 56);
  EXPECT_EQ(ctl().lblCompNum_OCF[0].caption, QStringLiteral("3"));
  EXPECT_FALSE(ctl().lblCompNum_OCF[0].opaque);
  CursorOutput(0);
  EXPECT_EQ(tag.picture, 20);
  DrawOutput(0);
  EXPECT_EQ(tag.picture, 10);

  PutOutput(ed(), 1, 'j', QStringLiteral("4"), QString());
  DrawOutput(1);
  EXPECT_EQ(ctl().imgConnectType_OCF[1].picture, 1);
  EXPECT_FALSE(ctl().lblKD_Fun_OCF[1].visible);
  EXPECT_EQ(ctl().imgCompType_OCF[1].picture, 0);

  // Nothing is stored in row 5, so the instruction label serves as a cover over the whole height
  // of the cell: opaque on screen, transparent in a print run, and framed in the cursor colours
  // under the cursor.
  DrawOutput(5);
  const lv::ViewLabel& cover = ctl().lblKD_Fun_OCF[5];
  EXPECT_TRUE(cover.visible);
  EXPECT_TRUE(cover.opaque);
  EXPECT_FALSE(cover.border);
  EXPECT_EQ(cover.left, X());
  EXPECT_EQ(cover.width, 56);
  EXPECT_EQ(cover.height, view().intRowHeight);
  ed().printRun.blnPrintRun = true;
  DrawOutput(5);
  EXPECT_FALSE(cover.opaque);
  // The flag has to be cleared again, or the cursor check below would run as part of a print.
  ed().printRun.blnPrintRun = false;
  CursorOutput(5);
  EXPECT_TRUE(cover.opaque);
  EXPECT_TRUE(cover.border);
  EXPECT_EQ(cover.backColor, Pal(kColorCursorBackground));
  EXPECT_EQ(cover.width, 56);
}

// 36 is the first row past the screen. As with contacts, both functions correct the row to 0 and
// only the normal drawing reports it.
TEST_F(CellsTest, OutputRowOutOfRange) {
  Window(false);
  int16_t r = 36;
  ClrOldCursorTo_Normal_OCF(ed(), r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(fwd_->errors, QStringList({"ClrOldCursorTo_Normal_OCF 36"}));
  r = 40;
  SetNewCursorTo_Invert_OCF(ed(), r);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(fwd_->errors.size(), 1);
  // A grid row past the grid is reported as unexpected and drawn empty.
  view().intRowOffset1 = 8230;
  r = 5;
  ClrOldCursorTo_Normal_OCF(ed(), r);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_TRUE(boxes_.boxes[0].text.contains(QStringLiteral("ClrOldCursorTo_Normal_OCF 5 8235")))
      << boxes_.boxes[0].text.toStdString();
  EXPECT_TRUE(ctl().lblKD_Fun_OCF[5].visible);
}

// Rows 0 and 1 have the same state and differ only in their place relative to the first dirty row,
// 1. Row 4 has an entry with -1 for both steps and row 5 was given none; both must have an empty
// caption.
TEST_F(CellsTest, StepLabelsFromTheNetworkTable) {
  Window(false);
  SetNetwork(ed(), 0, 0, 4, 1);
  SetNetwork(ed(), 1, 5, 9, 1);
  SetNetwork(ed(), 2, 10, 12, 2);
  SetNetwork(ed(), 3, 13, 20, 3);
  SetNetwork(ed(), 4, -1, -1, 0);
  ed().view.intFirstDirtyRow = 1;
  int16_t first = 0;
  Show_lblStepNum(ed(), first);
  const auto& s = ctl().lblStepNum;
  EXPECT_EQ(s[0].caption, QStringLiteral("0"));
  EXPECT_EQ(s[0].foreColor, Pal(kColorStepNumber));
  EXPECT_EQ(s[1].caption, QStringLiteral("5"));
  EXPECT_EQ(s[1].foreColor, 0x0000FF);
  EXPECT_EQ(s[2].caption, QStringLiteral("10"));
  EXPECT_EQ(s[2].foreColor, 0xFF0000);
  EXPECT_EQ(s[3].foreColor, 0x0000FF);
  EXPECT_EQ(s[4].caption, QString());
  EXPECT_EQ(s[5].caption, QString());
  EXPECT_EQ(s[0].left, 0);
  // With a row height of 31 the labels sit 10 pixels below the top of their rows.
  EXPECT_EQ(s[0].top, 10);
  EXPECT_EQ(s[1].top, 31 + 10);
  EXPECT_EQ(s[0].width, 41);
  EXPECT_EQ(s[0].height, 13);
}

// Row 0 has no contact in its first column and row 1 has one, so they draw pictures 1 and 2, and 3
// and 4 on white. The flat bar ignores both conditions.
TEST_F(CellsTest, BusBarPicturesByFirstCellAndBackground) {
  Window(false);
  PutContact(ed(), 0, 1, 'A', QStringLiteral("X0"));
  int16_t first = 0;
  ShowBusBar(ed(), first);
  EXPECT_EQ(ctl().imgMother[0].picture, 1);
  EXPECT_EQ(ctl().imgMother[1].picture, 2);
  EXPECT_EQ(ctl().imgMother[1].list, lv::PictureList::BusBar3D);
  ed().start.lngColorValues[kColorLadderBackground] = 0xFFFFFF;
  ShowBusBar(ed(), first);
  EXPECT_EQ(ctl().imgMother[0].picture, 3);
  EXPECT_EQ(ctl().imgMother[1].picture, 4);
  ed().view.bln3D = false;
  ShowBusBar(ed(), first);
  EXPECT_EQ(ctl().imgMother[1].list, lv::PictureList::BusBar2D);
  EXPECT_EQ(ctl().imgMother[1].picture, 1);
  // The 3D look must be back on for the last check, because the flat bar never works out the grid
  // row and so reports nothing.
  ed().view.bln3D = true;
  view().intRowOffset1 = -1;
  ShowBusBar(ed(), first);
  EXPECT_EQ(fwd_->errors.last(), QStringLiteral("Show_imgMotherLine YY=-1Y=0, intRowOffset1=-1, intRowOffset2=0"));
}

// The first line takes 8 columns and the second at most 12; the rest is cut off, as in the
// alphabet case, which ends at T. A Chinese character counts as two columns and is never divided:
// after seven letters it would need column 9 and moves to the second line, after six letters it
// still fits.
TEST_F(CellsTest, NameLinesSplitAfterEightColumns) {
  struct Case {
    QString text, line1, line2;
  };
  const QChar zhong(0x4E2D), wen(0x6587), ce(0x6E2C), shi(0x8A66), zi(0x8CC7), liao(0x6599);
  const Case cases[] = {
      {"StartButton", "StartBut", "ton"},
      {"Pump", "Pump", ""},
      {"12345678", "12345678", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGH", "IJKLMNOPQRST"},
      {QString() + zhong + wen + ce + shi + zi + liao, QString() + zhong + wen + ce + shi, QString() + zi + liao},
      {QString("ABCDEFG") + zhong + wen, "ABCDEFG", QString() + zhong + wen},
      {QString("ABCDEF") + zhong + wen, QString("ABCDEF") + zhong, QString() + wen},
      {"", "", ""},
  };
  // The double width of the Chinese characters depends on the current code page, which is shared
  // by the whole process. It is therefore set back to Western afterwards so that later tests are
  // not affected.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  for (const Case& c : cases) {
    // Filled beforehand so that the empty results expected in some cases must really have been
    // written.
    QString a = "x", b = "y";
    SplitText8Cols(c.text, a, b);
    EXPECT_EQ(a, c.line1) << c.text.toStdString();
    EXPECT_EQ(b, c.line2) << c.text.toStdString();
  }
  ansi::SetCurrent(ansi::CodePage::Western);
}

}  // namespace
