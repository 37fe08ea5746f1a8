/*
 * Converts between decimal text and the bit pattern of a single, with a tolerant pair for typed
 * and displayed numbers and an exact pair for files. Typed text passes through a double and may
 * show a message; file text is parsed straight to a single and fails silently. Both writers give
 * non-finite patterns as "H" and hex digits, which SingleFileTextBits rejects.
 */
#include "editor/core/realnum.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "protocol/hexformat.h"
#include "editor/core/messages.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

std::optional<int32_t> RealTextBits(const QString& text) {
  const double v = vb::Val(text);
  // Tested before the cast, since converting an out-of-range double to float is undefined; the
  // negated comparison also catches NaN.
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    ShowMessage(QStringLiteral("Overflow"), msgbox::Exclamation);
    return std::nullopt;
  }
  return std::bit_cast<int32_t>(static_cast<float>(v));
}

int32_t RealNum2to32(const QString& text) { return RealTextBits(text).value_or(0); }

float LongBitsToSingle(int32_t bits) { return std::bit_cast<float>(bits); }

QString SingleBitsText(int32_t bits) {
  const float f = LongBitsToSingle(bits);
  if (!std::isfinite(f)) return QStringLiteral("H") + Hex8OfLong(bits);
  return QString::number(static_cast<double>(f), 'G', 7);
}

QString SingleBitsFileText(int32_t bits) {
  const float f = LongBitsToSingle(bits);
  if (!std::isfinite(f)) return QStringLiteral("H") + Hex8OfLong(bits);
  // The shortest digits that read back as the same single, in the shorter
  // of the plain and the exponent form; a whole number beyond 9 digits
  // (1024716636160) in the exponent form, whose digits are all significant.
  char buffer[48];
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, f);
  // The count includes exponent digits, which is harmless: 1.17549435e-38 has 11 and is simply
  // written again in the same form. 1024716636160 has 13 and becomes 1.0247166e+12.
  if (std::count_if(buffer, r.ptr, [](char c) { return c >= '0' && c <= '9'; }) > 9)
    r = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::scientific);
  return QString::fromLatin1(buffer, r.ptr - buffer).toUpper();
}

std::optional<int32_t> SingleFileTextBits(const QString& text) {
  QByteArray t = text.trimmed().toLatin1();
  // from_chars accepts a leading minus but no plus.
  if (t.startsWith('+')) t.remove(0, 1);
  // The empty test must come first, as back() needs a byte.
  if (t.isEmpty() || !(std::isdigit(uchar(t.back())) || t.back() == '.')) return std::nullopt;
  float f = 0;
  const std::from_chars_result r = std::from_chars(t.constData(), t.constData() + t.size(), f, std::chars_format::general);
  // The end pointer exposes trailing text: "1.5x2" parses as 1.5 but stops at the x.
  if (r.ec != std::errc() || r.ptr != t.constData() + t.size() || !std::isfinite(f)) return std::nullopt;
  return std::bit_cast<int32_t>(f);
}
