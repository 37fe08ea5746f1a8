// State of the PLC operations: transfer counts, what the PLC reported about
// itself, the data-bank page range, the password case, the results that the
// settings dialogs leave for the operations, and the main window's port that
// the byte reads and writes always use.
#pragma once

#include <QString>
#include <cstdint>

class LinkPort;

struct OpsState {
  // The main window's serial-port control (MSComm1) as a link channel; the
  // byte reads and writes of the monitor, the memory editors and the I/O
  // panel always go through it, with strStNo. Set by the main window; none:
  // those reads and writes fail.
  LinkPort* objCommPort = nullptr;

  // --- Transfers ---
  int32_t lngXferCount = 0;  // sectors, pages or blocks of the running range

  // --- Upload ---
  bool blnUploadNoFile = false;  // a plain upload made the project; the monitor list lays out once

  // --- The connected PLC ---
  int32_t intPlcMemSteps = 0;     // program capacity in steps (from D9002)
  bool blnPlcInfoOK = false;
  bool blnPlcHasPort2 = false;     // status bit 7
  bool blnPlcHasRTC = false;       // status bit 6
  bool blnPlcHasMemPack = false;   // status bit 1
  bool blnPlcHasDataBank = false;  // status bit 10
  bool blnPlcInfo2OK = false;
  int16_t intScanTimeNow = 0;     // D9010..D9012, ms
  int16_t intScanTimeMin = 0;
  int16_t intScanTimeMax = 0;

  // --- Data bank (the user's request to stop between pages is the
  // editor's blnUserStop, ed.project) ---
  int16_t intDBPageWords = 64;
  int32_t lngDBFirstPage = 0;
  int32_t lngDBLastPage = 100;
  int32_t lngDBMaxPage = 2045;
  bool blnDBPageRead = false;  // a page was read

  // --- Passwords ---
  int16_t intPswCase = 0;     // the case the password dialog shows; 99 status read failed
  bool blnPswCancel = true;  // the password dialog was left without OK

  // --- Results of the settings dialogs ---
  bool blnConfigOK = false;     // the I/O plan dialog was closed with its send button
  QString strUartDlgResult;    // empty when the second-port dialog was closed with Transmit
  bool blnSet_RTC = false;      // the clock window asks to set the PLC clock
  bool blnSysPgmCancel = true;  // the upgrade window did not accept an image
};
