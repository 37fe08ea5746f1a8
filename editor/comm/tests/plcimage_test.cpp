// Addressing of the PLC image and the force/disable bitmap.
#include <gtest/gtest.h>

#include <memory>

#include "editor/comm/plcimage.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"

namespace {

// The bit number is a base for the letter plus the device number: 0 for X, 512 for Y, 1024 for M,
// 6144 for S, 7168 for T and 7424 for C. From M9000 on the base is 7936 less 9000, so M9255 gives
// 7936 + 255 = 8191, the last bit of the map. The result is not limited to the map: M8999 gives
// 1024 + 8999 = 10023.
TEST(PlcImage, ForceBitNumbers) {
  struct Case {
    const char* letter;
    int number;
    int bit;
  };
  const Case cases[] = {{"M", 9000, 7936}, {"M", 8999, 10023}, {"Y", 7, 519},   {"D", 5, 5},     {"X", 15, 15},
                        {"M", 0, 1024},    {"S", 999, 7143},   {"T", 255, 7423}, {"C", 0, 7424}, {"M", 9255, 8191}};
  for (const auto& c : cases) EXPECT_EQ(ForceBitNumber(c.letter, int16_t(c.number)), c.bit) << c.letter << c.number;
}

// X and Y numbers are read as octal, the others as decimal: Y777 is 512 + 511 = 1023, S10 is 6144
// + 10 = 6154. A number that is too large gives -1.
TEST(PlcImage, ParseForceDevice) {
  struct Case {
    const char* text;
    int bit;
  };
  const Case cases[] = {{"X17", 15}, {"Y10", 520}, {"C255", 7679}, {"M9000", 7936}, {"X0", 0},
                        {"Y777", 1023}, {"S10", 6154}, {"T3", 7171}, {"M99999", -1}};
  for (const auto& c : cases) EXPECT_EQ(ParseForceDevice(c.text), c.bit) << c.text;
}

// The bases are byte offsets, the bit bases of the force map divided by 8: Y is 512 / 8 = 64,
// M9000 is 7936 / 8 = 992. M9005 is reduced to 5, but D9010 keeps its number here. The -7 shows
// that an unknown letter leaves the base alone.
TEST(PlcImage, BitAreaOffsets) {
  struct Case {
    const char* letter;
    int number;
    int base;
    int outNumber;
  };
  const Case cases[] = {{"X", 7, 0, 7},        {"Y", 7, 64, 7},       {"M", 13, 128, 13},  {"M", 9005, 992, 5},
                        {"S", 10, 768, 10},    {"T", 5, 896, 5},      {"C", 5, 928, 5},    {"D", 10, 7168, 10},
                        {"D", 9010, 5632, 9010}, {"Q", 3, -7, 3}};
  for (const auto& c : cases) {
    int16_t number = int16_t(c.number);
    int16_t base = -7;
    BitAreaOffset(c.letter, number, base);
    EXPECT_EQ(base, c.base) << c.letter << c.number;
    EXPECT_EQ(number, c.outNumber) << c.letter << c.number;
  }
}

// Z and V share one area in turn, so Z3 is 180 + 2 * 3 = 186 and V3 is 187. C counts anew from
// C200 in an area of its own, and D9010 becomes 10, unlike in the bit form.
TEST(PlcImage, WordAreaOffsets) {
  struct Case {
    const char* letter;
    int number;
    int base;
    int outNumber;
  };
  const Case cases[] = {{"Z", 3, 5632, 186},  {"V", 3, 5632, 187},    {"C", 235, 6656, 35}, {"C", 199, 6144, 199},
                        {"D", 9010, 5632, 10}, {"D", 8999, 7168, 8999}, {"T", 5, 5120, 5},    {"M", 9001, 992, 1},
                        {"Z", 0, 5632, 180},  {"V", 0, 5632, 181},    {"X", 1, 0, 1},       {"K", 1, -7, 1}};
  for (const auto& c : cases) {
    int16_t number = int16_t(c.number);
    int16_t base = -7;
    WordAreaOffset(c.letter, number, base);
    EXPECT_EQ(base, c.base) << c.letter << c.number;
    EXPECT_EQ(number, c.outNumber) << c.letter << c.number;
  }
}

TEST(PlcImage, DeviceTexts) {
  int16_t number = 0, base = 0;
  ASSERT_TRUE(DeviceToWordArea("C235", number, base));
  EXPECT_EQ(base, 6656);
  EXPECT_EQ(number, 35);
  ASSERT_TRUE(DeviceToWordArea("Z3", number, base));
  EXPECT_EQ(base, 5632);
  EXPECT_EQ(number, 186);
  number = -5;
  base = -5;
  EXPECT_FALSE(DeviceToWordArea("?", number, base));
  EXPECT_EQ(number, -5);
  DeviceToBitArea("Y17", number, base);
  EXPECT_EQ(base, 64);
  EXPECT_EQ(number, 15);
  number = -5;
  base = -5;
  DeviceToBitArea("", number, base);
  EXPECT_EQ(base, -5);
}

TEST(PlcImage, ImageBits) {
  auto ed = std::make_unique<Editor>();
  // Byte 128 + 13 / 8 = 129, bit 13 % 8 = 5, mask 32.
  ed->link.bytPlcImage[129] = 32;  // M13
  EXPECT_TRUE(GetImageBit(*ed, 128, 13));
  EXPECT_FALSE(GetImageBit(*ed, 128, 12));
  EXPECT_FALSE(GetImageBit(*ed, 23551, 8));  // beyond the image
  EXPECT_FALSE(GetImageBit(*ed, 0, -1));
}

TEST(PlcImage, ForceFlags) {
  auto ed = std::make_unique<Editor>();
  SetForceFlag(*ed, 7936);  // M9000
  // The map starts at byte 2304; bit 7936 is bit 0 of its byte 992.
  EXPECT_EQ(ed->link.bytPlcImage[2304 + 992], 1);
  EXPECT_TRUE(IsForceFlagSet(*ed, 7936));
  EXPECT_FALSE(IsForceFlagSet(*ed, 7937));
  ClearForceFlag(*ed, 7936);
  EXPECT_FALSE(IsForceFlagSet(*ed, 7936));
  // Bit numbers outside 0..8191 change nothing.
  SetForceFlag(*ed, 8192);
  SetForceFlag(*ed, -1);
  EXPECT_EQ(ed->link.bytPlcImage[3328], 0);
  EXPECT_FALSE(IsForceFlagSet(*ed, 8192));

  FillForceMap(*ed, 255);
  for (int b = 0; b < 8192; ++b) ASSERT_TRUE(IsForceFlagSet(*ed, int16_t(b))) << b;
  // The bytes on either side of the 1024-byte map, 2303 and 3328, must stay untouched by the fill.
  EXPECT_EQ(ed->link.bytPlcImage[2303], 0);
  EXPECT_EQ(ed->link.bytPlcImage[3328], 0);
  FillForceMap(*ed, 0);
  EXPECT_FALSE(IsForceFlagSet(*ed, 0));
}

TEST(PlcImage, CopyRxToImage) {
  auto ed = std::make_unique<Editor>();
  std::vector<uint8_t> rx(256, 0);
  rx[0] = 0x12;
  rx[1] = 0xFF;
  CopyRxToImage(*ed, 5634, rx, 2);
  EXPECT_EQ(ed->link.bytPlcImage[5634], 0x12);
  EXPECT_EQ(ed->link.bytPlcImage[5635], 0xFF);
  // Nothing lands outside the image or past the received data.
  CopyRxToImage(*ed, 23551, rx, 2);
  // 23551 is the last byte of the image, so the second received byte is dropped.
  EXPECT_EQ(ed->link.bytPlcImage[23551], 0x12);
  CopyRxToImage(*ed, 0, rx, 1000);
  EXPECT_EQ(ed->link.bytPlcImage[1], 0xFF);
  rx[3] = 0x77;
  // The first three bytes would fall before the image; rx[3] lands at -3 + 3 = 0.
  CopyRxToImage(*ed, -3, rx, 4);
  EXPECT_EQ(ed->link.bytPlcImage[0], 0x77);
}

TEST(PlcImage, HexToBinText) {
  EXPECT_EQ(HexToBinText("12AF"), "0001 0010 1010 1111");
  EXPECT_EQ(HexToBinText("00FF"), "0000 0000 1111 1111");
  // Lower-case hex digits give no bits, but the blanks between the groups stay.
  EXPECT_EQ(HexToBinText("ab12"), "  0001 0010");
  EXPECT_EQ(HexToBinText("12"), "0001 0010  ");
  EXPECT_EQ(HexToBinText("FFFF9"), "1111 1111 1111 1111");
}

}  // namespace
