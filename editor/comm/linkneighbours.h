// Globals of other subsystems of the editor that the PLC link sends or
// fills: the buffers behind the command table's data fields, the PLC image
// of the online views and the pending monitor write. They live here until
// the subsystem that owns each of them takes it into its own state struct.
// Every array keeps its given bounds; indexes are checked by the link.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One record of the I/O module address plan (PLC settings).
struct typModuleSlot {
  int16_t intModule = 0;
  int16_t intStartX = 0;
  int16_t intStartY = 0;
};

// A file register (project files); the link moves only its value.
struct typFileReg {
  int16_t value = -1;
  // Display format: kind 'D' decimal, 'H' hexadecimal, 'R' real; width "W_"
  // a 16-bit word, "LL" / "LH" the low / high word of a 32-bit pair.
  char kind = 'D';
  std::array<char, 2> width{'W', '_'};
};

// One block of the monitor's read list (monitoring).
struct typMonBlock {
  int16_t intAddr = 1024;  // image byte address; 1024 ends the list
  int16_t intCount = 0;    // 1 to 255 bytes; 0 ends the list
};

inline constexpr int kDataBankBytes = 0x40000;    // bytDataBank 0..3FFFF hex
inline constexpr int kSysPgmBytes = 0x40000;      // bytSysPgm 0..3FFFF hex
inline constexpr int kFileRegCount = 8065;        // FileRegs 0..8064
inline constexpr int kFileRegFormatBytes = 2048;  // bytFileRegFormatBits 0..2047
inline constexpr int kCnnBlockBytes = 49152;      // bytCnnBlock 0..49151
inline constexpr int kPlcImageBytes = 23552;      // bytPlcImage 0..23551
inline constexpr int kMonBlocks = 2501;           // udtMonBlocks 0..2500
inline constexpr int kModuleSlots = 32;           // udtModuleSlots 0..31

struct LinkNeighbourState {
  // Main window: deferred status text (panel 1) and the send light.
  QString strStatusMsg;
  int16_t blnTxLight = 0;

  // Project files.
  std::vector<typFileReg> FileRegs = std::vector<typFileReg>(kFileRegCount);
  int16_t intFileRegUnits = 0;  // 0 to 14 units of 500 registers from D1000
  std::vector<uint8_t> bytFileRegFormatBits = std::vector<uint8_t>(kFileRegFormatBytes, 0);
  std::vector<uint8_t> bytCnnBlock = std::vector<uint8_t>(kCnnBlockBytes, 0);
  int16_t blnUnUpload = 0;  // the project's Disable Upload option

  // PLC settings and firmware.
  std::array<typModuleSlot, kModuleSlots> udtModuleSlots{};
  QByteArray strCommPort2Setting;  // 14 characters, sent by 14 unchanged
  QByteArray strPlcPassword;       // 8 characters, blank padded
  int16_t intRTC_Year = 0;
  int16_t intRTC_Month = 0;
  int16_t intRTC_Day = 0;
  int16_t intRTC_Hour = 0;
  int16_t intRTC_Minute = 0;
  int16_t intRTC_Second = 0;
  int16_t intRTC_Weekday = 0;  // 1 = Sunday
  std::vector<uint8_t> bytSysPgm = std::vector<uint8_t>(kSysPgmBytes, 0xFF);

  // PLC memory editors: the data bank and the settings of sector 367.
  std::vector<uint8_t> bytDataBank = std::vector<uint8_t>(kDataBankBytes, 0);
  int16_t intBmpUsed = 0;
  std::array<int16_t, 2> intBmpArea{1000, 1499};
  int16_t intCommTabUsed = 0;
  int16_t intCommTabInst = 149;
  int16_t intCommTabStart = 1000;
  int16_t intCommTabLen = 0;

  // Monitoring: the PLC image, the read list and the pending write.
  std::vector<uint8_t> bytPlcImage = std::vector<uint8_t>(kPlcImageBytes, 0);
  std::vector<typMonBlock> udtMonBlocks = std::vector<typMonBlock>(kMonBlocks);
  QByteArray strForceCmd;      // "60", "76", "77", "73", "78"; empty for nothing
  int16_t intForceAddr = 0;    // force bit number
  int16_t intForceRegAddr = 0; // image byte address of the register
  int16_t intForceRegLen = 0;  // 1, 2 or 4 bytes
  QByteArray strForceRegData;  // the bytes of command 60 as hex text
  int16_t blnMonitorPageRun = 0;
};
