// The network table follows the edits: every undoable edit marks the
// networks it touched and moves the entries with their rows; every update
// is logged so that undo and redo can take the table back and forth.
#include <algorithm>
#include <array>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/core/roles.h"
#include "editor/translate/roles.h"
#include "editor/translate/translatestate.h"
#include "editor/translate/undorecord.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int kLastRow = kNetworkTableRows - 1;  // 8232

bool InTable(int row) { return row >= 0 && row <= kLastRow; }

std::vector<typNetworkEntry>& Table(Editor& ed) { return ed.translate.net.udtNetworkTable; }

int LadderLength(const Editor& ed) { return std::clamp<int>(ed.ladder.intLadderLength, 0, kLastRow); }

// The cell steps of a row (the steps of its instructions) travel with the
// row's entry, so that the partial translation can shift them with a
// network whose code it copies.
using CellSteps = std::array<int16_t, kCellStepColumns>;

CellSteps CellsOf(const Editor& ed, int row) {
  CellSteps c{};
  const TranslateState& t = ed.translate;
  if (row >= 0 && row < t.intCellStepRows)
    std::copy_n(t.intCellStep.begin() + static_cast<size_t>(row) * kCellStepColumns, kCellStepColumns, c.begin());
  return c;
}

void SetCells(Editor& ed, int row, const CellSteps& c) {
  TranslateState& t = ed.translate;
  if (row >= 0 && row < t.intCellStepRows)
    std::copy(c.begin(), c.end(), t.intCellStep.begin() + static_cast<size_t>(row) * kCellStepColumns);
}

// entry[to] = entry[from], both inside the table.
void CopyEntry(Editor& ed, int to, int from) {
  if (!InTable(to)) return;
  Table(ed)[to] = InTable(from) ? Table(ed)[from] : typNetworkEntry{};
  SetCells(ed, to, CellsOf(ed, from));
}

// Entries from..L move count rows down (the last ones fall off the table);
// from..from+count-1 are cleared when clear is set.
void ShiftDown(Editor& ed, int from, int count, bool clear) {
  if (count <= 0 || from < 0) return;
  for (int k = std::min(LadderLength(ed), kLastRow - count); k >= from; --k) CopyEntry(ed, k + count, k);
  if (clear)
    for (int k = from; k < from + count; ++k) {
      ClearNetworkEntry(ed, k);
      SetCells(ed, k, CellSteps{});
    }
}

// Entries from..L-count take the entries count rows below.
void ShiftUp(Editor& ed, int from, int count) {
  if (count <= 0 || from < 0) return;
  for (int k = from; k <= LadderLength(ed) - count; ++k) CopyEntry(ed, k, k + count);
}

void LogNetworkEntry(Editor& ed, int row) {
  if (!InTable(row)) return;
  NetworkTableState& t = ed.translate.net;
  if (t.lngNetworkChangePos < 0) t.lngNetworkChangePos = 0;
  if (t.lngNetworkChangePos >= static_cast<int32_t>(t.udtNetworkChangeLog.size()))
    t.udtNetworkChangeLog.resize(t.lngNetworkChangePos + 1);
  t.udtNetworkChangeLog[t.lngNetworkChangePos] = {static_cast<int16_t>(row), Table(ed)[row]};
  ++t.lngNetworkChangePos;
  if (t.lngNetworkChangePos >= t.lngNetworkChangeTop) {
    t.lngNetworkChangeTop += kNetworkLogGrowth;
    t.udtNetworkChangeLog.resize(t.lngNetworkChangeTop + 1);
  }
}

// Raises the state of every network with a row in a..a+c-1 to b (3 for a
// network the range cuts into), logging each entry before it changes.
void MarkNetworksInRows(Editor& ed, int a, int16_t b, int c, bool log = true) {
  int n = c;
  int d = a + c - 1;
  while (n >= 1 && d >= 0) {
    if (!IsNetworkStartRow(ed, d)) {
      bool moved = false;
      while (d > 0 && !IsNetworkStartRow(ed, d)) {
        --n;
        if (n >= 0 && log) LogNetworkEntry(ed, d);
        --d;
        moved = true;
      }
      if (moved) b = kNetChanged;
    }
    if (InTable(d)) {
      if (log) LogNetworkEntry(ed, d);
      if (Table(ed)[d].state < b) Table(ed)[d].state = b;
    }
    --n;
    --d;
  }
}

int CountOf(const typUndoRecord& r) {
  return static_cast<int>(std::clamp(vb::Val(r.strCount), 0.0, static_cast<double>(kNetworkTableRows)));
}

