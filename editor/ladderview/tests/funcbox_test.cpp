// Function-box layout, the nickname column, the output name labels, the
// monitor value labels and the print width.
#include "editor/core/ladder.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// Pins the place, size and text of the labels in the ladder's output column, and the widths
// measured for printing. A caption is put into a row's label, ProcessLayout_Function breaks and
// sizes it there, and the tests read the result from that same label. The nickname text and the
// current-value label build on what the layout left behind, so they are checked after it. The
// print tests fill rows and measure them directly. Box widths come to 8 units per character plus
// 4, which explains most of the numbers expected below.
class FuncBoxTest : public ViewTest {
 protected:
  // Lays out the box of screen row 0 for a caption at (x, y).
  const lv::ViewLabel& Layout(const QString& caption, const QString& mode = QStringLiteral("Normal"), int16_t x = 600,
                              int16_t y = 62) {
    // ProcessLayout_Function is given no text: it takes the caption from the label and writes the
    // broken text back there. A fresh caption is therefore set before each layout, or the next run
    // would start from text that already holds line breaks.
    ctl().lblKD_Fun_OCF[0].caption = caption;
    int16_t index = 0;
    ProcessLayout_Function(ed(), mode, index, x, y);
    // This is the live label, not a copy, so a reference kept by a test shows the latest layout of
    // row 0.
    return ctl().lblKD_Fun_OCF[0];
  }
};

TEST_F(FuncBoxTest, BoxSizesAndLineBreaks) {
  struct Case {
    const char* caption;
    bool names;
    bool monitorValues;
    const char* text;  // nullptr: the caption unchanged
    // The offset is how far the top lies below the y of 62 passed in: 10 for a box of one line, 0
    // for a taller one.
    int width, height, offset;
  };
  // "ADD D0 D1 D2" on one line has 12 characters, 12 * 8 + 4 = 100. Broken up, its widest part is
  // "ADD D0", 6 * 8 + 4 = 52. A continuation line counts as mnemonic, one space and operands,
  // although its indent is one space longer: "PLSR" with "D10 D200" gives 13 * 8 + 4 = 108.
  // Heights are 17, 31, 43 and 55 for one to four lines. The long captions keep their text without
  // inserted breaks, but those of 34 and 37 characters get the height of two lines.
  const Case cases[] = {
      {"MOV K10 D0", false, false, "MOV K10\r\n     D0", 60, 31, 0},
      {"MOV K10 D0", true, false, "MOV K10\r\n     D0", 60, 31, 0},
      {"ADD D0 D1 D2", false, false, nullptr, 100, 17, 10},
      {"ADD D0 D1 D2", true, false, "ADD D0\r\n     D1\r\n     D2", 52, 43, 0},
      {"ADD D0 D1 D2", false, true, "ADD D0\r\n     D1\r\n     D2", 52, 43, 0},
      {"TPID D0 D1 D2 D3 D4", true, false, "TPID D0\r\n      D1\r\n      D2\r\n      D3 D4", 84, 55, 0},
      {"PLSR D0 D10 D200 D3 D4", true, false, "PLSR D0\r\n      D10 D200\r\n      D3\r\n      D4", 108, 55, 0},
      {"DMOVR D0 D1 D2 D3", true, false, "DMOVR D0\r\n       D1\r\n       D2\r\n       D3", 68, 55, 0},
      {"ABCDE XXXXXXXXXXX YYYYYYYYYYY ZZZZ", false, false, nullptr, 140, 31, 0},
      {"ABCDE XXXXXXXXXXXX YY ZZZZ", false, false, nullptr, 212, 17, 10},
      {"ABCD XXXXXXXXXX YYYYYYYYYY ZZZZZZZZZZ", false, false, nullptr, 212, 31, 0},
      {"CJ P10", false, false, nullptr, 52, 17, 10},
      {"FEND", false, false, nullptr, 36, 17, 10},
  };
  for (const Case& c : cases) {
    // The flags must be set before the layout, which depends on them: ADD stays on one line
    // without names and monitor values and takes three lines with either.
    ed().view.blnFlagComment = c.names;
    ed().monitorRun.blnMonitorLadder = c.monitorValues;
    ed().view.blnInstMonVal = c.monitorValues;
    const QString caption = QString::fromLatin1(c.caption);
    const lv::ViewLabel& box = Layout(caption);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(box.caption, c.text ? QString::fromLatin1(c.text) : caption);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    EXPECT_EQ(box.top, 62 + c.offset);
    EXPECT_EQ(box.left, 600);
    EXPECT_TRUE(box.visible);
    EXPECT_TRUE(box.border);
    EXPECT_TRUE(box.opaque);
    EXPECT_EQ(box.align, lv::Align::Left);
    EXPECT_FALSE(ctl().lblCompNum_OCF[0].visible);
    EXPECT_FALSE(ctl().lblCompName_OCF[36].visible);
    // The name label follows the names flag alone. It stays hidden when monitor values are what
    // breaks the box.
    EXPECT_EQ(ctl().lblCompName_OCF[0].visible, c.names);
  }
}

