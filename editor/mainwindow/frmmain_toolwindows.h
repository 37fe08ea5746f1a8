// The tool windows the main window's View, Tools and Window menus open: the
// SFC chart, the bitmap and link-table editors, the monitor page, the I/O
// panel and the trend-chart slots. Each group below is answered by its own
// window library; the main window owns this object and wires it as the
// ToolWindows role in its constructor.
#pragma once

#include <cstdint>
#include <memory>

#include <memory>

#include "editor/editing/roles.h"
#include "editor/mainwindow/roles.h"
#include "editor/monitor/monitorviewhub.h"
#include <QPointer>
#include "editor/chart/iopanel.h"

class frmMain;
class ChartSlots;
class SfcWindows;
struct Editor;

// Also answers the shared popup menus of frmMenu (PopupMenuTargets): each
// item runs the same handler as the item of the window's own popup.
class MainToolWindows : public ToolWindows, public PopupMenuTargets {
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
  void frmSimpHMI_Unload() override;
  class frmSimpHMI* SimpHmiWindow() const;

  // --- Trend-chart slots ---
  int16_t ChartSlotState(int16_t slot) override;
  void frmChart_New(int16_t slot) override;
  void frmChart_Show(int16_t slot) override;
  ChartSlots& Charts();

  // --- Monitor lists ---
  void MonitorFormLayoutList() override;
  // --- The shared popup menus (PopupMenuTargets); an item whose window is
  // not open does nothing ---
  void frmSimpHMI_SetInputMode(int16_t mode) override;
  void frmSimpHMI_mnuHmiEnableCoilX1() override;
  void frmSimpHMI_mnuHmiEnableCoilY1() override;
  void frmSimpHMI_mnuHmiDisableCoilY1() override;
  void frmPrintInfo_mnuRL_Save() override;
  void frmCrossRef_mnuCR_Goto() override;
  void frmCrossRef_mnuCR_Save() override;
  void frmCrossRef_mnuCR_Print() override;
  void frmCrossRef_mnuCR_PrintPreview() override;
  void frmSFC_mnuSfcFileOpen() override;
  void frmSFC_mnuSfcFileSave() override;
  void frmSFC_mnuSfcInsertCol() override;
  void frmSFC_mnuSfcInsertRow() override;
  void frmSFC_mnuSfcPrint() override;
  void frmSFC_mnuSfcPrintPreview() override;

 private:
  class frmCrossRef* CrossRefWindow() const;
  class frmSFC* SfcWindow() const;
  Editor& ed_;
  frmMain& main_;
  std::unique_ptr<ChartSlots> charts_;
  std::unique_ptr<SfcWindows> sfc_;

  // The SFC chart and the trend charts in the monitor cycle: they register
  // with the monitor's view hub.
  struct SfcView : MonitorViewClient {
    explicit SfcView(MainToolWindows& w) : w(w) {}
    void MarkNeedToComm() override;
    void MonitorStarted() override;
    void MonitorStopped() override;
    MainToolWindows& w;
  } sfcView_{*this};
  struct ChartView : MonitorViewClient {
    explicit ChartView(Editor& ed) : ed(ed) {}
    void MarkNeedToComm() override;
    Editor& ed;
  } chartView_{ed_};
  QPointer<class frmSimpHMI> simpHmi_;
  std::unique_ptr<iopanel::PanelHost> simpHmiHost_;
  // The I/O panel's bytes in the monitor's read plan while it runs.
  struct HmiView : MonitorViewClient {
    explicit HmiView(Editor& ed) : ed(ed) {}
    void MarkNeedToComm() override;
    Editor& ed;
  } hmiView_{ed_};
};