// The block entry k, or an empty one (its rows get assembled) when the
// block table does not hold that many rows.
typNetworkEntry BlockEntry(const Editor& ed, int k, int rows) {
  const NetworkTableState& t = ed.translate.net;
  if (static_cast<int>(t.udtBlockNetworks.size()) < rows + 1 || k < 0) return typNetworkEntry{};
  return t.udtBlockNetworks[k];
}

// The moves of "M": count rows from source to target; the block entries
// land at the target.
void MoveEntries(Editor& ed, int target, int source, int count, const std::vector<typNetworkEntry>& moved) {
  std::vector<CellSteps> cells(std::max(count, 0));
  for (int k = 0; k < count; ++k) cells[k] = CellsOf(ed, source + k);
  int a = target;
  if (source < a) {
    for (int k = source; k <= a - count - 1; ++k) CopyEntry(ed, k, k + count);
    a -= count;
  } else {
    for (int k = source - 1; k >= a; --k) CopyEntry(ed, k + count, k);
  }
  for (int k = 0; k < count; ++k)
    if (InTable(a + k)) {
      Table(ed)[a + k] = k < static_cast<int>(moved.size()) ? moved[k] : typNetworkEntry{};
      SetCells(ed, a + k, cells[k]);
    }
}

void GrowEditLog(NetworkTableState& t) {
  if (t.intNetworkEditPos >= t.intNetworkEditTop) {
    t.intNetworkEditTop = static_cast<int16_t>(std::min<int>(t.intNetworkEditTop + kNetworkLogGrowth, INT16_MAX - 1));
    t.udtNetworkEditLog.resize(t.intNetworkEditTop + 1);
  }
}

// Redo of one logged update.
void ReplayNetworkTableEdit(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  if (t.intNetworkEditPos < 0 || t.intNetworkEditPos >= static_cast<int>(t.udtNetworkEditLog.size())) return;
  const typNetworkEdit& e = t.udtNetworkEditLog[t.intNetworkEditPos];
  if (e.actionCode.isEmpty()) {
    // Nothing logged to replay: the edit was made before the last
    // translation. The table cannot tell what it changes, so the next
    // partial translation translates everything.
    ed.doc.blnPartialParseOK = false;
    return;
  }
  for (int i = e.firstChange; i <= e.lastChange; ++i) {
    if (i < 0 || i >= static_cast<int>(t.udtNetworkChangeLog.size())) break;
    typNetworkChange& c = t.udtNetworkChangeLog[i];
    if (InTable(c.row)) std::swap(Table(ed)[c.row], c.entry);
  }
  t.lngNetworkChangePos = e.lastChange + 1;
  ++t.intNetworkEditPos;
  GrowEditLog(t);
  if (TranslateView* l = ed.roles.ladderView) l->ShowStepLabels(0);
}

}  // namespace

QString NetworkActionLetter(const QString& code) {
  if (code.size() < 2) return QString();
  if (code[1] == u'm') return code.mid(2, 1);
  return code.mid(1, 1);
}

