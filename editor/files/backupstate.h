// State of the PLC backup package: the choices of the backup window, which
// keep their values for the whole run so the window reopens with them, and
// the facts the window read from the PLC when it was opened. The package
// file stores its flags as 16-bit -1 / 0; the writer converts them.
#pragma once

#include <QString>
#include <cstdint>

struct BackupPackageState {
  // --- Choices; comments and nicknames start on, as ResetPackageFlags
  // sets them at the start of the run ---
  bool blnPkgProgram = false;    // program words included
  bool blnPkgComments = true;  // net comments included
  bool blnPkgNickname = true;  // nickname block included
  bool blnPkgPassword = false;  // program password included
  bool blnPkgUnUpload = false;  // the loader marks the program as not to be uploaded
  bool blnPkgHoldArea = false;  // hold area included
  bool blnPkgDataBank = false;  // data-bank pages included
  bool blnPkgCalendar = false;  // the loader sets the PLC clock from the PC
  bool blnPkgComExt = false;    // second COM port settings included
  bool blnPkgInitPlc = false;   // the loader initialises the PLC first

  // --- The backup window ---
  int32_t lngVersion = 0;      // the version number written first
  int16_t intStationNum = 0;   // station of the PLC, 0..255
  QString strStationNum;       // the same as two hex digits
  bool blnRtcPresent = false;       // status bit 6: the PLC has a clock
  bool blnDataBankPresent = false;  // status bit 10: the PLC has a data bank
  bool blnComPort2Present = false;  // status bit 7: the PLC has a second port
  bool blnPackageOpen = false;     // the backup window is open
};
