/*
 * Joins the monitor's model functions to its windows and to the main window's host. Wire puts this
 * object into the role pointers, through which other layers open the dialogs or have the read
 * marks rebuilt. Windows are built on first use and held in QPointers, so a window deleted
 * elsewhere reads as null and is built again. The dialogs get their input through fields of the
 * shared monitor state, which are therefore filled before a dialog is shown. Each timer tick runs
 * one step until blnMonitorAbort is set; StopMonitor then brings the ladder back to editing.
 */
#include "editor/monitor/monitoranswers.h"

#include "editor/comm/commstate.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/monitor/frmmonitor_entry.h"
#include "editor/monitor/frmmonitor_listall.h"
#include "editor/monitor/frmmonitorpage.h"
#include "editor/monitor/frmsetting.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorpage.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/roles.h"
#include "editor/monitor/valuetext.h"

MonitorAnswers::MonitorAnswers(Editor& ed, QWidget* mainWindow, MonitorHost* host)
    : QObject(mainWindow), ed_(ed), main_(mainWindow), host_(host) {
  views_.showListMonitor = [this] { ShowListMonitor(); };
  views_.Register(MonitorViewHub::Kind::Page, &pageView_);
}

// The list window was built with a reference to views_, so it is deleted here, while that member
// still exists. The role is cleared only if it still points to this hub. Deleting a null QPointer
// does nothing, so windows already gone are no problem.
MonitorAnswers::~MonitorAnswers() {
  if (ed_.roles.monitorViews == &views_) ed_.roles.monitorViews = nullptr;
  delete list_.data();
  delete contact_.data();
  delete register_.data();
  delete entry_.data();
  delete page_.data();
}

void MonitorAnswers::Wire() {
  RoleInterfaces& r = ed_.roles;
  r.monitorCycle = this;
  r.monitorView = this;
  r.monitorWindows = this;
  r.monitorHost = host_;
  r.monitorViews = &views_;
}

// Adds marks only while the page runs and its window exists; the free UpdateNeedToComm clears the
// old marks before it asks the views.
void MonitorAnswers::PageView::MarkNeedToComm() {
  if (!owner_.ed_.monitorRun.blnMonitorPageRun) return;
  if (frmMonitorPage* page = owner_.page_) MarkPageNeedToComm(owner_.ed_, page->Pages().Current());
}

void MonitorAnswers::ShowListMonitor() {
  if (!list_) {
    list_ = new frmMonitor_ListAll2(ed_, views_, main_);
    // entry_ is looked up when the callback runs, not when it is set, so the list may outlive the
    // setup window.
    list_->setupClassBox = [this](int cls, bool checked) {
      if (entry_) entry_->SetClassBoxFromList(cls, checked);
    };
  }
  if (!list_->Loaded()) list_->Load();
  list_->show();
  list_->raise();
  list_->activateWindow();
}

frmMonitor_ListAll2* MonitorAnswers::ListWindow() const { return list_; }

void MonitorAnswers::MonitorStep() {
  // Monitoring ends at this tick (the port's device went away): nothing
  // more is sent, and the closed port is not said again.
  if (ed_.monitorRun.blnMonitorAbort) return;
  // The leading :: picks the free function; without it the name would resolve to this member. With
  // no port the abort flag is set, and later ticks return at the top.
  if (LinkPort* port = ed_.comm.ops.objCommPort) ::MonitorStep(ed_, *port, ed_.link.strStNo);
  else ed_.monitorRun.blnMonitorAbort = true;
}

void MonitorAnswers::StopMonitor() {
  if (host_) host_->SetLadderVisible(false);
  // Clears blnMonitorLadder before the layout calls below, so that they run with monitor mode
  // already off. The ladder stays hidden until the rows are rebuilt.
  StopMonitorModel(ed_);
  if (contact_) contact_->Unload();
  if (register_) register_->Unload();
  ed_.view.ctl.shapeCursor.visible = false;
  Form_Layout_And_Show(ed_, 0);
  Form_Resize(ed_);  // back to the editing row height for every row
  int16_t first = 0;
  Show_VisualObject_InForm(ed_, first);
  if (host_) {
    host_->SetLadderMinimized(false);
    host_->SetLadderVisible(true);
    host_->RepaintLadder();
    host_->ShowToolbar(false);
  }
}

