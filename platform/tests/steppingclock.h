// A test clock that moves on by a fixed step every time it is read, so a
// wait for a reply that never comes (or comes too slowly) ends after a few
// polls, whatever the real time; sleeping on it moves it on at once.
// Installed for its lifetime.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

#include "platform/clock.h"

namespace clktest {

class SteppingClock : public clk::Clock {
 public:
  explicit SteppingClock(int64_t stepMs) : step_(stepMs) { previous_ = clk::Set(this); }
  ~SteppingClock() override { clk::Set(previous_); }
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;
  int64_t TickMs() const override { return tick_ += step_; }
  QDateTime Now() const override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addMSecs(tick_); }
  void SleepMs(int64_t ms) override { tick_ += ms; }
  // Where the clock stands, without moving it on.
  int64_t Ticks() const { return tick_; }

 private:
  mutable int64_t tick_ = 0;
  int64_t step_;
  clk::Clock* previous_;
};

}  // namespace clktest
