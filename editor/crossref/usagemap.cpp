/*
 * Keeps the editable state behind a grid of device lamps and turns it into what the window draws.
 * LoadUsageMap rebuilds the used marks and copies them, with the assignment tables, into
 * UsageMapState; clicks and typed ranges change those copies, and CommitAssignWork carries them
 * back into ed.devices. SelectUsageClass has to run before painting or clicking, and again after
 * chkMS8 changes, because it computes the lamps per row and the row totals that the other
 * functions read. Member pointers in kUsageClassDefs tie a class number to its tables, so the same
 * loops serve all classes.
 */
#include "editor/crossref/usagemap.h"

#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/editing/undokinds.h"
#include "editor/instructions/usedscan.h"
#include "platform/messagebox.h"

namespace {

struct UsageClassDef {
  const char* letter;
  // Name handed to the undo records; unlike letter it tells apart classes that share one, such as
  // M and MS.
  const char* text;
  MarkArray DeviceDbState::*used;
  MarkArray DeviceDbState::*assign;
  bool octal;
  bool special;
  // A mark at n stands for n and n + 1, so painting colours two lamps and a typed range advances
  // by two.
  bool pair;
};

// Indexed by class number, so the rows must keep this order. Row 10 has null member pointers that
// must not be applied to ed.devices; the loops therefore test IsUsageClass or go by kCommitOrder,
// which leaves 10 out.
const UsageClassDef kUsageClassDefs[kUsageClasses] = {
    {"X", "X", &DeviceDbState::blnUsedX, &DeviceDbState::blnAssignX, true, false, false},
    {"Y", "Y", &DeviceDbState::blnUsedY, &DeviceDbState::blnAssignY, true, false, false},
    {"M", "M", &DeviceDbState::blnUsedM, &DeviceDbState::blnAssignM, false, false, false},
    {"S", "S", &DeviceDbState::blnUsedS, &DeviceDbState::blnAssignS, false, false, false},
    {"T", "T", &DeviceDbState::blnUsedT, &DeviceDbState::blnAssignT, false, false, false},
    {"C", "C", &DeviceDbState::blnUsedC, &DeviceDbState::blnAssignC, false, false, false},
    {"D", "D", &DeviceDbState::blnUsedD16, &DeviceDbState::blnAssignD, false, false, false},
    {"M", "MS", &DeviceDbState::blnUsedMSpecial, &DeviceDbState::blnAssignMS, false, true, false},
    {"D", "DS", &DeviceDbState::blnUsedDSpecial16, &DeviceDbState::blnAssignDS, false, true, false},
    {"D", "D32", &DeviceDbState::blnUsedD32, &DeviceDbState::blnAssignD32, false, false, true},
    {"D", "", nullptr, nullptr, false, false, false},
    {"D", "DS32", &DeviceDbState::blnUsedDSpecial32, &DeviceDbState::blnAssignDS32, false, true, true},
};

// The commit order of the assignment tables.
constexpr int kCommitOrder[] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 11};

// X and Y are numbered in octal, so with eight lamps a row ends where the last digit rolls over:
// the second row is X10 to X17.
int LampsPerRow(const UsageMapState& s, int cls) {
  if (cls <= 1) return 8;
  if ((cls == 2 || cls == 3) && s.chkMS8) return 8;
  return 10;
}

// The class of the other word size (overlay), or -1.
int OtherClass(int cls) {
  switch (cls) {
    case 6: return 9;
    case 9: return 6;
    case 8: return 11;
    case 11: return 8;
    default: return -1;
  }
}

// For example, n = 8 in class 0 gives X10, and n = 13 in class 7 gives M9013.
QString LampNumberText(int cls, int n) {
  const UsageClassDef& c = kUsageClassDefs[cls];
  if (c.special) n += 9000;
  return QString::fromLatin1(c.letter) + (c.octal ? QString::number(n, 8) : QString::number(n));
}

}  // namespace

