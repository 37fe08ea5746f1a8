/*
 * Classifies and converts operand texts by looking at fixed character positions, with the first
 * character as the device letter. The tests go through a bounds-checked character read, so short
 * and empty texts fail a comparison instead of reading past the end. Numbers go through vb::Val,
 * which stops at the first character that does not fit, so index suffixes fall away by themselves.
 * The token functions keep no state; the mnemonic look-up alone works on the editor and leaves
 * results there.
 */
#include "editor/instructions/tokentests.h"

#include "editor/core/editor.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/instructions/appcheck.h"
#include "platform/vb.h"

namespace {

// Returns the null character outside the text, which equals no letter or digit, so callers can ask
// for a fifth character without checking the length.
QChar At(const QString& s, qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool OneOf(QChar c, const char* set) {
  if (c.isNull()) return false;
  for (const char* p = set; *p; ++p)
    if (c == QLatin1Char(*p)) return true;
  return false;
}
// The number read from at most four characters after the letter.
double NumberAfterLetter(const QString& token) { return vb::Val(token.mid(1, 4)); }

}  // namespace

double TokenNumber(const QString& token) {
  // The two characters of a group prefix go first: K4M10 becomes M10 and reads 10, and K2X10
  // becomes X10 and reads octal, giving 8.
  const QString t = IsBitGroupOperand(token) ? token.mid(2) : token;
  if (t.isEmpty()) return 0;
  const QChar first = t.at(0);
  if (first == u'K') return vb::Val(t.mid(1));
  if (first == u'H') {
    if (t.size() == 1 || t.at(1) == u'-') return 0;
    // Val keeps the signed 16-bit reading of four hex digits, so HFFFF gives -1 and H10000 gives
    // 65536.
    return vb::Val(QStringLiteral("&H") + t.mid(1, 9));
  }
  if (first == u'X' || first == u'Y') return vb::Val(QStringLiteral("&O") + t.mid(1));
  return vb::Val(t.mid(1));
}

QString CollapseBlanks(const QString& text) {
  if (text.isEmpty()) {
    QString out;
    out.reserve(0);
    return out;
  }
  // Written in place into a text of the input's length, then cut to what
  // was written (the scans collapse every instruction they read).
  QString out(text.size(), Qt::Uninitialized);
  char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
  char16_t* o = begin;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Compares with the last character written, not the last one read, so a whole run shrinks to
    // its first blank; o != begin keeps o[-1] inside the buffer.
    if (u == u' ' && o != begin && o[-1] == u' ') continue;
    *o++ = u;
  }
  // One step back is enough, because runs have already been reduced to a single blank.
  if (o != begin && o[-1] == u' ') --o;
  out.resize(o - begin);
  return out;
}

QString UpperCased(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Characters from 0x80 up are left to Qt, as their case cannot be told from the a to z range.
    if (u >= 0x80 || (u >= u'a' && u <= u'z')) return text.toUpper();
  }
  return text;
}

bool IsDeviceOrConstToken(const QString& token) {
  const QChar first = At(token, 0);
  // The last character is looked at as well, so M1A fails although M1 would pass; back() is
  // reached only once a second character is known to exist.
  if (OneOf(first, "XYMSTCDVZPIN")) return IsDigit(At(token, 1)) && IsDigit(token.back());
  if (first == u'K') return IsDigit(At(token, 1)) || At(token, 1) == u'-';
  if (first == u'H') {
    QString copy = token;
    return IsHexAfterPrefix(copy);
  }
  return false;
}

bool IsDigitChar(const QString& text) { return text.size() == 1 && IsDigit(text.at(0)); }

bool IsWordRegister16(const QString& token) {
  const QChar first = At(token, 0);
  if (first == u'T' || first == u'D') return true;
  // Four characters after the letter are enough: C199Z1 yields 199Z, which reads 199.
  return first == u'C' && NumberAfterLetter(token) < 200;
}

bool IsKnIndexedGroup(const QString& token) {
  return At(token, 0) == u'K' && (At(token, 2) == u'V' || At(token, 2) == u'Z') && OneOf(At(token, 4), "XYMS");
}

bool IsBitDeviceToken(const QString& token) { return OneOf(At(token, 0), "XYMS"); }

QString FirstLetterOf(const QString& token) { return token.left(1); }

int16_t IndexedDeviceNumber(const QString& token) {
  // Starts behind the device letter and stops at the next character from A upwards: D10Z1 is cut
  // to D10.
  qsizetype end = 1;
  while (end < token.size() && token.at(end) < u'A') ++end;
  return DeviceNumberOf(token.left(end));
}

bool IsKHConstant(const QString& token) {
  const QChar first = At(token, 0);
  // The length test lets through K, K1 and K-5, which have no digit in third place; from four
  // characters on a digit is required there, which turns K4M0 away.
  if (first == u'K') return token.size() <= 3 || IsDigit(At(token, 2));
  if (first == u'H') {
    for (qsizetype i = 1; i < token.size(); ++i) {
      const QChar c = token.at(i).toUpper();
      if (!IsDigit(c) && !(c >= u'A' && c <= u'F')) return false;
    }
    return true;
  }
  return false;
}

QString NextDeviceName(const QString& token) {
  const QString letter = token.left(1);
  if (letter == u"X" || letter == u"Y") {
    // X and Y count in octal: X17 reads 15, and 16 is written back as 20.
    const auto n = static_cast<int64_t>(vb::Val(QStringLiteral("&O") + token.mid(1, 4)));
    return letter + vb::Oct(n + 1);
  }
  const auto n = static_cast<int64_t>(NumberAfterLetter(token));
  // Z and V share one address sequence, Z0, V0, Z1, V1, so the number grows only on the step from
  // V to Z.
  if (letter == u"Z") return QStringLiteral("V") + QString::number(n);
  if (letter == u"V") return QStringLiteral("Z") + QString::number(n + 1);
  return letter + QString::number(n + 1);
}

bool IsCounter32(const QString& token) { return At(token, 0) == u'C' && vb::Val(token.mid(1)) >= 200; }

bool IsAllDigits(const QString& text) {
  for (QChar c : text)
    if (!IsDigit(c)) return false;
  return true;
}

bool IsInstructionMnemonic(Editor& ed, const QString& text) {
  if (text.isEmpty()) return false;
  // The word ends at the first blank, so a text with a leading blank gives an empty word and is
  // refused below.
  const QString word = text.section(u' ', 0, 0).toUpper();
  if (word.isEmpty()) return false;
  // A basic mnemonic ends the search here, leaving the function look-up results of an earlier call
  // in place.
  if (GetBasicMnemonicIndex(ed, word) >= 0) return true;
  if (GetFunctionNumber(ed, word) >= 0) return true;
  // Catches mnemonics that exist in a 32-bit form only, such as EBCD, when written without their
  // D.
  return GetFunctionNumber(ed, QStringLiteral("D") + word) >= 0;
}

bool IsPointerLabel(const QString& text) {
  const QChar first = At(text, 0);
  const QChar second = At(text, 1);
  return (first == u'P' || first == u'I') && (IsDigit(second) || second == u'-');
}
