// Program words: device addresses, interrupt codes, instruction lengths and
// the net-comment number limit.
#include <gtest/gtest.h>

#include "asmfixture.h"
#include "editor/core/asmstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/stepcode.h"
#include "editor/instructions/tables.h"
#include "platform/tests/scriptedsink.h"

using namespace stepcode;

// Pins the numeric encoding of program words with tables of literal values. Device letters and
// numbers go to bit or register addresses, addresses go back to device texts, and interrupt
// numbers are taken both to codes and back to labels. These checks call free functions that get
// their input as arguments; the last test needs a fresh Editor, whose assembler words and error
// state it reads after the calls, with a ScriptedSink collecting the message boxes. Input out of
// range is expected to give an empty optional, or an empty text from AppWordClass.
TEST(StepCode, BitAddresses) {
  struct Row {
    char letter;
    int64_t n;
    int address;  // -1: none
  } rows[] = {
      {'X', 8, 0x0008}, {'X', 0x1FF, 0x01FF}, {'X', 0x200, -1}, {'Y', 15, 0x020F}, {'Y', 0x1FF, 0x03FF},
      {'M', 0, 0x0400},  {'M', 5119, 0x17FF}, {'M', 5120, -1},  {'M', 8999, -1},   {'M', 9000, 0x1F00},
      {'M', 9255, 0x1FFF}, {'M', 9256, -1},   {'S', 0, 0x1800}, {'S', 1023, 0x1BFF}, {'S', 1024, -1},
      {'T', 255, 0x1CFF}, {'C', 5, 0x1D05},   {'C', 256, -1},   {'D', 0, -1},      {'X', -1, -1},
  };
  for (const Row& r : rows) {
    const auto a = BitAddressOf(QChar(r.letter), r.n);
    SCOPED_TRACE(std::string(1, r.letter) + std::to_string(r.n));
    if (r.address < 0) EXPECT_FALSE(a.has_value());
    else {
      // ASSERT leaves the test here, since the next line dereferences the optional.
      ASSERT_TRUE(a.has_value());
      EXPECT_EQ(*a, r.address);
    }
  }
  // Y17 is bit address 020F; its OUT word is C20F.
  EXPECT_EQ(kOutBase + *BitAddressOf('Y', 017), 0xC20F);
}

// T, D and C up to 199 step two bytes per device: D100 is 0x0800 + 2 * 100 = 0x08C8. C200 and up
// step four: C255 is 0x0600 + 4 * 55 = 0x06DC. Z and V alternate, so Z1 lies four bytes above Z0
// with V0 between them.
TEST(StepCode, RegisterAddresses) {
  struct Row {
    char letter;
    int64_t n;
    int address;
  } rows[] = {
      {'T', 5, 0x000A},   {'T', 255, 0x01FE}, {'C', 0, 0x0400},   {'C', 199, 0x058E}, {'C', 200, 0x0600},
      {'C', 255, 0x06DC}, {'D', 0, 0x0800},   {'D', 100, 0x08C8}, {'D', 8191, 0x47FE}, {'D', 8192, -1},
      {'D', 9000, 0x0200}, {'D', 9010, 0x0214}, {'D', 9255, 0x03FE}, {'V', 0, 0x036A}, {'V', 1, 0x036E},
      {'Z', 0, 0x0368},   {'Z', 1, 0x036C},   {'Z', 8, -1},       {'M', 0, -1},
  };
  for (const Row& r : rows) {
    const auto a = RegisterAddressOf(QChar(r.letter), r.n);
    SCOPED_TRACE(std::string(1, r.letter) + std::to_string(r.n));
    if (r.address < 0) EXPECT_FALSE(a.has_value());
    else {
      ASSERT_TRUE(a.has_value());
      EXPECT_EQ(*a, r.address);
    }
  }
}