TEST_F(FuncBoxTest, EmptyCaptionGivesTheSmallBox) {
  // Three blanks would measure 3 * 8 + 4 = 28 by the usual rule, but a blank caption gets a fixed
  // width of 56. It is placed like a one-line box, 62 + 10 = 72.
  const lv::ViewLabel& box = Layout(QStringLiteral("   "));
  EXPECT_EQ(box.caption, QStringLiteral("   "));
  EXPECT_EQ(box.width, 56);
  EXPECT_EQ(box.height, 17);
  EXPECT_EQ(box.top, 72);
}

TEST_F(FuncBoxTest, ColoursByModeAndMark) {
  const int32_t* pal = ed().start.lngColorValues.data();
  // The references in this test all name the label of row 0, so each pair of colours has to be
  // checked before the next layout overwrites it.
  const lv::ViewLabel& normal = Layout(QStringLiteral("INC D0"));
  EXPECT_EQ(normal.foreColor, pal[kColorAppliedFunctions]);
  EXPECT_EQ(normal.backColor, pal[kColorOutFrameBackground]);
  // The mark stays set for the rest of the test, so the "Invert" layout below also shows that the
  // cursor colours win over the mark colours.
  Out(ed(), 0).mark = -1;
  const lv::ViewLabel& marked = Layout(QStringLiteral("INC D0"));
  EXPECT_EQ(marked.foreColor, pal[kColorRemarkForeground]);
  EXPECT_EQ(marked.backColor, pal[kColorRemarkBackground]);
  const lv::ViewLabel& cursor = Layout(QStringLiteral("INC D0"), QStringLiteral("Invert"));
  EXPECT_EQ(cursor.foreColor, 0x00FFFF);
  EXPECT_EQ(cursor.backColor, 0x800000);
  // A colour found in no other check here: it must survive, because a mode other than "Normal" and
  // "Invert" leaves the text colour alone.
  ctl().lblKD_Fun_OCF[0].foreColor = 0x111111;
  const lv::ViewLabel& other = Layout(QStringLiteral("INC D0"), QStringLiteral("Other"));
  EXPECT_EQ(other.foreColor, 0x111111);
}

TEST_F(FuncBoxTest, NegativeRowIsReportedAndTakenAsZero) {
  // The row is passed as a variable because the function writes the corrected row back into it.
  int16_t index = -2, x = 10, y = 0;
  ctl().lblKD_Fun_OCF[0].caption = QStringLiteral("INC D0");
  ProcessLayout_Function(ed(), QStringLiteral("Normal"), index, x, y);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(fwd_->errors, QStringList({"ProcessLayout_Function Index=-2"}));
  // After the report the layout still runs, on row 0: "INC D0" has 6 characters, 6 * 8 + 4 = 52.
  EXPECT_EQ(ctl().lblKD_Fun_OCF[0].width, 52);
}

