/*
 * Turns a failed transaction into a message and decides what becomes of the port. Handle_CommErr
 * keeps the PLC's error code, gets the wording from CommErrText, which asks the tables of link,
 * PLC and second-port codes, and then acts by link type, quiet mode and monitoring. Only a serial
 * port is closed and reopened, and if that fails the port dialog may take the place of the
 * message.
 */
#include "editor/comm/commerr.h"

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/core/workstate.h"
#include "platform/messagebox.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

namespace {

// 0 means that the code is no link error; CommErrText tests the number as a condition and then
// goes on to the other tables.
int LinkErrTextNumber(int code) {
  switch (code) {
    case ceNoResponse: return 4700;
    case ceIncomplete: return 4701;
    case ceNoACK: return 4702;
    case ceStation: return 4703;
    case ceCommand: return 4704;
    case ceNoETX: return 4705;
    case ceChecksum: return 4706;
    default: return 0;
  }
}

// plcCode is empty for failures that are not PLC error replies, so those get the critical box.
void ShowFailure(const QString& text, const QString& plcCode) {
  // The PLC's upload lock is a notice, not a link fault.
  if (plcCode == QLatin1String(kPlcErrUploadLocked))
    ShowMessage(text, msgbox::Exclamation, QString());
  else
    ShowMessage(text, msgbox::Critical, GetResText(kTextCommErrorTitle));
}

}  // namespace

QString PlcErrText(const QString& plcCode) {
  struct Entry {
    const char* code;
    int number;
  };
  static const Entry kTexts[] = {
      {kPlcErrAscii, 4800},        {kPlcErrChecksum, 4801},        {kPlcErrNoCommand, 4802},
      {kPlcErrProgramWrite, 4803}, {kPlcErrParity, 4804},          {kPlcErrNoPack, 4805},
      {kPlcErrLocked, 4806},       {kPlcErrNoRtc, 4807},           {kPlcErrSyntax, 4808},
      {kPlcErrProgramChecksum, 4809}, {kPlcErrPackWrite, 4810},    {kPlcErrPackPassword, 4811},
      {kPlcErrPasswordLocked, 4812}, {kPlcErrBadPassword, 4813},   {kPlcErrNoPassword, 4814},
      {kPlcErrPackDiffers, 4815},  {kPlcErrRunning, 4816},         {kPlcErrIoPlan, 4817},
      {kPlcErrNoPort2, 4819},      {kPlcErrNoBank, 4820},          {kPlcErrBankPage, 4821},
      {kPlcErrUploadLocked, 8799},
  };
  // This text is fixed rather than a numbered resource, so it is answered before the table search.
  if (plcCode == QLatin1String(kPlcErrLength)) return QStringLiteral("Length of PLC Command Data was wrong!");
  for (const Entry& e : kTexts)
    if (plcCode == QLatin1String(e.code)) return GetResText(e.number);
  return QString();
}

QString PortErrText(int code) {
  switch (code) {
    case cePort2Type: return GetResText(kTextLegalPort2Type);
    case cePort2Rs232App: return GetResText(kTextLegalPort2Rs232Mode);
    case cePort2Rs485App: return GetResText(kTextLegalPort2Rs485Mode);
    case cePort2PeltoStNo: return GetResText(kTextLegalPort2PeltoLinkStation);
    case cePort2CpuLinkStNo: return GetResText(kTextLegalPort2CpuLinkStation);
    case cePort2CpuSlaveSt: return GetResText(kTextLegalPort2CpuLinkSlaves);
    case cePort2CpuContent: return GetResText(kTextLegalPort2CpuLinkContent);
    case cePort2CpuRetries: return GetResText(kTextLegalPort2CpuLinkRetries);
    case cePort2CpuTimeOut: return GetResText(kTextLegalPort2CpuLinkTimeout);
    case cePort2Rs232ModbusStNo: return GetResText(kTextLegalPort2Rs232ModbusStation);
    case cePort2Rs485ModbusStNo: return GetResText(kTextLegalPort2Rs485ModbusStation);
    case cePort2Missing: return GetResText(kTextSecondComPortMissing);
    default: return QString();
  }
}

// The missing response of a socket link is tested first, because LinkErrTextNumber would give it
// the serial wording, 4700. Second-port codes come last.
QString CommErrText(int code, bool serialLink, const QString& plcCode) {
  QString text;
  if (code == ceNoResponse && !serialLink)
    text = GetResText(kTextNoRemote);
  else if (const int n = LinkErrTextNumber(code))
    text = GetResText(n);
  else if (code == cePlcError)
    text = PlcErrText(plcCode);
  else
    text = PortErrText(code);
  // An empty text, from a code in no table or from an empty resource, falls through to a general
  // one: code 257 gives "Communication error code 257!".
  if (!text.isEmpty()) return text;
  if (code == cePlcError) return QStringLiteral("PLC error code %1!").arg(plcCode);
  return QStringLiteral("Communication error code %1!").arg(code);
}

void Handle_CommErr(Editor& ed, LinkPort& port, int16_t code, const QByteArray& reply) {
  CommState& c = ed.comm;
  // Cleared first, so that a PLC code from an earlier failure is not taken for this one.
  c.strPlcErrCode.clear();
  const bool serialLink = ed.link.intConnectType == kConnectSerial;

  // No response on a socket or relay link is told at once, quiet or not.
  if (code == ceNoResponse && !serialLink) {
    ShowMessage(GetResText(kTextNoRemote), msgbox::Critical, GetResText(kTextCommErrorTitle));
    return;
  }
  // Characters 6-7 of the reply hold the PLC's code. A reply cut short gives a shorter or empty
  // code, which gets the general text.
  if (code == cePlcError) c.strPlcErrCode = QString::fromLatin1(reply.mid(5, 2));
  const QString text = CommErrText(code, serialLink, c.strPlcErrCode);

  // In quiet mode the PLC code is still recorded for the caller, but nothing is shown and the port
  // is not reopened.
  if (!ed.link.blnCommQuiet && c.blnCommCharsReady) {
    if (ed.monitorRun.blnMonitorRunning) {
      // Monitoring owns the port: tell, but leave the port as it is.
      ShowMessage(text, msgbox::Critical, GetResText(kTextCommErrorTitle));
      c.blnPortChanged = false;
    } else if (serialLink) {
      // Reopening tells a lost port from a fault on the line: if the port opens again, the failure
      // itself is reported; if not, the user is asked for a port.
      port.Close();
      port.Open();
      if (!port.IsOpen()) {
        // While charts sample the connection stays as it is (it cannot be
        // changed then): no port dialog; the chart says the link is lost,
        // over itself.
        serial::CommPort* sp = ed.tools.intChartsSampling > 0 ? nullptr : port.SerialPort();
        // blnPortChanged is not cleared on this path, so a port chosen in the dialog remains
        // visible to the caller.
        if (sp) Assign_CommPort2(ed, *sp);
        if (ed.link.intCommPort == 0) ShowMessage(GetResText(kTextOffLine), msgbox::Exclamation, QString());
      } else {
        ShowFailure(text, c.strPlcErrCode);
        c.blnPortChanged = false;
      }
    } else {
      ShowFailure(text, c.strPlcErrCode);
    }
  }
  // Reached in quiet mode too, but not after the early return above, which leaves the status text
  // as it was.
  ed.work.strStatusMsg = QStringLiteral(" ");
}
