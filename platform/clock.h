// Clocks behind one injectable interface: a monotonic tick count for waits
// and time-outs, and the local date and time for what users see and files
// record. The programs read the system's clock; tests install a clock of
// their own (platform/tests/manualclock.h, steppingclock.h).
#pragma once

#include <QDateTime>
#include <cstdint>

namespace clk {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds from an arbitrary start; never goes back.
  virtual int64_t TickMs() const = 0;
  virtual QDateTime Now() const = 0;
  // Lets ms milliseconds pass: the system clock sleeps; a manual clock
  // simply moves on, so a polling wait on it ends at once. A test clock that
  // moves by itself may leave it as it is.
  virtual void SleepMs(int64_t ms) {}
  // Seconds as a fraction, from the same source as TickMs (for the waits
  // that count in seconds).
  double Seconds() const { return static_cast<double>(TickMs()) / 1000.0; }
};

class SystemClock : public Clock {
 public:
  int64_t TickMs() const override;
  QDateTime Now() const override;
  void SleepMs(int64_t ms) override;
};

Clock& Current();
// Installs a clock (not owned); nullptr goes back to the system clock.
Clock* Set(Clock* clock);

inline int64_t TickMs() { return Current().TickMs(); }
inline QDateTime Now() { return Current().Now(); }
inline void SleepMs(int64_t ms) { Current().SleepMs(ms); }

}  // namespace clk