void MonitorAnswers::QueryMonitorPageClose(int16_t& cancel) {
  if (page_) page_->QueryUnload(cancel);
}

void MonitorAnswers::frmMonitorPage_Show(CommDispatcher& dispatcher) {
  if (!page_) {
    page_ = new frmMonitorPage(ed_, dispatcher, main_);
    page_->setWindowFlag(Qt::Window);
    // Closing the page deletes it, which nulls page_; the next call then builds a new window.
    page_->setAttribute(Qt::WA_DeleteOnClose);
  }
  // show() alone would leave a minimized window minimized.
  if (page_->isMinimized()) page_->showNormal();
  page_->show();
  page_->raise();
  page_->activateWindow();
}

void MonitorAnswers::SetMonitorNumberSystem(int16_t numSys) {
  ed_.monitor.intNumSys = numSys;
  for (auto& row : ed_.monitor.udtInstMonRows) row.lngHex = numSys;
  if (ed_.monitorRun.blnMonitorLadder) RefreshLadderMonitorCells();
}

void MonitorAnswers::RefreshLadderMonitorCells() {
  ::RefreshLadderMonitorCells(ed_);
  if (host_) host_->RepaintLadder();
}

void MonitorAnswers::ShowMonitorSetup() {
  if (!entry_) entry_ = new frmMonitor_Entry(ed_, main_);
  entry_->show();
  entry_->raise();
  entry_->activateWindow();
  entry_->Form_Activate();
}

void MonitorAnswers::UpdateNeedToComm() { ::UpdateNeedToComm(ed_); }

frmSetting_Contact& MonitorAnswers::Contact() {
  if (!contact_) contact_ = new frmSetting_Contact(ed_, main_);
  return *contact_;
}

frmSetting_Register& MonitorAnswers::Register() {
  // The dialog takes its width and number system when it loads.
  if (!register_) register_ = new frmSetting_Register(ed_, main_);
  return *register_;
}

// Converts pixels to twips at 15 per pixel: a height of 600 gives 9000.
float MonitorAnswers::PaneHeightTwips() const { return float(ed_.view.ctl.ScaleHeight) * 15; }

void MonitorAnswers::ShowForceDialogNear(const QString& device, const QString& preselection, int32_t left,
                                         int32_t top) {
  ed_.monitor.strForceComp = device;
  ed_.monitor.strOnOffStatus_Now = preselection;
  Contact().ShowNear(float(left), float(top), PaneHeightTwips());
}

void MonitorAnswers::ShowRegisterDialogNear(const QString& device, int16_t width, SetValueForm form, int32_t left,
                                            int32_t top) {
  MonitorState& m = ed_.monitor;
  // Runs before Register(), because a dialog built there reads the number system as it loads. A
  // form other than these two keeps intNumSys as it stands.
  if (form == SetValueForm::Recorded) ::GetDRealMark(ed_, device);
  else if (form == SetValueForm::Decimal) m.intNumSys = 0;
  m.strForceRegComp = device;
  m.intForceRegLen = width;
  Register().ShowNear(float(left), float(top), PaneHeightTwips());
}

// Asking for the width builds the dialog if it does not exist yet.
int32_t MonitorAnswers::ForceDialogWidth() { return Contact().WidthTwips(); }

int32_t MonitorAnswers::RegisterDialogWidth() { return Register().WidthTwips(); }

void MonitorAnswers::CloseMonitorSetup() {
  if (entry_) {
    entry_->hide();
    // Deleting nulls entry_, so the next ShowMonitorSetup starts with a fresh window.
    delete entry_.data();
  }
}

void MonitorAnswers::CloseIoPanel() {
  if (closeIoPanel) closeIoPanel();
}
