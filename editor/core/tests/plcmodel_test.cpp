/*
 * Checks what choosing a PLC model does: the device ranges, the feature flags and menus, the
 * instruction tables, and the names and read-only marks of the special devices. DeviceRangesFor is
 * tested on its own, as a function of model code and timer split. The Model fixture goes through
 * SetPlcType on an Editor whose main window and cross reference are replaced by a recorder. Many
 * tests switch one Editor through several models in turn, so they also show that nothing of the
 * previous model is left behind.
 */
#include <gtest/gtest.h>

#include "editor/core/asmstate.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/roles.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"

namespace {

// One object plays both roles, so a single switch can be checked for the menus it applied and the
// filters it reset. Menus are kept as a list, which also tells how often they were applied.
struct MenuRecorder : MainWindowHost, CrossReference {
  std::vector<ModelMenus> menus;
  int filterResets = 0;
  QStringList other;
  void ApplyModelMenus(const ModelMenus& m) override { menus.push_back(m); }
  void ResetResourceFilters() override { ++filterResets; }
  void LoadLadderWindowHidden(int16_t) override { other << "LoadLadderWindowHidden"; }
  void LayOutLadderScrollBars() override { other << "LayOutLadderScrollBars"; }
  void CloseMainPort() override { other << "CloseMainPort"; }
  void ShowResourceUsage(int16_t) override { other << "ShowResourceUsage"; }
};

class Model : public ::testing::Test {
 protected:
  // No model is chosen here. A test that depends on one has to call Switch itself.
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    ed_->roles.mainWindow = &rec_;
    ed_->roles.crossReference = &rec_;
    // ReadOnlySpecials never switches model, so the writable marks it reads are the ones filled in
    // here.
    FillSpecialRelayWritable(*ed_);
    FillSpecialRegisterWritable(*ed_);
  }
  // The code goes into the model and is then passed on, so SetPlcType runs with both in agreement.
  void Switch(int32_t code) {
    ed_->model.lngPlcType = code;
    SetPlcType(*ed_, code);
  }
  // The special tables start at device 9000, so M9235 is entry 235. A number below 9000 would
  // index before the table.
  QString RelayName(int m) const { return ed_->devices.udtCompMSpecial[m - 9000].nickname; }
  QString RegisterName(int d) const { return ed_->devices.udtCompDSpecial[d - 9000].nickname; }

  // Declared before ed_ and so destroyed after it: the role pointers in the Editor stay valid for
  // its whole life.
  MenuRecorder rec_;
  std::unique_ptr<Editor> ed_;
};

// Each segment as "first..last" (or "none"), for the table checks.
QString Seg(const DeviceSegment& s) {
  // Absent means both fields are -1. A max of 0 is a real segment with one device, as KW's T63 is.
  if (s.base == -1 && s.max == -1) return "none";
  // max is the distance from base to the last device, not a device number: base 235 with max 19 is
  // 235..254.
  return QString("%1..%2").arg(s.base).arg(s.base + s.max);
}

// A model's whole device layout as one line: X and Y (octal), every segment of
// kCompSegments in its order ("-" where the model lacks it), the highest
// number of each class below the special devices, P, the file registers and
// their units.
std::string Layout(const DeviceRanges& r) {
  // Base 8 turns a highest input of 63 into X77, the form used in programs.
  QStringList parts{QString("X0..X%1").arg(r.intMaxX, 0, 8), QString("Y0..Y%1").arg(r.intMaxY, 0, 8)};
  for (const CompSegmentDef& c : kCompSegments) {
    const DeviceSegment s = c.In(r);
    // Goes by the segment table itself, so a segment added to it or reordered changes the expected
    // lines.
    parts << (s.Exists() ? QString("%1%2..%1%3").arg(c.Letter()).arg(s.base).arg(s.Last()) : QString("-"));
  }
  parts << QString("last M%1 S%2 T%3 C%4 D%5")
               .arg(r.intLastM()).arg(r.intLastS()).arg(r.intLastT()).arg(r.intLastC()).arg(r.intLastD());
  // intLastR is an offset from intBaseR: 1000 + 6999 gives D7999, and on KW 1000 + 499 gives
  // D1499.
  parts << QString("P0..P%1").arg(r.intMaxP) << QString("D%1..D%2").arg(r.intBaseR).arg(r.intBaseR + r.intLastR)
        << QString("units %1").arg(r.intMaxFrBlock);
  return parts.join(' ').toStdString();
}

