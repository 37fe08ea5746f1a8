/*
 * Answers the main window's requests for the SFC, chart, bitmap, link table, I/O panel and monitor
 * windows, and passes monitor events on to those that are in use. The SFC windows, the chart slots
 * and the panel are created on first use and then kept, while the bitmap editor and the link table
 * live only for one modal call. Queries about state look at what exists and create nothing. The
 * constructor registers three views with the monitor, so the monitor must exist by then, and the
 * destructor takes them out again.
 */
#include "editor/mainwindow/frmmain_toolwindows.h"

#include "editor/core/editor.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/memory/frmbmpedit.h"
#include "editor/memory/frmcommdatalist.h"
#include "editor/memory/memoryeditors.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/chart/chartdoc.h"
#include "editor/chart/chartwindows.h"
#include "editor/monitor/monitorstate.h"
#include "editor/sfc/sfcstate.h"
#include "editor/sfc/sfcwindows.h"
#include "editor/print/printerpage.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"
#include "editor/print/sfcpage.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/chart/frmsimphmi.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/frmtethra.h"
#include "editor/editing/editingwindows.h"
#include "editor/entry/entrywindows.h"
#include "platform/messagebox.h"

// The hub is given the addresses of member views and the callback captures this object. Without a
// monitor nothing is registered, and nothing here does it later.
MainToolWindows::MainToolWindows(Editor& ed, frmMain& main) : ed_(ed), main_(main) {
  if (MonitorAnswers* m = main_.Monitor()) {
    m->Views().Register(MonitorViewHub::Kind::Sfc, &sfcView_);
    m->Views().Register(MonitorViewHub::Kind::Chart, &chartView_);
    m->Views().Register(MonitorViewHub::Kind::Hmi, &hmiView_);
    m->closeIoPanel = [this] { CloseIoPanel(); };
  }
}

MainToolWindows::~MainToolWindows() {
  // Mirrors the constructor: views and callback would otherwise point into a destroyed object. The
  // monitor therefore has to be reachable through main_ at this point still.
  if (MonitorAnswers* m = main_.Monitor()) {
    m->Views().Unregister(&sfcView_);
    m->Views().Unregister(&chartView_);
    m->Views().Unregister(&hmiView_);
    m->closeIoPanel = nullptr;
  }
}

// --- SFC chart ---------------------------------------------------------------

SfcWindows& MainToolWindows::Sfc() {
  // Creates the SFC windows on the first call. The print callbacks are set before the object is
  // published in ed_.roles, so whoever finds it there can already print.
  if (!sfc_) {
    sfc_ = std::make_unique<SfcWindows>(ed_, main_.mdiArea);
    sfc_->printChart = [this] { PrintSfcChart(); };
    sfc_->openPrintPreview = [this] {
      main_.Printing().SfcPrintPreview();
    };
    ed_.roles.sfc = sfc_.get();
  }
  return *sfc_;
}

