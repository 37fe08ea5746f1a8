#include "editor/mainwindow/frmmain_toolwindows.h"

#include "editor/core/editor.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/monitor/frmmonitor_listall.h"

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

void MainToolWindows::frmSimpHMI_Show() {}

// --- Trend-chart slots ---------------------------------------------------------

int16_t MainToolWindows::ChartSlotState(int16_t) { return 0; }

void MainToolWindows::frmChart_New(int16_t) {}

void MainToolWindows::frmChart_Show(int16_t) {}

// --- Monitor lists -------------------------------------------------------------

void MainToolWindows::MonitorFormLayoutList() {
  if (MonitorAnswers* m = main_.Monitor())
    if (frmMonitor_ListAll2* list = m->ListWindow()) list->MonitorFormLayoutList();
}
