#include "editor/memory/gridedit.h"

#include <QLineEdit>
#include <QTableWidget>

void PlaceGridEditBox(QTableWidget* grid, QLineEdit* box) {
  const int row = grid->currentRow();
  const int col = grid->currentColumn();
  if (row < 0 || col < 0) return;
  if (box->parentWidget() != grid->viewport()) box->setParent(grid->viewport());
  grid->scrollToItem(grid->item(row, col));
  const QRect cell = grid->visualRect(grid->model()->index(row, col));
  box->setGeometry(cell);
  const QTableWidgetItem* item = grid->item(row, col);
  box->setText(item ? item->text() : QString());
  box->selectAll();
  box->show();
  box->raise();
  box->setFocus();
}
