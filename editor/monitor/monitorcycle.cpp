#include "editor/monitor/monitorcycle.h"

#include <exception>

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/transaction.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/rolewiring.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/monitor/imagemap.h"
#include "editor/monitor/ladderdisplay.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/roles.h"
#include "platform/clock.h"
#include "protocol/plcimagemap.h"

namespace {

constexpr double kPulseSeconds = 0.5;
constexpr size_t kMaxQueuedWrites = 64;

void Load(MonitorState& m, const PendingWrite& w) {
  m.udtForceAction = w.force;
  m.blnForceRegWrite = w.regWrite;
  m.intForcePoster = w.poster;
  if (w.regWrite) {
    m.intForceRegAddr = w.address;
    m.intForceRegLen = w.len;
    m.strForceRegData = w.data;
    m.strForceRegComp = w.device;
  } else {
    m.intForceAddr = w.address;
    m.strForceComp = w.device;
    if (w.force == ForceAction::Pulse) m.intPulseStep = 0;
  }
}

bool Post(Editor& ed, const PendingWrite& w) {
  MonitorState& m = ed.monitor;
  // Read-only special devices are refused here, for every writer.
  if (!w.device.isEmpty() && CheckReadOnlySpecial(ed, w.device, true)) return false;
  if (!m.WritePending()) {
    Load(m, w);
    return true;
  }
  if (m.udtQueuedWrites.size() >= kMaxQueuedWrites) return false;
  m.udtQueuedWrites.push_back(w);
  return true;
}

// The pending write is done: the next queued one takes its place.
void NextWrite(MonitorState& m) {
  m.udtForceAction = ForceAction::None;
  m.blnForceRegWrite = false;
  if (m.udtQueuedWrites.empty()) return;
  const PendingWrite w = m.udtQueuedWrites.front();
  m.udtQueuedWrites.pop_front();
  Load(m, w);
}

// The pending write of the mailbox as the link sends it.
PlcWrite MailboxWrite(const MonitorState& m) {
  if (m.blnForceRegWrite) return {QByteArray(csMemWrite), m.intForceRegAddr, m.intForceRegLen, m.strForceRegData};
  return {ForceCommandOf(m.udtForceAction), m.intForceAddr, 0, QByteArray()};
}

bool SendForce(Editor& ed, LinkPort& port, const QString& station, ForceAction action, int16_t bit) {
  return blnCommunicate_OK(ed, port, station, QString::fromLatin1(ForceCommandOf(action)), bit);
}

}  // namespace

void UpdateNeedToComm(Editor& ed) {
  ClearNeedToComm(ed);
  if (ed.monitorRun.blnMonitorLadder) LadderUpdateNeedToComm(ed);
  if (MonitorViews* v = ed.roles.monitorViews) v->MarkNeedToComm();
  BuildMonitorReadList(ed);
}

bool PostForceWrite(Editor& ed, ForceAction action, int16_t forceBit, const QString& device) {
  return PostForceWrite(ed, action, forceBit, device, 0);
}

bool PostForceWrite(Editor& ed, ForceAction action, int16_t forceBit, const QString& device, int16_t poster) {
  if (action == ForceAction::None || forceBit < 0 || forceBit >= plcmap::kForceBits) return false;
  return Post(ed, PendingWrite{action, false, forceBit, 0, QByteArray(), device, poster});
}

void DiscardPostedWrites(Editor& ed, int16_t poster) {
  MonitorState& m = ed.monitor;
  std::erase_if(m.udtQueuedWrites, [poster](const PendingWrite& w) { return w.poster == poster; });
  if (m.WritePending() && m.intForcePoster == poster) {
    m.intPulseStep = 0;
    NextWrite(m);
  }
}

bool PostRegisterWrite(Editor& ed, int16_t address, int16_t len, const QByteArray& data, const QString& device) {
  if ((len != 1 && len != 2 && len != 4) || address < 0 || address + len > kPlcImageBytes) return false;
  if (data.size() != 2 * len) return false;
  return Post(ed, PendingWrite{ForceAction::None, true, address, len, data, device});
}

