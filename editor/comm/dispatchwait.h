// Waits of the dispatcher, the socket link, the modem and the port scan
// that let window events run while they poll: until a condition holds or a
// number of seconds has passed on the program's clock. A clock that stands
// still (tests) is bounded by the real time of the same wait.
#pragma once

#include <functional>

// Lets pending events run once (nothing without an application object).
void LetEventsRunOnce();

// Polls done() with events running in between; true when it held before
// the time ran out. Without a condition the wait simply lasts its time.
bool WaitLettingEventsRun(double seconds, const std::function<bool()>& done = {});
