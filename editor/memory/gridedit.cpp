/*
 * Positions an edit box over a table cell and guards unsaved changes; storing the typed text is
 * left to the caller.
 */
#include "editor/memory/gridedit.h"

#include <QLineEdit>
#include <QString>
#include <QTableWidget>

#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

void PlaceGridEditBox(QTableWidget* grid, QLineEdit* box) {
  const int row = grid->currentRow();
  const int col = grid->currentColumn();
  if (row < 0 || col < 0) return;
  // visualRect answers in viewport coordinates, so the box must be the viewport's child.
  if (box->parentWidget() != grid->viewport()) box->setParent(grid->viewport());
  // Scroll first: it moves the rectangle read next.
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

bool ConfirmGiveUpModified(bool& modified, const QString& title) {
  if (!modified) return true;
  // Any answer but OK leaves modified set, so the next call asks again.
  if (ShowMessage(GetResText(kTextGiveUpModified), msgbox::OKCancel, title) != msgbox::OK) return false;
  modified = false;
  return true;
}
