// The ladder monitor display on the view model: compare contacts evaluated
// from the image, long operand values spilling into the next cell, the
// operand records of applied instructions and their value lines, and the
// double clicks on the value labels.
#include <gtest/gtest.h>

#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorstate.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Each test builds a small ladder in a fresh view editor, lays it out, writes raw bytes into the
// PLC image and checks what the monitor display makes of them. Cells must be placed before Show,
// which lays out the rows and then rebuilds the marks of the image addresses to be read. Values go
// in with Put, and RefreshLadderMonitorCells turns them into captions and colours on the view
// model's labels. The double-click tests read the dialog requests from the forwarder and the
// refusals from the scripted message boxes. No PLC or window is involved.
class DisplayTest : public ::testing::Test {
 protected:
  // The table tests call this again for each case, so it replaces both the editor and the
  // forwarder bound to it. The message sink is left as it is.
  void SetUp() override {
    ed = MakeViewEditor();
    fwd = std::make_unique<ViewForward>(*ed);
    LayOutWindow(*ed, 1000, 900);
    ed->monitorRun.blnMonitorLadder = true;
    ed->view.blnInstMonVal = true;
  }
  // Stores the bytes at consecutive image addresses from the given one and leaves all others
  // untouched.
  void Put(int address, std::initializer_list<int> bytes) {
    for (int b : bytes) ed->link.bytPlcImage[size_t(address++)] = uint8_t(b);
  }
  // The old marks are cleared before the scan, so that only operands of the ladder as it now
  // stands are marked.
  void Show() {
    ed->ladder.intLadderLength = 10;
    int16_t top = 0;
    Show_VisualObject_InForm(*ed, top);
    ClearNeedToComm(*ed);
    LadderUpdateNeedToComm(*ed);
  }
  std::unique_ptr<Editor> ed;
  // Declared after the editor, so it is destroyed before the editor it was built on.
  std::unique_ptr<ViewForward> fwd;
  msgbox::ScriptedSink boxes;
};

TEST_F(DisplayTest, CompareContacts) {
  struct Case {
    const char* op;
    const char* a;
    const char* b;
    int d0;
    bool result;
  };
  // The 100000 cases need both words of D0: its low word alone is 34464, which would turn both
  // results round.
  const Case cases[] = {{"=", "D0", "K5", 5, true},     {"<>", "D0", "K5", 5, false}, {">", "D0", "H4", 5, true},
                        {">=", "D0", "K6", 5, false},   {"<", "D0", "K-1", -2, true}, {"<=", "K3", "D0", 3, true},
                        {"D>=", "D0", "K100000", 100000, true}, {"D<", "D0", "K100000", 100000, false}};
  for (const Case& c : cases) {
    SetUp();
    // A 32-bit operand takes two cells, the second one blank, so the second operand moves from
    // cell 2 to cell 3.
    const bool is32 = c.op[0] == 'D';
    PutContact(*ed, 0, 0, kCellCompareHead, QString::fromLatin1(c.op));
    PutContact(*ed, 1, 0, kCellCompareFirst, QString::fromLatin1(c.a));
    PutContact(*ed, 2, 0, kCellCompareFirst + 1, is32 ? QStringLiteral(" ") : QString::fromLatin1(c.b));
    if (is32) {
      PutContact(*ed, 3, 0, kCellCompareFirst + 2, QString::fromLatin1(c.b));
      PutContact(*ed, 4, 0, kCellCompareFirst + 3, QStringLiteral(" "));
    }
    Show();
    const uint32_t v = uint32_t(c.d0);
    // D0 starts at 7168. Each word has its high byte first, and the low word comes before the high
    // word: 100000 is 0x000186A0 and is stored as 86 A0 00 01.
    Put(7168, {int(v >> 8 & 0xFF), int(v & 0xFF), int(v >> 24), int(v >> 16 & 0xFF)});
    ed->monitor.intNeedToComm[7168] = -1;
    EXPECT_EQ(EvalCompareContact(*ed, 0, 0), c.result) << c.op << " " << c.a << " " << c.b;
    RefreshLadderMonitorCells(*ed);
    // The result shows on the compare head in cell 0, not on the operand cells.
    const int32_t fore = ed->view.ctl.lblCompName[0].foreColor;
    EXPECT_EQ(fore, ed->start.lngColorValues[c.result ? kColorCursorForeground : kColorOutCompNumForeground]) << c.op;
  }
}

