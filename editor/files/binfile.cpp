#include "editor/files/binfile.h"

#include <algorithm>
#include <cstring>

#include "platform/vb.h"

namespace binfile {

void Writer::Grow(qsizetype n) {
  data_.resize(std::max<qsizetype>({size_ + n, 2 * data_.size(), 256}));
}

void Writer::Int32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  char* out = Room(4);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

void Writer::Bytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  std::copy_n(bytes.constData(), bytes.size(), Room(bytes.size()));
}

void Writer::Ascii(const char* text) {
  const auto n = static_cast<qsizetype>(std::strlen(text));
  if (n > 0) std::copy_n(text, n, Room(n));
}

void Writer::Text(const QString& text, int width, ansi::CodePage cp) {
  // Plain ASCII (most texts) needs no code page.
  const qsizetype n = text.size();
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (!ascii) {
    Bytes(ansi::FixedField(text, width, cp));
    return;
  }
  if (width <= 0) return;
  // The field padded with blanks, then the text written over its head.
  char* out = Room(width);
  std::fill_n(out, width, ' ');
  const qsizetype take = std::min<qsizetype>(n, width);
  for (qsizetype i = 0; i < take; ++i) out[i] = static_cast<char>(p[i]);
}

QString DecodeField(const QByteArray& bytes, ansi::CodePage cp) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return ansi::Decode(bytes, cp);
  return QString::fromLatin1(bytes);
}

namespace {

// Eight bytes of a field as one word, to look at them together.
uint64_t Word(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
constexpr uint64_t kBlanks = 0x2020202020202020ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

}  // namespace

QString DecodeTrimmed(QByteArrayView bytes, ansi::CodePage cp, Blanks blanks, TextBlocks* into) {
  const char* p = bytes.data();
  qsizetype from = 0, to = bytes.size();
  // Most fields of a file are blank, or plain ASCII padded with blanks: the
  // blanks are cut from the bytes, eight at a time, and only the rest is
  // looked at.
  while (to - from >= 8 && Word(p + to - 8) == kBlanks) to -= 8;
  while (to > from && p[to - 1] == ' ') --to;
  if (to == from) return QString();
  qsizetype i = 0;
  bool ascii = true;
  for (; i + 8 <= to && ascii; i += 8) ascii = (Word(p + i) & kHighBits) == 0;
  for (; i < to && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
  if (!ascii) {
    const QString text = ansi::Decode(bytes.toByteArray(), cp);
    return blanks == Blanks::Both ? vb::Trim(text) : vb::RTrim(text);
  }
  if (blanks == Blanks::Both)
    while (from < to && p[from] == ' ') ++from;
  if (into) return into->Latin1(p + from, to - from);
  return QString::fromLatin1(p + from, to - from);
}

int32_t Reader::Int32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
  return static_cast<int32_t>(v);
}

QByteArray Reader::Bytes(qsizetype n) {
  if (n <= 0) return QByteArray();
  const qsizetype have = std::min(n, Remaining());
  QByteArray out = data_.mid(pos_, have);
  pos_ += have;
  if (have < n) {
    ended_ = true;
    out.append(QByteArray(n - have, '\0'));
  }
  return out;
}

void Reader::Skip(qsizetype n) {
  if (n <= 0) return;
  const qsizetype have = std::min(n, Remaining());
  pos_ += have;
  if (have < n) ended_ = true;
}

}  // namespace binfile