void ExecPendingWrite(Editor& ed, LinkPort& port, const QString& station) {
  MonitorState& m = ed.monitor;
  if (!m.WritePending()) return;
  if (m.udtForceAction == ForceAction::Pulse) {
    // An ON pulse: on in this step, off in the first step more than half a
    // second later, released in the step after. Its sends' results are not
    // looked at; a pulse once started always runs to its release.
    switch (m.intPulseStep) {
      case 0:
        SendForce(ed, port, station, ForceAction::On, m.intForceAddr);
        m.dblPulseOffTime = TimerDeadline(kPulseSeconds);
        m.intPulseStep = 1;
        return;
      case 1:
        if (clk::Current().Seconds() > m.dblPulseOffTime) {
          SendForce(ed, port, station, ForceAction::Off, m.intForceAddr);
          m.intPulseStep = 2;
        }
        return;
      case 2:
        SendForce(ed, port, station, ForceAction::Release, m.intForceAddr);
        ClearForceFlag(ed, m.intForceAddr);
        m.intPulseStep = 0;
        NextWrite(m);
        return;
      default: return;
    }
  }
  if (!SendPendingWrite(ed, port, station, MailboxWrite(m))) {
    // A failed write ends monitoring; it and the writes behind it are dropped.
    ed.monitorRun.blnMonitorAbort = true;
    m.udtForceAction = ForceAction::None;
    m.blnForceRegWrite = false;
    m.udtQueuedWrites.clear();
    return;
  }
  if (!m.blnForceRegWrite) {
    if (m.udtForceAction == ForceAction::On || m.udtForceAction == ForceAction::Off) SetForceFlag(ed, m.intForceAddr);
    else if (m.udtForceAction == ForceAction::Release) ClearForceFlag(ed, m.intForceAddr);
  }
  NextWrite(m);
}

namespace {

// Panel 1 of the status bar, at once: the serial wait lets no events run,
// so the text shows while the wait goes on.
void ShowValuesNotLive(Editor& ed, bool notLive) {
  if (!notLive && !ed.monitor.blnValuesNotLive) return;
  ed.monitor.blnValuesNotLive = notLive;
  if (StatusSink* s = ed.roles.status) s->ShowStatusBar(notLive ? GetResText(kTextValuesNotLive) : QStringLiteral(" "));
}

}  // namespace

void MonitorStep(Editor& ed, LinkPort& port, const QString& station) {
  MonitorState& m = ed.monitor;
  try {
    ExecPendingWrite(ed, port, station);
    if (!ed.monitorRun.blnMonitorPageRun) {
      // A read that waits longer than one reply (its reply lost or late, a
      // proof of the line first) leaves the view on older values meanwhile:
      // the status bar says so until a step reads every block at once.
      bool waited = false;
      const auto waitsLonger = [&] {
        waited = true;
        ShowValuesNotLive(ed, true);
      };
      if (!ReadMonitorBlocks(ed, port, station, m.udtMonBlocks, waitsLonger)) ed.monitorRun.blnMonitorAbort = true;
      else if (!waited) ShowValuesNotLive(ed, false);
    }
    if (ed.monitorRun.blnMonitorLadder) {
      RefreshLadderMonitorCells(ed);
      if (MonitorHost* h = ed.roles.monitorHost) h->RepaintLadder();
    }
    if (MonitorViews* v = ed.roles.monitorViews) v->RefreshFromImage();
  } catch (const std::exception& e) {
    ed.work.strStatusMsg = QStringLiteral("0, ") + QString::fromLocal8Bit(e.what());
    ed.monitorRun.blnMonitorAbort = true;
    ed.comm.blnCommBusy = false;
  }
}

void StopMonitorModel(Editor& ed) {
  MonitorState& m = ed.monitor;
  ShowValuesNotLive(ed, false);
  ed.monitorRun.blnMonitorLadder = false;
  m.blnMonList = false;
  if (MonitorViews* v = ed.roles.monitorViews) v->MonitorStopped();
  RemoveManualCompMarks(ed);
  ResetMonitorLabelColours(ed);
}

void SetListFrameRows(Editor& ed, int screenHeightPixels) {
  int rows = 10;
  if (screenHeightPixels >= 480 && screenHeightPixels <= 599) rows = 6;
  else if (screenHeightPixels >= 600 && screenHeightPixels <= 767) rows = 8;
  ed.monitor.intListFrameRows = static_cast<int16_t>(rows);
}
