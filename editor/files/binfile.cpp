#include "editor/files/binfile.h"

namespace binfile {

void Writer::Int16(int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  const char bytes[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  data_.append(bytes, 2);
}

void Writer::Int32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  data_.append(bytes, 4);
}

void Writer::Text(const QString& text, int width, ansi::CodePage cp) {
  // Plain ASCII (most texts) needs no code page.
  const qsizetype n = text.size();
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  bool ascii = true;
  for (qsizetype i = 0; i < n && ascii; ++i) ascii = p[i] < 0x80;
  if (!ascii) {
    data_.append(ansi::FixedField(text, width, cp));
    return;
  }
  if (width <= 0) return;
  // The field padded with blanks, then the text written over its head.
  const qsizetype at = data_.size();
  data_.append(width, ' ');
  char* out = data_.data() + at;
  const qsizetype take = std::min<qsizetype>(n, width);
  for (qsizetype i = 0; i < take; ++i) out[i] = static_cast<char>(p[i]);
}

QString DecodeField(const QByteArray& bytes, ansi::CodePage cp) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return ansi::Decode(bytes, cp);
  return QString::fromLatin1(bytes);
}

uint8_t Reader::Byte() {
  if (pos_ >= data_.size()) {
    ended_ = true;
    return 0;
  }
  return static_cast<uint8_t>(data_[pos_++]);
}

int16_t Reader::Int16() {
  const uint16_t lo = Byte();
  const uint16_t hi = Byte();
  return static_cast<int16_t>(lo | (hi << 8));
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
