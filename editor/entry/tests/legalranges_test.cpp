// The reference panel of legal ranges: options, captions, rows, sizes and
// the constant limit texts.
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/entry/entrystate.h"
#include "editor/entry/legalranges.h"
#include "editor/instructions/assembler.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Sets the editor's model, operand kind, function class, function number and slot, then checks
// what the legal range panel makes of them. Most panel tests go through Model and then Build,
// which writes the operand state into the editor and returns a newly filled panel, and Shown reads
// that panel back as captions in row order. The limit text and caption tests skip Build and call
// the text functions directly on the same editor state. That state lives in one editor per test
// and carries over between steps, so a step that sets only some fields works with what the earlier
// steps left.
class LegalRanges : public ::testing::Test {
 protected:
  std::unique_ptr<Editor> ed_ = std::make_unique<Editor>();
  Editor& ed() { return *ed_; }
  msgbox::ScriptedSink sink_;

  void Model(int32_t code, int16_t timerSplit = 0) {
    // The option and the model code are both in place before SetPlcType runs. A timerSplit of -1
    // turns the split on and 0 turns it off.
    ed().opt.intOptTimerSplit = timerSplit;
    ed().model.lngPlcType = code;
    SetPlcType(ed(), code);
  }
  // The defaults describe a plain contact or coil: no class, no function (-1), slot 1. The editor
  // fields must be written before BuildCompReferPanel, which gets the kind, class and slot only
  // through the editor. It also leaves blnKnOnly there, so a test has to read that flag before its
  // next Build.
  ReferPanel Build(int kind, const QString& cls = QString(), int fn = -1, int slot = 1, bool fun32 = false,
                   const ReferContext& ctx = ReferContext()) {
    ed().assembly.intCurOperandKind = static_cast<int16_t>(kind);
    ed().assembly.strFunClass = cls;
    ed().assembler.intFunNo = static_cast<int16_t>(fn);
    ed().assembler.blnFun32 = fun32;
    ed().entry.intCurOperandSlot = static_cast<int16_t>(slot);
    ReferPanel p;
    InitValidCompLabels(p);
    BuildCompReferPanel(ed(), p, ctx);
    return p;
  }
  // Captions of the shown options from the top row down.
  static QStringList Shown(const ReferPanel& p) {
    QStringList out;
    // Goes by position, not by option index, so the result also proves the layout order. A visible
    // option whose top is not a multiple of the row pitch, or lies below row 40, is missing from
    // the list and makes the comparison fail.
    for (int top = kValidCompRowPitch; top <= 40 * kValidCompRowPitch; top += kValidCompRowPitch)
      for (const auto& o : p.opt)
        if (o.visible && o.top == top) out << o.caption;
    return out;
  }
};

TEST_F(LegalRanges, ContactOnKY0ListsNineteenRanges) {
  Model(kModelKY0);
  const ReferPanel p = Build(65);
  EXPECT_EQ(Shown(p), QStringList({"X0-X77", "Y0-Y77", "M0-M1999", "M2000-M3999", "M4000-M5119", "M9000-M9255",
                                   "S0-S9", "S10-S499", "S500-S899", "S900-S999", "T0-T199", "T200-T245",
                                   "T246-T249", "T250-T255", "C0-C99", "C100-C199", "C200-C219", "C220-C234",
                                   "C235-C255"}));
  EXPECT_EQ(p.rows, 19);
  EXPECT_EQ(p.opt[0].top, 240);
  EXPECT_EQ(p.opt[18].top, 19 * 240);
  // The frame is one row pitch more than the rows plus 120: (19 + 1) * 240 + 120 = 4920. The form
  // adds 480, which gives 5400.
  EXPECT_EQ(p.frameHeight, 4920);
  EXPECT_EQ(p.formHeight, 5400);
  EXPECT_EQ(p.label[12], QStringLiteral("Timer       0.001 sec (retentive)"));
  EXPECT_EQ(p.label[4], QStringLiteral("Auxiliary  Relay"));
  EXPECT_EQ(p.label[33], QStringLiteral("Data Register (General)"));
  EXPECT_FALSE(ed().entry.blnKnOnly);
  // Options not shown stay at the bottom.
  EXPECT_FALSE(p.opt[19].visible);
  EXPECT_EQ(p.opt[19].top, kValidCompHiddenTop);
}

