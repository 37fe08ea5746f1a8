// What the main window's model code and the main window itself ask of the
// subsystems built later, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// yet. The main window calls its own procedures and its own tool windows
// directly.
#pragma once

#include <QString>
#include <cstdint>

// The ladder view's rows per screen, which the main window's height follows.
// Implemented by frmMain (the ladder view's CalcRowsPerScreen).
class LadderRows {
 public:
  virtual ~LadderRows() = default;
  // Adds the height of the default number of rows per screen to height
  // (pixels) and sets the rows per screen.
  virtual void CalcRowsPerScreen(int16_t& height) = 0;
};

// The monitor as the main window drives it.
class MonitorControl {
 public:
  virtual ~MonitorControl() = default;
  // One monitor cycle: the pending write, the block reads and the refresh.
  virtual void MonitorStep() = 0;
  // Leaves monitor mode (views back to editing, monitor windows closed).
  virtual void StopMonitor() = 0;
  // The monitor page's close query; sets cancel to 2 when the user keeps
  // unsaved pages.
  virtual void QueryMonitorPageClose(int16_t& cancel) = 0;
  // The number system of monitor values (0 decimal, 1 hex) for intNumSys
  // and every screen row's record.
  virtual void SetMonitorNumberSystem(int16_t numSys) = 0;
};

// The trend charts (slots 0..7).
class ChartWindows {
 public:
  virtual ~ChartWindows() = default;
  // True when the slot holds a chart window (false when nothing answers).
  virtual bool ChartExists(int16_t slot) = 0;
  // The close query of the chart window in a slot: 2 when the user keeps
  // unsaved samples, -1 when it stops sampling and closes itself later.
  virtual void QueryChartClose(int16_t slot, int16_t& cancel) = 0;
};

// The relay service's windows. Answered by TethraWindows (editor/comm/frmtethra.h).
class RelayWindows {
 public:
  virtual ~RelayWindows() = default;
  // Loads the relay window hidden; it starts the relay service.
  virtual void StartRelayService() = 0;
  // The relay-service connect window, shown modeless.
  virtual void ShowRelayConnect() = 0;
};

// Printing.
class PrintWindows {
 public:
  virtual ~PrintWindows() = default;
  // The print dialog (modeless), the cover-page dialog (modal), the
  // system's printer dialog.
  virtual void ShowPrintDialog() = 0;
  virtual void ShowCoverPageDialog() = 0;
  virtual void ShowPrinterDialog() = 0;
  // Whether the system has a printer (true when nothing answers).
  virtual bool HasPrinter() = 0;
};

// The ladder editing windows the Edit menu opens.
class EditorWindows {
 public:
  virtual ~EditorWindows() = default;
  // The multiple replacement window.
  virtual void ShowMultipleReplace() = 0;
  // The go-to window (tag "1" a row, "2" a step).
  virtual void ShowGoTo(const QString& tag) = 0;
  // The driven-coil search and its next step.
  virtual void FindCoil() = 0;
  virtual void FindCoilNext() = 0;
  // The colour window (modeless, or focus when open).
  virtual void ShowColourWindow() = 0;
};
