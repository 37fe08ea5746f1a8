// The PLC settings dialogs and the modem dial dialog as the PLC operations
// ask for them: each call opens the real window (modal, except the clock
// window, which stays open while the clock operation reads the PLC clock).
// Created by the main window, which wires it into ed.roles.
#pragma once

#include <QPointer>
#include <functional>

#include "editor/comm/roles.h"

class QDialog;
class QWidget;
class frmSetting_RTC;
struct Editor;

class PlcSettingsWindows : public PlcSettingsDialogs, public ModemDialWindow {
 public:
  PlcSettingsWindows(Editor& ed, QWidget* parent);
  ~PlcSettingsWindows() override;

  void ShowIoModulePlan() override;
  void ShowSecondPortSetting() override;
  bool ShowPlcClockWindow() override;
  void ShowReadPlcClock() override;
  void ClosePlcClockWindow() override;
  void AskPlcPassword() override;
  void ShowSystemProgramUpgrade() override;
  void ShowSystemProgramProduction() override;
  void ShowModemDial() override;

 private:
  Editor& ed_;
  QWidget* parent_;
  QPointer<frmSetting_RTC> rtc_;
};
