// State of the PLC operations: transfer counts, what the PLC reported about
// itself, the data-bank page range, the password case, the results that the
// settings dialogs leave for the operations, and the main window's port that
// the byte reads and writes always use. Flags are 16-bit integers, -1 for
// true and 0 for false.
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
  int16_t blnUploadNoFile = 0;  // a plain upload made the project; the monitor list lays out once

  // --- The connected PLC ---
  int32_t intPlcMemSteps = 0;     // program capacity in steps (from D9002)
  int16_t blnPlcInfoOK = 0;
  int16_t blnPlcHasPort2 = 0;     // status bit 7
  int16_t blnPlcHasRTC = 0;       // status bit 6
  int16_t blnPlcHasMemPack = 0;   // status bit 1
  int16_t blnPlcHasDataBank = 0;  // status bit 10
  int16_t blnPlcInfo2OK = 0;
  int16_t intScanTimeNow = 0;     // D9010..D9012, ms
  int16_t intScanTimeMin = 0;
  int16_t intScanTimeMax = 0;

  // --- Data bank (the user's request to stop between pages is the
  // editor's blnUserStop, ed.project) ---
  int16_t intDBPageWords = 64;
  int32_t lngDBFirstPage = 0;
  int32_t lngDBLastPage = 100;
  int32_t lngDBMaxPage = 2045;
  int16_t blnDBPageRead = 0;  // a page was read

  // --- Passwords ---
  int16_t intPswCase = 0;     // the case the password dialog shows; 99 status read failed
  int16_t blnPswCancel = -1;  // the password dialog was left without OK

  // --- Results of the settings dialogs ---
  int16_t blnConfigOK = 0;     // the I/O plan dialog was closed with its send button
  QString strUartDlgResult;    // empty when the second-port dialog was closed with Transmit
  int16_t blnSet_RTC = 0;      // the clock window asks to set the PLC clock
  int16_t blnSysPgmCancel = -1;  // the upgrade window did not accept an image
};
