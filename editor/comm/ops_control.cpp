// Run, stop, clear and initialise the PLC, and the transfers of the I/O
// module plan, the clock and the second COM port between the PLC and their
// dialogs.
#include <QString>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/comm/roles.h"
#include "editor/mainwindow/mainstate.h"

using namespace ops;

namespace {

// Sends nothing and answers from the last status word, so callers read the status first.
bool Running(const Editor& ed) { return StatusBit(ed, 0); }

// The I/O plan dialog; true when it was closed with its send button.
bool ShowIoPlanDialog(Editor& ed) {
  // Cleared first, so that a confirmation left from an earlier dialog, or a missing dialog role,
  // cannot count as a yes.
  ed.comm.ops.blnConfigOK = false;
  if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ShowIoModulePlan();
  return ed.comm.ops.blnConfigOK;
}

// Status read, then the question; true when the PLC is stopped and the user
// answered Yes.
bool StoppedAndConfirmed(Editor& ed, LinkPort& port, const QString& station, int refusalText, int questionText) {
  // Shared gate of ClearUserProgram and InitPlc: a failed status read ends it without a message
  // here, a running PLC gets the refusal text, and the question appears only once the PLC is known
  // to be stopped.
  StatusText(ed, kTextReadingStatusPlc);
  Delay(0.11f);
  if (!Tx(ed, port, station, csStatus_Read)) return false;
  if (Running(ed)) {
    ShowMessage(GetResText(refusalText), kWarn);
    return false;
  }
  return ShowMessage(GetResText(questionText), kYesNoWarn) == msgbox::Yes;
}

}  // namespace

void PlcRun(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!Tx(ed, port, station, csStatus_Read)) {
    c.blnMP_CommOK = false;
    return;
  }
  if (Running(ed)) {
    StatusText(ed, kTextPlcRunningNow);
    return;
  }
  // The whole reply is kept because the PLC's error status decides what follows.
  const LinkReply run = TxReply(ed, port, station, csPlcRun);
  if (!run.ok()) {
    const QByteArray& status = run.plcStatus;
    // A rejected I/O plan can be repaired on the spot: read the plan from the PLC, let the user
    // confirm it in the dialog, write it back, ask again and send the run command once more. A
    // failure or refusal at any step ends the operation.
    if (run.error == cePlcError && status == kPlcErrIoPlan) {
      if (ShowMessage(GetResText(kTextSetupIoConfigAsk), kYesNoAsk) != msgbox::Yes) return;
      if (!Tx(ed, port, station, csIO_Config_Read_Plc)) return;
      if (!ShowIoPlanDialog(ed)) {
        ShowMessage(GetResText(kTextIoModuleNotReset), kWarn);
        return;
      }
      if (!Tx(ed, port, station, csIO_ConfigWrite)) return;
      if (ShowMessage(GetResText(kTextStillRunPlc), kYesNoAsk) != msgbox::Yes) return;
      if (!Tx(ed, port, station, csPlcRun)) return;
    } else if (run.error == cePlcError && (status == kPlcErrSyntax || status == kPlcErrProgramChecksum)) {
      // No generic message for these two errors, since the transaction reports its own failures.
      return;
    } else {
      ShowMessage(GetResText(kTextUnpredictableMessage), msgbox::OKOnly);
      return;
    }
  }
  // A good reply to the run command does not prove that the PLC runs, so the status is read again
  // and decides the final message. The retry after a plan repair passes through here too.
  if (!Tx(ed, port, station, csStatus_Read)) return;
  if (Running(ed)) {
    StatusText(ed, kTextPlcAcceptedRun);
  } else {
    ShowMessage(GetResText(kTextPlcMissedRunCommand), kCritical);
  }
}

void PlcStop(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!Tx(ed, port, station, csStatus_Read)) {
    c.blnMP_CommOK = false;
    return;
  }
  if (!Running(ed)) {
    StatusText(ed, kTextPlcStopNow);
    return;
  }
  if (!Tx(ed, port, station, csPlcStop)) return;
  // As in PlcRun, the outcome is judged by a fresh status word, not by the reply to the stop
  // command.
  if (!Tx(ed, port, station, csStatus_Read)) return;
  if (Running(ed)) {
    ShowMessage(GetResText(kTextPlcMissedStopCommand), kQuestion);
  } else {
    StatusText(ed, kTextPlcAcceptedStop);
  }
}

void ClearUserProgram(Editor& ed, LinkPort& port, const QString& station) {
  if (!StoppedAndConfirmed(ed, port, station, kTextPlcRunningNoClear, kTextSureClearPlcProgram)) return;
  if (Tx(ed, port, station, csClrPlcPgm)) ShowMessage(GetResText(kTextPlcProgramCleared), kInfo);
}

