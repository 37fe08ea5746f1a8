/*
 * Packs short texts into a block: Room finds the place, the caller fills it, and Made closes the
 * text and moves used_ on, so each Room needs its Made before the next.
 */
#include "platform/textblocks.h"

#include <algorithm>

char16_t* TextBlocks::Room(qsizetype n) {
  if (chars_.isEmpty() || used_ + n + 1 > chars_.size()) {
    chars_ = QString(kBlockChars, Qt::Uninitialized);
    used_ = 0;
  }
  return chars_.data_ptr().data() + used_;
}

QString TextBlocks::Made(char16_t* at, qsizetype n) {
  at[n] = u'\0';
  used_ += n + 1;
  QString::DataPointer& data = chars_.data_ptr();
  // The DataPointer built below takes over a reference without adding one, so it is counted here.
  data.d_ptr()->ref();
  return QString(QString::DataPointer(data.d_ptr(), at, n));
}

QString TextBlocks::Text(const char16_t* chars, qsizetype n) {
  if (n <= 0) return QString();
  if (n + 1 > kBlockChars) return QString(reinterpret_cast<const QChar*>(chars), n);
  char16_t* at = Room(n);
  std::copy(chars, chars + n, at);
  return Made(at, n);
}

QString TextBlocks::Latin1(const char* chars, qsizetype n) {
  if (n <= 0) return QString();
  if (n + 1 > kBlockChars) return QString::fromLatin1(chars, n);
  char16_t* at = Room(n);
  // Through unsigned char, 0xE9 becomes U+00E9 even where char is signed.
  for (qsizetype i = 0; i < n; ++i) at[i] = static_cast<unsigned char>(chars[i]);
  return Made(at, n);
}
