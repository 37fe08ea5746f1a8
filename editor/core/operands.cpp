/*
 * Checks operand texts against the grammar and the current model, and takes component texts apart
 * or puts them together. ValidateOperandText leads the checks: number system, digit count, value,
 * then the range checks of CheckOperandValue, ending at the first failure. They share ed.assembly,
 * from which they read the operand width, instruction class and special-device switch, and into
 * which they write the value and the error pair. ParseComponent, DeviceNumberOf and
 * FormatComponent work on the text or number alone and do not look at the model's ranges.
 */
#include "operands.h"

#include <utility>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

// Shows the message of a refused check and leaves the error pair as the
// callers expect it.
bool Refuse(Editor& ed, const QString& message, int style) {
  // The message must be shown before the clear below: several callers pass ed.assembly.strAsmError
  // itself by reference, so clearing first would show an empty box.
  ShowMessage(message, style, QString());
  ed.assembly.strAsmError.clear();
  ed.assembly.intAsmError = -1;
  return false;
}

bool Is32BitContext(const Editor& ed) {
  const QString& cls = ed.assembly.strFunClass;
  // The WFUN and PFUN classes stay 16-bit even with blnOperand32 set, which holds K to six
  // characters and -32768..32767.
  return ed.assembly.blnOperand32 && cls != u"WFUN" && cls != u"PFUN";
}

// The "&O" prefix makes the number reading octal, so "17" gives 15. It also counts towards the
// length limit in TextToInteger: five octal digits are read, six give 32767 and a message.
int16_t OctalReading(const QString& number) { return TextToInteger(QStringLiteral("&O") + number); }

// A position past the end gives a null character, which fails the digit and letter tests, so
// callers need no length test first. The index must not be negative.
QChar At(const QString& s, qsizetype i) { return i < s.size() ? s[i] : QChar(); }

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The two's-complement value of hex digits: up to four digits a signed
// 16-bit value, more a signed 32-bit value.
int64_t HexValue(const QString& digits) {
  uint64_t v = 0;
  for (QChar c : digits) {
    const int d = IsDigit(c) ? c.unicode() - '0' : (c >= u'A' && c <= u'F') ? c.unicode() - 'A' + 10 : 0;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  // The number of digits decides, leading zeros included: "FFFF" is -1, but "0FFFF" has five
  // digits and is 65535.
  if (digits.size() <= 4) return vb::WrapInt16(static_cast<int64_t>(v));
  return vb::WrapInt32(static_cast<int64_t>(v));
}

}  // namespace

bool SplitOperandText(const QString& text, QString& letter, QString& number) {
  const QString t = text.trimmed();
  if (t.size() < 2) return false;
  // The letter keeps its case while the number is upper-cased, so a lower-case device letter stays
  // unknown to the functions that compare letters.
  letter = t.left(1);
  number = t.mid(1).toUpper().trimmed();
  return true;
}

bool ValidateOperandText(Editor& ed, const QString& text) {
  if (text.isEmpty()) return false;
  if (text.size() == 1) {
    ed.assembly.strAsmError = GetResText(kTextMustBeComponentNumber);
    return false;
  }
  // A blank right after the letter is refused without a message and leaves the error pair
  // untouched.
  if (text[1] == u' ') return false;
  const QString letter = text.left(1);
  QString number = text.mid(1).toUpper().trimmed();
  // One leading zero of a hex constant is not counted as a digit, so "H0FFFF" still fits a 16-bit
  // operand and has the value of "HFFFF". "H0" leaves an empty number, which OperandValue reads as
  // 0.
  if (letter == u"H" && number.startsWith(u'0')) number.remove(0, 1);
  // The order matters: the digits must suit the letter and their count must be bounded before
  // OperandValue reads them, as that function reports no bad digits itself.
  if (!CheckNumberSystem(ed, letter, number)) return false;
  if (!CheckDigitCount(ed, letter, number)) return false;
  const int64_t value = OperandValue(ed, letter, number);
  return CheckOperandValue(ed, letter, value);
}

