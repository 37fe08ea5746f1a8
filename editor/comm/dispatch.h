// The operation dispatcher behind the main window's Communication: every
// PLC operation that a menu, a key, the toolbar or another window asks for
// by name ("Download", "RunPLC", "PlcInfo" ...) passes through it. It makes
// the link usable for the transport (serial port or modem, TCP client, TCP
// server, UDP, relay service), refuses or queues the request while
// monitoring runs, marks the link busy, runs the operation's procedure and
// clears the mark. It also carries out three operations itself: the compare
// of the PC program with the PLC program, the download with its model and
// range checks, and the opening of the monitor setup window.
//
// The serial port and the modem (opening and probing the port, the modem
// dialogue, dial and hang-up, the port's events) are members of the same
// class, in serialmodem.cpp.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "editor/comm/linkport.h"

struct Editor;
class WinsockLink;
namespace serial {
class CommPort;
}

// What the dispatcher needs of the main window beyond the editor's state:
// its status-bar panels, the dialing window, the connection dialog and the
// request ring of the monitor. Every call has a harmless default.
class CommHost {
 public:
  virtual ~CommHost() = default;
  // Status-bar panel n (8 the send/receive lights, 9 the modem light).
  virtual void ShowPanel(int panel, bool visible) {}
  virtual void SetPanelPicture(int panel, int picture) {}
  // The dialing window frmModemDialing, shown modeless, and its unload.
  virtual void ShowModemDialing() {}
  virtual void UnloadModemDialing() {}
  // Enables or disables the main window (during a dial).
  virtual void EnableMainWindow(bool enabled) {}
  // The TCP/IP connection dialog frmTcpipAssign3, shown modally.
  virtual void ShowTcpipDialog() {}
  // The main window's request ring of the monitor; false when it is full.
  virtual bool QueueCommRequest(const QString& name) { return true; }
};

class CommDispatcher {
 public:
  // port is the main window's serial-port control (MSComm1); winsock its
  // socket control (nullptr: no socket link); host may be nullptr.
  CommDispatcher(Editor& ed, serial::CommPort& port, WinsockLink* winsock, CommHost* host);
  ~CommDispatcher();
  CommDispatcher(const CommDispatcher&) = delete;
  CommDispatcher& operator=(const CommDispatcher&) = delete;

  // The main window's port as the link channel of the operations.
  LinkPort& Link() { return link_; }

  // --- The dispatcher ---
  void Communication(const QString& strWork_Comm);
  bool CheckCommAllowed(const QString& strWork_Comm);
  void ComparePcPlc();
  void CompareFileRegs();
  void GotoStepRow(int32_t intStep);
  void RunDownload();
  bool CheckProgramFitsPlc();
  void OpenMonitorSetup();

  // --- Public methods of the main window that go through it ---
  void DataBankWriteOnePage(int16_t intPage2);
  bool MP_PlcRun();
  bool MP_PlcStop();
  bool MP_CommMonitorPage();
  void MP_EnableAll();
  void MP_DisableAll();
  void MP_SetForceContact(const QString& strCompType, int32_t intCompNum, const QString& strCmd);

  // --- Serial port and modem (serialmodem.cpp) ---
  bool EnsureCommPortOpen();
  bool CheckModemGate(const QString& strWork_Comm);
  bool ProbeCommPort();
  bool blnOK_OpenCommPort(serial::CommPort& objPort, int16_t intPort);
  bool ModemTest();
  QByteArray ModemCommand(serial::CommPort& objPort, const QByteArray& strCmd, float sngSeconds);
  static bool ReplyHasOK(const QByteArray& strReply);
  bool ModemEscape();
  bool ModemHangUpCmd();
  void DialModem();
  void ModemDialOp();
  void ModemHangUp();
  // The port's event: 1 send, 2 receive, 1009 receive parity error, 1100
  // the device lost (PortLost).
  void MSComm1_OnComm(int event);
  // The device went away under the open port: the port is closed, said once
  // ("COM Port was Closed!", unless a failed transaction said it already),
  // and monitoring ends; the next operation opens it again.
  void PortLost();
  // True when the number holds only dial characters: digits, * # , W P T
  // - ( ) and blanks (any letter case), so it cannot carry another modem
  // command.
  static bool IsDialString(const QString& number);

 private:
  void RunOperation(const QString& name);

  Editor& ed_;
  serial::CommPort& port_;
  SerialLinkPort link_;
  WinsockLink* winsock_;
  CommHost* host_;
  CommHost noHost_;
};
