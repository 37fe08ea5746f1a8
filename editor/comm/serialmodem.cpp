// The serial port and the modem of the main window: making the port usable
// before an operation (open, probe for a PLC or a modem, make sure a call
// is up), the Hayes modem dialogue, dial and hang-up, and the port's
// events. Members of CommDispatcher.
#include "editor/comm/serialmodem.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include "protocol/commcommand.h"
#include "editor/comm/commerr.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/comm/dispatchwait.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/numtext.h"
#include "editor/core/options.h"
#include "editor/core/restext.h"
#include "editor/comm/roles.h"
#include "editor/core/textids.h"
#include "editor/core/toolstate.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

// CheckModemGate and ModemHangUp compare strModemState with these texts; the gate refuses ordinary
// operations over a modem whose state is neither of them.
const QString kDataMode = QStringLiteral("Data Mode");
const QString kCommandMode = QStringLiteral("Command Mode");

// The port a PLC answered on is kept for the next start (the program's
// own keeping: said once a run when the file cannot take it).
void SaveCommPort(Editor& ed) {
  QString why;
  if (!settings::SaveSetting(ProgramTitle(), QStringLiteral("Settings"), QStringLiteral("CommPort"),
                             QString::number(ed.link.intCommPort), &why))
    SayUnsavedSettings(ed, why, nullptr, SettingsWrite::Own);
}

// Two clocks are watched and the first to run out ends the wait, so a program clock that stands
// still or is set back cannot prolong it. For 0.75 seconds the real time limit is reached after
// more than 751 ms.
bool Passed(double deadline, const QElapsedTimer& real, double seconds) {
  return clk::Current().Seconds() > deadline || real.elapsed() > static_cast<qint64>(seconds * 1000.0) + 1;
}

}  // namespace

// An empty text passes, as it holds no forbidden character.
bool CommDispatcher::IsDialString(const QString& number) {
  static const QString kAllowed = QStringLiteral("0123456789*#,WwPpTt-() ");
  for (const QChar ch : number)
    if (!kAllowed.contains(ch)) return false;
  return true;
}

// Tries the least disturbing way first: a port already open is used as it is, a known one is
// reopened, and only then is the user asked to assign one. A port opened here must also pass
// ProbeCommPort before the result is true.
bool CommDispatcher::EnsureCommPortOpen() {
  CommState& c = ed_.comm;
  // A running monitor is already using the port, so it is neither reopened nor probed.
  if (ed_.monitorRun.blnMonitorRunning) return true;
  if (ed_.link.intCommPort != 0 && port_.isOpen()) return true;
  if (ed_.link.intCommPort != 0) {
    ed_.work.strStatusMsg = GetResText(kTextReopening);
    Delay(0.11f);
    if (blnOK_OpenCommPort(port_, ed_.link.intCommPort)) {
      ed_.work.strStatusMsg = GetResText(kTextReopening) + QStringLiteral("OK !");
      Delay(0.11f);
      // Once the port has opened, the probe's answer is final; a failed probe does not lead on to
      // the port assignment below.
      return ProbeCommPort();
    }
  }
  Assign_CommPort2(ed_, port_);
  c.blnPortChanged = false;
  // The assignment may have changed intCommPort, where 0 stands for off line, so it is tested
  // again.
  if (ed_.link.intCommPort == 0) {
    ShowMessage(GetResText(kTextOffLine), msgbox::Exclamation);
    return false;
  }
  if (blnOK_OpenCommPort(port_, ed_.link.intCommPort)) return ProbeCommPort();
  // The text was set by the failed blnOK_OpenCommPort just above; it is empty when that method
  // gave no text of its own, and the general message is shown instead.
  if (!c.ops.strUartDlgResult.isEmpty())
    ShowMessage(c.ops.strUartDlgResult + QStringLiteral(" (COM ") + QString::number(ed_.link.intCommPort) +
                    QStringLiteral(")"),
                msgbox::Exclamation);
  else
    ShowMessage(GetResText(kTextCantOpen), msgbox::Exclamation);
  return false;
}

