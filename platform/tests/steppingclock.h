// A test clock that moves on by a fixed step every time it is read, so a
// wait for a reply that never comes (or comes too slowly) ends after a few
// polls, whatever the real time; sleeping on it moves it on at once.
// Installed for its lifetime.
//
// With a gate it moves on only while the gate is open. Waits on the
// simulated PLC pass "the line is quiet" (plcsim has taken in every byte sent
// and has nothing queued or timed to send; see its "quiet" command): the
// clock stands still while an answer may still come and jumps ahead once
// every line is quiet. A wait for an answer that will not come then ends at
// once; a wait for one that does come ends when it arrives, however slow the
// machine.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/clock.h"

namespace clktest {

// The step of a clock gated on quiet lines: longer than any time-out of a
// link, so one quiet reading ends the wait.
inline constexpr int64_t kQuietLineStepMs = 5000;

class SteppingClock : public clk::Clock {
 public:
  explicit SteppingClock(int64_t stepMs, std::function<bool()> gate = {})
      : step_(stepMs), gate_(std::move(gate)) {
    previous_ = clk::Set(this);
  }
  ~SteppingClock() override { clk::Set(previous_); }
  SteppingClock(const SteppingClock&) = delete;
  SteppingClock& operator=(const SteppingClock&) = delete;
  int64_t TickMs() const override {
    if (!gate_ || gate_()) tick_ += step_;
    return tick_;
  }
  QDateTime Now() const override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addMSecs(tick_); }
  void SleepMs(int64_t ms) override { tick_ += ms > 0 ? ms : 0; }
  // Where the clock stands, without moving it on.
  int64_t Ticks() const { return tick_; }

 private:
  mutable int64_t tick_ = 0;
  int64_t step_;
  std::function<bool()> gate_;
  clk::Clock* previous_;
};

// A clock that moves on only while the simulated PLC's lines are quiet.
inline std::unique_ptr<SteppingClock> QuietLineClock(std::function<bool()> quiet,
                                                     int64_t stepMs = kQuietLineStepMs) {
  return std::make_unique<SteppingClock>(stepMs, std::move(quiet));
}

}  // namespace clktest
