// Net comments: the CMT words, the records of the net-comment block after a
// translation, the 200-byte cap on a character boundary, a full block, and
// the display split of a comment.
#include "editor/core/asmstate.h"
#include "editor/core/ladder.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "translatefixture.h"

namespace {

class NetCommentTest : public TranslateTest {
 protected:
  void SetUp() override {
    TranslateTest::SetUp();
    previous_ = ansi::Current();
  }
  void TearDown() override {
    ansi::SetCurrent(previous_);
    TranslateTest::TearDown();
  }
  std::vector<uint8_t> Block(int from, int count) const {
    const auto& b = ed_->netComments.bytNetCmtBlock;
    return std::vector<uint8_t>(b.begin() + from, b.begin() + from + count);
  }
  ansi::CodePage previous_ = ansi::CodePage::Western;
};

TEST_F(NetCommentTest, NoCommentsLeaveAnEmptyBlock) {
  Translate("X0 ~ (Y0)");
  EXPECT_EQ(Block(0, 2), (std::vector<uint8_t>{0, 2}));
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, 2);
}

TEST_F(NetCommentTest, CommentWordsAndRecords) {
  const QString text = QString(40, u'c') + QString(5, u' ');  // 40 characters and 5 trailing blanks
  DrawLadder(ed(), QStringLiteral("~ [CMT ab]\nX0 ~ (Y0)\n~ [CMT %1]").arg(text));
  ParseLadder(ed());
  ASSERT_EQ(Boxes(), QStringList());
  // The comment row's text reaches the list trimmed.
  EXPECT_EQ(IlLines(ed()), QStringList({"CMT    ab", "LD     X0", "OUT    Y0 ", "CMT    " + QString(40, u'c')}));
  // Each comment is two words: FD10 and its number in assembly order.
  EXPECT_EQ(Words(0, 6), (std::vector<uint16_t>{0xFD10, 0x0000, 0x0000, 0xC200, 0xFD10, 0x0001}));
  // Records: step (high, low), count, text; the second counts 40 bytes and
  // takes 43 bytes in all.
  EXPECT_EQ(Block(2, 5), (std::vector<uint8_t>{0x00, 0x00, 2, 'a', 'b'}));
  EXPECT_EQ(Block(7, 3), (std::vector<uint8_t>{0x00, 0x04, 40}));
  EXPECT_EQ(Block(10, 40), std::vector<uint8_t>(40, 'c'));
  const int end = 2 + 5 + 43;
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, end);
  EXPECT_EQ(Block(0, 2), (std::vector<uint8_t>{0, static_cast<uint8_t>(end)}));
}

TEST_F(NetCommentTest, TrailingBlanksAreNotCounted) {
  const QString text = QString(40, u'c') + QString(5, u' ');
  ed().netComments.intNetCmtWritePos = 2;
  ed().prog.intProgSteps = 0x0123;
  AssembleNetComment(ed(), text);
  EXPECT_EQ(ed().assembly.intAsmError, 0);
  EXPECT_EQ(ed().assembler.intInstSteps, 2);
  EXPECT_EQ(static_cast<uint16_t>(ed().assembler.intAsmWords[0]), 0xFD10);
  EXPECT_EQ(ed().assembler.intAsmWords[1], 0);
  EXPECT_EQ(ed().translate.intNetCmtCount, 1);
  EXPECT_EQ(Block(2, 3), (std::vector<uint8_t>{0x01, 0x23, 40}));
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, 2 + 43);
}

TEST_F(NetCommentTest, LongCommentsAreCutToTwoHundredBytesOnACharacterBoundary) {
  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QString wide(150, QChar(0x4E2D));          // 300 bytes of double-byte characters
  const QString odd = u'a' + QString(150, QChar(0x4E2D));  // 301 bytes: 199 fit whole
  EXPECT_EQ(NetCommentByteCount(wide), 200);
  EXPECT_EQ(NetCommentByteCount(odd), 199);
  DrawLadder(ed(), QStringLiteral("~ [CMT %1]\n~ [CMT %2]").arg(wide, odd));
  ParseLadder(ed());
  ASSERT_EQ(Boxes(), QStringList());
  EXPECT_EQ(Block(2, 3), (std::vector<uint8_t>{0, 0, 200}));
  EXPECT_EQ(Block(205, 3), (std::vector<uint8_t>{0, 2, 199}));
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, 2 + 203 + 202);
  // The records read back as whole characters.
  ed().netComments.intNetCmtReadPos = 2;
  EXPECT_EQ(UnpackNetComment(ed()), wide.left(100));
  EXPECT_EQ(UnpackNetComment(ed()), odd.left(100));
}

TEST_F(NetCommentTest, AFullBlockStopsTheRun) {
  // 100 records of 203 bytes fill the block up to byte 20302; the 101st
  // does not fit.
  const QString text(200, u'n');
  for (int r = 0; r < 101; ++r) DrawLadderRow(ed(), "~ [CMT " + text + "]", r);
  ed().ladder.intLadderLength = 102;
  ed().doc.strFileState = QStringLiteral("New");
  ParseLadder(ed());
  EXPECT_EQ(Boxes(), QStringList({"Too many Net Comment! (Exceed 20K)",
                                  "Too many Net Comment! (Exceed 20K) (CMT    " + text + ")"}));
  EXPECT_EQ(ed().assembly.intAsmError, 4096);
  EXPECT_EQ(view().cursorColumn, 10);
  EXPECT_FALSE(ed().doc.blnParsingOK);
  EXPECT_EQ(ed().netComments.intNetCmtWritePos, 2 + 100 * 203);
}

TEST_F(NetCommentTest, SplitForDisplay) {
  QString first, rest;
  const QString ascii = QString(120, u'x');
  SplitNetCommentLine(ascii, first, rest);
  EXPECT_EQ(first, ascii.left(100));
  EXPECT_EQ(rest, ascii.mid(100));

  SplitNetCommentLine("0123456789\rsecond line", first, rest);
  EXPECT_EQ(first, "0123456789");
  EXPECT_EQ(rest, "second line");

  SplitNetCommentLine("short  ", first, rest);
  EXPECT_EQ(first, "short  ");
  EXPECT_EQ(rest, "");

  ansi::SetCurrent(ansi::CodePage::Traditional);
  const QChar han(0x4E2D);
  // 99 single bytes, then a double-byte character that would cross byte 100.
  const QString crossing = QString(99, u'a') + QString(3, han);
  SplitNetCommentLine(crossing, first, rest);
  EXPECT_EQ(first, QString(99, u'a'));
  EXPECT_EQ(rest, QString(3, han));
  // 98 single bytes and a double-byte character end exactly at byte 100.
  const QString exact = QString(98, u'a') + QString(3, han);
  SplitNetCommentLine(exact, first, rest);
  EXPECT_EQ(first, QString(98, u'a') + han);
  EXPECT_EQ(rest, QString(2, han));
  // Only double-byte characters: 50 to the first line.
  SplitNetCommentLine(QString(70, han), first, rest);
  EXPECT_EQ(first, QString(50, han));
  EXPECT_EQ(rest, QString(20, han));
}

}  // namespace