void InitPlc(Editor& ed, LinkPort& port, const QString& station) {
  if (!StoppedAndConfirmed(ed, port, station, kTextPlcRunningExecuteCommand, kTextSetPlcFactoryDefault)) return;
  if (Tx(ed, port, station, csInitPlc)) ShowMessage(GetResText(kTextPlcInitialized), kInfo);
}

void IoConfigViewSet(Editor& ed, LinkPort& port, const QString& station) {
  if (!ReadPlcModel(ed, port, station)) return;
  // Only model code 1 goes on; the check uses the code ReadPlcModel has just fetched, not the
  // project's model.
  if (ed.link.intPlcType_PLC != 1) {
    ShowMessage(GetResText(kTextNotRSeriesPlc), kWarn);
    return;
  }
  if (!Tx(ed, port, station, csIO_ConfigRead_User)) return;
  if (!ShowIoPlanDialog(ed)) return;
  // Read after the dialog closes, because the PLC may have been started while it was open; the
  // plan is written only to a stopped PLC.
  if (!Tx(ed, port, station, csStatus_Read)) return;
  if (Running(ed)) {
    ShowMessage(GetResText(kTextPlcRunningNoModulePlan), kWarn);
    return;
  }
  Tx(ed, port, station, csIO_ConfigWrite);
}

void IoConfigAutoDetect(Editor& ed, LinkPort& port, const QString& station) {
  if (!Tx(ed, port, station, csStatus_Read)) return;
  if (Running(ed)) {
    ShowMessage(GetResText(kTextPlcRunningNoModuleDetect), kWarn);
    return;
  }
  // The plan dialog opens also when the detection failed.
  Tx(ed, port, station, csIO_Config_Read_Plc);
  if (ShowIoPlanDialog(ed)) Tx(ed, port, station, csIO_ConfigWrite);
}

void PlcClockSet(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!Tx(ed, port, station, csRTC_Read)) return;
  ed.main.blnShowTime_PLC = true;
  // Drops a set request left over from an earlier session, which would otherwise write the clock
  // on the first pass.
  c.ops.blnSet_RTC = false;
  // A window that cannot be shown cannot be closed either: one more reading
  // ends the loop then.
  if (!ed.roles.plcSettings || !ed.roles.plcSettings->ShowPlcClockWindow()) ed.main.blnShowTime_PLC = false;
  // Polls the clock until the link is lost, a command fails or blnShowTime_PLC is cleared. A
  // pending set request is written before the read, so the same pass already shows the new time.
  while (!ed.link.blnCommLost) {
    if (c.ops.blnSet_RTC) {
      if (!Tx(ed, port, station, csRTC_Write)) break;
      c.ops.blnSet_RTC = false;
    }
    if (!Tx(ed, port, station, csRTC_Read)) break;
    if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ShowReadPlcClock();
    // The loop never clears blnShowTime_PLC itself; handlers run here can do so, or set blnSet_RTC
    // for the next pass.
    LetEventsRun();
    if (!ed.main.blnShowTime_PLC) break;
  }
  // Every way out of the loop ends here, so the window does not stay open after a link failure.
  if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ClosePlcClockWindow();
  ed.main.blnShowTime_PLC = false;
}

void SecondPortSetting(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!ReadPlcModel(ed, port, station)) return;
  // On a model mismatch, going on switches the editor to the PLC's model before the port is read;
  // Cancel leaves the model as it was.
  if (ed.model.lngPlcType != ed.link.intPlcType_PLC) {
    if (ShowMessage(GetResText(kTextOtherModel), kOKCancel) == msgbox::Cancel) return;
    ed.model.lngPlcType = ed.link.intPlcType_PLC;
    SetPlcType(ed, ed.link.intPlcType_PLC);
  }
  const LinkReply read = TxReply(ed, port, station, cs2ndCommPort_Read);
  if (!read.ok()) {
    const int code = read.error;
    // These codes mean that a setting was read but broke a rule, so the dialog may still open to
    // correct it; any other error ends the operation. The range test relies on the port codes from
    // cePort2Type to cePort2CpuTimeOut staying contiguous.
    const bool settingRead = (code >= cePort2Type && code <= cePort2CpuTimeOut) || code == cePort2Missing;
    if (!settingRead) return;
    if (ShowMessage(GetResText(kTextErrorDetectedDisplayPlan), kYesNoWarn) != msgbox::Yes) return;
  }
  // Preset to a non-empty text, so nothing is written unless the dialog empties it; a missing
  // dialog role therefore also leaves the PLC's setting alone.
  c.ops.strUartDlgResult = QStringLiteral("User Unload");
  if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ShowSecondPortSetting();
  if (!c.ops.strUartDlgResult.isEmpty()) return;
  Tx(ed, port, station, cs2ndCommPort_Write);
}

bool Read2ndCommPort(Editor& ed, LinkPort& port, const QString& station) {
  return Tx(ed, port, station, cs2ndCommPort_Read);
}
