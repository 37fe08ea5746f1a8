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
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/comm/roles.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/options.h"
#include "platform/clock.h"
#include "platform/serialport.h"
#include "protocol/linkexchange.h"

namespace {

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
  ed.comm.blnCommBusy = false;
  if (ed.link.intConnectType == kConnectSerial && !ed.link.blnCommLost) {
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
      // The device went away under this send and its loss was said: the
      // port stays closed. Its name may already belong to another device.
      if (ed.link.blnCommLost) return false;
      port.Open();
      if (port.Write(wire)) return true;
      // The device went away and its loss was said already.
      if (ed.link.blnCommLost && !port.IsOpen()) return false;
    }
    ReportPortFault(ed, port, QStringLiteral("Sending to the port failed"));
    return false;
  };
  p.betweenAttempts = [] { DelayMs(2); };
  return p;
}

int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000.0f + 0.5f); }

}  // namespace

float CommTimeout(const Editor& ed, const QString& command) {
  double normal = 1.0;
  if (ed.comm.strModemState == u"Data Mode") normal = 3.0;
  else if (ed.link.intConnectType >= kConnectTcpClient) normal = 2.0;
  return static_cast<float>(ReplyTimeoutSecs(command.toLatin1(), normal));
}

double TimerDeadline(double seconds) {
  // The monotonic clock does not wrap at midnight, so no wait for midnight
  // is needed before a deadline is taken.
  return clk::Current().Seconds() + seconds;
}

void ShowPortClosed() { ShowErrorAndTrace(QStringLiteral("COM Port was Closed!")); }

void DelayMs(int ms) {
  const int64_t start = clk::TickMs();
  QElapsedTimer real;
  real.start();
  while (clk::TickMs() - start < ms && real.elapsed() < ms) {
  }
}

QString LinkSettingsText(const Editor& ed) {
  return ed.link.strBaudRate + (ed.opt.blnSoftParity ? QStringLiteral(",N,8,1") : QStringLiteral(",E,7,1"));
}

LinkReply CheckReply(Editor& ed, const QByteArray& reply, const QString& station, const QString& command,
                     int expected, int16_t arg1, int16_t arg2) {
  LinkReply answer;
  if (reply.isEmpty()) {
    answer.error = ceNoResponse;
    return answer;
  }
  ed.comm.blnRxLight = true;
  answer.error = static_cast<int16_t>(CheckReplyFrame(reply, station.toLatin1(), command.toLatin1(), expected));
  if (answer.error == cePlcError) answer.plcStatus = reply.mid(5, 2);
  if (answer.error != ceOK) return answer;
  DecodedReply decoded = DecodeReply(ed, reply, arg1, arg2);
  // The second-port checks of the decoding may refuse a well-formed reply.
  if (decoded.port2Code != 0) {
    answer.error = decoded.port2Code;
    return answer;
  }
  answer.bytes = std::move(decoded.bytes);
  return answer;
}

CommandExchange RunCommandExchange(Editor& ed, LinkPort& port, const LinkPolicy& policy, const QString& station,
                                   const QString& command, int16_t arg1, int16_t arg2, const QByteArray& writeData,
                                   int attempts) {
  CommState& c = ed.comm;
  CommandExchange x;
  x.frame = BuildCommandFrame(ed, station, command, arg1, arg2, writeData);
  const int expected = ReplyLength(command.toLatin1(), arg2);
  const int timeoutMs = Milliseconds(CommTimeout(ed, command));
  // The proving requests are status reads and memory reads: the time-out
  // of a status read.
  const int proveMs = Milliseconds(CommTimeout(ed, QString::fromLatin1(csStatus_Read)));
  x.code = LinkExchange(port, c.udtOwedReplies, policy)
               .Run(
                   x.frame, expected, timeoutMs, proveMs, attempts,
                   [&](const QByteArray& reply) {
                     x.answer = CheckReply(ed, reply, station, command, expected, arg1, arg2);
                     return static_cast<int>(x.answer.error);
                   },
                   CommRetries, x.last);
  c.strCommRx = x.last.reply;
  return x;
}