bool IsUsageClass(int cls) { return cls >= 0 && cls < kUsageClasses && cls != 10; }
QString UsageClassLetter(int cls) { return cls >= 0 && cls < kUsageClasses ? QString::fromLatin1(kUsageClassDefs[cls].letter) : QString(); }

// Returns -1 for class 10 and for numbers out of range. D16 and D32 share the letter D and
// therefore the same limit.
int UsageClassMax(const Editor& ed, int cls) {
  if (!IsUsageClass(cls)) return -1;
  const UsageClassDef& c = kUsageClassDefs[cls];
  const QChar letter = QLatin1Char(c.letter[0]);
  return c.special ? ed.model.Seg(letter, -1).max : ed.model.Highest(letter);
}

bool AnyUsageClassChanged(const UsageMapState& s) {
  return std::any_of(s.blnResClassChanged.begin(), s.blnResClassChanged.end(), [](bool f) { return f; });
}

void LoadUsageMap(Editor& ed, UsageMapState& s) {
  // The rebuild must come before the copies, or usedWork would start from whatever marks the last
  // build left.
  RebuildUsedComps(ed);
  BuildUsedCompMarks(ed);
  for (int c = 0; c < kUsageClasses; ++c) {
    if (!IsUsageClass(c)) continue;
    s.work[size_t(c)] = ed.devices.*(kUsageClassDefs[c].assign);
    s.usedWork[size_t(c)] = ed.devices.*(kUsageClassDefs[c].used);
  }
  s.chkOrder07 = s.chkMS8 = s.chkShowColor_Sub = false;
  s.blnResClassChanged.fill(false);
}

// Replaces usedWork as a whole, so a used mark that a click had cleared returns if the rebuild
// finds it again.
void RefreshUsedMarks(Editor& ed, UsageMapState& s) {
  RebuildUsedComps(ed);
  BuildUsedCompMarks(ed);
  for (int c = 0; c < kUsageClasses; ++c)
    if (IsUsageClass(c)) s.usedWork[size_t(c)] = ed.devices.*(kUsageClassDefs[c].used);
}

void SelectUsageClass(const Editor& ed, UsageMapState& s, int cls) {
  // An unknown class falls back to X. Class 10 is stored as shown, but the layout fields keep
  // their previous values.
  if (cls < 0 || cls >= kUsageClasses) cls = 0;
  s.intShownClass = static_cast<int16_t>(cls);
  if (cls == 10) return;
  const int p = LampsPerRow(s, cls);
  const int h = std::max(UsageClassMax(ed, cls), 0);
  s.intLampsPerRow = static_cast<int16_t>(p);
  // Rounds the h + 1 numbers up to whole rows: h = 207 with p = 8 gives 215 / 8 = 26, and h = 0
  // gives 1.
  s.intTotalRows = (h + p) / p;
  s.intLampRowsShown = static_cast<int16_t>(std::min<int32_t>(s.intTotalRows, kLampRows));
  // Clamps the remembered row again, since a different p can leave fewer rows than when it was
  // stored. intTotalRows must be set by now.
  ScrollUsageMap(ed, s, s.intClassFirstRow[size_t(cls)]);
}

void ScrollUsageMap(const Editor& ed, UsageMapState& s, int firstRow) {
  const int cls = s.intShownClass;
  if (!IsUsageClass(cls)) return;
  // 207 is the last number that 26 rows of 8 can hold. The limit is the same for rows of 10, so h
  // = 255 counts as scrollable although its largest first row is 26 - 26 = 0.
  if (UsageClassMax(ed, cls) <= 207) return;  // no scroll bar: the first row stays
  const int max = std::max<int32_t>(s.intTotalRows - kLampRows, 0);
  s.intClassFirstRow[size_t(cls)] = static_cast<int16_t>(std::clamp(firstRow, 0, max));
}