TEST_F(FuncBoxTest, ScrollOffset) {
  // The offsets are built from the first cell's x and the column pitch, 45 and 59 here, which this
  // call works out.
  InitLadderGeometry(ed());
  EXPECT_EQ(ScrollOffsetX(ed(), 0), 0);
  // The first step is 40, short of the first cell's x of 45. From the second on, the offset is 45
  // plus one pitch for each further column, so 3 gives 45 + 2 * 59 = 163.
  EXPECT_EQ(ScrollOffsetX(ed(), 1), 40);
  EXPECT_EQ(ScrollOffsetX(ed(), 2), 45 + 59);
  EXPECT_EQ(ScrollOffsetX(ed(), 3), 45 + 2 * 59);
}

TEST_F(FuncBoxTest, NicknameColumnOfTheBox) {
  ed().view.blnFlagComment = true;
  for (int i = 0; i <= 5; ++i) SetNickname(ed(), QStringLiteral("D%1").arg(i), QStringLiteral("Name%1").arg(i));
  Layout(QStringLiteral("TPID D0 D1 D2 D3 D4"));
  // The call passes no operands; they come from the layout just made. The text has four lines to
  // match the box, and the last box line, "D3 D4", shows the name of D3 alone.
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("TPID")), QStringLiteral("Name0\r\nName1\r\nName2\r\nName3"));
  Layout(QStringLiteral("PLSR D1 D2 D3 D4 D5"));
  // PLSR has two operands on its second line, and here both names appear, side by side as in the
  // box.
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("PLSR")), QStringLiteral("Name1\r\nName2 Name3\r\nName4\r\nName5"));
  Layout(QStringLiteral("MOV K10 D0"));
  // K10 is a constant without a nickname, so its line stays empty and Name0 lands beside D0 on the
  // second line. Empty lines fill the text up to four. The mnemonic is passed padded to four
  // characters.
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("MOV ")), QStringLiteral("\r\nName0\r\n\r\n"));
  // A pointer label names its own line.
  SetNickname(ed(), QStringLiteral("P10"), QStringLiteral("Loop"));
  Layout(QStringLiteral("P10"));
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("P10")), QStringLiteral("Loop\r\n\r\n\r\n"));
  // A nickname ending in a line feed is reported and shown as it is.
  SetNickname(ed(), QStringLiteral("D1"), QStringLiteral("Bad\n"));
  Layout(QStringLiteral("INC D1"));
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("INC ")), QStringLiteral("Bad\n\r\n\r\n\r\n"));
  // One box in total: the nicknames used earlier in this test raised no message. The ASSERT also
  // guards the indexing below.
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, QStringLiteral("D1's Nickname has an Enter character! Please delete it."));
  EXPECT_EQ(boxes_.boxes[0].style, 0);
  // Without names the column is empty.
  ed().view.blnFlagComment = false;
  EXPECT_EQ(BuildFunctionNicknameText(ed(), QStringLiteral("INC ")), QString());
}

class ValueLabelTest : public ViewTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, so that the two flags are put on top of its state. With
    // blnInstMonVal off the value labels stay hidden, as a later test shows.
    ViewTest::SetUp();
    ed().monitorRun.blnMonitorLadder = true;
    ed().view.blnInstMonVal = true;
  }
  // Redraws the output of a row in its normal look. The tests read the value labels straight
  // afterwards, so this redraw places them too, without a separate call of LayoutCurVal.
  void Draw(int row) {
    int16_t r = static_cast<int16_t>(row);
    ClrOldCursorTo_Normal_OCF(ed(), r);
  }
};

