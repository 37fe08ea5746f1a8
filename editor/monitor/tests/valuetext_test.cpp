// Monitor value texts and the real-number conversions.
#include <gtest/gtest.h>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/valuetext.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// Stores the bytes one after another from the given address, without a range check, so callers
// must pass addresses inside the image.
void Put(Editor& ed, int address, std::initializer_list<int> bytes) {
  for (int b : bytes) ed.link.bytPlcImage[size_t(address++)] = uint8_t(b);
}

// Each case gets a fresh Editor, so bytes of one case can't leak into the next. Words are given
// high byte first and 32-bit values low word first: 12 34 56 78 reads as 56781234 under code 8.
TEST(ValueText, DisplayCodes) {
  struct Case {
    // The backing arrays live as long as the local case array, because the cases are
    // brace-initialised in place.
    std::initializer_list<int> bytes;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {{0xFF, 0xFF}, 0, "-1"},
      {{0xFF, 0xFF}, 1, "FFFF"},
      {{0xFF, 0xFF}, 2, "1111 1111 1111 1111"},
      {{0x12, 0x34}, 2, "0001 0010 0011 0100"},
      {{0xAB}, 3, "171"},
      {{0x0A}, 4, "0A"},
      {{0x00, 0x00, 0x80, 0x00}, 7, "-2147483648"},
      {{0x00, 0x00, 0x80, 0x00}, 8, "80000000"},
      {{0x12, 0x34, 0x56, 0x78}, 8, "56781234"},
      {{0x00, 0x00, 0x41, 0x48}, 5, "12.5"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 5, "HFFFFFFFF"},
      {{0x04, 0xE2, 0xFF, 0xFE}, 6, "1250E-2"},  // 1250, -2
      {{0x00, 0x05, 0x00, 0x00}, 6, "5"},
      {{0x00, 0x00, 0x00, 0x03}, 6, "0"},
      {{0x00, 0x03, 0x00, 0x02}, 6, "3E+2"},
      {{0x12, 0x34}, 9, ""},
  };
  for (const Case& c : cases) {
    Editor ed;
    Put(ed, 7168, c.bytes);
    // FF FF FF FF is not a number as a single, so code 5 falls back to the raw hex text. Code 9 is
    // not a known code and gives an empty text.
    EXPECT_EQ(GetImageValueText(ed, 7168, c.code), QString::fromLatin1(c.text)) << c.code << " " << c.text;
  }
}

TEST(ValueText, WordTextsAndBounds) {
  Editor ed;
  Put(ed, 5130, {0xFF, 0xFF});
  EXPECT_EQ(GetImageWordText(ed, 5130, true), "HFFFF");
  EXPECT_EQ(GetImageWordText(ed, 5130, false), "-1");
  // kPlcImageBytes is the first address past the end, so the text must be empty and not "0".
  EXPECT_EQ(GetImageWordText(ed, kPlcImageBytes, false), "");
  // The low word 1 comes first and the high word 2 second, which makes 0x00020001.
  Put(ed, 6696, {0x00, 0x01, 0x00, 0x02});
  EXPECT_EQ(GetImageDWordText(ed, 6696, false), QString::number(0x20001));
  EXPECT_EQ(GetImageDWordText(ed, 6696, true), "H00020001");
  // An address of -1 stands for no address and gives an empty text.
  EXPECT_EQ(ImageWordDec(ed, -1), "");
}

TEST(ValueText, OperandValues) {
  struct Case {
    const char* operand;
    bool hex;
    const char* text;
  };
  // byte 0 = 0F, byte 1 = 80
  const Case cases[] = {{"K1X4", false, "0"},   {"K1X0", false, "15"},       {"K1X0", true, "H0F"},
                        {"K4X0", true, "H800F"}, {"K4X0", false, "-32753"},  {"X0", false, "1"},
                        {"X17", false, "1"},    {"X16", false, "0"},          {"K2X4", true, "H00"}};
  for (const Case& c : cases) {
    Editor ed;
    // Bits count from the low end of each byte, and X numbers are octal: X17 is device 15, bit 7
    // of byte 1, which 80 sets, while X16 is the clear bit below it.
    Put(ed, 0, {0x0F, 0x80});
    typMonOperand op;
    BuildOperandRecord(ed, op, c.operand, false, 0);
    EXPECT_EQ(GetOperandValue(ed, op, c.hex).Text(), QString::fromLatin1(c.text)) << c.operand;
  }
  // K1X4 lies in bits 4..7 of byte 0, K2X4 reaches into byte 1.
  Editor ed;
  typMonOperand op;
  BuildOperandRecord(ed, op, "K2X4", false, 0);
  EXPECT_EQ(op.intAddr, 0);
  EXPECT_EQ(op.intBitInfo, 4);
  // The group covers bits 4 to 11, so building the record must mark the second byte for reading
  // too.
  EXPECT_EQ(ed.monitor.intNeedToComm[1], -1);
}

