/*
 * Runs the I/O panel's exchange with the PLC without touching a window. StartSimulation writes the
 * input forces and raises the running flag, CycleTick then brings the PLC image up to date and
 * RefreshFromImage compares it with the PanelState, and StopSimulation clears the forces again.
 * Presses, clicks and mode entries do not write to the PLC themselves: they post a force command,
 * which a later tick sends while the monitor is off. The image in ed.link and the mode tables in
 * ed.project.hmi are shared with the rest of the editor.
 */
#include "editor/chart/iopanel.h"

#include <algorithm>
#include <cmath>

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/toolstate.h"
#include "protocol/hexformat.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "platform/ansicodec.h"
#include "platform/settings.h"
#include "platform/vb.h"
#include "protocol/plcimagemap.h"
#include "protocol/commcommand.h"

namespace iopanel {

namespace {

constexpr int kInputStateBase = plcmap::kInputBits.first;
constexpr int kOutputStateBase = plcmap::kOutputBits.first;
constexpr int kInputForceBase = plcmap::ForceByteOf(plcmap::kInputBits.first);
constexpr int kOutputForceBase = plcmap::ForceByteOf(plcmap::kOutputBits.first);
// One read from the inputs' first byte covers every input and output byte.
constexpr int16_t kCycleReadBytes = plcmap::kOutputBits.End() - plcmap::kInputBits.first;

// Keeps a count from the project within 0..256, so loops and indexes built on it stay inside the
// tables.
int Count(int16_t n) { return std::clamp<int>(n, 0, kPoints - 1); }

// Points are numbered in octal: p = 15 with letter X gives X17, and p = 8 gives X10.
QString OctalName(const char* letter, int p) { return QLatin1String(letter) + QString::number(p, 8); }

// An address outside the image reads as an OFF bit.
bool ImageBit(const Editor& ed, int address, int bit) {
  const auto& img = ed.link.bytPlcImage;
  return address >= 0 && size_t(address) < img.size() && ((img[size_t(address)] >> bit) & 1) != 0;
}

// The data text of one byte per eight inputs, bit set where the predicate
// holds for the input's mode.
template <typename Pred>
QByteArray InputBitsText(const HmiTables& t, Pred pred) {
  QByteArray text;
  // Only whole bytes are sent: 20 inputs give 2 bytes, covering inputs 0 to 15.
  const int n = Count(t.intHmiInputCount) / 8;
  for (int b = 0; b < n; ++b) {
    int v = 0;
    for (int k = 0; k < 8; ++k)
      if (pred(t.lngHmiInputMode[size_t(8 * b + k)])) v |= 1 << k;
    // If the predicate holds for inputs 0 and 3 of this byte, v is 1 + 8 = 9 and the text gains
    // "09".
    text += Hex2OfInt(int16_t(v)).toLatin1();
  }
  return text;
}

bool ClearForceBytes(Editor& ed, LinkPort& port, const QString& station, int base, int16_t count) {
  const int n = Count(count) / 8;
  if (n == 0) return true;
  if (!WritePlcBytes(ed, port, station, int16_t(base), QByteArray("00").repeated(n), int16_t(n))) return false;
  // Reached only after a successful write, so after a failed clear the image still shows the
  // forces that may stand in the PLC.
  std::fill_n(ed.link.bytPlcImage.begin() + base, n, uint8_t(0));
  return true;
}

bool InRange(const Editor& ed, int p, bool input) {
  const auto& t = ed.project.hmi;
  return p >= 0 && p < Count(input ? t.intHmiInputCount : t.intHmiOutputCount);
}

}  // namespace

// Both copies must be set, so clearing either one stops the panel.
bool SimHmiRunning(const Editor& ed) { return ed.tools.blnHmiSimulating && ed.monitor.blnSimHmiRunning; }

void SetSimHmiRunning(Editor& ed, bool running) {
  ed.tools.blnHmiSimulating = running;
  ed.monitor.blnSimHmiRunning = running;
}

void HmiUpdateNeedToComm(Editor& ed) {
  auto& need = ed.monitor.intNeedToComm;
  const auto& t = ed.project.hmi;
  // The <= is what adds the extra byte: 16 inputs mark bytes 0, 1 and 2, and a count of 0 still
  // marks byte 0.
  for (int i = 0; i <= Count(t.intHmiInputCount) / 8; ++i) {
    need[size_t(kInputStateBase + i)] = -1;
    need[size_t(kInputForceBase + i)] = -1;
  }
  for (int i = 0; i <= Count(t.intHmiOutputCount) / 8; ++i) {
    need[size_t(kOutputStateBase + i)] = -1;
    need[size_t(kOutputForceBase + i)] = -1;
  }
}

// A character belongs to a cut by its last column. With start 1 and width 3, "AB" followed by a
// double-byte character gives "AB": that character ends in column 4, past the cut. Start becomes
// 4, and the next cut begins with the character whole.
QString MidByteColumns(const QString& text, int16_t& start, int16_t width) {
  if (width < 1) width = 1;
  const int last = int(start) + width - 1;
  QString out;
  int c = 0;           // last column of the current character
  int characters = 0;  // characters of the whole text
  bool stopped = false;
  for (qsizetype i = 0; i < text.size();) {
    // One character: a surrogate pair stays together.
    const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, len);
    i += len;
    ++characters;
    // The loop runs on after the cut is full because the character count of the whole text decides
    // the new start below.
    if (stopped) continue;
    c += ansi::ByteLength(ch) >= 2 ? 2 : 1;
    if (c > last) stopped = true;
    else if (c >= start) out += ch;
  }
  // After a full cut c is the last column of the first character left out, the value the c >=
  // start test needs to take it next time.
  start = characters > width ? int16_t(c) : int16_t(width + 1);
  return out;
}

