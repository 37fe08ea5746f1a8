// State of the PLC settings and the firmware upgrade: the I/O module address
// plan, the second port's setting, the program password, the clock to write
// and the system-program image. The settings windows and the upgrade change
// them, the link sends and decodes them and the backup package carries them.
// Every array keeps its given bounds; indexes are checked by their users.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/port2setting.h"

// One record of the I/O module address plan.
struct typModuleSlot {
  int16_t intModule = 0;
  int16_t intStartX = 0;
  int16_t intStartY = 0;
};

inline constexpr int kSysPgmBytes = 0x40000;  // bytSysPgm 0..3FFFF hex
inline constexpr int kModuleSlots = 32;       // udtModuleSlots 0..31

struct PlcSettingsState {
  std::array<typModuleSlot, kModuleSlots> udtModuleSlots{};
  // The second port: the decoded fields of the last reply to 13 (also what
  // the second-port dialog shows and changes) and the 14 characters built
  // from them that command 14 sends unchanged.
  Port2Fields port2;
  QByteArray strCommPort2Setting;
  QByteArray strPlcPassword;       // 8 characters, blank padded
  // The clock to write (command 21).
  int16_t intRTC_Year = 0;
  int16_t intRTC_Month = 0;
  int16_t intRTC_Day = 0;
  int16_t intRTC_Hour = 0;
  int16_t intRTC_Minute = 0;
  int16_t intRTC_Second = 0;
  int16_t intRTC_Weekday = 0;  // 1 = Sunday
  std::vector<uint8_t> bytSysPgm = std::vector<uint8_t>(kSysPgmBytes, 0xFF);
};
