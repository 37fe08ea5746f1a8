// State of the PLC link's transactions: control characters, the port
// dialogs' and the modem's settings, the flags and results of the
// transaction, and the globals that the reply decoder fills. What the layers
// below the link read of it (its settings, whether it is busy, quiet or
// lost, the connected PLC, the PLC image) is ed.link (editor/core/linkstate.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/commcommand.h"
#include "editor/comm/opsstate.h"
#include "protocol/owedreplies.h"

class SocketLink;

struct CommState {
  // --- Control characters (InitCommChars) ---
  QByteArray strSTX;
  QByteArray strETX;
  QByteArray strACK;
  QByteArray strNAK;
  bool blnCommCharsReady = false;  // failures are reported only once set

  // --- Port dialogs and modem ---
  QString strModemState = QStringLiteral("Command Mode");  // or "Data Mode"
  // Port scan results, index = COM number (1..16; 0 unused).
  std::array<bool, 17> blnPortFound{};
  std::array<QString, 17> strPortNote;
  bool blnPortDialogOpen = false;
  // Modem dial: the dial window leaves the number and blnPressDial; a dial
  // runs while blnDialing is set, and blnDialCancel asks it to stop.
  QString strPhoneNumber;
  // The time-out in seconds typed in the dial window this run, which holds
  // even when the settings cannot keep it; 0: the stored one ("ModemTimeout").
  int32_t intModemTimeout = 0;
  bool blnPressDial = false;
  bool blnDialing = false;
  bool blnDialCancel = false;
  // The connection dialog's OK applied a change.
  bool blnTcpipOK = false;
  // Page handed over by DataBankWriteOnePage.
  int16_t intDataBankPage = 0;

  // --- Transaction ---
  bool blnCommBusy = false;     // a serial transaction runs
  bool blnMP_CommOK = false;    // result of the MP_ requests
  QByteArray strCommRx;        // reply text of the last transaction
  bool blnRxLight = false;      // a reply came in
  bool blnPortChanged = false;  // the port dialog chose another port
  QString strPlcErrCode;       // PLC error code of the last error reply
  // Requests whose replies may still come after their time-out, oldest
  // first: a reply that comes late is set aside rather than taken for the
  // reply to a later request (the PLC answers in order).
  OwedReplies udtOwedReplies;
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
  std::array<int16_t, 128> intUsedSectorMap{};  // sector 949, one byte value each
  QByteArray strCode3rd;           // 8 digits, the third area's code (39)


  // State of the PLC operations (download, upload, settings, memory).
  OpsState ops;
};
