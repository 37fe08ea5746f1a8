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

// Sends the frame; a port found closed is opened and the send tried once
// more, any other fault is reported and the transaction goes on.
void SendFrame(Editor& ed, LinkPort& port, const QByteArray& wire) {
  if (port.Write(wire)) return;
  if (port.LastError() == serial::errPortNotOpen && !port.IsOpen()) {
    port.Open();
    if (port.Write(wire)) return;
  }
  ReportPortFault(ed, port, QStringLiteral("Sending to the port failed"));
}

// The text of received bytes: bit 7 cleared under software parity (one
// byte for one byte).
QByteArray ReceivedText(const QByteArray& bytes, bool softParity) {
  if (!softParity) return bytes;
  QByteArray text = bytes;
  for (auto& b : text) b = static_cast<char>(b & 0x7F);
  return text;
}

// Takes what has arrived since the last transaction, before the request is
// sent: every complete frame there answers an earlier request, late replies
// are set aside; the rest is no reply to anything.
void DrainLateReplies(Editor& ed, LinkPort& port, bool softParity) {
  if (!ed.comm.udtOwedReplies.empty() && port.InBufferCount() > 0) {
    QByteArray text = ReceivedText(port.ReadAll(), softParity);
    SetAsideLateReplies(ed, text, QByteArray());
  }
  port.ClearInput();
}

// Gathers the reply to request until the expected count has arrived (late
// replies of earlier requests set aside on the way, and a frame that may be
// one read to its end) or the deadline has passed. The injected clock
// decides the time-out; a clock that stands still is bounded by the real
// time of the same wait. Under software parity a single byte counts as
// nothing received.
QByteArray GatherReply(Editor& ed, LinkPort& port, bool softParity, const QByteArray& request, int expected,
                       double timeoutSeconds) {
  const double deadline = TimerDeadline(timeoutSeconds);
  QElapsedTimer real;
  real.start();
  const qint64 realLimitMs = static_cast<qint64>(timeoutSeconds * 1000.0) + 1;
  QByteArray text;
  int received = 0;
  for (;;) {
    if (port.InBufferCount() > 0) {
      const QByteArray bytes = port.ReadAll();
      received += static_cast<int>(bytes.size());
      text += ReceivedText(bytes, softParity);
      SetAsideLateReplies(ed, text, request);
    }
    if (text.size() >= expected && !AwaitingEarlierReply(ed, text, request)) break;
    if (clk::Current().Seconds() > deadline || real.elapsed() > realLimitMs) break;
    port.WaitForInput(kReplyPollSliceMs);
  }
  if (softParity && received < 2) text.clear();
  return text;
}

// One exchange on the line: what came since the last one is placed against
// the requests still owed a reply, the frame goes out, its reply is owed
// from now on and gathered until it is complete or the time is up.
QByteArray ExchangeFrame(Editor& ed, LinkPort& port, bool softParity, const QByteArray& frame, int expected,
                         double timeoutSeconds) {
  QByteArray wire = frame;
  AddSoftParity(frame, wire, softParity);
  DrainLateReplies(ed, port, softParity);
  SendFrame(ed, port, wire);
  OweReply(ed, frame, expected);
  return GatherReply(ed, port, softParity, frame, expected, timeoutSeconds);
}

// Requests that got no reply leave their replies owed, and while one is
// owed every later read of the same kind and length is doubtful: a reply to
// a memory read carries no address, so it cannot be told from the owed
// one's late reply, and each such read would be sent twice. When the
// request about to go out is such a read, a status read settles them first: its reply is no read's, so whatever comes before it
// is set aside and its coming shows that nothing sent earlier is still to
// be answered.
void SettleOwedReplies(Editor& ed, LinkPort& port, const QString& station, bool softParity,
                       const QByteArray& request, int expected) {
  if (!RepliesInDoubt(ed.comm.udtOwedReplies, request, expected)) return;
  const QString code = QString::fromLatin1(csStatus_Read);
  const QByteArray frame = BuildCommandFrame(ed, station, code, 0, 0);
  const int length = ReplyLength(csStatus_Read, 0);
  const QByteArray reply = ExchangeFrame(ed, port, softParity, frame, length, CommTimeout(ed, code));
  SettleReply(ed, frame, reply, CheckReplyFrame(reply, station.toLatin1(), csStatus_Read, length) == 0);
}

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
    if (PortDialog* p = ed.roles.portDialog) p->frmCommPortAssign2_Activate();
    return;
  }
  const int16_t previousPort = c.intCommPort;
  bool wasOpen = port.isOpen();
  if (wasOpen) port.close();

  if (PortDialog* p = ed.roles.portDialog) p->frmCommPortAssign2_ShowModal();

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
  int attempts = c.blnCommQuiet ? 2 : 0;
  const bool softParity = ed.opt.blnSoftParity != 0;
  const QByteArray frame = BuildCommandFrame(ed, station, command, arg1, arg2);
  const int expected = ReplyLength(command.toLatin1(), arg2);
  const float timeout = CommTimeout(ed, command);
  SettleOwedReplies(ed, port, station, softParity, frame, expected);

  bool ok = false;
  for (;;) {
    c.strCommRx = ExchangeFrame(ed, port, softParity, frame, expected, timeout);
    CheckReply(ed, c.strCommRx, station, command, expected, arg1, arg2);
    SettleReply(ed, frame, c.strCommRx, c.intCommErr == ceOK);

    const int code = c.intCommErr;
    if (code == ceOK) {
      ok = true;
      break;
    }
    // A refusal of the PLC and a bad second-port setting come from a
    // well-formed reply: sending again would get the same answer.
    const bool retry = code >= ceNoResponse && code <= ceChecksum;
    if (retry) {
      ++attempts;
      DelayMs(2);
      if (attempts < 3) continue;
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
