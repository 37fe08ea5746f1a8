// State of the main window that the subsystems above it read or set: the
// display work they leave for the housekeeping tick, the stored options and
// the main window's place.
#pragma once

#include <cstdint>

struct MainWindowState {
  // --- Display work carried out by the housekeeping tick ---
  // The receive light is the link's (ed.comm.blnRxLight); the pending status
  // message is the running work's (ed.work.strStatusMsg).
  bool blnTxLight = false;            // something was sent (the send light)
  bool blnCommXfer = false;           // a multi-sector transfer runs
  int16_t intCommProgress = 0;       // its progress, 0..100

  // --- The main window's place (twips); its size and state, which the
  // ladder window fits itself into, are the ladder view's ---
  int16_t intToolbarHeight = 28;   // pixels
  float sngMainLeft = 0;
  float sngMainTop = 0;

  // --- Menu switches that nothing sets ---
  bool blnShowRemotePort = false;
  bool blnShowRandomWrite = false;
  bool blnProductTest = false;

  // --- Options kept in the settings store ---
  bool blnFlagCmtDL = false;       // a download also sends the comments
  bool blnRefreshFocus = false;    // the monitor refreshes on focus
  bool blnTidyNet = false;         // tidy every network after compiling

  // --- Window-open and running flags of other subsystems that the main
  // window tests (set by those windows' loads, cleared by their unloads) ---
  bool blnMonitorHold = false;         // a mouse button is held on a monitor view
  bool blnMonitorPageLoaded = false;   // monitor page window
  bool blnStopPageRead = false;        // the monitor page ends its reading pass
  int16_t intMonitorOn = 0;           // monitoring level
  bool blnShowTime_PLC = false;        // the clock window keeps reading the PLC clock
  bool blnSysPgmProducing = false;     // the production upgrade sends an image
  bool blnPlcInfoOpen = false;         // the PLC information window
};
