// The PLC's data bank as the editor holds it, with the display format of each
// word: the backup package carries it, the link reads and writes it by pages
// and the data-bank editor shows and changes it.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int kDataBankBytes = 0x40000;  // bytDataBank 0..3FFFF hex

struct DataBankState {
  // 131,072 words, word n in bytes 2n (high) and 2n + 1 (low); page p is the
  // 128 bytes from 128 p (editor/memory/databank.h).
  std::vector<uint8_t> bytDataBank = std::vector<uint8_t>(kDataBankBytes, 0);
  // One display format per word of pages 0 to lngDBLastPage: 0 decimal,
  // 1 hex, 2 Real 2. Empty until the data-bank editor first loads.
  std::vector<uint8_t> bytDataBankAttr;
};
