// Globals of the later subsystems of the editor that the core's start-up and
// window hooks set or read. They live here until the subsystem that owns
// each of them takes it into its own state struct. Flags are 16-bit
// integers, -1 for true and 0 for false.
#pragma once

#include <QString>
#include <cstdint>

struct NeighbourState {
  // Ladder translation: the next translation may be a partial one.
  int16_t blnPartialParseOK = 0;
  // Ladder translation: the lowest PLC firmware the last translated program
  // needs (stored by the IL program file and the backup package).
  int32_t lngRequiredFirmware = 0;

  // Ladder view.
  int16_t blnFlagComment = -1;       // comments shown in the ladder view
  int16_t bln3D = -1;                // three-dimensional drawing
  int16_t intCurPane = 0;            // 0 no split, 1 upper pane, 2 lower pane
  int16_t intLadderWindowState = 0;  // saved window state of the ladder window
  int16_t blnPageTabsDirty = 0;      // page tabs to be rebuilt from the comment rows

  // Ladder editing: rows in the copy buffer of ladder rows.
  int16_t intCopyRows = 0;
  // Ladder editing: the next free jump-tag number (0 after File New and at
  // the start of every construction of the grid).
  int16_t intNextJumpTagNo = 0;

  // Main window: a newer version was announced by the version window.
  int16_t blnNewVersion = 0;

  // Entry dialogs: the "Using" box of the device comment table.
  int16_t intCompUsingCheck = 1;
  // Entry dialogs: the instruction list window is open (the ladder view
  // then ignores mouse presses).
  int16_t blnInstListOpen = 0;

  // Monitoring.
  int16_t blnMonitorRunning = 0;
  int16_t blnMonitorAbort = -1;
  int16_t blnMonitorLadder = 0;      // the ladder view shows monitor results
  // The force dialog (frmSetting_Contact) and the register dialog
  // (frmSetting_Register) that a double click in the monitor view opens: the
  // device to force and the force the dialog preselects ("On" or "Off"); the
  // register and its width in bytes (2, or 4 for a 32-bit operand).
  QString strForceComp;
  QString strOnOffStatus_Now;
  QString strForceRegComp;
  int16_t intForceRegLen = 2;

  // Entry dialogs: the net-comment dialog was opened by a double click on a
  // comment row of the ladder view (its OK records a plain output-cell undo).
  int16_t blnNetCmtEditFromView = 0;

  // Printing: the ladder printer lays out and prints pages.
  int16_t blnPrintRun = 0;

  // PLC memory editors: the hold-area editor shows all entries.
  int16_t blnHoldShowAll = 0;

  // Trend chart and I/O test panel.
  int16_t intChartsSampling = 0;  // chart windows that are sampling
  int16_t blnHmiSimulating = 0;   // the I/O test panel is simulating
};