TEST_F(ValueLabelTest, FunctionBoxValueRightOfTheBoxAndItsNames) {
  ed().view.blnFlagComment = false;
  LayOutWindow(ed(), 1000, 800);
  PutOutput(ed(), 0, 'U', QString(), QStringLiteral("ADD D0 D1 D2"));
  // LayoutCurVal goes by the label widths as they stand and does not measure the caption again.
  // The width set here gives 600 + 100 + 8 = 708.
  ctl().lblKD_Fun_OCF[0].width = 100;
  int16_t index = 0, top = 0;
  PutOutput(ed(), 0, 'U', QString(), QStringLiteral("ADD D0 D1 D2"));
  LayoutCurVal(ed(), index, 600, top);
  EXPECT_EQ(ctl().lblOutTC_CV[0].left, 708);
  EXPECT_FALSE(ctl().lblOutTC_CV[0].visible);  // the monitor refresh shows it
  ed().view.blnFlagComment = true;
  ctl().lblCompName_OCF[0].width = 60;
  LayoutCurVal(ed(), index, 600, top);
  // With names on, the width of the name column is added: 600 + 100 + 60 + 8 = 768.
  EXPECT_EQ(ctl().lblOutTC_CV[0].left, 768);
  EXPECT_EQ(ctl().lblOutTC_CV[0].top, ctl().lblKD_Fun_OCF[0].top + 2);
}

TEST_F(ValueLabelTest, TimerCoilValuesBelowAndBesideTheSetValue) {
  ed().view.blnFlagComment = false;
  LayOutWindow(ed(), 1000, 800);
  // The two timers differ in their set value. K50 is a constant and needs no value label of its
  // own; D10 is a register, so its current content is shown beside it.
  PutOutput(ed(), 1, 'O', QStringLiteral("T5"), QStringLiteral("K50"));
  PutOutput(ed(), 2, 'O', QStringLiteral("T6"), QStringLiteral("D10"));
  ed().ladder.intLadderLength = 4;
  Draw(1);
  Draw(2);
  const lv::ViewLabel& set1 = ctl().lblKD_Fun_OCF[1];
  EXPECT_EQ(ctl().lblOutTC_CV[1].top, set1.top + set1.height);
  EXPECT_EQ(ctl().lblOutTC_CV[1].left, set1.left);
  EXPECT_FALSE(ctl().lblD_CV[1].visible);
  const lv::ViewLabel& set2 = ctl().lblKD_Fun_OCF[2];
  EXPECT_TRUE(ctl().lblD_CV[2].visible);
  EXPECT_EQ(ctl().lblD_CV[2].left, set2.left + set2.width + 8);
  EXPECT_EQ(ctl().lblD_CV[2].top, set2.top);

  ed().view.blnFlagComment = true;
  SetNickname(ed(), QStringLiteral("D10"), QStringLiteral("Preset"));
  // The names flag and the nickname changed after the first layout, so the window is laid out
  // again before the row is redrawn.
  LayOutWindow(ed(), 1000, 800);
  Draw(2);
  const lv::ViewLabel& name = ctl().lblCompName_D[2];
  EXPECT_TRUE(name.visible);
  EXPECT_EQ(name.caption, QStringLiteral("Preset"));
  // Reading from the left come the set value, its nickname and its current value, with a gap of 8
  // between neighbours. set2 refers to the live label and already holds the new layout.
  EXPECT_EQ(name.left, set2.left + set2.width + 8);
  EXPECT_EQ(ctl().lblD_CV[2].left, name.left + name.width + 8);
}

TEST_F(ValueLabelTest, HiddenWithoutInstructionValuesAndOnCommentRows) {
  LayOutWindow(ed(), 1000, 800);
  // A timer with a register as set value would show both value labels, so their absence below is
  // due to the flag alone.
  PutOutput(ed(), 0, 'O', QStringLiteral("T5"), QStringLiteral("D10"));
  PutOutput(ed(), 1, 'U', QStringLiteral("A comment"), QStringLiteral("CMT"));
  ed().view.blnInstMonVal = false;
  Draw(0);
  EXPECT_FALSE(ctl().lblOutTC_CV[0].visible);
  EXPECT_FALSE(ctl().lblD_CV[0].visible);
  ed().view.blnInstMonVal = true;
  // An arbitrary position that must still be there after the redraw: on a comment row the label is
  // hidden without being moved.
  ctl().lblOutTC_CV[1].left = 17;
  Draw(1);
  EXPECT_FALSE(ctl().lblOutTC_CV[1].visible);
  EXPECT_FALSE(ctl().lblD_CV[1].visible);
  EXPECT_EQ(ctl().lblOutTC_CV[1].left, 17);
  int16_t index = -1, top = 0;
  LayoutCurVal(ed(), index, 0, top);
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(fwd_->errors.contains("LayoutCurVal Index=-1"));
}

