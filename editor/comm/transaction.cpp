#include "editor/comm/transaction.h"

#include <QElapsedTimer>
#include <algorithm>

#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "editor/comm/commerr.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "protocol/owedreplies.h"
#include "editor/comm/trace.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/comm/roles.h"
#include "editor/core/options.h"
#include "editor/monitor/monitorstate.h"
#include "platform/clock.h"
#include "platform/serialport.h"
#include "protocol/linkexchange.h"

namespace {

// Commands whose reply may take long (program clear, initialise, memory pack
// copies, end of the system program).
bool IsLongCommand(const QString& command) {
  return command == u"29" || command == u"32" || command == u"33" || command == u"40" || command == u"41";
}

// Reports a run-time failure of the port control and puts the port back in
// a usable state.
void ReportPortFault(Editor& ed, LinkPort& port, const QString& what) {
  ed.err.strErrModule = QStringLiteral("modComm");
  ed.err.strErrProc = QStringLiteral("blnCommunicate_OK");
  ed.err.strErrDetail = QStringLiteral("PortOpen=") + (port.IsOpen() ? QStringLiteral("True") : QStringLiteral("False")) +
                        QStringLiteral(" ,InBufferCount=") + QString::number(port.IsOpen() ? port.InBufferCount() : 0);
  RaiseRuntimeError(ed, port.LastError(), what);
  ReportError(ed, QString(), QString());
  ClearRuntimeError(ed);
  ed.comm.blnCommBusy = 0;
  if (ed.comm.intConnectType == kConnectSerial && ed.comm.blnCommLost == 0) {
    if (port.IsOpen()) port.Close();
    port.Open();
  }
}

// The editor's serial exchanges: the line's parity, the injectable clock,
// no events while a reply is awaited; a port found closed is opened and the
// send tried once more, any other send fault is reported; a short pause
// between two attempts.
LinkPolicy EditorPolicy(Editor& ed, bool softParity) {
  LinkPolicy p;
  p.softParity = softParity;
  p.tickMs = [] { return clk::TickMs(); };
  p.sendFailed = [&ed](LinkPort& port, const QByteArray& wire) {
    if (port.LastError() == serial::errPortNotOpen && !port.IsOpen()) {
      port.Open();
      if (port.Write(wire)) return true;
    }
    ReportPortFault(ed, port, QStringLiteral("Sending to the port failed"));
    return false;
  };
  p.betweenAttempts = [] { DelayMs(2); };
  return p;
}

int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

}  // namespace

void SetAsideLateReplies(Editor& ed, QByteArray& text, const QByteArray& request) {
  SetAsideLateReplies(ed.comm.udtOwedReplies, text, request);
}

bool AwaitingEarlierReply(const Editor& ed, const QByteArray& text, const QByteArray& request) {
  return AwaitingEarlierReply(ed.comm.udtOwedReplies, text, request);
}

void OweReply(Editor& ed, const QByteArray& request, int expected) { OweReply(ed.comm.udtOwedReplies, request, expected); }

void SettleReply(Editor& ed, const QByteArray& request, const QByteArray& reply, bool good) {
  SettleReply(ed.comm.udtOwedReplies, request, reply, good);
}

float CommTimeout(const Editor& ed, const QString& command) {
  if (IsLongCommand(command)) return 10.3f;
  if (ed.comm.strModemState == u"Data Mode") return 3.0f;
  if (ed.comm.intConnectType >= kConnectTcpClient) return 2.0f;
  return 1.0f;
}

double TimerDeadline(double seconds) {
  // The monotonic clock does not wrap at midnight, so no wait for midnight
  // is needed before a deadline is taken.
  return clk::Current().Seconds() + seconds;
}

void DelayMs(int ms) {
  const int64_t start = clk::TickMs();
  QElapsedTimer real;
  real.start();
  while (clk::TickMs() - start < ms && real.elapsed() < ms) {
  }
}

QString LinkSettingsText(const Editor& ed) {
  return ed.comm.strBaudRate + (ed.opt.blnSoftParity ? QStringLiteral(",N,8,1") : QStringLiteral(",E,7,1"));
}

void CheckReply(Editor& ed, const QByteArray& reply, const QString& station, const QString& command, int expected,
                int16_t arg1, int16_t arg2) {
  CommState& c = ed.comm;
  c.intCommErr = 0;
  if (reply.isEmpty()) {
    c.intCommErr = ceNoResponse;
    return;
  }
  c.blnRxLight = -1;
  const int code = CheckReplyFrame(reply, station.toLatin1(), command.toLatin1(), expected);
  c.intCommErr = static_cast<int16_t>(code);
  if (code == ceOK) DecodeReply(ed, reply, arg1, arg2);
}

