// Go to a row or a step, the search for driving outputs, the multiple
// replacement with its nicknames, marks and undo, the page commands and the
// colour checks.
#include <gtest/gtest.h>

#include "editor/core/devicedb.h"
#include "editor/core/startup.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/coilsearch.h"
#include "editor/editing/editstate.h"
#include "editor/editing/findreplace.h"
#include "editor/editing/mdr.h"
#include "editor/editing/pageedit.h"
#include "editor/editing/tests/findfixture.h"
#include "editor/editing/undo.h"
#include "editor/files/cnnblock.h"
#include "editor/ladderview/colorbar.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"

namespace {

// Draws small ladders from text pictures into the shared editor state, calls the editing functions
// directly with no window open, and compares the cells, the cursor, the undo state and the last
// message with what the edit should leave. Callbacks take the place of the dialogs that would ask
// the user for a device or a label. Several tests run a chain of steps on one ladder, so the order
// of their calls matters: undo takes the edits back last first, and a search goes on from where
// the previous one left the cursor. The colour and name checks need no editor state.
class CoilTest : public FindTest {};

TEST_F(CoilTest, GotoRowAndStep) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\nX1 (Y1)\nX2 (Y2)\nX3 (Y3)\n"));
  const int last = ed().ladder.intLadderLength - 1;
  // The steps are set by hand, one network to a row. Step 5 lies between the starts 4 and 6, so it
  // belongs to row 2; step 900 is past the last start and gives row 3.
  auto& table = ed().translate.net.udtNetworkTable;
  table[0].startStep = 0;
  table[1].startStep = 2;
  table[2].startStep = 4;
  table[3].startStep = 6;
  struct Case {
    const char* mode;
    const char* text;
    int row;
  } cases[] = {
      {"1", "2", 2}, {"1", "0", 0}, {"1", "500", last}, {"1", "-1", last},  // -1 leaves the cursor
      {"2", "5", 2}, {"2", "900", 3},  {"2", "", 3},
  };
  // The cases share one cursor, so their order counts: "-1" expects the last row only because
  // "500" has just put the cursor there.
  for (const Case& c : cases) {
    EXPECT_TRUE(GotoDialogOk(ed(), QString::fromLatin1(c.mode), QString::fromLatin1(c.text)));
    EXPECT_EQ(Cursor(), QPoint(0, c.row)) << c.mode << " " << c.text;
  }
}

TEST_F(CoilTest, FindCoilWalksTheDrivingOutputsInACircle) {
  QString picture = QStringLiteral("M0 (Y0)\n");
  // Only rows 10 and 30 drive M0. The contact M0 in row 0 gives the search its device, so no
  // callback is needed, and it is not itself a match. From row 30 a further search does not go
  // back to row 10; the cursor stays and the message comes up.
  for (int r = 1; r < 35; ++r) picture += (r == 10 || r == 30) ? QStringLiteral("X1 (M0)\n") : QStringLiteral("X1 (Y1)\n");
  DrawLadder(ed(), picture);
  CursorAt(0, 0);
  FindCoil(ed(), nullptr);
  EXPECT_EQ(Cursor(), QPoint(10, 10));
  FindCoilNext(ed());
  EXPECT_EQ(Cursor(), QPoint(10, 30));
  FindCoilNext(ed());
  EXPECT_EQ(Cursor(), QPoint(10, 30));
  EXPECT_EQ(Boxes().last(), GetResText(kTextCannotFindMore));
}

TEST_F(CoilTest, FindCoilAsksForTheDeviceOnAnEmptyCell) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\nX1 (M7)\n"));
  CursorAt(5, 0);
  int asked = 0;
  // The callback plays the dialog. Mode "3" takes a device: "Q5" is refused with false, and "m7"
  // is accepted and stored in upper case. FindCoil searches for the stored device once the
  // callback returns, so it must be set by then.
  FindCoil(ed(), [&] {
    ++asked;
    EXPECT_FALSE(GotoDialogOk(ed(), QStringLiteral("3"), QStringLiteral("Q5")));
    EXPECT_TRUE(GotoDialogOk(ed(), QStringLiteral("3"), QStringLiteral("m7")));
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ed().edit.strFindCoilDevice, QStringLiteral("M7"));
  EXPECT_EQ(Cursor(), QPoint(10, 1));
}

