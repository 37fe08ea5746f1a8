/*
 * Routes clock reads and sleeps to an installed clock, or to the system clock while none is
 * installed.
 */
#include "clock.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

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

void SystemClock::SleepMs(int64_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& Current() { return g_clock ? *g_clock : static_cast<Clock&>(g_system); }

// Returns the previous pointer, nullptr if none was installed, so passing it back restores the
// earlier state.
Clock* Set(Clock* clock) {
  Clock* old = g_clock;
  g_clock = clock;
  return old;
}

}  // namespace clk