void UpdateNetworkTableAfterEdit(Editor& ed, const typUndoRecord& rec, int16_t row) {
  NetworkTableState& t = ed.translate.net;
  if (t.udtNetworkEditLog.empty() || t.udtNetworkChangeLog.empty()) ResetNetworkEditLogs(ed);
  const QString letter = NetworkActionLetter(rec.strCode);
  const int a = row;
  const int L = LadderLength(ed);
  if (t.intNetworkEditPos < 0) t.intNetworkEditPos = 0;
  GrowEditLog(t);
  typNetworkEdit& open = t.udtNetworkEditLog[t.intNetworkEditPos];
  open.actionCode = rec.strCode;
  open.firstChange = static_cast<int16_t>(std::min<int32_t>(t.lngNetworkChangePos, INT16_MAX));

  const int count = CountOf(rec);
  const int endRows = rec.intUp - rec.intRow + 1;
  const QChar l = letter.isEmpty() ? QChar() : letter[0];
  switch (l.unicode()) {
    case 'A': case 'B': case 'F': case 'r': case 'S': case 'C':
      MarkNetworksInRows(ed, a, kNetChanged, 1);
      break;
    case 'D':
      MarkNetworksInRows(ed, a, kNetChanged, count);
      ShiftUp(ed, a, count);
      break;
    case 'd':
      MarkNetworksInRows(ed, ed.ladder.intMarkRowFrom, kNetChanged, endRows);
      break;
    case 'O':
      MarkNetworksInRows(ed, a, kNetChanged, endRows);
      if (ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom == 10 && endRows > 0) {
        if (static_cast<int>(t.udtBlockNetworks.size()) < endRows + 1) {
          t.udtBlockNetworks.resize(endRows + 1);
          t.intBlockNetworksTop = static_cast<int16_t>(endRows);
        }
        for (int k = 0; k < endRows; ++k)
          t.udtBlockNetworks[k] = InTable(a + k) ? Table(ed)[a + k] : typNetworkEntry{};
      }
      break;
    case 'L': case 'R':
      MarkNetworksInRows(ed, ed.ladder.intMarkRowFrom, kNetChanged, count);
      break;
    case 'I':
      if (!IsNetworkStartRow(ed, a)) MarkNetworksInRows(ed, a, kNetChanged, count);
      ShiftDown(ed, a, count, true);
      break;
    case 'M': {
      const int source = rec.intUp;
      if (!IsNetworkStartRow(ed, a)) MarkNetworksInRows(ed, a, kNetChanged, 1);
      MarkNetworksInRows(ed, source, kNetMoved, count);
      std::vector<typNetworkEntry> moved(count);
      for (int k = 0; k < count; ++k) moved[k] = BlockEntry(ed, k, count);
      MoveEntries(ed, a, source, count, moved);
      break;
    }
    case 'V':
      MarkNetworksInRows(ed, a, kNetChanged, 2);
      break;
    case 'Z': {
      const int rows = std::max<int>(rec.intKind, 0);
      MarkNetworksInRows(ed, a, kNetNone, 1);
      if (L + rows > kLastRow) {
        ShowMessage(QStringLiteral("Over Size!"), msgbox::Exclamation);
        return;
      }
      ShiftDown(ed, a, rows, false);
      // The block entries belong to these rows only when the last block
      // save covered as many rows; otherwise the rows carry no code.
      const bool blockFits = static_cast<int>(t.udtBlockNetworks.size()) >= rows + 1 &&
                             t.intPartialParseRows[2] - t.intPartialParseRows[1] + 1 == rows;
      for (int k = 0; k < rows; ++k) {
        if (!InTable(a + k)) break;
        Table(ed)[a + k] = blockFits ? t.udtBlockNetworks[k] : typNetworkEntry{};
        LogNetworkEntry(ed, a + k);
      }
      break;
    }
    default:
      if (TraceSink* t = ed.roles.trace) t->ShowErrorAndTrace(QStringLiteral("[PP_Proc2] Error! ") + rec.strCode);
      break;
  }
  // Close the update.
  typNetworkEdit& done = t.udtNetworkEditLog[t.intNetworkEditPos];
  done.lastChange = static_cast<int16_t>(std::min<int32_t>(t.lngNetworkChangePos - 1, INT16_MAX));
  if (t.lngNetworkChangePos > INT16_MAX || t.intNetworkEditPos >= INT16_MAX - 1) {
    // More changes than the log's positions can hold: undo and redo can no
    // longer take the table back, so the next partial translation
    // translates everything.
    ed.doc.blnPartialParseOK = false;
  } else {
    ++t.intNetworkEditPos;
  }
  GrowEditLog(t);
  t.udtNetworkEditLog[t.intNetworkEditPos].actionCode.clear();
  if (TranslateView* l = ed.roles.ladderView) l->ShowStepLabels(0);
}

void UndoNetworkTableEdit(Editor& ed, const QString& /*letter*/) {
  NetworkTableState& t = ed.translate.net;
  --t.intNetworkEditPos;
  if (t.intNetworkEditPos < 0) {
    t.intNetworkEditPos = 0;
    // The edit was made before the last translation: its update is no
    // longer logged, so the networks that this undo changes cannot be
    // marked. The next partial translation translates everything.
    ed.doc.blnPartialParseOK = false;
    return;
  }
  if (t.intNetworkEditPos >= static_cast<int>(t.udtNetworkEditLog.size())) return;
  const typNetworkEdit& e = t.udtNetworkEditLog[t.intNetworkEditPos];
  for (int i = e.lastChange; i >= e.firstChange; --i) {
    if (i < 0 || i >= static_cast<int>(t.udtNetworkChangeLog.size())) continue;
    typNetworkChange& c = t.udtNetworkChangeLog[i];
    if (InTable(c.row)) std::swap(Table(ed)[c.row], c.entry);
  }
  t.lngNetworkChangePos = std::max<int32_t>(e.firstChange, 0);
}

void UndoNetworkTableEdits(Editor& ed, int16_t count) {
  for (int i = 0; i < count; ++i) UndoNetworkTableEdit(ed, QString());
}

void RedoNetworkTableEdits(Editor& ed, int16_t count) {
  for (int i = 0; i < count; ++i) ReplayNetworkTableEdit(ed);
}

