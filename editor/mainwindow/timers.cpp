/*
 * Decisions behind the main window's periodic work: the functions turn state or plain values into
 * a picture number, a text, a kind or an action, and the caller carries it out. The request ring
 * and PortFocusStep remember something between calls, in objects the caller holds. Functions that
 * read the Editor take it as const; KeepCursorInRows corrects the cursor through its references.
 */
#include "editor/mainwindow/timers.h"

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/files/backupstate.h"
#include "editor/mainwindow/mainstate.h"

bool CommRequestRing::Queue(const QString& name) {
  // One slot stays free, so equal indexes can only mean an empty ring. With tail 0 and head 5,
  // next wraps to 0 and the name is refused before anything is stored.
  const int16_t next = static_cast<int16_t>((intQueueHead + 1) % kSlots);
  if (next == intQueueTail) return false;
  strCommQueue[intQueueHead] = name;
  intQueueHead = next;
  return true;
}

QString CommRequestRing::Dequeue() {
  if (intQueueTail == intQueueHead) return QString();
  QString name = strCommQueue[intQueueTail];
  strCommQueue[intQueueTail].clear();
  intQueueTail = static_cast<int16_t>((intQueueTail + 1) % kSlots);
  return name;
}

QString RequestRingFullText() {
  return QStringLiteral("Five PLC requests are already waiting for the monitor. This request is not sent.");
}

QueuedOperation QueuedOperationOf(const QString& name) {
  // Dequeue returns the empty text when nothing waits, so that is None; an unknown name is Dropped
  // instead.
  if (name.isEmpty()) return QueuedOperation::None;
  if (name == QLatin1String("RunPLC")) return QueuedOperation::Run;
  if (name == QLatin1String("StopPLC")) return QueuedOperation::Stop;
  if (name == QLatin1String("EnableAll")) return QueuedOperation::EnableAll;
  if (name == QLatin1String("DisableAll")) return QueuedOperation::DisableAll;
  return QueuedOperation::Dropped;
}

int ModemLightPicture(bool tx, bool rx) {
  // Both lights must be tested first, or the tx test would answer 2 for them.
  if (tx && rx) return 4;
  if (tx) return 2;
  if (rx) return 3;
  return 1;
}

ModeDisplay InsertModeDisplay(bool insert) {
  const QString sep = QStringLiteral("--");
  // The panel names the mode in force, the caption the mode that a switch leads to.
  if (insert) return {GetResText(kTextInsert), GetResText(kTextSwitchEditMode) + sep + GetResText(kTextOverwrite)};
  return {GetResText(kTextOverwrite), GetResText(kTextSwitchEditMode) + sep + GetResText(kTextInsert)};
}

ModeDisplay EntryModeDisplay(bool quick) {
  const QString sep = QStringLiteral("--");
  if (quick) return {GetResText(kTextQuick), GetResText(kTextSwitchEntryMode) + sep + GetResText(kTextGeneral) + QStringLiteral("(&N)")};
  return {GetResText(kTextGeneral), GetResText(kTextSwitchEntryMode) + sep + GetResText(kTextQuick) + QStringLiteral("(&Q)")};
}

bool FocusSwitchStandsStill(const Editor& ed) {
  const MainWindowState& m = ed.main;
  return m.blnSysPgmProducing || ed.pkg.blnPackageOpen || ed.monitorRun.blnMonitorPageRun || ed.link.blnCommWorking ||
         m.blnPlcInfoOpen || ed.tools.intChartsSampling > 0 || ed.tools.blnHmiSimulating;
}

bool MayCloseComPort(const Editor& ed) {
  return !(ed.link.blnCommWorking || ed.link.blnModem || ed.monitorRun.blnMonitorRunning);
}

FocusAction PortFocusStep(PortFocusState& state, bool standStill, int64_t h) {
  // Returns before lngLastFocus is updated, so a focus change during the standstill is still
  // noticed on the first tick after it.
  if (standStill) return FocusAction::None;
  FocusAction action = FocusAction::None;
  if (h != state.lngLastFocus) {
    if (h == 0) {
      state.blnLostFocus = true;
      action = FocusAction::ClosePort;
    } else if (state.blnLostFocus) {
      // Only a return after a loss opens the port: going from focus 5 straight to 7 gives None.
      state.blnLostFocus = false;
      action = FocusAction::OpenPort;
    }
  }
  state.lngLastFocus = h;
  return action;
}

DeferredKind DeferredDoubleClickAction(int16_t code) {
  if (code == 'A' || code == 'B' || code == 'P' || code == 'F' || code == 'S') return DeferredKind::ContactDialog;
  if (code == kCellCompareHead) return DeferredKind::CompareContactDialog;
  return DeferredKind::RedrawOnly;
}

QString LinkSummaryText(const Editor& ed) {
  bool ok = false;
  // The station text is hexadecimal: "1F" is shown as 31, and unreadable text as 0.
  const int station = ed.link.strStNo.toInt(&ok, 16);
  return GetResText(kTextUsingComPort) + QString::number(ed.link.intCommPort) + QStringLiteral(".  ") + GetResText(kTextBaudRateLabel) +
         QStringLiteral(" : ") + ed.link.strBaudRate + QStringLiteral(".  ") + GetResText(kTextStationNumber) + QStringLiteral(" ") +
         QString::number(ok ? station : 0);
}

QString LinkSummaryWithState(const QString& summary, int16_t plcStatus) {
  // Only bit 0 counts: status 3 reads as running, 2 as stopped.
  return summary + QStringLiteral(".  ") + GetResText((plcStatus & 1) ? kTextStatusPlcRunning : kTextStatusPlcStopped);
}

void KeepCursorInRows(bool inContact, int16_t& cell, int16_t& ocfRow, int16_t rowsShown) {
  if (rowsShown < 1) return;
  if (inContact) {
    // Cells count row by row, ten to a row. With 3 rows the last cell is 29, so cell 34 moves to
    // 20, the start of the last row.
    if (cell > rowsShown * 10 - 1) cell = static_cast<int16_t>((rowsShown - 1) * 10);
  } else if (ocfRow > rowsShown - 1) {
    ocfRow = static_cast<int16_t>(rowsShown - 1);
  }
}
