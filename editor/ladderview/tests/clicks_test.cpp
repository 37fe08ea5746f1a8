// Clicks and double clicks on the cells of the ladder window: where the
// cursor goes, when the ladder grows, which dialog opens with which
// settings, and the force and register dialogs of the monitor view.
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/viewclicks.h"

#include "editor/comm/plcimage.h"
#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/rowops.h"
#include "editor/editing/tests/entryfixture.h"
#include "editor/entry/entrystate.h"
#include "editor/ladderview/tests/rolefakes.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/monitorstate.h"

namespace {

// The entry dialogs of EntryForward plus the calls the click handlers make
// into the main window, the net-comment dialog and the monitor dialogs.
class ClickForward : public EntryForward, public LadderHostFake, public ShortcutWindowsFake, public MonitorViewFake {
 public:
  explicit ClickForward(Editor& ed) : EntryForward(ed), ed_(ed) {
    ed.roles.ladderHost = this;
    WireShortcuts(ed.roles);
    ed.roles.monitorView = this;
    monitor = &ed.monitor;
    contactWidth = 2400;
    registerWidth = 3600;
  }
  ~ClickForward() override {
    RoleInterfaces& r = ed_.roles;
    if (r.ladderHost == this) r.ladderHost = nullptr;
    UnwireShortcuts(r);
    if (r.monitorView == this) r.monitorView = nullptr;
  }

  int searchFocus = 0;
  bool netCmtFlagDuringDialog = false;

  void ShowFindReplace() override { ++searchFocus; }
  bool RunNetCommentDialog() override {
    dialogs << QStringLiteral("Comment_Net");
    netCmtFlagDuringDialog = ed_.view.blnNetCmtEditFromView;
    return false;
  }

 private:
  Editor& ed_;
};

class ClickTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    auto f = std::make_unique<ClickForward>(ed());
    click_ = f.get();
    fwd_ = std::move(f);
    // EditElementAtCursor (the E key, fast entry) reaches the double-click
    // rules the program wires.
    cellClicks_ = std::make_unique<LadderCellDoubleClicks>(ed());
    ed().roles.cellDoubleClicks = cellClicks_.get();
  }
  ClickForward& cf() { return *click_; }
  void Redraw() {
    int16_t top = 0;
    Show_VisualObject_InForm(ed(), top);
  }
  void Monitor() {
    ed().monitorRun.blnMonitorLadder = true;
    Redraw();
  }
  const lv::LadderControls& ctl() const { return ed_->view.ctl; }

  ClickForward* click_ = nullptr;
  std::unique_ptr<LadderCellDoubleClicks> cellClicks_;
};

// --- Clicks ------------------------------------------------------------------

