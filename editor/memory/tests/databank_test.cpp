// The data-bank image: values, formats and cell texts of 16- and 32-bit
// words, and the words at the end of the image.
#include <gtest/gtest.h>

#include <memory>

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/realnum.h"
#include "editor/files/databankstate.h"
#include "editor/memory/databank.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

class DataBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    DataBankInit(*ed);
    FitDataBankAttr(*ed);
  }
  DataBankState& m() { return ed->dataBank; }
  QByteArray Bytes(int from, int count) {
    return QByteArray(reinterpret_cast<const char*>(m().bytDataBank.data()) + from, count);
  }
  std::unique_ptr<Editor> ed;
  msgbox::ScriptedSink sink;
};

TEST_F(DataBankTest, DefaultsAndFormatTable) {
  ed->comm.ops.lngDBLastPage = 7;
  ed->comm.ops.intDBPageWords = 1;
  DataBankInit(*ed);
  EXPECT_EQ(ed->comm.ops.lngDBFirstPage, 0);
  EXPECT_EQ(ed->comm.ops.lngDBLastPage, 100);
  EXPECT_EQ(ed->comm.ops.lngDBMaxPage, 2045);
  EXPECT_EQ(ed->comm.ops.intDBPageWords, 64);
  FitDataBankAttr(*ed);
  EXPECT_EQ(m().bytDataBankAttr.size(), size_t(64 * 101 + 1));
  // A shorter range keeps what fits.
  m().bytDataBankAttr[5] = kDbHex;
  ed->comm.ops.lngDBLastPage = 0;
  FitDataBankAttr(*ed);
  EXPECT_EQ(m().bytDataBankAttr.size(), size_t(65));
  EXPECT_EQ(DataBankWordFormat(m(), 5), kDbHex);
  EXPECT_EQ(DataBankWordFormat(m(), 65), kDbDecimal);  // beyond the table
}

TEST_F(DataBankTest, ThirtyTwoBitPairLayout) {
  ASSERT_TRUE(intSetDataBank32(m(), 10, 305419896, kDbHex));
  EXPECT_EQ(Bytes(20, 4), QByteArray("\x56\x78\x12\x34", 4));
  EXPECT_EQ(DataBankWordFormat(m(), 10), kDbHex);
  EXPECT_EQ(DataBankWordFormat(m(), 11), kDbHex);
  EXPECT_EQ(strGetDataBank32(m(), 11), "H12345678");
  EXPECT_EQ(lngGetDataBank32(m(), 11), 305419896);
  EXPECT_EQ(lngGetDataBank32(m(), 10), 305419896);
  EXPECT_EQ(intGetDataBank16(m(), 10), 0x5678);
  EXPECT_EQ(intGetDataBank16(m(), 11), 0x1234);
}

TEST_F(DataBankTest, SixteenBitTexts) {
  ASSERT_TRUE(intSetDataBank16(m(), 3, -1, kDbDecimal));
  EXPECT_EQ(Bytes(6, 2), QByteArray("\xFF\xFF", 2));
  EXPECT_EQ(strGetDataBank16(m(), 3), "-1");
  ASSERT_TRUE(intSetDataBank16(m(), 3, -1, kDbReal2));
  EXPECT_EQ(strGetDataBank16(m(), 3), "HFFFF");

  struct Case {
    const char* text;
    const char* bytes;
    uint8_t format;
    const char* shown;
  };
  const Case cases[] = {
      {"h1a", "\x00\x1A", kDbHex, "H001A"},
      {"-2", "\xFF\xFE", kDbDecimal, "-2"},
      {"255", "\x00\xFF", kDbDecimal, " 255"},
      {"B101", "\x00\x05", kDbDecimal, " 5"},
      {"", "\x00\x00", kDbDecimal, " 0"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetDataBank16(m(), 40, c.text)) << c.text;
    EXPECT_EQ(Bytes(80, 2), QByteArray(c.bytes, 2)) << c.text;
    EXPECT_EQ(DataBankWordFormat(m(), 40), c.format) << c.text;
    EXPECT_EQ(strGetDataBank16(m(), 40), c.shown) << c.text;
  }
}

