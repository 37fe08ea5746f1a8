/*
 * Checks and converts the constants a user types, where a leading H means hex, a leading B binary
 * and other texts decimal, and adds small waiting, layout and path helpers. Plain numbers pass
 * through WholeValue, which rounds and saturates to 64 bits, so the range tests after it compare
 * ordinary integers. CheckInt16Text and CheckInt32Text refuse a text with a message, while
 * TextToInteger and TextToLong return a limited value instead. ConstToHex4 and ConstToHex8 do no
 * range check themselves and fit their result to a fixed width.
 */
#include "numtext.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <cmath>
#include <thread>

#include "editor/core/editor.h"
#include "editor/core/roles.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

bool IsHexChar(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

void RangeMessage(const QString& range) {
  ShowMessage(GetResText(kTextMustBeRange) + range, msgbox::OKOnly, QString());
}

// Pads with "0" on the left to n, or keeps the last n characters.
QString FitDigits(const QString& digits, int n) {
  // Keeping the right end keeps the low-order digits: with n = 4, "1A" becomes "001A" and "12345"
  // becomes "2345".
  return digits.size() >= n ? digits.right(n) : digits.rightJustified(n, u'0');
}

}  // namespace

int64_t WholeValue(const QString& text) {
  const double v = vb::RoundHalfEven(vb::Val(text));
  // Written as a negated comparison so that a NaN also ends here. The limit 9.2e18 lies just
  // inside the 64-bit range, so the cast below stays defined.
  if (!(v >= -9.2e18)) return INT64_MIN;
  if (!(v <= 9.2e18)) return INT64_MAX;
  return static_cast<int64_t>(v);
}

bool IsHexAfterPrefix(QString& text) {
  text = text.toUpper();
  // The first character is skipped, not checked, so the caller must have tested the prefix itself.
  for (qsizetype i = 1; i < text.size(); ++i)
    if (!IsHexChar(text[i])) return false;
  return true;
}

