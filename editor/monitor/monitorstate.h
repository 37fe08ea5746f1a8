// State of monitoring: which views are monitored (whether the monitor runs
// at all is ed.monitorRun, the PLC image the link's, ed.link), the marks of
// the bytes the open views need and the read list built from them,
// the one pending write or force that the next monitor step sends (the force
// mailbox), the devices that the force and set-value dialogs work on, the
// operand records of the ladder monitor, and the choices of the Monitor Mode
// Setup window.
// Every array keeps its given bounds; indexes are checked by their users.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "editor/comm/plcimage.h"
#include "editor/core/linkstate.h"
#include "editor/monitor/monitorliststate.h"
#include "protocol/commcommand.h"

inline constexpr int kMonBlocks = 2501;       // udtMonBlocks 0..2500
inline constexpr int kMonScreenRows = 37;     // screen rows 0..36 of the operand records

// One monitored operand of the ladder view (a compare-contact operand or an
// operand of an applied instruction).
struct typMonOperand {
  int16_t intAddr = -1;       // image byte address; -1 nothing to show
  int16_t intIndexAddr = -1;  // image address of the index register; -1 not indexed
  int16_t intBytes = 0;       // 0 bit, (m+1)\2 a Km group, 2 word, 4 double word, 8 product
  int16_t intKDigits = 0;     // m of a Km group
  int16_t intBitInfo = 0;     // a group: bit position; a bit: its mask
  int32_t lngDispCode = 0;    // 0 plain, 5 Real 2, 6 Real 10, 9 64-bit product
};

// The applied instruction of one screen row.
struct typInstMonRow {
  int16_t intOpCount = 0;
  int16_t intFuncNo = -1;
  int32_t lngHex = 0;  // values of the row in hexadecimal
  std::array<typMonOperand, 6> udtOps{};
};

// A write waiting behind the pending one of the force mailbox.
struct PendingWrite {
  ForceAction force = ForceAction::None;  // a force of the device at address
  bool regWrite = false;                  // else a register write (command 60)
  int16_t address = 0;  // force bit number, or the image address of a register write
  int16_t len = 0;      // bytes of a register write
  QByteArray data;      // hex text of a register write
  QString device;       // the device text, for the writer's display
  int16_t poster = 0;   // who posted it (0 anyone; see monitorcycle.h)
};

// The device classes of the Monitor Mode Setup window (0..12).
inline constexpr int kMonClasses = 13;

struct MonitorState {
  bool blnStopMonitorPage = false;    // the page's next read fails and ends its polling
  bool blnMonList = false;            // the list monitor is refreshed each step
  bool blnMonListReset = false;       // the list monitor lays out its frames afresh
  bool blnListAllLoaded = false;      // the list monitor window is loaded
  bool blnAddCompLoaded = false;      // its add-device window is loaded
  bool blnSimHmiRunning = false;      // the I/O test panel runs
  int16_t intChartsRunning = 0;      // sampling trend charts
  int16_t intListFrameRows = 10;     // most rows of a list-monitor frame
  // The status bar says that the values shown are not live: a step's reads
  // waited longer than one reply's time (see MonitorStep).
  bool blnValuesNotLive = false;

  // The bytes of the PLC image the open views need (-1 needed) and the read
  // list built from them.
  std::vector<int16_t> intNeedToComm = std::vector<int16_t>(kPlcImageBytes, 0);
  std::vector<typMonBlock> udtMonBlocks = std::vector<typMonBlock>(kMonBlocks);

  // The force mailbox: the pending write.
  // A force of the device at intForceAddr, or a register write (command 60);
  // nothing pending when neither.
  ForceAction udtForceAction = ForceAction::None;
  bool blnForceRegWrite = false;
  bool WritePending() const { return blnForceRegWrite || udtForceAction != ForceAction::None; }
  int16_t intForceAddr = 0;     // force bit number
  int16_t intForceRegAddr = 0;  // image byte address of the register
  // Width of the register write in bytes: 1, 2 or 4; the set-value dialog
  // works with the same width.
  int16_t intForceRegLen = 0;
  QByteArray strForceRegData;   // the bytes of command 60 as hex text
  int16_t intPulseStep = 0;     // step 0, 1 or 2 of a running ON pulse
  int16_t intForcePoster = 0;   // who posted the pending write
  // Monotonic seconds after which the ON pulse turns the contact off (the
  // monotonic clock has no midnight, so a pulse never waits for one).
  double dblPulseOffTime = 0;
  // Writes posted while one was pending, served in turn after it.
  std::deque<PendingWrite> udtQueuedWrites;

  // The force dialog (frmSetting_Contact) and the set-value dialog
  // (frmSetting_Register) that a double click in the monitor view opens: the
  // device to force and the force the dialog preselects ("On" or "Off"); the
  // register to set.
  QString strForceComp;
  QString strOnOffStatus_Now;
  QString strForceRegComp;
  // Number system of monitor values and of the set-value dialog: 0 decimal,
  // 1 hexadecimal, 5 Real 2, 6 Real 10.
  int32_t intNumSys = 0;
  bool blnSetContactLoaded = false;
  bool blnSetRegisterLoaded = false;
  bool blnRealMode = false;      // the set-value dialog takes a real number
  float sngForceDlgLeft = 0;    // last place of either dialog (twips)
  float sngForceDlgTop = 0;

  // Operand records of the visible ladder rows: compare-contact operands by
  // (column, screen row) and applied instructions by screen row.
  std::array<std::array<typMonOperand, kMonScreenRows>, 10> udtCmpOperands{};
  std::array<typInstMonRow, kMonScreenRows> udtInstMonRows{};

  // The Monitor Mode Setup window: per class the numbers chosen for the list
  // monitor (blnMonComp) and the used numbers not chosen (blnUnmonComp),
  // indexed by number less the class's base; the list-monitor requests
  // (single, group: classes 0..6; values: T, C16, C32, D, DS, D32, DS32).
  std::array<std::vector<bool>, kMonClasses> blnMonComp{};
  std::array<std::vector<bool>, kMonClasses> blnUnmonComp{};
  std::array<bool, 7> blnMonSingle{};
  std::array<bool, 7> blnMonGroup{};
  std::array<bool, 7> blnMonValue{};

  // The list monitor's frames and layout.
  MonitorListState list;
};
