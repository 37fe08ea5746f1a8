// The device database: one fixed table of records (used flag, nickname,
// wiring text, comment) per device segment, sized for the largest model;
// the per-number used marks; and the marks the user assigned by hand.
// Access by device text goes through AccessCompRecord, which exchanges one
// record with the current-record globals.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "editor/core/plcmodel.h"

struct Editor;

struct typCompInfo {
  int16_t used = 0;  // -1 used by the program or given texts by the user
  QString nickname;  // for special relays and registers: the built-in name
  QString wiring;    // wiring text (interrupt records: the full pointer number)
  QString comment;
};

using CompTable = std::vector<typCompInfo>;
using MarkArray = std::vector<bool>;  // one mark per device number

// The mark of device number n; false outside the table.
inline bool Marked(const MarkArray& marks, int n) {
  return n >= 0 && static_cast<size_t>(n) < marks.size() && marks[static_cast<size_t>(n)];
}

struct DeviceDbState {
  // The "Using" box of the device comment table (1 checked).
  int16_t intCompUsingCheck = 1;
  // Record tables; record index = device number - first number of the segment.
  CompTable udtCompX = CompTable(512), udtCompY = CompTable(512);
  CompTable udtCompM0 = CompTable(2000), udtCompM1 = CompTable(3120), udtCompM2 = CompTable(1120);
  CompTable udtCompMSpecial = CompTable(256);
  CompTable udtCompS0 = CompTable(10), udtCompS1 = CompTable(490), udtCompS2 = CompTable(400),
            udtCompS3 = CompTable(100);
  CompTable udtCompT0 = CompTable(200), udtCompT1 = CompTable(46), udtCompT2 = CompTable(4),
            udtCompT3 = CompTable(6);
  CompTable udtCompC0 = CompTable(100), udtCompC1 = CompTable(100), udtCompC2 = CompTable(20),
            udtCompC3 = CompTable(15), udtCompC4 = CompTable(21);
  CompTable udtCompD0 = CompTable(7000), udtCompD1 = CompTable(1192), udtCompD2 = CompTable(680);
  CompTable udtCompDSpecial = CompTable(256);
  CompTable udtCompV = CompTable(8), udtCompZ = CompTable(8);
  CompTable udtCompP = CompTable(256), udtCompN = CompTable(256);
  CompTable udtCompIX = CompTable(6);  // index = pointer number \ 100 (I0xx..I5xx)
  CompTable udtCompIT = CompTable(3);  // index = (number - 600) \ 100 (I6xx..I8xx)
  CompTable udtCompIC = CompTable(6);  // index = (number - 10) \ 10 (I010..I060)

  // Current record (the exchange area of AccessCompRecord).
  bool blnCompAssigned = false;
  QString strCompNickName;
  QString strCompWireInfo;
  QString strCompComment;

  // Used marks by device number, true used.
  MarkArray blnUsedX = MarkArray(512), blnUsedY = MarkArray(512);
  MarkArray blnUsedM = MarkArray(5120);
  MarkArray blnUsedMSpecial = MarkArray(256);
  MarkArray blnUsedS = MarkArray(1000);
  MarkArray blnUsedT = MarkArray(256), blnUsedC = MarkArray(256);
  MarkArray blnUsedT32 = MarkArray(256), blnUsedC32 = MarkArray(256);
  MarkArray blnUsedD16 = MarkArray(8192), blnUsedD32 = MarkArray(8192);
  MarkArray blnUsedDKind5 = MarkArray(8192), blnUsedDReal = MarkArray(8192);
  MarkArray blnUsedDSpecial16 = MarkArray(256), blnUsedDSpecial32 = MarkArray(256);
  MarkArray blnUsedP = MarkArray(256);
  MarkArray blnUsedIX = MarkArray(6), blnUsedIT = MarkArray(3), blnUsedIC = MarkArray(6);

  // Devices the user assigned by hand in the resource-usage windows (stored
  // with the project); they pair with the used marks of the same class.
  MarkArray blnAssignX = MarkArray(512), blnAssignY = MarkArray(512);
  MarkArray blnAssignM = MarkArray(5120), blnAssignS = MarkArray(1000);
  MarkArray blnAssignT = MarkArray(256), blnAssignC = MarkArray(256);
  MarkArray blnAssignMS = MarkArray(256);
  MarkArray blnAssignD = MarkArray(8192), blnAssignDS = MarkArray(256);
  MarkArray blnAssignD32 = MarkArray(8192), blnAssignDS32 = MarkArray(256);