bool CheckNumberSystem(Editor& ed, const QString& letter, const QString& number) {
  ed.assembly.strAsmError.clear();
  int text = 0;
  if (letter == u"X" || letter == u"Y") {
    if (!IsOctalDigits(number)) text = 4230;
  } else if (QStringLiteral("MSTCDVZKIPN").contains(letter) && letter.size() == 1) {
    if (!IsDecimalDigits(number, letter)) text = 4231;
  } else if (letter == u"H") {
    // IsHexDigits upper-cases its argument in place, so it gets a copy of the constant number.
    QString n = number;
    if (!IsHexDigits(n)) text = 4232;
  }
  if (text == 0) return true;
  ed.assembly.strAsmError = letter + GetResText(text);
  return Refuse(ed, ed.assembly.strAsmError, msgbox::OKOnly);
}

bool CheckDigitCount(Editor& ed, const QString& letter, const QString& number) {
  ed.assembly.strAsmError.clear();
  const bool is32 = Is32BitContext(ed);
  struct Limit {
    char16_t letter;
    int limit;
    int text;
  };
  // Digit limit and message text for the letters whose limit does not depend on the operand width.
  // K and H are set further down because theirs does.
  static const Limit kLimits[] = {
      {u'X', 3, 4233}, {u'Y', 3, 4234}, {u'S', 3, 4236}, {u'T', 3, 4237}, {u'C', 3, 4238}, {u'I', 3, 4242},
      {u'P', 3, 4243}, {u'M', 4, 4235}, {u'D', 4, 4239}, {u'V', 1, 4240}, {u'Z', 1, 4241}, {u'N', 1, 4244},
  };
  int limit = -1, text = 0;
  if (letter.size() == 1) {
    const QChar l = letter[0];
    for (const Limit& e : kLimits)
      if (l == e.letter) {
        limit = e.limit;
        text = e.text;
      }
    if (l == u'K') {
      // The sign counts as a character: "-32768" has 6 and "-2147483648" has 11.
      limit = is32 ? 11 : 6;
      text = is32 ? 4245 : 4252;
    } else if (l == u'H') {
      limit = is32 ? 8 : 4;
      text = is32 ? 4246 : 4253;
    }
  }
  // A letter without a limit passes here; CheckDeviceRange is the step that refuses letters it
  // does not know.
  if (limit < 0 || number.size() <= limit) return true;
  ed.assembly.strAsmError = GetResText(text);
  return Refuse(ed, ed.assembly.strAsmError, msgbox::Exclamation);
}

int64_t OperandValue(Editor& ed, const QString& letter, const QString& number) {
  // A reference to the shared field, so an assignment below both stores the value for later
  // readers and sets the result.
  int64_t& value = ed.assembly.curOperandValue;
  if (letter == u"X" || letter == u"Y") {
    value = OctalReading(number);
  } else if (letter.size() == 1 && QStringLiteral("MSTCDVZIPN").contains(letter)) {
    value = TextToInteger(number);
  } else if (letter == u"K") {
    // Read through WholeValue because TextToInteger would hold K100000 at 32767, and the width
    // checks could no longer tell it from a legal constant.
    value = WholeValue(number);
  } else if (letter == u"H") {
    value = number.isEmpty() ? 0 : HexValue(number.toUpper());
  }
  return value;
}

bool CheckOperandValue(Editor& ed, const QString& letter, int64_t value) {
  // The chain stops at the first refusal, so at most one message appears. Range comes first; the
  // special-device and 16-bit tests then narrow what it accepted.
  return CheckDeviceRange(ed, letter, value) && CheckSpecialDevice(ed, letter, value) &&
         CheckConstantWidth(ed, letter, value);
}

