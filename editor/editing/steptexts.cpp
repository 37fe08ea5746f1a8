// The step-text history.
#include "editor/editing/steptexts.h"

#include <cmath>

#include "editor/core/editor.h"
#include "editor/ladderview/viewstate.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/undo.h"
#include "editor/editing/undo_internal.h"
#include "editor/ladderview/ladderview.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"

using namespace undo_internal;

namespace {

// Keeps the step texts of the ladder rows in line with row edits by logging each edit in a ring of
// 16-bit slots. A push writes the old dirty row, the saved step numbers and a closing -1, and
// leaves the position on that -1, where the next push starts; a pop walks the same slots
// backwards. ShiftRowStepTexts pushes before it moves texts, because the move overwrites them,
// while StepTextsUndo moves rows back first and then pops into the reopened ones. Both work from
// the current undo record, so it must be selected before the call.
int16_t& RingAt(Editor& ed, int pos) {
  if (pos < 0 || pos >= kStepTextRingSlots) pos = 0;
  return ed.edit.intStepTextRing[static_cast<size_t>(pos)];
}

void RingForward(Editor& ed) {
  int16_t& p = ed.edit.intStepTextRingPos;
  p = p >= kStepTextRingSlots - 1 ? 0 : static_cast<int16_t>(p + 1);
}

void RingBack(Editor& ed) {
  int16_t& p = ed.edit.intStepTextRingPos;
  p = p <= 0 ? static_cast<int16_t>(kStepTextRingSlots - 1) : static_cast<int16_t>(p - 1);
}

// Rows outside the ladder share one static string that is emptied on each call, so a write to such
// a row is dropped and a read gives an empty text.
QString& TextOf(Editor& ed, int row) {
  static QString outside;
  if (!IsLadderRow(row)) {
    outside.clear();
    return outside;
  }
  return ed.prog.strRowStepNo[static_cast<size_t>(row)];
}

typNetworkEntry* EntryOf(Editor& ed, int row) {
  if (row < 0 || row >= kNetworkTableRows) return nullptr;
  return &ed.translate.net.udtNetworkTable[static_cast<size_t>(row)];
}

// Row `to` takes the step text and the network entry of row `from`.
void CopyRowState(Editor& ed, int to, int from, bool entries) {
  if (!IsLadderRow(to)) return;
  // A source row past the ladder counts as empty, so shifting up blanks the last rows instead of
  // reading beyond the array.
  TextOf(ed, to) = IsLadderRow(from) ? TextOf(ed, from) : QString();
  if (entries) {
    typNetworkEntry* t = EntryOf(ed, to);
    typNetworkEntry* f = EntryOf(ed, from);
    if (t) *t = f ? *f : typNetworkEntry{};
  }
}

// Text that is no number, the empty text included, becomes 0; other values are rounded and clamped
// to the 16 bits of a ring slot, so 40000 is saved as 32767.
int16_t NumberOfText(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok) return 0;
  const double r = std::nearbyint(v);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

// The letter that decides the step-text shift of a record: the second
// character of its code, the third for a drag-and-drop boundary ("@m"), and
// for a component edit chained to a cell or output edit that edit's letter.
QString ShiftLetter(const typUndoRecord& r) {
  const QString code = r.strCode;
  QString letter = code.mid(1, 1);
  if (letter == QLatin1String("m")) return code.mid(2, 1);
  if (letter == QLatin1String("W") && code.size() >= 3) return code.mid(2, 1);
  return letter;
}

}  // namespace

void ResetStepTextHistory(Editor& ed) {
  ed.view.intFirstDirtyRow = 32767;
  ed.doc.blnPartialParseOK = false;
  ed.edit.intStepTextRingPos = 0;
}

void PushStepTexts(Editor& ed, int16_t row, int16_t count, int16_t source) {
  // Example at position 0 with mark 32767: a push of row 5, count 2, source -1 writes 32767, the
  // numbers of rows 5 and 6, then -1 into slots 0 to 3, and the mark becomes 5.
  RingAt(ed, ed.edit.intStepTextRingPos) = ed.view.intFirstDirtyRow;
  RingForward(ed);
  if (row < ed.view.intFirstDirtyRow) ed.view.intFirstDirtyRow = row;
  for (int i = 1; i <= count; ++i) {
    const int from = source == -1 ? row + i - 1 : source + i - 1;
    RingAt(ed, ed.edit.intStepTextRingPos) = NumberOfText(TextOf(ed, from));
    RingForward(ed);
  }
  RingAt(ed, ed.edit.intStepTextRingPos) = -1;
}

void PopStepTexts(Editor& ed, int16_t row, int16_t count) {
  // Slots come back in reverse order, so the last row is filled first. A -1 is an end marker: the
  // step back is undone and the row keeps its text.
  for (int n = count; n >= 1; --n) {
    RingBack(ed);
    const int16_t v = RingAt(ed, ed.edit.intStepTextRingPos);
    if (v == -1) {
      RingForward(ed);
      continue;
    }
    const int target = row + n - 1;
    if (!IsLadderRow(target)) continue;
    // Since 0 also stands for an empty text, it becomes empty again, except on row 0, which gets
    // "0".
    TextOf(ed, target) = (v == 0 && target != 0) ? QString() : QString::number(v);
  }
  RingBack(ed);
  const int16_t v = RingAt(ed, ed.edit.intStepTextRingPos);
  if (v == -1)
    RingForward(ed);
  else
    ed.view.intFirstDirtyRow = v;
}

