/*
 * Checks how operand texts such as "K4M10V3" are validated, valued, taken apart and put back
 * together for the selected PLC model. The fixture owns an Editor; its model supplies the device
 * limits, and its assembly state carries the context flags in and the error code and text out. A
 * test therefore switches model and sets those flags before calling, then reads the result, the
 * boxes and the assembly state. The last test compares the direct device number reading with one
 * built from separate letter and digit steps.
 */
#include <gtest/gtest.h>

#include <random>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"
#include "qt_print.h"

namespace {

// Compared in full with the box shown for I600, so the line breaks are part of the expected text.
const char kIText[] =
    "I00x~I50x: x=1, rising edge; x=0, falling edge\r\nI6xx~I8xx: xx = 1~99 mS\r\nI010~I060";

// Gives each test its own Editor, so error texts and flags left by one test can't reach another.
// Within a test that state does carry over from call to call.
class Operands : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    // Code 22 is the starting model; tests that don't switch get its limits, for example X up to
    // octal 177.
    Switch(22);
  }
  // Stores the code and runs SetPlcType with the same value, so the model field and the device
  // ranges derived from it agree.
  void Switch(int32_t code) {
    ed_->model.lngPlcType = code;
    SetPlcType(*ed_, code);
  }
  std::unique_ptr<Editor> ed_;
};

// One operand text with the context it is judged in and the expected outcome.
struct Case {
  int32_t model;
  const char* text;
  bool special;  // blnAllowSpecialDev
  bool op32;     // 32-bit context
  bool result;
  const char* message;  // nullptr: no box
  // The style separates refusals that share a text: K40000 is refused with style 0 and K-327680
  // with 48, both with the same message.
  int style;
};

