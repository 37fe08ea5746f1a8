// State of the main window that the rest of the editor reads or sets: the
// display work other subsystems leave for the housekeeping tick, the
// recent-file list, the edit modes, the stored options and the main window's
// place. Flags are 16-bit integers, -1 for true and 0 for false.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "editor/core/ladder.h"

inline constexpr int kRecentFiles = 5;       // strRecentFiles 0..4; 0..3 shown and stored
inline constexpr int kRecentFilesShown = 4;

struct MainWindowState {
  // --- Display work carried out by the housekeeping tick ---
  // The receive light is the link's (ed.comm.blnRxLight).
  QString strStatusMsg;              // pending text of status panel 1
  int16_t blnTxLight = 0;            // something was sent (the send light)
  QString strStatusRow;              // pending text of status panel 6
  QString strStatusCol;              // pending text of status panel 7
  int16_t blnInsertModeChanged = 0;  // blnEditModes(0) was toggled
  int16_t blnEntryModeChanged = 0;   // blnEditModes(1) was toggled
  int16_t blnCommXfer = 0;           // a multi-sector transfer runs
  int16_t intCommProgress = 0;       // its progress, 0..100
  int16_t blnRecentFilesChanged = 0;  // the recent-file menu must be rebuilt

  // A newer version was announced by the version window.
  int16_t blnNewVersion = 0;

  // --- Recent files: 0 the newest ---
  std::array<QString, kRecentFiles> strRecentFiles;

  // --- Edit modes: (0) insert mode, (1) quick entry ---
  std::array<int16_t, 2> blnEditModes{-1, 0};

  // --- The main window's place (twips) and state ---
  int16_t intToolbarHeight = 28;   // pixels
  int16_t intMainWindowState = 0;  // 0 normal, 2 maximised
  float sngMainLeft = 0;
  float sngMainTop = 0;
  float sngMainWidth = 0;
  float sngMainHeight = 0;

  // --- Menu switches that nothing sets ---
  int16_t blnShowRemotePort = 0;
  int16_t blnShowRandomWrite = 0;
  int16_t blnProductTest = 0;

  // --- Options kept in the settings store ---
  int16_t blnFlagCmtDL = 0;       // a download also sends the comments
  QString strPathPlcSrc = QStringLiteral("0");  // project folder; "0" not set
  int16_t blnInstMonVal = -1;     // monitor values of applied instructions shown
  QString strActFile;             // last active project
  int16_t blnViewBookMark = -1;   // the ladder window shows its label bar
  int16_t blnRefreshFocus = 0;    // the monitor refreshes on focus
  int16_t blnTidyNet = 0;         // tidy every network after compiling

  // Name of the running work ("MainQuit" once the program is closing).
  QString strWork_Now;

  // Cell templates the load fills and the editing copies into the grid: a
  // horizontal line ("H") and an empty cell.
  typLadderCell udtLineCell;
  typLadderCell udtEmptyCell;

  // --- Window-open and running flags of other subsystems that the main
  // window tests (set by those windows' loads, cleared by their unloads) ---
  int16_t blnMonitorHold = 0;         // a mouse button is held on a monitor view
  int16_t blnMonitorEntryLoaded = 0;  // Monitor Mode Setup window
  int16_t blnMonitorPageLoaded = 0;   // monitor page window
  int16_t blnStopPageRead = 0;        // the monitor page ends its reading pass
  int16_t intMonitorOn = 0;           // monitoring level
  int16_t blnSimpHmiLoaded = 0;       // I/O simulation panel
  int16_t blnShowTime_PLC = 0;        // the clock window keeps reading the PLC clock
  int16_t blnSysPgmProducing = 0;     // the production upgrade sends an image
  int16_t blnPackageOpen = 0;         // the PLC backup window
  int16_t blnPlcInfoOpen = 0;         // the PLC information window
};
