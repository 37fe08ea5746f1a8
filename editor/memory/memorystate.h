// State of the PLC memory editors: the hold-area editor's class choice, the
// data bank's file name, and the bitmap editor's column buffer. The data bank
// with its display formats is in ed.dataBank (editor/files/databankstate.h),
// the bitmap area and the link table in ed.areas (editor/core/areastate.h) and
// the hold-area editor's view choice in ed.tools (editor/core/toolstate.h).
// Indexes are checked by their users.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kBmpColumns = 16001;       // bytBmpColumns 0..16000
inline constexpr int kCharCellColumns = 6;      // one character cell

struct MemoryEditorsState {
  int16_t intHaShowType = 0;   // the hold-area editor's class choice: 0 all, 1 M, 2 S, 3 T, 4 C, 5 D
  QString strHoldFileName;     // the hold-area file last opened
  bool blnGridPaste = false;   // a copy of the hold-area grid may be pasted

  // The data-bank file last opened or saved. (The working range of pages
  // and the page size, which the PLC transfers share, are in ed.comm.ops.)
  QString strDBFileName;

  // The bitmap editor's columns (one byte = one column of eight pixels) and
  // the character cell last copied, kept for the run.
  std::vector<uint8_t> bytBmpColumns = std::vector<uint8_t>(kBmpColumns, 255);
  std::array<uint8_t, kCharCellColumns> bytCopiedChar{};
  bool blnCharCopied = false;
  // The bitmap editor's cursor (view column, pixel row) and its 8 x 16
  // mark, kept from one opening to the next.
  int16_t intBmpCursorX = 0;
  int16_t intBmpCursorY = 0;
  bool blnShow8x16 = false;

  // The grid editors share the block last copied (grid columns and rows,
  // first and last) and whether an undo step may exist (enables Undo).
  int16_t intCopyStartCol = 0;
  int16_t intCopyStopCol = 0;
  int32_t lngCopyStartRow = 0;
  int32_t lngCopyStopRow = 0;
  bool blnGridUndo = false;
};
