#include "clock.h"

#include <QElapsedTimer>

namespace clk {
namespace {
SystemClock g_system;
Clock* g_clock = nullptr;
}  // namespace

int64_t SystemClock::TickMs() const {
  static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
  return timer.elapsed();
}

QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }

ManualClock::ManualClock(QDateTime start) : start_(std::move(start)), previous_(Set(this)) {}
ManualClock::~ManualClock() {
  if (g_clock == this) Set(previous_);
}

const Clock& Current() { return g_clock ? *g_clock : g_system; }

Clock* Set(Clock* clock) {
  Clock* old = g_clock;
  g_clock = clock;
  return old;
}

}  // namespace clk