// Decides whether an operation may go on, given the modem's state: dialing needs command mode,
// hanging up needs data mode, and anything else needs a call that is up.
bool CommDispatcher::CheckModemGate(const QString& strWork_Comm) {
  CommState& c = ed_.comm;
  if (ed_.monitorRun.blnMonitorRunning) return true;
  const bool dial = strWork_Comm == u"ModemDial";
  const bool hang = strWork_Comm == u"ModemHang";
  // Without a modem ordinary operations pass straight on. Dialing or hanging up leads to the port
  // assignment first and goes on only if blnModem is set afterwards.
  if (!ed_.link.blnModem) {
    if (!dial && !hang) return true;
    Assign_CommPort2(ed_, port_);
    ed_.work.strStatusMsg = QStringLiteral(" ");
    return ed_.link.blnModem;
  }
  const bool dataMode = c.strModemState == kDataMode;
  const bool commandMode = c.strModemState == kCommandMode;
  if (dial) {
    if (dataMode) ShowMessage(GetResText(kTextModemUp), msgbox::Exclamation);
    return commandMode;
  }
  if (hang) {
    if (commandMode) ShowMessage(GetResText(kTextModemDown), msgbox::Exclamation);
    return dataMode;
  }
  if (dataMode) return true;
  if (!commandMode) return false;
  if (ShowMessage(GetResText(kTextAskDial), msgbox::YesNo + msgbox::Exclamation) != msgbox::Yes) return false;
  Communication(QStringLiteral("ModemDial"));
  // The state is read afresh, because dataMode and commandMode were taken before the dialing.
  if (c.strModemState != kDataMode) return false;
  ed_.link.blnCommQuiet = true;
  // The status read decides only whether the port is saved; the operation goes on even if the PLC
  // does not answer.
  if (blnCommunicate_OK(ed_, link_, ed_.link.strStNo, QString::fromLatin1(csStatus_Read))) SaveCommPort(ed_);
  return true;
}

// Looks for a PLC first and for a modem second. True with a modem means only that the modem
// answers: no call is up yet, and CheckModemGate is what offers to dial.
bool CommDispatcher::ProbeCommPort() {
  CommState& c = ed_.comm;
  CommHost& host = host_ ? *host_ : noHost_;
  host.ShowPanel(8, true);
  ed_.work.strStatusMsg = GetResText(kTextDetecting);
  Delay(0.11f);
  ed_.link.blnCommQuiet = true;
  if (blnCommunicate_OK(ed_, link_, ed_.link.strStNo, QString::fromLatin1(csStatus_Read))) {
    ed_.work.strStatusMsg = GetResText(kTextDetecting) + GetResText(kTextFoundPlc);
    Delay(0.11f);
    SaveCommPort(ed_);
    return true;
  }
  // The port was opened with the settings of LinkSettingsText; for the modem it is opened anew
  // with 8 data bits, no parity and 1 stop bit. Should that fail, ModemTest sees a closed port and
  // returns false.
  port_.close();
  port_.setSettings(ed_.link.strBaudRate + QStringLiteral(",N,8,1"));
  port_.open();
  if (!ModemTest()) {
    ShowMessage(GetResText(kTextNoResponse), msgbox::Critical);
    return false;
  }
  ed_.work.strStatusMsg = GetResText(kTextDetecting) + GetResText(kTextFoundModem);
  Delay(0.11f);
  host.ShowPanel(9, true);
  ed_.link.blnModem = true;
  c.strModemState = kCommandMode;
  return true;
}

// Closes the port if it is open, sets it up and opens it again. A failure leaves its text in
// strUartDlgResult or is reported right here, so the caller must read that text before the next
// call clears it.
bool CommDispatcher::blnOK_OpenCommPort(serial::CommPort& objPort, int16_t intPort) {
  CommState& c = ed_.comm;
  c.ops.strUartDlgResult.clear();
  if (objPort.isOpen()) objPort.close();
  // Sorts the failures: an invalid port number leaves its text for the caller, the already open
  // and not open errors stay silent, and every other error is reported at once. It returns false
  // so that each step can end with it.
  const auto fail = [&]() {
    const int err = objPort.lastError();
    if (err == serial::errInvalidPortNumber) {
      c.ops.strUartDlgResult = objPort.lastErrorText();
    } else if (err != serial::errPortAlreadyOpen && err != serial::errDeviceNotOpen) {
      ed_.err.strErrModule = QStringLiteral("frmMain");
      ed_.err.strErrProc = QStringLiteral("blnOK_OpenCommPort");
      RaiseRuntimeError(ed_, err, objPort.lastErrorText());
      ReportError(ed_, QString(), QString());
      ClearRuntimeError(ed_);
    }
    return false;
  };
  if (intPort < 1 || intPort > serial::kMaxComPort) {
    c.ops.strUartDlgResult = QStringLiteral("Invalid port number");
    return false;
  }
  if (!objPort.setCommPort(intPort)) return fail();
  if (!objPort.setSettings(LinkSettingsText(ed_))) return fail();
  objPort.setHandshaking(0);
  objPort.clearInBuffer();
  objPort.clearOutBuffer();
  if (!objPort.isOpen() && !objPort.open()) return fail();
  return true;
}

bool CommDispatcher::ReplyHasOK(const QByteArray& strReply) {
  return !strReply.isEmpty() && strReply.toUpper().contains("OK");
}