  // The used-device records and marks are stale and must be rebuilt.
  bool blnRebuildUsedComps = true;
};

// The segments of the segmented device classes (M, S, T, C, D): for each,
// its record table; the model's ranges (DeviceRanges::Seg) place it.
struct CompSegmentDef {
  const char* letter;  // the class letter: "M", "S", "T", "C" or "D"
  int index;           // segment index within the class; -1 the special devices (9000..)
  CompTable DeviceDbState::*table;

  bool IsSpecial() const { return index < 0; }
  QChar Letter() const { return QLatin1Char(letter[0]); }
  DeviceSegment In(const DeviceRanges& r) const { return r.Seg(Letter(), index); }
  CompTable& TableIn(DeviceDbState& d) const { return d.*table; }
  const CompTable& TableIn(const DeviceDbState& d) const { return d.*table; }
};

// Class by class (M, S, T, C, D), the segments in order, each class's
// special devices after its segments.
inline constexpr CompSegmentDef kCompSegments[] = {
    {"M", 0, &DeviceDbState::udtCompM0},
    {"M", 1, &DeviceDbState::udtCompM1},
    {"M", 2, &DeviceDbState::udtCompM2},
    {"M", -1, &DeviceDbState::udtCompMSpecial},
    {"S", 0, &DeviceDbState::udtCompS0},
    {"S", 1, &DeviceDbState::udtCompS1},
    {"S", 2, &DeviceDbState::udtCompS2},
    {"S", 3, &DeviceDbState::udtCompS3},
    {"T", 0, &DeviceDbState::udtCompT0},
    {"T", 1, &DeviceDbState::udtCompT1},
    {"T", 2, &DeviceDbState::udtCompT2},
    {"T", 3, &DeviceDbState::udtCompT3},
    {"C", 0, &DeviceDbState::udtCompC0},
    {"C", 1, &DeviceDbState::udtCompC1},
    {"C", 2, &DeviceDbState::udtCompC2},
    {"C", 3, &DeviceDbState::udtCompC3},
    {"C", 4, &DeviceDbState::udtCompC4},
    {"D", 0, &DeviceDbState::udtCompD0},
    {"D", 1, &DeviceDbState::udtCompD1},
    {"D", 2, &DeviceDbState::udtCompD2},
    {"D", -1, &DeviceDbState::udtCompDSpecial},
};

// The entries of kCompSegments of one class (empty for any other letter).
std::span<const CompSegmentDef> CompSegmentsOf(QChar letter);
// Segment index of a class (-1 its special devices); nullptr when there is none.
const CompSegmentDef* FindCompSegment(QChar letter, int index);

// "Read", "Write" or "Fill" of the record of a device text.
void AccessCompRecord(Editor& ed, const QString& operation, const QString& text);
void MarkCompUsed(Editor& ed, const QString& text);
void MarkCompUsedIfFree(Editor& ed, const QString& text);
// Releases the device (used flag 0, texts cleared) when no cell of the grid
// names it.
void ReleaseCompIfUnused(Editor& ed, const QString& text);
// The device whose record carries the nickname (the last match), or empty.
QString FindCompByNickname(const Editor& ed, const QString& nickname);
void SetCompNickname(Editor& ed, const QString& text, const QString& nickname);
void ClearCompDatabase(Editor& ed);
void ClearAllCompUsedFlags(Editor& ed);
void ClearUsedMarks(Editor& ed);
void BuildUsedCompMarks(Editor& ed);
void AddManualCompMarks(Editor& ed);
void RemoveManualCompMarks(Editor& ed);

// Helpers of the clear and copy loops; indexes beyond the arrays are skipped.
void ClearCompTable(CompTable& table, int highest);
void ClearCompUsedFlags(CompTable& table, int highest);
void CopyUsedFlagsToMarks(const CompTable& table, MarkArray& marks, int first, int highest);
void MarkAssigned(const MarkArray& manual, MarkArray& marks, int highest);
void UnmarkAssigned(const MarkArray& manual, MarkArray& marks);
