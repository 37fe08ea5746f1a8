/*
 * Stores time-stamped lines in one process-wide ring, which both AddTrace and ShowErrorAndTrace
 * fill through PutLine. GetTraceText reads the ring without changing it. There is no locking, so
 * callers on several threads would have to arrange their own.
 */
#include "editor/comm/trace.h"

#include <QLocale>
#include <QTime>
#include <array>

#include "editor/core/messages.h"
#include "platform/clock.h"
#include "platform/messagebox.h"

namespace {

struct TraceRing {
  std::array<QString, kTraceSlots> strTrace;
  int intTracePos = 0;  // the slot the next line goes into; always empty
};

TraceRing& Ring() {
  static TraceRing ring;
  return ring;
}

// Seconds since midnight as a single-precision number in the locale's form
// (for example 45296.51).
QString TimeStamp() {
  const float seconds = static_cast<float>(clk::Now().time().msecsSinceStartOfDay()) / 1000.0f;
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(static_cast<double>(seconds), 'g', 7);
}

void PutLine(const QString& line) {
  TraceRing& r = Ring();
  r.strTrace[r.intTracePos] = line;
  r.intTracePos = (r.intTracePos + 1) % kTraceSlots;
  // Once the ring is full this drops the oldest line. It also keeps the cursor slot empty, hence
  // 199 lines in 200 slots.
  r.strTrace[r.intTracePos].clear();
}

}  // namespace

void AddTrace(const QString& text) { PutLine(TimeStamp() + QLatin1Char(' ') + text); }

void ShowErrorAndTrace(const QString& prompt) {
  ShowMessage(prompt, msgbox::Critical | msgbox::OKOnly, QString());
  PutLine(TimeStamp() + QStringLiteral(" [ERROR] ") + prompt);
}

QString GetTraceText() {
  const TraceRing& r = Ring();
  QString out;
  for (int i = 0; i < kTraceSlots; ++i) {
    // The walk starts at the empty cursor slot; the slot after it holds the oldest line once the
    // ring has wrapped.
    const QString& line = r.strTrace[(r.intTracePos + i) % kTraceSlots];
    if (!line.isEmpty()) out += line + QStringLiteral("\r\n");
  }
  return out;
}