void ShiftRowStepTexts(Editor& ed, int16_t row) {
  const typUndoRecord& r = Cur(ed);
  const QString letter = ShiftLetter(r);
  const int L = ed.ladder.intLadderLength;
  const int N = CountOf(r);
  if (letter == QLatin1String("N") || letter == QLatin1String("U") || letter == QLatin1String("W")) return;
  if (letter == QLatin1String("D")) {
    PushStepTexts(ed, row, static_cast<int16_t>(N), -1);
    for (int k = row; k <= L - N; ++k) CopyRowState(ed, k, k + N, false);
  } else if (letter == QLatin1String("d") || letter == QLatin1String("L") || letter == QLatin1String("R")) {
    PushStepTexts(ed, ed.ladder.intMarkRowFrom, 0, -1);
  } else if (letter == QLatin1String("I")) {
    PushStepTexts(ed, row, 0, -1);
    // Runs from the bottom up so that each source is read before it is overwritten: with row 3 and
    // N 2, row 4 goes to 6, then row 3 to 5, and rows 3 and 4 are emptied.
    for (int k = L; k >= row; --k) CopyRowState(ed, k + N, k, false);
    for (int k = row; k < row + N; ++k) TextOf(ed, k).clear();
  } else if (letter == QLatin1String("M")) {
    const int src = r.intUp;
    PushStepTexts(ed, row, static_cast<int16_t>(N), static_cast<int16_t>(src));
    // Moving down: with src 2, row 8 and N 2, rows 2 to 5 take the texts of rows 4 to 7, and rows
    // 6 and 7 are emptied for the moved block.
    if (row > src) {
      for (int k = src; k <= row - N - 1; ++k) CopyRowState(ed, k, k + N, false);
      for (int k = row - N; k <= row - 1; ++k) TextOf(ed, k).clear();
    } else {
      for (int k = src - 1; k >= row; --k) CopyRowState(ed, k + N, k, false);
      for (int k = row; k <= row + N - 1; ++k) TextOf(ed, k).clear();
    }
  } else if (letter == QLatin1String("Z")) {
    const int K = r.intKind > 0 ? r.intKind : 0;
    if (L + K > kLadderRowLimit) {
      ShowMessage(GetResText(kTextOverRange), 48, QString());
      return;
    }
    PushStepTexts(ed, row, static_cast<int16_t>(K), -1);
    for (int k = L; k >= row; --k) CopyRowState(ed, k + K, k, false);
    for (int k = row; k < row + K; ++k) TextOf(ed, k).clear();
  } else {
    PushStepTexts(ed, row, 0, -1);
  }
}

void StepTextsUndo(Editor& ed, const QString& letter) {
  const typUndoRecord& r = Cur(ed);
  const int row = r.intRow;
  const int L = ed.ladder.intLadderLength;
  const int N = CountOf(r);
  if (letter == QLatin1String("m")) return;
  if (letter == QLatin1String("D")) {
    for (int k = L; k >= row; --k) CopyRowState(ed, k + N, k, true);
    for (int k = row; k < row + N; ++k) ClearNetworkEntry(ed, k);
    PopStepTexts(ed, static_cast<int16_t>(row), static_cast<int16_t>(N));
  } else if (letter == QLatin1String("I")) {
    for (int k = row; k <= L - N; ++k) CopyRowState(ed, k, k + N, true);
    PopStepTexts(ed, 0, 0);
  } else if (letter == QLatin1String("M")) {
    const int src = r.intUp;
    const int dest = row > src ? row - N : row;
    std::vector<typNetworkEntry> kept;
    // The moved block's entries are copied out first, because the shift below overwrites them; the
    // ring holds step numbers, not network entries.
    for (int i = 0; i < N; ++i) {
      const typNetworkEntry* e = EntryOf(ed, dest + i);
      kept.push_back(e ? *e : typNetworkEntry{});
    }
    if (row > src) {
      for (int k = row - 1; k >= src + N; --k) CopyRowState(ed, k, k - N, true);
    } else {
      for (int k = row; k <= src - 1; ++k) CopyRowState(ed, k, k + N, true);
    }
    PopStepTexts(ed, static_cast<int16_t>(src), static_cast<int16_t>(N));
    for (int i = 0; i < N; ++i) {
      typNetworkEntry* e = EntryOf(ed, src + i);
      if (e) *e = kept[static_cast<size_t>(i)];
    }
  } else if (letter == QLatin1String("Z")) {
    const int K = r.intKind > 0 ? r.intKind : 0;
    for (int k = row; k <= L - K; ++k) CopyRowState(ed, k, k + K, true);
    PopStepTexts(ed, static_cast<int16_t>(row), static_cast<int16_t>(K));
  } else if (letter == QLatin1String("P")) {
    // A P group has one history entry per record, as StepTextsRedo writes them, each with a dirty
    // row but no step numbers.
    for (int i = 0; i < N; ++i) PopStepTexts(ed, 0, 0);
  } else if (letter == QLatin1String("N") || letter == QLatin1String("U") || letter == QLatin1String("W")) {
    // nothing but the redraw
  } else {
    PopStepTexts(ed, 0, 0);
  }
  if (ed.view.blnWindowLoaded) {
    int16_t first = 0;
    Show_lblStepNum(ed, first);
  }
}

void StepTextsRedo(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  const QString letter = ShiftLetter(r);
  if (letter == QLatin1String("m")) return;
  if (r.strCode.mid(1, 1) == QLatin1String("P")) {
    const int N = CountOf(r);
    // Each record of the group pushes its own row, so the mark drops to the smallest of them.
    for (int i = 0; i < N; ++i) PushStepTexts(ed, Rec(ed, UndoSlotAt(ed, i)).intRow, 0, -1);
    return;
  }
  ShiftRowStepTexts(ed, r.intRow);
}
