// What the main window's timers decide, without the window: the request
// ring of PLC operations served by the monitor tick, the count that blanks
// the status message after 3 s, the send/receive lights, the edit-mode
// texts, the serial port's focus switch, the monitor tick's interval, the
// deferred ladder keys and the link summary of the status bar.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct Editor;

// --- Request ring ---

// Run, stop, enable-all and disable-all requests that arrive while the
// monitor runs; the monitor tick serves one per step, oldest first. Six
// slots hold at most five names: a sixth is refused (the ring would
// otherwise look empty and lose the five).
class CommRequestRing {
 public:
  static constexpr int kSlots = 6;
  // False (nothing changed) when five names are waiting.
  bool Queue(const QString& name);
  // The oldest name, or the empty text when none waits.
  QString Dequeue();

  std::array<QString, kSlots> strCommQueue;
  int16_t intQueueHead = 0;  // next slot to write
  int16_t intQueueTail = 0;  // next slot to read
};

// The message that refuses a request when five are waiting.
QString RequestRingFullText();

// What RunQueuedRequest does with a name.
enum class QueuedOperation { None, Run, Stop, EnableAll, DisableAll, Dropped };
QueuedOperation QueuedOperationOf(const QString& name);

// --- Status message panel ---

// Panel 1 keeps a pending status message for 3 s, measured on the
// injectable clock, then shows one blank.
class StatusCountdown {
 public:
  static constexpr int64_t kShowMs = 3000;
  void Start(int64_t nowMs) {
    deadline_ = nowMs + kShowMs;
    running_ = true;
  }
  // True once, on the first check at or after the deadline.
  bool Expired(int64_t nowMs) {
    if (!running_ || nowMs < deadline_) return false;
    running_ = false;
    return true;
  }

 private:
  int64_t deadline_ = 0;
  bool running_ = false;
};

// --- Lights, modes ---

// Picture of panel 8: 4 both, 2 send only, 3 receive only, 1 neither.
int ModemLightPicture(bool tx, bool rx);

// Panel text and menu caption of the edit mode and of the entry mode.
struct ModeDisplay {
  QString panel;
  QString caption;
};
ModeDisplay InsertModeDisplay(bool insert);
ModeDisplay EntryModeDisplay(bool quick);

// --- Serial port and focus ---

// True while a transfer, a package, a monitor page, an operation, the PLC
// information window, a sampling chart or the I/O simulation keeps the port
// as it is.
bool FocusSwitchStandsStill(const Editor& ed);
// True when the port may be closed for the lost focus (no operation, no
// modem link, no monitoring).
bool MayCloseComPort(const Editor& ed);

struct PortFocusState {
  int64_t lngLastFocus = 0;   // the focus seen at the last tick (0: another program)
  bool blnLostFocus = false;  // the port was closed because the focus went away
  bool blnPortWasOpen = false;
};
enum class FocusAction { None, ClosePort, OpenPort };
// One tick of the switch with the current focus h (0: another program has
// it). Sets blnLostFocus before a close and clears it before an open.
FocusAction PortFocusStep(PortFocusState& state, bool standStill, int64_t h);

// --- Monitor tick ---

// The monitor timer's interval: 100 ms with the focus, 200 ms without.
inline int MonitorInterval(bool hasFocus) { return hasFocus ? 100 : 200; }

// --- Deferred double click on a ladder cell ---

// What the key timer does with the element code of a double-clicked
// contact cell (DeferCellDoubleClick, intDeferredKey).
enum class DeferredKind {
  ContactDialog,         // show the contact entry dialog, then redraw
  CompareContactDialog,  // show the compare-contact dialog, then redraw
  RedrawOnly,
};
DeferredKind DeferredDoubleClickAction(int16_t code);

// --- Status-bar summary of the link (panel 8 click) ---

// "Using COM port:" port ".  " "Baud Rate" " : " baud ".  " "Station
// Number:" and the station in decimal after one blank.
QString LinkSummaryText(const Editor& ed);
// The summary with the run state after a good status reply.
QString LinkSummaryWithState(const QString& summary, int16_t plcStatus);

// --- Refit of the ladder view ---

// Keeps the cursor on a visible row after the rows shown changed.
void KeepCursorInRows(bool inContact, int16_t& cell, int16_t& ocfRow, int16_t rowsShown);