TEST_F(ValueLabelTest, SetBoxValueAtTheOperandsRightEnd) {
  LayOutWindow(ed(), 1000, 800);
  PutOutput(ed(), 3, 'U', QStringLiteral("M0"), QStringLiteral("SET"));
  Draw(3);
  const lv::ViewLabel& operand = ctl().lblCompNum_OCF[3];
  // For a SET box the value starts exactly at the operand's right end, without the gap of 8 used
  // beside a function box.
  EXPECT_EQ(ctl().lblOutTC_CV[3].left, operand.left + operand.width);
  EXPECT_EQ(ctl().lblOutTC_CV[3].top, operand.top);
}

class PrintWidthTest : public ViewTest {};

TEST_F(PrintWidthTest, WidestRowPlusTheFixedPart) {
  ed().view.blnFlagComment = false;
  ed().ladder.intLadderLength = 0;
  // An empty ladder still gives 739, which is the fixed part of 643 in the 3D look plus a least
  // row width of 96. The flat look is 21 narrower: ten columns of 57 instead of 59, and a first
  // cell at 44 instead of 45.
  EXPECT_EQ(CalcPrintWidth(ed()), 739);
  ed().view.bln3D = false;
  EXPECT_EQ(CalcPrintWidth(ed()), 718);
  ed().view.bln3D = true;

  PutOutput(ed(), 0, 'U', QString(), QStringLiteral("MOV K10 D0"));
  ed().ladder.intLadderLength = 3;
  int16_t row = 0;
  EXPECT_EQ(RowPrintWidth(ed(), row), 60);
  // The row is 60 wide, and 60 + 643 = 703 would be less than the minimum, so the result stays at
  // 739.
  EXPECT_EQ(CalcPrintWidth(ed()), 739);

  struct Case {
    const char* text;
    bool names;
    int width;
  };
  // With names on, the broken box is measured and 4 is added for the name column, even while no
  // operand has a nickname.
  const Case cases[] = {
      {"ADD D0 D1 D2", false, 100},
      {"ADD D0 D1 D2", true, 52 + 4},
      {"TPID D0 D10 D200 D3 D4", true, 108 + 4},
      {"ABCDE XXXXXXXXXXX YYYYYYYYYYY ZZZZ", false, 140},
      {"CMT", false, 28},
      {"SET", false, 28},
  };
  for (const Case& c : cases) {
    ed().view.blnFlagComment = c.names;
    PutOutput(ed(), 1, 'U', QString(), QString::fromLatin1(c.text));
    row = 1;
    EXPECT_EQ(RowPrintWidth(ed(), row), c.width) << c.text;
  }
  // Nicknames widen the row by their longest name.
  ed().view.blnFlagComment = true;
  SetNickname(ed(), QStringLiteral("D1"), QStringLiteral("TemperatureSet"));
  PutOutput(ed(), 1, 'U', QString(), QStringLiteral("ADD D0 D1 D2"));
  row = 1;
  // "TemperatureSet" has 14 characters of 8 units, so the row is 52 + 112 + 4 = 168 wide. That is
  // above the least width of 96, so the page width now follows it: 168 + 643 = 811.
  EXPECT_EQ(RowPrintWidth(ed(), row), 52 + 14 * 8 + 4);
  EXPECT_EQ(CalcPrintWidth(ed()), 52 + 116 + 643);
  // Coils and rows outside the grid are not measured.
  PutOutput(ed(), 2, 'O', QStringLiteral("Y0"), QString());
  row = 2;
  EXPECT_EQ(RowPrintWidth(ed(), row), 0);
  row = -1;
  EXPECT_EQ(RowPrintWidth(ed(), row), 0);
  row = 9000;
  EXPECT_EQ(RowPrintWidth(ed(), row), 0);
}

}  // namespace