TEST_F(DisplayTest, LongValuesSpillIntoTheNextCell) {
  PutContact(*ed, 0, 0, kCellCompareHead, QStringLiteral("D="));
  PutContact(*ed, 1, 0, kCellCompareFirst, QStringLiteral("D0"));
  PutContact(*ed, 2, 0, kCellCompareFirst + 1, QStringLiteral(" "));
  PutContact(*ed, 3, 0, kCellCompareFirst + 2, QStringLiteral("K1"));
  PutContact(*ed, 4, 0, kCellCompareFirst + 3, QStringLiteral(" "));
  Show();
  Put(7168, {0x00, 0x00, 0x80, 0x00});  // -2147483648
  RefreshLadderMonitorCells(*ed);
  // The value has 11 characters and a cell takes 8, so the last three go into the operand's blank
  // second cell, padded to 8.
  EXPECT_EQ(ed->view.ctl.lblCompNum[1].caption, QStringLiteral("-2147483"));
  EXPECT_EQ(ed->view.ctl.lblCompNum[2].caption, QStringLiteral("648     "));
}

TEST_F(DisplayTest, AppliedInstructionOperands) {
  PutOutput(*ed, 0, 'U', QString(), QStringLiteral("DMUL D0 D2 D4"));
  PutOutput(*ed, 1, 'U', QString(), QStringLiteral("MOV  K5  D10"));
  PutOutput(*ed, 2, 'U', QString(), QStringLiteral("FLT D20 D22"));
  Show();
  const typInstMonRow& dmul = ed->monitor.udtInstMonRows[0];
  EXPECT_EQ(dmul.intOpCount, 3);
  // Operand records count from 1. The product of two 32-bit factors takes 8 bytes, D4 to D7.
  EXPECT_EQ(dmul.udtOps[3].intBytes, 8);
  EXPECT_EQ(dmul.udtOps[3].lngDispCode, 9);
  EXPECT_EQ(dmul.udtOps[1].intBytes, 4);
  // D4 lies at 7168 + 2 * 4 = 7176, and its 8 bytes end at 7183.
  for (int a = 7176; a < 7184; ++a) EXPECT_EQ(ed->monitor.intNeedToComm[size_t(a)], -1) << a;
  const typInstMonRow& flt = ed->monitor.udtInstMonRows[2];
  // The source and the result of FLT get different display codes, as they differ in type.
  EXPECT_EQ(flt.udtOps[1].lngDispCode, 0);
  EXPECT_EQ(flt.udtOps[2].lngDispCode, 5);
  Put(7188, {0x00, 0x07});  // D10 = 7
  RefreshLadderMonitorCells(*ed);
  // One line per operand; a constant shows nothing.
  EXPECT_EQ(ed->view.ctl.lblOutTC_CV[1].caption, QStringLiteral("\r\n7 "));
  EXPECT_TRUE(ed->view.ctl.lblOutTC_CV[1].visible);
  // The number system belongs to the row's record, so a refresh is enough to change 7 into H0007.
  ed->monitor.udtInstMonRows[1].lngHex = 1;
  RefreshLadderMonitorCells(*ed);
  EXPECT_EQ(ed->view.ctl.lblOutTC_CV[1].caption, QStringLiteral("\r\nH0007 "));
  // An index that leads outside the image says so.
  PutOutput(*ed, 3, 'U', QString(), QStringLiteral("MOV D8000Z0 D0"));
  Show();
  // The index makes the operand D9000, from 8000 + 1000.
  Put(5992, {0x03, 0xE8});  // Z0 = 1000
  RefreshLadderMonitorCells(*ed);
  EXPECT_TRUE(ed->view.ctl.lblOutTC_CV[3].caption.startsWith(QStringLiteral("Index Value is wrong!")));
}

