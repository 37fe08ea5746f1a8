// The resource usage map: for one device class at a time a grid of lamps,
// one per number, coloured when the program uses the number, in another
// colour when the user assigned it by hand. The user edits the manual
// assignments (lamp clicks, a typed range joined or removed) in working
// copies; OK writes them into the assignment tables as one undo group.
// Used marks that an edit takes away are kept in working copies as well,
// so Cancel leaves the editor exactly as it was.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "editor/core/devicedb.h"

struct Editor;

inline constexpr int kUsageClasses = 12;  // 0 X .. 6 D16, 7 SpecM, 8 SpecD, 9 D32, 10 (unused), 11 SpecD32
inline constexpr int kLampRows = 26;
inline constexpr int kLamps = 260;  // plus one hidden spill lamp

// One window's state; it lives while the editor runs (first rows survive
// closing), the rest is reloaded at every load.
struct UsageMapState {
  std::array<MarkArray, kUsageClasses> work;      // assignment working copies
  std::array<MarkArray, kUsageClasses> usedWork;  // used-mark working copies
  std::array<int16_t, kUsageClasses> intClassFirstRow{};
  std::array<bool, kUsageClasses> blnResClassChanged{};
  int16_t intShownClass = 0;
  int16_t intLampsPerRow = 10;
  int16_t intLampRowsShown = kLampRows;
  int32_t intTotalRows = 0;
  bool chkOrder07 = false;        // reversed column order
  bool chkMS8 = false;            // 8 lamps a row for M and S
  bool chkShowColor_Sub = false;  // overlay of the other word size
};

// What the window shows.
struct LampGridView {
  std::array<int32_t, kLamps + 1> color{};
  std::array<bool, kLamps + 1> visible{};
  std::array<int, kLamps + 1> column{};  // screen column of each lamp
  std::array<QString, kLampRows> leftLabel, rightLabel;
  std::array<bool, kLampRows> rowVisible{};
  std::array<int, 10> header{};  // the offset each column header names
  std::array<bool, 10> headerVisible{};
  bool scrollVisible = false;
  int scrollMax = 0;
  QString orderCaption;
  QString letter;  // the class letter of the range boxes
};

// The class's letter and highest number (an offset from 9000 for the
// special classes).
QString UsageClassLetter(int cls);
int UsageClassMax(const Editor& ed, int cls);
bool IsUsageClass(int cls);  // 0..11 without 10

// Load: fresh used marks, working copies of the tables, change flags clear.
void LoadUsageMap(Editor& ed, UsageMapState& s);
// The program changed: fresh used marks; the assignment edits stay.
void RefreshUsedMarks(Editor& ed, UsageMapState& s);
// Shows a class: lamps a row, rows, first row within the scroll range.
void SelectUsageClass(const Editor& ed, UsageMapState& s, int cls);
// Sets the shown class's first row (a scroll); clamped to the range.
void ScrollUsageMap(const Editor& ed, UsageMapState& s, int firstRow);
LampGridView PaintLampGrid(const Editor& ed, const UsageMapState& s);
// A click on lamp k; shows the refusal for the last D32 number.
void ToggleLampAssign(Editor& ed, UsageMapState& s, int k);
// Join (flag true) or remove the typed range; false when the range was
// refused (the texts stay).
bool ApplyManualRange(Editor& ed, UsageMapState& s, const QString& from, const QString& to, bool flag);
// OK: when a class changed, the tables take the working copies inside one
// undo group, the project is modified and the used marks are rebuilt at
// their next use. True when a class had changed.
bool CommitAssignWork(Editor& ed, UsageMapState& s);
bool AnyUsageClassChanged(const UsageMapState& s);
