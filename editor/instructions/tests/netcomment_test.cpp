// Net-comment block: record layout, code pages, limits and the readers'
// bounds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/instructions/netcomment.h"
#include "platform/ansicodec.h"

namespace {

class NetCommentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ansi::Current();
    ed_ = std::make_unique<Editor>();
  }
  void TearDown() override { ansi::SetCurrent(saved_); }

  std::vector<int> Bytes(int from, int to) const {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(ed_->netComments.bytNetCmtBlock[i]);
    return v;
  }
  // Packs a comment the way the CMT assembly does: its stored bytes.
  bool Pack(const QString& text) { return PackNetCommentBytes(*ed_, NetCommentTextBytes(text)); }
  void StartReading() { ed_->netComments.intNetCmtReadPos = kNetCmtFirstRecord; }

  ansi::CodePage saved_{};
  std::unique_ptr<Editor> ed_;
};

TEST_F(NetCommentTest, EmptyBlockHoldsEndIndexTwo) {
  EXPECT_EQ(Bytes(0, 1), (std::vector<int>{0x00, 0x02}));
  EXPECT_EQ(ed_->netComments.intNetCmtWritePos, 2);

  NetCommentState& s = ed_->netComments;
  s.bytNetCmtBlock[5] = 0x55;
  s.intNetCmtWritePos = 99;
  ClearNetCommentBlock(s);
  EXPECT_EQ(Bytes(0, 5), (std::vector<int>{0x00, 0x02, 0, 0, 0, 0}));
  EXPECT_EQ(s.intNetCmtWritePos, 2);
  EXPECT_EQ(NetCommentBlockBytes(s), QByteArray::fromHex("0002"));
}

TEST_F(NetCommentTest, RecordOfABAtStep291) {
  ansi::SetCurrent(ansi::CodePage::Western);
  ed_->prog.intProgSteps = 291;
  ASSERT_TRUE(Pack("AB"));
  EXPECT_EQ(Bytes(2, 6), (std::vector<int>{0x01, 0x23, 0x02, 0x41, 0x42}));
  EXPECT_EQ(ed_->netComments.intNetCmtWritePos, 7);
  StoreNetCommentEnd(ed_->netComments);
  EXPECT_EQ(Bytes(0, 1), (std::vector<int>{0x00, 0x07}));
  EXPECT_EQ(NetCommentBlockBytes(ed_->netComments), QByteArray::fromHex("00070123024142"));
}

TEST_F(NetCommentTest, TrailingBlanksAreDroppedLeadingAndInnerKept) {
  ansi::SetCurrent(ansi::CodePage::Western);
  const QString text = "  A B   ";
  EXPECT_EQ(NetCommentByteCount(text), 5);
  ASSERT_TRUE(Pack(text));
  EXPECT_EQ(Bytes(4, 9), (std::vector<int>{5, ' ', ' ', 'A', ' ', 'B'}));
  StartReading();
  EXPECT_EQ(UnpackNetComment(*ed_), "  A B");
}

struct DbcsCase {
  ansi::CodePage cp;
  const char* name;
  QString text;
  std::vector<int> bytes;
};