// Every page of the chart on the program's printer (a PDF file when the
// user names one).
void MainToolWindows::PrintSfcChart() {
  ProgramPrinting* printing = &main_.Printing();
  // Stops before any print state is touched, so there is nothing to put back on this path.
  if (!printing->ReadyPrinter()) return;
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  // This target serves only to load the print settings. They decide the page orientation, which
  // must be set before printing starts, so the target that prints is made afterwards.
  PrinterPrintTarget target(printing->Printer());
  LoadSfcPrintSettings(ed_, target);
  printing->Printer().setPageOrientation(ed_.sfc.print.intSfcOrientation == 2 ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
  PrinterPrintTarget printer(printing->Printer());
  p.intPrintKind = 5;
  run.sngZoom = 1.0f;
  // Cleared before the run, since a cancel left from an earlier print would make this one end in
  // KillDoc.
  run.blnPrintCancel = false;
  SetZoom2(ed_, printer);
  ed_.sfc.print.strSfcTitle = FileNameOfPath(ed_.doc.strProjectFile);
  // Points to a local object, so it must be set back to null before this function returns, whether
  // the print was finished or cancelled.
  run.objPrintTarget = &printer;
  p.blnPrintToPrinter = true;
  PrintSfcAll(ed_, printer);
  if (run.blnPrintCancel) printer.KillDoc();
  else printer.EndDoc();
  run.objPrintTarget = nullptr;
  p.blnPrintToPrinter = false;
  // Asked after the document has been ended or dropped, so that a failure at that stage is
  // reported too.
  if (printer.Failed()) ShowMessage(printing->FailedStartText(), msgbox::Exclamation);
}

// Looks at sfc_ directly instead of calling Sfc(), which would create the windows just to answer
// no.
bool MainToolWindows::frmSFC_Loaded() { return sfc_ && sfc_->Loaded(); }

bool MainToolWindows::frmSFC_Visible() { return sfc_ && sfc_->Visible(); }

// Reads the flag in the shared SFC state, not the window, so it says nothing about whether a
// window is open; callers test that separately.
bool MainToolWindows::frmSFC_Modified() { return ed_.sfc.blnSfcModified; }

void MainToolWindows::frmSFC_Show() { Sfc().Show(); }

void MainToolWindows::frmSFC_ConstructSFC() { Sfc().ConstructSFC(); }

// Gives 0 when the SFC windows were never created, as there is nothing to close.
int16_t MainToolWindows::CloseSfcWindow() { return sfc_ ? sfc_->CloseSfcWindow() : int16_t{0}; }

// --- Bitmap editor and link table ----------------------------------------------

void MainToolWindows::frmBmpEdit_ShowModal() {
  // The editor lives on the stack: exec returns when it is closed, and it is destroyed right
  // after.
  frmBmpEdit window(ed_, &main_);
  window.exec();
}

void MainToolWindows::frmCommDataList_Show() {
  frmCommDataList window(ed_, &main_);
  window.exec();
}

// --- Monitor page ------------------------------------------------------------

void MainToolWindows::frmMonitorPage_Show() {
  if (MonitorAnswers* m = main_.Monitor()) m->frmMonitorPage_Show(main_.Dispatcher());
}

void MainToolWindows::QueryMonitorPageClose(int16_t& cancel) {
  // Without a monitor, cancel keeps the value the caller put in.
  if (MonitorAnswers* m = main_.Monitor()) m->QueryMonitorPageClose(cancel);
}

// --- I/O panel ---------------------------------------------------------------

namespace {

// What the panel asks of the main window.
class SimpHmiHost : public iopanel::PanelHost {
 public:
  explicit SimpHmiHost(frmMain& main) : main_(main) {}
  void SimpHmiStart() override { main_.SimpHmiStart(); }
  void Communication(const QString& operation) override { main_.Dispatcher().Communication(operation); }

 private:
  frmMain& main_;
};

}  // namespace

void MainToolWindows::frmSimpHMI_Show() {
  // The host is made before the panel, which takes it as a plain pointer, and is kept for reuse
  // should the panel have to be created again.
  if (!simpHmi_) {
    if (!simpHmiHost_) simpHmiHost_ = std::make_unique<SimpHmiHost>(main_);
    simpHmi_ = new frmSimpHMI(ed_, simpHmiHost_.get(), &main_);
    simpHmi_->show();
  } else if (simpHmi_->isMinimized()) {
    // Raising a minimized window doesn't restore it, so this has to come before raise and
    // activateWindow.
    simpHmi_->showNormal();
  }
  simpHmi_->raise();
  simpHmi_->activateWindow();
}

void MainToolWindows::CloseIoPanel() {
  if (simpHmi_) simpHmi_->close();
}

void MainToolWindows::HmiView::MarkNeedToComm() {
  // Passed on only while the panel is running; otherwise it has nothing to ask of the
  // communication.
  if (ed.monitor.blnSimHmiRunning) iopanel::HmiUpdateNeedToComm(ed);
}

// --- Trend-chart slots ---------------------------------------------------------

ChartSlots& MainToolWindows::Charts() {
  if (!charts_) {
    charts_ = std::make_unique<ChartSlots>(ed_, &main_.Dispatcher(), &main_.Printing(), &main_);
  }
  return *charts_;
}

// With no chart ever opened each slot reports 0, which mnuXYChart_Click reads as Empty. Asking
// doesn't create the slots.
int16_t MainToolWindows::ChartSlotState(int16_t slot) { return charts_ ? charts_->SlotState(slot) : 0; }

void MainToolWindows::frmChart_New(int16_t slot) { Charts().New(slot); }

void MainToolWindows::frmChart_Show(int16_t slot) { Charts().Show(slot); }

void MainToolWindows::QueryChartClose(int16_t slot, int16_t& cancel) {
  // If no chart was ever created, cancel is left unchanged and so nothing here holds up the close.
  if (charts_) charts_->QueryChartClose(slot, cancel);
}

// --- Monitor lists -------------------------------------------------------------

void MainToolWindows::MonitorFormLayoutList() {
  if (MonitorAnswers* m = main_.Monitor())
    if (frmMonitor_ListAll2* list = m->ListWindow()) list->MonitorFormLayoutList();
}

// --- Monitor views -------------------------------------------------------------

void MainToolWindows::SfcView::MarkNeedToComm() {
  // Both tests are needed: sfc_ stays once it has been created, even when no chart window is
  // loaded. The start and stop notices below follow the same rule.
  if (w.sfc_ && w.ed_.sfc.blnSfcLoaded) w.sfc_->Update_NeedToComm_SFC();
}

void MainToolWindows::SfcView::MonitorStarted() {
  if (w.sfc_ && w.ed_.sfc.blnSfcLoaded) w.sfc_->MonitorStart();
}

void MainToolWindows::SfcView::MonitorStopped() {
  if (w.sfc_ && w.ed_.sfc.blnSfcLoaded) w.sfc_->MonitorStop();
}

void MainToolWindows::ChartView::MarkNeedToComm() {
  // Skipped when no chart is running. The leading :: names the free function outside this class.
  if (ed.monitor.intChartsRunning != 0) ::ChartUpdateNeedToComm(ed);
}

// --- The closes that File New, Open and Upload ask of the windows the main
// window owns -------------------------------------------------------------------

void frmMain::CloseMonitorSetup() {
  if (MonitorAnswers* m = Monitor()) m->CloseMonitorSetup();
}