TEST_F(LegalRanges, ContactOnKWWithoutTimerSplit) {
  Model(kModelKW, 0);
  const ReferPanel p = Build(65);
  EXPECT_EQ(Shown(p), QStringList({"X0-X77", "Y0-Y77", "M0-M383", "M384-M511", "M9000-M9254", "S0-S9", "S10-S127",
                                   "S0-S127", "T0-T62", "T63", "C0-C15", "C16-C31", "C235-C254"}));
  EXPECT_EQ(p.rows, 13);
  // The same sum for 13 rows: 14 * 240 + 120 = 3480, and 3960 with the form's 480.
  EXPECT_EQ(p.frameHeight, 3480);
  EXPECT_EQ(p.formHeight, 3960);
  // The label depends on the model: on KY0 the same timer label ends in "(retentive)".
  EXPECT_EQ(p.label[12], QStringLiteral("Timer       0.001 sec"));
}

TEST_F(LegalRanges, KWWithTimerSplitShowsBothTimerSegments) {
  Model(kModelKW, -1);
  // With the split on, the single T0-T62 row of the previous test becomes T0-T31 and T32-T62.
  const QStringList shown = Shown(Build(65));
  EXPECT_TRUE(shown.contains("T0-T31"));
  EXPECT_TRUE(shown.contains("T32-T62"));
}

TEST_F(LegalRanges, FrameHeightsOfTheCoilKinds) {
  Model(kModelKY0);
  struct Case {
    int kind;
    int rows;
    int frame;
  } cases[] = {{64, 4, 3015}, {66, 18, 19 * 240 + 120}, {67, 9, 3855}, {69, 5, 3855}};
  for (const Case& c : cases) {
    const ReferPanel p = Build(c.kind);
    EXPECT_EQ(p.rows, c.rows) << c.kind;
    EXPECT_EQ(p.frameHeight, c.frame) << c.kind;
    EXPECT_EQ(p.formHeight, c.frame + 480) << c.kind;
  }
}

TEST_F(LegalRanges, DefaultConstantTexts) {
  Model(kModelKY0);
  ReferContext ctx;
  // Acts as a floor for the frame height. The check at the end of the test uses "at least",
  // because the rows may ask for more.
  ctx.compInfoBottom = 2000;
  ReferPanel p = Build(1, "WFUN", -1, 1, false, ctx);
  EXPECT_EQ(p.opt[25].caption, QStringLiteral("K-32768~K32767"));
  EXPECT_EQ(p.opt[26].caption, QStringLiteral("H0   -HFFFF"));
  EXPECT_TRUE(p.opt[23].visible);  // V in a 16-bit class
  // The class and the 32-bit flag change together here, so this step does not tell which of them
  // widens the constants and drops V.
  p = Build(1, "DFUN", -1, 1, true, ctx);
  EXPECT_EQ(p.opt[25].caption, QStringLiteral("K-2147483648~K2147483647"));
  EXPECT_EQ(p.opt[26].caption, QStringLiteral("H0-HFFFFFFFF"));
  EXPECT_FALSE(p.opt[23].visible);  // no V in a 32-bit class
  EXPECT_TRUE(p.opt[24].visible);
  // Compare operands take bit groups only: Kn list K1..K8.
  EXPECT_TRUE(ed().entry.blnKnOnly);
  EXPECT_EQ(p.knList, QStringList({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}));
  // Frame from the details frame when the rows need less.
  EXPECT_GE(p.frameHeight, 2000);
}

