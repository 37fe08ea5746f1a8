// The event loop of a link model target whose program runs on events (the
// PLC access component's poller): a thread whose event dispatcher runs the
// timers on the program's clock (clk::TickMs, which the model installs)
// instead of real time, and lets the model's serial ports tell what came
// (modelserial::RunPortEvents) at every run of events. Time passes where the
// program or the model moves the clock, and by a millisecond in a run of
// events when nothing else moved it since the last (a loop that only runs
// events spins on real time), so a run is the same whatever the speed of
// the machine.
#pragma once

#include <functional>

namespace fuzz {

// Runs work on the model's thread (one for the process, with the model's
// event loop), and waits until it is done.
void RunOnModelThread(const std::function<void()>& work);

}  // namespace fuzz