// Double clicks on the value labels: which dialog opens, for which device
// and width, and what is refused.
TEST_F(DisplayTest, ValueLabelDoubleClicks) {
  FillSpecialRegisterWritable(*ed);
  struct Case {
    char code;
    const char* operand;
    const char* instruction;
    const char* caption;  // the function box's lines
    int line;
    const char* dialog;   // "" nothing
    const char* device;
    int width;
  };
  const Case cases[] = {
      {'O', "C200", "K5", "", 0, "Register", "C200", 4},
      {'O', "C199", "K5", "", 0, "Register", "C199", 2},
      {'O', "Y3", "", "", 0, "Contact", "Y3", 0},
      {'U', "M10", "SET", "", 0, "Contact", "M10", 0},
      {'U', "D9001", "RST", "", 0, "", "", 0},  // read-only: refused on the register path too
      {'U', "D100", "RST", "", 0, "Register", "D100", 2},
      {'U', "", "FLT D20 D22", "FLT D20\r\nD22", 0, "Register", "D20", 2},
      {'U', "", "FLT D20 D22", "FLT D20\r\nD22", 1, "Register", "D22", 4},
      {'U', "", "DMOV D0 D2", "DMOV D0\r\nD2", 0, "Register", "D0", 4},
      {'U', "", "MOV K4M0 D2", "MOV K4M0\r\nD2", 0, "", "", 0},   // Not support!
      {'U', "", "MOV D10Z1 D2", "MOV D10Z1\r\nD2", 0, "", "", 0}, // Not support!
      {'U', "", "MOV K5 D2", "MOV K5\r\nD2", 0, "", "", 0},       // a constant
      {'U', "", "MOV K5 D2", "MOV K5\r\nD2", 2, "", "", 0},       // below the last line
      {'U', "", "MOV X0 D2", "MOV X0\r\nD2", 0, "Contact", "X0", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    PutOutput(*ed, 0, c.code, QString::fromLatin1(c.operand), QString::fromLatin1(c.instruction));
    Show();
    // Set after Show, so that the lines clicked on are exactly those of the case.
    ed->view.ctl.lblKD_Fun_OCF[0].caption = QString::fromLatin1(c.caption);
    ed->view.intValueLine = int16_t(c.line);
    fwd->near.clear();
    // The sink outlives SetUp, so messages of the case before would still be in it.
    boxes.boxes.clear();
    lblOutTC_CV_DblClick(*ed, 0);
    const QString what = QStringLiteral("%1 %2 line %3").arg(c.instruction, c.operand).arg(c.line);
    if (*c.dialog == 0) {
      EXPECT_TRUE(fwd->near.isEmpty()) << what.toStdString();
      continue;
    }
    ASSERT_EQ(fwd->near.size(), 1) << what.toStdString();
    EXPECT_EQ(fwd->near[0].dialog, QString::fromLatin1(c.dialog)) << what.toStdString();
    if (QString::fromLatin1(c.dialog) == u"Register") {
      EXPECT_EQ(ed->monitor.strForceRegComp, QString::fromLatin1(c.device)) << what.toStdString();
      EXPECT_EQ(ed->monitor.intForceRegLen, c.width) << what.toStdString();
    } else {
      EXPECT_EQ(ed->monitor.strForceComp, QString::fromLatin1(c.device)) << what.toStdString();
    }
  }
  // The messages of the refusals.
  SetUp();
  PutOutput(*ed, 0, 'U', QString(), QStringLiteral("MOV K4M0 D2"));
  Show();
  ed->view.ctl.lblKD_Fun_OCF[0].caption = QStringLiteral("MOV K4M0\r\nD2");
  ed->view.intValueLine = 0;
  boxes.boxes.clear();
  lblOutTC_CV_DblClick(*ed, 0);
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Not support!"));
  // A press on a value label frames its line.
  lblOutTC_CV_MouseDown(*ed, 0, 1, 200);
  EXPECT_EQ(ed->view.intValueLine, 1);
  EXPECT_TRUE(ed->view.ctl.shapeCursor.visible);
  // The press at 200 falls on the second line, whose frame starts 13 below the label's top.
  EXPECT_EQ(ed->view.ctl.shapeCursor.top, ed->view.ctl.lblOutTC_CV[0].top + 13);
}

}  // namespace