void Assign_CommPort2(Editor& ed, serial::CommPort& port) {
  CommState& c = ed.comm;
  if (c.blnPortDialogOpen) {
    if (PortDialog* p = ed.roles.portDialog) p->FocusPortAssignment();
    return;
  }
  const int16_t previousPort = c.intCommPort;
  bool wasOpen = port.isOpen();
  if (wasOpen) port.close();

  if (PortDialog* p = ed.roles.portDialog) p->ShowPortAssignment();

  if (!c.strBaudRate.isEmpty()) {
    port.setInputMode(ed.opt.blnSoftParity ? 1 : 0);
    port.setSettings(LinkSettingsText(ed));
  }
  if (c.intCommPort != 0) {
    if (c.intCommPort != previousPort) {
      c.blnPortChanged = -1;
      port.setCommPort(c.intCommPort);
    }
    const int n = c.intCommPort;
    c.blnModem = (n >= 1 && n <= 16 && c.strPortNote[size_t(n)].contains(u"Modem")) ? -1 : 0;
  } else {
    wasOpen = false;
    port.close();
    port.setCommPort(0);
  }
  if (wasOpen && !port.isOpen()) port.open();
  // Errors 8002 and 8012 of the port pass silently; any other is reported.
  const int err = port.lastError();
  if (err != serial::errNone && err != serial::errInvalidPortNumber && err != serial::errDeviceNotOpen &&
      err != serial::errPortNotOpen) {
    ed.err.strErrModule = QStringLiteral("modComm");
    ed.err.strErrProc = QStringLiteral("Assign_CommPort2");
    ed.err.strErrDetail = QStringLiteral("CommPort=") + QString::number(port.commPort());
    RaiseRuntimeError(ed, err, port.lastErrorText());
    ReportError(ed, QString(), QString());
    ClearRuntimeError(ed);
  }
}

bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int16_t& arg1,
                       int16_t& arg2) {
  CommState& c = ed.comm;
  if (c.intConnectType >= kConnectTcpClient) {
    if (c.socketLink) return c.socketLink->blnCommTcpip(ed, station, command, arg1, arg2);
    c.intCommErr = ceSocketSend;
    return false;
  }
  if (c.blnCommBusy) return false;
  if (!port.IsOpen()) {
    ShowErrorAndTrace(QStringLiteral("COM Port was Closed!"));
    if (!ed.monitor.blnMonitorRunning) port.Open();
    return false;
  }

  c.blnCommBusy = -1;
  // A quiet transaction (a probe) sends once.
  int attempts = c.blnCommQuiet ? 1 : 3;
  const bool softParity = ed.opt.blnSoftParity != 0;
  const QByteArray frame = BuildCommandFrame(ed, station, command, arg1, arg2);
  const int expected = ReplyLength(command.toLatin1(), arg2);
  const int timeoutMs = Milliseconds(CommTimeout(ed, command));
  int settleMs = Milliseconds(CommTimeout(ed, QString::fromLatin1(csStatus_Read)));
  const LinkPolicy policy = EditorPolicy(ed, softParity);
  LinkExchange exchange(port, c.udtOwedReplies, policy);

  bool ok = false;
  for (;;) {
    LinkAttempt last;
    exchange.Run(
        station.toLatin1(), frame, expected, timeoutMs, settleMs, attempts,
        [&](const QByteArray& reply) {
          c.strCommRx = reply;
          CheckReply(ed, reply, station, command, expected, arg1, arg2);
          return static_cast<int>(c.intCommErr);
        },
        // A refusal of the PLC and a bad second-port setting come from a
        // well-formed reply: sending again would get the same answer.
        [](int code, const LinkAttempt&) { return code >= ceNoResponse && code <= ceChecksum; }, last);
    c.strCommRx = last.reply;
    const int code = c.intCommErr;
    if (code == ceOK) {
      ok = true;
      break;
    }

    // Secret data (passwords, the third area's code) is masked.
    AddTrace(QStringLiteral("Link error %1 on %2, command %3: sent %4, received %5")
                 .arg(code)
                 .arg(port.Description(), command, FrameForLog(frame), FrameForLog(c.strCommRx)));
    Handle_CommErr(ed, port, station, command, c.intCommErr, c.strCommRx);
    if (c.blnPortChanged) {
      // The user chose another port: one more attempt there.
      c.blnPortChanged = 0;
      if (c.intCommPort == 0) break;
      if (!port.IsOpen() && !ed.monitor.blnMonitorRunning) port.Open();
      attempts = 1;
      settleMs = -1;
      continue;
    }
    c.blnCommLost = -1;
    break;
  }

  if (c.blnCommQuiet) c.blnCommQuiet = 0;
  c.blnCommBusy = 0;
  return ok;
}

bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command,
                       int16_t& arg1, int16_t& arg2) {
  SerialLinkPort link(port);
  return blnCommunicate_OK(ed, link, station, command, arg1, arg2);
}

bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1,
                       int arg2) {
  int16_t a1 = static_cast<int16_t>(arg1);
  int16_t a2 = static_cast<int16_t>(arg2);
  return blnCommunicate_OK(ed, port, station, command, a1, a2);
}

bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command, int arg1,
                       int arg2) {
  SerialLinkPort link(port);
  int16_t a1 = static_cast<int16_t>(arg1);
  int16_t a2 = static_cast<int16_t>(arg2);
  return blnCommunicate_OK(ed, link, station, command, a1, a2);
}
