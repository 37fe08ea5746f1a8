// Token tests and transformations shared by the checks and the scan.
#include <gtest/gtest.h>

#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tests/checkfixture.h"
#include "editor/instructions/tokentests.h"

namespace {

// The expected values fix the number base of each letter: X17 is octal 15, and X18 reads 1 because
// 8 ends an octal number. HFFFF reads -1, since four hex digits form a signed 16-bit value, while
// H10000 is 65536. K4M10 gives 10, the number of M10, not the 4 of the group prefix.
TEST(TokenTests, TokenNumber) {
  const struct {
    const char* token;
    double value;
  } cases[] = {
      {"K100", 100},     {"K-5", -5},     {"K", 0},        {"H1F", 31},      {"H", 0},
      {"H-1", 0},        {"HFFFF", -1},   {"H10000", 65536}, {"X17", 15},    {"Y377", 255},
      {"X18", 1},        {"D100", 100},   {"D100Z1", 100}, {"C200Z1", 200},  {"M", 0},
      {"K4M10", 10},     {"K2X10", 8},    {"K4M10V1", 10}, {"TX", 0},        {"", 0},
      {"I001", 1},       {"S900", 900},
  };
  for (const auto& c : cases) EXPECT_EQ(TokenNumber(c.token), c.value) << c.token;
}

// A leading blank survives but a trailing one does not, so a text of blanks alone shrinks to one
// blank and then to nothing.
TEST(TokenTests, CollapseBlanks) {
  EXPECT_EQ(CollapseBlanks("MOV  K1   D0 "), "MOV K1 D0");
  EXPECT_EQ(CollapseBlanks(" MOV K1"), " MOV K1");
  EXPECT_EQ(CollapseBlanks("   "), "");
  EXPECT_EQ(CollapseBlanks(""), "");
  EXPECT_EQ(CollapseBlanks("LD     X0"), "LD X0");
}

// K-5 passes by its length of three, K100 by its digit in third place; K4M0 has four characters
// and a letter there, so it is a bit group.
TEST(TokenTests, KHConstant) {
  for (const char* yes : {"K1", "K10", "K100", "K1000", "K-5", "H1F", "H", "Hff", "H0FFFF"})
    EXPECT_TRUE(IsKHConstant(yes)) << yes;
  for (const char* no : {"K1X0", "K4M0", "HG", "D10", "", "X0"}) EXPECT_FALSE(IsKHConstant(no)) << no;
}

// X and Y carry in octal (X777 to X1000), and the index registers alternate: Z3, V3, Z4.
TEST(TokenTests, NextDeviceName) {
  const struct {
    const char* token;
    const char* next;
  } cases[] = {{"Y17", "Y20"}, {"X0", "X1"},   {"X777", "X1000"}, {"Z0", "V0"},   {"Z3", "V3"},
               {"V0", "Z1"},   {"V3", "Z4"},   {"D100", "D101"},  {"D8191", "D8192"}, {"T5", "T6"},
               {"M9000", "M9001"}};
  for (const auto& c : cases) EXPECT_EQ(NextDeviceName(c.token), c.next) << c.token;
}

TEST(TokenTests, SmallTests) {
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_TRUE(IsAllDigits("0123"));
  EXPECT_FALSE(IsAllDigits("12A"));

  EXPECT_TRUE(IsCounter32("C200"));
  EXPECT_TRUE(IsCounter32("C200Z1"));
  EXPECT_TRUE(IsCounter32("C255"));
  EXPECT_FALSE(IsCounter32("C199"));
  EXPECT_FALSE(IsCounter32("D200"));
  EXPECT_FALSE(IsCounter32(""));

  EXPECT_TRUE(IsWordRegister16("T5"));
  EXPECT_TRUE(IsWordRegister16("D0"));
  EXPECT_TRUE(IsWordRegister16("C199"));
  EXPECT_FALSE(IsWordRegister16("C200"));
  EXPECT_FALSE(IsWordRegister16("M0"));

  EXPECT_TRUE(IsDigitChar("5"));
  EXPECT_FALSE(IsDigitChar("55"));
  EXPECT_FALSE(IsDigitChar(""));

  EXPECT_TRUE(IsBitDeviceToken("S10"));
  EXPECT_FALSE(IsBitDeviceToken("K4M0"));

  EXPECT_TRUE(IsKnIndexedGroup("K1Z0X0Z1"));
  // The third character decides: Z in K1Z0X0Z1, but M in K4M0Z1.
  EXPECT_FALSE(IsKnIndexedGroup("K4M0Z1"));

  EXPECT_EQ(FirstLetterOf("D10Z1"), "D");
  EXPECT_EQ(IndexedDeviceNumber("D10Z1"), 10);
  EXPECT_EQ(IndexedDeviceNumber("X17V2"), 15);
  // The cut falls before the M, leaving K4, which has no device number.
  EXPECT_EQ(IndexedDeviceNumber("K4M0Z1"), 0);

  EXPECT_TRUE(IsPointerLabel("P10"));
  EXPECT_TRUE(IsPointerLabel("I-1"));
  EXPECT_FALSE(IsPointerLabel("PLS"));
  EXPECT_FALSE(IsPointerLabel("I"));
}

// M1A starts like a device but fails on its last character, and HG1 fails on a character that is
// not a hex digit.
TEST(TokenTests, DeviceOrConstant) {
  for (const char* yes : {"X0", "D100", "K4M0", "K1", "K-1", "H1F", "H", "N7", "P63", "I001"})
    EXPECT_TRUE(IsDeviceOrConstToken(yes)) << yes;
  for (const char* no : {"D", "DX", "HG1", "KA", "A1", "", "M1A"})
    EXPECT_FALSE(IsDeviceOrConstToken(no)) << no;
}

class MnemonicTest : public CheckTest {};

TEST_F(MnemonicTest, InstructionMnemonicOfTheCurrentModel) {
  for (const char* yes : {"LD X0", "out y0", "MOV K1 D0", "DMOV", "MOVP", "DMOVP", "ADDP", "END", "FEND", "CMT"})
    EXPECT_TRUE(IsInstructionMnemonic(*ed_, yes)) << yes;
  // A leading blank makes the first word empty, and DLD fails because LD is a basic mnemonic
  // without a 32-bit form.
  for (const char* no : {"", " MOV", "XYZ", "DLD", "D"}) EXPECT_FALSE(IsInstructionMnemonic(*ed_, no)) << no;

  // A look-up leaves its results behind as it always does.
  IsInstructionMnemonic(*ed_, "DMOV K1 D0");
  // DMOV leaves the number of MOV with the 32-bit flag set beside it, not a number of its own.
  EXPECT_EQ(ed_->assembler.intFunNo, 12);
  EXPECT_TRUE(ed_->assembler.blnFun32);
  EXPECT_EQ(ed_->assembly.strFunClass, "DFUN");
  IsInstructionMnemonic(*ed_, "LD X0");
  EXPECT_EQ(ed_->checks.intBasicNo, 0);

  // Position control exists on KY1 only.
  EXPECT_TRUE(IsInstructionMnemonic(*ed_, "ZRN"));
  Model(kModelKY0);
  EXPECT_FALSE(IsInstructionMnemonic(*ed_, "ZRN"));
  // Failed look-ups must stay silent, because callers probe texts with them.
  EXPECT_TRUE(Shown().isEmpty());
}

}  // namespace
