// Whether the monitor runs, as the layers below it read it: the ladder view
// and editing (which refuse changes while monitoring), the link (which leaves
// a monitored port open), the start and the port events (which ask the
// monitor to stop) and the main window's housekeeping.
#pragma once

struct MonitorRunState {
  bool blnMonitorRunning = false;
  bool blnMonitorAbort = true;     // stop at the end of the current cycle
  bool blnMonitorLadder = false;   // the ladder view shows monitor results
  bool blnMonitorPageRun = false;  // the monitor page polls the PLC by itself
};