TEST(DeviceRanges, SegmentTableOfEveryModel) {
  // The three KY models differ in their X and Y limits alone; this common remainder is appended to
  // each.
  const std::string ky =
      "M0..M1999 M2000..M3999 M4000..M5119 M9000..M9255 S0..S9 S10..S499 S500..S899 S900..S999 "
      "T0..T199 T200..T245 T246..T249 T250..T255 C0..C99 C100..C199 C200..C219 C220..C234 C235..C255 "
      "D0..D6999 D7000..D7511 D7512..D8191 D9000..D9255 last M5119 S999 T255 C255 D8191 P0..P255 D1000..D7999 units 14";
  const struct {
    int32_t code;
    // -1 splits the KW timers into T0..T31 and T32..T62, and 0 joins them as T0..T62. T63 stays a
    // segment of its own in both. The KY2 row passes 0 and still gets the common layout, so the
    // split has no effect there.
    int16_t timerSplit;
    std::string layout;
  } cases[] = {
      {kModelKY0, -1, "X0..X77 Y0..Y77 " + ky},
      {kModelKY1, -1, "X0..X177 Y0..Y177 " + ky},
      {kModelKY2, 0, "X0..X377 Y0..Y377 " + ky},
      {kModelKW, -1,
       "X0..X77 Y0..Y77 M0..M383 M384..M511 - M9000..M9254 S0..S9 S10..S127 S0..S127 - "
       "T0..T31 T32..T62 T63..T63 - C0..C15 C16..C31 - - C235..C254 D0..D127 D128..D255 - D9000..D9255 "
       "last M511 S127 T63 C254 D255 P0..P63 D1000..D1499 units 1"},
      {kModelKW, 0,
       "X0..X77 Y0..Y77 M0..M383 M384..M511 - M9000..M9254 S0..S9 S10..S127 S0..S127 - "
       "T0..T62 - T63..T63 - C0..C15 C16..C31 - - C235..C254 D0..D127 D128..D255 - D9000..D9255 "
       "last M511 S127 T63 C254 D255 P0..P63 D1000..D1499 units 1"},
      {kModelR, -1,
       "X0..X777 Y0..Y777 M0..M1999 M2000..M5119 - M9000..M9255 S0..S9 S10..S499 S500..S899 S900..S999 "
       "T0..T199 T200..T245 T246..T249 T250..T255 C0..C99 C100..C199 C200..C219 C220..C234 C235..C255 "
       "D0..D6999 D7000..D8191 - D9000..D9255 last M5119 S999 T255 C255 D8191 P0..P255 D1000..D7999 units 14"},
      // Every other code reads as the R series.
      {7, 0,
       "X0..X777 Y0..Y777 M0..M1999 M2000..M5119 - M9000..M9255 S0..S9 S10..S499 S500..S899 S900..S999 "
       "T0..T199 T200..T245 T246..T249 T250..T255 C0..C99 C100..C199 C200..C219 C220..C234 C235..C255 "
       "D0..D6999 D7000..D8191 - D9000..D9255 last M5119 S999 T255 C255 D8191 P0..P255 D1000..D7999 units 14"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Layout(DeviceRangesFor(c.code, c.timerSplit)), c.layout) << c.code << " split " << c.timerSplit;
}

TEST(DeviceRanges, SegmentLookupOutsideTheTable) {
  const DeviceRanges ky = DeviceRangesFor(kModelKY0, -1);
  // Segment indexes a class does not have, the special devices of classes
  // without them and letters without segments match nothing.
  for (const DeviceSegment& s : {ky.Seg(u'M', 3), ky.Seg(u'C', 5), ky.Seg(u'C', -2), ky.Seg(u'S', -1),
                                 ky.Seg(u'T', -1), ky.Seg(u'X', 0), ky.Seg(u'P', 0)}) {
    EXPECT_FALSE(s.Exists());
    EXPECT_FALSE(s.Contains(0));
    // An absent segment holds -1 as its base, so a comparison with the base alone would take -1 as
    // a member.
    EXPECT_FALSE(s.Contains(-1));
  }
  // V has a highest number in the ranges but no segments, hence no class entry; callers have to
  // allow for a null pointer.
  EXPECT_EQ(ky.ClassOf(u'V'), nullptr);
  // A model never chosen has no segments and no highest numbers.
  const DeviceRanges none;
  // The first twenty characters cover X, Y and the three M segments. X and Y show device 0 because
  // their limits start at 0, while segments start as absent.
  EXPECT_EQ(Layout(none).substr(0, 20), "X0..X0 Y0..Y0 - - - ");
  EXPECT_EQ(none.intLastM(), 0);
  EXPECT_EQ(none.intLastD(), 0);
}

TEST(DeviceRanges, HighestNumberOfEachClassLetter) {
  for (int32_t code : {kModelR, kModelKW, kModelKY0, kModelKY1, kModelKY2}) {
    const DeviceRanges r = DeviceRangesFor(code, -1);
    // For M and D the highest number leaves the special devices out. V, K and P give -1 although
    // the ranges do hold limits for V and P, because this lookup does not cover them.
    const struct {
      char16_t letter;
      int16_t highest;
    } cases[] = {
        {u'X', r.intMaxX},     {u'Y', r.intMaxY},     {u'M', r.intLastM()}, {u'S', r.intLastS()},
        {u'T', r.intLastT()},  {u'C', r.intLastC()},  {u'D', r.intLastD()}, {u'V', -1},
        {u'K', -1},            {u'P', -1},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Highest(QChar(c.letter)), c.highest) << code << " " << char(c.letter);
  }
  // KY0 worked: X0..X63, M..5119 below M9000, S..999, T..255, C..255, D..8191.
  const DeviceRanges ky0 = DeviceRangesFor(kModelKY0, -1);
  EXPECT_EQ(ky0.Highest(u'X'), 63);
  EXPECT_EQ(ky0.Highest(u'M'), 5119);
  EXPECT_EQ(ky0.Highest(u'S'), 999);
  EXPECT_EQ(ky0.Highest(u'T'), 255);
  EXPECT_EQ(ky0.Highest(u'C'), 255);
  EXPECT_EQ(ky0.Highest(u'D'), 8191);
}

TEST(DeviceRanges, PerModel) {
  // The expected ranges of one model, with segments written as Seg prints them and plain limits in
  // decimal.
  struct Row {
    int32_t code;
    // Stands for Y as well, since both limits are equal on these models.
    int16_t maxX;
    const char* m[3];
    int16_t lastM;
    const char* mSpecial;
    const char* s[4];
    int16_t lastS;
    const char* t[4];
    int16_t lastT;
    const char* c[5];
    // The end of the last counter segment that exists: on KW 254, even though the two segments
    // before it are missing.
    int16_t lastC;
    const char* d[3];
    int16_t lastD;
    int16_t maxP;
    // An offset from the base of 1000, not a device number.
    int16_t lastR;
    int16_t frBlock;
  };
  const Row rows[] = {
      {20, 63, {"0..1999", "2000..3999", "4000..5119"}, 5119, "9000..9255",
       {"0..9", "10..499", "500..899", "900..999"}, 999, {"0..199", "200..245", "246..249", "250..255"}, 255,
       {"0..99", "100..199", "200..219", "220..234", "235..255"}, 255, {"0..6999", "7000..7511", "7512..8191"}, 8191,
       255, 6999, 14},
      {22, 127, {"0..1999", "2000..3999", "4000..5119"}, 5119, "9000..9255",
       {"0..9", "10..499", "500..899", "900..999"}, 999, {"0..199", "200..245", "246..249", "250..255"}, 255,
       {"0..99", "100..199", "200..219", "220..234", "235..255"}, 255, {"0..6999", "7000..7511", "7512..8191"}, 8191,
       255, 6999, 14},
      {24, 255, {"0..1999", "2000..3999", "4000..5119"}, 5119, "9000..9255",
       {"0..9", "10..499", "500..899", "900..999"}, 999, {"0..199", "200..245", "246..249", "250..255"}, 255,
       {"0..99", "100..199", "200..219", "220..234", "235..255"}, 255, {"0..6999", "7000..7511", "7512..8191"}, 8191,
       255, 6999, 14},
      {21, 63, {"0..383", "384..511", "none"}, 511, "9000..9254", {"0..9", "10..127", "0..127", "none"}, 127,
       {"0..31", "32..62", "63..63", "none"}, 63, {"0..15", "16..31", "none", "none", "235..254"}, 254,
       {"0..127", "128..255", "none"}, 255, 63, 499, 1},
      {1, 511, {"0..1999", "2000..5119", "none"}, 5119, "9000..9255", {"0..9", "10..499", "500..899", "900..999"},
       999, {"0..199", "200..245", "246..249", "250..255"}, 255,
       {"0..99", "100..199", "200..219", "220..234", "235..255"}, 255, {"0..6999", "7000..8191", "none"}, 8191, 255,
       6999, 14},
  };
  for (const Row& row : rows) {
    // The split is asked for throughout; of these models it affects KW, whose timers therefore
    // appear as 0..31 and 32..62.
    const DeviceRanges r = DeviceRangesFor(row.code, -1);
    SCOPED_TRACE(row.code);
    EXPECT_EQ(r.intMaxX, row.maxX);
    EXPECT_EQ(r.intMaxY, row.maxX);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Seg(r.SegM(i)), row.m[i]) << "M" << i;
    EXPECT_EQ(r.intLastM(), row.lastM);
    EXPECT_EQ(Seg(r.SegMSpecial()), row.mSpecial);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Seg(r.SegS(i)), row.s[i]) << "S" << i;
    EXPECT_EQ(r.intLastS(), row.lastS);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Seg(r.SegT(i)), row.t[i]) << "T" << i;
    EXPECT_EQ(r.intLastT(), row.lastT);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Seg(r.SegC(i)), row.c[i]) << "C" << i;
    EXPECT_EQ(r.intLastC(), row.lastC);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Seg(r.SegD(i)), row.d[i]) << "D" << i;
    EXPECT_EQ(r.intLastD(), row.lastD);
    // The same on each model, including KW, where the special relays end one earlier at 9254.
    EXPECT_EQ(Seg(r.SegDSpecial()), "9000..9255");
    EXPECT_EQ(r.intMaxV, 7);
    EXPECT_EQ(r.intMaxZ, 7);
    EXPECT_EQ(r.intMaxN, 7);
    EXPECT_EQ(r.intMaxP, row.maxP);
    EXPECT_EQ(r.intMaxIX, 5);
    EXPECT_EQ(r.intMaxIT, 2);
    EXPECT_EQ(r.intMaxIC, 5);
    EXPECT_EQ(r.intBaseR, 1000);
    EXPECT_EQ(r.intLastR, row.lastR);
    EXPECT_EQ(r.intMaxFrBlock, row.frBlock);
  }
  // The stored pairs where other encodings might be expected.
  const DeviceRanges kw = DeviceRangesFor(21, -1);
  // A single timer: the last device equals the base, so the distance is 0.
  EXPECT_EQ(kw.SegT(2).base, 63);
  EXPECT_EQ(kw.SegT(2).max, 0);
  EXPECT_EQ(kw.SegC(4).base, 235);
  EXPECT_EQ(kw.SegC(4).max, 19);
  // This segment spans 0..127 and overlaps the two before it, so adding up segment sizes would
  // count S devices twice.
  EXPECT_EQ(kw.SegS(2).base, 0);
  EXPECT_EQ(kw.SegS(2).max, 127);
  EXPECT_EQ(kw.SegM(2).base, -1);
  EXPECT_EQ(kw.SegM(2).max, -1);
  // Joining moves the end of segment 0 from 31 to 62 and leaves segment 1 absent, not empty at 32.
  const DeviceRanges kwJoined = DeviceRangesFor(21, 0);
  EXPECT_EQ(Seg(kwJoined.SegT(0)), "0..62");
  EXPECT_EQ(Seg(kwJoined.SegT(1)), "none");
  const DeviceRanges r = DeviceRangesFor(1, -1);
  EXPECT_EQ(r.SegM(1).base, 2000);
  // 2000 + 3119 = 5119: the R series covers in one segment what KY divides into 2000..3999 and
  // 4000..5119.
  EXPECT_EQ(r.SegM(1).max, 3119);
  EXPECT_EQ(r.SegD(1).base, 7000);
  EXPECT_EQ(r.SegD(1).max, 1191);
  // Unknown codes behave as the R series.
  for (int32_t code : {0, 23, 99, -1}) {
    const DeviceRanges u = DeviceRangesFor(code, -1);
    EXPECT_EQ(u.intMaxX, 511) << code;
    EXPECT_EQ(Seg(u.SegM(1)), "2000..5119") << code;
    EXPECT_EQ(Seg(u.SegD(1)), "7000..8191") << code;
    EXPECT_EQ(ModelFilePrefix(code), "Rseries");
  }
}

