// A test clock for waits on the simulated PLC: it stands still while an
// answer may still come and jumps ahead once every line is quiet (plcsim has
// taken in every byte sent and has nothing queued or timed to send; see its
// "quiet" command). A wait for an answer that will not come then ends at
// once; a wait for one that does come ends when it arrives, however slow the
// machine.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/clock.h"

class QuietLineClock : public clk::Clock {
 public:
  // quiet: true when nothing more can arrive until the program sends again;
  // stepMs: how far the clock jumps at each reading while it is.
  explicit QuietLineClock(std::function<bool()> quiet, int64_t stepMs = kStepMs)
      : quiet_(std::move(quiet)), step_(stepMs) {
    previous_ = clk::Set(this);
  }
  ~QuietLineClock() override { clk::Set(previous_); }
  QuietLineClock(const QuietLineClock&) = delete;
  QuietLineClock& operator=(const QuietLineClock&) = delete;

  int64_t TickMs() const override {
    if (quiet_()) tick_ += step_;
    return tick_;
  }
  QDateTime Now() const override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addMSecs(tick_); }
  void SleepMs(int64_t ms) override { tick_ += ms > 0 ? ms : 0; }

 private:
  static constexpr int64_t kStepMs = 5000;
  std::function<bool()> quiet_;
  int64_t step_;
  mutable int64_t tick_ = 0;
  clk::Clock* previous_;
};
