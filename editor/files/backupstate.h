// State of the PLC backup package: the choices of the backup window, which
// keep their values for the whole run so the window reopens with them, and
// the facts the window read from the PLC when it was opened. Flags are
// 16-bit integers, -1 for true and 0 for false.
#pragma once

#include <QString>
#include <cstdint>

struct BackupPackageState {
  // --- Choices; comments and nicknames start on, as ResetPackageFlags
  // sets them at the start of the run ---
  int16_t blnPkgProgram = 0;    // program words included
  int16_t blnPkgComments = -1;  // net comments included
  int16_t blnPkgNickname = -1;  // nickname block included
  int16_t blnPkgPassword = 0;  // program password included
  int16_t blnPkgUnUpload = 0;  // the loader marks the program as not to be uploaded
  int16_t blnPkgHoldArea = 0;  // hold area included
  int16_t blnPkgDataBank = 0;  // data-bank pages included
  int16_t blnPkgCalendar = 0;  // the loader sets the PLC clock from the PC
  int16_t blnPkgComExt = 0;    // second COM port settings included
  int16_t blnPkgInitPlc = 0;   // the loader initialises the PLC first

  // --- The backup window ---
  int32_t lngVersion = 0;      // the version number written first
  int16_t intStationNum = 0;   // station of the PLC, 0..255
  QString strStationNum;       // the same as two hex digits
  int16_t blnRtcPresent = 0;       // status bit 6: the PLC has a clock
  int16_t blnDataBankPresent = 0;  // status bit 10: the PLC has a data bank
  int16_t blnComPort2Present = 0;  // status bit 7: the PLC has a second port
  int16_t blnPackageOpen = 0;      // the backup window is open
};
