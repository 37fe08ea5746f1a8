// The basic path: words of basic instructions and labels, operand numbers
// with their range checks, and the result codes and messages.
#include <gtest/gtest.h>

#include "asmfixture.h"
#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/instructions/assembler.h"
#include "editor/core/tests/case_name.h"
#include "editor/core/textids.h"

namespace {

// Checks what the assembler makes of single basic instructions, labels and device numbers. Tables
// of source lines go through Asm or WordsOf, and the resulting words, or the error code with its
// message, are compared with fixed values. Accepted numbers depend on the model, so some tests
// switch it with Model before assembling; the others run on the KY1 set by the fixture. Where a
// refusal may show a message box, the recorded boxes are checked as well, because an empty message
// text alone does not tell the two ways of reporting apart.
class BasicAsm : public AsmTest {};

TEST_F(BasicAsm, GoldenWords) {
  // KY1: X and Y up to 177 octal, M to 5119, S to 999, T and C to 255.
  ed_->model.blnSpecialDWritable[10] = true;  // D9010 may be written here
  // A device word adds the number to a base: X17 is octal, so 15 or 000F, and OUT M5119 is C400 +
  // 13FF = D7FF. Registers count by two: D10 gives 0800 + 2*10 = 0814, the special D9010 gives
  // 0200 + 2*10 = 0214. Settings of C200 and above take two words, high word first: K100000 is
  // 0001 86A0. Interrupt labels below I600 keep their decimal digits as hex digits (I501 gives
  // 0501); from I6xx the last two digits are binary, so I610 gives 060A. Index suffixes such as V1
  // and Z3 leave no trace in these words.
  struct Row {
    const char* line;
    const char* words;
  } rows[] = {
      {"LD X10", "0008"},           {"LD X17", "000F"},           {"LD X", "0000"},
      {"ANI Y7", "6207"},           {"OR M100", "8464"},          {"LD M9000", "1F00"},
      {"LDI S5", "3805"},           {"AND T3", "5C03"},           {"ORI C7", "BD07"},
      {"ORF C5", "E400 BD05"},      {"LDP X0", "E400 0000"},      {"ANDF M1", "E400 6401"},
      {"OUT Y17", "C20F"},          {"OUT M0", "C400"},           {"OUT M5119", "D7FF"},
      {"OUT T5 K100", "E605 0064"}, {"OUT T5 D10", "E705 0814"},  {"out t0 k10", "E600 000A"},
      {"OUT T0 K0", "E600 0000"},   {"OUT T0 H7FFF", "E600 7FFF"}, {"OUT T0 H1FZ3", "E600 001F"},
      {"OUT C199 K32767", "ECC7 7FFF"}, {"OUT C5 D0", "ED05 0800"},
      {"OUT C200 K100000", "EEC8 0001 86A0"}, {"OUT C200 K-100000", "EEC8 FFFE 7960"},
      {"OUT C200 K-1", "EEC8 FFFF FFFF"}, {"OUT C255 H7FFFFFFF", "EEFF 7FFF FFFF"},
      {"OUT C200 D8190", "EFC8 47FC"},
      {"OUT S10", "FD00 180A"},     {"OUT M9010", "FD02 1F0A"},
      {"SET M10", "DE00 C40A"},     {"SET Y0", "DE00 C200"},      {"SET S999", "FD03 1BE7"},
      {"SET M9010", "FD05 1F0A"},   {"RST Y1", "DF00 C201"},      {"RST S1", "FD06 1801"},
      {"RST M9010", "FD08 1F0A"},   {"PLS M0", "E000 C400"},      {"PLF Y7", "E200 C207"},
      {"RST T5", "FD09 000A"},      {"RST C200", "FD0B 0600"},    {"RST C199", "FD0A 058E"},
      {"RST D10", "FD0C 0814"},     {"RST D10V1", "FD0C 0814"},   {"RST D9010", "FD0C 0214"},
      {"RST V1", "FD0C 036E"},      {"RST Z1", "FD0C 036C"},
      {"P10", "FD0D 000A"},         {"P0", "FD0D 0000"},          {"P255", "FD0D 00FF"},
      {"I001", "FD0E 0001"},        {"I1", "FD0E 0001"},          {"I0", "FD0E 0000"},
      {"I501", "FD0E 0501"},        {"I610", "FD0E 060A"},        {"I799", "FD0E 0763"},
      {"I10", "FD0E 0010"},         {"I060", "FD0E 0060"},
      {"MC N3", "FD0F 0003"},       {"STL S5", "E805"},           {"STL S999", "EBE7"},
      {"ANB", "D800"}, {"ORB", "D900"}, {"MPS", "DA00"}, {"MRD", "DB00"}, {"MPP", "DC00"}, {"NOP", "DD00"},
      {"INV", "E500"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    EXPECT_EQ(res.code, 0) << res.text.toStdString();
    EXPECT_EQ(WordsText(res.words), QString::fromLatin1(r.words));
    // Labels and the forms with an extra word must also be classed as basic instructions, not only
    // the plain one-word ones.
    EXPECT_EQ(ed_->assembly.strFunClass, "BI");
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(BasicAsm, ErrorCodesAndMessages) {
  const QString iLines = T(kInterruptRangeText) + "\r\nI00x~I50x : " + T(kTextRisingFallingEdge) + "\r\nI6xx~I8xx : xx= 01~99 mS\r\nI010~I060";
  // The code alone does not tell the cause: 128 stands for a wrong digit (X8), a missing number
  // (P) and a number out of range (T256), so the text is compared too. In this table the codes 16
  // and 32, for a device the instruction does not take, come with an empty text, and -1 marks a
  // read-only special device.
  struct Row {
    const char* line;
    int code;
    QString text;
  } rows[] = {
      {"OUT X0", 2, T(kTextFunctionParametersDiffer)},
      {"OUT", 2, T(kTextFunctionParametersDiffer)},
      {"LD X0 X1", 2, T(kTextFunctionParametersDiffer)},
      {"ANB X0", 2, T(kTextFunctionParametersDiffer)},
      {"P10 X1", 2, T(kTextFunctionParametersDiffer)},
      {"OUT L0", 32, ""},
      {"OUT F0", 32, ""},
      {"LD Q0", 32, ""},
      {"SET T0", 16, ""},
      {"LD D0", 16, ""},
      {"STL M0", 16, ""},
      {"MC K1", 16, ""},
      {"OUT T0 X5", 32, ""},
      {"SET T0 K1", 2, T(kTextFunctionParametersDiffer)},
      {"OUT T0 K-5", 17, T(kTextLegalKTimerCounter)},
      {"OUT T0 K40000", 17, T(kTextLegalKTimerCounter)},
      {"OUT C199 K32768", 17, T(kTextLegalKTimerCounter)},
      {"OUT T0 K1-2", 64, T(kTextUsingWrongNumberSystem)},
      {"P", 128, T(kTextNumberTooBig)},
      {"I", 128, T(kTextNumberTooBig)},
      {"LD X8", 128, T(kTextUsingWrongNumberSystem)},
      {"LD X123456789", 192, T(kTextUsingWrongNumberSystem)},
      {"OUT T0 H1G", 128, T(kTextUsingWrongNumberSystem)},
      {"LD M1A", 64, T(kTextUsingWrongNumberSystem)},
      {"LD M", 128, T(kTextNumberTooBig)},
      {"LD M123456789012345", 128, T(kTextNumberTooBig)},
      {"LD X200", 256, T(kInputRangeText) + " (X0~X177)"},
      {"OUT Y200", 256, T(kInputRangeText) + " (Y0~Y177)"},
      {"LD M6000", 64, T(kTextErrorComponentNumberM) + " (M0~M5119)"},
      {"LD M9256", 64, T(kTextErrorComponentNumberSm) + " (M9000~M9255)"},
      {"SET S-1", 128, T(kTextErrorComponentNumberS) + " (S0~S999)"},
      {"SET S1000", 128, T(kTextErrorComponentNumberS) + " (S0~S999)"},
      {"LD T99999999999", 256, T(kPointerRangeText) + " (T0~T255)"},
      {"LD T256", 128, T(kPointerRangeText) + " (T0~T255)"},
      {"LD C256", 128, T(kPointerRangeText)},
      {"P256", 128, T(kPointerRangeText) + " (P0~P255)"},
      {"MC N8", 128, T(kTextErrorComponentNumberN) + " (N0~N7)"},
      {"RST D8192", 64, T(kTextErrorComponentNumberD) + " (D0~D8191, D9000~D9255)"},
      {"RST D9256", 64, T(kTextErrorComponentNumberD)},
      {"RST V8", 128, T(kTextErrorComponentNumberV) + " (V0~7)"},
      {"RST Z8", 128, T(kTextErrorComponentNumberV) + " (Z0~7)"},
      {"OUT C200 K3000000000", 256, T(kTextErrorComponentNumberK)},
      {"OUT C200 H80000000", 256, T(kTextErrorComponentNumberH)},
      {"I2", 128, iLines},
      {"I600", 128, iLines},
      {"I700", 128, iLines},
      {"I900", 128, iLines},
      {"I3", 128, iLines},
      {"RST M9000", -1, "M9000" + T(kTextReadOnly)},
      {"SET M9020", -1, "M9020" + T(kTextReadOnly)},
      {"RST D9001", -1, "D9001" + T(kTextReadOnly)},
      // The read-only check comes before the refusal of a pulse of a special relay.
      {"PLS M9000", -1, "M9000" + T(kTextReadOnly)},
      {"PLF M9255", -1, "M9255" + T(kTextReadOnly)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    EXPECT_EQ(res.code, r.code);
    EXPECT_EQ(res.text, r.text);
  }
  // These errors are handed back through the assembly state only; a box here would mean the user
  // is told in a second way.
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

TEST_F(BasicAsm, KwRanges) {
  Model(kModelKW);
  // Counters on this model have a gap: C0 to C31 and C235 to C254 exist, so C40 and C100 fall
  // between the two ranges and C255 lies just past the second. The other rows mostly take the
  // first number beyond the range, such as X100 after X77.
  struct Row {
    const char* line;
    int code;
    QString text;
  } rows[] = {
      {"LD C40", 128, T(kPointerRangeText) + " (C0~C31, C235~C254)"},
      {"LD C100", 128, T(kPointerRangeText) + " (C0~C31, C235~C254)"},
      {"LD C255", 128, T(kPointerRangeText) + " (C0~C31, C235~C254)"},
      {"RST D300", 64, T(kTextErrorComponentNumberD) + " (D0~D255, D9000~D9255)"},
      {"RST D10000", 64, T(kTextErrorComponentNumberD) + " (D0~D255, D9000~D9255)"},
      {"LD X100", 256, T(kInputRangeText) + " (X0~X77)"},
      {"LD M512", 64, T(kTextErrorComponentNumberM) + " (M0~M511)"},
      {"LD T64", 128, T(kPointerRangeText) + " (T0~T63)"},
      {"P64", 128, T(kPointerRangeText) + " (P0~P63)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const AsmResult res = Asm(QString::fromLatin1(r.line));
    EXPECT_EQ(res.code, r.code);
    EXPECT_EQ(res.text, r.text);
  }
  // Counters beyond the gap keep their own number instead of following on from C31: C240 is 1D00 +
  // F0 = 1DF0. C235 is a 32-bit counter, so even K10 needs two setting words.
  EXPECT_EQ(WordsOf("LD C240"), "1DF0");
  EXPECT_EQ(WordsOf("RST D9255"), "FD0C 03FE");
  EXPECT_EQ(WordsOf("OUT C235 K10"), "EEEB 0000 000A");
}

TEST_F(BasicAsm, OtherModelsReadTheirRanges) {
  Model(kModelKY0);
  EXPECT_EQ(Asm("LD X100").text, T(kInputRangeText) + " (X0~X77)");
  Model(kModelR);
  // X777 is octal for 511, hence 01FF; the same number is far out of range on KY0 and KY1.
  EXPECT_EQ(WordsOf("LD X777"), "01FF");
  EXPECT_EQ(WordsOf("LD C255"), "1DFF");
}

TEST_F(BasicAsm, InputOutput512) {
  // Start from a known value, since the flag is only ever seen to go up here: X177 (127) leaves it
  // alone, Y377 (255) on KY2 sets it.
  ed_->assembler.blnUsesIO512 = false;
  WordsOf("LD X177");
  EXPECT_FALSE(ed_->assembler.blnUsesIO512);
  Model(kModelKY2);
  WordsOf("OUT Y377");
  EXPECT_TRUE(ed_->assembler.blnUsesIO512);
  // It stays set until the translation clears it.
  WordsOf("LD X0");
  // X0 by itself would not need the flag, so this shows that a later small number does not reset
  // it.
  EXPECT_TRUE(ed_->assembler.blnUsesIO512);
}

TEST_F(BasicAsm, OperandValues) {
  // The value is the number as read, not as encoded: I610 leaves 610 although its word is 060A,
  // and X17 leaves 15. With two operands the last one remains, so OUT T0 H1FZ3 leaves 1F, without
  // the index.
  struct Row {
    const char* line;
    int64_t value;
  } rows[] = {{"LD X17", 15}, {"RST D10V1", 10}, {"OUT T0 H1FZ3", 0x1F}, {"P10", 10}, {"I610", 610}};
  for (const Row& r : rows) {
    // Stops at the first refused line, because the operand value means nothing after an error.
    ASSERT_EQ(Asm(QString::fromLatin1(r.line)).code, 0) << r.line;
    EXPECT_EQ(ed_->assembly.curOperandValue, r.value) << r.line;
  }
}

TEST_F(BasicAsm, ThirtyTwoBitCounterOnTheLastRegister) {
  // A 32-bit setting needs a pair of registers, so D8190 is the last possible start (see
  // GoldenWords) and D8191 has no partner. This refusal is shown in a message box, and the text
  // stays empty.
  const AsmResult r = Asm("OUT C200 D8191");
  EXPECT_EQ(r.code, 64);
  EXPECT_EQ(r.text, "");
  // Must hold before the first box is read below.
  ASSERT_EQ(boxes_.boxes.size(), 1);
  EXPECT_EQ(boxes_.boxes[0].text, T(kTextErrorComponentNumberD) + " (32-bit, D0~D8191)");
  EXPECT_EQ(boxes_.boxes[0].Icon(), msgbox::Exclamation);
}

// PLS and PLF have no word form for a writable special relay: the line is
// refused instead of passing without words (a read-only one is refused as
// read-only, see the error table).
TEST_F(BasicAsm, PulseOfSpecialRelayIsRefused) {
  for (const char* line : {"PLS M9010", "PLF M9010", "PLS M9245"}) {
    const AsmResult r = Asm(QString::fromLatin1(line));
    EXPECT_EQ(r.code, 16) << line;
    EXPECT_EQ(r.text, T(kTextSmUsedParameter)) << line;
  }
  // The highest ordinary relay is still accepted, so the refusal touches special relays only.
  EXPECT_EQ(WordsOf("PLS M5119"), "E000 D7FF");
}

// A setting word holds D0..D8191 only: a timer or counter set by a special
// register is refused rather than given a word that reads back wrong.
TEST_F(BasicAsm, SpecialRegisterSettingIsRefused) {
  for (const char* line : {"OUT T5 D9000", "OUT C5 D9255", "OUT C200 D9010"}) {
    const AsmResult r = Asm(QString::fromLatin1(line));
    EXPECT_EQ(r.code, 64) << line;
    EXPECT_EQ(r.text, T(kTextErrorComponentNumberD) + " (D0~D8191)") << line;
  }
  Model(kModelKW);
  // The range in the message follows the model: D255 is the last ordinary register here, D8191 on
  // KY1.
  EXPECT_EQ(Asm("OUT T5 D9000").text, T(kTextErrorComponentNumberD) + " (D0~D255)");
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

// A 16-bit setting word has no room for H settings from 8000 (they would
// read back as negative words, which are not valid settings).
TEST_F(BasicAsm, HexSettingBeyondSixteenBits) {
  // H8000 is 32768, one above the largest setting 7FFF that GoldenWords accepts; H12345 does not
  // fit in 16 bits at all.
  for (const char* line : {"OUT T0 H8000", "OUT C5 HFFFF", "OUT T0 H12345"}) {
    const AsmResult r = Asm(QString::fromLatin1(line));
    EXPECT_EQ(r.code, 17) << line;
    EXPECT_EQ(r.text, T(kTextLegalKTimerCounter)) << line;
  }
}

// An index suffix makes a short number look like a special device by its
// text; the number itself must still lie in 9000..9255.
TEST_F(BasicAsm, SpecialByTextNeedsSpecialNumber) {
  EXPECT_EQ(Asm("LD M90V1").code, 64);
  EXPECT_EQ(Asm("LD M90V1").text, T(kTextErrorComponentNumberSm) + " (M9000~M9255)");
  EXPECT_EQ(Asm("RST D90V1").code, 64);
  EXPECT_EQ(Asm("RST D90V1").text, T(kTextErrorComponentNumberD));
  // Three digits starting with 9 are an ordinary number: M900 is 0400 + 384 hex = 0784, and D900
  // is 0800 + 2*900 = 0F08.
  EXPECT_EQ(WordsOf("LD M900"), "0784");
  EXPECT_EQ(WordsOf("RST D900"), "FD0C 0F08");
}

}  // namespace
