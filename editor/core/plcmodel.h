// The PLC models, their device ranges and special devices. SetPlcType
// (editor/instructions/tables.h, since it ends by rebuilding the instruction
// tables) switches the whole editor to a model with these: ranges,
// special-device names, capability flags, model menus and the tables.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct Editor;

// Model codes: 20 KY0, 22 KY1, 24 KY2, 21 KW, 1 the R series; every other
// code behaves as the R series.
constexpr int32_t kModelKY0 = 20;
constexpr int32_t kModelKW = 21;
constexpr int32_t kModelKY1 = 22;
constexpr int32_t kModelKY2 = 24;
constexpr int32_t kModelR = 1;

inline bool IsKYModel(int32_t code) { return code == kModelKY0 || code == kModelKY1 || code == kModelKY2; }
// One of the model codes the editor knows (a project or IL file may record another).
inline bool IsKnownModel(int32_t code) { return code == kModelR || code == kModelKW || IsKYModel(code); }

// One segment of a device class: first number .. first number + highest
// offset. Both -1: the segment does not exist and matches no number.
struct DeviceSegment {
  int16_t base = -1;
  int16_t max = -1;
  bool Exists() const { return max != -1; }
  bool Contains(int64_t n) const { return max >= 0 && n >= base && n <= static_cast<int64_t>(base) + max; }
  int Last() const { return base + max; }
};

// The segments of one device class (M, S, T, C or D) on a model: its
// segments in order (those past the class's count, and those the model lacks,
// do not exist) and, for M and D, the special devices from 9000.
struct ClassSegments {
  static constexpr int kMaxSegments = 5;
  std::array<DeviceSegment, kMaxSegments> seg{};
  DeviceSegment special;

  // Segment i; -1 the special devices; any other index a segment that does
  // not exist.
  DeviceSegment At(int i) const {
    if (i == -1) return special;
    return i >= 0 && i < kMaxSegments ? seg[static_cast<size_t>(i)] : DeviceSegment{};
  }
  // The highest number below the special devices; 0 when no segment exists.
  int16_t Last() const {
    int last = 0;
    for (const DeviceSegment& s : seg)
      if (s.Exists() && s.Last() > last) last = s.Last();
    return static_cast<int16_t>(last);
  }
};

// The device ranges of one model: the segments of M, S, T, C and D, and the
// classes that are one range from 0.
struct DeviceRanges {
  int16_t intMaxX = 0, intMaxY = 0;
  ClassSegments M, S, T, C, D;
  int16_t intMaxV = 0, intMaxZ = 0, intMaxP = 0, intMaxN = 0;
  int16_t intMaxIX = 0, intMaxIT = 0, intMaxIC = 0;
  int16_t intLastR = 0, intBaseR = 0;
  int16_t intMaxFrBlock = 0;

  // The segments of a class letter; nullptr for a letter without segments.
  const ClassSegments* ClassOf(QChar letter) const;
  ClassSegments* ClassOf(QChar letter);

  // Segment i of a class (M 0..2, S 0..3, T 0..3, C 0..4, D 0..2; -1 the
  // special devices of M and D); any other letter or index gives a segment
  // that does not exist.
  DeviceSegment Seg(QChar letter, int i) const;
  DeviceSegment SegM(int i) const { return M.At(i); }
  DeviceSegment SegS(int i) const { return S.At(i); }
  DeviceSegment SegT(int i) const { return T.At(i); }
  DeviceSegment SegC(int i) const { return C.At(i); }
  DeviceSegment SegD(int i) const { return D.At(i); }
  DeviceSegment SegMSpecial() const { return M.special; }
  DeviceSegment SegDSpecial() const { return D.special; }

  // The highest number of a class letter (X, Y, M, S, T, C, D) below the
  // special devices; -1 for any other letter.
  int16_t Highest(QChar letter) const;
  // The highest number of a class below the special devices.
  int16_t intLastM() const { return M.Last(); }
  int16_t intLastS() const { return S.Last(); }
  int16_t intLastT() const { return T.Last(); }
  int16_t intLastC() const { return C.Last(); }
  int16_t intLastD() const { return D.Last(); }
};

// The ranges of a model code; for KW the timer arrangement decides the T
// segments (non-zero: T32..T62 in a segment of their own).
DeviceRanges DeviceRangesFor(int32_t code, int16_t timerSplit);

// Visibility of the menu items and the toolbar button that only some models
// have.
struct ModelMenus {
  bool mnuBmpEditor = false;
  bool mnuSystem__MIO = false;
  bool mnuSystem_FileReg = true;
  bool mnuCommDataEdit = true;
  bool mnuToolBar1 = true;
  bool mnuSystem__DataBankAccess = true;
  bool mnuEditCompContact = false;  // compare contact in the ladder input submenu
  bool tbCompareContact = false;    // toolbar button 20
};

struct ModelState : DeviceRanges {
  int32_t lngPlcType = 0;
  bool blnFloatInstr = false;     // floating-point instructions offered
  bool blnCompareContact = false;  // compare contacts offered
  QString strModelFilePrefix;     // prefix of new file names
  ModelMenus menus;               // as SetPlcType last set them

  // -1 where M(9000+n) / D(9000+n) may be written, 0 where read-only.
  std::array<bool, 256> blnSpecialMWritable{};
  std::array<bool, 256> blnSpecialDWritable{};

  // Where the comment records of T32..T62 sit: -1 in T segment 1 (the KW
  // split arrangement), 0 in T segment 0.
  int16_t intTimerRecordsSplit = 0;
};

// The file-name prefix of a model.
QString ModelFilePrefix(int32_t code);

void FillSpecialRelayNames(Editor& ed);
void FillSpecialRegisterNames(Editor& ed);
void FillSpecialRelayWritable(Editor& ed);
void FillSpecialRegisterWritable(Editor& ed);
// True when the device is a read-only special device (the message shown
// with show, else left in strAsmError).
bool CheckReadOnlySpecial(Editor& ed, const QString& text, bool show);
// True for I000, I001, I100, I101 ... I500, I501.
bool IsInputInterruptPointer(const QString& text);
