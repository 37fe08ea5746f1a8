// State of the nickname block and of the nickname work copies. The block's
// bytes themselves (bytCnnBlock, 49152 bytes = PLC sectors 384..767) live
// beside the other buffers the link moves, in ed.comm.nb; the record count
// and the work copies live here.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

inline constexpr int kCnnRecordBytes = 18;   // address (2) and name (16)
inline constexpr int kCnnNameBytes = 16;
inline constexpr int kCnnMaxRecords = 2730;  // 2 + 2730 x 18 = 49142 bytes

struct NicknameBlockState {
  int16_t intCnnCount = 0;  // records in bytCnnBlock
  int16_t blnCnnFull = 0;   // the last pack met more nicknames than the block holds

  // Work copies of all nicknames, one array per device class, indexed by the
  // number within the class (segment first number + table index).
  std::vector<QString> strNickWorkX, strNickWorkY, strNickWorkM, strNickWorkMS, strNickWorkS, strNickWorkT,
      strNickWorkC, strNickWorkD, strNickWorkDS, strNickWorkP, strNickWorkIX, strNickWorkIT, strNickWorkIC;
};
