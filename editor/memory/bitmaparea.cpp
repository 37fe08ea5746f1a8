/*
 * Moves a bitmap between the file registers and a buffer of one byte per column, and edits it
 * there. InitBmpBuffer or LoadRegsToBmp has to run first: they give the buffer its size, which the
 * editing functions rely on without testing it. Edits leave the registers alone until SaveBmpArea
 * packs the columns back. Copy and paste share one saved cell and its flag in MemoryEditorsState.
 */
#include "editor/memory/bitmaparea.h"

#include <algorithm>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/files/projectstate.h"
#include "editor/memory/memorystate.h"

namespace {

bool BmpColumnInBuffer(int col) { return col >= 0 && col <= kBmpLastColumn; }

void PutBmpColumn(MemoryEditorsState& s, int col, uint8_t value) {
  if (BmpColumnInBuffer(col)) s.bytBmpColumns[size_t(col)] = value;
}

uint8_t BmpColumn(const MemoryEditorsState& s, int col) {
  return BmpColumnInBuffer(col) ? s.bytBmpColumns[size_t(col)] : 0;
}

}  // namespace

int GlyphCodeOfChar(QChar c) { return c.unicode() < 256 ? c.unicode() : 0; }

void InitBmpBuffer(MemoryEditorsState& s, const ProjectFilesState& project, int first, int last) {
  s.bytBmpColumns.assign(kBmpColumns, 255);
  LoadRegsToBmp(s, project, first, last);
}

// The resize keeps columns already in the buffer, so a reload changes just the registers asked
// for. FileRegs must reach the last register read.
void LoadRegsToBmp(MemoryEditorsState& s, const ProjectFilesState& project, int first, int last) {
  s.bytBmpColumns.resize(kBmpColumns, 255);
  for (int n = std::max(first, kBmpFirstReg); n <= std::min(last, kBmpLastReg); ++n) {
    // Unsigned first, so that a negative register value shifts down without sign bits: -1 gives
    // 255 in both columns.
    const auto v = static_cast<uint16_t>(project.FileRegs[size_t(n)].value);
    s.bytBmpColumns[size_t(2 * n)] = static_cast<uint8_t>(v & 0xFF);
    s.bytBmpColumns[size_t(2 * n + 1)] = static_cast<uint8_t>(v >> 8);
  }
}

void TogglePixel(MemoryEditorsState& s, int col, int row) {
  if (!BmpColumnInBuffer(col) || row < 0 || row > 7) return;
  s.bytBmpColumns[size_t(col)] ^= static_cast<uint8_t>(1u << row);
}

void WriteGlyph(MemoryEditorsState& s, int col, int code) {
  const std::array<uint16_t, 3> w = GlyphWords(code);
  for (int k = 0; k < 3; ++k) {
    PutBmpColumn(s, col + 2 * k, static_cast<uint8_t>(w[size_t(k)] & 0xFF));
    PutBmpColumn(s, col + 2 * k + 1, static_cast<uint8_t>(w[size_t(k)] >> 8));
  }
}

void InsertColumns(MemoryEditorsState& s, int col, int n, int end) {
  if (n < 1 || col < 0) return;
  const int stop = std::min(2 * end, kBmpLastColumn);
  // Runs from the right so that each column is read before it is overwritten. With col 2000, n 2
  // and end 1001, stop is 2002: column 2000 moves to 2002, then 2000 and 2001 are cleared.
  for (int i = stop - n; i >= col; --i) s.bytBmpColumns[size_t(i + n)] = s.bytBmpColumns[size_t(i)];
  for (int i = col; i < col + n; ++i) PutBmpColumn(s, i, 0);
}

void DeleteColumns(MemoryEditorsState& s, int col, int n, int end) {
  if (n < 1 || col < 0) return;
  const int stop = std::min(2 * end, kBmpLastColumn);
  // Runs from the left, again to read before overwriting. With col 2000, n 2 and end 1001, column
  // 2002 moves to 2000.
  for (int i = col; i <= stop - n; ++i) s.bytBmpColumns[size_t(i)] = s.bytBmpColumns[size_t(i + n)];
}

void FillAfterCursor(MemoryEditorsState& s, int col, uint8_t value, int end) {
  if (col < 0) return;
  // Halving rounds an odd column down to its register: col 2001 starts at D1000 and so sets column
  // 2000 too.
  for (int m = col / 2; m <= end; ++m) {
    PutBmpColumn(s, 2 * m, value);
    PutBmpColumn(s, 2 * m + 1, value);
  }
}

int BmpCharCellStart(int col) {
  // Cells are counted from column 2000 downwards too (floor division).
  const int offset = col - 2 * kBmpFirstReg;
  // Plain division would round towards zero and put 1999 into the cell of 2000. Here offset -1
  // gives cell -1, which starts at 1994; column 2007 gives cell 1, which starts at 2006.
  const int cell = offset >= 0 ? offset / kCharCellColumns : -((-offset + kCharCellColumns - 1) / kCharCellColumns);
  return 2 * kBmpFirstReg + cell * kCharCellColumns;
}

void CopyCharCell(MemoryEditorsState& s, int col) {
  const int start = BmpCharCellStart(col);
  for (int k = 0; k < kCharCellColumns; ++k) s.bytCopiedChar[size_t(k)] = BmpColumn(s, start + k);
  s.blnCharCopied = true;
}

bool PasteCharCell(MemoryEditorsState& s, int col) {
  if (!s.blnCharCopied) return false;
  const int start = BmpCharCellStart(col);
  // The cell that starts at 15998 reaches past the buffer; PutBmpColumn drops its last three
  // columns.
  for (int k = 0; k < kCharCellColumns; ++k) PutBmpColumn(s, start + k, s.bytCopiedChar[size_t(k)]);
  return true;
}

void SaveBmpArea(Editor& ed, int first, int last) {
  MemoryEditorsState& s = ed.memory;
  PlcAreaState& areas = ed.areas;
  areas.intBmpUsed = 1;
  areas.intBmpArea = {static_cast<int16_t>(first), static_cast<int16_t>(last)};
  // One unit per 500 registers: last 1499 gives 1, 1500 gives 2, 7999 gives 14.
  const int units = std::min((last - kBmpFirstReg) / 500 + 1, 14);
  if (ed.project.intFileRegUnits < units) ed.project.intFileRegUnits = static_cast<int16_t>(units);
  for (int n = std::max(first, kBmpFirstReg); n <= std::min(last, kBmpLastReg); ++n) {
    const int v = BmpColumn(s, 2 * n + 1) * 256 + BmpColumn(s, 2 * n);
    ed.project.FileRegs[size_t(n)].value = static_cast<int16_t>(static_cast<uint16_t>(v));
  }
  ed.doc.blnModified = true;
}
