// The main window's side of mouse marking in the ladder window: the pointer
// shapes it shows while a mark is dragged or the pointer is over the step
// column, the enable states of the Edit menu items, and the popup menus.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "editor/core/editor.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/mainstate.h"

namespace {

// The step column's pointer: an arrow pointing right at the row.
QCursor StepColumnCursor() {
  QPixmap pix(16, 16);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPolygon arrow({QPoint(15, 7), QPoint(8, 0), QPoint(8, 4), QPoint(0, 4), QPoint(0, 10), QPoint(8, 10),
                        QPoint(8, 14)});
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(Qt::black);
  p.drawPolygon(arrow);
  p.end();
  return QCursor(pix, 15, 7);
}

}  // namespace

void frmMain::SetLadderPointer(int16_t pointer, int16_t icon) {
  if (pointer == pointers::kNoDrop) {
    setCursor(Qt::ForbiddenCursor);
  } else if (pointer == pointers::kCustom) {
    setCursor(icon == pointers::kIconStepColumn ? StepColumnCursor() : QCursor(Qt::DragMoveCursor));
  } else {
    unsetCursor();
    pointer = pointers::kDefault;
  }
  ladderPointer_ = pointer;
}

int16_t frmMain::LadderPointer() {
  // The hourglass and a reset to the default pointer by other work win.
  const Qt::CursorShape shape = cursor().shape();
  if (shape == Qt::WaitCursor) return pointers::kHourglass;
  if (shape == Qt::ArrowCursor) return pointers::kDefault;
  return ladderPointer_;
}

void frmMain::SetMenuEnabled(const QString& name, bool enabled) {
  if (QAction* a = Item(name)) a->setEnabled(enabled);
}

void frmMain::PopupLadderMenu(bool monitor) {
  QMenu* menu = Menu(monitor ? QStringLiteral("mnuNumSys") : QStringLiteral("mnuEdit2"));
  if (!menu) return;
  // No monitor step runs while the monitor popup is open.
  if (monitor) ed_.main.blnMonitorHold = true;
  menu->exec(QCursor::pos());
  if (monitor) ed_.main.blnMonitorHold = false;
}