TEST(ValueText, IndexedOperands) {
  Editor ed;
  typMonOperand op;
  BuildOperandRecord(ed, op, "D100Z0", false, 0);
  EXPECT_EQ(op.intIndexAddr, 5992);
  // The index register itself has to be read, or its value could not move the operand.
  EXPECT_EQ(ed.monitor.intNeedToComm[5992], -1);
  // Z0 = 5: D105 is read at 7168 + 200 + 10, after its bytes were marked.
  Put(ed, 5992, {0x00, 0x05});
  // The first call finds the target bytes unmarked, marks them and returns an empty text. The
  // value appears only on a later call, once the bytes are in the image.
  EXPECT_EQ(GetOperandValue(ed, op, false).Text(), "");
  EXPECT_EQ(ed.monitor.intNeedToComm[7378], -1);
  Put(ed, 7378, {0x01, 0x00});
  EXPECT_EQ(GetOperandValue(ed, op, false).Text(), "256");
  // Z0 = 10000 leads outside the image; so does a word whose second byte
  // would lie past the end.
  Put(ed, 5992, {0x27, 0x10});
  EXPECT_EQ(GetOperandValue(ed, op, false).Text(), "Index Value is wrong!");
  typMonOperand last;
  BuildOperandRecord(ed, last, "D8191Z1", false, 0);
  Put(ed, 5996, {0x00, 0x01});
  EXPECT_EQ(GetOperandValue(ed, last, false).Text(), "Index Value is wrong!");
  // With an index of 0 the target is the register's own address, 7168 + 2 * 8191 = 23550. The
  // value shows on this call, so building the record must already have marked these bytes.
  Put(ed, 5996, {0x00, 0x00});
  Put(ed, 23550, {0x00, 0x07});
  EXPECT_EQ(GetOperandValue(ed, last, false).Text(), "7");
  // A bit device moves by devices: X0Z0 with Z0 = 9 is X11 (bit 1 of byte 1).
  typMonOperand bit;
  BuildOperandRecord(ed, bit, "X0Z0", false, 0);
  Put(ed, 5992, {0x00, 0x09});
  Put(ed, 0, {0x00, 0x02});
  // Marked by hand here; otherwise the first call would only mark the byte and return an empty
  // text.
  ed.monitor.intNeedToComm[1] = -1;
  EXPECT_EQ(GetOperandValue(ed, bit, false).Text(), "1");
}

TEST(ValueText, RealConversions) {
  // Records the message boxes, so the test can count them and compare their texts.
  msgbox::ScriptedSink boxes;
  Editor ed;
  struct R10 {
    const char* text;
    int mantissa;
    int exponent;
  };
  // The mantissa takes four characters and the sign is one of them: "12.5" keeps 1250 with -2, but
  // "-1.5" keeps only -150 with -2. A fifth digit is dropped, as in "12345". Texts with an E keep
  // both parts as written.
  const R10 r10[] = {{"12.5", 1250, -2}, {"3", 3000, -3},   {"12345", 1234, 1}, {"-1.5", -150, -2},
                     {".5", 5000, -4},   {"1E3", 1, 3},     {"-12", -120, -1}};
  for (const R10& c : r10) {
    const auto v = Real10TextToLong(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_EQ(int16_t(*v & 0xFFFF), c.mantissa) << c.text;
    EXPECT_EQ(int16_t(uint32_t(*v) >> 16), c.exponent) << c.text;
  }
  // Both parts must fit 16 signed bits: 40000 is too large as an exponent, and 99999 in the next
  // check is too large as a mantissa.
  EXPECT_FALSE(Real10TextToLong("1E40000").has_value());
  EXPECT_FALSE(Real10TextToLong("99999E1").has_value());
  // The high word FFFE is the exponent -2 and the low word is a mantissa of 0. Unlike
  // GetImageReal10Text, this conversion keeps the exponent of a zero.
  EXPECT_EQ(Real10LongToText(int32_t(0xFFFE0000u)), "0E-2");

  // 12.5 is 1.5625 * 2^3, so the biased exponent is 130 and the pattern 41480000.
  EXPECT_EQ(RealNum2to32(ed, "12.5"), int32_t(0x41480000));
  EXPECT_EQ(RealNum2to32(ed, "-1"), int32_t(0xBF800000u));
  EXPECT_FLOAT_EQ(LongBitsToSingle(0x41480000), 12.5f);
  // Real10TextToLong has refused two texts by now, so this also shows that it refuses without a
  // message.
  EXPECT_TRUE(boxes.boxes.isEmpty());
  // Beyond a double and no number at all: a message and no value.
  EXPECT_FALSE(RealNum2to32(ed, "1E999").has_value());
  EXPECT_FALSE(RealNum2to32(ed, "abc").has_value());
  EXPECT_FALSE(RealNum2to32(ed, "1E39").has_value());  // beyond a single
  // Must stop the test on failure, because the next lines index into the list. Each of the three
  // refused texts adds exactly one message.
  ASSERT_EQ(boxes.boxes.size(), 3);
  EXPECT_EQ(boxes.boxes[0].text, "Overflow");
  EXPECT_EQ(boxes.boxes[1].text, "Type mismatch");
  EXPECT_EQ(RealNum2to32(ed, " -0.5 "), int32_t(0xBF000000u));
  EXPECT_FALSE(Real10TextToLong("abc").has_value());
  EXPECT_EQ(Real2PatternText(0x501502F9), "1E+10");
  EXPECT_EQ(Real2PatternText(0xBA83126F), "-0.001");
}

TEST(ValueText, RealMarks) {
  Editor ed;
  SetDRealMark(ed, "D10", 6);
  // Preset to a value the getter doesn't write for a D register, so that a getter doing nothing
  // would be noticed.
  ed.monitor.intNumSys = 1;
  GetDRealMark(ed, "D10");
  EXPECT_EQ(ed.monitor.intNumSys, 6);
  SetDRealMark(ed, "D10", 5);
  GetDRealMark(ed, "D10");
  EXPECT_EQ(ed.monitor.intNumSys, 5);
  // A code other than 5 and 6 must clear both marks left by the earlier calls.
  SetDRealMark(ed, "D10", 0);
  GetDRealMark(ed, "D10");
  EXPECT_EQ(ed.monitor.intNumSys, 0);
  ed.monitor.intNumSys = 1;
  // D9000 is above D8191 and C10 is no D register, so both calls must change nothing.
  GetDRealMark(ed, "D9000");
  SetDRealMark(ed, "C10", 5);
  EXPECT_EQ(ed.monitor.intNumSys, 1);
}

}  // namespace
