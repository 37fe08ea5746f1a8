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
#include "editor/monitor/monitorviewhub.h"
#include <QPointer>
#include "editor/chart/iopanel.h"

class frmMain;
class ChartSlots;
class SfcWindows;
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

 private:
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
