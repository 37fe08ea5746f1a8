// The manual clock of the tests, installed for its lifetime.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

#include "platform/clock.h"

namespace clk {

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

}  // namespace clk
