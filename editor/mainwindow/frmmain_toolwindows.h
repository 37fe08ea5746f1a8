// The tool windows the main window's View, Tools and Window menus open: the
// SFC chart, the bitmap and link-table editors, the monitor page, the I/O
// panel and the trend-chart slots. Each group below is answered by its own
// window library; the main window owns this object and wires it as the
// ToolWindows role in its constructor.
#pragma once

#include <cstdint>

#include "editor/mainwindow/roles.h"
#include <QPointer>
#include <memory>
#include "editor/chart/iopanel.h"

class frmMain;
struct Editor;

class MainToolWindows : public ToolWindows {
 public:
  MainToolWindows(Editor& ed, frmMain& main);
  ~MainToolWindows() override;

  // --- SFC chart ---
  bool frmSFC_Loaded() override;
  bool frmSFC_Visible() override;
  bool frmSFC_Modified() override;
  void frmSFC_Show() override;
  void frmSFC_ConstructSFC() override;

  // --- Bitmap editor and link table ---
  void frmBmpEdit_ShowModal() override;
  void frmCommDataList_Show() override;

  // --- Monitor page ---
  void frmMonitorPage_Show() override;

  // --- I/O panel ---
  void frmSimpHMI_Show() override;
  void frmSimpHMI_Unload() override;
  class frmSimpHMI* SimpHmiWindow() const;

  // --- Trend-chart slots ---
  int16_t ChartSlotState(int16_t slot) override;
  void frmChart_New(int16_t slot) override;
  void frmChart_Show(int16_t slot) override;

  // --- Monitor lists ---
  void MonitorFormLayoutList() override;

 private:
  Editor& ed_;
  frmMain& main_;
  QPointer<class frmSimpHMI> simpHmi_;
  std::unique_ptr<iopanel::PanelHost> simpHmiHost_;
};
