/*
 * Opens the PLC settings and modem windows on request. The modal ones live on the stack and hand
 * their results back through the shared Editor state, so a call returns once its window is closed.
 * The clock window is kept in rtc_ between calls instead.
 */
#include "editor/plcsettings/plcsettingswindows.h"

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/plcsettings/frmconfig.h"
#include "editor/plcsettings/frmmodemdial.h"
#include "editor/plcsettings/frmpassword.h"
#include "editor/plcsettings/frmsetting_rtc.h"
#include "editor/plcsettings/frmsettinguart.h"
#include "editor/plcsettings/frmugplcsyspgm.h"

PlcSettingsWindows::PlcSettingsWindows(Editor& ed, QWidget* parent) : ed_(ed), parent_(parent) {}

PlcSettingsWindows::~PlcSettingsWindows() { delete rtc_.data(); }

void PlcSettingsWindows::ShowIoModulePlan() {
  frmConfig dialog(ed_, parent_);
  dialog.exec();
}

void PlcSettingsWindows::ShowSecondPortSetting() {
  frmSettingUART dialog(ed_, parent_);
  dialog.exec();
}

bool PlcSettingsWindows::ShowPlcClockWindow() {
  // QPointer turns null when the window is destroyed, by this class or by its parent, so a dead
  // window is replaced and a live one reused.
  if (!rtc_) rtc_ = new frmSetting_RTC(ed_, parent_);
  rtc_->show();
  rtc_->raise();
  return true;
}

void PlcSettingsWindows::ShowReadPlcClock() {
  if (rtc_) rtc_->Refresh();
}

void PlcSettingsWindows::ClosePlcClockWindow() {
  if (!rtc_) return;
  rtc_->close();
  delete rtc_.data();
}

void PlcSettingsWindows::AskPlcPassword() {
  frmPassword dialog(ed_, parent_);
  dialog.exec();
}

void PlcSettingsWindows::ShowSystemProgramUpgrade() {
  frmUgPlcSysPgm window(ed_, parent_);
  window.exec();
}

void PlcSettingsWindows::ShowSystemProgramProduction() {
  // The production variant sends the image itself, over the main port.
  frmUgPlcSysPgm window(ed_, parent_, [this] {
    // The port is looked up when OK is confirmed, not when the window opens; without one nothing
    // is sent.
    if (LinkPort* port = ed_.comm.ops.objCommPort) DownloadSysPgm2(ed_, *port, ed_.link.strStNo);
  });
  window.exec();
}

void PlcSettingsWindows::ShowModemDial() {
  frmModemDial dialog(ed_, parent_);
  dialog.exec();
}