QByteArray InputForceText(const HmiTables& t) {
  return InputBitsText(t, [](int32_t m) { return m != NonForce; });
}

QByteArray InputRestText(const HmiTables& t) {
  return InputBitsText(t, [](int32_t m) { return m == LatchB || m == PushB; });
}

bool WriteSimulationForces(Editor& ed, LinkPort& port, const QString& station) {
  // The image is set from the same text that is sent, each pair of digits turned back into a byte,
  // and before the write, unlike in ClearForceBytes.
  const QByteArray forces = InputForceText(ed.project.hmi);
  const int n = int(forces.size() / 2);
  for (int b = 0; b < n; ++b)
    ed.link.bytPlcImage[size_t(kInputForceBase + b)] = uint8_t(forces.mid(2 * b, 2).toInt(nullptr, 16));
  if (!WritePlcBytes(ed, port, station, kInputForceBase, forces, int16_t(n))) return false;
  // The outcome of this second write does not affect the result, which speaks for the force bytes
  // alone.
  WritePlcBytes(ed, port, station, kInputStateBase, InputRestText(ed.project.hmi), int16_t(n));
  return true;
}

bool ClearInputForceMap(Editor& ed, LinkPort& port, const QString& station) {
  return ClearForceBytes(ed, port, station, kInputForceBase, ed.project.hmi.intHmiInputCount);
}

bool ClearOutputForceMap(Editor& ed, LinkPort& port, const QString& station) {
  return ClearForceBytes(ed, port, station, kOutputForceBase, ed.project.hmi.intHmiOutputCount);
}

// Bit k of byte b is point 8b + k, so point 10 is bit 2 of byte 1. The changed flags are only set
// here, never cleared; whoever redraws the points has to clear them.
void RefreshFromImage(const Editor& ed, PanelState& s) {
  const auto& t = ed.project.hmi;
  const auto scan = [&](int count, int stateBase, int forceBase, auto& on, auto& forced, auto& changed) {
    for (int b = 0; b < Count(int16_t(count)) / 8; ++b)
      for (int k = 0; k < 8; ++k) {
        const size_t p = size_t(8 * b + k);
        const bool o = ImageBit(ed, stateBase + b, k);
        if (o != on[p]) {
          on[p] = o;
          changed[p] = true;
        }
        const bool f = ImageBit(ed, forceBase + b, k);
        if (f != forced[p]) {
          forced[p] = f;
          changed[p] = true;
        }
      }
  };
  scan(t.intHmiInputCount, kInputStateBase, kInputForceBase, s.blnHmiInputOn, s.blnHmiInputForced,
       s.blnHmiInputChanged);
  scan(t.intHmiOutputCount, kOutputStateBase, kOutputForceBase, s.blnHmiOutputOn, s.blnHmiOutputForced,
       s.blnHmiOutputChanged);
}

bool KeyActuated(int32_t mode, bool on) {
  switch (mode) {
    case LatchA:
    case PushA: return on;
    case LatchB:
    case PushB: return !on;
    default: return false;
  }
}

