// State of the PLC memory editors: the hold-area editor's view choice, the
// data-bank image with its display formats and file name, the bitmap
// editor's column buffer and the settings of sector 367 (the bitmap area in
// the file registers and the PLC-to-PLC link table). Flags are 16-bit
// integers, -1 for true and 0 for false. Indexes are checked by their users.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kDataBankBytes = 0x40000;  // bytDataBank 0..3FFFF hex
inline constexpr int kBmpColumns = 16001;       // bytBmpColumns 0..16000
inline constexpr int kCharCellColumns = 6;      // one character cell

struct MemoryEditorsState {
  int16_t blnHoldShowAll = 0;  // the hold-area editor shows all entries
  int16_t intHaShowType = 0;   // its class choice: 0 all, 1 M, 2 S, 3 T, 4 C, 5 D
  QString strHoldFileName;     // the hold-area file last opened
  int16_t blnGridPaste = 0;    // a copy of the hold-area grid may be pasted

  // The data bank: 131,072 words, word n in bytes 2n (high) and 2n + 1
  // (low); page p is the 128 bytes from 128 p (editor/memory/databank.h).
  std::vector<uint8_t> bytDataBank = std::vector<uint8_t>(kDataBankBytes, 0);
  // One display format per word of pages 0 to lngDBLastPage: 0 decimal,
  // 1 hex, 2 Real 2. Empty until the data-bank editor first loads.
  std::vector<uint8_t> bytDataBankAttr;
  // The data-bank file last opened or saved. (The working range of pages
  // and the page size, which the PLC transfers share, are in ed.comm.ops.)
  QString strDBFileName;

  // Bitmap area: in use (1 or 0), first and last D register.
  int16_t intBmpUsed = 0;
  std::array<int16_t, 2> intBmpArea{1000, 1499};
  // The bitmap editor's columns (one byte = one column of eight pixels) and
  // the character cell last copied, kept for the run.
  std::vector<uint8_t> bytBmpColumns = std::vector<uint8_t>(kBmpColumns, 255);
  std::array<uint8_t, kCharCellColumns> bytCopiedChar{};
  int16_t blnCharCopied = 0;
  // The bitmap editor's cursor (view column, pixel row) and its 8 x 16
  // mark, kept from one opening to the next.
  int16_t intBmpCursorX = 0;
  int16_t intBmpCursorY = 0;
  int16_t blnShow8x16 = 0;

  // Link table: in use (1 or 0), instruction (89 or 149), first D register,
  // length in words.
  int16_t intCommTabUsed = 0;
  int16_t intCommTabInst = 149;
  int16_t intCommTabStart = 1000;
  int16_t intCommTabLen = 0;

  // The grid editors share the block last copied (grid columns and rows,
  // first and last) and whether an undo step may exist (enables Undo).
  int16_t intCopyStartCol = 0;
  int16_t intCopyStopCol = 0;
  int32_t lngCopyStartRow = 0;
  int32_t lngCopyStopRow = 0;
  int16_t blnGridUndo = 0;
};
