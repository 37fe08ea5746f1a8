/*
 * Shifts the rows of a table widget by one to make room for the header row; a position outside it
 * or without an item reads as empty text.
 */
#include "editor/files/textio_table.h"

#include <QTableWidget>

int TableWidgetText::Rows() const { return table_.rowCount() + 1; }

int TableWidgetText::Columns() const { return table_.columnCount(); }

QString TableWidgetText::Text(int row, int column) const {
  if (column < 0 || column >= table_.columnCount() || row < 0 || row > table_.rowCount()) return QString();
  const QTableWidgetItem* item = row == 0 ? table_.horizontalHeaderItem(column) : table_.item(row - 1, column);
  return item ? item->text() : QString();
}