int16_t InputForceBit(int p) { return ForceBitNumber(QStringLiteral("X"), int16_t(p)); }
int16_t OutputForceBit(int p) { return ForceBitNumber(QStringLiteral("Y"), int16_t(p)); }

bool PostInputForce(Editor& ed, int p, ForceAction action) {
  return PostForceWrite(ed, action, InputForceBit(p), OctalName("X", p), kPosterIoPanel);
}

bool PostOutputForce(Editor& ed, int p, ForceAction action) {
  return PostForceWrite(ed, action, OutputForceBit(p), OctalName("Y", p), kPosterIoPanel);
}

// The state flips at once, before the PLC has the command, and the command is chosen from the new
// state. The next RefreshFromImage replaces it with what the image holds.
bool InputPress(Editor& ed, PanelState& s, int p) {
  if (!InRange(ed, p, true)) return false;
  bool& on = s.blnHmiInputOn[size_t(p)];
  switch (ed.project.hmi.lngHmiInputMode[size_t(p)]) {
    case LatchA:
    case LatchB: on = !on; break;
    case PushA: on = true; break;
    case PushB: on = false; break;
    default: return false;
  }
  return PostInputForce(ed, p, on ? ForceAction::On : ForceAction::Off);
}

// Takes back what InputPress did to a push button. A latch keeps its state and posts nothing.
bool InputRelease(Editor& ed, PanelState& s, int p) {
  if (!InRange(ed, p, true)) return false;
  bool& on = s.blnHmiInputOn[size_t(p)];
  switch (ed.project.hmi.lngHmiInputMode[size_t(p)]) {
    case PushA: on = false; break;
    case PushB: on = true; break;
    default: return false;
  }
  return PostInputForce(ed, p, on ? ForceAction::On : ForceAction::Off);
}

// Unlike an input press, this leaves the panel's own state alone; the lamp follows once a cycle
// has read the output back.
bool OutputClick(Editor& ed, const PanelState& s, int p) {
  if (!InRange(ed, p, false)) return false;
  return PostOutputForce(ed, p, s.blnHmiOutputOn[size_t(p)] ? ForceAction::Off : ForceAction::On);
}

// The mode is stored even for an input at or above the current count, but only an input below it
// is posted. Choosing the present mode again returns false, yet while running it still posts,
// which puts a pressed key back to rest.
bool SetInputMode(Editor& ed, PanelState& s, int q, int32_t mode, bool running) {
  if (q < 0 || q >= kPoints - 1 || mode < NonForce || mode > PushB) return false;
  int32_t& m = ed.project.hmi.lngHmiInputMode[size_t(q)];
  const bool changed = m != mode;
  m = mode;
  if (running && InRange(ed, q, true)) {
    if (mode == NonForce) {
      PostInputForce(ed, q, ForceAction::Release);
    } else {
      // A B key rests ON: Latch B gives on = true and Force ON, the state KeyActuated reports as
      // not actuated.
      const bool on = mode == LatchB || mode == PushB;
      s.blnHmiInputOn[size_t(q)] = on;
      PostInputForce(ed, q, on ? ForceAction::On : ForceAction::Off);
    }
  }
  return changed;
}

void EnableCoilY(Editor& ed, PanelState& s, int q, bool running) {
  if (q < 0 || q >= kPoints - 1) return;
  ed.project.hmi.intHmiOutputDisable[size_t(q)] = 0;
  if (!running || !InRange(ed, q, false)) return;
  // Cleared ahead of the PLC's answer; a later refresh sets it again if the image still has the
  // force bit.
  s.blnHmiOutputForced[size_t(q)] = false;
  PostOutputForce(ed, q, ForceAction::Release);
}

bool ApplyDefaultInput(Editor& ed, int32_t mode, QString* why) {
  auto& t = ed.project.hmi;
  for (int p = 0; p < Count(t.intHmiInputCount); ++p) t.lngHmiInputMode[size_t(p)] = mode;
  return settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("DefaultInput"),
                               QString::number(mode), why);
}

// With no stored entry the text is "0", which is NonForce.
int32_t StoredDefaultInput() {
  return int32_t(std::lround(vb::Val(
      settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("DefaultInput"), QStringLiteral("0")))));
}

// Option 2 falls to the default, as does a number outside the four options, so an unknown choice
// releases the force.
ForceAction ForceDialogAction(int option) {
  switch (option) {
    case 0: return ForceAction::On;
    case 1: return ForceAction::Off;
    case 3: return ForceAction::Pulse;
    default: return ForceAction::Release;
  }
}

