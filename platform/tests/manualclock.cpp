#include "platform/tests/manualclock.h"

#include <utility>

namespace clk {

ManualClock::ManualClock(QDateTime start) : start_(std::move(start)), previous_(Set(this)) {}

// Gives the place back to the clock before it, unless another clock took it
// meanwhile.
ManualClock::~ManualClock() {
  Clock* installed = Set(previous_);
  if (installed != this) Set(installed);
}

}  // namespace clk
