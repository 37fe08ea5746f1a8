// The tool windows the main window's View, Tools and Window menus open: the
// SFC chart, the bitmap and link-table editors, the monitor page, the I/O
// panel and the trend-chart slots. Each group below is answered by its own
// window library; the main window owns this object and calls it directly.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>

#include "editor/chart/iopanel.h"
#include "editor/monitor/monitorviewhub.h"

class frmMain;
class ChartSlots;
class SfcWindows;
struct Editor;

// The tool windows as the main window's menus and its close ask them (a
// test stands in for them with a recording object). A "show" opens the
// window modeless when it is not open, restores it when it is minimised and
// otherwise gives it the focus.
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
  // The SFC editor's close query before another project: 2 when the user
  // keeps the unsaved chart, else 0 (the editor closed).
  virtual int16_t CloseSfcWindow() = 0;
  // Tools: the bitmap editor (modal) and the link-table list (focus when
  // open, else modal).
  virtual void frmBmpEdit_ShowModal() = 0;
  virtual void frmCommDataList_Show() = 0;
  // The monitor page and the I/O simulation box; the page's close query
  // (cancel set to 2 when the user keeps unsaved pages); the box closed with
  // its questions (nothing when it is not open).
  virtual void frmMonitorPage_Show() = 0;
  virtual void frmSimpHMI_Show() = 0;
  virtual void QueryMonitorPageClose(int16_t& cancel) = 0;
  virtual void CloseIoPanel() = 0;
  // The chart slots 0..7: 0 empty, 1 a hidden chart window, 2 a shown one;
  // a new sample table and chart window in an empty slot; the chart window
  // of a slot shown modeless (intChartSlot set to the slot).
  virtual int16_t ChartSlotState(int16_t slot) = 0;
  virtual void frmChart_New(int16_t slot) = 0;
  virtual void frmChart_Show(int16_t slot) = 0;
  // A slot's close query: cancel 2 when the user keeps unsaved samples, -1
  // when the chart stops sampling and closes itself later.
  virtual void QueryChartClose(int16_t slot, int16_t& cancel) = 0;
  // Window menu: the monitor lists laid out again around an arrangement
  // of the child windows while monitoring.
  virtual void MonitorFormLayoutList() = 0;
};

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
  int16_t CloseSfcWindow() override;
  // The chart window's owner, made on first use (it answers ed.roles.sfc).
  SfcWindows& Sfc();
  // Prints every page of the chart on the program's printer.
  void PrintSfcChart();

  // --- Bitmap editor and link table ---
  void frmBmpEdit_ShowModal() override;
  void frmCommDataList_Show() override;

  // --- Monitor page ---
  void frmMonitorPage_Show() override;
  void QueryMonitorPageClose(int16_t& cancel) override;

  // --- I/O panel ---
  void frmSimpHMI_Show() override;
  void CloseIoPanel() override;

  // --- Trend-chart slots ---
  int16_t ChartSlotState(int16_t slot) override;
  void frmChart_New(int16_t slot) override;
  void frmChart_Show(int16_t slot) override;
  void QueryChartClose(int16_t slot, int16_t& cancel) override;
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