TEST_F(ClickTest, ContactClickMovesTheCursorAndSkipsJumpTagCells) {
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:0\nJ:0 X1 ~ (Y0)\nX2 ~ (Y1)"));
  Redraw();
  struct Case {
    int16_t index;
    int column, row;
  } cases[] = {
      {3, 3, 0},    // a plain cell
      {10, 1, 1},   // column 0 holds a jump-tag continuation: column 1
      {20, 0, 2},   // column 0 with a contact stays
      {19, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ContactCell_Click(ed(), c.index);
    EXPECT_TRUE(view().blnCursorInContact);
    EXPECT_EQ(Cursor(), std::make_pair(c.column, c.row));
    EXPECT_EQ(view().intCursorCell, c.row * 10 + c.column);
    EXPECT_EQ(view().ctl.helpContext, 202);
  }
  EXPECT_EQ(cf().searchFocus, 0);
  // An open find-and-replace dialog gets the focus back after the click.
  ed().view.blnSearchReplaceOpen = true;
  ContactCell_Click(ed(), 5);
  EXPECT_EQ(cf().searchFocus, 1);
  imgConnectType_OCF_Click(ed(), 2);
  EXPECT_EQ(cf().searchFocus, 2);
}

TEST_F(ClickTest, ClicksInTheLowerPaneOfASplitView) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)"));
  ed().ladder.intLadderLength = 200;
  view().intWindowSplit[0] = -1;
  WindowSplit(ed());
  ASSERT_EQ(view().intPaneRows[0], 10);
  SetVScroll2Value(ed(), 40);
  // The lower pane shows grid row 40 + screen row: screen row 12 is row 52.
  DrawLadderRow(ed(), QStringLiteral("X5 /X6 ~ (Y5)"), 52);
  Redraw();
  Modes(false, true);
  ContactCell_Click(ed(), 121);
  EXPECT_EQ(ed().view.intCurPane, 2);
  EXPECT_EQ(Cursor(), std::make_pair(1, 52));
  ContactCell_DblClick(ed(), 121);
  EXPECT_EQ(fwd().dialogs, QStringList{"Contact"});
  EXPECT_TRUE(ed().assembly.blnAllowSpecialDev);
  imgConnectType_OCF_Click(ed(), 1);
  EXPECT_EQ(ed().view.intCurPane, 1);
  EXPECT_EQ(Cursor(), std::make_pair(10, 1));
  OutputCell_DblClick(ed(), 12);
  EXPECT_EQ(ed().view.intCurPane, 2);
  EXPECT_EQ(Cursor(), std::make_pair(10, 52));
  EXPECT_EQ(fwd().dialogs, (QStringList{"Contact", "Out2"}));
}

TEST_F(ClickTest, DoubleClickOnAJumpTagCellLeavesTheCursorBesideIt) {
  DrawLadder(ed(), QStringLiteral("X0 ~ >J:0\nJ:0 X1 ~ (Y0)"));
  Modes(false, true);
  // The window raises the click first, then the double click.
  ContactCell_Click(ed(), 10);
  ContactCell_DblClick(ed(), 10);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_TRUE(fwd().dialogs.isEmpty());
  EXPECT_EQ(cell(0, 1).code, 'J');
}

TEST_F(ClickTest, OutputClicksMoveTheCursorToTheOutputCell) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)\nX1 ~ [MOV K10 D0]"));
  Redraw();
  imgConnectType_OCF_Click(ed(), 1);
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorOcfRow, 1);
  EXPECT_EQ(Cursor(), std::make_pair(10, 1));
  imgCompType_OCF_Click(ed(), 0);
  EXPECT_EQ(view().intCursorOcfRow, 0);
  EXPECT_EQ(Cursor(), std::make_pair(10, 0));
  // Out-of-range screen indexes change nothing.
  imgConnectType_OCF_Click(ed(), 36);
  imgCompType_OCF_Click(ed(), -1);
  ContactCell_Click(ed(), 360);
  ClickContactCell(ed(), -1);
  EXPECT_EQ(Cursor(), std::make_pair(10, 0));
}

TEST_F(ClickTest, ContactClickBelowTheLadderLengthensItOutputClickDoesNot) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)"));
  ed().ladder.intLadderLength = 3;
  Redraw();
  imgConnectType_OCF_Click(ed(), 12);
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  EXPECT_EQ(Cursor(), std::make_pair(10, 12));
  imgCompType_OCF_Click(ed(), 14);
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  ContactCell_Click(ed(), 124);
  EXPECT_EQ(ed().ladder.intLadderLength, 13);
  EXPECT_EQ(Cursor(), std::make_pair(4, 12));
  // A click inside the ladder leaves its length.
  ContactCell_Click(ed(), 21);
  EXPECT_EQ(ed().ladder.intLadderLength, 13);
}

