// What the PLC communication asks of the windows and subsystems built above
// it, one small role each, wired in ed.roles (editor/core/rolewiring.h); a
// null pointer means that nothing answers yet.
#pragma once

#include <cstdint>

// The ladder window during a transfer. Implemented by frmMain.
class TransferView {
 public:
  virtual ~TransferView() = default;
  // The transfer progress bar of the ladder window.
  virtual void ShowTransferProgress(bool visible, int16_t value) = 0;
  // The redraw of background, step numbers, bus bars and cells from a
  // screen row, without the scroll-range work (the backup package's upload);
  // the ladder window is created when it is not there yet.
  virtual void RedrawLadderForTransfer(int16_t row) = 0;
};

// The PC port dialog the link opens when it has no usable port.
// Implemented by frmMain.
class PortDialog {
 public:
  virtual ~PortDialog() = default;
  // Shown modally; its OK sets intCommPort and strBaudRate (0 for off line).
  virtual void ShowPortAssignment() = 0;
  // Gives the loaded dialog the focus when it is visible.
  virtual void FocusPortAssignment() = 0;
};

// The modem dial window, shown modally: it leaves the trimmed number in
// ed.comm.strPhoneNumber and sets ed.comm.blnPressDial when closed with
// Dial. Implemented by PlcSettingsWindows (editor/plcsettings).
class ModemDialWindow {
 public:
  virtual ~ModemDialWindow() = default;
  virtual void ShowModemDial() = 0;
};

// The PLC settings and firmware dialogs of the operations. They leave their
// results in ed.comm.ops (and the texts they build in the owners' states); the
// operations set the "cancelled" results before each call, so a dialog that
// does not exist cancels. Implemented by PlcSettingsWindows
// (editor/plcsettings), wired by frmMain.
class PlcSettingsDialogs {
 public:
  virtual ~PlcSettingsDialogs() = default;
  // The I/O module plan dialog, shown modally; its send button sets
  // blnConfigOK.
  virtual void ShowIoModulePlan() = 0;
  // The second-port dialog, shown modally; Transmit builds
  // strCommPort2Setting and empties strUartDlgResult.
  virtual void ShowSecondPortSetting() = 0;
  // The clock window, shown modeless while the clock operation keeps
  // reading the PLC clock; false when it could not be shown (also when
  // nothing answers). Its Set button fills the intRTC_ values and sets
  // blnSet_RTC; closing it clears blnShowTime_PLC.
  virtual bool ShowPlcClockWindow() = 0;
  // The clock window shows the PLC clock values of the last reply to 20.
  virtual void ShowReadPlcClock() = 0;
  virtual void ClosePlcClockWindow() = 0;
  // The password dialog, shown modally with the prompts of intPswCase; OK
  // leaves the password (eight characters) in strPlcPassword and clears
  // blnPswCancel.
  virtual void AskPlcPassword() = 0;
  // The system-program upgrade window, shown modally: it loads and checks
  // an image into bytSysPgm; OK clears blnSysPgmCancel.
  virtual void ShowSystemProgramUpgrade() = 0;
  // Its production variant, which sends the image itself.
  virtual void ShowSystemProgramProduction() = 0;
};

// The monitor as the dispatcher drives it. Implemented by MonitorAnswers
// (editor/monitor/monitoranswers.h).
class MonitorCycle {
 public:
  virtual ~MonitorCycle() = default;
  // Shows the Monitor Mode Setup window modeless, or brings the loaded one
  // to the front and lets it refresh its usage tables.
  virtual void ShowMonitorSetup() = 0;
};
