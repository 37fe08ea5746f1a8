// What the main window's model code and the main window itself ask of the
// subsystems built later, one small role each, wired in ed.roles
// (editor/core/rolewiring.h); a null pointer means that nothing answers
// yet. The main window calls its own procedures directly.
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
  virtual void frmMonitorPage_QueryUnload(int16_t& cancel) = 0;
  // The number system of monitor values (0 decimal, 1 hex) for intNumSys
  // and every screen row's record.
  virtual void SetMonitorNumberSystem(int16_t numSys) = 0;
};

// The trend charts (slots 0..7).
class ChartWindows {
 public:
  virtual ~ChartWindows() = default;
  // True when the slot holds a chart window (false when nothing answers).
  virtual bool frmChart_Exists(int16_t slot) = 0;
  // The close query of the chart window in a slot: 2 when the user keeps
  // unsaved samples, -1 when it stops sampling and closes itself later.
  virtual void frmChart_QueryUnload(int16_t slot, int16_t& cancel) = 0;
};

// The relay service's windows. Answered by TethraWindows (editor/comm/frmtethra.h).
class RelayWindows {
 public:
  virtual ~RelayWindows() = default;
  // Loads the relay window hidden; it starts the relay service.
  virtual void frmTethra_LoadHidden() = 0;
  // The relay-service connect window, shown modeless.
  virtual void frmTethraCN_Show() = 0;
};

// Printing.
class PrintWindows {
 public:
  virtual ~PrintWindows() = default;
  // The print dialog (modeless), the cover-page dialog (modal), the
  // system's printer dialog.
  virtual void frmPrintSetting3_Show() = 0;
  virtual void frmPrintTitle_ShowModal() = 0;
  virtual void ShowPrinterDialog() = 0;
  // Whether the system has a printer (true when nothing answers).
  virtual bool HasPrinter() = 0;
};

// The ladder editing windows the Edit menu opens.
class EditorWindows {
 public:
  virtual ~EditorWindows() = default;
  // The multiple replacement window.
  virtual void frmMDR_Show() = 0;
  // The go-to window (tag "1" a row, "2" a step).
  virtual void frmGoto_Show(const QString& tag) = 0;
  // The driven-coil search and its next step.
  virtual void FindCoil() = 0;
  virtual void FindCoilNext() = 0;
  // The colour window (modeless, or focus when open).
  virtual void frmColorBar_Show() = 0;
};

// The windows of later subsystems that the View and Tools menus open. Not
// built yet. A "show" opens the window modeless when it is not open,
// restores it when it is minimised and otherwise gives it the focus.
class ToolWindows {
 public:
  virtual ~ToolWindows() = default;
  // The SFC editor: whether it is open, shown and edited since it was
  // built; its show; the construction of the chart from the step ladder.
  virtual bool frmSFC_Loaded() = 0;
  virtual bool frmSFC_Visible() = 0;
  virtual bool frmSFC_Modified() = 0;
  virtual void frmSFC_Show() = 0;
  virtual void frmSFC_ConstructSFC() = 0;
  // Tools: the bitmap editor (modal) and the link-table list (focus when
  // open, else modal).
  virtual void frmBmpEdit_ShowModal() = 0;
  virtual void frmCommDataList_Show() = 0;
  // The monitor page and the I/O simulation box.
  virtual void frmMonitorPage_Show() = 0;
  virtual void frmSimpHMI_Show() = 0;
  // The I/O simulation box closed with its questions (a new or opened
  // document); nothing when it is not open.
  virtual void frmSimpHMI_Unload() {}
  // The chart slots 0..7: 0 empty, 1 a hidden chart window, 2 a shown one;
  // a new sample table and chart window in an empty slot; the chart window
  // of a slot shown modeless (intChartSlot set to the slot).
  virtual int16_t ChartSlotState(int16_t slot) = 0;
  virtual void frmChart_New(int16_t slot) = 0;
  virtual void frmChart_Show(int16_t slot) = 0;
  // Window menu: the monitor lists laid out again around an arrangement
  // of the child windows while monitoring.
  virtual void MonitorFormLayoutList() = 0;
};
