/*
 * Turns text into numbers and numbers into text by the rules of Val, CInt, CLng, Hex$ and Str$.
 * Val tries plain digits first, then hands radix constants to ReadRadix, and otherwise gathers a
 * cleaned copy of the number for strtod. CInt and CLng round through RoundHalfEven before they
 * check the range, and Hex and Oct share Pattern for negative values. The functions keep no state
 * between calls.
 */
#include "vb.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vb {
namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Reads a radix constant after "&H" or "&O"/"&". pos points at the first digit.
double ReadRadix(const QString& s, qsizetype pos, int radix) {
  uint64_t value = 0;
  bool any = false;
  bool tooBig = false;
  for (; pos < s.size(); ++pos) {
    const QChar c = s[pos];
    if (IsBlank(c)) continue;
    const int d = c.isDigit() ? c.digitValue()
                 : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - 'A' + 10
                 : -1;
    if (d < 0 || d >= radix) break;
    any = true;
    value = value * radix + d;
    if (value > 0xFFFFFFFFull) tooBig = true;
  }
  if (!any) return 0;
  // The loop skips blanks, so pos rests on the character that ended the digits, or at the end:
  // &HFFFF& finds its trailing & here and gives 65535, while &HFFFF wraps to -1.
  bool forceLong = pos < s.size() && s[pos] == u'&';
  if (tooBig) return static_cast<double>(value);  // the original raises Overflow; keep the magnitude
  if (!forceLong && value <= 0xFFFF) return WrapInt16(static_cast<int64_t>(value));
  return WrapInt32(static_cast<int64_t>(value));
}

}  // namespace

double Val(const QString& text) {
  const QString& s = text;
  // Plain digits, the common case: the exact integer, without the parser.
  if (!s.isEmpty() && s.size() <= 15) {
    // Fifteen digits stay below 2^53, so neither the sum nor the double loses a digit.
    int64_t whole = 0;
    bool plain = true;
    for (const QChar c : s) {
      if (c.unicode() < u'0' || c.unicode() > u'9') {
        plain = false;
        break;
      }
      whole = whole * 10 + (c.unicode() - u'0');
    }
    if (plain) return static_cast<double>(whole);
  }
  qsizetype i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  if (i < s.size() && s[i] == u'&') {
    if (i + 1 < s.size()) {
      const QChar r = s[i + 1].toUpper();
      if (r == u'H') return ReadRadix(s, i + 2, 16);
      if (r == u'O') return ReadRadix(s, i + 2, 8);
      // Here there is no letter to skip, so the digits start one place earlier: &17 is octal and
      // gives 15.
      if (r.isDigit()) return ReadRadix(s, i + 1, 8);
    }
    return 0;
  }
  // Gather the characters of a decimal number, dropping inner blanks.
  std::string num;
  bool digits = false, point = false, exp = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    num += static_cast<char>(s[i].unicode());
    ++i;
  }
  for (; i < s.size(); ++i) {
    const QChar c = s[i];
    if (IsBlank(c)) continue;
    if (c.unicode() < 128 && c.isDigit()) {
      num += static_cast<char>(c.unicode());
      if (!exp) digits = true;
    } else if (c == u'.' && !point && !exp) {
      num += '.';
      point = true;
    } else if ((c == u'E' || c == u'e' || c == u'D' || c == u'd') && !exp && digits) {
      // An exponent counts only when followed by a digit or a sign and a digit.
      qsizetype j = i + 1;
      while (j < s.size() && IsBlank(s[j])) ++j;
      if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
      while (j < s.size() && IsBlank(s[j])) ++j;
      if (j >= s.size() || !(s[j].unicode() < 128 && s[j].isDigit())) break;
      // strtod knows no D exponent, so both letters go in as e: 1D3 gives 1000.
      num += 'e';
      exp = true;
      ++i;
      while (i < s.size() && IsBlank(s[i])) ++i;
      // Without a sign, i is already on the exponent's first digit; stepping back lets the loop's
      // ++i land on it again, else 1E5 would lose its 5.
      if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) num += static_cast<char>(s[i].unicode()); else --i;
    } else {
      break;
    }
  }
  // A lone sign or point leaves digits unset and ends here.
  if (!digits) return 0;
  return std::strtod(num.c_str(), nullptr);
}

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return f + 1;
  if (diff < 0.5) return f;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor -3
  // is odd, gives -2.
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::optional<int16_t> CInt(double v) {
  const double r = RoundHalfEven(v);
  // The negated test also catches NaN, which fails both comparisons. The check must follow the
  // rounding: 32767.5 becomes 32768 and is refused, -32768.5 becomes -32768 and passes.
  if (!(r >= -32768.0 && r <= 32767.0)) return std::nullopt;
  return static_cast<int16_t>(r);
}

std::optional<int32_t> CLng(double v) {
  const double r = RoundHalfEven(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::nullopt;
  return static_cast<int32_t>(r);
}

namespace {
// Cuts the sign extension to the narrower width that holds the value: -1 gives FFFF, -32769 gives
// FFFF7FFF. Values from 0 up pass unmasked.
uint64_t Pattern(int64_t v) {
  if (v >= 0) return static_cast<uint64_t>(v);
  if (v >= -32768) return static_cast<uint64_t>(v) & 0xFFFF;
  return static_cast<uint64_t>(v) & 0xFFFFFFFF;
}
}  // namespace

QString Hex(int64_t v) { return QString::number(Pattern(v), 16).toUpper(); }
QString Oct(int64_t v) { return QString::number(Pattern(v), 8); }

QString Str(double v) {
  // The integer cast also drops the sign of a negative zero, which thus prints as " 0".
  QString t = (v == std::floor(v) && std::fabs(v) < 1e15) ? QString::number(static_cast<int64_t>(v))
                                                          : QString::number(v, 'g', 15);
  return v < 0 ? t : u' ' + t;
}

QString Trim(const QString& text) {
  // Most texts have no blank at either end: hand them back without a copy.
  if (text.isEmpty() || (text.front() != u' ' && text.back() != u' ')) return text;
  // In a text of blanks alone, from runs up to to and the result is empty.
  qsizetype from = 0, to = text.size();
  while (from < to && text.at(from) == u' ') ++from;
  while (to > from && text.at(to - 1) == u' ') --to;
  return text.mid(from, to - from);
}

QString RTrim(const QString& text) {
  qsizetype to = text.size();
  while (to > 0 && text.at(to - 1) == u' ') --to;
  return text.left(to);
}

}  // namespace vb
