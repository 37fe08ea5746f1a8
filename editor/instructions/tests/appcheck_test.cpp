// Application-instruction line check, operand spans and the operand limits
// of each instruction per PLC model.
#include <gtest/gtest.h>

#include <span>

#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tables.h"
#include "editor/instructions/tests/checkfixture.h"
#include "editor/instructions/tokentests.h"

namespace {

// These tests cover three layers of checking: a whole line through CheckAppInstruction, the number
// of devices an operand covers through GetOperandSpan, and the allowed operand values through
// CheckOperandLimits. They share the editor state in ed_, and order matters: the model is chosen
// first, then GetFunctionNumber looks the mnemonic up and leaves the function number and 32-bit
// flag there, and only then do the span and limit checks run on the tokens. Each result is judged
// by the return value, the boxes from Shown() and the error fields in ed_. The large limit tables
// are run by ExpectLimits, model by model.
struct LimitCase;

// LimitCase need only be declared for the signature of ExpectLimits. The body reads its fields and
// therefore stands further down, after the struct is complete.
class AppCheckTest : public CheckTest {
 protected:
  // Runs every case on each model the case names.
  void ExpectLimits(std::span<const LimitCase> cases);
  // Verdict and boxes are kept apart so that a test can require both, for instance that a passing
  // line shows nothing.
  struct Outcome {
    bool pass = false;
    QStringList shown;
  };
  // Leaves intAsmError as it finds it, so a caller that wants to test that field must set it
  // first. Shown() is read right after the check; the tests call Check several times in a row and
  // expect just the boxes of the latest call.
  Outcome Check(const QString& line) {
    Outcome o;
    o.pass = CheckAppInstruction(*ed_, line);
    o.shown = Shown();
    return o;
  }
};

// --- The line check -------------------------------------------------------

struct LineCase {
  const char* line;
  bool pass;
  QString shown;        // the one box shown, "" for none
  int16_t asmError;     // intAsmError afterwards (set to 0 before)
};

// The return value decides, not intAsmError: DMOV V0 D0, MOV C200 D0 and the read-only D9001 are
// refused while the field stays 0. Otherwise an unknown mnemonic leaves 1, a broken pairing or
// index rule 9, and a device number out of range -1, though a BMOV block running past C199 leaves
// 0. MOV K1 passes although an operand is missing, so a pass here does not prove that the
// assembler will take the line, which answers a short MOV with code 2.
TEST_F(AppCheckTest, LineCheckOnKY1) {
  // Range rows test the last device covered, not the one written. K4M5104 covers M5104 to M5119
  // and passes, while K4M5105 would reach M5120. DMOV needs a pair, so D8190 passes and D8191 does
  // not. BMOV C190 with K20 would run to C209, across the end of the 16-bit counters at C199, and
  // BMOV to D7700 with K512 would end at D8211. X and Y numbers are octal, so X200 follows
  // directly after X177.
  const LineCase cases[] = {
      {"", true, "", 0},
      {"LD X0", true, "", 0},
      {"CMT any comment at all", true, "", 0},
      {"P10", true, "", 0},
      {"I001", true, "", 0},
      {"MOV K1 D0", true, "", 0},
      {"mov   k1  d0 ", true, "", 0},
      {"XYZ D0", false, GetResText(kTextMnemonicUnknown), 1},
      {"DMOV V0 D0", false, GetResText(kTextZIndexOnly), 0},
      {"DMOV D0V1 D2", false, GetResText(kTextZIndexOnly), 9},
      {"DMOV D0Z1 D2", true, "", 0},
      {"MOV C200 D0", false, GetResText(kTextCounter32), 0},
      {"DMOV C200 D0", true, "", 0},
      {"ZRST C199 C200", false, GetResText(kTextSameType), 9},
      {"ZRST M0 M100", true, "", 0},
      {"MOV V0Z1 D0", false, GetResText(kTextVZIndexItself), 9},
      {"MOV D9000Z0 D0", false, GetResText(kTextSpecialDIndex), 9},
      {"MOV K1Z0X0Z1 D0", false, GetResText(kTextKnIndex), 9},
      {"MOV K4M0Z1 D0", true, "", 0},
      {"BMOV C190 D0 K20", false, "C : 0..199", 0},
      {"BMOV C100 D0 K20", true, "", 0},
      {"DMOV D0 D8191", false, "D : 0..8191, 9000..9255", -1},
      {"DMOV D0 D8190", true, "", 0},
      {"MOV K4M5104 D0", true, "", 0},
      {"MOV K4M5105 D0", false, "M : 0..5119, 9000..9255", -1},
      {"MOV K1 D9001", false, QStringLiteral("D9001") + GetResText(kTextReadOnly), 0},
      {"MOV K1 D9000", true, "", 0},
      {"MOV K1", true, "", 0},
      {"BMOV D0 D100 K512", true, "", 0},
      {"BMOV D0 D7700 K512", false, "D : 0..8191, 9000..9255", -1},
      {"MOV X177 D0", true, "", 0},
      {"MOV X200 D0", false, "X : 0..177 (OCT)", -1},
      {"MOV K1 Y200", false, "Y : 0..177 (OCT)", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The expected codes include 0 for some refusals, which could not be told from a leftover of
    // the row before without this reset.
    ed_->assembly.intAsmError = 0;
    const Outcome o = Check(c.line);
    EXPECT_EQ(o.pass, c.pass);
    // An empty text in the table stands for no box at all, any other for exactly one, so a second
    // box fails the row even if the first is right.
    EXPECT_EQ(o.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    EXPECT_EQ(ed_->assembly.intAsmError, c.asmError);
  }
}

TEST_F(AppCheckTest, RangesFollowTheModel) {
  Model(kModelKW);
  EXPECT_FALSE(Check("MOV K4M500 D0").pass);  // M500..M515: M515 is beyond KW's M511
  // M496 to M511 is the last full group of 16 on KW, ending exactly on the limit.
  EXPECT_TRUE(Check("MOV K4M496 D0").pass);
  const Outcome o = Check("MOV K4M500 D0");
  // The message is built for the model: KW ends its special M range at 9254, where the KY1 rows
  // show 9255.
  EXPECT_EQ(o.shown, QStringList{"M : 0..511, 9000..9254"});
  EXPECT_FALSE(Check("MOV K1 D256").pass);
  // C20 with a count of 20 runs to C39, into the gap that KW has between C31 and C235.
  EXPECT_EQ(Check("BMOV C20 D0 K20").shown, QStringList{"C : 0..31, 235..254"});
}

TEST_F(AppCheckTest, LookUpsAndLists) {
  // MOV and DMOVP both return 12. What tells the forms apart is the state the call leaves behind,
  // blnFun32 and strFunClass, so code that needs the width must read it before the next lookup.
  EXPECT_EQ(GetFunctionNumber(*ed_, "MOV"), 12);
  EXPECT_FALSE(ed_->assembler.blnFun32);
  EXPECT_EQ(GetFunctionNumber(*ed_, "DMOVP"), 12);
  EXPECT_TRUE(ed_->assembler.blnFun32);
  EXPECT_EQ(ed_->assembly.strFunClass, "DPFUN");
  ed_->assembly.intAsmError = 0;
  // A failed lookup also overwrites intFunNo with -1, so the number of the instruction found
  // before is not kept. An empty name is handled the same way and returns -1.
  EXPECT_EQ(GetFunctionNumber(*ed_, "NOPE"), -1);
  EXPECT_EQ(ed_->assembler.intFunNo, -1);
  EXPECT_EQ(ed_->assembly.intAsmError, 1);
  EXPECT_EQ(ed_->assembly.strAsmError, GetResText(kTextErrorAppliedInstructionMnemonic));
  EXPECT_EQ(GetFunctionNumber(*ed_, ""), -1);

  EXPECT_EQ(GetBasicMnemonicIndex(*ed_, "LD"), 0);
  EXPECT_EQ(GetBasicMnemonicIndex(*ed_, "CMT"), 26);
  // This lookup is case-sensitive, although the line check accepts a lower-case mov; names must
  // reach it in capitals. The miss is stored in intBasicNo too.
  EXPECT_EQ(GetBasicMnemonicIndex(*ed_, "ld"), -1);
  EXPECT_EQ(ed_->checks.intBasicNo, -1);

  // Numbers outside the lists, one below the first and 256 at the other end, give an empty list. A
  // caller may therefore pass on the -1 of a failed lookup.
  EXPECT_EQ(GetSourceOperandList(*ed_, -1), "");
  EXPECT_EQ(GetDestOperandList(*ed_, 256), "");
  EXPECT_EQ(GetSourceOperandList(*ed_, 12), ed_->instr.strFunSrcList[12]);
  EXPECT_EQ(GetDestOperandList(*ed_, 12), ed_->instr.strFunDestList[12]);
}

// --- Spans ----------------------------------------------------------------

TEST_F(AppCheckTest, OperandSpans) {
  // The span code is an input of its own and not derived from the line: BMOV D0 D100 K20 is
  // measured with code 24, and the same code gives a constant operand the span 24.
  struct SpanCase {
    const char* line;
    // Index into the tokens. The mnemonic is token 0, so 1 is the first operand.
    int p;
    int16_t code;
    // Given in the rows as -1 for yes and 0 for no, like fun32 below.
    int16_t source;
    int16_t fun32;
    int16_t span;
  };
  // Spans come from the constants on the line. K2X0 covers 2 x 4 = 8 bits, MTR with K4 covers 4 x
  // 8 = 32, SORT with K5 and K3 covers 5 x 3 = 15, and DECO with K3 covers 2^3 = 8 bits but a
  // single word if the target is D. HEX packs four characters into a register, so K9 needs 3. ZRST
  // measures the distance between its operands, 10 for D0 and D10. When a count sits in a
  // register, as in ASCI D0 D10 D5, its value is unknown here and the span is 1. RS with K0 still
  // gives 1.
  const SpanCase cases[] = {
      {"MOV K100 D0", 1, 1, -1, 0, 1},
      {"BMOV K100 D0 K5", 1, 24, -1, 0, 24},   // a constant: the code itself
      {"MOV D0Z1 D2", 1, 1, -1, 0, 1},
      {"MOV K2X0 D0", 1, 1, -1, 0, 8},
      {"MOV K4M0 D0", 1, 1, -1, 0, 16},
      {"DMOV D0 D10", 1, 1, -1, -1, 2},
      {"DMOV K8M0 D10", 1, 1, -1, -1, 32},
      {"ZRST D0 D10", 1, 12, 0, 0, 10},
      {"ZRST D0Z1 D10", 2, 12, 0, 0, 1},
      {"MTR X0 Y0 M0 K4", 3, 13, 0, 0, 32},
      {"SORT D0 K5 K3 D100 K1", 4, 14, 0, 0, 15},
      {"DSW X0 Y0 D0 K2", 3, 15, 0, 0, 2},
      {"SEGL D0 Y0 K5", 2, 16, 0, 0, 12},
      {"SEGL D0 Y0 K4", 2, 16, 0, 0, 8},
      {"ASCI D0 D10 K5", 2, 17, 0, 0, 5},
      {"ASCI D0 D10 D5", 2, 17, 0, 0, 1},
      {"DECO X0 M0 K3", 2, 18, 0, 0, 8},
      {"DECO X0 D0 K3", 2, 18, 0, 0, 1},
      {"HEX D0 D10 K9", 2, 20, 0, 0, 3},
      {"HEX D0 D10 K1", 2, 20, 0, 0, 1},
      {"RS D0 K5 D10 K3", 1, 23, -1, 0, 5},
      {"RS D0 K0 D10 K3", 1, 23, -1, 0, 1},
      {"BMOV D0 D100 K20", 2, 24, 0, 0, 20},
      {"RS D0 K5 D10 K3", 3, 26, 0, 0, 3},
      {"DHSZ D0 K10 C235 M9130", 4, 27, 0, -1, 2},
      {"DHSZ D0 K10 C235 Y0", 4, 27, 0, -1, 3},
      {"FLT D0 D10", 2, 28, 0, 0, 2},
      {"DFLT D0 D10", 2, 28, 0, -1, 2},
      {"ABSD D0 C0 M0 K4", 1, 30, -1, 0, 8},
      {"DSW X0 Y0 D0 K2", 1, 31, -1, 0, 8},
      {"SEGL D0 Y0 K5", 1, 32, -1, 0, 2},
      {"LINK D0 D10", 1, 34, -1, 0, 8},
      {"DECO X0 M0 K3", 1, 35, -1, 0, 3},
      {"HOUR K100 D10 Y0", 2, 37, 0, 0, 2},
      {"DHOUR K100 D10 Y0", 2, 37, 0, -1, 3},
      {"DBRD K0 K0 D0", 3, 64, 0, 0, 64},
      {"PID D0 D1 D2 D3", 3, 125, -1, 0, 25},
      {"TPID D0 D10 D20 D200 K10", 3, 126, -1, 0, 110},
      {"TPID D0 D10 D20 D200 K10", 1, 127, -1, 0, 10},
      {"TPID D0 D10 D20 D200 K10", 4, 128, -1, 0, 60},
      {"BMOV D0 D100 K40000", 2, 24, 0, 0, 32767},  // beyond 16 bits: saturated
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const QStringList tokens = CheckTokens(c.line);
    // Called for what it leaves in ed_, the function and its 32-bit flag; the returned number is
    // not needed. Without it the span would be measured against the lookup of the previous row.
    GetFunctionNumber(*ed_, tokens[0]);
    EXPECT_EQ(GetOperandSpan(*ed_, tokens, c.p, c.code, c.source, c.fun32), c.span);
  }
  // Nothing is shown for any row, not even for K40000, whose span is quietly capped at 32767.
  EXPECT_TRUE(Shown().isEmpty());

  // DECO with n above 8: a notice, then the span of 8.
  const QStringList deco = CheckTokens("DECO X0 M0 K9");
  // The count 9 is treated as 8, so the span is 2^8 = 256 and not 512. The notice does not stop
  // the calculation, and the caller still gets a usable span.
  EXPECT_EQ(GetOperandSpan(*ed_, deco, 2, 18, 0, 0), 256);
  EXPECT_EQ(Shown(), QStringList{"DECO S D n, n=1~8"});
}

// The factor depends on the instruction looked up last, not just on the arguments: the same call
// for D0 gives 1 after DCMP and 2 after DMOV. DCMP compares 32-bit values but writes bit results,
// so its target is not doubled, while its source is.
TEST_F(AppCheckTest, WordWidthOfCompareResults) {
  GetFunctionNumber(*ed_, "DCMP");
  EXPECT_EQ(WordWidthFactor(*ed_, "D0", false, true), 1);
  EXPECT_EQ(WordWidthFactor(*ed_, "D0", true, true), 2);
  GetFunctionNumber(*ed_, "DMOV");
  EXPECT_EQ(WordWidthFactor(*ed_, "D0", false, true), 2);
  // C200 holds 32 bits under one number and needs no partner. C199 is a 16-bit counter, so a
  // 32-bit access takes two of them.
  EXPECT_EQ(WordWidthFactor(*ed_, "C200", false, true), 1);
  EXPECT_EQ(WordWidthFactor(*ed_, "C199", false, true), 2);
  EXPECT_EQ(WordWidthFactor(*ed_, "D0", false, false), 1);
  // Bit devices are not doubled by the 32-bit form; their width comes from the Kn group instead.
  EXPECT_EQ(WordWidthFactor(*ed_, "M0", false, true), 1);
}

// --- Operand limits -------------------------------------------------------

constexpr int32_t kAll = 0;  // every model of the table

// Use a named model where the limit or its text differs between models, and kAll where the same
// text holds for all that offer the instruction. The order of the rows does not matter, as each
// one is looked up and checked afresh.
struct LimitCase {
  int32_t model;  // kAll: run on KY0, KY1, KY2, KW and R
  const char* line;
  QString refusal;  // "" when the line passes
};

// One text covers every way of breaking the rule, including a wrong number of operands, and a
// later test expects it again through the line check.
const QString kSmov = "SMOV S m1 m2 D n, m1=1~4, m2=1~m1, n=m2~4";
// The line break belongs to the message: a refused overlap shows this heading and, on the next
// line, which block runs into which.
const QString kTpidHead = "TPID s1 s2 s3 s4 s5\r\n";

// Most rows sit on an edge, with the last allowed value beside the first refused one. The limit
// quoted can depend on another operand: on KY1, PLSY K30000 fails on Y0, where 20000 is the top,
// and passes on Y2, where 200000 is. A register in place of a count usually passes, as its value
// is not known, but VRRD, REF and TPID refuse one. These limits are separate from encoding: the
// assembler turns CALLP P255 into words, while CALL P255 is refused here. For TPID, s3 takes 11
// registers per loop, so K10 from D20 ends at D129.
const LimitCase kLimitCases[] = {
    // CALL
    {kModelKW, "CALL P63", "CALL S, S=P0~P62"},
    {kModelKW, "CALL P62", ""},
    {kModelKY1, "CALL P63", ""},
    {kModelKY1, "CALL P255", "CALL S, S=P0~P254"},
    {kModelKW, "CALL P255", "CALL S, S=P0~P62"},
    {kModelR, "CALL P255", "CALL S, S=P0~P254"},
    // FOR
    {kAll, "FOR D0", ""},
    {kAll, "FOR K0", "FOR n, n=1~32767"},
    {kAll, "FOR K32767", ""},
    // SMOV
    {kAll, "SMOV D0 K4 K2 D1 K3", ""},
    {kAll, "SMOV D0 K0 K0 D1 K0", kSmov},
    {kAll, "SMOV D0 K2 K3 D1 K4", kSmov},
    {kAll, "SMOV D0 K4 K2 D1", kSmov},
    {kAll, "SMOV D0 K4 K2 D1 K3 K1", kSmov},
    {kAll, "SMOV D0 K40000 K2 D1 K3", kSmov},
    // BMOV, FMOV
    {kAll, "BMOV D0 D10 K0", "BMOV S D n, n=1~512"},
    {kAll, "BMOV D0 D10 K513", "BMOV S D n, n=1~512"},
    {kAll, "BMOV D0 D10 K512", ""},
    {kAll, "FMOVP K0 D10 K600", "FMOV S D n, n=1~512"},
    {kAll, "DFMOV K0 D10 K600", "FMOV S D n, n=1~512"},
    // ROR, ROL, RCR
    {kAll, "ROR K4M0 K16", ""},
    {kAll, "DROR K4M0 K16", "ROR D n, 32-bit?n=1~32:n=1~16, (32-bit?K8YMS:K4YMS)"},
    {kAll, "DROR K8M0 K32", ""},
    {kAll, "ROL D0 K17", "ROL D n, 32-bit?n=1~32:n=1~16, (32-bit?K8YMS:K4YMS)"},
    {kAll, "RCL D0 K100", ""},
    // SFTR, SFTL
    {kAll, "SFTR X0 M0 K16 K4", ""},
    {kAll, "SFTR X0 M0 K16 K17", "SFTR S D n1 n2, n1=1~1024, n2=1~n1"},
    {kAll, "SFTL X0 M0 K1025 K1", "SFTL S D n1 n2, n1=1~1024, n2=1~n1"},
    // WSFR, WSFL
    {kAll, "WSFR K4X0 K2Y0 K4 K2", "Need same Type!"},
    {kAll, "WSFR K4X0 K4Y0 K4 K2", ""},
    {kAll, "WSFL D0 D10 K600 K2", "WSFL S D n1 n2, n1=1~512, n2=1~n1"},
    {kAll, "WSFR K4X0 D10 K600 K2", "WSFR S D n1 n2, n1=1~512, n2=1~n1"},
    // SFWR, SFRD
    {kAll, "SFWR D0 D1 K1", "SFWR S D n, n=2~512"},
    {kAll, "SFRD D0 D1 K2", ""},
    // ZRST
    {kAll, "ZRST C199 C200", "Need same Type!"},
    {kAll, "ZRST D0 M10", "Need same Type!"},
    {kAll, "ZRST C0 C199", ""},
    // DECO, ENCO
    {kAll, "DECO X0 M0 K8", ""},
    {kAll, "DECO X0 M0 K9", "DECO S D n, D bit? n=1~8 : n=1~4"},
    {kAll, "DECO X0 D0 K5", "DECO S D n, D bit? n=1~8 : n=1~4"},
    {kAll, "ENCO M0 D0 K8", ""},
    {kAll, "ENCO D0 D1 K5", "ENCO S D n, D bit? n=1~8 : n=1~4"},
    // BON, MEAN, ANS
    {kAll, "BON D0 M0 K16", "BON S D n, 16-bit? n=0~15 : n=0~31"},
    {kAll, "DBON D0 M0 K31", ""},
    {kAll, "MEAN D0 D10 K65", "MEAN S D n, n=1~64"},
    {kAll, "MEAN D0 D10 K64", ""},
    {kAll, "ANS T0 K10 S900", ""},
    {kAll, "ANS T200 K10 S900", "ANS S m D, S=T0~T199, m=1~32767, D=S900~S999"},
    {kAll, "ANS T0 K10 S899", "ANS S m D, S=T0~T199, m=1~32767, D=S900~S999"},
    // REF, REFF
    {kModelKW, "REF X10 K16", ""},
    {kModelKW, "REF X10 K24", "REF D n, D=XY?0, n=8~16"},
    {kModelKY0, "REF X10 K64", ""},
    {kModelKY0, "REF X10 K72", "REF D n, D=XY?0, n=8~64"},
    {kModelKY1, "REF X10 K12", "REF D n, D=XY?0, n=8~128"},
    {kModelR, "REF X10 K12", "REF D n, D=XY?0, n=8~512"},
    {kModelR, "REF X11 K8", "REF D n, D=XY?0, n=8~512"},
    {kAll, "REFF K61", "REFF n, n=0~60"},
    {kAll, "REFF K60", ""},
    // MTR
    {kAll, "MTR X0 Y0 M0 K8", ""},
    {kAll, "MTR X1 Y0 M0 K8", "MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8"},
    {kAll, "MTR X0 Y0 M0 K1", "MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8"},
    // DHSCS, DHSCR
    {kAll, "DHSCS K100 C235 I010", ""},
    {kAll, "DHSCS K100 C234 M0", "DHSCS S1 S2 D, S2=C235~C255"},
    {kAll, "DHSCS K100 C235 I015", "DHSCS S1 S2 D, S2=C235~C255, I=010~060"},
    {kAll, "DHSCS K100 C234 I015", "DHSCS S1 S2 D, S2=C235~C255, I=010~060"},
    {kAll, "DHSCR K100 C235 C235", ""},
    {kAll, "DHSCR K100 C235 C236", "DHSCR S1 S2 D, S2=C235~C255, D=S2"},
    {kModelKW, "DHSCS K100 C235 Y20", "DHSCS S1 S2 D, D=Y0~Y17"},
    {kModelKY1, "DHSCS K100 C235 Y20", ""},
    // DHSZ
    {kAll, "DHSZ D0 D2 C235 Y5", ""},
    {kAll, "DHSZ D0 D2 C235 Y6", "DHSZ S1 S2 S D, S=C235~C255, D Yn0~Yn5"},
    {kAll, "DHSZ D0 K10 C235 M9130", ""},
    {kAll, "DHSZ D0 K200 C235 M9132",
     "DHSZ S1 S2 S D, D=M9130 or M9132, S1=D Reg, S2=1~128,S=C235~C255"},
    // SPD
    {kAll, "SPD X5 K100 D0", ""},
    {kAll, "SPD X6 K100 D0", "SPD S1 S2 D, S1=X0~X5"},
    // PLSY
    {kModelKY1, "PLSY K30000 K100 Y0", "PLSY S1 S2 D, S1=1~20000, S2=16-bit?0~32767:0~2147483647, D=Y0~3"},
    {kModelKY1, "PLSY K30000 K100 Y2", ""},
    {kModelKY1, "PLSY K100 K100 Y4", "PLSY S1 S2 D, S1=1~200000, S2=16-bit?0~32767:0~2147483647, D=Y0~3"},
    {kModelKW, "PLSY K100 K100 Y0", ""},
    {kModelKW, "PLSY K100 K100 Y1", "PLSY S1 S2 D, S1=1~7000, S2=16-bit?0~32767:0~2147483647, D=Y0"},
    {kModelKY0, "PLSY K7001 D0 Y0", "PLSY S1 S2 D, S1=1~7000, S2=16-bit?0~32767:0~2147483647, D=Y0~1"},
    {kModelKY0, "DPLSY K100 K100000 Y0", ""},
    {kModelKY0, "PLSY D0 D1 K4Y0", "PLSY S1 S2 D, S1=1~7000, S2=16-bit?0~32767:0~2147483647, D=Y0~1"},
    // PWM
    {kModelKY1, "PWM K100 K200 Y1", ""},
    {kModelKW, "PWM K100 K200 Y1", "PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0"},
    {kModelKY1, "PWM K100 K0 Y1", "PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0~1"},
    // PLSR
    {kModelKY1, "PLSR K5 K200 K100 Y0", "PLSR S1 S2 S3 D, S1=10~20000, S2 >= 110, S3 <= 5000, D=Y0~3"},
    {kModelKY1, "PLSR K100 K200 K100 Y0", ""},
    {kModelKY1, "PLSR K100 K100 K100 Y0", "PLSR S1 S2 S3 D, S1=10~20000, S2 >= 110, S3 <= 5000, D=Y0~3"},
    // SER
    {kAll, "SER D0 D10 D20 K257", "SER S1 S2 D n, 32-bit?n=1~128:n=1~256"},
    {kAll, "DSER D0 D10 D20 K129", "SER S1 S2 D n, 32-bit?n=1~128:n=1~256"},
    {kAll, "SER D0 D10 D20 K256", ""},
    {kAll, "SER D0 D10 D20 D0", ""},
    // ABSD, INCD
    {kAll, "ABSD K4M3 C0 M0 K10", "K4M3 (Component Number is need Boundary 8.)"},
    {kAll, "ABSD K4M0 C300 M0 K100", ""},
    {kAll, "ABSD K8M0 C0 M0 K10", "K8M0 (16-bit, K4)"},
    {kAll, "DABSD K4M0 C0 M0 K10", "K4M0 (32-bit, K8)"},
    {kAll, "DABSD D0 C100 M0 K10", "ABSD S1 S2 D n, S2=32-bit?C200~C255:C0~C199, n=1~64"},
    {kAll, "DABSD D0 C200 M0 K10", ""},
    {kAll, "ABSD D0 C199 M0 K64", ""},
    {kAll, "INCD D0 C199 M0 K10", "INCD S1 S2 D n, S2=C0~C198, n=1~64"},
    {kAll, "INCD D0 C198 M0 K65", "INCD S1 S2 D n, S2=C0~C198, n=1~64"},
    // TTMR, STMR, RAMP, SORT, DSW, SEGL
    {kAll, "TTMR D0 K3", "TTMR D n, n=0~2"},
    {kAll, "STMR T200 K10 M0", "STMR S m D, S=T0~T199, m=1~32767"},
    {kAll, "STMR T0 K10 M0", ""},
    {kAll, "RAMP D0 D1 D2 K0", "RAMP S1 S2 D m, m=1~32767"},
    {kAll, "SORT D0 K33 K2 D100 K1", "SORT m1 m2 D n, m1=1~32, m2=1~6, (n=1~m2)"},
    {kAll, "SORT D0 K32 K6 D100 K9", ""},
    {kAll, "DSW X0 Y0 D0 K3", "DSW S D1 D2 n, n=1~2"},
    {kAll, "SEGL D0 Y0 K8", "SEGL S D n, n=0~7"},
    // FROM, TO
    {kModelKY2, "FROM K9 K0 D0 K1", ""},
    {kModelKY1, "FROM K9 K0 D0 K1", "FROM m1 m2 D n, m1=1~8, m2=0~32767, n=1~32767"},
    {kModelKY0, "TO K5 K0 D0 K1", "TO m1 m2 D n, m1=1~4, m2=0~32767, n=1~32767"},
    {kModelR, "TO K31 K0 D0 K1", ""},
    {kModelR, "TO K1 K-1 D0 K1", "TO m1 m2 D n, m1=1~31, m2=0~32767, n=1~32767"},
    // RS, PRUN
    {kAll, "RS D0 K257 D10 K1", "RS S m D n, m,n=0~256"},
    {kAll, "RS D0 K0 D10 K0", ""},
    {kAll, "PRUN K4X0 K4M0", ""},
    {kAll, "PRUN K4X1 K4M0", "PRUN S D, KnXYMn0"},
    // ASCI, HEX, CCD, VRRD, VRSC
    {kAll, "ASCI D0 D10 K257", "ASCI S D n, K4XYMS, n=1~256"},
    {kAll, "HEX K8M0 D10 K4", "HEX S D n, K4XYMS, n=1~256"},
    {kAll, "CCD D0 D10 K256", ""},
    {kAll, "VRRD K3 D0", "VRRD S D, S=1~2"},
    {kAll, "VRSC K2 D0", ""},
    // DBRD, DBWR
    {kAll, "DBRD K0 K2046 D0", "DBRD m S D, m=0, S=0~"},
    {kModelKY1, "DBRD K0 K1500 D0", ""},
    {kModelR, "DBRD K0 K1500 D0", "DBRD m S D, m=0, S=0~1021"},
    {kAll, "DBRD K1 K0 D0", "DBRD m S D, m=0, S=0~"},
    {kModelKY2, "DBWR K0 D0 K2046", "DBWR m S D, m=0, D=0~2045"},
    // TPID
    {kModelKY1, "TPID D0 D10 D20 D200 K10", ""},
    {kModelKY1, "TPID D0 D5 D20 D200 K10", kTpidHead + "s2 overlaps s1! (D0 ~ D9)"},
    {kModelKY1, "TPID D0 D10 D20 D200 K17", "TPID s1 s2 s3 s4 s5, s5=1~16"},
    {kModelKY1, "TPID D0 D10 D20 D100 K10", kTpidHead + "s4 overlaps s3! (D20 ~ D129)"},
    {kModelKY1, "TPID D20 D0 D25 D200 K10", kTpidHead + "s3 overlaps s1! (D20 ~ D29)"},
    {kModelKY1, "TPID D100 D10 D20 D200 K10", kTpidHead + "s1 overlaps s3! (D20 ~ D129)"},
    {kModelKY1, "TPID D0 D10 D200 D150 K10", kTpidHead + "s4 overlaps s3! (D200 ~ D309)"},
    {kModelKY1, "TPID D0 D10 D100 D5 K10", kTpidHead + "s4 overlaps s1! (D0 ~ D9)"},
    // DVIT, DRVI, DRVA, LIR, LIA, ZRN, PLSV (position control of KY1)
    {kModelKY1, "DVIT K40000 K100 Y0 D0", "DVIT S1 S2 D1 D2, S1=-32768 ~ 32767/16bits, -999999 ~ 999999/32bits"},
    {kModelKY1, "DDVIT K40000 K100 Y0 D0", ""},
    {kModelKY1, "DRVI K100 K5 Y0 D0", "DRVI S1 S2 D1 D2, S2=10 ~ 20000"},
    {kModelKY1, "DRVA K100 K100000 Y2 D0", ""},
    {kModelKY1, "DRVA K100 K100 Y4 D0", "DRVA S1 S2 D1 D2, D1=Y0 ~ Y3"},
    {kModelKY1, "LIR K0 K2", "LIR S D, D=K0~K1"},
    {kModelKY1, "LIA K0 K1", ""},
    {kModelKY1, "ZRN K5 K100 X0 Y0", "ZRN S1 S2 S3 D, S1=10~20000"},
    {kModelKY1, "ZRN K100 K5 X0 Y0", "ZRN S1 S2 S3 D, S2=10 ~ 32767"},
    {kModelKY1, "ZRN K100 K100 X0 Y4", "ZRN S1 S2 S3 D, D=Y0 ~ Y3"},
    {kModelKY1, "ZRN K5 K5 X0 Y4", "ZRN S1 S2 S3 D, S1=10~200000"},
    {kModelKY1, "PLSV K0 Y0 M0", "PLSV S D1 D2, S=-20000~20000, <>0"},
    {kModelKY1, "PLSV K-200000 Y2 M0", ""},
    {kModelKY1, "PLSV K100 Y4 M0", "PLSV S D1 D2, D1=Y0 ~ Y3"},
    // TCMP, GRY, GBIN
    {kAll, "TCMP K24 K0 K0 D0 M0", "TCMP S1 S2 S3 S D, S1=0~23, S2=0~59, S3=0~59"},
    {kAll, "TCMP K23 K59 D0 D0 M0", ""},
    {kModelKY1, "GRY K-1 D0", "GRY S D, S=32-bit?0~2147483647:0~32767"},
    {kModelKY1, "DGRY K-1 D0", "GRY S D, S=32-bit?0~2147483647:0~32767"},
    {kModelKY1, "DGRY K40000 D0", ""},
    {kModelKY1, "GBIN K32768 D0", "GBIN S D, S=32-bit?0~2147483647:0~32767"},
    // No rule
    {kAll, "MOV K1 D0", ""},
    {kAll, "CJ P0", ""},
};

// More of each rule: the other operands, the other branch of each rule and
// the order in which two failing conditions decide the text.
const LimitCase kMoreLimitCases[] = {
    {kAll, "ROR K8M0 K16", "ROR D n, 32-bit?n=1~32:n=1~16, (32-bit?K8YMS:K4YMS)"},
    {kAll, "RCR D0 K0", "RCR D n, 32-bit?n=1~32:n=1~16, (32-bit?K8YMS:K4YMS)"},
    {kAll, "DRCR D0 K32", ""},
    {kAll, "SFTL X0 M0 K1024 K0", "SFTL S D n1 n2, n1=1~1024, n2=1~n1"},
    {kAll, "WSFR K4X0 D10 K4 K2", "Need same Type!"},
    {kAll, "WSFL D0 K4Y0 K4 K2", ""},
    {kAll, "WSFL D0 D10 K4 K5", "WSFL S D n1 n2, n1=1~512, n2=1~n1"},
    {kAll, "SFWR D0 D1 K513", "SFWR S D n, n=2~512"},
    {kAll, "ZRST C200 C255", ""},
    {kAll, "ZRST M0 M100", ""},
    {kAll, "ZRST", "Need same Type!"},
    {kAll, "ENCO X0 D0 K9", "ENCO S D n, D bit? n=1~8 : n=1~4"},
    {kAll, "DECO D0 D1 K4", ""},
    {kAll, "BON D0 M0 K15", ""},
    {kAll, "DBON D0 M0 K32", "BON S D n, 16-bit? n=0~15 : n=0~31"},
    {kAll, "MEAN D0 D10 K0", "MEAN S D n, n=1~64"},
    {kAll, "ANS T0 K0 S900", "ANS S m D, S=T0~T199, m=1~32767, D=S900~S999"},
    {kAll, "ANS D0 K10 S900", "ANS S m D, S=T0~T199, m=1~32767, D=S900~S999"},
    {kAll, "ANS T0 K10 M900", "ANS S m D, S=T0~T199, m=1~32767, D=S900~S999"},
    {kModelKY1, "REF Y10 K8", ""},
    {kModelKY1, "REF M10 K8", "REF D n, D=XY?0, n=8~128"},
    {kModelKY1, "REF X0 D0", "REF D n, D=XY?0, n=8~128"},
    {kAll, "REFF K-1", "REFF n, n=0~60"},
    {kAll, "MTR X0 Y0 D0 K8", "MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8"},
    {kAll, "MTR X0 Y0 M1 K8", "MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8"},
    {kAll, "MTR X0 Y1 M0 K8", "MTR S D1 D2 n, S=X?0, D1=Y?0, n=2~8"},
    {kAll, "MTR X0 Y0 S0 K2", ""},
    {kAll, "DHSCR K100 C235 M0", ""},
    {kAll, "DHSCR K100 C256 C256", "DHSCR S1 S2 D, S2=C235~C255"},
    {kModelKW, "DHSCR K100 C235 Y17", ""},
    {kModelKW, "DHSCR K100 C235 Y20", "DHSCR S1 S2 D, D=Y0~Y17"},
    {kAll, "DHSCS K100 C235 I060", ""},
    {kAll, "DHSCS K100 C235 I070", "DHSCS S1 S2 D, S2=C235~C255, I=010~060"},
    {kAll, "DHSZ K0 K10 C235 M9130", "DHSZ S1 S2 S D, D=M9130 or M9132, S1=D Reg, S2=1~128,S=C235~C255"},
    {kAll, "DHSZ D0 D10 C235 M9130", "DHSZ S1 S2 S D, D=M9130 or M9132, S1=D Reg, S2=1~128,S=C235~C255"},
    {kAll, "DHSZ D0 K10 C234 M9132", "DHSZ S1 S2 S D, D=M9130 or M9132, S1=D Reg, S2=1~128,S=C235~C255"},
    {kAll, "DHSZ D0 D2 C234 Y0", "DHSZ S1 S2 S D, S=C235~C255, D Yn0~Yn5"},
    {kAll, "DHSZ D0 D2 C255 M0", ""},
    {kAll, "DHSZ D0 D2 C235 Y15", ""},
    {kAll, "SPD D0 K100 D0", "SPD S1 S2 D, S1=X0~X5"},
    {kAll, "SPD X0 K100 D0", ""},
    {kModelKY1, "PLSY K100 K40000 Y0", "PLSY S1 S2 D, S1=1~20000, S2=16-bit?0~32767:0~2147483647, D=Y0~3"},
    {kModelKY1, "DPLSY K100 K40000 Y0", ""},
    {kModelKY1, "DPLSY K100 K-1 Y0", "PLSY S1 S2 D, S1=1~20000, S2=16-bit?0~32767:0~2147483647, D=Y0~3"},
    {kModelKY1, "PLSY K0 D0 Y0", "PLSY S1 S2 D, S1=1~20000, S2=16-bit?0~32767:0~2147483647, D=Y0~3"},
    {kModelKY1, "PLSY D0 D1 Y3", ""},
    {kModelR, "PLSY K100 K100 Y1", ""},
    {kModelR, "PLSY K100 K100 Y2", "PLSY S1 S2 D, S1=1~20000, S2=16-bit?0~32767:0~2147483647, D=Y0~1"},
    {kModelKY1, "PWM K-1 K200 Y0", "PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0~1"},
    {kModelKY1, "PWM K100 K200 M0", "PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0~1"},
    {kModelKY1, "PWM D0 D1 Y2", "PWM S1 S2 D, S1=0~32767, S2=1~32767, D=Y0~1"},
    {kModelKW, "PWM D0 D1 Y0", ""},
    {kModelKY1, "PLSR K100 K200 K5001 Y0", "PLSR S1 S2 S3 D, S1=10~20000, S2 >= 110, S3 <= 5000, D=Y0~3"},
    {kModelKY1, "PLSR K100 K200 K5000 Y3", ""},
    {kModelKY1, "PLSR D0 D1 D2 Y4", "PLSR S1 S2 S3 D, S1=10~200000, S2 >= 110, S3 <= 5000, D=Y0~3"},
    {kModelKW, "PLSR K100 K200 K100 Y1", "PLSR S1 S2 S3 D, S1=10~7000, S2 >= 110, S3 <= 5000, D=Y0"},
    {kModelKY0, "PLSR K7001 K200 K100 Y0", "PLSR S1 S2 S3 D, S1=10~7000, S2 >= 110, S3 <= 5000, D=Y0~1"},
    {kAll, "SER D0 D10 D20 K0", "SER S1 S2 D n, 32-bit?n=1~128:n=1~256"},
    {kAll, "DSER D0 D10 D20 K128", ""},
    {kAll, "SER D0 D10 D20 H1000", ""},
    {kAll, "ABSD K4M8 C0 M0 K10", ""},
    {kAll, "DABSD K8M16 C0 M0 K10", ""},
    {kAll, "DABSD K8M4 C0 M0 K10", "K8M4 (Component Number is need Boundary 8.)"},
    {kAll, "ABSD K8M3 C0 M0 K10", "K8M3 (16-bit, K4)"},
    {kAll, "ABSD D0 C0 M0 K65", "ABSD S1 S2 D n, S2=32-bit?C200~C255:C0~C199, n=1~64"},
    {kAll, "ABSD D0 C200 M0 K10", "ABSD S1 S2 D n, S2=32-bit?C200~C255:C0~C199, n=1~64"},
    {kAll, "ABSD D0 D0 M0 K10", "ABSD S1 S2 D n, S2=32-bit?C200~C255:C0~C199, n=1~64"},
    {kAll, "INCD D0 C0 M0 K64", ""},
    {kAll, "INCD K4M1 C199 M0 K10", "K4M1 (Component Number is need Boundary 8.)"},
    {kAll, "TTMR D0 K2", ""},
    {kAll, "TTMR D0 K-1", "TTMR D n, n=0~2"},
    {kAll, "STMR T0 K0 M0", "STMR S m D, S=T0~T199, m=1~32767"},
    {kAll, "STMR D0 K10 M0", "STMR S m D, S=T0~T199, m=1~32767"},
    {kAll, "RAMP D0 D1 D2 K32767", ""},
    {kAll, "SORT D0 K1 K7 D100 K1", "SORT m1 m2 D n, m1=1~32, m2=1~6, (n=1~m2)"},
    {kAll, "SORT D0 K0 K1 D100 K1", "SORT m1 m2 D n, m1=1~32, m2=1~6, (n=1~m2)"},
    {kAll, "DSW X0 Y0 D0 K1", ""},
    {kAll, "DSW X0 Y0 D0 K0", "DSW S D1 D2 n, n=1~2"},
    {kAll, "SEGL D0 Y0 K7", ""},
    {kAll, "SEGL D0 Y0 K-1", "SEGL S D n, n=0~7"},
    {kModelKY1, "TO K1 K0 D0 K0", "TO m1 m2 D n, m1=1~8, m2=0~32767, n=1~32767"},
    {kModelKY1, "DFROM K0 K0 D0 K1", "FROM m1 m2 D n, m1=1~8, m2=0~32767, n=1~32767"},
    {kModelKY2, "TO K16 K32767 D0 K32767", ""},
    {kModelKY2, "TO K17 K0 D0 K1", "TO m1 m2 D n, m1=1~16, m2=0~32767, n=1~32767"},
    {kModelKY0, "FROM K4 K0 D0 K1", ""},
    {kAll, "RS D0 D1 D10 K257", "RS S m D n, m,n=0~256"},
    {kAll, "RS D0 K256 D10 K256", ""},
    {kAll, "RS D0 K-1 D10 K1", "RS S m D n, m,n=0~256"},
    {kAll, "PRUN K4X0 K4M1", "PRUN S D, KnXYMn0"},
    {kAll, "PRUN D0 K4M0", "PRUN S D, KnXYMn0"},
    {kAll, "ASCI K4X0 D10 K256", ""},
    {kAll, "ASCI K2X0 D10 K1", "ASCI S D n, K4XYMS, n=1~256"},
    {kAll, "HEX D0 D10 K0", "HEX S D n, K4XYMS, n=1~256"},
    {kAll, "CCD D0 D10 D2", ""},
    {kAll, "VRSC K0 D0", "VRSC S D, S=1~2"},
    {kAll, "VRRD D0 D0", "VRRD S D, S=1~2"},
    {kAll, "DBRD K0 K0 D0", ""},
    {kAll, "DBRD D0 D1 D0", ""},
    {kAll, "DBWR K0 D0 K0", ""},
    {kAll, "DBWR K1 D0 K0", "DBWR m S D, m=0, D=0~"},
    {kModelR, "DBWR K0 D0 K1021", ""},
    {kModelR, "DBWR K0 D0 K1022", "DBWR m S D, m=0, D=0~1021"},
    {kModelKY1, "TPID D0 D10 D20 D200 K0", "TPID s1 s2 s3 s4 s5, s5=1~16"},
    {kModelKY1, "TPID D0 D10 D20 D200 D8000", "TPID s1 s2 s3 s4 s5, s5=1~16"},
    {kModelKY1, "TPID D0 D1 D2 D13 K1", ""},
    {kModelKY1, "TPID D0 D1 D2 D12 K1", kTpidHead + "s4 overlaps s3! (D2 ~ D12)"},
    {kModelKY1, "DVIT K100 K100 Y4 D0", "DVIT S1 S2 D1 D2, D1=Y0 ~ Y3"},
    {kModelKY1, "DVIT K40000 K5 Y4 D0", "DVIT S1 S2 D1 D2, S1=-32768 ~ 32767/16bits, -999999 ~ 999999/32bits"},
    {kModelKY1, "DVIT K100 K5 Y4 D0", "DVIT S1 S2 D1 D2, S2=10 ~ 200000"},
    {kModelKY1, "DVIT K100 K5 Y0 D0", "DVIT S1 S2 D1 D2, S2=10 ~ 20000"},
    {kModelKY1, "DVIT D0 D1 Y3 D0", ""},
    {kModelKY1, "DDRVI K-1000000 K200000 Y2 D0", ""},
    {kModelKY1, "DRVI K100 K200001 Y2 D0", "DRVI S1 S2 D1 D2, S2=10 ~ 200000"},
    {kModelKY1, "DRVA K100 K100 M0 D0", "DRVA S1 S2 D1 D2, D1=Y0 ~ Y3"},
    {kModelKY1, "LIR K0 K-1", "LIR S D, D=K0~K1"},
    {kModelKY1, "LIA K0 K0", ""},
    {kModelKY1, "ZRN D0 D1 X0 Y3", ""},
    {kModelKY1, "ZRN K200000 K32767 X0 Y2", ""},
    {kModelKY1, "ZRN K100 K100 X0 M0", "ZRN S1 S2 S3 D, D=Y0 ~ Y3"},
    {kModelKY1, "PLSV D0 Y4 M0", "PLSV S D1 D2, D1=Y0 ~ Y3"},
    {kModelKY1, "PLSV K200001 Y2 M0", "PLSV S D1 D2, S=-200000~200000, <>0"},
    {kModelKY1, "PLSV K-20000 Y0 M0", ""},
    {kAll, "TCMP K0 K60 K0 D0 M0", "TCMP S1 S2 S3 S D, S1=0~23, S2=0~59, S3=0~59"},
    {kAll, "TCMP K0 K0 K60 D0 M0", "TCMP S1 S2 S3 S D, S1=0~23, S2=0~59, S3=0~59"},
    {kAll, "TCMP K-1 K0 K0 D0 M0", "TCMP S1 S2 S3 S D, S1=0~23, S2=0~59, S3=0~59"},
    {kAll, "TCMP D0 D1 D2 D0 M0", ""},
    {kModelKY1, "GRY D0 D1", ""},
    {kModelKY1, "GBIN K32767 D0", ""},
    {kModelKY1, "DGBIN K-1 D0", "GBIN S D, S=32-bit?0~2147483647:0~32767"},
    {kAll, "CALL D0", ""},
    {kAll, "FOR K32768", "FOR n, n=1~32767"},
    {kAll, "BMOV D0 D10 D1", ""},
};

// Must hold every model that a table row names. A row for a model left out of this list would
// never run, and no test would fail because of it.
const int32_t kModels[] = {kModelKY0, kModelKY1, kModelKY2, kModelKW, kModelR};

// Used just for the trace text. Any code without a case of its own is called R, so a model added
// to kModels needs a case here as well.
QString ModelName(int32_t code) {
  switch (code) {
    case kModelKY0: return "KY0";
    case kModelKY1: return "KY1";
    case kModelKY2: return "KY2";
    case kModelKW: return "KW";
    default: return "R";
  }
}

// Runs the whole table once per model and takes each row through the same steps: split the line,
// look up the function number, then call the limit check with the number and width found. Calling
// CheckOperandLimits directly keeps the device range and index rules of the full line check out of
// the result, so rows may use operands such as C300 or C256 that are there to test one rule.
void AppCheckTest::ExpectLimits(std::span<const LimitCase> cases) {
  for (int32_t model : kModels) {
    // Comes before the lookups, because which mnemonics are found depends on the model.
    Model(model);
    for (const auto& c : cases) {
      // A row with its own model runs in one pass of the outer loop; a kAll row runs in all five.
      if (c.model != kAll && c.model != model) continue;
      const QStringList tokens = CheckTokens(c.line);
      ed_->assembly.intAsmError = 0;
      const int16_t fn = GetFunctionNumber(*ed_, tokens[0]);
      // A kAll row is skipped without a word where the mnemonic is missing, so it proves nothing
      // about that model. A row that names its model must find the instruction, or the check below
      // fails.
      if (c.model == kAll && fn < 0) continue;  // not offered by this model
      SCOPED_TRACE((ModelName(model) + ": " + c.line).toStdString());
      // Fatal, because a number of -1 has no rule to check. It leaves this function, so the rows
      // and models still to come are not run either.
      ASSERT_GE(fn, 0) << "the model does not offer the instruction";
      // Cleared again after the lookup, so that the value compared below was left by the limit
      // check alone.
      ed_->assembly.intAsmError = 0;
      // A marker: a passing check must leave the text untouched, and a refusal must replace it.
      // Leaving it empty would not show the difference between untouched and cleared.
      ed_->assembly.strAsmError = "left over";
      const bool pass = CheckOperandLimits(*ed_, fn, tokens, ed_->assembler.blnFun32);
      const QStringList shown = Shown();
      if (c.refusal.isEmpty()) {
        EXPECT_TRUE(pass);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(ed_->assembly.strAsmError, "left over");
        EXPECT_EQ(ed_->assembly.intAsmError, 0);
      } else {
        // A refusal whose text ends in "~" names the model's own limit.
        QString expected = c.refusal;
        // The DBRD and DBWR rows for all models end in an open "~" because R stops at 1021 and the
        // others at 2045. The operand in these rows is wrong on every model, for example K2046, so
        // only the number in the text varies.
        if (expected.endsWith(u'~')) expected += model == kModelR ? "1021" : "2045";
        EXPECT_FALSE(pass);
        EXPECT_EQ(shown, QStringList{expected});
        // The refusal is reported twice with the same wording, once as a box and once in
        // strAsmError, and always with code 9.
        EXPECT_EQ(ed_->assembly.strAsmError, expected);
        EXPECT_EQ(ed_->assembly.intAsmError, 9);
      }
    }
  }
}

// Each table has a test of its own, so a fatal check in one does not keep the other from running.
TEST_F(AppCheckTest, OperandLimitsPerModel) { ExpectLimits(kLimitCases); }

TEST_F(AppCheckTest, MoreOperandLimitsPerModel) { ExpectLimits(kMoreLimitCases); }

// KY2 accepts module numbers up to 16, but the check records when one above 8 is used. The flag is
// a side effect of a passing check and not an error: K8 leaves it false, K9 sets it.
TEST_F(AppCheckTest, ModulesAboveEightAreNotedOnKY2) {
  Model(kModelKY2);
  ed_->checks.blnUsesModulesOver8 = false;
  EXPECT_TRUE(Check("FROM K8 K0 D0 K1").pass);
  EXPECT_FALSE(ed_->checks.blnUsesModulesOver8);
  EXPECT_TRUE(Check("FROM K9 K0 D0 K1").pass);
  EXPECT_TRUE(ed_->checks.blnUsesModulesOver8);

  Model(kModelKY1);
  // Still true from the KY2 part, so it must be reset for the last check to mean anything.
  ed_->checks.blnUsesModulesOver8 = false;
  EXPECT_FALSE(Check("FROM K9 K0 D0 K1").pass);
  // On KY1 the limit is 8 and K9 is refused, and a refused line must not set the flag.
  EXPECT_FALSE(ed_->checks.blnUsesModulesOver8);
}

// An SMOV with the wrong operand count shows the SMOV rule, not whatever an
// earlier check left behind.
TEST_F(AppCheckTest, SmovWithWrongOperandCountShowsItsRule) {
  // Text that must not survive the check. SMOV takes five operands and gets four here; unlike MOV
  // K1, which passes the line check with one missing, it is refused with its own rule and code 9.
  ed_->assembly.strAsmError = "a stale message";
  const Outcome o = Check("SMOV D0 K4 K2 D1");
  EXPECT_FALSE(o.pass);
  EXPECT_EQ(o.shown, QStringList{kSmov});
  EXPECT_EQ(ed_->assembly.strAsmError, kSmov);
  EXPECT_EQ(ed_->assembly.intAsmError, 9);
}

// With K10 the first block takes ten registers, D0 to D9, so s2 at D5 falls inside it. Moving s2
// to D10, the first register after the block, is enough to pass.
TEST_F(AppCheckTest, TpidOverlapThroughTheLineCheck) {
  const Outcome o = Check("TPID D0 D5 D20 D200 K10");
  EXPECT_FALSE(o.pass);
  EXPECT_EQ(o.shown, QStringList{"TPID s1 s2 s3 s4 s5\r\ns2 overlaps s1! (D0 ~ D9)"});
  EXPECT_TRUE(Check("TPID D0 D10 D20 D200 K10").pass);
  // A register count makes blocks beyond 16-bit numbers: refused, not wrapped.
  const QStringList tokens = CheckTokens("TPID D0 D10 D20 D200 D8000");
  // Called directly, because the limit check turns this line down for s5 being outside 1 to 16 and
  // its message would hide the overlap result.
  EXPECT_FALSE(CheckTpidOverlap(*ed_, tokens));
}

// The top frequency depends on the output as well as the model: KY1 alone has a faster second
// pair, with 200000 from Y2 on against 20000 for Y0. Code 23 is no known model and gets 20000 on
// both.
TEST_F(AppCheckTest, PulseLimitsPerModel) {
  struct Row {
    int32_t model;
    int32_t f0, f2;
  };
  const Row rows[] = {{kModelR, 20000, 20000},   {kModelKY0, 7000, 7000}, {kModelKW, 7000, 7000},
                      {kModelKY1, 20000, 200000}, {kModelKY2, 7000, 7000}, {23, 20000, 20000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.model);
    // Written straight into the state and not through Model(), which allows a code such as 23 that
    // no real model uses. Both functions below go by this field.
    ed_->model.lngPlcType = r.model;
    EXPECT_EQ(MaxPulseFrequency(*ed_, 0), r.f0);
    EXPECT_EQ(MaxPulseFrequency(*ed_, 2), r.f2);
  }
  ed_->model.lngPlcType = 23;  // unknown codes: Y0 only
  EXPECT_TRUE(IsPulseOutputY(*ed_, "Y0", 0));
  // The caller passes the output number beside the text, here 1 for Y1, and the highest one
  // allowed depends on the model: 0 for an unknown code and 3 on KY1.
  EXPECT_FALSE(IsPulseOutputY(*ed_, "Y1", 1));
  ed_->model.lngPlcType = kModelKY1;
  EXPECT_TRUE(IsPulseOutputY(*ed_, "Y3", 3));
  EXPECT_FALSE(IsPulseOutputY(*ed_, "Y4", 4));
  // The number 0 would be allowed, so this refusal comes from the letter: M0 is no output.
  EXPECT_FALSE(IsPulseOutputY(*ed_, "M0", 0));
}

}  // namespace
