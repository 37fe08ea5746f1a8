// A table widget of a grid window as the TAB export reads it: row 0 the
// column headers, then the table's rows.
#pragma once

#include "editor/files/textio.h"

class QTableWidget;

class TableWidgetText : public GridTextSource {
 public:
  explicit TableWidgetText(const QTableWidget& table) : table_(table) {}
  int Rows() const override;
  int Columns() const override;
  QString Text(int row, int column) const override;

 private:
  const QTableWidget& table_;
};
