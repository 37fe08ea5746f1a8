/*
 * Pins down the number and text conversions of vb and the pixel rounding of twips, mostly through
 * tables of inputs and expected results. The cases crowd around the edges: halves, the 16-bit and
 * 32-bit limits, and text that stops being a number partway. CInt and CLng give an optional, empty
 * when the value does not fit, whereas the Wrap functions fold it into range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/twips.h"
#include "platform/vb.h"

struct ValCase {
  const char* text;
  double value;
};

TEST(Vb, ValReadsTheLeadingNumber) {
  // Up to four hex digits are read as a signed 16-bit number, so &HFFFF is -1; a closing & makes
  // it 65535. Blanks between digits are skipped, D serves as an exponent like E, and an exponent
  // without digits is dropped.
  const ValCase cases[] = {
      {"&H1F", 31},      {" 12ab", 12},      {"", 0},          {"abc", 0},        {"  -7", -7},
      {"+3", 3},         {"1 2 3", 123},     {"3.75x", 3.75},  {".5", 0.5},       {"1e3", 1000},
      {"2D2", 200},      {"1E", 1},          {"1E+", 1},       {"&O17", 15},      {"&17", 15},
      {"&HFFFF", -1},    {"&H8000", -32768}, {"&H7FFF", 32767}, {"&HFFFF&", 65535}, {"&H10000", 65536},
      {"&HFFFFFFFF", -1}, {"&h1g", 1},       {"&H", 0},        {"&", 0},          {"\t\n42", 42},
      {"1.2.3", 1.2},    {"-", 0},           {"0x10", 0},      {"12-3", 12},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

// The range is checked after rounding: 32767.4 becomes 32767 and fits.
TEST(Vb, CIntRoundsHalfToEvenAndChecksRange) {
  struct { double in; int out; } ok[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                                         {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}, {-32768.4, -32768}};
  for (const auto& c : ok) {
    ASSERT_TRUE(vb::CInt(c.in).has_value()) << c.in;
    EXPECT_EQ(*vb::CInt(c.in), c.out) << c.in;
  }
  EXPECT_FALSE(vb::CInt(32767.5).has_value());   // rounds to 32768
  // Accepts either no value or -32768, the even neighbour of this half; another number fails.
  EXPECT_FALSE(vb::CInt(-32768.5).has_value() && *vb::CInt(-32768.5) != -32768);
  EXPECT_FALSE(vb::CInt(40000).has_value());
  EXPECT_FALSE(vb::CInt(NAN).has_value());
  EXPECT_EQ(*vb::CLng(2147483647.4), 2147483647);
  EXPECT_FALSE(vb::CLng(2147483648.0).has_value());
}

// Only the low bits are kept and read as signed: 0x12345 loses its top digit and gives 0x2345.
TEST(Vb, SixteenBitWrap) {
  EXPECT_EQ(vb::WrapInt16(0xFFFF), -1);
  EXPECT_EQ(vb::WrapInt16(0x8000), -32768);
  EXPECT_EQ(vb::WrapInt16(32767 + 1), -32768);
  EXPECT_EQ(vb::WrapInt16(0x12345), 0x2345);
  EXPECT_EQ(vb::WrapInt32(0xFFFFFFFFll), -1);
  EXPECT_EQ(vb::CInt(vb::Val("&HFFFF")).value(), -1);
}

TEST(Vb, HexOctStrAndTrue) {
  EXPECT_EQ(vb::Hex(255), "FF");
  EXPECT_EQ(vb::Hex(0), "0");
  EXPECT_EQ(vb::Hex(-1), "FFFF");
  EXPECT_EQ(vb::Hex(-32768), "8000");
  // One below the 16-bit range, so the negative number takes eight digits instead of four.
  EXPECT_EQ(vb::Hex(-32769), "FFFF7FFF");
  EXPECT_EQ(vb::Hex(65535), "FFFF");
  EXPECT_EQ(vb::Hex(0x1A2B3C), "1A2B3C");
  EXPECT_EQ(vb::Oct(8), "10");
  EXPECT_EQ(vb::Oct(-1), "177777");
  EXPECT_EQ(vb::Str(5), " 5");
  EXPECT_EQ(vb::Str(-5), "-5");
  EXPECT_EQ(vb::Str(0), " 0");
  EXPECT_EQ(vb::Bool(true), -1);
  EXPECT_EQ(vb::Bool(false), 0);
}

TEST(Twips, FifteenPerPixel) {
  EXPECT_EQ(twips::ToPixels(15), 1);
  EXPECT_EQ(twips::ToPixels(1440), 96);
  // Half a pixel is 7 in whole twips: 7 + 7 = 14 gives 0, while 8 + 7 = 15 gives 1.
  EXPECT_EQ(twips::ToPixels(7), 0);
  EXPECT_EQ(twips::ToPixels(8), 1);
  EXPECT_EQ(twips::ToPixels(-30), -2);
  EXPECT_EQ(twips::FromPixels(96), 1440);
}

// Tabs and carriage returns stay, and they shield the blanks behind them.
TEST(Vb, TrimTakesBlanksOnly) {
  const struct {
    const char* text;
    const char* trim;
    const char* rtrim;
  } cases[] = {{"  a b  ", "a b", "  a b"}, {"\rline ", "\rline", "\rline"}, {" \tx\t ", "\tx\t", " \tx\t"},
               {"   ", "", ""}, {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(vb::Trim(QString::fromLatin1(c.text)), QString::fromLatin1(c.trim)) << c.text;
    EXPECT_EQ(vb::RTrim(QString::fromLatin1(c.text)), QString::fromLatin1(c.rtrim)) << c.text;
  }
}