bool CheckDeviceRange(Editor& ed, const QString& letter, int64_t value) {
  ed.assembly.strAsmError.clear();
  const ModelState& r = ed.model;
  auto in = [value](int64_t lo, int64_t hi) { return value >= lo && value <= hi; };
  auto num = [](int64_t v) { return QString::number(v); };
  bool ok = false;
  QString message;
  // A letter text that is not exactly one character becomes a null character, matches no branch
  // and is refused by the last one.
  const QChar l = letter.size() == 1 ? letter[0] : QChar();
  if (l == u'X' || l == u'Y') {
    // The limit is compared as a number but shown in octal, as X and Y are written: 127 appears as
    // 177.
    const int16_t max = l == u'X' ? r.intMaxX : r.intMaxY;
    ok = in(0, max);
    message = QString(l) + QStringLiteral(" : 0..") + QString::number(max, 8) + QStringLiteral(" (OCT)");
  } else if (l == u'M') {
    // Models without a third M segment end at the second. By the tables of DeviceRangesFor, KW
    // ends at 384 + 127 = 511 and the KY models at 4000 + 1119 = 5119.
    const int last = r.SegM(2).Exists() ? r.SegM(2).Last() : r.SegM(1).Last();
    const DeviceSegment sp = r.SegMSpecial();
    ok = in(0, last) || in(sp.base, sp.Last());
    message = QStringLiteral("M : 0..") + num(last) + QStringLiteral(", ") + num(sp.base) + QStringLiteral("..") +
              num(sp.Last());
  } else if (l == u'S') {
    // KW has no S segment 3, so its segment 2, which lies over S0..S127, gives the upper end 127.
    const int last = r.SegS(3).Exists() ? r.SegS(3).Last() : r.SegS(2).Last();
    ok = in(0, last);
    message = QStringLiteral("S : 0..") + num(last);
  } else if (l == u'T') {
    const int last = r.SegT(3).Exists() ? r.SegT(3).Last() : r.SegT(2).Last();
    ok = in(0, last);
    message = QStringLiteral("T : 0..") + num(last);
  } else if (l == u'C') {
    const DeviceSegment c4 = r.SegC(4);
    // With segment 2 present the counters run without a gap up to the end of segment 4. KW lacks
    // it and has a hole between C31 and C235, so two ranges are tested and shown.
    if (r.SegC(2).Exists()) {
      ok = in(0, c4.Last());
      message = QStringLiteral("C : 0..") + num(c4.Last());
    } else {
      const int last1 = r.SegC(1).Last();
      ok = in(0, last1) || in(c4.base, c4.Last());
      message = QStringLiteral("C : 0..") + num(last1) + QStringLiteral(", ") + num(c4.base) + QStringLiteral("..") +
                num(c4.Last());
    }
  } else if (l == u'D') {
    if (r.lngPlcType == kModelKW) {
      const int last1 = r.SegD(1).Last();
      const DeviceSegment sp = r.SegDSpecial();
      ok = in(0, last1) || in(9000, 9255);
      message = QStringLiteral("D : 0..") + num(last1) + QStringLiteral(", ") + num(sp.base) + QStringLiteral("..") +
                num(sp.Last());
    } else {
      ok = in(0, 8191) || in(9000, 9255);
      message = QStringLiteral("D : 0..8191, 9000..9255");
    }
  } else if (l == u'V' || l == u'Z' || l == u'P' || l == u'N') {
    const int16_t max = l == u'V' ? r.intMaxV : l == u'Z' ? r.intMaxZ : l == u'P' ? r.intMaxP : r.intMaxN;
    ok = in(0, max);
    message = QString(l) + QStringLiteral(" : 0..") + num(max);
  } else if (l == u'K' || l == u'H') {
    // This is the 32-bit limit for both letters. K is narrowed later by CheckConstantWidth; H
    // needs no such step because its digit count has already bounded it.
    ok = in(INT32_MIN, INT32_MAX);
    message = GetResText(l == u'K' ? kTextLegalK32 : kTextLegalH32);
  } else if (l == u'I') {
    static const int kInputs[] = {0, 1, 100, 101, 200, 201, 300, 301, 400, 401, 500, 501, 10, 20, 30, 40, 50, 60};
    for (int v : kInputs) ok = ok || value == v;
    // I600, I700 and I800 stay refused because the last two digits, the milliseconds named in the
    // message, start at 1.
    ok = ok || in(601, 699) || in(701, 799) || in(801, 899);
    message = QStringLiteral("I00x~I50x: ") + GetResText(kTextRisingFallingEdge) + QStringLiteral("\r\n") + QStringLiteral("I6xx~I8xx: xx = 1~99 mS") +
              QStringLiteral("\r\n") + QStringLiteral("I010~I060");
  } else {
    message = GetResText(kTextMustBeComponentNumber);
  }
  if (ok) return true;
  ed.assembly.strAsmError = message;
  return Refuse(ed, message, msgbox::Exclamation);
}

bool CheckSpecialDevice(Editor& ed, const QString& letter, int64_t value) {
  ed.assembly.strAsmError.clear();
  // CheckDeviceRange accepts M and D from 9000 to 9255. This is where they are refused unless the
  // caller has set blnAllowSpecialDev; other letters pass.
  if (ed.assembly.blnAllowSpecialDev || value < 9000 || value > 9255) return true;
  int text = 0;
  if (letter == u"M") text = 8597;
  if (letter == u"D") text = 8598;
  if (text == 0) return true;
  ed.assembly.strAsmError = GetResText(text);
  return Refuse(ed, ed.assembly.strAsmError, msgbox::OKOnly);
}

