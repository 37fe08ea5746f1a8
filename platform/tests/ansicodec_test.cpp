#include <gtest/gtest.h>

#include "platform/ansicodec.h"

using ansi::CodePage;

TEST(AnsiCodec, TraditionalRoundTrip) {
  const QString text = QString::fromUtf8("馬達啟動 M0");
  const QByteArray b = ansi::Encode(text, CodePage::Traditional);
  // 馬 is B0 A8 and 達 B9 46 in Big5 (a trail byte that looks like "F").
  EXPECT_EQ(b.left(4), QByteArray("\xB0\xA8\xB9\x46"));
  EXPECT_EQ(b.size(), 4 * 2 + 3);
  EXPECT_EQ(ansi::Decode(b, CodePage::Traditional), text);
}

TEST(AnsiCodec, SimplifiedRoundTrip) {
  const QString text = QString::fromUtf8("电机启动 X0");
  const QByteArray b = ansi::Encode(text, CodePage::Simplified);
  // 电 is B5 E7 in GBK.
  EXPECT_EQ(static_cast<unsigned char>(b[0]), 0xB5);
  EXPECT_EQ(static_cast<unsigned char>(b[1]), 0xE7);
  EXPECT_EQ(ansi::Decode(b, CodePage::Simplified), text);
}

TEST(AnsiCodec, WesternAndUnmappable) {
  EXPECT_EQ(ansi::Encode(QString::fromUtf8("é€"), CodePage::Western), QByteArray("\xE9\x80"));
  EXPECT_EQ(ansi::Decode(QByteArray("\xE9\x80"), CodePage::Western), QString::fromUtf8("é€"));
  EXPECT_EQ(ansi::Encode(QString::fromUtf8("馬"), CodePage::Western), QByteArray("?"));
  // A lead byte cut off at the end, and a pair the page does not define.
  EXPECT_EQ(ansi::Decode(QByteArray("A\xA8"), CodePage::Traditional), QString("A?"));
}

// Plain ASCII is the same bytes in every page, embedded NULs included.
TEST(AnsiCodec, AsciiInEveryPage) {
  const QString text = QStringLiteral("LD X0") + QChar(0) + QStringLiteral("~");
  const QByteArray bytes("LD X0\0~", 7);
  for (CodePage cp : {CodePage::Western, CodePage::Traditional, CodePage::Simplified}) {
    EXPECT_EQ(ansi::Encode(text, cp), bytes);
    EXPECT_EQ(ansi::Decode(bytes, cp), text);
    EXPECT_EQ(ansi::ByteLength(text, cp), 7);
    EXPECT_TRUE(ansi::Encode(QString(), cp).isEmpty());
    EXPECT_TRUE(ansi::Decode(QByteArray(), cp).isEmpty());
  }
}

TEST(AnsiCodec, ByteWidths) {
  struct { const char* text; CodePage cp; int bytes; } cases[] = {
      {"ABC", CodePage::Traditional, 3},
      {"馬達", CodePage::Traditional, 4},
      {"X0 馬達 ON", CodePage::Traditional, 10},
      {"电机ab", CodePage::Simplified, 6},
      {"", CodePage::Western, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ansi::ByteLength(QString::fromUtf8(c.text), c.cp), c.bytes) << c.text;
}

TEST(AnsiCodec, CutNeverSplitsADoubleByteCharacter) {
  // 15 single-byte characters then a double-byte one: a cut at 16 keeps 15.
  const QString text = QString::fromUtf8("ABCDEFGHIJKLMNO馬達");
  EXPECT_EQ(ansi::LeftBytes(text, 16, CodePage::Traditional), QString("ABCDEFGHIJKLMNO"));
  EXPECT_EQ(ansi::CutBytes(ansi::Encode(text, CodePage::Traditional), 16, CodePage::Traditional).size(), 15);
  EXPECT_EQ(ansi::LeftBytes(text, 17, CodePage::Traditional), QString::fromUtf8("ABCDEFGHIJKLMNO馬"));
  EXPECT_EQ(ansi::LeftBytes(QString::fromUtf8("馬達"), 3, CodePage::Traditional), QString::fromUtf8("馬"));
  EXPECT_EQ(ansi::LeftBytes(QString::fromUtf8("馬達"), 0, CodePage::Traditional), QString());
  // Western has no double-byte characters.
  EXPECT_EQ(ansi::LeftBytes(QString("ABCDEFGHIJKLMNOPQ"), 16, CodePage::Western).size(), 16);
}

TEST(AnsiCodec, FixedFieldPads) {
  const QByteArray f = ansi::FixedField(QString::fromUtf8("A馬達"), 4, CodePage::Traditional);
  EXPECT_EQ(f.size(), 4);
  EXPECT_EQ(f.right(1), QByteArray(" "));
  EXPECT_EQ(ansi::FixedField("AB", 4, CodePage::Western, '\0'), QByteArray("AB\0\0", 4));
}

TEST(AnsiCodec, LcidChoosesThePage) {
  EXPECT_EQ(ansi::CodePageForLcid(1028), CodePage::Traditional);
  EXPECT_EQ(ansi::CodePageForLcid(2052), CodePage::Simplified);
  EXPECT_EQ(ansi::CodePageForLcid(1033), CodePage::Western);
  ansi::SetCurrent(CodePage::Simplified);
  EXPECT_EQ(ansi::ByteLength(QString::fromUtf8("电")), 2);
  ansi::SetCurrent(CodePage::Western);
}
