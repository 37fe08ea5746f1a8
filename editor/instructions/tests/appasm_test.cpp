// The application path: forms, operand groups, flags, constants, bit
// groups, index registers, ASC texts and the refusals with their codes.
#include <gtest/gtest.h>

#include "asmfixture.h"
#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/instructions/assembler.h"
#include "editor/core/tests/case_name.h"
#include "editor/core/textids.h"

namespace {

// These tests feed one application instruction line at a time to the assembler and check the
// outcome. Asm() hands back a code, a text and the words, where code 0 means accepted; the step
// count, instruction class, function number and 32-bit flag are read from ed_ afterwards and
// belong to the latest line. Message boxes land in boxes_, so a check can tell a refusal that is
// only returned from one that is also shown. Model() switches the PLC model before lines whose
// acceptance depends on it. Two tests skip Asm() and call the device check and the mnemonic lookup
// directly.
class AppAsm : public AsmTest {};

// MOV shows the layout: its number 12 is the low byte 0C, under F2, F3, F6 or FA for the plain,
// 32-bit, pulse and 32-bit pulse forms. In MOV K10 D100, 0200 flags an operand with another one
// after it, 000A is 10, and 0010 08C8 is D100 at 0800 + 2 x 100. A 32-bit operand takes two words,
// high half first, so 100000 is 0001 86A0. D numbers from 9000 count from 0200 (D9180 is 0368),
// and counters from C200 take four per number from 0600 (C235 is 068C).
TEST_F(AppAsm, GoldenWords) {
  struct Row {
    const char* line;
    // Compared as one exact string, so digits, case and spacing all count. ASC rows hold the text
    // two characters to a word, filled up to eight with blanks: AB gives 4142 and then 2020 three
    // times, and AbC keeps its lower-case b as 4162 4320.
    const char* words;
  } rows[] = {
      {"MOV K10 D100", "F20C 0200 000A 0010 08C8"},
      {"DMOV K100000 D0", "F30C 0300 0001 86A0 0110 0000 0800"},
      {"MOVP K10 D100", "F60C 0200 000A 0010 08C8"},
      {"DMOVP K-1 D0", "FA0C 0300 FFFF FFFF 0110 0000 0800"},
      {"MOV K10 D100V1", "F20C 0200 000A 4410 08C8"},
      {"MOV K-1 D100Z7", "F20C 0200 FFFF 3C10 08C8"},
      {"MOV H1F D0", "F20C 0280 001F 0010 0800"},
      {"MOV HFFFF D0", "F20C 0280 FFFF 0010 0800"},
      {"DMOV HFFFFFFFF D0", "F30C 0380 FFFF FFFF 0110 0000 0800"},
      {"MOV K4M100 D0", "F20C 022B 0464 0010 0800"},
      {"MOV K4M100V1 D0", "F20C 462B 0464 0010 0800"},
      {"MOV K2X10 K1Y7", "F20C 0229 0008 0028 0207"},
      {"DMOV K8M0 D10", "F30C 032F 0000 0400 0110 0000 0814"},
      {"MOV T5 C199", "F20C 0210 000A 0010 058E"},
      {"DMOV C200 D9000", "F30C 0310 0000 0600 0110 0000 0200"},
      {"MOV V1 Z7", "F20C 0210 036E 0010 0384"},
      {"MOV D9180 D9181", "F20C 0210 0368 0010 036A"},
      {"CMP K1 D0 M9000", "F20A 0200 0001 0210 0800 0020 1F00"},
      {"CMP K1 D0 Y17", "F20A 0200 0001 0210 0800 0020 020F"},
      {"ZRST S0 S999", "F228 0220 1800 0020 1BE7"},
      {"CJ P10", "F200 0020 200A"},
      {"CALLP P255", "F601 0020 20FF"},
      {"DHSCS K100 C235 I010", "F335 0300 0000 0064 0310 0000 068C 0120 0000 3001"},
      {"INC D0", "F218 0010 0800"},
      {"FEND", "FF06"},
      {"END", "FFFF"},
      {"RET", "FFFD"},
      {"MCR N2", "FFFE DD02"},
      {"SRET", "F002"},
      {"WDTP", "F407"},
      {"ASC ABCDEFGH D0", "F24C 0200 4142 0200 4344 0200 4546 0200 4748 0010 0800"},
      {"ASC AB D0", "F24C 0200 4142 0200 2020 0200 2020 0200 2020 0010 0800"},
      {"ASC AbC D10", "F24C 0200 4162 0200 4320 0200 2020 0200 2020 0010 0814"},
      {"LD= K1 D0", "F2E0 0200 0001 0010 0800"},
      {"DOR>= D0 K70000", "F3F6 0310 0000 0800 0100 0001 1170"},
      // Operand parts each way they combine: bit groups with an index,
      // constants of both widths, pointers, counters of both sizes, the
      // nesting level.
      {"MOV K4M100Z2 D0", "F20C 2A2B 0464 0010 0800"},
      {"MOV K1X17 D0V7", "F20C 0228 000F 5C10 0800"},
      {"MOV D0Z7 D1V0", "F20C 3E10 0800 4010 0802"},
      {"DMOV H1FFFFF D0", "F30C 0380 001F FFFF 0110 0000 0800"},
      {"DMOV K4M100 D0", "F30C 032B 0000 0464 0110 0000 0800"},
      {"DMOVP K8S8 D10Z1", "FA0C 032F 0000 1808 2510 0000 0814"},
      {"DMOV K-2147483648 D0", "F30C 0300 8000 0000 0110 0000 0800"},
      {"CALL P62", "F201 0020 203E"},
      {"DHSCR K100 C235 C235", "F336 0300 0000 0064 0310 0000 068C 0110 0000 068C"},
      {"DHSCS K100 C255 I060", "F335 0300 0000 0064 0310 0000 06DC 0120 0000 3006"},
      {"MCR N7", "FFFE DD07"},
      {"ADD D0 D1 D2", "F214 0210 0800 0210 0802 0010 0804"},
      {"DADD C200 C255 D8190", "F314 0310 0000 0600 0310 0000 06DC 0110 0000 47FC"},
      {"INC D9000", "F218 0010 0200"},
      {"MOV H0 T255", "F20C 0280 0000 0010 01FE"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    EXPECT_EQ(res.code, 0) << res.text.toStdString();
    EXPECT_EQ(WordsText(res.words), QString::fromLatin1(r.words));
  }
  // Stands after the loop, so a failure here names no row: each SCOPED_TRACE ends with its
  // iteration.
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The step count equals the number of words: one for the instruction plus two per 16-bit or three
// per 32-bit operand. ADDP D0 D1 D2 gives 1 + 3 x 2 = 7 and DADDP gives 1 + 3 x 3 = 10, while ASC
// counts four text operands and the target, 1 + 5 x 2 = 11. The function number is shared by all
// forms, so ADDP and DADDP are both 20 and differ in class and 32-bit flag.
TEST_F(AppAsm, StepsAndClasses) {
  struct Row {
    const char* line;
    int steps;
    const char* cls;
    int fn;
    bool fun32;
  } rows[] = {
      {"MOV K10 D100", 5, "WFUN", 12, false},   {"DMOV K100000 D0", 7, "DFUN", 12, true},
      {"ADDP D0 D1 D2", 7, "PFUN", 20, false},  {"DADDP D0 D2 D4", 10, "DPFUN", 20, true},
      {"FEND", 1, "MFUN", 6, false},            {"MCR N0", 2, "MFUN", 254, false},
      {"ASC AB D0", 11, "WFUN", 76, false},     {"DEC D0", 3, "WFUN", 25, false},
      {"DI", 1, "WFUN", 5, false},              {"DECO X0 Y0 K3", 7, "WFUN", 41, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    // A fatal check, because the four values below come from ed_ and would say nothing about a
    // line that was refused. It also ends the test, so later rows do not run.
    ASSERT_EQ(Asm(QString::fromLatin1(r.line)).code, 0);
    EXPECT_EQ(ed_->assembler.intInstSteps, r.steps);
    EXPECT_EQ(ed_->assembly.strFunClass, r.cls);
    EXPECT_EQ(ed_->assembler.intFunNo, r.fn);
    EXPECT_EQ(ed_->assembler.blnFun32, r.fun32);
  }
}

// Rows with code 0 are the accepted neighbours of refused ones: PID refuses an index on its third
// operand with 278, while TRD takes D0V1. A count mismatch names the found number before the
// needed one, so MOV K10 gives (1 <> 2). The bit group limit depends on the width: K5M100 in MOV
// gets 222, as a 16-bit value holds at most K4, whereas K0 and K9 get 220 because they fit neither
// width. One device code serves many instructions: K as a target gives 273 for both MOV and ASC.
TEST_F(AppAsm, Refusals) {
  struct Row {
    const char* line;
    int code;
    QString text;
  } rows[] = {
      {"XYZ K1", 1, T(kTextErrorAppliedInstructionMnemonic)},
      {"ECMP D0 D2 M0", 1, T(kTextErrorAppliedInstructionMnemonic)},  // only written DECMP
      {"MOV K10", 2, T(kTextFunctionParametersDiffer) + " (1 <> 2)"},
      {"ADD D0 D1", 2, T(kTextFunctionParametersDiffer) + " (2 <> 3)"},
      {"FEND K1", 2, T(kTextFunctionParametersDiffer) + " (1 <> 0)"},
      {"MOV K5M100 D0", 222, T(kTextLegalDigitsKn4)},
      {"MOV K9M100 D0", 220, T(kTextLegalDigitsKn8)},
      {"DMOV K9M100 D0", 220, T(kTextLegalDigitsKn8)},
      {"MOV K0M100 D0", 220, T(kTextLegalDigitsKn8)},
      {"MOV D100V8 D0", 221, T(kTextLegalIndexRegister)},
      {"MOV K40000 D0", 252, T(kTextLegalK16)},
      {"MOV K-32769 D0", 252, T(kTextLegalK16)},
      {"MOV H10000 D0", 253, T(kTextLegalH16)},
      {"MOV H80000000 D0", 253, T(kTextLegalH16)},  // bit 31 set: negative, no 16-bit value
      {"MOV K1 K2", 273, T(kTextKUsedParameter)},
      {"MOV K1 H2", 274, T(kTextHUsedParameter)},
      {"MOV K1 X0", 264, T(kTextXUsedParameter)},
      {"MOV K1 Y0", 265, T(kTextYUsedParameter)},
      {"MOV K1 M0", 266, T(kTextMUsedParameter)},
      {"MOV K1 S0", 267, T(kTextSUsedParameter)},
      {"INC K1X0", 260, T(kTextKnXUsedParameter)},
      {"CJ D0", 270, T(kTextDUsedParameter)},
      {"CJ T0", 268, T(kTextTUsedParameter)},
      {"CJ C0", 269, T(kTextCUsedParameter)},
      {"INC V0 ", 0, ""},
      {"TRD V0", 271, T(kTextVUsedParameter)},
      {"TRD Z0", 272, T(kTextZUsedParameter)},
      {"MOV P1 D0", 275, T(kTextPUsedParameter)},
      {"MOV N1 D0", 276, T(kTextNUsedParameter)},
      {"MOV I10 D0", 277, T(kTextIUsedParameter)},
      {"ZRST K1Y0 Y7", 261, T(kTextKnYUsedParameter)},
      {"ZRST K1M0 M7", 262, T(kTextKnMUsedParameter)},
      {"ZRST K1S0 S7", 263, T(kTextKnSUsedParameter)},
      {"DMUL D0 D2 Z0", 280, T(kTextMulDiv32NoZ)},
      {"MOV K1 D0V1", 0, ""},
      {"TRD D0V1", 0, ""},
      {"MOV K1 D0V1 ", 0, ""},
      {"SWAP D0V1", 0, ""},
      {"ZRST Y0V1 Y7", 0, ""},
      {"PID D0 D1 D2V1 D3", 278, T(kTextIndexRegisterVZ)},
      {"MOV Q1 D0", 279, T(kTextUndefinedComponentUsedParameter)},
      {"MOV -1 D0", 279, T(kTextUndefinedComponentUsedParameter)},
      {"MOV K1 D", 281, T(kTextUseCharacterComponentNumber)},
      {"MOV K4MV1 D0", -1, "K4MV1 is wrong!"},
      {"MOV K1 DV1", -1, T(kTextMustBeComponentNumber)},
      {"ASC ABCDEFGHI D0", 2049, T(kTextAscOver8)},
      {"ASC ABC K1", 273, T(kTextKUsedParameter)},
      {"ASC ABC", 2, T(kTextFunctionParametersDiffer) + " (1 <> 2)"},
      {"DHSCS K100 C235 I100", 277, T(kTextIUsedParameter)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    EXPECT_EQ(res.code, r.code);
    // Accepted rows expect an empty text, so a message attached to code 0 fails as well.
    EXPECT_EQ(res.text, r.text);
  }
}

// Numbers outside the model's range take another path than the coded refusals: the message goes to
// a box and the result carries only -1. D9999 lies above D9255, and D300 falls into the gap that
// KW has between D255 and D9000.
TEST_F(AppAsm, RangeChecksShowTheirOwnBox) {
  // The operand checks of the model show their message and leave -1.
  const AsmResult r = Asm("MOV K1 D9999");
  EXPECT_EQ(r.code, -1);
  // Fatal, since the next line reads the first box and would index an empty list if none was
  // shown.
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "D : 0..8191, 9000..9255");
  Model(kModelKW);
  // Emptied so that the size check below counts just the box of the next line, not the one for
  // D9999.
  boxes_.boxes.clear();
  EXPECT_EQ(Asm("MOV K1 D300").code, -1);
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "D : 0..255, 9000..9255");
  // 32-bit constants follow the 32-bit context of the instruction.
  boxes_.boxes.clear();
  // 40000 is above 32767, so MOV refuses it with 252; DMOV reads the same text as a 32-bit value
  // and takes it.
  EXPECT_EQ(Asm("DMOV K40000 D0").code, 0);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// The box and the refusal are two separate outcomes. The box comes from the digit count; code 253
// comes from the value read, 12345678, which does not fit into 16 bits.
TEST_F(AppAsm, AHexConstantOfMoreThanEightDigitsIsSaidAndReadAsItsFirstEight) {
  // Nine digits: the box names the text, the first eight are read (and
  // refused as no 16-bit value).
  const AsmResult over = Asm("MOV H123456789 D0");
  EXPECT_EQ(over.code, 253);
  EXPECT_EQ(over.text, T(kTextLegalH16));
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, "Over 8 digits! (&H123456789)");
  // Eight digits or fewer say nothing.
  boxes_.boxes.clear();
  EXPECT_EQ(Asm("MOV HFFFF D0").code, 0);
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Hex constants across the 16-bit boundary, plain and with an index
// register, in a 16-bit and a 32-bit instruction: the 16-bit forms take H0 to
// HFFFF whatever follows the digits, the 32-bit forms every value, four
// digits or fewer as a 16-bit value widened with its sign (H8000 is
// FFFF8000, H00008000 is 00008000). The flag word adds 0080 for H, 0100 for
// 32 bits, 0200 for the operand that follows and 2000 + 3 x 0400 for Z3
// (4000 + 0400 for V1).
TEST_F(AppAsm, HexConstantsWithAndWithoutAnIndexRegister) {
  struct Row {
    const char* line;
    const char* words;  // nullptr: refused with 253
  } rows[] = {
      {"MOV H0 D0", "F20C 0280 0000 0010 0800"},
      {"MOV H0Z3 D0", "F20C 2E80 0000 0010 0800"},
      {"MOV H7FFF D0", "F20C 0280 7FFF 0010 0800"},
      {"MOV H7FFFZ3 D0", "F20C 2E80 7FFF 0010 0800"},
      {"MOV H8000 D0", "F20C 0280 8000 0010 0800"},
      {"MOV H8000Z3 D0", "F20C 2E80 8000 0010 0800"},
      {"MOV HFFFF D0", "F20C 0280 FFFF 0010 0800"},
      {"MOV HFFFFZ3 D0", "F20C 2E80 FFFF 0010 0800"},
      {"MOV H10000 D0", nullptr},
      {"MOV H10000Z3 D0", nullptr},
      {"DMOV H0 D0", "F30C 0380 0000 0000 0110 0000 0800"},
      {"DMOV H0Z3 D0", "F30C 2F80 0000 0000 0110 0000 0800"},
      {"DMOV H7FFF D0", "F30C 0380 0000 7FFF 0110 0000 0800"},
      {"DMOV H7FFFZ3 D0", "F30C 2F80 0000 7FFF 0110 0000 0800"},
      {"DMOV H8000 D0", "F30C 0380 FFFF 8000 0110 0000 0800"},
      {"DMOV H8000Z3 D0", "F30C 2F80 FFFF 8000 0110 0000 0800"},
      {"DMOV HFFFF D0", "F30C 0380 FFFF FFFF 0110 0000 0800"},
      {"DMOV HFFFFZ3 D0", "F30C 2F80 FFFF FFFF 0110 0000 0800"},
      {"DMOV H00008000Z3 D0", "F30C 2F80 0000 8000 0110 0000 0800"},
      {"DMOV H0000FFFF D0", "F30C 0380 0000 FFFF 0110 0000 0800"},
      {"DMOV H10000 D0", "F30C 0380 0001 0000 0110 0000 0800"},
      {"DMOV H10000Z3 D0", "F30C 2F80 0001 0000 0110 0000 0800"},
      // The lines of the report, an index register of each kind.
      {"CMP HFFFFV1 D0 M0", "F20A 4680 FFFF 0210 0800 0020 0400"},
      {"ADD HA32FZ0 D0 D1", "F214 2280 A32F 0210 0800 0010 0802"},
      {"MOVP H8000V7 D0", "F60C 5E80 8000 0010 0800"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    // A null word list picks the refusal branch. Just the two MOV H10000 rows use it, one past
    // HFFFF, with and without Z3, to show that the index does not change the limit.
    if (r.words) {
      EXPECT_EQ(res.code, 0) << res.text.toStdString();
      EXPECT_EQ(WordsText(res.words), QString::fromLatin1(r.words));
    } else {
      EXPECT_EQ(res.code, 253);
      EXPECT_EQ(res.text, T(kTextLegalH16));
    }
  }
  // Covers the refused rows too: code 253 is returned in the result without a box.
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// Code 1 is the answer for an unknown mnemonic, so a form the model does not offer looks the same
// as a misspelt one. The lookup goes by form and not by function: KW refuses SEGDP but takes SEGD.
// Neither model is a subset of the other here, as KW takes LD= where R refuses it.
TEST_F(AppAsm, FormsPerModel) {
  Model(kModelKW);
  for (const char* line : {"NEG D0", "SQR D0 D1", "SEGDP D0 Y0", "FLT D0 D2"})
    EXPECT_EQ(Asm(QString::fromLatin1(line)).code, 1) << line;
  EXPECT_EQ(Asm("SEGD D0 K1Y0").code, 0);
  EXPECT_EQ(Asm("LD= K1 D0").code, 0);
  Model(kModelR);
  for (const char* line : {"PLSR K1 K2 K3 Y0", "LD= K1 D0", "DEFLT D0 D2"})
    EXPECT_EQ(Asm(QString::fromLatin1(line)).code, 1) << line;
  EXPECT_EQ(Asm("SWAP D0").code, 0);
}

TEST_F(AppAsm, DeviceCheckForOperandKind) {
  // Seeded with a non-zero code to prove that an accepted device resets the error to 0, not merely
  // leaves it alone.
  ed_->assembly.intAsmError = 5;
  EXPECT_TRUE(CheckDeviceForOperandKind(*ed_, QChar('D'), 1));
  EXPECT_EQ(ed_->assembly.intAsmError, 0);
  EXPECT_FALSE(CheckDeviceForOperandKind(*ed_, QChar('X'), 1));
  EXPECT_EQ(ed_->assembly.intAsmError, 264);
  EXPECT_EQ(ed_->assembly.strAsmError, T(kTextXUsedParameter));
  EXPECT_TRUE(CheckDeviceForOperandKind(*ed_, QChar('Q'), 1));  // unknown letters pass
  // A lower-case k gets 273, the same code as K, so the caller need not convert the letter first.
  EXPECT_FALSE(CheckDeviceForOperandKind(*ed_, QChar('k'), 59));
  EXPECT_EQ(ed_->assembly.intAsmError, 273);
  EXPECT_FALSE(CheckDeviceForOperandKind(*ed_, QChar('D'), 0));  // kind 0 accepts nothing
  // A kind number such as 9999 refuses even D, which kind 1 accepts, so an unexpected kind ends in
  // a refusal and not in a pass.
  EXPECT_FALSE(CheckDeviceForOperandKind(*ed_, QChar('D'), 9999));
}

// A leading D marks the 32-bit form only when the rest is the instruction: DDEC is D + DEC, but
// taking the D off DEC, DECO, DI or DSW would lose the right function. The same holds at the end,
// where DECOP is the pulse form of DECO and keeps its number 41.
TEST_F(AppAsm, LookupOrder) {
  // DI, DEC, DECO and DSW are 16-bit forms; DDEC is the 32-bit DEC.
  struct Row {
    const char* name;
    int fn;
    const char* cls;
  } rows[] = {{"DI", 5, "WFUN"}, {"DEC", 25, "WFUN"}, {"DECO", 41, "WFUN"}, {"DSW", 72, "WFUN"},
              {"DDEC", 25, "DFUN"}, {"DECOP", 41, "PFUN"}, {"MCR", 254, "MFUN"}};
  for (const Row& r : rows) {
    // Cleared for each row, so that an error left by an earlier lookup cannot be taken for this
    // one's.
    ed_->assembly.intAsmError = 0;
    LookupAppMnemonic(*ed_, QString::fromLatin1(r.name));
    EXPECT_EQ(ed_->assembly.intAsmError, 0) << r.name;
    EXPECT_EQ(ed_->assembler.intFunNo, r.fn) << r.name;
    EXPECT_EQ(ed_->assembly.strFunClass, r.cls) << r.name;
  }
  ed_->assembly.intAsmError = 0;
  LookupAppMnemonic(*ed_, QString());
  EXPECT_EQ(ed_->assembly.intAsmError, 1);
}

}  // namespace