TEST_F(CoilTest, WrittenDevicesOfApplicationInstructions) {
  // The written range depends on the instruction. K4M0 is 16 bits, M0 to M15, so M12 is driven and
  // M16 is not. Y numbers are octal, so K4Y0 ends at Y17 and Y20 is the next one. DMOV writes two
  // registers, D100 and D101. PLSY counts as writing D9140 although its operands do not name it.
  DrawLadder(ed(), QStringLiteral("X0 [MOV K1 K4M0]\nX1 [PLSY K100 K200 Y0]\nX2 [MOV K1 K4Y0]\nX3 [DMOV K1 D100]\n"));
  struct Case {
    const char* device;
    int row;
    bool driven;
  } cases[] = {
      {"M12", 0, true},    {"M16", 0, false},  {"D9140", 1, true}, {"D9142", 1, false},
      {"Y17", 2, true},    {"Y20", 2, false},  {"D101", 3, true},  {"D102", 3, false},
  };
  for (const Case& c : cases) {
    ed().edit.strFindCoilDevice = QString::fromLatin1(c.device);
    EXPECT_EQ(IsDeviceWrittenByRow(ed(), c.row), c.driven) << c.device;
  }
}

class MdrTest : public FindTest {
 protected:
  // Fills the boxes of one device class and leaves the others as MdrInput sets them up. The
  // position in "XYMSTCD" is the box index, X being 0 and D 6, so the letter must be one of these
  // seven; indexOf gives -1 for others.
  MdrInput Input(QChar letter, const char* low, const char* high, const char* target) {
    MdrInput in;
    const int c = static_cast<int>(QStringLiteral("XYMSTCD").indexOf(letter));
    in.strBoxes[size_t(c)] = {QString::fromLatin1(low), QString::fromLatin1(high), QString::fromLatin1(target)};
    return in;
  }
  MdrState s;
};

// The first box maps to the target and the rest keep their distance from it, even when the range
// is typed backwards: 10 to 5 with target 20 moves D5 to D15 and D10 to D20. X counts in octal, so
// X7 becomes X27. With the first box empty, the second alone names a single device. In
// instructions the constant, the K4 prefix and the Z1 index stay, and the rebuilt text ends with a
// space.
TEST_F(MdrTest, ShiftsOperandsByClass) {
  struct Case {
    const char* picture;
    QChar letter;
    const char *low, *high, *target;
    int column;
    const char* result;
  } cases[] = {
      {"X0 (Y0)", u'X', "0", "17", "20", 0, "X20"},
      {"X7 (Y0)", u'X', "0", "17", "20", 0, "X27"},
      {"X17 (Y0)", u'X', "0", "17", "20", 0, "X37"},
      {"D5 (Y0)", u'D', "10", "5", "20", 0, "D15"},
      {"D10 (Y0)", u'D', "10", "5", "20", 0, "D20"},
      {"D7 (Y0)", u'D', "", "7", "100", 0, "D100"},
      {"X0 [MOV K10 D0]", u'D', "0", "9", "100", 10, "MOV K10 D100 "},
      {"X0 [MOV K1 K4M0]", u'M', "0", "15", "100", 10, "MOV K1 K4M100 "},
      {"X0 [MOV K1 D0Z1]", u'D', "0", "9", "100", 10, "MOV K1 D100Z1 "},
  };
  for (const Case& c : cases) {
    DrawLadder(ed(), QString::fromLatin1(c.picture) + u'\n');
    EXPECT_TRUE(MdrOk(ed(), s, Input(c.letter, c.low, c.high, c.target))) << c.picture;
    const QString result = c.column == 10 ? out(0).instruction : cell(c.column, 0).component;
    EXPECT_EQ(result, QString::fromLatin1(c.result)) << c.picture;
    EXPECT_EQ(Boxes().last(), GetResText(kTextTotalNumberExecution) + u'1' + GetResText(kTextReplacement));
  }
}

TEST_F(MdrTest, TimerAndItsSettingRegisterBothShift) {
  DrawLadder(ed(), QStringLiteral("X0 (T0 D5)\n"));
  MdrInput in = Input(u'T', "0", "9", "10");
  // Index 6 is the D class. The output cell keeps the timer in its operand and the setting
  // register in its instruction, so one run with two classes filled in has to change both fields.
  in.strBoxes[6] = {QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("100")};
  EXPECT_TRUE(MdrOk(ed(), s, in));
  EXPECT_EQ(out(0).operand, QStringLiteral("T10"));
  EXPECT_EQ(out(0).instruction, QStringLiteral("D105"));
}