TEST_F(ClickTest, MonitorViewClicksOnlyMoveTheFrameCursor) {
  DrawLadder(ed(), QStringLiteral("J:0 X1 ~ (Y0)\nX2 ~ (Y1)"));
  ed().ladder.intLadderLength = 3;
  Monitor();
  const int16_t cellBefore = view().intCursorCell;
  const QString caption = ctl().lblCompNum[1].caption;
  // The grid changes behind the view: a click must not redraw it.
  cell(1, 0).component = QStringLiteral("X7");
  ContactCell_Click(ed(), 155);
  EXPECT_TRUE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorRow, 15);
  EXPECT_EQ(view().intCursorCol, 5);
  EXPECT_EQ(view().intCursorCell, cellBefore);
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  ContactCell_Click(ed(), 10);
  EXPECT_EQ(view().intCursorRow, 1);
  EXPECT_EQ(view().intCursorCol, 0);
  EXPECT_TRUE(ctl().shapeCursor.visible);
  EXPECT_EQ(ctl().shapeCursor.left, ctl().lblCompNum[10].left);
  EXPECT_EQ(ctl().shapeCursor.top, ctl().lblCompNum[10].top);
  imgConnectType_OCF_Click(ed(), 20);
  EXPECT_FALSE(view().blnCursorInContact);
  EXPECT_EQ(view().intCursorCol, 10);
  EXPECT_EQ(view().intCursorRow, 20);
  EXPECT_EQ(ed().ladder.intLadderLength, 3);
  EXPECT_EQ(ctl().lblCompNum[1].caption, caption);
}

// --- Contact double clicks --------------------------------------------------------

TEST_F(ClickTest, ContactDoubleClickSettingsAndDialogs) {
  DrawLadder(ed(), QStringLiteral("X0 /X1 P:X2 F:X3 S:S20 - INV {= D0 K5}\n{D>= D0 K100000} . ~ (Y0)"));
  struct Case {
    int16_t index;
    int16_t code;          // the cell's element code
    const char* dialog;    // "" none
    bool allowSpecial;     // expected when a contact dialog opens
    int16_t kind;
  } cases[] = {
      {0, 'A', "Contact", true, 65},  {1, 'B', "Contact", true, 65},    {2, 'P', "Contact", false, 65},
      {3, 'F', "Contact", false, 65}, {4, 'S', "Contact", true, 64},    {5, 'H', "", false, 0},
      {6, 'I', "", false, 0},         {7, 134, "Compare", false, 0},    {8, 183, "Compare", false, 0},
      {9, 184, "Compare", false, 0},  {10, 134, "Compare", false, 0},   {11, 183, "Compare", false, 0},
      {12, 184, "Compare", false, 0}, {13, 185, "Compare", false, 0},   {14, 186, "Compare", false, 0},
      {15, 0, "", false, 0},
  };
  for (bool quick : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "cell " << c.index << (quick ? " quick" : " deferred"));
      Modes(false, quick);
      ASSERT_EQ(cell(c.index % 10, c.index / 10).code, c.code);
      fwd().dialogs.clear();
      cf().keyTimerStarts = 0;
      view().intDeferredKey = 0;
      // A stale flag the click must leave alone unless a contact dialog opens:
      // one pass starts from each value.
      ed().assembly.blnAllowSpecialDev = quick;
      ed().assembly.intCurOperandKind = 7;
      CursorAt(10, 1);
      ContactCell_DblClick(ed(), c.index);
      EXPECT_TRUE(view().blnCursorInContact);
      // The cursor stands on the cell (on a compare contact: its head).
      EXPECT_EQ(view().intCursorCell, c.code >= 183 ? (c.index / 10) * 10 + (c.index < 10 ? 7 : 0) : c.index);
      const QString dialog = QString::fromLatin1(c.dialog);
      if (dialog == "Contact" && quick) {
        // The dialog ran with its request.
        EXPECT_EQ(ed().assembly.blnAllowSpecialDev, c.allowSpecial);
        EXPECT_EQ(ed().assembly.intCurOperandKind, c.kind);
        EXPECT_EQ(ed().view.intEntryElementCode, c.code);
      } else if (dialog == "Contact") {
        // The key timer asks the dialog with the request of the element code
        // it was handed; the click itself leaves the flags alone.
        const EntryRequest r = ContactEntryRequest(view().intDeferredKey);
        EXPECT_EQ(r.allowSpecialDev, c.allowSpecial);
        EXPECT_EQ(r.operandKind, c.kind);
        EXPECT_EQ(r.elementCode, c.code);
        EXPECT_EQ(ed().assembly.blnAllowSpecialDev, quick);
        EXPECT_EQ(ed().assembly.intCurOperandKind, 7);
      } else if (dialog == "Compare" && quick) {
        // The compare dialog runs on its own request, not on what was left.
        EXPECT_TRUE(ed().assembly.blnAllowSpecialDev);
        EXPECT_EQ(ed().assembly.intCurOperandKind, kOpKindWordSource);
        EXPECT_EQ(ed().view.intEntryElementCode, kCellCompareHead);
      } else {
        EXPECT_EQ(ed().assembly.blnAllowSpecialDev, quick);
        EXPECT_EQ(ed().assembly.intCurOperandKind, 7);
      }
      if (dialog.isEmpty()) {
        EXPECT_TRUE(fwd().dialogs.isEmpty());
        EXPECT_EQ(cf().keyTimerStarts, 0);
      } else if (quick) {
        EXPECT_EQ(fwd().dialogs, QStringList{dialog});
        EXPECT_EQ(cf().keyTimerStarts, 0);
      } else {
        // Handed to the main window's key timer with the element code.
        EXPECT_TRUE(fwd().dialogs.isEmpty());
        EXPECT_EQ(cf().keyTimerStarts, 1);
        EXPECT_EQ(view().intDeferredKey, dialog == "Compare" ? 134 : c.code);
      }
    }
  }
}