bool IsDigitsAfterFirst(const QString& text) {
  if (text.isEmpty()) return false;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

bool CheckInt16Text(QString& text) {
  if (text.isEmpty()) return false;
  text = text.toUpper();
  const QString hexRange = QStringLiteral("[H0000..HFFFF] !");
  if (text.startsWith(u'H')) {
    // Five characters are the H and four digits. A bare "H" passes, and ConstToHex4 turns it into
    // "0000".
    if (text.size() > 5 || !IsHexAfterPrefix(text)) {
      RangeMessage(hexRange);
      return false;
    }
    return true;
  }
  if (text.startsWith(u'B')) {
    if (text.size() > 17) {
      RangeMessage(hexRange);
      return false;
    }
    return true;
  }
  const int64_t v = WholeValue(text);
  // Six characters hold "-32768". The length test also refuses longer spellings of a small value,
  // such as "100.000".
  if (text.size() > 6 || v < -32768 || v > 32767) {
    RangeMessage(QStringLiteral("[-32768..32767] !"));
    return false;
  }
  return true;
}

bool CheckInt32Text(QString& text) {
  text = text.toUpper();
  if (text.isEmpty()) return true;
  const QString hexRange = QStringLiteral("[H00000000..HFFFFFFFF] !");
  if (text.startsWith(u'H')) {
    if (text.size() < 2 || text.size() > 9 || !IsHexAfterPrefix(text)) {
      RangeMessage(hexRange);
      return false;
    }
    return true;
  }
  if (text.startsWith(u'B')) {
    if (text.size() > 33) {
      RangeMessage(hexRange);
      return false;
    }
    return true;
  }
  const int64_t v = WholeValue(text);
  if (text.size() > 11 || v < INT32_MIN || v > INT32_MAX) {
    RangeMessage(QStringLiteral("[-2147483648..2147483647] !"));
    return false;
  }
  return true;
}

int16_t TextToInteger(const QString& text) {
  // A text of eight or more characters is not read at all; it gets the upper limit and its
  // message.
  if (text.size() < 8) {
    const int64_t v = WholeValue(text);
    if (v <= 32767) {
      if (v < -32768) {
        ShowMessage(QStringLiteral("Over -32768! (") + text + u')', msgbox::Exclamation);
        return -32768;
      }
      return static_cast<int16_t>(v);
    }
  }
  ShowMessage(QStringLiteral("Over 32767! (") + text + u')', msgbox::Exclamation);
  return 32767;
}

int32_t TextToLong(QString& text) {
  text = text.toUpper();
  auto clamp32 = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  if (!text.startsWith(QStringLiteral("&H"))) return clamp32(WholeValue(text));
  if (text.size() > 10) {
    ShowMessage(QStringLiteral("Over 8 digits! (") + text + u')', msgbox::Exclamation);
    // Ten characters are "&H" and eight digits. The surplus is dropped on the right, so
    // "&H123456789" is read as &H12345678.
    return clamp32(WholeValue(text.left(10)));
  }
  const int64_t v = WholeValue(text);
  if (v >= 0) return static_cast<int32_t>(v);
  // A negative reading of up to four digits is taken unsigned (&HFFFF is
  // 65535). The digits are read as far as they go, as the first reading
  // read them: what follows them (an index suffix, "&H8000Z3") is not part
  // of the number. Five to eight digits with bit 31 set keep their 32-bit
  // two's-complement value.
  uint64_t u = 0;
  for (qsizetype i = 2; i < text.size() && IsHexChar(text[i]); ++i) {
    const char16_t c = text[i].unicode();
    u = u * 16 + static_cast<uint64_t>(c <= u'9' ? c - u'0' : c - u'A' + 10);
  }
  // Traced: "&HFFFF8000" gives u = 4294934528, above 65535, so the signed reading -32768 is
  // returned. "&H8000" gives u = 32768, returned as it is.
  if (u <= 0xFFFF) return static_cast<int32_t>(u);
  return static_cast<int32_t>(v);
}

QString ConstToHex4(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("0000");
  QString digits;
  if (text.startsWith(u'H') || text.startsWith(u'h'))
    digits = text.mid(1).toUpper();
  else if (text.startsWith(u'B') || text.startsWith(u'b'))
    digits = BinaryToHex4(text);
  else
    digits = vb::Hex(WholeValue(text));
  return FitDigits(digits, 4);
}

QString ConstToHex8(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("00000000");
  QString digits;
  if (text.startsWith(u'H') || text.startsWith(u'h')) {
    digits = text.mid(1).toUpper();
  } else if (text.startsWith(u'B') || text.startsWith(u'b')) {
    digits = BinaryToHex8(text);
  } else {
    // The K is removed so that reading starts at the sign or first digit: "K-1" gives -1 and so
    // "FFFFFFFF".
    const QString number = (text.startsWith(u'K') || text.startsWith(u'k')) ? text.mid(1) : text;
    // A 32-bit result: negative values show their 32-bit pattern.
    digits = LastHex(static_cast<uint32_t>(WholeValue(number)), 8);
  }
  return FitDigits(digits, 8);
}

QString BinaryNibbleToHex(const QString& four) {
  int v = 0;
  for (qsizetype i = 0; i < 4; ++i) v = v * 2 + ((i < four.size() && four[i] == u'1') ? 1 : 0);
  return QString::number(v, 16).toUpper();
}

namespace {
QString BinaryToHex(const QString& text, int bits) {
  QString rest = text.mid(1);
  // Blanks can serve as padding because BinaryNibbleToHex reads them as zero bits. "B101" at 16
  // bits becomes thirteen blanks and 101, hence "0005".
  rest = rest.size() > bits ? rest.right(bits) : rest.rightJustified(bits, u' ');
  QString out;
  for (int i = 0; i < bits; i += 4) out += BinaryNibbleToHex(rest.mid(i, 4));
  return out;
}
}  // namespace

QString BinaryToHex4(const QString& text) { return BinaryToHex(text, 16); }
QString BinaryToHex8(const QString& text) { return BinaryToHex(text, 32); }

void Delay(float seconds) {
  const int64_t start = clk::TickMs();
  const double waitMs = static_cast<double>(seconds) * 1000.0;
  // Elapsed time on the monotonic clock: no deadline to miss at midnight.
  while (static_cast<double>(clk::TickMs() - start) <= waitMs)
    clk::SleepMs(1);
  // Events are handled after the wait, so the calling thread is blocked until then; without an
  // application object this step is left out.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QPoint CenterInMainWindow(int clientWidth, int clientHeight, int width, int height) {
  const int dx = clientWidth - width;
  const int dy = clientHeight - height;
  return QPoint(dx > 0 ? dx / 2 : 0, dy > 0 ? dy / 2 : 0);
}

void ShowStatusText(Editor& ed, const QString& text, int16_t interval) {
  if (StatusSink* s = ed.roles.status) {
    s->StartStatusTimer(interval);
    s->ShowStatusBar(text);
  }
}

// The scan starts at the second to last character, so "a/b/" gives "b/". For a path of one
// character or none the start index is negative and the loop does not run.
QString FileNameOfPath(const QString& path) {
  // Both separators count: project paths are written with "\" in files and
  // with "/" on this system.
  for (qsizetype i = path.size() - 2; i >= 0; --i)
    if (path[i] == u'\\' || path[i] == u'/') return path.mid(i + 1);
  return QString();
}