TEST_F(LegalRanges, LimitTextsByKindAndFunction) {
  struct Case {
    int32_t model;
    int kind;
    const char* cls;
    int fn;
    int slot;
    const char* k;
    const char* h;
  } cases[] = {
      {kModelKY0, 82, "WFUN", 12, 1, "K0   -K256", "H0   -H100"},
      {kModelKY0, 83, "DFUN", 12, 1, "K1   -K128", "H1   -H80"},
      {kModelKY0, 83, "WFUN", 12, 1, "K1   -K256", "H1   -H100"},
      {kModelKY0, 100, "WFUN", 12, 1, "K0   -K2", "H0   -HFFFF"},
      {kModelKY0, 105, "DFUN", 12, 1, "K0   -K31", "H0   -H1F"},
      {kModelKY0, 106, "WFUN", 90, 1, "K0", "H0"},
      {kModelKY0, 124, "WFUN", 12, 1, "K8   -K256", "H8   -H100"},
      {kModelR, 80, "WFUN", 90, 1, "K0   -K1021", "H0   -H3FD"},
      {kModelKY1, 80, "WFUN", 91, 1, "K0   -K2045", "H0   -H7FD"},
      {kModelKY0, 7, "WFUN", 50, 2, "K8   -K64", "H8   -H40"},
      {kModelKW, 7, "WFUN", 50, 2, "K8   -K16", "H8   -H10"},
      {kModelKY1, 1, "DFUN", 57, 1, "K2   -K200000", "H0   -H186a0"},
      {kModelKY0, 1, "WFUN", 57, 1, "K2   -K7000", "H2   -H1B58"},
      {kModelKY0, 1, "DFUN", 59, 2, "K110   -K2147483647", "H64  -H7FFFFFFF"},
      {kModelKY2, 7, "WFUN", 78, 1, "K1   -K16", "H1   -H10"},
      {kModelKY0, 7, "DFUN", 151, 1, "K-999999-K999999", "HFFF0BDC1-HF423F"},
      {kModelKY0, 7, "WFUN", 157, 1, "K-32768-K32767,<>K0", "H1  -HFFFF"},
      {kModelKY0, 7, "WFUN", 160, 3, "K0   -K59", "H0   -H3B"},
  };
  // Each row sets every field the two texts are chosen by, so the order of the rows does not
  // matter. The H text is often the K limit in hex, as K256 and H100 or K7000 and H1B58. Negative
  // limits are in 32-bit two's complement: -999999 is HFFF0BDC1.
  for (const Case& c : cases) {
    Model(c.model);
    ed().assembly.intCurOperandKind = static_cast<int16_t>(c.kind);
    ed().assembly.strFunClass = QString::fromLatin1(c.cls);
    ed().assembler.intFunNo = static_cast<int16_t>(c.fn);
    ed().entry.intCurOperandSlot = static_cast<int16_t>(c.slot);
    // The last argument is the caption so far, which comes back when no rule applies. "prev"
    // matches no expected text, so a case that falls through is noticed.
    EXPECT_EQ(KLimitText(ed(), ReferContext(), QStringLiteral("prev")), QString::fromLatin1(c.k))
        << c.kind << " " << c.fn;
    EXPECT_EQ(HLimitText(ed(), ReferContext(), QStringLiteral("prev")), QString::fromLatin1(c.h))
        << c.kind << " " << c.fn;
  }
  // Functions 153 and 154: the K text in slot 2, the H text in slot 1.
  Model(kModelKY0);
  ed().assembly.intCurOperandKind = 7;
  ed().assembly.strFunClass = QStringLiteral("WFUN");
  ed().assembler.intFunNo = 153;
  ed().entry.intCurOperandSlot = 1;
  EXPECT_EQ(HLimitText(ed(), ReferContext(), QString()), QStringLiteral("H0   -H1"));
  // In slot 1 the K text of function 153 is the ordinary 16-bit range, written with "~" like the
  // other defaults.
  EXPECT_EQ(KLimitText(ed(), ReferContext(), QString()), QStringLiteral("K-32768~K32767"));
  // Kind 80 of another function keeps the caption.
  ed().assembly.intCurOperandKind = 80;
  // In the table above, kind 80 has limits of its own with functions 90 and 91. Function 12 has
  // none, so the text passed in must come back unchanged.
  ed().assembler.intFunNo = 12;
  EXPECT_EQ(KLimitText(ed(), ReferContext(), QStringLiteral("kept")), QStringLiteral("kept"));
  // Kind 120 reads the third operand box.
  ed().assembly.intCurOperandKind = 120;
  ReferContext ctx;
  // Blanks around the operand and a small k are accepted: " k50 " gives the upper limit 50.
  ctx.thirdOperand = QStringLiteral(" k50 ");
  EXPECT_EQ(KLimitText(ed(), ctx, QString()), QStringLiteral("K1   -K50"));
  // A hex operand is converted for the K text: H1F is 1 * 16 + 15 = 31.
  ctx.thirdOperand = QStringLiteral("H1F");
  EXPECT_EQ(KLimitText(ed(), ctx, QString()), QStringLiteral("K1   -K31"));
  EXPECT_EQ(HLimitText(ed(), ctx, QString()), QStringLiteral("H1   -H1F"));
  // A register has no value known at this point, so the upper limit falls back to 1.
  ctx.thirdOperand = QStringLiteral("D0");
  EXPECT_EQ(KLimitText(ed(), ctx, QString()), QStringLiteral("K1   -K1"));
}