// The flags don't simply follow the family: KW has compare contacts but no floating point
// instructions, while R has neither. Code 23 is unknown and gets the R row.
TEST_F(Model, SetPlcTypeFlagsPrefixAndMenus) {
  struct Row {
    int32_t code;
    const char* prefix;
    bool floatInstr, compare;
    bool bmp, mio, fileReg, commData, toolBar1, dataBank;
  };
  const Row rows[] = {
      {20, "KY0_", true, true, true, false, true, true, true, true},
      {22, "KY1_", true, true, true, false, true, true, true, true},
      {24, "KY2_", true, true, true, false, true, true, true, true},
      {21, "KW", false, true, false, false, false, true, true, false},
      {1, "Rseries", false, false, false, true, true, false, false, true},
      {23, "Rseries", false, false, false, true, true, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // Emptied so that menus[0] belongs to this switch and the size shows it applied the menus
    // exactly once.
    rec_.menus.clear();
    Switch(row.code);
    EXPECT_EQ(ed_->model.strModelFilePrefix, row.prefix);
    EXPECT_EQ(ed_->model.blnFloatInstr, row.floatInstr);
    EXPECT_EQ(ed_->model.blnCompareContact, row.compare);
    ASSERT_EQ(rec_.menus.size(), 1u);
    const ModelMenus& m = rec_.menus[0];
    EXPECT_EQ(m.mnuBmpEditor, row.bmp);
    EXPECT_EQ(m.mnuSystem__MIO, row.mio);
    EXPECT_EQ(m.mnuSystem_FileReg, row.fileReg);
    EXPECT_EQ(m.mnuCommDataEdit, row.commData);
    EXPECT_EQ(m.mnuToolBar1, row.toolBar1);
    EXPECT_EQ(m.mnuSystem__DataBankAccess, row.dataBank);
    // The menu entry and the toolbar button both follow the compare flag and have to change
    // together.
    EXPECT_EQ(m.mnuEditCompContact, row.compare != 0);
    EXPECT_EQ(m.tbCompareContact, row.compare != 0);
  }
  // One reset for each of the six switches above. The counter is not cleared between rows, so this
  // check has to come before the next switch.
  EXPECT_EQ(rec_.filterResets, 6);

  // The options decide the KY flags.
  ed_->opt.blnOptFloatInstr = false;
  ed_->opt.blnOptCompareContact = false;
  rec_.menus.clear();
  Switch(22);
  EXPECT_FALSE(ed_->model.blnFloatInstr);
  EXPECT_FALSE(ed_->model.blnCompareContact);
  EXPECT_FALSE(rec_.menus[0].tbCompareContact);
}

TEST_F(Model, SetPlcTypeRebuildsTheInstructionTables) {
  Switch(22);
  // A copy, because the next switch rewrites the table in place.
  const FunTextTable ky1 = ed_->instr.strFunMnem;
  Switch(21);
  int ky1Count = 0, kwCount = 0;
  for (int i = 0; i < 256; ++i) {
    ky1Count += !ky1[i].isEmpty();
    kwCount += !ed_->instr.strFunMnem[i].isEmpty();
  }
  // Fewer entries on KW show that the table was cleared first; mnemonics left over from KY1 would
  // keep the counts equal. The check after it rules out a table that was merely emptied.
  EXPECT_GT(ky1Count, kwCount);
  EXPECT_GT(kwCount, 0);
}

TEST_F(Model, KwTimerSplit) {
  // References into the Editor's own records, used across all the switches below, so the records
  // have to be moved between the arrays while the arrays stay where they are.
  auto& t0 = ed_->devices.udtCompT0;
  auto& t1 = ed_->devices.udtCompT1;
  Switch(1);
  // On the R series T40 sits in segment 0, which starts at T0, so its index is 40.
  t0[40].comment = "T40 from R";
  t0[40].used = -1;

  // Set before the switch, which is when the records are rearranged.
  ed_->opt.intOptTimerSplit = -1;
  Switch(21);
  EXPECT_EQ(Seg(ed_->model.SegT(0)), "0..31");
  EXPECT_EQ(Seg(ed_->model.SegT(1)), "32..62");
  EXPECT_EQ(Seg(ed_->model.SegT(2)), "63..63");
  // Segment 1 starts at T32, so T40 is entry 40 - 32 = 8.
  EXPECT_EQ(t1[8].comment, "T40 from R");  // T40 moved into segment 1
  EXPECT_EQ(t1[8].used, -1);

  // An edit in the split arrangement survives another switch to KW.
  t1[8].comment = "edited on KW";
  t1[30].nickname = "T62 name";
  // The records are already split. Moving them a second time would replace the edits with what
  // segment 0 holds.
  Switch(21);
  EXPECT_EQ(t1[8].comment, "edited on KW");
  EXPECT_EQ(t1[30].nickname, "T62 name");

  // Joining moves the records back into segment 0.
  ed_->opt.intOptTimerSplit = 0;
  // The way back adds 32 again: entry 8 returns to T40 and entry 30 to T62, the last timer of the
  // joined segment.
  Switch(21);
  EXPECT_EQ(Seg(ed_->model.SegT(0)), "0..62");
  EXPECT_EQ(Seg(ed_->model.SegT(1)), "none");
  EXPECT_EQ(t0[40].comment, "edited on KW");
  EXPECT_EQ(t0[62].nickname, "T62 name");
  t0[40].comment = "joined edit";
  // Joining again must leave segment 0 alone, or this edit would be overwritten from segment 1.
  Switch(21);
  EXPECT_EQ(t0[40].comment, "joined edit");
}

// Names are compared with their spaces, which are part of the stored text. An empty name means the
// model has no name for that relay.
TEST_F(Model, SpecialRelayNames) {
  struct Row {
    int m;
    const char* ky1;
    const char* kw;
    const char* r;
  };
  const Row rows[] = {
      {9000, "Run(ON)", "Run(ON)", "Run(ON)"},
      {9004, " Error   Occur", " Error   Occur", " Error   Occur"},
      {9011, "  10ms  TimeBase", "  10ms  TimeBase", "  10ms  TimeBase"},
      {9014, " 1 Min  TimeBase", " 1 Min  TimeBase", " 1 Min  TimeBase"},
      {9025, "HSC     Mode", "HSC     Mode", "HSC     Mode"},
      {9027, " PR     Mode", "", " PR     Mode"},
      {9028, "", "10ms Timer Flag", ""},
      {9050, "I00X DisInputInt", "I00X DisInputInt", "I00X DisInputInt"},
      {9058, "I8XX DisInputInt", "I8XX DisInputInt", "I8XX DisInputInt"},
      {9060, "", "", "I/O Cfg  Error"},
      {9080, "DIP2    Status", "", ""},
      {9140, "Valid   ClrOut", "", ""},
      {9200, "  C200  CnterDir", "", "  C200  CnterDir"},
      {9235, "  C235  CnterDir", "  C235  CnterDir", "  C235  CnterDir"},
      {9254, "  C254  CnterDir", "  C254  CnterDir", "  C254  CnterDir"},
      {9255, "  C255  CnterDir", "", "  C255  CnterDir"},
      {9001 + 2, "Initial OFFPulse", "Initial OFFPulse", "Initial OFFPulse"},
      {9010, "", "", ""},
  };
  // One Editor passes through the three models, so an empty expectation also proves clearing:
  // M9027 is named on 22, must be blank on 21 and is named again on 1.
  for (int32_t code : {22, 21, 1}) {
    Switch(code);
    for (const Row& row : rows) {
      const char* expected = code == 22 ? row.ky1 : code == 21 ? row.kw : row.r;
      EXPECT_EQ(RelayName(row.m), expected) << code << " M" << row.m;
    }
  }
  // Other codes: R names, but no counter directions and no M9060.
  Switch(23);
  EXPECT_EQ(RelayName(9000), "Run(ON)");
  EXPECT_EQ(RelayName(9200), "");
  EXPECT_EQ(RelayName(9060), "");
  EXPECT_EQ(RelayName(9027), " PR     Mode");
}

TEST_F(Model, SpecialRegisterNames) {
  struct Row {
    int d;
    const char* ky1;
    const char* kw;
    const char* r;
  };
  // The index registers alternate from D9180: Z0, V0, Z1, V1 and so on, which puts V7 at 9181 + 2
  // * 7 = 9195.
  const Row rows[] = {
      {9000, "WatchDog Timer", "WatchDog Timer", "WatchDog Timer"},
      {9010, "Present ScanTime ", "Present ScanTime ", "Present ScanTime "},
      {9049, "Lowest  Annuncia", "", "Lowest  Annuncia"},
      {9080, "DisplayMode", "DisplayMode", ""},
      {9081, "Name    Index", "", ""},
      {9143, "Y1      PulessH", "", "Y1      PulessH"},
      {9144, "Y2      Pulses", "", ""},
      {9180, "Z0 IndexRegister", "Z0 IndexRegister", "Z0 IndexRegister"},
      {9181, "V0 IndexRegister", "V0 IndexRegister", "V0 IndexRegister"},
      {9195, "V7 IndexRegister", "V7 IndexRegister", "V7 IndexRegister"},
      {9224, "HHSC1   WorkMode", "", ""},
      {9255, "", "", ""},
  };
  // The order matters as it does for the relays: D9144 is named on the first model and has to be
  // blank on the two after it.
  for (int32_t code : {22, 21, 1}) {
    Switch(code);
    for (const Row& row : rows) {
      const char* expected = code == 22 ? row.ky1 : code == 21 ? row.kw : row.r;
      EXPECT_EQ(RegisterName(row.d), expected) << code << " D" << row.d;
    }
  }
}

TEST_F(Model, ReadOnlySpecials) {
  struct Row {
    const char* text;
    bool readOnly;
  };
  // The group prefix is looked through, so K4M9000 is judged as M9000. Ordinary devices and an
  // empty text are not read-only.
  const Row rows[] = {{"M9000", true},   {"M9010", false}, {"D9000", false}, {"D9001", true},
                      {"X0", false},     {"M100", false},  {"K4M9000", true}, {"M9255", true},
                      {"M9245", false},  {"D9132", true},  {"D9133", false}, {"", false}};
  for (const Row& row : rows) {
    msgbox::ScriptedSink sink;
    // The last argument asks for a box on refusal.
    EXPECT_EQ(CheckReadOnlySpecial(*ed_, row.text, true), row.readOnly) << row.text;
    if (row.readOnly) {
      ASSERT_EQ(sink.boxes.size(), 1);
      // The operand is quoted as it was given, so K4M9000 keeps its prefix in the message.
      EXPECT_EQ(sink.boxes[0].text, QString(row.text) + " is Read Only!");
      EXPECT_EQ(sink.boxes[0].style, msgbox::Exclamation);
      EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn");
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty());
    }
  }
  msgbox::ScriptedSink sink;
  // Cleared so that the text found afterwards comes from the call below.
  ed_->assembly.strAsmError.clear();
  // Without a box the same sentence goes to strAsmError, where the assembler's error handling can
  // pick it up.
  EXPECT_TRUE(CheckReadOnlySpecial(*ed_, "D9001", false));
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(ed_->assembly.strAsmError, "D9001 is Read Only!");
}

// The accepted form is I, a digit 0..5, a 0, and then 0 or 1, which makes twelve pointers. The
// refused texts break one part each or more: I600 the first digit, I010 the middle one, I502 and
// I00A the last, and P1 and X001 the letter.
TEST(InputInterrupt, Pointers) {
  for (const char* t : {"I000", "I001", "I100", "I101", "I200", "I201", "I300", "I301", "I400", "I401", "I500",
                        "I501"})
    EXPECT_TRUE(IsInputInterruptPointer(t)) << t;
  for (const char* t : {"I600", "I010", "P1", "I502", "I", "X001", "I00A"}) EXPECT_FALSE(IsInputInterruptPointer(t)) << t;
}

}  // namespace