bool CheckConstantWidth(Editor& ed, const QString& letter, int64_t value) {
  ed.assembly.strAsmError.clear();
  // Example: K40000 passes the six-character limit and the 32-bit range, and is stopped here when
  // the operand is 16-bit.
  if (letter != u"K" || Is32BitContext(ed)) return true;
  if (value >= -32768 && value <= 32767) return true;
  ed.assembly.strAsmError = GetResText(kTextLegalK16);
  return Refuse(ed, ed.assembly.strAsmError, msgbox::OKOnly);
}

bool ParseRangePair(Editor& ed, const QString& letter, QString& from, QString& to, int16_t& first, int16_t& last,
                    int resourceClass) {
  from = from.trimmed();
  to = to.trimmed();
  if (from.isEmpty() && to.isEmpty()) return false;
  // One filled box stands for a single device: its text is copied to the empty box, which the
  // caller sees because both are references.
  if (from.isEmpty()) from = to;
  if (to.isEmpty()) to = from;
  const QString a = letter + from;
  const QString b = letter + to;
  ed.assembly.blnAllowSpecialDev = true;
  if (!ValidateOperandText(ed, a) || !ValidateOperandText(ed, b)) return false;
  ed.assembly.blnAllowSpecialDev = false;
  QString la, na, lb, nb;
  if (!SplitOperandText(a, la, na) || !SplitOperandText(b, lb, nb)) return false;
  int64_t v1 = OperandValue(ed, la, na);
  int64_t v2 = OperandValue(ed, lb, nb);
  // After the swap v1 is the smaller number, so v1 >= 9000 below proves that both ends are
  // special. The two texts keep the order in which they were typed.
  if (v2 < v1) std::swap(v1, v2);
  switch (resourceClass) {
    case 8:
    case 11:
      if (v1 < 9000) return false;
      break;
    case 6:
    case 9:
      if (v1 >= 9000) return false;
      break;
    default:
      break;
  }
  // Special devices are returned as offsets, the form in which the special tables are indexed:
  // M9010 to M9020 gives 10 and 20.
  if (v1 >= 9000) {
    v1 -= 9000;
    v2 -= 9000;
  }
  first = static_cast<int16_t>(std::clamp<int64_t>(v1, INT16_MIN, INT16_MAX));
  last = static_cast<int16_t>(std::clamp<int64_t>(v2, INT16_MIN, INT16_MAX));
  return true;
}

bool ParseComponent(const QString& text, QString& letter, int16_t& number) {
  QChar l;
  // The caller's letter is written only after success; a refused text leaves it as it was.
  if (!ParseComponent(text, l, number)) return false;
  letter = QString(l);
  return true;
}

bool ParseComponent(const QString& text, QChar& letter, int16_t& number) {
  // The empty test protects front() and back(), which need at least one character.
  const bool trim = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
  const QString t = trim ? text.trimmed() : text;
  if (t.size() <= 1) return false;
  // The common form, one device letter and plain digits (no bit group, no
  // index), read directly: X and Y with up to five octal digits, M, S, T, C
  // and D with up to four decimal digits.
  {
    const QChar l = t[0];
    const bool octal = l == u'X' || l == u'Y';
    const bool decimal = l == u'M' || l == u'S' || l == u'T' || l == u'C' || l == u'D';
    // The length limits also keep the value within 16 bits: five octal digits reach at most 32767,
    // four decimal digits 9999. A wrong character ends the loop, and the partial value is dropped.
    if ((octal && t.size() <= 6) || (decimal && t.size() <= 5)) {
      int value = 0;
      bool plain = true;
      for (qsizetype i = 1; i < t.size() && plain; ++i) {
        const char16_t c = t[i].unicode();
        plain = c >= u'0' && c <= (octal ? u'7' : u'9');
        value = value * (octal ? 8 : 10) + (c - u'0');
      }
      if (plain) {
        letter = l;
        number = static_cast<int16_t>(value);
        return true;
      }
    }
  }
  const QString l = DeviceLetterOf(t);
  const QString n = DeviceNumberTextOf(t);
  if (l == u"X" || l == u"Y") {
    letter = l[0];
    number = OctalReading(n);
    return true;
  }
  if (l.size() == 1 && QStringLiteral("MSTCD").contains(l)) {
    if (n.size() > 4) return false;
    const int64_t v = WholeValue(n);
    if (v < -32768 || v > 32767) return false;
    letter = l[0];
    number = static_cast<int16_t>(v);
    return true;
  }
  if (l.size() == 1 && QStringLiteral("ZVPI").contains(l)) {
    letter = l[0];
    number = TextToInteger(n);
    return true;
  }
  return false;
}

