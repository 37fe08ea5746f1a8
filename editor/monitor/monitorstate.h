// State of monitoring: whether the monitor runs and what the ladder view
// shows of it, the byte image of the PLC memory that the reads fill, the read
// list of the monitor cycle, the one pending write or force that the next
// monitor step sends (the force mailbox), and the devices that the force and
// set-value dialogs work on. Flags are 16-bit integers, -1 for true and 0 for
// false. Every array keeps its given bounds; indexes are checked by their
// users.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// One block of the monitor's read list.
struct typMonBlock {
  int16_t intAddr = 1024;  // image byte address; 1024 ends the list
  int16_t intCount = 0;    // 1 to 255 bytes; 0 ends the list
};

inline constexpr int kPlcImageBytes = 23552;  // bytPlcImage 0..23551
inline constexpr int kMonBlocks = 2501;       // udtMonBlocks 0..2500

struct MonitorState {
  int16_t blnMonitorRunning = 0;
  int16_t blnMonitorAbort = -1;      // stop at the end of the current cycle
  int16_t blnMonitorLadder = 0;      // the ladder view shows monitor results
  int16_t blnMonitorPageRun = 0;     // the monitor page polls the PLC by itself

  // The PLC image and the read list.
  std::vector<uint8_t> bytPlcImage = std::vector<uint8_t>(kPlcImageBytes, 0);
  std::vector<typMonBlock> udtMonBlocks = std::vector<typMonBlock>(kMonBlocks);

  // The force mailbox: the pending write.
  QByteArray strForceCmd;       // "60", "76", "77", "73", "78"; empty for nothing
  int16_t intForceAddr = 0;     // force bit number
  int16_t intForceRegAddr = 0;  // image byte address of the register
  // Width of the register write in bytes: 1, 2 or 4; the set-value dialog
  // works with the same width.
  int16_t intForceRegLen = 0;
  QByteArray strForceRegData;   // the bytes of command 60 as hex text

  // The force dialog (frmSetting_Contact) and the set-value dialog
  // (frmSetting_Register) that a double click in the monitor view opens: the
  // device to force and the force the dialog preselects ("On" or "Off"); the
  // register to set.
  QString strForceComp;
  QString strOnOffStatus_Now;
  QString strForceRegComp;
};
