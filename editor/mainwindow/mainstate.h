// State of the main window that the subsystems above it read or set: the
// display work they leave for the housekeeping tick, the stored options and
// the main window's place. Flags are 16-bit integers, -1 for true and 0 for
// false.
#pragma once

#include <cstdint>

struct MainWindowState {
  // --- Display work carried out by the housekeeping tick ---
  // The receive light is the link's (ed.comm.blnRxLight); the pending status
  // message is the running work's (ed.work.strStatusMsg).
  int16_t blnTxLight = 0;            // something was sent (the send light)
  int16_t blnCommXfer = 0;           // a multi-sector transfer runs
  int16_t intCommProgress = 0;       // its progress, 0..100

  // --- The main window's place (twips); its size and state, which the
  // ladder window fits itself into, are the ladder view's ---
  int16_t intToolbarHeight = 28;   // pixels
  float sngMainLeft = 0;
  float sngMainTop = 0;

  // --- Menu switches that nothing sets ---
  int16_t blnShowRemotePort = 0;
  int16_t blnShowRandomWrite = 0;
  int16_t blnProductTest = 0;

  // --- Options kept in the settings store ---
  int16_t blnFlagCmtDL = 0;       // a download also sends the comments
  int16_t blnRefreshFocus = 0;    // the monitor refreshes on focus
  int16_t blnTidyNet = 0;         // tidy every network after compiling

  // --- Window-open and running flags of other subsystems that the main
  // window tests (set by those windows' loads, cleared by their unloads) ---
  int16_t blnMonitorHold = 0;         // a mouse button is held on a monitor view
  int16_t blnMonitorPageLoaded = 0;   // monitor page window
  int16_t blnStopPageRead = 0;        // the monitor page ends its reading pass
  int16_t intMonitorOn = 0;           // monitoring level
  int16_t blnShowTime_PLC = 0;        // the clock window keeps reading the PLC clock
  int16_t blnSysPgmProducing = 0;     // the production upgrade sends an image
  int16_t blnPlcInfoOpen = 0;         // the PLC information window
};