TEST_F(Operands, ValidateOperandText) {
  // X and Y numbers are octal, so X100 is device 64: past the limit of 63 on model 20, within 127
  // on model 22. Some limits work on the length of the text before its value: X1000 gets the
  // general 0..777 message, and H00FFFF is refused at 16 bits although H0FFFF, of equal value,
  // passes. Letters must be upper case, so "x1" is no component.
  const Case cases[] = {
      {22, "X0", false, false, true, nullptr, 0},
      {22, "X8", false, false, false, "XNumber System -- [Oct]", 0},
      {22, "X1000", false, false, false, "Legal Component Number of X -- [0..777]", 48},
      {20, "X100", false, false, false, "X : 0..77 (OCT)", 48},
      {22, "X100", false, false, true, nullptr, 0},
      {22, "Y177", false, false, true, nullptr, 0},
      {22, "Y200", false, false, false, "Y : 0..177 (OCT)", 48},
      {22, "M9000", true, false, true, nullptr, 0},
      {22, "M9000", false, false, false, "'SM' can't be used for this parameter!", 0},
      {24, "M5120", false, false, false, "M : 0..5119, 9000..9255", 48},
      {21, "M9255", true, false, false, "M : 0..511, 9000..9254", 48},
      {21, "M512", true, false, false, "M : 0..511, 9000..9254", 48},
      {22, "M12345", false, false, false, "Legal Component Number of M -- [0..5119, 9000..9255]", 48},
      {22, "D9000", false, false, false, "'SD' can't be used for this parameter!", 0},
      {22, "D8192", true, false, false, "D : 0..8191, 9000..9255", 48},
      {21, "D256", true, false, false, "D : 0..255, 9000..9255", 48},
      {21, "D9255", true, false, true, nullptr, 0},
      {22, "K40000", false, false, false, "Legal Component Number of K -- [-32768..32767]", 0},
      {22, "K40000", false, true, true, nullptr, 0},
      {22, "K-32768", false, false, true, nullptr, 0},
      {22, "K-327680", false, false, false, "Legal Component Number of K -- [-32768..32767]", 48},
      {22, "K1-2", false, false, false, "KNumber System -- [Decimal]", 0},
      {22, "K2147483648", false, true, false, "Legal Component Number of K -- [-2147483648..2147483647]", 48},
      {22, "H0FFFF", false, false, true, nullptr, 0},
      {22, "H00FFFF", false, false, false, "Legal Component Number of H -- [0..FFFF]", 48},
      {22, "HFFFFFFFF", false, true, true, nullptr, 0},
      {22, "H1FFFFFFFF", false, true, false, "Legal Component Number of H -- [0..FFFFFFFF]", 48},
      {22, "HFG", false, false, false, "HNumber System -- [Hexadecimal]", 0},
      {22, "I600", false, false, false, kIText, 48},
      {22, "I601", false, false, true, nullptr, 0},
      {22, "I010", false, false, true, nullptr, 0},
      {22, "I10", false, false, true, nullptr, 0},
      {22, "I1000", false, false, false, "Legal Component Number of I -- [000,001,100,101,200,201,300,301,400,401,500,501,601..699,701..799,801..899,10,20,30,40,50,60]", 48},
      {22, "V8", false, false, false, "V : 0..7", 48},
      {22, "V10", false, false, false, "Legal Component Number of V -- [0..7]", 48},
      {22, "Z7", false, false, true, nullptr, 0},
      {22, "N8", false, false, false, "N : 0..7", 48},
      {21, "P64", false, false, false, "P : 0..63", 48},
      {22, "P255", false, false, true, nullptr, 0},
      {21, "C32", false, false, false, "C : 0..31, 235..254", 48},
      {21, "C235", false, false, true, nullptr, 0},
      {21, "T64", false, false, false, "T : 0..63", 48},
      {21, "S128", false, false, false, "S : 0..127", 48},
      {22, "x1", false, false, false, "Must be Component Number!", 48},
      {22, "Q1", false, false, false, "Must be Component Number!", 48},
      {22, "M 1", false, false, false, nullptr, 0},
      {22, "M", false, false, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 on %2").arg(c.text).arg(c.model).toStdString());
    // Neighbouring cases use different models, so the ranges are set again for each one.
    Switch(c.model);
    msgbox::ScriptedSink sink;
    ed_->assembly.blnAllowSpecialDev = c.special;
    ed_->assembly.blnOperand32 = c.op32;
    // The width depends on the class as well as on blnOperand32; the two are kept in step here,
    // and ContextWidth covers the mixed settings.
    ed_->assembly.strFunClass = c.op32 ? "DFUN" : "WFUN";
    // Reset so that the -1 checked below has to come from this call and not from the case before.
    ed_->assembly.intAsmError = 0;
    EXPECT_EQ(ValidateOperandText(*ed_, c.text), c.result);
    if (c.message) {
      ASSERT_EQ(sink.boxes.size(), 1);
      EXPECT_EQ(sink.boxes[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(sink.boxes[0].style, c.style);
      EXPECT_EQ(sink.boxes[0].title, "Brenvistakorn");
      EXPECT_EQ(ed_->assembly.intAsmError, -1);
      // A refusal that showed its box leaves no error text behind. The boxless ones report through
      // strAsmError instead.
      EXPECT_EQ(ed_->assembly.strAsmError, "");
    } else {
      EXPECT_TRUE(sink.boxes.isEmpty());
    }
  }
}

// An empty text is refused without touching the stored error, which is why "earlier" survives. A
// lone letter overwrites it with a message but still shows no box.
TEST_F(Operands, RefusalsWithoutABox) {
  msgbox::ScriptedSink sink;
  ed_->assembly.strAsmError = "earlier";
  EXPECT_FALSE(ValidateOperandText(*ed_, ""));
  EXPECT_EQ(ed_->assembly.strAsmError, "earlier");
  EXPECT_FALSE(ValidateOperandText(*ed_, "M"));
  EXPECT_EQ(ed_->assembly.strAsmError, "Must be Component Number!");
  EXPECT_FALSE(ValidateOperandText(*ed_, "D 5"));
  EXPECT_TRUE(sink.boxes.isEmpty());
}

TEST_F(Operands, ContextWidth) {
  msgbox::ScriptedSink sink;
  // A 32-bit operand of a "WFUN" or "PFUN" class is still a 16-bit context.
  ed_->assembly.blnOperand32 = true;
  ed_->assembly.strFunClass = "PFUN";
  // 40000 lies between the 16-bit limit 32767 and the 32-bit one, so the verdict reveals which
  // width was applied.
  EXPECT_FALSE(ValidateOperandText(*ed_, "K40000"));
  ed_->assembly.strFunClass = "DPFUN";
  EXPECT_TRUE(ValidateOperandText(*ed_, "K40000"));
  // With the flag off, the class no longer matters: even "DPFUN" is judged at 16 bits.
  ed_->assembly.blnOperand32 = false;
  EXPECT_FALSE(ValidateOperandText(*ed_, "K40000"));
}

// X and Y are read as octal: "17" is 8 + 7 = 15. For H the number of digits decides the sign:
// "FFFF" is taken as a 16-bit word and gives -1, whereas "0000FFFF" is a 32-bit value and gives
// 65535. A missing number or a lone minus counts as 0.
TEST_F(Operands, OperandValues) {
  struct {
    const char* letter;
    const char* number;
    int64_t value;
  } cases[] = {
      {"X", "17", 15},     {"Y", "777", 511},     {"M", "100", 100},       {"K", "-5", -5},
      {"K", "-", 0},       {"K", "2147483647", 2147483647}, {"H", "", 0},  {"H", "FFFF", -1},
      {"H", "7FFF", 32767}, {"H", "0000FFFF", 65535}, {"H", "FFFFFFFF", -1}, {"H", "12345", 74565},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OperandValue(*ed_, c.letter, c.number), c.value) << c.letter << c.number;
    // The value is left in the assembly state as well as returned.
    EXPECT_EQ(ed_->assembly.curOperandValue, c.value);
  }
  // A value no case above produces, so a reset to 0 or a parsed 5 would show.
  ed_->assembly.curOperandValue = 77;
  EXPECT_EQ(OperandValue(*ed_, "Q", "5"), 77);  // unknown letter: the value stays
}

TEST_F(Operands, RangeTextsPerModel) {
  // The message of a refused value for each letter and model.
  struct {
    int32_t model;
    const char* letter;
    int64_t value;
    const char* text;
  } cases[] = {
      {20, "X", 64, "X : 0..77 (OCT)"},         {22, "X", 128, "X : 0..177 (OCT)"},
      {24, "X", 256, "X : 0..377 (OCT)"},       {21, "X", 64, "X : 0..77 (OCT)"},
      {1, "X", 512, "X : 0..777 (OCT)"},        {24, "Y", 256, "Y : 0..377 (OCT)"},
      {20, "M", 5120, "M : 0..5119, 9000..9255"}, {21, "M", 600, "M : 0..511, 9000..9254"},
      {1, "M", 5120, "M : 0..5119, 9000..9255"},  {20, "S", 1000, "S : 0..999"},
      {21, "S", 128, "S : 0..127"},             {1, "S", 1000, "S : 0..999"},
      {22, "T", 256, "T : 0..255"},             {21, "T", 64, "T : 0..63"},
      {1, "T", 256, "T : 0..255"},              {24, "C", 256, "C : 0..255"},
      {21, "C", 100, "C : 0..31, 235..254"},    {1, "C", 256, "C : 0..255"},
      {20, "D", 8192, "D : 0..8191, 9000..9255"}, {21, "D", 300, "D : 0..255, 9000..9255"},
      {1, "D", 9256, "D : 0..8191, 9000..9255"}, {22, "V", 8, "V : 0..7"},
      {21, "Z", 8, "Z : 0..7"},                 {1, "N", 8, "N : 0..7"},
      {24, "P", 256, "P : 0..255"},             {21, "P", 64, "P : 0..63"},
      {1, "P", 256, "P : 0..255"},
      {22, "K", 2147483648LL, "Legal Component Number of K -- [-2147483648..2147483647]"},
      {22, "H", -2147483649LL, "Legal Component Number of H -- [0..FFFFFFFF]"},
  };
  // The refused values lie just past a limit or in a gap. X takes plain numbers here although its
  // message is octal: 64 is octal 100, one past 77. K and H are tested against the 32-bit limits
  // in this function.
  for (const auto& c : cases) {
    Switch(c.model);
    msgbox::ScriptedSink sink;
    EXPECT_FALSE(CheckDeviceRange(*ed_, c.letter, c.value)) << c.model << c.letter;
    ASSERT_EQ(sink.boxes.size(), 1);
    EXPECT_EQ(sink.boxes[0].text, c.text) << c.model << c.letter;
    EXPECT_EQ(sink.boxes[0].style, 48);
    // Zero is in range for each letter in the table, which shows the refusal above came from the
    // value and not from the letter.
    EXPECT_TRUE(CheckDeviceRange(*ed_, c.letter, 0)) << c.model << c.letter;
  }
  // KW counters: the gap between the two runs is refused, both runs pass.
  Switch(21);
  // Collects the boxes of the refused calls below; their texts were covered by the table.
  msgbox::ScriptedSink sink;
  EXPECT_TRUE(CheckDeviceRange(*ed_, "C", 31));
  EXPECT_FALSE(CheckDeviceRange(*ed_, "C", 234));
  EXPECT_TRUE(CheckDeviceRange(*ed_, "C", 254));
  EXPECT_FALSE(CheckDeviceRange(*ed_, "C", 255));
  // On this model the special relays stop at 9254, while its D devices run to 9255.
  EXPECT_TRUE(CheckDeviceRange(*ed_, "M", 9254));
  EXPECT_FALSE(CheckDeviceRange(*ed_, "X", -1));
}

// A group prefix and an index suffix are skipped: "K4M10V3" gives M and 10. Reading stops at the
// first character that is no digit of the device's number system, so "Y18" gives 1 and "M1A" gives
// 1. "X77777" is octal for 32767, the largest value an int16_t holds. N, H and plain K texts are
// refused.
TEST_F(Operands, ParseComponentAndFriends) {
  struct {
    const char* text;
    bool ok;
    const char* letter;
    int16_t number;
  } cases[] = {
      {"K4M10V3", true, "M", 10}, {"K5", false, "", 0},     {"X17", true, "X", 15},  {"Y0", true, "Y", 0},
      {"D100Z1", true, "D", 100}, {"M12345", false, "", 0}, {" T5 ", true, "T", 5},  {"P63", true, "P", 63},
      {"I001", true, "I", 1},     {"V3", true, "V", 3},     {"N1", false, "", 0},    {"H1F", false, "", 0},
      {"M", false, "", 0},        {"", false, "", 0},       {"K2X10", true, "X", 8}, {"C-5", true, "C", -5},
      // Plain letter-and-digits forms and their neighbours.
      {"X77777", true, "X", 32767}, {"Y18", true, "Y", 1}, {"D0009", true, "D", 9}, {"S9999", true, "S", 9999},
      {"M1A", true, "M", 1},        {"c7", false, "", 0},
  };
  for (const auto& c : cases) {
    // Start values unlike the expected ones, so an output that was not written is noticed. For
    // refused texts the outputs are not compared.
    QString letter = "?";
    int16_t number = -99;
    EXPECT_EQ(ParseComponent(c.text, letter, number), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(letter, c.letter) << c.text;
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
  EXPECT_EQ(DeviceNumberOf("X17"), 15);
  // Constants have no device number and read as 0, so a 0 alone does not tell H1F from X0.
  EXPECT_EQ(DeviceNumberOf("H1F"), 0);
  EXPECT_EQ(DeviceNumberOf("K100"), 0);
  EXPECT_EQ(DeviceNumberOf("K4M9000"), 9000);
  EXPECT_EQ(DeviceNumberOf("D10Z3"), 10);
  EXPECT_EQ(DeviceLetterOf("K4M9000"), "M");
  EXPECT_EQ(DeviceLetterOf("D10"), "D");
  EXPECT_EQ(DeviceNumberTextOf("K4M10V3"), "10");
  EXPECT_EQ(DeviceNumberTextOf("D100"), "100");
  EXPECT_TRUE(IsBitGroupOperand("K4Y0"));
  EXPECT_FALSE(IsBitGroupOperand("K4D0"));
  // The prefix has to be followed by a bit device: K4D0 fails because D is a word device, K4
  // because nothing follows.
  EXPECT_FALSE(IsBitGroupOperand("K4"));

  // The inverse of the parse, with the number written in the letter's own system: X device 8
  // becomes X10. H shows 16 bits, so -1 becomes HFFFF, and a letter it does not know gives an
  // empty text.
  EXPECT_EQ(FormatComponent("X", 8), "X10");
  EXPECT_EQ(FormatComponent("H", 255), "HFF");
  EXPECT_EQ(FormatComponent("H", -1), "HFFFF");
  EXPECT_EQ(FormatComponent("K", -5), "K-5");
  EXPECT_EQ(FormatComponent("D", 100), "D100");
  EXPECT_EQ(FormatComponent("Q", 1), "");
}

// Turns two box texts into an ascending pair of numbers. "9010" and "9000" come back as 0 and 10:
// swapped into order and counted from 9000, the start of the special devices. X "17" and "10" are
// octal and give 8 and 15. In these rows classes 7, 8 and 11 accept special devices, and class 6
// accepts ordinary ones.
TEST_F(Operands, ParseRangePair) {
  struct {
    const char* letter;
    const char* from;
    const char* to;
    int cls;
    bool ok;
    int16_t first, last;
  } cases[] = {
      {"M", "", "20", 2, true, 20, 20},       {"D", "9010", "9000", 8, true, 0, 10},
      {"D", "10", "", 8, false, 0, 0},        {"D", "9000", "9005", 6, false, 0, 0},
      {"D", "5", "100", 6, true, 5, 100},     {"D", "9000", "9001", 11, true, 0, 1},
      {"D", "100", "101", 9, true, 100, 101}, {"M", " ", " ", 2, false, 0, 0},
      {"X", "17", "10", 0, true, 8, 15},      {"M", "9000", "9010", 7, true, 0, 10},
  };
  for (const auto& c : cases) {
    msgbox::ScriptedSink sink;
    // Named strings are needed because the call writes the cleaned texts back into them.
    QString from = c.from, to = c.to;
    int16_t first = -1, last = -1;
    EXPECT_EQ(ParseRangePair(*ed_, c.letter, from, to, first, last, c.cls), c.ok) << c.letter << c.from << c.to;
    if (c.ok) {
      EXPECT_EQ(first, c.first) << c.letter << c.from << c.to;
      EXPECT_EQ(last, c.last) << c.letter << c.from << c.to;
      // Special devices are allowed for the duration of the check, and the flag is off again after
      // success.
      EXPECT_FALSE(ed_->assembly.blnAllowSpecialDev);
    }
    // A class that doesn't fit the number is refused silently, as is a pair of blank texts.
    EXPECT_TRUE(sink.boxes.isEmpty());
  }
  // An invalid box shows the check's message and leaves the flag set.
  msgbox::ScriptedSink sink;
  QString from = "8", to = "9";
  int16_t first = 0, last = 0;
  EXPECT_FALSE(ParseRangePair(*ed_, "X", from, to, first, last, 0));
  EXPECT_EQ(sink.boxes.size(), 1);
  EXPECT_TRUE(ed_->assembly.blnAllowSpecialDev);
  // The boxes' texts are trimmed and an empty one takes the other's text.
  from = "  12 ";
  to = "";
  EXPECT_TRUE(ParseRangePair(*ed_, "M", from, to, first, last, 2));
  EXPECT_EQ(from, "12");
  EXPECT_EQ(to, "12");
}

// An empty text passes the octal and decimal digit tests, so callers have to check for it
// themselves. A minus is accepted for K alone, and there just in front. The hex test upper-cases
// its argument in place.
TEST_F(Operands, DigitAndTokenTests) {
  EXPECT_TRUE(IsOctalDigits(""));
  EXPECT_TRUE(IsOctalDigits("0717"));
  EXPECT_FALSE(IsOctalDigits("8"));
  EXPECT_TRUE(IsDecimalDigits("", "M"));
  EXPECT_TRUE(IsDecimalDigits("-12", "K"));
  EXPECT_FALSE(IsDecimalDigits("-12", "D"));
  EXPECT_FALSE(IsDecimalDigits("1-2", "K"));
  QString h = "ff0a";
  EXPECT_TRUE(IsHexDigits(h));
  EXPECT_EQ(h, "FF0A");
  h = "FG";
  EXPECT_FALSE(IsHexDigits(h));

  // A suffix needs a device before it, so V0 by itself has none, and its number has to lie in
  // 0..7, which rules out Z8.
  EXPECT_FALSE(HasIndexSuffix("V0"));
  EXPECT_FALSE(HasIndexSuffix("D10Z8"));
  EXPECT_TRUE(HasIndexSuffix("D10Z7"));
  EXPECT_TRUE(HasIndexSuffix("K4M0Z1"));
  EXPECT_TRUE(IsDeviceToken("X0"));
  EXPECT_TRUE(IsDeviceToken("D100"));
  EXPECT_TRUE(IsDeviceToken("K4M0"));
  // K counts as a device token when it prefixes one, as in K4M0; as a constant it does not.
  EXPECT_FALSE(IsDeviceToken("K100"));
  EXPECT_FALSE(IsDeviceToken("H10"));
  EXPECT_FALSE(IsDeviceToken("DA"));
  EXPECT_FALSE(IsDeviceToken("D1A"));
  EXPECT_FALSE(IsDeviceToken(""));
}

}  // namespace

// The quick reading of a plain device ("D100", "X17") gives what the
// general one gives, letter by letter and number by number, for every text
// of a few characters drawn from device letters, digits and the marks of
// other operands.
TEST_F(Operands, DeviceNumbersReadQuicklyAsTheGeneralReadingReadsThem) {
  // The slow reading, composed from the two text helpers. The &O prefix makes TextToInteger read
  // octal, so X17 becomes "&O17" and gives 15. The branch for K and H matches the 0 that
  // DeviceNumberOf returns for constants.
  const auto general = [](const QString& text) -> int16_t {
    const QString l = DeviceLetterOf(text);
    const QString n = DeviceNumberTextOf(text);
    if (l == u"X" || l == u"Y") return TextToInteger(QStringLiteral("&O") + n);
    if (l == u"K" || l == u"H") return 0;
    return TextToInteger(n);
  };
  // Besides valid parts it holds a lower-case x, a dot, an ampersand and a space, so that texts
  // which are nearly devices turn up too.
  const QString alphabet = QStringLiteral("XYMSTCDKHVZAPN0123456789-.&x ");
  // A fixed seed repeats the same draws on every run of a build, so a failing text can be
  // reproduced.
  std::mt19937 random(20261219);
  for (int i = 0; i < 200000; ++i) {
    QString text;
    // Up to seven characters leaves room for a group prefix and an index suffix, as in K4M10V3.
    const int n = std::uniform_int_distribution<int>(1, 7)(random);
    for (int k = 0; k < n; ++k)
      text += alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(random)];
    ASSERT_EQ(DeviceNumberOf(text), general(text)) << text.toStdString();
  }
  // These are checked whatever the draws produced, among them X8, whose digit is not octal, and
  // D1A, where the number ends early.
  for (const char* text : {"D0", "D9999", "X7", "X8", "Y1777", "M9000", "T1", "C255", "S999", "D1A", "Z7"})
    EXPECT_EQ(DeviceNumberOf(QString::fromLatin1(text)), general(QString::fromLatin1(text))) << text;
}
