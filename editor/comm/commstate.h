// State of the PLC link: control characters, link settings, the flags and
// results of the transaction, and the globals that the reply decoder fills.
// Flags are 16-bit integers, -1 for true and 0 for false.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/commcommand.h"
#include "editor/comm/opsstate.h"
#include "protocol/owedreplies.h"

struct Editor;

// The kind of link (CommState::intConnectType, the setting "ConnectType").
// Every kind from kConnectTcpClient on is a socket link.
enum ConnectKind : int16_t {
  kConnectSerial = 1,     // serial port (or modem)
  kConnectTcpClient = 2,
  kConnectTcpServer = 3,
  kConnectUdpClient = 4,
  kConnectUdpServer = 5,
  kConnectRelay = 6,      // the Tethra relay, over TCP or UDP
};

// The socket transaction of the TCP, UDP and relay links (connect kinds
// kConnectTcpClient and above); the serial transaction hands such links to it.
class SocketLink {
 public:
  virtual ~SocketLink() = default;
  virtual bool blnCommTcpip(Editor& ed, const QString& station, const QString& command, int16_t& arg1,
                            int16_t& arg2) = 0;
};

struct CommState {
  // --- Control characters (InitCommChars) ---
  QByteArray strSTX;
  QByteArray strETX;
  QByteArray strACK;
  QByteArray strNAK;
  int16_t blnCommCharsReady = 0;  // failures are reported only once set

  // --- Link settings ---
  int16_t intConnectType = kConnectSerial;  // a ConnectKind
  int16_t intCommPort = 0;     // COM 1..16; 0 off line
  QString strBaudRate = QStringLiteral("19200");
  QString strStNo = QStringLiteral("00");  // station number, 2 hex digits
  QString strModemState = QStringLiteral("Command Mode");  // or "Data Mode"
  int16_t blnModem = 0;
  QString strRemoteHost;
  int32_t intLocalPort = 0;
  int32_t intRemotePort = 1000;  // remote port of the socket link
  std::array<int16_t, 2> blnScanComPort{-1, -1};
  // Port scan results, index = COM number (1..16; 0 unused).
  std::array<int16_t, 17> blnPortFound{};
  std::array<QString, 17> strPortNote;
  int16_t blnPortDialogOpen = 0;
  // Modem dial: the dial window leaves the number and blnPressDial; a dial
  // runs while blnDialing is set, and blnDialCancel asks it to stop.
  QString strPhoneNumber;
  int16_t blnPressDial = 0;
  int16_t blnDialing = 0;
  int16_t blnDialCancel = 0;
  // The connection dialog's OK applied a change.
  int16_t blnTcpipOK = 0;
  // Page handed over by DataBankWriteOnePage.
  int16_t intDataBankPage = 0;

  // --- Transaction ---
  int16_t blnCommBusy = 0;     // a serial transaction runs
  int16_t blnCommQuiet = 0;    // one-shot: single attempt, no message
  int16_t blnCommLost = 0;     // the link broke; cleared by the dispatcher
  int16_t blnCommWorking = 0;  // an operation of the dispatcher runs
  int16_t blnMP_CommOK = 0;    // result of the MP_ requests
  int16_t intCommErr = 0;      // link error code of the last transaction (CommErr)
  QByteArray strCommRx;        // reply text of the last transaction
  int16_t blnRxLight = 0;      // a reply came in
  int16_t blnPortChanged = 0;  // the port dialog chose another port
  QString strPlcErrCode;       // PLC error code of the last error reply
  // Requests whose replies may still come after their time-out, oldest
  // first: a reply that comes late is set aside rather than taken for the
  // reply to a later request (the PLC answers in order).
  std::vector<OwedReply> udtOwedReplies;
  // The transport of connect types 2 and above; none: such a transaction
  // fails with -1.
  SocketLink* socketLink = nullptr;

  // --- Reply data ---
  int16_t intPlcStatus = 0;        // status word of command 03
  QByteArray strPlcPgmConfig;      // reply to 05 from character 8 on
  QByteArray strCP1StNo;           // station of the first port (15)
  QByteArray strCP1StNoNew;        // station sent by 16
  int16_t intPlcRTC_Year = 0;
  int16_t intPlcRTC_Month = 0;
  int16_t intPlcRTC_Day = 0;
  int16_t intPlcRTC_Hour = 0;
  int16_t intPlcRTC_Minute = 0;
  int16_t intPlcRTC_Second = 0;
  int16_t intPlcRTC_Weekday = 0;
  std::array<int16_t, 256> intRxData{};  // bytes of the last command 50 reply
  std::array<int16_t, 128> intUsedSectorMap{};  // sector 949, one byte value each
  QByteArray strCode3rd;           // 8 digits, the third area's code (39)
  int16_t intPlcType_PLC = 0;      // model code of the connected PLC
  int16_t intPlcVersion_PLC = 0;   // its firmware version


  // State of the PLC operations (download, upload, settings, memory).
  OpsState ops;
};