TEST_F(ClickTest, FastEntryNeverDefersTheContactDialog) {
  DrawLadder(ed(), QStringLiteral("X0 #80: {= D0 K5} ~ (Y0)"));
  Modes(false, false);
  ed().view.blnFastEntry = true;
  ContactCell_DblClick(ed(), 1);
  ContactCell_DblClick(ed(), 3);
  EXPECT_EQ(fwd().dialogs, (QStringList{"Contact", "Compare"}));
  EXPECT_EQ(cf().keyTimerStarts, 0);
  // The compare dialog ran last, on its own request: not on the edge
  // contact's refusal of the special devices.
  EXPECT_TRUE(ed().assembly.blnAllowSpecialDev);
  EXPECT_EQ(ed().assembly.intCurOperandKind, kOpKindWordSource);
}

TEST_F(ClickTest, FastEntryWalksTheMissingNumbersThroughTheDialogs) {
  DrawLadder(ed(), QStringLiteral("#65: /X1 ~ >#79::\nX2 ~ (Y1)"));
  Modes(false, false);
  fwd().onContact = [](Editor& e) {
    e.ladder.udtContactCells[0][0].component = QStringLiteral("X9");
    return true;
  };
  fwd().onOut2 = [](Editor& e) {
    e.ladder.udtOcfCells[0].operand = QStringLiteral("Y9");
    return true;
  };
  ed().view.blnFastEntry = true;
  FastEntry(ed());
  EXPECT_EQ(fwd().dialogs, (QStringList{"Contact", "Out2"}));
  EXPECT_EQ(Boxes(), QStringList{GetResText(kTextQuickInputModeComponent)});
  EXPECT_EQ(cell(0, 0).component, "X9");
  EXPECT_EQ(out(0).operand, "Y9");
  // Cancel in a dialog ends the walk.
  cell(0, 1).component.clear();
  out(0).operand.clear();
  fwd().dialogs.clear();
  fwd().onContact = [](Editor& e) {
    e.view.blnFastEntry = false;
    return false;
  };
  FastEntry(ed());
  EXPECT_EQ(fwd().dialogs, (QStringList{"Out2", "Contact"}));
  EXPECT_EQ(Boxes().last(), GetResText(kTextQuitQuickInputMode));
}

