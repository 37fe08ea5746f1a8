// A wheel turn as the user gives it: one QWheelEvent over a widget, a delta
// of 120 a notch away from the user (negative: toward the user).
#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

inline void SendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF pos(5, 5);
  QWheelEvent e(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &e);
}
