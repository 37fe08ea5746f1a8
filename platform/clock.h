// Clocks behind one injectable interface: a monotonic tick count for waits
// and time-outs, and the local date and time for what users see and files
// record. Tests install a manual clock and move it forward by hand.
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
  QDate Today() const { return Now().date(); }
};

class SystemClock : public Clock {
 public:
  int64_t TickMs() const override;
  QDateTime Now() const override;
  void SleepMs(int64_t ms) override;
};

// A clock that moves only when told. Sleeping on it (through Advance) is
// instant, so waits and time-outs can be tested without waiting.
class ManualClock : public Clock {
 public:
  explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
  ~ManualClock() override;
  int64_t TickMs() const override { return tick_; }
  QDateTime Now() const override { return start_.addMSecs(tick_); }
  void Advance(int64_t ms) { tick_ += ms; }
  void SleepMs(int64_t ms) override { tick_ += ms > 0 ? ms : 0; }

 private:
  QDateTime start_;
  int64_t tick_ = 0;
  Clock* previous_;
};

Clock& Current();
// Installs a clock (not owned); nullptr goes back to the system clock.
Clock* Set(Clock* clock);

inline int64_t TickMs() { return Current().TickMs(); }
inline QDateTime Now() { return Current().Now(); }
inline void SleepMs(int64_t ms) { Current().SleepMs(ms); }

}  // namespace clk
