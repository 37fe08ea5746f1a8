/*
 * Checks that texts made by one writer share a block yet behave as separate strings. BlockOf
 * returns the address that identifies a block, so equal addresses mean shared storage. The cases
 * go from sharing, through a full block and an overlong text, to texts changed and then read after
 * their writer is gone.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "platform/textblocks.h"

namespace {

// The block a text's characters lie in, as Qt counts its users.
const void* BlockOf(QString text) { return text.data_ptr().d_ptr(); }

TEST(TextBlocks, TextsAreTheCharactersGivenEachClosedAndShareOneBlock) {
  TextBlocks blocks;
  const char16_t wide[] = u"Motor \u99ac\u9054";
  const QString a = blocks.Latin1("X0", 2);
  const QString b = blocks.Text(wide, 8);
  const QString c = blocks.Latin1("Comment of D100 \xE9", 17);
  EXPECT_EQ(a, QStringLiteral("X0"));
  EXPECT_EQ(b, QStringLiteral("Motor \u99ac\u9054"));
  EXPECT_EQ(c, QString::fromLatin1("Comment of D100 \xE9"));
  for (const QString* t : {&a, &b, &c}) {
    EXPECT_EQ(t->constData()[t->size()], QChar(u'\0')) << "closed by a NUL";
    EXPECT_FALSE(t->isDetached()) << "the block is shared";
  }
  EXPECT_EQ(BlockOf(a), BlockOf(b));
  EXPECT_EQ(BlockOf(b), BlockOf(c));
  // No characters give a null text, not just an empty one, and take no room in the block.
  EXPECT_TRUE(blocks.Latin1("", 0).isNull());
  EXPECT_TRUE(blocks.Text(wide, 0).isNull());
}

TEST(TextBlocks, AFullBlockMakesWayForAFreshOneAndALongTextHasItsOwn) {
  TextBlocks blocks;
  std::vector<QString> texts;
  // 1,000 texts of nine characters and their NUL: the first block holds 819.
  for (int i = 0; i < 1000; ++i) texts.push_back(blocks.Latin1(QByteArray::number(100000000 + i).constData(), 9));
  EXPECT_EQ(BlockOf(texts[0]), BlockOf(texts[818]));
  // 819 texts take 8190 of the 8192 characters; the next needs 10 more, so it opens a second
  // block, which holds the other 181.
  EXPECT_NE(BlockOf(texts[818]), BlockOf(texts[819]));
  EXPECT_EQ(BlockOf(texts[819]), BlockOf(texts[999]));
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(texts[size_t(i)], QString::number(100000000 + i));

  // The NUL counts too: 8192 characters need 8193 places, so 8191 is the longest text a block
  // takes.
  const QByteArray longText(TextBlocks::kBlockChars, 'L');
  const QString own = blocks.Latin1(longText.constData(), longText.size());
  EXPECT_EQ(own, QString::fromLatin1(longText));
  EXPECT_TRUE(own.isDetached()) << "a text longer than a block is not in one";
}

TEST(TextBlocks, AChangedTextLeavesTheOthersAndTheBlockOutlivesItsWriter) {
  QString first, second;
  {
    TextBlocks blocks;
    first = blocks.Latin1("M10", 3);
    second = blocks.Latin1("M20", 3);
    // The block has other users, so appending copies the text first; written in place, it would
    // run over "M20".
    first += QStringLiteral(" motor");
    EXPECT_EQ(first, QStringLiteral("M10 motor"));
    EXPECT_EQ(second, QStringLiteral("M20")) << "the text behind it is untouched";
    second[0] = u'D';
    EXPECT_EQ(second, QStringLiteral("D20"));
  }
  EXPECT_EQ(first, QStringLiteral("M10 motor"));
  EXPECT_EQ(second, QStringLiteral("D20"));

  TextBlocks writer;
  const QString kept = writer.Latin1("Y0", 2);
  QString grown = writer.Latin1("Y1", 2);
  // After this only the two texts hold the block, and kept still makes it shared when grown is
  // appended to.
  writer.Forget();
  grown.append(QStringLiteral("23456789"));
  EXPECT_EQ(kept, QStringLiteral("Y0"));
  EXPECT_EQ(grown, QStringLiteral("Y123456789"));
  TextBlocks copy(writer);
  const QString other = copy.Latin1("X7", 2);
  EXPECT_NE(BlockOf(other), BlockOf(kept)) << "a copied writer writes a block of its own";
}

}  // namespace
