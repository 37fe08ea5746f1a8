#include <gtest/gtest.h>

#include <QList>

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
}

// A byte that forms no character is kept as a character of its own, U+F800
// plus the byte, and written back as that byte: a lead byte cut off at the
// end, a lead byte whose pair the page does not define (the byte after it
// starts the next character), a byte no page of the three defines alone,
// and the five bytes 1252 leaves undefined.
TEST(AnsiCodec, BytesThatFormNoCharacterAreKept) {
  const auto raw = [](char16_t b) { return QChar(char16_t(0xF800 + b)); };
  struct Case {
    CodePage cp;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {CodePage::Traditional, QByteArray("PUMP\xA4"), QStringLiteral("PUMP") + raw(0xA4)},
      {CodePage::Traditional, QByteArray("\xA4 M0"), raw(0xA4) + QStringLiteral(" M0")},
      {CodePage::Traditional, QByteArray("\xA4\x0A\xB0\xA8"), raw(0xA4) + u'\n' + QString::fromUtf8("馬")},
      {CodePage::Traditional, QByteArray("\xFF\x80"), QString(raw(0xFF)) + QChar(0x80)},  // 80 is U+0080 here
      {CodePage::Simplified, QByteArray("\x80\xFF"), QString::fromUtf8("€") + raw(0xFF)},
      {CodePage::Simplified, QByteArray("\xB5\xE7\xB5"), QString::fromUtf8("电") + raw(0xB5)},
      {CodePage::Western, QByteArray("\x81\x8D\x8F\x90\x9D"), QString() + raw(0x81) + raw(0x8D) + raw(0x8F) + raw(0x90) + raw(0x9D)},
      {CodePage::Western, QByteArray("a\x81\xE9"), u'a' + QString(raw(0x81)) + QString::fromUtf8("é")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().toStdString());
    const QString text = ansi::Decode(c.bytes, c.cp);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(ansi::Encode(text, c.cp), c.bytes);
    EXPECT_EQ(ansi::ByteLength(text, c.cp), c.bytes.size());
  }
  // Text written around such a byte keeps it where it stood.
  EXPECT_EQ(ansi::Encode(QStringLiteral("PUMP") + raw(0xA4) + QStringLiteral(" 2"), CodePage::Traditional),
            QByteArray("PUMP\xA4 2"));
  // A field cut to its width counts the kept byte as one.
  EXPECT_EQ(ansi::FixedField(QStringLiteral("AB") + raw(0xA4), 4, CodePage::Traditional), QByteArray("AB\xA4 "));
}

// Every text of one and two bytes, and every lead byte before every byte and
// a third one, in every page: decoded and encoded again it is the same bytes.
// The ten Big5 pairs that stand for a character a second time (A2CC is 十
// as A451 is) are written as the character's first pair, as the system's
// own code page writes them.
TEST(AnsiCodec, EveryByteTextComesBackByteForByte) {
  const QList<QByteArray> duplicates = {"\xA2\xCC", "\xA2\xCE", "\xF9\xE9", "\xF9\xEA", "\xF9\xEB",
                                        "\xF9\xF9", "\xF9\xFA", "\xF9\xFB", "\xF9\xFC", "\xF9\xFD"};
  for (CodePage cp : {CodePage::Western, CodePage::Traditional, CodePage::Simplified}) {
    SCOPED_TRACE(int(cp));
    int differ = 0;
    const auto check = [&](const QByteArray& b) {
      if (ansi::Encode(ansi::Decode(b, cp), cp) == b) return;
      if (cp == CodePage::Traditional && duplicates.contains(b.left(2))) return;
      if (++differ <= 5) ADD_FAILURE() << b.toHex().toStdString();
    };
    for (int a = 0; a < 256; ++a) {
      check(QByteArray(1, char(a)));
      for (int t = 0; t < 256; ++t) check(QByteArray(1, char(a)) + char(t));
    }
    for (int a = 0x81; a <= 0xFE; a += 7)
      for (int t = 0; t < 256; ++t)
        for (int x : {0x20, 0x41, 0x81, 0xA4, 0xFF}) check(QByteArray(1, char(a)) + char(t) + char(x));
    EXPECT_EQ(differ, 0);
  }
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