TEST_F(LegalRanges, CallPointerOnKW) {
  Model(kModelKW);
  ReferPanel p;
  ed().assembler.intFunNo = 1;
  SetValidCompCaptions(ed(), p);
  EXPECT_EQ(p.opt[30].caption, QStringLiteral("P0-P62"));
  EXPECT_EQ(p.opt[32].caption, QStringLiteral("P0-P63"));
  Model(kModelKY0);
  // The same panel is filled again, so the captions of the KW model must be overwritten. Function
  // 1 is still set and ends one pointer earlier than function 2 does below: P254 against P255.
  SetValidCompCaptions(ed(), p);
  EXPECT_EQ(p.opt[30].caption, QStringLiteral("P0-P254"));
  ed().assembler.intFunNo = 2;
  SetValidCompCaptions(ed(), p);
  EXPECT_EQ(p.opt[30].caption, QStringLiteral("P0-P255"));
}

TEST_F(LegalRanges, InterruptAndIndexCaptions) {
  Model(kModelKY0);
  ReferPanel p;
  SetValidCompCaptions(ed(), p);
  EXPECT_EQ(p.opt[27].caption, QStringLiteral("I00?-I50?[0..1]"));
  EXPECT_EQ(p.opt[28].caption, QStringLiteral("I6?\?-I8??[1..99]"));
  EXPECT_EQ(p.opt[29].caption, QStringLiteral("I0?0[1..6]"));
  EXPECT_EQ(p.opt[23].caption, QStringLiteral("V0-V7"));
  EXPECT_EQ(p.opt[31].caption, QStringLiteral("N0-N7"));
  EXPECT_EQ(p.opt[21].caption, QStringLiteral("D1000-D7999"));
  EXPECT_EQ(p.opt[33].caption, QStringLiteral("D7512-D8191"));
  Model(kModelR);
  SetValidCompCaptions(ed(), p);
  EXPECT_EQ(p.opt[0].caption, QStringLiteral("X0-X777"));
  // One caption covers what KY0 lists as two rows, M2000-M3999 and M4000-M5119.
  EXPECT_EQ(p.opt[3].caption, QStringLiteral("M2000-M5119"));
  EXPECT_EQ(p.opt[20].caption, QStringLiteral("D7000-D8191"));
}

}  // namespace
