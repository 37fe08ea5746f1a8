#include "editor/mainwindow/frmmain_toolwindows.h"

#include "editor/core/editor.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/chart/frmsimphmi.h"

MainToolWindows::MainToolWindows(Editor& ed, frmMain& main) : ed_(ed), main_(main) {}

MainToolWindows::~MainToolWindows() = default;

// --- SFC chart ---------------------------------------------------------------

bool MainToolWindows::frmSFC_Loaded() { return false; }

bool MainToolWindows::frmSFC_Visible() { return false; }

bool MainToolWindows::frmSFC_Modified() { return false; }

void MainToolWindows::frmSFC_Show() {}

void MainToolWindows::frmSFC_ConstructSFC() {}

// --- Bitmap editor and link table ----------------------------------------------

void MainToolWindows::frmBmpEdit_ShowModal() {}

void MainToolWindows::frmCommDataList_Show() {}

// --- Monitor page ------------------------------------------------------------

void MainToolWindows::frmMonitorPage_Show() {
  if (MonitorAnswers* m = main_.Monitor()) m->frmMonitorPage_Show(main_.Dispatcher());
}

// --- I/O panel ---------------------------------------------------------------

namespace {

// What the panel asks of the main window.
class SimpHmiHost : public iopanel::PanelHost {
 public:
  explicit SimpHmiHost(frmMain& main) : main_(main) {}
  void SimpHmiStart() override { main_.SimpHmiStart(); }
  void Communication(const QString& operation) override { main_.Communication(operation); }

 private:
  frmMain& main_;
};

}  // namespace

void MainToolWindows::frmSimpHMI_Show() {
  if (!simpHmi_) {
    if (!simpHmiHost_) simpHmiHost_ = std::make_unique<SimpHmiHost>(main_);
    simpHmi_ = new frmSimpHMI(ed_, simpHmiHost_.get(), &main_);
    simpHmi_->show();
  } else if (simpHmi_->isMinimized()) {
    simpHmi_->showNormal();
  }
  simpHmi_->raise();
  simpHmi_->activateWindow();
}

void MainToolWindows::frmSimpHMI_Unload() {
  if (simpHmi_) simpHmi_->close();
}

frmSimpHMI* MainToolWindows::SimpHmiWindow() const { return simpHmi_; }

// --- Trend-chart slots ---------------------------------------------------------

int16_t MainToolWindows::ChartSlotState(int16_t) { return 0; }

void MainToolWindows::frmChart_New(int16_t) {}

void MainToolWindows::frmChart_Show(int16_t) {}

// --- Monitor lists -------------------------------------------------------------

void MainToolWindows::MonitorFormLayoutList() {}