// The first two "AT" only wake the modem and do not count; the answer to the last one, after the
// reset to known settings, decides. V1 in the reset asks for answers in words, without which there
// would be no "OK" to find. A silent port takes about 4 x 1.2 = 4.8 seconds.
bool CommDispatcher::ModemTest() {
  if (!port_.isOpen()) return false;
  const QByteArray at = ModemCommand(port_, "AT", 1.2f);
  if (!ReplyHasOK(at)) ModemCommand(port_, "AT", 1.2f);
  ModemCommand(port_, "AT &F E0 V1 &D0", 1.2f);
  return ReplyHasOK(ModemCommand(port_, "AT", 1.2f));
}

// Sends one command and collects the answer. An empty result means either that the time ran out or
// that the dialing was cancelled; the caller cannot tell which.
QByteArray CommDispatcher::ModemCommand(serial::CommPort& objPort, const QByteArray& strCmd, float sngSeconds) {
  CommState& c = ed_.comm;
  QByteArray cmd = strCmd;
  if (cmd != "+++") cmd.append('\r');
  objPort.clearInBuffer();
  objPort.output(cmd);
  const double deadline = TimerDeadline(sngSeconds);
  QElapsedTimer real;
  real.start();
  QByteArray answer;
  for (;;) {
    // Events must run here, as they give the user's cancel its chance to set blnDialCancel.
    LetEventsRunOnce();
    if (c.blnDialCancel) {
      // The request is used up here, so that it does not also end the next command.
      c.blnDialCancel = false;
      return QByteArray();
    }
    if (objPort.inBufferCount() > 0) answer.append(objPort.input());
    if (!answer.isEmpty()) {
      // The rest of the answer, without letting events run.
      const double rest = TimerDeadline(0.75);
      QElapsedTimer restReal;
      restReal.start();
      // The first bytes may be only part of the answer. "OK" ends this wait early, while an answer
      // such as "CONNECT 9600" takes the full 0.75 seconds.
      while (!answer.toUpper().contains("OK") && !Passed(rest, restReal, 0.75)) {
        objPort.waitForInput(10);
        if (objPort.inBufferCount() > 0) answer.append(objPort.input());
      }
      if (objPort.inBufferCount() > 0) answer.append(objPort.input());
      return answer;
    }
    if (Passed(deadline, real, sngSeconds)) {
      if (objPort.inBufferCount() > 0) answer.append(objPort.input());
      return answer;
    }
    // The short wait for input keeps the loop from spinning while still letting events run often.
    objPort.waitForInput(5);
  }
}

bool CommDispatcher::ModemEscape() { return ReplyHasOK(ModemCommand(port_, "+++", 2.0f)); }

bool CommDispatcher::ModemHangUpCmd() { return ReplyHasOK(ModemCommand(port_, "ath0", 3.0f)); }

void CommDispatcher::DialModem() {
  CommState& c = ed_.comm;
  CommHost& host = host_ ? *host_ : noHost_;
  // Only dial characters go after "atdt": a number cannot carry another
  // modem command.
  if (!IsDialString(c.strPhoneNumber)) {
    ShowMessage(GetResText(kTextBadPhoneNumber), msgbox::Exclamation);
    return;
  }
  ed_.work.strStatusMsg = GetResText(kTextDialing);
  Delay(0.11f);
  // The time limit is intModemTimeout when positive, otherwise the saved setting. A setting that
  // is no number counts as 0 and becomes 60 seconds on the next line.
  double seconds = c.intModemTimeout > 0
                       ? c.intModemTimeout
                       : vb::Val(settings::GetSetting(ProgramTitle(), QStringLiteral("Settings"),
                                                      QStringLiteral("ModemTimeout"), QStringLiteral("60")));
  if (!(seconds > 0)) seconds = 60;
  const QByteArray answer =
      ModemCommand(port_, QByteArray("atdt") + c.strPhoneNumber.toLatin1(), static_cast<float>(seconds));
  if (answer.isEmpty()) {
    // After a cancel or a timeout the modem may still be dialing, so it is told to hang up.
    ModemHangUpCmd();
    ed_.work.strStatusMsg = GetResText(kTextNoAnswer);
    ShowMessage(ed_.work.strStatusMsg, msgbox::Information, GetResText(kTextConnFail));
    return;
  }
  const QString text = QString::fromLatin1(answer);
  // The result word is taken to start at the first capital letter, which skips line breaks before
  // it: in "\r\nCONNECT 9600" that is position 2, and the four letters are "CONN".
  int first = -1;
  for (int i = 0; i < text.size(); ++i) {
    if (text.at(i) >= u'A' && text.at(i) <= u'Z') {
      first = i;
      break;
    }
  }
  // Four characters are just enough to tell "NO DIALTONE" from "NO CARRIER". Without a capital
  // letter the text is empty and falls to the last branch.
  const QString four = first < 0 ? QString() : text.mid(first, 4);
  if (four == u"CONN") {
    // The result line alone ("CONNECT 9600"): the status bar shows one line,
    // and the line breaks around the modem's answer would push the rest out.
    const QString line = text.mid(first).section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0).trimmed();
    ed_.work.strStatusMsg = GetResText(kTextConnOK) + QStringLiteral("[") + line + QStringLiteral("]");
    c.strModemState = kDataMode;
    host.SetPanelPicture(9, 5);
  } else if (four == u"NO D") {
    ed_.work.strStatusMsg = GetResText(kTextConnFail) + GetResText(kTextNoDialTone);
  } else if (four == u"BUSY") {
    ed_.work.strStatusMsg = GetResText(kTextConnFail) + GetResText(kTextBusyTone);
  } else if (four == u"NO C") {
    ed_.work.strStatusMsg = GetResText(kTextConnFail) + GetResText(kTextNoCarrier);
  } else {
    // An answer that is not recognized leaves the line in an unknown state, so it is hung up
    // before the raw text is shown.
    ModemHangUpCmd();
    ed_.work.strStatusMsg = GetResText(kTextConnFail) + QStringLiteral("[ ") + text + QStringLiteral(" ]");
  }
  Delay(0.11f);
}