// With left 900, dialog width 300 and inner width 1000 the dialog would end at 1200, so left
// becomes 700.
void PlaceForceDialog(float& left, float& top, float dialogWidth, float mainInnerWidth) {
  if (left + dialogWidth > mainInnerWidth) left = mainInnerWidth - dialogWidth;
  if (top < 0) top = 0;
}

StartResult StartSimulation(Editor& ed, PanelHost* host, PanelState& s, bool& plcRuns) {
  if (!ed.monitorRun.blnMonitorRunning && host) host->SimpHmiStart();
  // Tested after SimpHmiStart, because that call is what makes the link usable; tested earlier, a
  // lost link would end the start without a try.
  if (ed.link.blnCommLost) return StartResult::NoLink;
  LinkPort* port = ed.comm.ops.objCommPort;
  if (!port) return StartResult::NoLink;
  const QString st = ed.link.strStNo;
  if (!blnCommunicate_OK(ed, *port, st, QString::fromLatin1(csStatus_Read))) return StartResult::StatusFailed;
  // The returns above leave plcRuns as the caller set it.
  plcRuns = (ed.comm.intPlcStatus & 1) != 0;
  // Forces that a failed read left in the PLC are rewritten below anyway.
  s.blnForcesLeft = false;
  ReadForceMap(ed, *port, st);
  WriteSimulationForces(ed, *port, st);
  SetSimHmiRunning(ed, true);
  int16_t count = kCycleReadBytes;
  ReadPlcBytes(ed, ed.link.bytPlcImage, kInputForceBase, count);
  return StartResult::Started;
}

bool CycleTick(Editor& ed, PanelState& s, bool appActive, bool& readFailed) {
  readFailed = false;
  if (!SimHmiRunning(ed)) {
    // One cleared copy is enough to get here; writing both brings them back in step.
    SetSimHmiRunning(ed, false);
    return false;
  }
  // Returning true keeps the panel running while no window of the program has the focus, but
  // nothing is read, sent or refreshed.
  if (!appActive) return true;
  if (ed.monitorRun.blnMonitorRunning) {
    if (!s.blnInMonitorList) {
      s.blnInMonitorList = true;
      HmiUpdateNeedToComm(ed);
      BuildMonitorReadList(ed);
      // This tick only puts the panel's bytes into the monitor's read plan. The refresh waits for
      // a later tick, when the monitor has had a chance to read them.
      return true;
    }
  } else {
    if (s.blnInMonitorList) {
      // The monitor has stopped since the last tick. Lowering the flag makes a later monitor start
      // enter the bytes again; until then the read below supplies them.
      s.blnInMonitorList = false;
      HmiUpdateNeedToComm(ed);
      BuildMonitorReadList(ed);
    }
    LinkPort* port = ed.comm.ops.objCommPort;
    // Sent before the read, so the states read in this tick are those after the force command.
    if (port) ExecPendingWrite(ed, *port, ed.link.strStNo);
    int16_t count = kCycleReadBytes;
    if (!port || !ReadPlcBytes(ed, ed.link.bytPlcImage, kInputStateBase, count)) {
      SetSimHmiRunning(ed, false);
      readFailed = true;
      // The panel's forces stay in the PLC until the link answers again.
      const auto& t = ed.project.hmi;
      // Force bytes are written and cleared in whole bytes, so with fewer than 8 inputs and fewer
      // than 8 outputs there is nothing to clear.
      s.blnForcesLeft = t.intHmiInputCount >= 8 || t.intHmiOutputCount >= 8;
    }
  }
  RefreshFromImage(ed, s);
  // After a failed read the flag is already down, so the same tick returns false.
  return SimHmiRunning(ed);
}

bool StopSimulation(Editor& ed, PanelState& s) {
  SetSimHmiRunning(ed, false);
  // Must come before the clears: a panel command still waiting could otherwise be sent after them
  // and set a force again.
  DiscardPostedWrites(ed, kPosterIoPanel);
  LinkPort* port = ed.comm.ops.objCommPort;
  // Without a port nothing can be cleared, and blnForcesLeft keeps its earlier value.
  if (!port) return false;
  // Two separate calls, so the outputs are still tried when the inputs fail; joined by && in one
  // expression, the second would be skipped.
  const bool in = ClearInputForceMap(ed, *port, ed.link.strStNo);
  const bool out = ClearOutputForceMap(ed, *port, ed.link.strStNo);
  s.blnForcesLeft = !(in && out);
  return in && out;
}

}  // namespace iopanel
