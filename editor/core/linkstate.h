// The PLC link as every layer sees it: the link settings, whether the link
// is busy, quiet or lost, the model and firmware of the connected PLC, and
// the byte image of the PLC memory that the link's reads fill and the
// monitor, the memory editors, the charts and the hold-area files read.
// The transaction's own state and the rest of what replies carry are the
// link's (editor/comm/commstate.h).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/plcimagesize.h"

// The kind of link (LinkState::intConnectType, the setting "ConnectType").
// Every kind from kConnectTcpClient on is a socket link.
enum ConnectKind : int16_t {
  kConnectSerial = 1,     // serial port (or modem)
  kConnectTcpClient = 2,
  kConnectTcpServer = 3,
  kConnectUdpClient = 4,
  kConnectUdpServer = 5,
  kConnectRelay = 6,      // the Tethra relay, over TCP or UDP
};

inline constexpr int kPlcImageBytes = plcmap::kImageBytes;  // bytPlcImage 0..kPlcImageBytes - 1

struct LinkState {
  // --- Link settings ---
  int16_t intConnectType = kConnectSerial;  // a ConnectKind
  int16_t intCommPort = 0;     // COM 1..16; 0 off line
  QString strBaudRate = QStringLiteral("19200");
  QString strStNo = QStringLiteral("00");  // station number, 2 hex digits
  bool blnModem = false;
  QString strRemoteHost;
  int32_t intLocalPort = 0;
  int32_t intRemotePort = 1000;  // remote port of the socket link
  std::array<bool, 2> blnScanComPort{true, true};

  // --- Use of the link ---
  bool blnCommQuiet = false;    // one-shot: single attempt, no message
  bool blnCommLost = false;     // the link broke; cleared by the dispatcher
  bool blnCommWorking = false;  // an operation of the dispatcher runs

  // --- The connected PLC ---
  int16_t intPlcType_PLC = 0;     // model code
  int16_t intPlcVersion_PLC = 0;  // firmware version

  // The PLC memory as last read, indexed by PLC byte address.
  std::vector<uint8_t> bytPlcImage = std::vector<uint8_t>(kPlcImageBytes, 0);
};