TEST_F(DataBankTest, ThirtyTwoBitTexts) {
  // A Real 2 pair takes the single-precision pattern and keeps its format.
  m().bytDataBankAttr[20] = kDbReal2;
  m().bytDataBankAttr[21] = kDbReal2;
  ASSERT_TRUE(SetDataBank32(m(), 20, "1.5"));
  EXPECT_EQ(Bytes(40, 4), QByteArray("\x00\x00\x3F\xC0", 4));
  EXPECT_EQ(lngGetDataBank32(m(), 20), 0x3FC00000);
  EXPECT_EQ(DataBankWordFormat(m(), 20), kDbReal2);
  EXPECT_EQ(strGetDataBank32(m(), 20), "1.5");
  EXPECT_EQ(strGetDataBankReal2(m(), 40), "1.5");

  ASSERT_TRUE(SetDataBank32(m(), 20, "H1"));
  EXPECT_EQ(lngGetDataBank32(m(), 20), 1);
  EXPECT_EQ(DataBankWordFormat(m(), 20), kDbHex);
  EXPECT_EQ(DataBankWordFormat(m(), 21), kDbHex);
  EXPECT_EQ(strGetDataBank32(m(), 21), "H00000001");

  ASSERT_TRUE(SetDataBank32(m(), 20, "5"));
  EXPECT_EQ(DataBankWordFormat(m(), 20), kDbDecimal);
  EXPECT_EQ(DataBankWordFormat(m(), 21), kDbDecimal);
  EXPECT_EQ(strGetDataBank32(m(), 20), " 5");

  ASSERT_TRUE(SetDataBank32(m(), 20, "-1"));
  EXPECT_EQ(Bytes(40, 4), QByteArray("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(strGetDataBank32(m(), 20), "-1");
  ASSERT_TRUE(SetDataBank32(m(), 20, "K70000"));
  EXPECT_EQ(lngGetDataBank32(m(), 20), 70000);

  // A zero of format 0 reads as a blank and 0, 16- and 32-bit.
  EXPECT_EQ(strGetDataBank16(m(), 30), " 0");
  EXPECT_EQ(strGetDataBank32(m(), 30), " 0");
  // A Real 2 pair whose pattern is not a number shows its digits.
  ASSERT_TRUE(intSetDataBank32(m(), 30, -1, kDbReal2));
  EXPECT_EQ(strGetDataBank32(m(), 30), "HFFFFFFFF");
}

TEST_F(DataBankTest, EndOfImage) {
  // Word 131071 is the last word: a 16-bit store reaches it, a 32-bit store
  // (whose high word would lie past the image) is refused.
  EXPECT_TRUE(intSetDataBank16(m(), 131071, 7, kDbDecimal));
  EXPECT_EQ(intGetDataBank16(m(), 131071), 7);
  EXPECT_FALSE(intSetDataBank32(m(), 131071, 9, kDbDecimal));
  EXPECT_FALSE(SetDataBank32(m(), 131071, "9"));
  EXPECT_EQ(intGetDataBank16(m(), 131071), 7);
  for (int32_t n : {131072, -1, 200000}) {
    EXPECT_FALSE(intSetDataBank16(m(), n, 1, kDbDecimal)) << n;
    EXPECT_FALSE(SetDataBank16(m(), n, "1")) << n;
    EXPECT_EQ(intGetDataBank16(m(), n), 0) << n;
    EXPECT_EQ(strGetDataBank16(m(), n), "0") << n;
    EXPECT_EQ(strGetDataBank32(m(), n), "0") << n;
    EXPECT_EQ(lngGetDataBank32(m(), n), 0) << n;
  }
  EXPECT_EQ(strGetDataBankReal2(m(), 262141), "0");
  // Words past the format table are stored without a format.
  EXPECT_TRUE(intSetDataBank16(m(), 100000, 3, kDbHex));
  EXPECT_EQ(DataBankWordFormat(m(), 100000), kDbDecimal);
  EXPECT_EQ(m().bytDataBankAttr.size(), size_t(64 * 101 + 1));
}

TEST(RealText, PatternsAndTexts) {
  msgbox::ScriptedSink sink;
  struct Case {
    const char* text;
    int32_t bits;
    const char* shown;
  };
  const Case cases[] = {
      {"1.5", 0x3FC00000, "1.5"},        {"-2", static_cast<int32_t>(0xC0000000), "-2"},
      {"0", 0, "0"},                     {"abc", 0, "0"},
      {"0.1", 0x3DCCCCCD, "0.1"},        {"10000000", 0x4B189680, "1E+07"},
      {"3.14159265", 0x40490FDB, "3.141593"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealNum2to32(c.text), c.bits) << c.text;
    EXPECT_EQ(SingleBitsText(c.bits), c.shown) << c.text;
  }
  EXPECT_TRUE(sink.boxes.isEmpty());
  // Beyond the single-precision range: the overflow warning and 0.
  EXPECT_EQ(RealNum2to32("1E39"), 0);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "Overflow");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(SingleBitsText(0x7F800000), "H7F800000");  // infinity
}

// The text a file keeps of a single: the shortest that reads back as the
// very same pattern, with at most 9 significant digits; a whole number of
// more digits is written in the exponent form.
TEST(RealText, FileTextsAreShortAndReadBackBitForBit) {
  const struct {
    uint32_t bits;
    const char* text;
  } worked[] = {
      {0xD0C8A5D3, "-2.6930485E+10"}, {0x536E95DF, "1.02471664E+12"}, {0x4CEB79A3, "123456792"},
      {0x4E932C06, "1.234568E+09"},   {0x4B800001, "16777218"},        {0x7F7FFFFF, "3.4028235E+38"},
      {0x00000001, "1E-45"},          {0x80000000, "-0"},              {0x3DCCCCCD, "0.1"},
      {0x7FC00000, "H7FC00000"},
  };
  for (const auto& w : worked) {
    EXPECT_EQ(SingleBitsFileText(int32_t(w.bits)), w.text);
    if (w.text[0] != 'H') {
      EXPECT_EQ(SingleFileTextBits(w.text), int32_t(w.bits)) << w.text;
    }
  }
  // Every exponent with mantissas of few and of many significant digits.
  int checked = 0;
  for (uint32_t sign : {0u, 0x80000000u})
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
      for (uint32_t mantissa : {0u, 1u, 0x2A5D3u, 0x400000u, 0x555555u, 0x6E95DFu, 0x7FFFFFu}) {
        const int32_t bits = int32_t(sign | exponent << 23 | mantissa);
        const QString text = SingleBitsFileText(bits);
        int digits = 0;
        for (QChar c : text.section(u'E', 0, 0))
          if (c.isDigit()) ++digits;
        ASSERT_LE(digits, 9) << text.toStdString();
        ASSERT_EQ(SingleFileTextBits(text), bits) << text.toStdString();
        ++checked;
      }
  EXPECT_EQ(checked, 2 * 255 * 7);
}

}  // namespace
