// State of the nickname block (its bytes, 49152 bytes = PLC sectors
// 384..767, and its record count) and of the nickname work copies.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

inline constexpr int kCnnRecordBytes = 18;   // address (2) and name (16)
inline constexpr int kCnnNameBytes = 16;
inline constexpr int kCnnMaxRecords = 2730;  // 2 + 2730 x 18 = 49142 bytes

inline constexpr int kCnnBlockBytes = 49152;  // bytCnnBlock 0..49151

struct NicknameBlockState {
  std::vector<uint8_t> bytCnnBlock = std::vector<uint8_t>(kCnnBlockBytes, 0);
  int16_t intCnnCount = 0;  // records in bytCnnBlock
  bool blnCnnFull = false;   // the last pack met more nicknames than the block holds

  // Work copies of all nicknames, one array per device class, indexed by the
  // number within the class (segment first number + table index).
  std::vector<QString> strNickWorkX, strNickWorkY, strNickWorkM, strNickWorkMS, strNickWorkS, strNickWorkT,
      strNickWorkC, strNickWorkD, strNickWorkDS, strNickWorkP, strNickWorkIX, strNickWorkIT, strNickWorkIC;
};
