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

// The device ranges of one model.
struct DeviceRanges {
  int16_t intMaxX = 0, intMaxY = 0;
  int16_t intLastM = 0, intLastS = 0, intLastT = 0, intLastC = 0, intLastD = 0;
  int16_t intMaxM0 = -1, intMaxM1 = -1, intMaxM2 = -1;
  int16_t intBaseM0 = -1, intBaseM1 = -1, intBaseM2 = -1;
  int16_t intMaxMSpecial = -1, intBaseMSpecial = -1;
  int16_t intMaxS0 = -1, intMaxS1 = -1, intMaxS2 = -1, intMaxS3 = -1;
  int16_t intBaseS0 = -1, intBaseS1 = -1, intBaseS2 = -1, intBaseS3 = -1;
  int16_t intMaxT0 = -1, intMaxT1 = -1, intMaxT2 = -1, intMaxT3 = -1;
  int16_t intBaseT0 = -1, intBaseT1 = -1, intBaseT2 = -1, intBaseT3 = -1;
  int16_t intMaxC0 = -1, intMaxC1 = -1, intMaxC2 = -1, intMaxC3 = -1, intMaxC4 = -1;
  int16_t intBaseC0 = -1, intBaseC1 = -1, intBaseC2 = -1, intBaseC3 = -1, intBaseC4 = -1;
  int16_t intMaxD0 = -1, intMaxD1 = -1, intMaxD2 = -1;
  int16_t intBaseD0 = -1, intBaseD1 = -1, intBaseD2 = -1;
  int16_t intMaxDSpecial = -1, intBaseDSpecial = -1;
  int16_t intMaxV = 0, intMaxZ = 0, intMaxP = 0, intMaxN = 0;
  int16_t intMaxIX = 0, intMaxIT = 0, intMaxIC = 0;
  int16_t intLastR = 0, intBaseR = 0;
  int16_t intMaxFrBlock = 0;

  // Segment i of a class (M 0..2, S 0..3, T 0..3, C 0..4, D 0..2); a segment
  // index outside those gives a segment that does not exist.
  // (kCompSegments in editor/core/devicedb.h places them.)
  DeviceSegment Seg(QChar letter, int i) const;
  DeviceSegment SegM(int i) const { return Seg(u'M', i); }
  DeviceSegment SegS(int i) const { return Seg(u'S', i); }
  DeviceSegment SegT(int i) const { return Seg(u'T', i); }
  DeviceSegment SegC(int i) const { return Seg(u'C', i); }
  DeviceSegment SegD(int i) const { return Seg(u'D', i); }
  DeviceSegment SegMSpecial() const { return {intBaseMSpecial, intMaxMSpecial}; }
  DeviceSegment SegDSpecial() const { return {intBaseDSpecial, intMaxDSpecial}; }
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
  int16_t blnFloatInstr = 0;      // floating-point instructions offered
  int16_t blnCompareContact = 0;  // compare contacts offered
  QString strModelFilePrefix;     // prefix of new file names
  ModelMenus menus;               // as SetPlcType last set them

  // -1 where M(9000+n) / D(9000+n) may be written, 0 where read-only.
  std::array<int16_t, 256> blnSpecialMWritable{};
  std::array<int16_t, 256> blnSpecialDWritable{};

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
// -1 when the device is a read-only special device (the message shown with
// show != 0, else left in strAsmError), else 0.
int16_t CheckReadOnlySpecial(Editor& ed, const QString& text, int16_t show);
// -1 for I000, I001, I100, I101 ... I500, I501.
int16_t IsInputInterruptPointer(const QString& text);