TEST_F(ClickTest, DoubleClickOnLineOrInverterRedrawsWithoutDialog) {
  DrawLadder(ed(), QStringLiteral("X0 - INV ~ (Y0)\nX1 ~ (Y1)"));
  Redraw();
  // Changed behind the view: the double click's redraw shows it.
  cell(0, 1).component = QStringLiteral("X7");
  ContactCell_DblClick(ed(), 1);
  EXPECT_TRUE(fwd().dialogs.isEmpty());
  EXPECT_EQ(Cursor(), std::make_pair(1, 0));
  EXPECT_EQ(ctl().lblCompNum[10].caption, "X7");
  cell(0, 1).component = QStringLiteral("X6");
  ContactCell_DblClick(ed(), 2);
  EXPECT_TRUE(fwd().dialogs.isEmpty());
  EXPECT_EQ(Cursor(), std::make_pair(2, 0));
  EXPECT_EQ(ctl().lblCompNum[10].caption, "X6");
}

TEST_F(ClickTest, ContactDoubleClickThroughTheDialogEditsTheCell) {
  DrawLadder(ed(), QStringLiteral("X0 P:X1 ~ (Y0)"));
  Modes(false, true);
  fwd().onContact = [](Editor& e) {
    e.ladder.udtContactCells[1][0].component = QStringLiteral("X5");
    return true;
  };
  ContactCell_DblClick(ed(), 1);
  EXPECT_EQ(fwd().dialogs, QStringList{"Contact"});
  EXPECT_EQ(cell(1, 0).code, 'P');
  // The modal dialog's edit is on screen after the handler's redraw.
  EXPECT_EQ(ctl().lblCompNum[1].caption, "X5");
}

// --- Output double clicks ---------------------------------------------------------

TEST_F(ClickTest, OutputDoubleClickOpensTheDialogOfTheInstruction) {
  DrawLadder(ed(),
             QStringLiteral("X0 ~ (Y0)\nX1 ~ (T0 K100)\nX2 ~ [SET M0]\nX3 ~ [RST M1]\nX4 ~ [PLS M2]\n"
                            "X5 ~ [PLF M3]\n[CMT a note]\nX6 ~ [MOV K10 D0]\nX7 ~ >J:0\nJ:0 ~ >\n"));
  // Each dialog runs on the operand kind of its request; the others leave
  // the kind as it was.
  struct Case {
    int16_t row;
    const char* dialog;
    int16_t kind;
  } cases[] = {{0, "Out2", kOpKindOutput},   {1, "Out2", kOpKindOutput},    {2, "Coil", kOpKindSet},
               {3, "Coil", kOpKindReset},    {4, "Coil", kOpKindPulse},     {5, "Coil", kOpKindPulse},
               {6, "Comment_Net", 7},        {7, "Fun_Pre", kOpKindFunction}, {8, "", 7},
               {9, "", 7},                   {11, "", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    fwd().dialogs.clear();
    ed().assembly.intCurOperandKind = 7;
    CursorAt(0, 0);
    OutputCell_DblClick(ed(), c.row);
    EXPECT_FALSE(view().blnCursorInContact);
    EXPECT_EQ(view().intCursorOcfRow, c.row);
    const QString dialog = QString::fromLatin1(c.dialog);
    if (dialog.isEmpty()) EXPECT_TRUE(fwd().dialogs.isEmpty());
    else EXPECT_EQ(fwd().dialogs, QStringList{dialog});
    EXPECT_EQ(ed().assembly.intCurOperandKind, c.kind);
  }
  // The net-comment dialog knows it was opened from the view, only while open.
  EXPECT_TRUE(cf().netCmtFlagDuringDialog);
  EXPECT_FALSE(ed().view.blnNetCmtEditFromView);
}

TEST_F(ClickTest, OutputDoubleClickRedrawsAndKeepsASpareRowUnlessFastEntry) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)"));
  ed().ladder.intLadderLength = 1;
  Redraw();
  fwd().onOut2 = [](Editor& e) {
    e.ladder.udtOcfCells[0].operand = QStringLiteral("Y5");
    return true;
  };
  ed().view.blnFastEntry = true;
  OutputCell_DblClick(ed(), 0);
  EXPECT_EQ(fwd().dialogs, QStringList{"Out2"});
  EXPECT_EQ(ctl().lblCompNum_OCF[0].caption, "Y0");  // not redrawn
  EXPECT_EQ(ed().ladder.intLadderLength, 1);          // no spare row added
  ed().view.blnFastEntry = false;
  OutputCell_DblClick(ed(), 0);
  EXPECT_EQ(ctl().lblCompNum_OCF[0].caption, "Y5");
  EXPECT_EQ(ed().ladder.intLadderLength, 2);
}

