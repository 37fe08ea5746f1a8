/*
 * Converts the display format of each file register in ed.project.FileRegs to and from the packed
 * two-bit table bytFileRegFormatBits. Packing and unpacking both walk the units in use by pairs
 * from even offsets, because the code of the first register decides how the second is read.
 * Offsets count from D1000.
 */
#include "editor/files/fileregformat.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/files/projectstate.h"

namespace {

// Null for an offset outside D1000..D7999 or past the end of a shorter FileRegs, so the result
// must be tested before use.
typFileReg* Reg(Editor& ed, int offset) {
  const int n = kFileRegFirst + offset;
  if (offset < 0 || n > kFileRegLast || n >= static_cast<int>(ed.project.FileRegs.size())) return nullptr;
  return &ed.project.FileRegs[n];
}

const typFileReg* Reg(const Editor& ed, int offset) { return Reg(const_cast<Editor&>(ed), offset); }

void SetFormat(Editor& ed, int offset, char kind, const std::array<char, 2>& width) {
  if (typFileReg* r = Reg(ed, offset)) {
    r->kind = kind;
    r->width = width;
  }
}

}  // namespace

// 14 units of 500 are the 7000 registers D1000..D7999; a larger count would reach past them.
int FileRegUnitsInUse(const ProjectFilesState& project) {
  return std::clamp<int>(project.intFileRegUnits, 0, kFileRegMaxUnits);
}

void ResetFileRegFormats(Editor& ed) {
  auto& regs = ed.project.FileRegs;
  for (int n = kFileRegFirst; n <= kFileRegLast && n < static_cast<int>(regs.size()); ++n) regs[n].value = -1;
  ResetFileRegKinds(ed);
}

void ResetFileRegKinds(Editor& ed) {
  auto& regs = ed.project.FileRegs;
  for (int n = kFileRegFirst; n <= kFileRegLast && n < static_cast<int>(regs.size()); ++n) {
    regs[n].kind = 'D';
    regs[n].width = kWidthWord;
  }
}

// The codes of one byte must be set in rising order, since the one at i mod 4 = 0 overwrites the
// rest. Offset 6 goes to byte 1 at shift 4.
void SetFormatCode(Editor& ed, int i, int code) {
  auto& bits = ed.project.bytFileRegFormatBits;
  if (i < 0 || i / 4 >= static_cast<int>(bits.size())) return;
  const int shift = 2 * (i % 4);
  uint8_t& b = bits[i / 4];
  if (shift == 0)
    b = static_cast<uint8_t>(code & 3);  // the whole byte: the other three codes are cleared
  else
    b = static_cast<uint8_t>((b & ~(3 << shift)) | ((code & 3) << shift));
}

int GetFormatCode(const Editor& ed, int i) {
  const auto& bits = ed.project.bytFileRegFormatBits;
  if (i < 0 || i / 4 >= static_cast<int>(bits.size())) return 0;
  return (bits[i / 4] >> (2 * (i % 4))) & 3;
}

int FormatCode(const Editor& ed, int i) {
  const typFileReg* r = Reg(ed, i);
  if (!r) return 0;
  return (r->kind != 'D' ? 1 : 0) + (r->width == kWidthLow ? 2 : 0);
}

// One unit clears 499 / 4 + 1 = 125 bytes first; bytes of unused units stay as they are, and with
// no unit in use nothing changes.
void PackFileRegFormats(Editor& ed) {
  const int n = FileRegUnitsInUse(ed.project) * kFileRegUnitSize;
  auto& bits = ed.project.bytFileRegFormatBits;
  if (n <= 0) return;
  std::fill(bits.begin(), bits.begin() + std::min<int>((n - 1) / 4 + 1, static_cast<int>(bits.size())), 0);
  for (int i = 0; i <= n - 1; i += 2) {
    const typFileReg* r = Reg(ed, i);
    if (!r) break;
    // An R pair carries 3 in both codes, while an H double word has 3 and then the 0 left by the
    // clearing. That second code is all that tells them apart in UnpackFileRegFormats.
    if (r->kind == 'R') {
      SetFormatCode(ed, i, 3);
      SetFormatCode(ed, i + 1, 3);
    } else {
      SetFormatCode(ed, i, FormatCode(ed, i));
      if (r->width != kWidthLow) SetFormatCode(ed, i + 1, FormatCode(ed, i + 1));
    }
  }
}

void UnpackFileRegFormats(Editor& ed) {
  ResetFileRegKinds(ed);
  const int n = FileRegUnitsInUse(ed.project) * kFileRegUnitSize;
  for (int i = 0; i <= n - 1; i += 2) {
    const int c = GetFormatCode(ed, i);
    const int e = GetFormatCode(ed, i + 1);
    switch (c) {
      case 0:
      case 1:
        SetFormat(ed, i, c == 1 ? 'H' : 'D', kWidthWord);
        SetFormat(ed, i + 1, e == 1 ? 'H' : 'D', kWidthWord);
        break;
      // Code 2 is a decimal double word; the second code is not looked at.
      case 2:
        SetFormat(ed, i, 'D', kWidthLow);
        SetFormat(ed, i + 1, 'D', kWidthHigh);
        break;
      default: {
        const char kind = e == 3 ? 'R' : 'H';
        SetFormat(ed, i, kind, kWidthLow);
        SetFormat(ed, i + 1, kind, kWidthHigh);
        break;
      }
    }
  }
}