LampGridView PaintLampGrid(const Editor& ed, const UsageMapState& s) {
  LampGridView v;
  const int cls = s.intShownClass;
  v.letter = UsageClassLetter(cls);
  const int p = s.intLampsPerRow;
  v.orderCaption = GetResText(p == 10 ? kTextSeq0To9 : kTextSeq0To7);
  for (int j = 0; j < 10; ++j) {
    v.headerVisible[size_t(j)] = j < p;
    // With p = 8 and reversed order, offset 0 lands in header 7 and offset 7 in header 0.
    const int a = s.chkOrder07 ? p - 1 - j : j;
    if (j < p) v.header[size_t(a)] = j;
  }
  if (!IsUsageClass(cls)) return v;
  const int h = UsageClassMax(ed, cls);
  v.scrollVisible = h > 207;
  v.scrollMax = std::max<int32_t>(s.intTotalRows - kLampRows, 0);
  const StartupState& colors = ed.start;
  const int first = v.scrollVisible ? s.intClassFirstRow[size_t(cls)] : 0;
  const auto& U = s.usedWork[size_t(cls)];
  const auto& W = s.work[size_t(cls)];

  // All lamps are reset before any is painted, because a pair starting in the last column colours
  // the first lamp of the next row.
  for (int k = 0; k < s.intLampRowsShown * p; ++k) v.color[size_t(k)] = colors.lngColorNone;
  // Paints lamp k for number n from one class's tables; true when coloured.
  auto paint = [&](int c, int n, int k, int32_t used, int32_t assigned) {
    const auto& u = s.usedWork[size_t(c)];
    const auto& w = s.work[size_t(c)];
    int32_t colour = 0;
    // Assignment is tested first, so a number both assigned and used shows the assigned colour.
    if (Marked(w, n)) colour = assigned;
    else if (Marked(u, n)) colour = used;
    else return false;
    v.color[size_t(k)] = colour;
    // The bound admits index 260, the spill lamp, so a pair starting on lamp 259 stays inside the
    // array.
    if (kUsageClassDefs[c].pair && k + 1 <= kLamps) v.color[size_t(k) + 1] = colour;
    return true;
  };
  for (int r = 0; r < s.intLampRowsShown; ++r) {
    const int firstN = (first + r) * p;
    const int lastN = std::min(firstN + p - 1, h);
    v.rowVisible[size_t(r)] = true;
    const QString lo = LampNumberText(cls, firstN), hi = LampNumberText(cls, lastN);
    v.leftLabel[size_t(r)] = s.chkOrder07 ? hi : lo;
    v.rightLabel[size_t(r)] = s.chkOrder07 ? lo : hi;
    // Lamps keep their index in number order and just their screen column is mirrored, so
    // ToggleLampAssign needs no knowledge of chkOrder07.
    for (int j = 0; j < p; ++j) v.column[size_t(r * p + j)] = s.chkOrder07 ? p - 1 - j : j;
    for (int f = 0; f < p;) {
      const int n = firstN + f, k = r * p + f;
      if (n > h) {
        v.visible[size_t(k)] = false;
        ++f;
        continue;
      }
      v.visible[size_t(k)] = true;
      // A painted pair has already coloured the lamp of n + 1, so the loop then steps over it.
      bool skip = paint(cls, n, k, colors.lngColorUsed, colors.lngColorAssigned) && kUsageClassDefs[cls].pair;
      const int other = OtherClass(cls);
      if (s.chkShowColor_Sub && other >= 0) {
        if (v.color[size_t(k)] == colors.lngColorNone) {
          if (paint(other, n, k, colors.lngColorUsedSub, colors.lngColorAssignedSub) && kUsageClassDefs[other].pair) skip = true;
        } else if (cls == 6 && Marked(ed.devices.blnUsedD32, n) && k + 1 <= kLamps) {
          // n keeps its own colour while the double word starting there tints n + 1. That lamp is
          // still visited next, and a mark of its own replaces the tint.
          v.color[size_t(k) + 1] = colors.lngColorUsedSub;
        } else if (cls == 8 && Marked(ed.devices.blnUsedDSpecial32, n) && k + 1 <= kLamps) {
          v.color[size_t(k) + 1] = colors.lngColorUsedSub;
        }
      }
      f += skip ? 2 : 1;
    }
  }
  (void)U;
  (void)W;
  return v;
}

