// What crossref_window_bench checks of the list a window shows: the largest
// list, in the order of the column it is sorted by. The check reads the
// grid's model as the user reads the grid, so that a window that shows an
// empty or an unsorted list fails the benchmark.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <string>

#include "editor/crossref/crossref.h"

namespace crossrefbench {

// -1, 0 or 1: the order a sort gives two cells (numbers by value and before
// texts, texts without regard to case).
inline int CellOrder(const QString& a, const QString& b) {
  bool an = false, bn = false;
  const double x = a.trimmed().toDouble(&an), y = b.trimmed().toDouble(&bn);
  if (an && bn) return x < y ? -1 : (x > y ? 1 : 0);
  if (an != bn) return an ? -1 : 1;
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The column's cells stand in its order, first to last (descending: last
// to first).
inline bool InColumnOrder(const QAbstractItemModel& m, int column, bool descending) {
  QString before = m.index(0, column).data().toString();
  for (int r = 1; r < m.rowCount(); ++r) {
    const QString cell = m.index(r, column).data().toString();
    const int order = CellOrder(before, cell);
    if (descending ? order < 0 : order > 0) return false;
    before = cell;
  }
  return true;
}

// Empty when the grid shows the largest list in the order of the column;
// else what is wrong.
inline std::string ListVerdict(const QAbstractItemModel& m, int column, bool descending) {
  if (m.rowCount() < 100000) return "the window did not show the largest list";
  if (!InColumnOrder(m, column, descending)) return "the list shown is not in the order of its sorted column";
  return {};
}

}  // namespace crossrefbench