TEST_F(NetCommentTest, DoubleByteCommentRoundTrip) {
  const DbcsCase cases[] = {
      {ansi::CodePage::Traditional, "CP950", QString::fromUtf8("中"), {0xA4, 0xA4}},
      {ansi::CodePage::Simplified, "CP936", QString::fromUtf8("中"), {0xD6, 0xD0}},
      {ansi::CodePage::Traditional, "CP950 mixed", QString::fromUtf8("A馬達1"), {0x41, 0xB0, 0xA8, 0xB9, 0x46, 0x31}},
      {ansi::CodePage::Simplified, "CP936 mixed", QString::fromUtf8("电机 M1"),
       {0xB5, 0xE7, 0xBB, 0xFA, 0x20, 0x4D, 0x31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ed_ = std::make_unique<Editor>();
    ansi::SetCurrent(c.cp);
    const int n = NetCommentByteCount(c.text);
    EXPECT_EQ(n, static_cast<int>(c.bytes.size()));
    ASSERT_TRUE(Pack(c.text));
    EXPECT_EQ(Bytes(4, 4), std::vector<int>{n});
    EXPECT_EQ(Bytes(5, 4 + n), c.bytes);
    StartReading();
    QString out;
    EXPECT_EQ(UnpackNetComment(*ed_, out), c.text);
    EXPECT_EQ(out, c.text);
    EXPECT_FALSE(ed_->netComments.blnCmtWrongCode);
    EXPECT_EQ(ed_->netComments.intNetCmtReadPos, ed_->netComments.intNetCmtWritePos);
  }
}

TEST_F(NetCommentTest, RecordsReadBackInProgramOrder) {
  ansi::SetCurrent(ansi::CodePage::Western);
  ed_->prog.intProgSteps = 10;
  ASSERT_TRUE(Pack("first"));
  ed_->prog.intProgSteps = 20;
  ASSERT_TRUE(Pack("second one"));
  ASSERT_TRUE(Pack(""));
  ASSERT_TRUE(Pack("third"));
  StartReading();
  EXPECT_EQ(UnpackNetComment(*ed_), "first");
  EXPECT_EQ(UnpackNetComment(*ed_), "second one");
  EXPECT_EQ(UnpackNetComment(*ed_), "");
  EXPECT_EQ(UnpackNetComment(*ed_), "third");
  // Past the last record nothing more is read.
  EXPECT_EQ(UnpackNetComment(*ed_), "");
  EXPECT_EQ(ed_->netComments.intNetCmtReadPos, ed_->netComments.intNetCmtWritePos);
}

TEST_F(NetCommentTest, HighByteAtTheEndOfARunDoesNotTakeTheNextRecord) {
  ansi::SetCurrent(ansi::CodePage::Western);
  const QString e = QString::fromUtf8("xé");  // 78 E9 in CP1252
  ASSERT_TRUE(Pack(e));
  ASSERT_TRUE(Pack("AB"));
  EXPECT_EQ(Bytes(4, 6), (std::vector<int>{2, 0x78, 0xE9}));
  StartReading();
  EXPECT_EQ(UnpackNetComment(*ed_), e);
  EXPECT_EQ(UnpackNetComment(*ed_), "AB");
  EXPECT_FALSE(ed_->netComments.blnCmtWrongCode);
}

TEST_F(NetCommentTest, PairsThatDoNotConvert) {
  bool flag = false;
  // Two Latin-1 letters decode to two characters: no flag.
  ansi::SetCurrent(ansi::CodePage::Western);
  EXPECT_EQ(DbcsPairToText(flag, 0xE9, 0xE8), QString::fromUtf8("éè"));
  EXPECT_FALSE(flag);
  // A byte the code page has no character for among two: flagged, and the
  // byte is kept as it is (written back as 81).
  const QString undefined = DbcsPairToText(flag, 0x81, 0x41);
  EXPECT_EQ(undefined, QString(QChar(0xF881)) + u'A');
  EXPECT_EQ(ansi::Encode(undefined), QByteArray("\x81" "A"));
  EXPECT_TRUE(flag);

  // A Big5 pair decodes to one character.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  flag = false;
  EXPECT_EQ(DbcsPairToText(flag, 0xA4, 0xA4), QString::fromUtf8("中"));
  EXPECT_FALSE(flag);
  // A lead byte with a trail the page does not know: the two bytes as two
  // characters, no flag.
  const QString lone = DbcsPairToText(flag, 0xA4, 0x20);
  EXPECT_EQ(lone.size(), 2);
  EXPECT_EQ(lone.at(1), u' ');
  EXPECT_EQ(ansi::Encode(lone), QByteArray("\xA4 "));
  EXPECT_FALSE(flag);

  // Comments written under CP936 and read under CP950 come back wrong; the
  // upload warns through the flag when a pair falls apart.
  ansi::SetCurrent(ansi::CodePage::Traditional);
  Editor ed;
  ed.netComments.bytNetCmtBlock[2] = 0;
  ed.netComments.bytNetCmtBlock[3] = 0;
  ed.netComments.bytNetCmtBlock[4] = 2;
  ed.netComments.bytNetCmtBlock[5] = 0xFF;
  ed.netComments.bytNetCmtBlock[6] = 0x41;
  ed.netComments.intNetCmtWritePos = 7;
  ed.netComments.blnCmtWrongCode = false;
  const QString text = UnpackNetComment(ed);
  EXPECT_EQ(text.size(), 2);
  EXPECT_EQ(ansi::Encode(text), QByteArray("\xFF" "A"));
  EXPECT_TRUE(ed.netComments.blnCmtWrongCode);
}

TEST_F(NetCommentTest, RecordMustFitWhole) {
  ansi::SetCurrent(ansi::CodePage::Western);
  NetCommentState& s = ed_->netComments;
  // 20480 - 3 - 2 = 20475: "AB" still ends at index 20479.
  s.intNetCmtWritePos = 20475;
  EXPECT_TRUE(NetCommentFits(s, 2));
  ASSERT_TRUE(Pack("AB"));
  EXPECT_EQ(s.intNetCmtWritePos, 20480);
  EXPECT_EQ(s.bytNetCmtBlock[20479], 'B');

  s.intNetCmtWritePos = 20476;
  EXPECT_FALSE(NetCommentFits(s, 2));
  s.bytNetCmtBlock[20476] = 0x11;
  EXPECT_FALSE(Pack("AB"));
  EXPECT_EQ(s.intNetCmtWritePos, 20476);
  EXPECT_EQ(s.bytNetCmtBlock[20476], 0x11);
}

// A comment over 200 bytes is cut at 200 bytes, never inside a double-byte
// character, and the count byte says how many bytes follow, so the records
// behind it still read back.
TEST_F(NetCommentTest, LongCommentIsCutAtTwoHundredBytesOnACharacterBoundary) {
  struct Case {
    ansi::CodePage cp;
    const char* name;
    QString text;
    int expectedBytes;
    QString expectedText;
  };
  const QString zhong = QString::fromUtf8("中");
  const Case cases[] = {
      {ansi::CodePage::Western, "201 letters", QString(201, u'a'), 200, QString(200, u'a')},
      {ansi::CodePage::Western, "200 letters and blanks", QString(200, u'a') + "   ", 200, QString(200, u'a')},
      {ansi::CodePage::Traditional, "101 double-byte", zhong.repeated(101), 200, zhong.repeated(100)},
      {ansi::CodePage::Traditional, "one letter and 100 double-byte", "a" + zhong.repeated(100), 199,
       "a" + zhong.repeated(99)},
      {ansi::CodePage::Simplified, "one letter and 100 double-byte", "a" + zhong.repeated(100), 199,
       "a" + zhong.repeated(99)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ed_ = std::make_unique<Editor>();
    ansi::SetCurrent(c.cp);
    const int n = NetCommentByteCount(c.text);
    EXPECT_EQ(n, c.expectedBytes);
    // The CMT assembly packs the stored bytes, cut at 200.
    ASSERT_TRUE(Pack(c.text));
    ASSERT_TRUE(Pack("next"));
    EXPECT_EQ(ed_->netComments.bytNetCmtBlock[4], c.expectedBytes);
    EXPECT_EQ(ed_->netComments.intNetCmtWritePos, 2 + 3 + c.expectedBytes + 3 + 4);
    StartReading();
    EXPECT_EQ(UnpackNetComment(*ed_), c.expectedText);
    EXPECT_EQ(UnpackNetComment(*ed_), "next");
    EXPECT_FALSE(ed_->netComments.blnCmtWrongCode);
  }
}

TEST_F(NetCommentTest, LoadTakesOnlyEndIndexesTheBlockCanHold) {
  NetCommentState& s = ed_->netComments;
  const QByteArray good = QByteArray::fromHex("00070123024142");

  struct Case {
    const char* name;
    int end;
    QByteArray bytes;
    NetCommentLoad expected;
  };
  const Case refused[] = {
      {"end 0", 0, good, NetCommentLoad::Refused},
      {"end 1", 1, good, NetCommentLoad::Refused},
      {"end 20481", 20481, QByteArray(20481, 'x'), NetCommentLoad::Refused},
      {"end 32767", 32767, QByteArray(20480, 'x'), NetCommentLoad::Refused},
      {"negative end", -5, good, NetCommentLoad::Refused},
      {"fewer bytes than the end", 8, good, NetCommentLoad::Refused},
  };
  ASSERT_EQ(LoadNetCommentBlock(s, 7, good), NetCommentLoad::Loaded);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadNetCommentBlock(s, c.end, c.bytes), c.expected);
    EXPECT_EQ(s.intNetCmtWritePos, 7);
    EXPECT_EQ(NetCommentBlockBytes(s), good);
  }
  StartReading();
  EXPECT_EQ(UnpackNetComment(*ed_), "AB");

  // The whole area of 160 sectors.
  QByteArray full(kNetCmtBlockSize, '\0');
  full.replace(0, good.size(), good);
  EXPECT_EQ(LoadNetCommentBlock(s, 20480, full), NetCommentLoad::Loaded);
  EXPECT_EQ(s.intNetCmtWritePos, 20480);
  EXPECT_EQ(LoadNetCommentBlock(s, 2, QByteArray::fromHex("0002")), NetCommentLoad::Loaded);
  EXPECT_EQ(s.intNetCmtWritePos, 2);

  // An erased PLC area (FFFF) is an empty block.
  s.intNetCmtWritePos = 7;
  EXPECT_EQ(LoadNetCommentBlock(s, 0xFFFF, QByteArray(20480, '\xFF')), NetCommentLoad::Erased);
  EXPECT_EQ(s.intNetCmtWritePos, 2);
  EXPECT_EQ(NetCommentBlockBytes(s), QByteArray::fromHex("0002"));
  EXPECT_EQ(s.bytNetCmtBlock[100], 0);
}

TEST_F(NetCommentTest, ReadsStayInsideTheBlock) {
  ansi::SetCurrent(ansi::CodePage::Western);
  NetCommentState& s = ed_->netComments;
  // A record that claims 200 bytes where the block ends after 2.
  ASSERT_EQ(LoadNetCommentBlock(s, 7, QByteArray::fromHex("000700C8C84142")), NetCommentLoad::Loaded);
  StartReading();
  EXPECT_EQ(UnpackNetComment(*ed_), "AB");
  EXPECT_EQ(s.intNetCmtReadPos, 7);
  EXPECT_EQ(UnpackNetComment(*ed_), "");
  EXPECT_EQ(s.intNetCmtReadPos, 7);

  // A record at the very end of a full block.
  QByteArray full(kNetCmtBlockSize, 'z');
  full[20476] = 0;
  full[20477] = 1;
  full[20478] = 200;
  ASSERT_EQ(LoadNetCommentBlock(s, 20480, full), NetCommentLoad::Loaded);
  s.intNetCmtReadPos = 20476;
  EXPECT_EQ(UnpackNetComment(*ed_), "z");
  EXPECT_EQ(s.intNetCmtReadPos, 20480);
  EXPECT_EQ(UnpackNetComment(*ed_), "");
  s.intNetCmtReadPos = 20478;  // a head that would run past the block
  EXPECT_EQ(UnpackNetComment(*ed_), "");
  s.intNetCmtReadPos = -4;
  EXPECT_EQ(UnpackNetComment(*ed_), "");

  // Runs asked for outside the block give what lies inside it.
  EXPECT_EQ(NetCommentBytesToText(s, 20479, 10), "z");
  EXPECT_EQ(NetCommentBytesToText(s, 20470, 2), "zz");
  EXPECT_EQ(NetCommentBytesToText(s, 20480, 10), "");
  EXPECT_EQ(NetCommentBytesToText(s, -1, 10), "");
}

}  // namespace