void CommDispatcher::ModemDialOp() {
  CommState& c = ed_.comm;
  CommHost& host = host_ ? *host_ : noHost_;
  // Cleared before the window is shown, so that closing it without Dial, or having no such window,
  // ends the operation.
  c.blnPressDial = false;
  if (ModemDialWindow* m = ed_.roles.modemDial) m->ShowModemDial();
  if (!c.blnPressDial) return;
  if (!IsDialString(c.strPhoneNumber)) {
    ShowMessage(GetResText(kTextBadPhoneNumber), msgbox::Exclamation);
    return;
  }
  c.blnDialing = true;
  c.blnDialCancel = false;
  host.ShowModemDialing();
  // Events run while the modem dials; the disabled main window keeps the user from starting
  // something else meanwhile.
  host.EnableMainWindow(false);
  DialModem();
  host.EnableMainWindow(true);
  // blnDialing can be cleared by an event during the call; the dialing window is then not unloaded
  // a second time.
  if (c.blnDialing) {
    c.blnDialing = false;
    host.UnloadModemDialing();
  }
}

// Tries the plain hang-up first. If that gets no "OK" during a call, the modem may be taking the
// bytes as data, so the escape sequence is sent to bring it back to command mode and the hang-up
// follows.
void CommDispatcher::ModemHangUp() {
  CommState& c = ed_.comm;
  CommHost& host = host_ ? *host_ : noHost_;
  // The status line says how it ended: the modem light alone is easily missed.
  const auto commandMode = [&]() {
    c.strModemState = kCommandMode;
    host.SetPanelPicture(9, 6);
    ed_.work.strStatusMsg = GetResText(kTextModemHungUp);
  };
  if (ModemHangUpCmd()) {
    commandMode();
    return;
  }
  // Outside data mode there is no call to escape from, so the missing answer is passed over
  // without a message.
  if (c.strModemState != kDataMode) return;
  if (ModemEscape()) {
    commandMode();
    ModemHangUpCmd();
    return;
  }
  // Without an answer to the escape one last hang-up is tried; if it fails too, strModemState
  // stays at data mode and the status line says so.
  if (ModemHangUpCmd())
    commandMode();
  else
    ed_.work.strStatusMsg = GetResText(kTextModemNotHungUp);
}

void CommDispatcher::MSComm1_OnComm(int event) {
  CommState& c = ed_.comm;
  switch (event) {
    case serial::evDeviceLost: PortLost(); break;
    case serial::evSend: ed_.main.blnTxLight = true; break;
    case serial::evReceive: c.blnRxLight = true; break;
    case serial::evReceiveParity: ed_.work.strStatusMsg = QStringLiteral("Parity Error!"); break;
    default: break;
  }
}

void CommDispatcher::PortLost() {
  // A port already closed has nothing left to end, so a repeated loss event does nothing.
  if (!port_.isOpen()) return;
  // Nothing more comes from the dead line and it is not polled: closed at
  // once. A transaction that failed on it has said so already, and a
  // sampling chart says it itself, over the chart.
  const bool said = ed_.link.blnCommLost || ed_.tools.intChartsSampling > 0;
  port_.close();
  ed_.link.blnCommLost = true;
  // The monitor is only asked to stop through this flag; it is not ended here.
  if (ed_.monitorRun.blnMonitorRunning) ed_.monitorRun.blnMonitorAbort = true;
  if (!said) ShowPortClosed();
}

QString ModemDialingCaption(const QString& number) {
  return GetResText(kTextDialUpButton) + QStringLiteral(" ") + number + QStringLiteral("..");
}
