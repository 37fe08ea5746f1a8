// The tool windows the main window's View, Tools and Window menus open: the
// SFC chart, the bitmap and link-table editors, the monitor page, the I/O
// panel and the trend-chart slots. Each group below is answered by its own
// window library; the main window owns this object and wires it as the
// ToolWindows role in its constructor.
#pragma once

#include <cstdint>
#include <memory>

#include <memory>

#include "editor/mainwindow/roles.h"
#include "editor/monitor/roles.h"

class frmMain;
class ChartSlots;
class SfcWindows;
struct Editor;

// It also answers the monitor's MonitorViews role for the same windows.
class MainToolWindows : public ToolWindows, public MonitorViews {
 public:
  MainToolWindows(Editor& ed, frmMain& main);
  ~MainToolWindows() override;

  // --- SFC chart ---
  bool frmSFC_Loaded() override;
  bool frmSFC_Visible() override;
  bool frmSFC_Modified() override;
  void frmSFC_Show() override;
  void frmSFC_ConstructSFC() override;
  // The chart window's owner, made on first use (it answers ed.roles.sfc).
  SfcWindows& Sfc();
  // Prints every page of the chart on the program's printer.
  void PrintSfcChart();

  // --- Bitmap editor and link table ---
  void frmBmpEdit_ShowModal() override;
  void frmCommDataList_Show() override;

  // --- Monitor page ---
  void frmMonitorPage_Show() override;

  // --- I/O panel ---
  void frmSimpHMI_Show() override;

  // --- Trend-chart slots ---
  int16_t ChartSlotState(int16_t slot) override;
  void frmChart_New(int16_t slot) override;
  void frmChart_Show(int16_t slot) override;
  ChartSlots& Charts();

  // --- Monitor lists ---
  void MonitorFormLayoutList() override;

  // --- Monitor views ---
  void Set_NeedToComm_Page() override;
  void HmiUpdateNeedToComm() override;
  void Update_NeedToComm_SFC() override;
  void ChartUpdateNeedToComm() override;
  void Update_NeedToComm_ListAll() override;
  void RefreshAll() override;
  void DoRandomWrite() override;
  void SfcMonitorStart() override;
  void SfcMonitorStop() override;
  void UnloadListMonitor() override;
  void ShowListMonitor() override;

 private:
  Editor& ed_;
  frmMain& main_;
  std::unique_ptr<ChartSlots> charts_;
  std::unique_ptr<SfcWindows> sfc_;
};