// X and Y numbers print in octal, so offset 15 in the Y range is Y17, while M and P print in
// decimal.
TEST(StepCode, DeviceTexts) {
  EXPECT_EQ(BitDeviceText(0x0008), "X10");
  EXPECT_EQ(BitDeviceText(0x020F), "Y17");
  EXPECT_EQ(BitDeviceText(0x17FF), "M5119");
  EXPECT_EQ(BitDeviceText(0x1E05), "F5");
  EXPECT_EQ(BitDeviceText(0x1F00), "M9000");
  EXPECT_EQ(BitDeviceText(0x1D05), "C5");
  // Application bit operands: no T, C or F; pointers P and I010..I060.
  EXPECT_FALSE(BitOperandText(0x1C00).has_value());
  EXPECT_FALSE(BitOperandText(0x1E00).has_value());
  EXPECT_EQ(BitOperandText(0x200A).value_or(""), "P10");
  EXPECT_EQ(BitOperandText(0x3001).value_or(""), "I010");
  EXPECT_EQ(BitOperandText(0x3006).value_or(""), "I060");
  EXPECT_FALSE(BitOperandText(0x3007).has_value());
  EXPECT_FALSE(BitOperandText(0x3000).has_value());
  // Registers: D9180..D9195 are the index registers.
  EXPECT_EQ(RegisterText(0x0368).value_or(""), "Z0");
  EXPECT_EQ(RegisterText(0x036A).value_or(""), "V0");
  // V7 is 0x0368 + 4 * 7 + 2 = 0x0386, the last index register; the next address is a plain D
  // again.
  EXPECT_EQ(RegisterText(0x0386).value_or(""), "V7");
  EXPECT_EQ(RegisterText(0x0388).value_or(""), "D9196");
  EXPECT_EQ(RegisterText(0x4FFE).value_or(""), "W3FF");
  EXPECT_EQ(RegisterText(0x058E).value_or(""), "C199");
  EXPECT_EQ(RegisterText(0x0600).value_or(""), "C200");
  EXPECT_FALSE(RegisterText(0x0602).has_value());  // off the step of 4
  EXPECT_FALSE(RegisterText(0x0801).has_value());  // odd
  EXPECT_FALSE(RegisterText(0x5800).has_value());
  EXPECT_FALSE(RegisterText(0x0000, kRegClassD).has_value());
}

// Up to 501 the decimal digits are reread as hex digits, so 60 gives 0x0060. From 601 on the
// hundreds go in the high byte and the rest in binary in the low byte: 699 gives 0x0663, as 0x63
// is 99.
TEST(StepCode, InterruptCodes) {
  struct Row {
    int n;
    int code;
    const char* label;
  } rows[] = {{0, 0x0000, "000"},   {1, 0x0001, "001"},   {100, 0x0100, "100"}, {501, 0x0501, "501"},
              {10, 0x0010, "010"},  {60, 0x0060, "060"},  {601, 0x0601, "601"}, {610, 0x060A, "610"},
              {699, 0x0663, "699"}, {799, 0x0763, "799"}, {801, 0x0801, "801"}, {899, 0x0863, "899"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    EXPECT_EQ(InterruptCodeOf(r.n).value_or(0xFFFF), r.code);
    EXPECT_EQ(InterruptLabelOf(static_cast<uint16_t>(r.code)).value_or(""), r.label);
  }
  for (int n : {2, 70, 102, 600, 700, 900, 11, 65, -1}) EXPECT_FALSE(InterruptCodeOf(n).has_value()) << n;
  // 0x0600 fails for its zero low part and 0x0664 because 0x64 is 100, one past the largest rest
  // of 99.
  for (int code : {0x0600, 0x0664, 0x0002, 0x0070, 0x0900, 0x0102, 0x0011}) EXPECT_FALSE(InterruptLabelOf(code).has_value()) << code;
}

// The first five words share the low byte 0x0C, so the high byte alone decides their class.
TEST(StepCode, ApplicationWordClasses) {
  EXPECT_EQ(AppWordClass(0xF20C), "WFUN");
  EXPECT_EQ(AppWordClass(0xF30C), "DFUN");
  EXPECT_EQ(AppWordClass(0xF60C), "PFUN");
  EXPECT_EQ(AppWordClass(0xFA0C), "DPFUN");
  EXPECT_EQ(AppWordClass(0xF50C), "");
  EXPECT_EQ(AppWordClass(0xFC00), "");
  EXPECT_EQ(AppWordClass(0xEFFF), "");
}

TEST(StepCode, NetCommentNumbers) {
  auto ed = std::make_unique<Editor>();
  msgbox::ScriptedSink boxes;
  EXPECT_TRUE(AssembleNetComment(*ed, 0));
  EXPECT_EQ(ed->assembler.intInstSteps, 2);
  // The words are signed 16-bit, so 0xFD10 is stored as a negative number and must be cast back
  // before the comparison.
  EXPECT_EQ(static_cast<uint16_t>(ed->assembler.intAsmWords[0]), 0xFD10);
  EXPECT_EQ(ed->assembler.intAsmWords[1], 0);
  EXPECT_TRUE(AssembleNetComment(*ed, 5118));
  EXPECT_EQ(ed->assembler.intAsmWords[1], 5118);
  EXPECT_TRUE(boxes.boxes.isEmpty());

  // 5119 and more would be saved but could never be read back.
  ed->assembly.intAsmError = 0;
  EXPECT_FALSE(CheckNetCommentNumber(*ed, 5119));
  EXPECT_EQ(ed->assembly.intAsmError, 4096);
  EXPECT_EQ(ed->assembly.strAsmError, "");
  ASSERT_EQ(boxes.boxes.size(), 1);
  EXPECT_EQ(boxes.boxes[0].text, "Too many Net Comment! (Exceed 5119)");
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Exclamation);
  // Cleared so that the 4096 below can only come from the second refusal.
  ed->assembly.intAsmError = 0;
  EXPECT_FALSE(AssembleNetComment(*ed, 6000));
  EXPECT_EQ(ed->assembly.intAsmError, 4096);
}