void RedoNetworkTableEdit(Editor& ed, const typUndoRecord& rec, const QString& letter) {
  const QString l = letter.isEmpty() ? NetworkActionLetter(rec.strCode) : letter;
  const int r = rec.intRow;
  const int count = CountOf(rec);
  if (l == QLatin1String("D")) {
    ReplayNetworkTableEdit(ed);
    ShiftUp(ed, r, count);
  } else if (l == QLatin1String("I")) {
    ShiftDown(ed, r, count, true);
    ReplayNetworkTableEdit(ed);
  } else if (l == QLatin1String("M")) {
    ReplayNetworkTableEdit(ed);
    const int source = rec.intUp;
    std::vector<typNetworkEntry> moved(count);
    for (int k = 0; k < count; ++k) moved[k] = InTable(source + k) ? Table(ed)[source + k] : typNetworkEntry{};
    MoveEntries(ed, r, source, count, moved);
  } else if (l == QLatin1String("m")) {
    // The parts of a drag and drop are redone one by one.
  } else if (l == QLatin1String("P")) {
    RedoNetworkTableEdits(ed, static_cast<int16_t>(count));
  } else if (l == QLatin1String("Z")) {
    ShiftDown(ed, r, std::max<int>(rec.intKind, 0), false);
    ReplayNetworkTableEdit(ed);
  } else {
    ReplayNetworkTableEdit(ed);
  }
}

void SaveBlockNetworks(Editor& ed) {
  NetworkTableState& t = ed.translate.net;
  const int first = ed.ladder.intMarkRowFrom;
  const int last = ed.ladder.intMarkRowTo;
  const int rows = last - first + 1;
  if (rows <= 0 || !InTable(first)) return;
  if (t.intBlockNetworksTop < rows || t.intBlockNetworksTop > rows + 100 ||
      static_cast<int>(t.udtBlockNetworks.size()) < t.intBlockNetworksTop + 1) {
    t.intBlockNetworksTop = static_cast<int16_t>(rows + 100);
    t.udtBlockNetworks.resize(t.intBlockNetworksTop + 1);
  }
  int from = first;
  int index = 0;
  if (first == t.intPartialParseRows[1] && last > t.intPartialParseRows[2] && t.intPartialParseRows[2] >= first) {
    from = t.intPartialParseRows[2];
    index = from - first;
  }
  const bool lineMark = ed.ladder.intMarkColFrom == 0 && ed.ladder.intMarkColTo == 10;
  for (int r = from; r <= last; ++r, ++index) {
    typNetworkEntry entry;
    if (lineMark && InTable(r)) {
      entry = Table(ed)[r];
      if (entry.state == kNetAssembled) entry.state = kNetMoved;
    }
    t.udtBlockNetworks[index] = entry;
  }
  // A network that continues below the mark is incomplete in the copy.
  if (lineMark && RowLinksDown(ed, last)) {
    for (int r = last; r >= first; --r) {
      t.udtBlockNetworks[r - first].state = kNetChanged;
      if (IsNetworkStartRow(ed, r)) break;
    }
  }
  t.intPartialParseRows[1] = static_cast<int16_t>(first);
  t.intPartialParseRows[2] = static_cast<int16_t>(last);
}

void ResetBlockNetworks(Editor& ed, int rows) {
  NetworkTableState& t = ed.translate.net;
  if (rows < 0) rows = std::max(ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1, 0);
  if (t.intBlockNetworksTop < rows || t.intBlockNetworksTop > rows + 100 ||
      static_cast<int>(t.udtBlockNetworks.size()) < t.intBlockNetworksTop + 1) {
    t.intBlockNetworksTop = static_cast<int16_t>(rows + 100);
    t.udtBlockNetworks.resize(t.intBlockNetworksTop + 1);
  }
  // Entries without code: the pasted rows are assembled.
  for (int k = 0; k <= rows && k < static_cast<int>(t.udtBlockNetworks.size()); ++k)
    t.udtBlockNetworks[k] = typNetworkEntry{};
  // The pasted rows are not those of the last block save.
  t.intPartialParseRows[1] = t.intPartialParseRows[2] = -1;
}

void ShiftNetworkTableForBlock(Editor& ed, const QString& letter, int16_t row) {
  const int from = ed.ladder.intMarkRowFrom;
  const int b = ed.ladder.intMarkRowTo - from + 1;
  if (b <= 0) return;
  if (letter == QLatin1String("D")) {
    // The networks that the deleted rows cut into change too.
    MarkNetworksInRows(ed, from, kNetChanged, b, false);
    ShiftUp(ed, from, b);
  } else if (letter == QLatin1String("Z")) {
    // So does a network that the inserted rows cut.
    if (!IsNetworkStartRow(ed, row)) MarkNetworksInRows(ed, row, kNetChanged, 1, false);
    ShiftDown(ed, row, b, true);
  }
}