// --- The monitor view -----------------------------------------------------------

TEST_F(ClickTest, MonitorContactDoubleClickOpensTheForceDialog) {
  DrawLadder(ed(), QStringLiteral("X3 /M5 P:Y2 F:T4 S:S20 - INV ~ (Y0)"));
  Monitor();
  // M5 is on in the PLC image; the others are off.
  int16_t number = -1, base = -1;
  DeviceToBitArea(QStringLiteral("M5"), number, base);
  ASSERT_GE(base, 0);
  ed().link.bytPlcImage[size_t(base + number / 8)] |= uint8_t(1u << (number % 8));
  struct Case {
    int16_t index;
    const char* device;
    const char* preset;
  } cases[] = {{0, "X3", "On"}, {1, "M5", "Off"}, {2, "Y2", "On"}, {3, "T4", "On"}, {4, "S20", "On"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    cf().near.clear();
    ContactCell_DblClick(ed(), c.index);
    ASSERT_EQ(cf().near.size(), 1);
    const lv::ViewImage& pic = ctl().imgCompType[c.index];
    EXPECT_EQ(cf().near[0].dialog, "Contact");
    EXPECT_EQ(cf().near[0].left, (pic.left + pic.width) * 15);
    EXPECT_EQ(cf().near[0].top, pic.top * 15);
    EXPECT_GT(cf().near[0].left, 0);
    EXPECT_EQ(ed().monitor.strForceComp, c.device);
    EXPECT_EQ(ed().monitor.strOnOffStatus_Now, c.preset);
  }
  // Lines and inverters: nothing; no entry dialog either.
  cf().near.clear();
  ContactCell_DblClick(ed(), 5);
  ContactCell_DblClick(ed(), 6);
  EXPECT_TRUE(cf().near.isEmpty());
  EXPECT_TRUE(fwd().dialogs.isEmpty());
  EXPECT_EQ(cf().keyTimerStarts, 0);
}

TEST_F(ClickTest, MonitorCompareContactDoubleClickOpensTheRegisterDialog) {
  DrawLadder(ed(), QStringLiteral("{= D0 K5} ~ (Y0)\n{D>= D10 K100000} ~ (Y1)"));
  Monitor();
  struct Case {
    int16_t index;
    const char* reg;  // "" no dialog
    int16_t len;
  } cases[] = {
      {0, "", 0},       {1, "D0", 2}, {2, "K5", 2},       // 16-bit: head, operand cells
      {10, "", 0},      {11, "D10", 4}, {12, "", 0},      // 32-bit: head, operand 1, blank
      {13, "K100000", 4}, {14, "", 0},                     // operand 2, the fourth cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    cf().near.clear();
    ed().monitor.intForceRegLen = 9;
    ed().monitor.strForceRegComp.clear();
    ContactCell_DblClick(ed(), c.index);
    if (QString::fromLatin1(c.reg).isEmpty()) {
      EXPECT_TRUE(cf().near.isEmpty());
      EXPECT_EQ(ed().monitor.intForceRegLen, 9);
      continue;
    }
    ASSERT_EQ(cf().near.size(), 1);
    EXPECT_EQ(cf().near[0].dialog, "Register");
    EXPECT_EQ(ed().monitor.strForceRegComp, c.reg);
    EXPECT_EQ(ed().monitor.intForceRegLen, c.len);
    const lv::ViewImage& pic = ctl().imgCompType[c.index];
    EXPECT_EQ(cf().near[0].left, (pic.left + pic.width) * 15);
    EXPECT_EQ(cf().near[0].top, pic.top * 15);
    // Beside the cell itself, right of the cells before it.
    EXPECT_GT(pic.left, ctl().imgCompType[c.index - 1].left);
    EXPECT_GT(cf().near[0].top, 0);
  }
  EXPECT_TRUE(fwd().dialogs.isEmpty());
}

TEST_F(ClickTest, MonitorOutputDoubleClickForcesOrSetsTheOperand) {
  DrawLadder(ed(), QStringLiteral("X0 ~ (Y0)\nX1 ~ [RST D100]\nX2 ~ [SET M5]\nX3 ~ [MOV K10 D0]\nX4 ~ >J:0\n"
                                  "J:0 ~ [PLS M6]\n"));
  Monitor();
  int16_t number = -1, base = -1;
  DeviceToBitArea(QStringLiteral("Y0"), number, base);
  ed().link.bytPlcImage[size_t(base + number / 8)] |= uint8_t(1u << (number % 8));
  struct Case {
    int16_t row;
    const char* dialog;  // "" nothing
    const char* device;
    const char* preset;
    bool functionLabel;  // placed against the function label
  } cases[] = {
      {0, "Contact", "Y0", "Off", false}, {1, "Register", "D100", "", true}, {2, "Contact", "M5", "On", true},
      {3, "", "", "", false},             {4, "", "", "", false},            {5, "Contact", "M6", "On", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    cf().near.clear();
    ed().monitor.intForceRegLen = 9;
    OutputCell_DblClick(ed(), c.row);
    const QString dialog = QString::fromLatin1(c.dialog);
    if (dialog.isEmpty()) {
      EXPECT_TRUE(cf().near.isEmpty());
      continue;
    }
    ASSERT_EQ(cf().near.size(), 1);
    EXPECT_EQ(cf().near[0].dialog, dialog);
    const lv::ViewLabel& label = c.functionLabel ? ctl().lblKD_Fun_OCF[c.row] : ctl().lblCompNum_OCF[c.row];
    const int32_t width = dialog == "Register" ? cf().registerWidth : cf().contactWidth;
    EXPECT_EQ(cf().near[0].left, label.left * 15 - width);
    EXPECT_EQ(cf().near[0].top, ctl().lblCompNum_OCF[c.row].top * 15);
    EXPECT_GT(label.left, 0);
    if (dialog == "Register") {
      EXPECT_EQ(ed().monitor.strForceRegComp, c.device);
      EXPECT_EQ(ed().monitor.intForceRegLen, 2);
    } else {
      EXPECT_EQ(ed().monitor.strForceComp, c.device);
      EXPECT_EQ(ed().monitor.strOnOffStatus_Now, c.preset);
    }
  }
  EXPECT_TRUE(fwd().dialogs.isEmpty());
}

TEST_F(ClickTest, MonitorDoubleClickOnReadOnlySpecialDeviceOnlySaysSo) {
  DrawLadder(ed(), QStringLiteral("M9000 ~ [SET M9000]\nX0 ~ (Y1)"));
  ed().model.blnSpecialMWritable[0] = false;
  ed().model.blnSpecialDWritable[0] = false;
  Monitor();
  ContactCell_DblClick(ed(), 0);
  OutputCell_DblClick(ed(), 0);
  EXPECT_TRUE(cf().near.isEmpty());
  EXPECT_EQ(Boxes(), (QStringList{"M9000" + GetResText(kTextReadOnly), "M9000" + GetResText(kTextReadOnly)}));
  EXPECT_EQ(GetResText(8545), " is Read Only!");
  // A writable special relay opens the force dialog.
  ed().model.blnSpecialMWritable[0] = true;
  ContactCell_DblClick(ed(), 0);
  ASSERT_EQ(cf().near.size(), 1);
  EXPECT_EQ(ed().monitor.strForceComp, "M9000");
  EXPECT_EQ(Boxes().size(), 2);
}

}  // namespace