QString FormatComponent(const QString& letter, int16_t number) {
  if (letter == u"X" || letter == u"Y") return letter + vb::Oct(number);
  if (letter.size() == 1 && QStringLiteral("MSTCDVZKIPN").contains(letter)) return letter + QString::number(number);
  // The cast to unsigned shows a negative number as its 16-bit pattern: -1 becomes "HFFFF".
  if (letter == u"H") return letter + QString::number(static_cast<uint16_t>(number), 16).toUpper();
  return QString();
}

QString DeviceNumberTextOf(const QString& text) {
  QString t = text;
  // The suffix has to go first, or it would stay at the end of the number. "D10V2" becomes "D10"
  // and then "10"; "K4M100" loses three characters and gives "100".
  if (HasIndexSuffix(t)) t.chop(2);
  return IsBitGroupOperand(t) ? t.mid(3) : t.mid(1);
}

int16_t DeviceNumberOf(const QString& text) {
  // A capital letter other than K and H and one to four digits (octal ones
  // for X and Y), as nearly every device is written: its number read
  // directly, as the readings below read it.
  if (const qsizetype n = text.size(); n >= 2 && n <= 5) {
    const char16_t letter = text.front().unicode();
    if (letter >= u'A' && letter <= u'Z' && letter != u'K' && letter != u'H') {
      const int base = letter == u'X' || letter == u'Y' ? 8 : 10;
      int value = 0;
      qsizetype i = 1;
      for (; i < n; ++i) {
        // The subtraction is unsigned, so a character below "0" wraps to a large value and one
        // comparison refuses both sides of the digit range.
        const unsigned d = text[i].unicode() - unsigned(u'0');
        if (d >= unsigned(base)) break;
        value = value * base + static_cast<int>(d);
      }
      // The direct result counts only when the loop reached the end; a text such as "D1V2" breaks
      // off and takes the general reading below.
      if (i == n) return static_cast<int16_t>(value);
    }
  }
  const QString l = DeviceLetterOf(text);
  const QString n = DeviceNumberTextOf(text);
  if (l == u"X" || l == u"Y") return OctalReading(n);
  if (l == u"K" || l == u"H") return 0;
  return TextToInteger(n);
}

bool IsOctalDigits(const QString& text) {
  for (QChar c : text)
    if (c < u'0' || c > u'7') return false;
  return true;
}

bool IsDecimalDigits(const QString& text, const QString& letter) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) continue;
    // A minus sign is accepted only as the first character of a K constant.
    if (i == 0 && text[i] == u'-' && letter == u"K") continue;
    return false;
  }
  return true;
}

bool IsHexDigits(QString& text) {
  text = text.toUpper();
  for (QChar c : text)
    if (!IsDigit(c) && !(c >= u'A' && c <= u'F')) return false;
  return true;
}

bool IsDeviceToken(const QString& token) {
  if (token.isEmpty()) return false;
  const QChar first = token[0];
  // Only the first, second and last characters are looked at, so an indexed form such as "D10V2"
  // passes as well.
  if (QStringLiteral("XYMSTCDVZPIN").contains(first)) return IsDigit(At(token, 1)) && IsDigit(token.back());
  if (first == u'K') {
    const QChar third = At(token, 2);
    return IsDigit(At(token, 1)) && !third.isNull() && QStringLiteral("XYMSVZ").contains(third);
  }
  return false;
}

bool HasIndexSuffix(const QString& token) {
  // The shortest indexed text is like "D0V1". The length test keeps plain V and Z devices from
  // being taken for a suffix.
  if (token.size() < 4) return false;
  const QChar v = token[token.size() - 2];
  return (v == u'V' || v == u'Z') && token.back() <= u'7';
}