TEST_F(MdrTest, RefusalsChangeNothing) {
  DrawLadder(ed(), QStringLiteral("D0 (Y0)\n"));
  struct Case {
    const char *low, *high, *target;
    int text;
  } cases[] = {
      {"0", "5", "", 5010}, {"3", "", "3", 5003}, {"5", "0", "2", 5004}, {"0", "9", "8190", 5005}, {"8100", "9010", "100", 5011},
      {"", "", "", 5006},
  };
  // Each refusal returns false before the ladder changes. Two follow from the shift itself: 5 to 0
  // with target 2 would put D0 at -3, and 0 to 9 with target 8190 would end at 8199.
  for (const Case& c : cases) {
    EXPECT_FALSE(MdrOk(ed(), s, Input(u'D', c.low, c.high, c.target)));
    EXPECT_EQ(Boxes().last(), GetResText(c.text)) << c.low << " " << c.high << " " << c.target;
    EXPECT_EQ(cell(0, 0).component, QStringLiteral("D0"));
  }
  // The device boxes are valid here, so only the row range can cause the refusal: first both row
  // boxes are empty, then the start row lies beyond the ladder.
  MdrInput rows = Input(u'D', "0", "1", "5");
  rows.blnRangeAll = false;
  EXPECT_FALSE(MdrOk(ed(), s, rows));
  EXPECT_EQ(Boxes().last(), GetResText(kTextRangeBothEmpty));
  rows.strRowFrom = QStringLiteral("900");
  EXPECT_FALSE(MdrOk(ed(), s, rows));
  EXPECT_EQ(Boxes().last(), GetResText(kTextRowOutOfRange));
}

TEST_F(MdrTest, NothingFoundLeavesUndoAndMarks) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\n"));
  // The mark on D3 lies inside the range 0 to 9 and would move to D103. As no operand matches, the
  // mark stays and no undo step is added, yet MdrOk still returns true: finding nothing is not a
  // refusal.
  ed().devices.blnAssignD[3] = true;
  const int32_t pos = ed().edit.lngUndoPos;
  EXPECT_TRUE(MdrOk(ed(), s, Input(u'D', "0", "9", "100")));
  EXPECT_EQ(Boxes().last(), GetResText(kTextCannotFindMore));
  EXPECT_EQ(ed().edit.lngUndoPos, pos);
  EXPECT_TRUE(ed().devices.blnAssignD[3]);
  EXPECT_FALSE(ed().devices.blnAssignD[103]);
}

TEST_F(MdrTest, OverlappingMoveCarriesNicknamesAndOneUndoRestoresAll) {
  DrawLadder(ed(), QStringLiteral("D0 D10 [MOV K1 D3]\n"));
  // Sets up the shared record and writes it under the device. Comment and wire text are cleared
  // first because a read in between fills the same fields, and leftovers would be stored with the
  // new name.
  auto nick = [&](const QString& device, const QString& name) {
    ed().devices.strCompNickName = name;
    ed().devices.strCompComment.clear();
    ed().devices.strCompWireInfo.clear();
    ed().devices.blnCompAssigned = true;
    AccessCompRecord(ed(), QStringLiteral("Write"), device);
  };
  // Reads into the same shared record, so it overwrites what was there. A device without a
  // nickname must come back as an empty string, which the checks on D0 and D15 below rely on.
  auto nickOf = [&](const QString& device) {
    AccessCompRecord(ed(), QStringLiteral("Read"), device);
    return ed().devices.strCompNickName;
  };
  nick(QStringLiteral("D0"), QStringLiteral("FIRST"));
  nick(QStringLiteral("D10"), QStringLiteral("LAST"));
  ed().devices.blnAssignD[2] = true;
  // The source D0 to D10 and the destination D5 to D15 overlap in D5 to D10. Moving names one by
  // one in rising order could carry FIRST on from D5 to D10 and lose LAST, so the checks at both
  // ends show that each name moved exactly once.
  MdrInput in = Input(u'D', "0", "10", "5");
  in.handling = MdrNicknames::Move;
  EXPECT_TRUE(MdrOk(ed(), s, in));
  EXPECT_EQ(cell(0, 0).component, QStringLiteral("D5"));
  EXPECT_EQ(cell(1, 0).component, QStringLiteral("D15"));
  EXPECT_EQ(out(0).instruction, QStringLiteral("MOV K1 D8 "));
  EXPECT_EQ(nickOf(QStringLiteral("D5")), QStringLiteral("FIRST"));
  EXPECT_EQ(nickOf(QStringLiteral("D15")), QStringLiteral("LAST"));
  EXPECT_EQ(nickOf(QStringLiteral("D0")), QString());
  EXPECT_TRUE(ed().devices.blnAssignD[7]);
  EXPECT_FALSE(ed().devices.blnAssignD[2]);
  // One undo must bring back the cells, the nicknames and the assignment marks together. The
  // instruction returns as it was typed, without the space that the replacement added.
  Undo(ed());
  EXPECT_EQ(cell(0, 0).component, QStringLiteral("D0"));
  EXPECT_EQ(cell(1, 0).component, QStringLiteral("D10"));
  EXPECT_EQ(out(0).instruction, QStringLiteral("MOV K1 D3"));
  EXPECT_EQ(nickOf(QStringLiteral("D0")), QStringLiteral("FIRST"));
  EXPECT_EQ(nickOf(QStringLiteral("D10")), QStringLiteral("LAST"));
  EXPECT_EQ(nickOf(QStringLiteral("D15")), QString());
  EXPECT_TRUE(ed().devices.blnAssignD[2]);
  EXPECT_FALSE(ed().devices.blnAssignD[7]);
  Redo(ed());
  EXPECT_EQ(cell(1, 0).component, QStringLiteral("D15"));
  EXPECT_EQ(nickOf(QStringLiteral("D15")), QStringLiteral("LAST"));
  EXPECT_TRUE(ed().devices.blnAssignD[7]);
  EXPECT_FALSE(ed().devices.blnAssignD[2]);
}