void ToggleLampAssign(Editor& ed, UsageMapState& s, int k) {
  const int cls = s.intShownClass;
  if (!IsUsageClass(cls) || k < 0 || k >= kLamps) return;
  const int first = UsageClassMax(ed, cls) > 207 ? s.intClassFirstRow[size_t(cls)] : 0;
  // With first row 3 and ten lamps a row, lamp 4 is number 34.
  const int n = first * s.intLampsPerRow + k;
  auto& U = s.usedWork[size_t(cls)];
  auto& W = s.work[size_t(cls)];
  if (n < 0 || n >= static_cast<int>(W.size()) || n > UsageClassMax(ed, cls)) return;
  // A D32 assignment also takes n + 1, which the last entry does not have.
  if (cls == 9 && n == static_cast<int>(U.size()) - 1) {
    ShowMessage(GetResText(kTextNoD32Assign), msgbox::Exclamation);
    return;
  }
  // A free number flips its assignment. One that is used and assigned loses both marks, and one
  // that is used but not assigned does not react.
  if (!U[size_t(n)]) {
    W[size_t(n)] = !W[size_t(n)];
    s.blnResClassChanged[size_t(cls)] = true;
  } else if (W[size_t(n)]) {
    W[size_t(n)] = false;
    U[size_t(n)] = false;
    s.blnResClassChanged[size_t(cls)] = true;
  }
}

bool ApplyManualRange(Editor& ed, UsageMapState& s, const QString& from, const QString& to, bool flag) {
  const int cls = s.intShownClass;
  if (!IsUsageClass(cls)) return false;
  QString a = from, b = to;
  int16_t first = 0, last = 0;
  if (!ParseRangePair(ed, UsageClassLetter(cls), a, b, first, last, cls)) return false;
  auto& U = s.usedWork[size_t(cls)];
  auto& W = s.work[size_t(cls)];
  // A range that runs past the class's table is cut at its end.
  const int end = std::min<int>(last, static_cast<int>(W.size()) - 1);
  // For a pair class the range 10 to 15 marks 10, 12 and 14.
  const int step = kUsageClassDefs[cls].pair ? 2 : 1;
  for (int n = std::max<int>(first, 0); n <= end; n += step) {
    // Tests W before the next line overwrites it: a used mark goes only together with an
    // assignment, so numbers that are merely used keep theirs.
    if (W[size_t(n)] && !flag) U[size_t(n)] = false;
    W[size_t(n)] = flag;
  }
  s.blnResClassChanged[size_t(cls)] = true;
  return true;
}

bool CommitAssignWork(Editor& ed, UsageMapState& s) {
  if (!AnyUsageClassChanged(s)) return false;
  ed.devices.blnRebuildUsedComps = true;
  // Kind 1 opens the undo group and kind 3 closes it; the kind 2 records between them carry the
  // single changes.
  RecordUsageStatusUndo(ed, 1, QString(), 0, false);
  for (int c : kCommitOrder) {
    MarkArray& table = ed.devices.*(kUsageClassDefs[c].assign);
    const auto& work = s.work[size_t(c)];
    // Compares every class in the order list, flagged or not. A flag may be set without any
    // difference, and equal entries add no record.
    for (size_t n = 0; n < table.size() && n < work.size(); ++n) {
      if (table[n] == work[n]) continue;
      // Must precede the assignment below, since the record takes the old value.
      RecordUsageStatusUndo(ed, 2, QString::fromLatin1(kUsageClassDefs[c].text), static_cast<int16_t>(n), table[n]);
      table[n] = work[n];
    }
    // Used marks the user took away with an assignment.
    MarkArray& used = ed.devices.*(kUsageClassDefs[c].used);
    const auto& usedWork = s.usedWork[size_t(c)];
    for (size_t n = 0; n < used.size() && n < usedWork.size(); ++n) used[n] = usedWork[n];
  }
  RecordUsageStatusUndo(ed, 3, QString(), 0, false);
  ed.doc.blnModified = true;
  return true;
}