void Assign_CommPort2(Editor& ed, serial::CommPort& port) {
  CommState& c = ed.comm;
  if (c.blnPortDialogOpen) {
    if (PortDialog* p = ed.roles.portDialog) p->FocusPortAssignment();
    return;
  }
  const int16_t previousPort = ed.link.intCommPort;
  bool wasOpen = port.isOpen();
  if (wasOpen) port.close();

  if (PortDialog* p = ed.roles.portDialog) p->ShowPortAssignment();

  if (!ed.link.strBaudRate.isEmpty()) {
    port.setSettings(LinkSettingsText(ed));
  }
  if (ed.link.intCommPort != 0) {
    if (ed.link.intCommPort != previousPort) {
      c.blnPortChanged = true;
      port.setCommPort(ed.link.intCommPort);
    }
    const int n = ed.link.intCommPort;
    ed.link.blnModem = (n >= 1 && n <= 16 && c.strPortNote[size_t(n)].contains(u"Modem"));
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

LinkReply Communicate(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1Value,
                      int arg2Value, const QByteArray& writeData, const std::function<void()>& waitsLonger) {
  CommState& c = ed.comm;
  const int16_t arg1 = static_cast<int16_t>(arg1Value);
  const int16_t arg2 = static_cast<int16_t>(arg2Value);
  if (ed.link.intConnectType >= kConnectTcpClient) {
    if (c.socketLink) return c.socketLink->CommTcpip(ed, station, command, arg1, arg2, writeData);
    return LinkReply{ceSocketSend, {}, {}};
  }
  if (c.blnCommBusy) return LinkReply{};
  if (!port.IsOpen()) {
    ShowPortClosed();
    if (!ed.monitorRun.blnMonitorRunning) port.Open();
    return LinkReply{};
  }

  c.blnCommBusy = true;
  // A quiet transaction (a probe) sends once.
  int attempts = ed.link.blnCommQuiet ? 1 : kCommAttempts;
  LinkPolicy policy = EditorPolicy(ed, ed.opt.blnSoftParity);
  policy.waitsLonger = waitsLonger;

  LinkReply answer;
  for (;;) {
    const CommandExchange x =
        RunCommandExchange(ed, port, policy, station, command, arg1, arg2, writeData, attempts);
    answer = x.answer;
    if (x.code == ceOK) break;
    // The port's device went away under the wait: the port was closed and
    // the loss said (CommDispatcher::PortLost); nothing more to report.
    if (x.last.portLost && ed.link.blnCommLost) break;

    // Secret data (passwords, the third area's code) is masked.
    AddTrace(QStringLiteral("Link error %1 on %2, command %3: sent %4, received %5")
                 .arg(x.code)
                 .arg(port.Description(), command, FrameForLog(x.frame), FrameForLog(c.strCommRx)));
    Handle_CommErr(ed, port, static_cast<int16_t>(x.code), c.strCommRx);
    if (c.blnPortChanged) {
      // The user chose another port: one more attempt there.
      c.blnPortChanged = false;
      if (ed.link.intCommPort == 0) break;
      if (!port.IsOpen() && !ed.monitorRun.blnMonitorRunning) port.Open();
      attempts = 1;
      continue;
    }
    ed.link.blnCommLost = true;
    break;
  }

  ed.link.blnCommQuiet = false;  // the quiet request covers this one transaction
  c.blnCommBusy = false;
  return answer;
}

bool blnCommunicate_OK(Editor& ed, LinkPort& port, const QString& station, const QString& command, int arg1,
                       int arg2) {
  return Communicate(ed, port, station, command, arg1, arg2).ok();
}

bool blnCommunicate_OK(Editor& ed, serial::CommPort& port, const QString& station, const QString& command, int arg1,
                       int arg2) {
  SerialLinkPort link(port);
  return blnCommunicate_OK(ed, link, station, command, arg1, arg2);
}
