// Field-by-field reading and writing of the editor's binary files: 16-bit
// and 32-bit little-endian numbers, raw bytes, ASCII tags and fixed-width
// ANSI text fields padded with blanks. A read that runs past the end of the
// data delivers zero bytes for what is missing and marks the reader as
// ended; callers test that mark where their format says so.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ansicodec.h"
#include "platform/textblocks.h"

namespace binfile {

// The bytes are written into a buffer that grows by doubling; its size is
// the count written so far.
class Writer {
 public:
  Writer() = default;
  explicit Writer(qsizetype reserve) { data_.resize(std::max<qsizetype>(reserve, 0)); }
  void Byte(uint8_t v) { *Room(1) = static_cast<char>(v); }
  void Int16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    char* out = Room(2);
    out[0] = static_cast<char>(u & 0xFF);
    out[1] = static_cast<char>(u >> 8);
  }
  void Int32(int32_t v);
  void Bytes(const QByteArray& bytes);
  // An ASCII text as it stands (tags, keys).
  void Ascii(const char* text);
  // A fixed text field: the text in the code page, cut to width without
  // splitting a double-byte character and padded with blanks.
  void Text(const QString& text, int width, ansi::CodePage cp);
  QByteArray Take() {
    data_.truncate(size_);
    size_ = 0;
    return std::move(data_);
  }

 private:
  // n more bytes at the end, their first one returned.
  char* Room(qsizetype n) {
    if (size_ + n > data_.size()) Grow(n);
    char* out = data_.data() + size_;
    size_ += n;
    return out;
  }
  void Grow(qsizetype n);

  QByteArray data_;  // the bytes written, then spare room
  qsizetype size_ = 0;
};

class Reader {
 public:
  explicit Reader(const QByteArray& data, qsizetype pos = 0) : data_(data), pos_(pos) {}

  uint8_t Byte() {
    if (pos_ < data_.size()) return static_cast<uint8_t>(data_.constData()[pos_++]);
    ended_ = true;
    return 0;
  }
  int16_t Int16() {
    if (pos_ + 2 > data_.size()) {
      const uint16_t lo = Byte();
      const uint16_t hi = Byte();
      return static_cast<int16_t>(lo | hi << 8);
    }
    const auto* p = reinterpret_cast<const uint8_t*>(data_.constData()) + pos_;
    pos_ += 2;
    return static_cast<int16_t>(p[0] | p[1] << 8);
  }
  int32_t Int32();
  // n bytes (fewer remain: the rest is zero and the reader is ended); a
  // negative n reads nothing.
  QByteArray Bytes(qsizetype n);
  // Moves past n bytes, as many as remain.
  void Skip(qsizetype n);

  // A read ran past the end.
  bool Ended() const { return ended_; }
  qsizetype Pos() const { return pos_; }
  void Seek(qsizetype pos) { pos_ = pos < 0 ? 0 : pos; }
  qsizetype Remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }

 private:
  const QByteArray& data_;
  qsizetype pos_ = 0;
  bool ended_ = false;
};

// The text of a field's bytes in the code page (plain ASCII taken as it is).
QString DecodeField(const QByteArray& bytes, ansi::CodePage cp);

// The same without the blanks at the end (Right) or at both ends (Both), as
// vb::RTrim / vb::Trim leave it; a plain ASCII field is cut before it is
// turned into a text, so a padded field costs one text, not two.
// With a writer of text blocks, a plain ASCII text is made in its blocks
// (textblocks.h): a reader of many fields that stay then asks the heap for
// a few blocks instead of once for each text.
enum class Blanks { Right, Both };
QString DecodeTrimmed(QByteArrayView bytes, ansi::CodePage cp, Blanks blanks, TextBlocks* into = nullptr);
template <size_t N>
QString DecodeTrimmed(const std::array<char, N>& field, ansi::CodePage cp, Blanks blanks, TextBlocks* into = nullptr) {
  return DecodeTrimmed(QByteArrayView(field.data(), static_cast<qsizetype>(N)), cp, blanks, into);
}

}  // namespace binfile