// The leading "#" is not counted. A double-byte character that begins in column 16 is kept whole
// instead of being split, so the result can be 17 columns wide.
TEST(PageNames, CutName16CountsDoubleByteCharactersTwice) {
  EXPECT_EQ(CutName16(QStringLiteral("#ABCDEFGHIJKLMNOPQRST")), QStringLiteral("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(CutName16(QStringLiteral("#")), QString());
  // 15 single-byte columns, then a double-byte character: 17 columns.
  const QString wide = QStringLiteral("#ABCDEFGHIJKLMNO") + QChar(0x4E2D) + QStringLiteral("XYZ");
  EXPECT_EQ(CutName16(wide), QStringLiteral("ABCDEFGHIJKLMNO") + QChar(0x4E2D));
}

class PageTest : public FindTest {
 protected:
  // Seven pixels a character instead of real font measurements, so that the number of tabs that
  // fit does not depend on the machine's fonts.
  int Width(const QString& t) { return static_cast<int>(t.size()) * 7; }
  std::function<int(const QString&)> width = [this](const QString& t) { return Width(t); };
};

TEST_F(PageTest, RebuildStopsAtFiftyPages) {
  QString picture;
  for (int i = 0; i < 51; ++i) picture += QStringLiteral("[CMT #P%1]\nX0 (Y0)\n").arg(i);
  DrawLadder(ed(), picture);
  view().pages.intStripWidth = 400;
  PageUpdateName(ed(), width);
  EXPECT_EQ(Boxes().last(), QStringLiteral("Too many Bookmarks! It is over 50."));
  // Each page takes two rows, so page 49 begins at row 98. The tabs stop at 50, but PageRowsOf
  // still lists the 51 label rows.
  EXPECT_EQ(view().pages.intPageRows[49], 98);
  EXPECT_EQ(view().pages.captions[49], QStringLiteral("P49"));
  EXPECT_EQ(PageRowsOf(ed()).size(), 51u);
}

TEST_F(PageTest, AddMarksTheNetworkAndEachStepUndoes) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\n[CMT note here]\nX1 (Y1)\n"));
  // A new comment row above the first network.
  CursorAt(0, 0);
  EXPECT_TRUE(PageAdd(ed(), [](const QString& def) {
    EXPECT_TRUE(def.isEmpty());
    return std::optional<QString>(QStringLiteral("Start"));
  }));
  EXPECT_EQ(out(0).instruction, QStringLiteral("CMT"));
  EXPECT_EQ(out(0).operand, QStringLiteral("#Start"));
  EXPECT_EQ(out(1).operand, QStringLiteral("Y0"));
  // A "#" in front of an existing comment.
  CursorAt(0, 2);
  // No callback is needed: a plain comment only gets its "#". Once the row is marked, the next
  // PageAdd asks for a name, offers the first word and replaces only that word.
  EXPECT_TRUE(PageAdd(ed(), nullptr));
  EXPECT_EQ(out(2).operand, QStringLiteral("#note here"));
  // A new label: the first word only.
  EXPECT_TRUE(PageAdd(ed(), [](const QString& def) {
    EXPECT_EQ(def, QStringLiteral("note"));
    return std::optional<QString>(QStringLiteral("Part2"));
  }));
  EXPECT_EQ(out(2).operand, QStringLiteral("#Part2 here"));
  view().pages.intStripWidth = 400;
  PageUpdateName(ed(), width);
  EXPECT_EQ(view().pages.captions, (QStringList{QStringLiteral("Start"), QStringLiteral("Part2 here")}));
  EXPECT_TRUE(UnmarkPage(ed(), 2));
  EXPECT_EQ(out(2).operand, QStringLiteral("Part2 here"));
  Undo(ed());
  EXPECT_EQ(out(2).operand, QStringLiteral("#Part2 here"));
  Undo(ed());
  EXPECT_EQ(out(2).operand, QStringLiteral("#note here"));
  Undo(ed());
  EXPECT_EQ(out(2).operand, QStringLiteral("note here"));
  // The new label row took two undo steps, its comment text and the inserted row, so two undos are
  // needed before Y0 is back in row 0.
  Undo(ed());
  Undo(ed());
  EXPECT_EQ(out(0).operand, QStringLiteral("Y0"));
}

TEST_F(PageTest, AddRefusesInsideANetworkAndRemoveRefusesNonPages) {
  DrawLadder(ed(), QStringLiteral("X0 X1 (Y0)\nX2 |X3\n"));
  // Row 1 is joined to row 0 and so is not the head of a network, the only place where a label may
  // go.
  CursorAt(0, 1);
  EXPECT_FALSE(PageAdd(ed(), nullptr));
  EXPECT_EQ(Boxes().last(), GetResText(kTextSetLabelHeaderNet));
  EXPECT_FALSE(UnmarkPage(ed(), 0));
  EXPECT_EQ(Boxes().last(), GetResText(kTextNotLabelNotRemove));
  EXPECT_EQ(out(0).operand, QStringLiteral("Y0"));
}

TEST_F(PageTest, TabClickFindsAMovedPageByItsCaption) {
  DrawLadder(ed(), QStringLiteral("[CMT #One]\nX0 (Y0)\n[CMT #Two]\nX1 (Y1)\n"));
  view().pages.intStripWidth = 400;
  PageUpdateName(ed(), width);
  int16_t tab = 1;
  EXPECT_EQ(TabToPageRow(ed(), tab, width), 2);
  // Two rows inserted above without a rebuild.
  DrawLadder(ed(), QStringLiteral("X5 (Y5)\nX6 (Y6)\n[CMT #One]\nX0 (Y0)\n[CMT #Two]\nX1 (Y1)\n"));
  tab = 1;
  // The remembered row 2 now holds "#One", so the caption "Two" no longer matches there and the
  // page is found by its text in row 4.
  EXPECT_EQ(TabToPageRow(ed(), tab, width), 4);
  EXPECT_EQ(tab, 1);
  GotoRow(ed(), 4, 10);
  EXPECT_EQ(Cursor(), QPoint(10, 4));
}

TEST_F(PageTest, PagingButtonsShowTheNextAndTheEarlierTabs) {
  QString picture;
  for (int i = 0; i < 10; ++i) picture += QStringLiteral("[CMT #P%1]\nX0 (Y0)\n").arg(i);
  DrawLadder(ed(), picture);
  // Each caption with "XX" is 4 characters, 28 pixels: three fit in 90.
  view().pages.intStripWidth = 90;
  PageUpdateName(ed(), width);
  // A reference, so p and the shown helper follow each paging call without being fetched again.
  const PageTabsState& p = view().pages;
  auto shown = [&] {
    QList<int> tabs;
    for (int i = 0; i < p.Tabs(); ++i)
      if (p.visible[size_t(i)]) tabs << i;
    return tabs;
  };
  EXPECT_EQ(p.Tabs(), 10);
  EXPECT_EQ(p.intTabsShown, 3);
  // The first tab that no longer fits shows as well.
  EXPECT_EQ(shown(), (QList<int>{0, 1, 2, 3}));
  EXPECT_FALSE(p.cmdPageLEnabled);
  EXPECT_TRUE(p.cmdPageHEnabled);
  PageTabsForward(ed(), width);
  EXPECT_EQ(p.intFirstTab, 3);
  EXPECT_EQ(shown(), (QList<int>{3, 4, 5, 6}));
  EXPECT_TRUE(p.cmdPageLEnabled);
  PageTabsForward(ed(), width);
  PageTabsForward(ed(), width);
  // Two more steps of three from tab 3 would give 9, but paging stops at 10 - 3 = 7 so that the
  // last three tabs fill the strip. Going back takes three off again, to 4.
  EXPECT_EQ(p.intFirstTab, 7);
  EXPECT_FALSE(p.cmdPageHEnabled);
  PageTabsBackward(ed(), width);
  EXPECT_EQ(p.intFirstTab, 4);
}

TEST_F(PageTest, GotoRowBeyondTheLastScrollPlaceMovesTheCursorDown) {
  QString picture;
  for (int i = 0; i < 30; ++i) picture += QStringLiteral("X0 (Y0)\n");
  DrawLadder(ed(), picture);
  // The scroll limit must be worked out again after drawing, before it is read. The cursor's
  // ladder row is the scroll value plus its row in the window, so max + 3 needs the bar at max and
  // window row 3.
  GetNewVScrollBar_Max(ed());
  const int max = ctl().VScroll1.max;
  GotoRow(ed(), static_cast<int16_t>(max + 3), 10);
  EXPECT_EQ(ctl().VScroll1.value, max);
  EXPECT_EQ(view().intCursorRow, 3);
  EXPECT_EQ(Cursor(), QPoint(10, max + 3));
  const QPoint before = Cursor();
  // A negative row is ignored altogether; the column 0 passed with it is not applied either.
  GotoRow(ed(), -1, 0);
  EXPECT_EQ(Cursor(), before);
}

TEST_F(FindTest, DialogMovesOffTheCursorCell) {
  DrawLadder(ed(), QStringLiteral("X0 (Y0)\n"));
  CursorAt(0, 0);
  // Positions are in units of a fifteenth of a pixel row height step, and the dialog keeps 500 of
  // them away from the cell. Above row 0 the top would be -2500, so it goes below; at row 15 it
  // goes above. No value means that the dialog may stay.
  const int cellBottom = view().intRowHeight * 15;
  // Over the cursor: below it, as there is no room above.
  EXPECT_EQ(DialogTopOffCursor(ed(), 0, 0, 3000, 2000), cellBottom + 500);
  // Far from it: stays.
  EXPECT_EQ(DialogTopOffCursor(ed(), 30000, 30000, 3000, 2000), std::nullopt);
  CursorAt(0, 15);
  const int top15 = view().intCursorRow * view().intRowHeight * 15;
  EXPECT_EQ(DialogTopOffCursor(ed(), 0, top15 - 100, 3000, 2000), top15 - 2000 - 500);
}

TEST(ColorChecks, FirstFailingCheckWins) {
  std::array<int32_t, kColorEntries> c{};
  for (int i = 0; i < kColorEntries; ++i) c[size_t(i)] = DefaultColor(i);
  EXPECT_EQ(CheckWorkColors(c).text, 0);
  // Changes a copy of the default colours, so each case differs from a passing set only in the
  // entries it names.
  auto with = [&](std::initializer_list<std::pair<int, int32_t>> changes) {
    auto copy = c;
    for (auto [i, v] : changes) copy[size_t(i)] = v;
    return CheckWorkColors(copy);
  };
  // Entries 12 and 13 are also equal to each other here, which alone gives 4293, so the check
  // against entry 5 must come first.
  EXPECT_EQ(with({{12, c[5]}, {13, c[5]}}).text, 4296);
  EXPECT_EQ(with({{12, c[5]}}).buttons, 48);
  EXPECT_EQ(with({{13, c[12]}}).text, 4293);
  EXPECT_EQ(with({{15, c[14]}}).text, 4294);
  EXPECT_EQ(with({{1, c[0]}}).text, 4292);
  EXPECT_TRUE(IsBackgroundSwatch(22));
  EXPECT_FALSE(IsBackgroundSwatch(0));
  EXPECT_EQ(kPaletteColors[32], 0x0080FF);
  EXPECT_EQ(SwatchLeft(32), 2040);
  EXPECT_EQ(SwatchTop(35), 960);
}

}  // namespace
