/*
 * Paints a fixed 64 by 64 pixel picture afresh at each paint event, keeping no image between
 * calls. Positions are fractions of the inset panel, so the parts keep their proportions if the
 * size changes.
 */
#include "editor/core/logo.h"

#include <QPainter>

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

void LogoPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The one-pixel inset leaves room for the outer half of the 2-pixel border, which would
  // otherwise be cut off.
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  p.setPen(QPen(QColor(0, 0, 128), 2));
  p.setBrush(QColor(224, 232, 255));
  p.drawRoundedRect(r, 8, 8);
  const double w = r.width(), h = r.height(), x0 = r.left(), y0 = r.top();
  const double yRung = y0 + h * 0.5;
  p.setPen(QPen(QColor(0, 0, 128), 3));
  p.drawLine(QPointF(x0 + w * 0.15, y0 + h * 0.2), QPointF(x0 + w * 0.15, y0 + h * 0.8));  // left bus bar
  p.drawLine(QPointF(x0 + w * 0.85, y0 + h * 0.2), QPointF(x0 + w * 0.85, y0 + h * 0.8));  // right bus bar
  p.setPen(QPen(QColor(0, 0, 0), 2));
  p.drawLine(QPointF(x0 + w * 0.15, yRung), QPointF(x0 + w * 0.32, yRung));
  p.drawLine(QPointF(x0 + w * 0.32, yRung - h * 0.1), QPointF(x0 + w * 0.32, yRung + h * 0.1));  // contact
  p.drawLine(QPointF(x0 + w * 0.42, yRung - h * 0.1), QPointF(x0 + w * 0.42, yRung + h * 0.1));
  p.drawLine(QPointF(x0 + w * 0.42, yRung), QPointF(x0 + w * 0.55, yRung));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(200, 0, 0), 2));
  // Centre 0.64 and radius 0.09 span 0.55 to 0.73, exactly where the wires on either side end.
  p.drawEllipse(QPointF(x0 + w * 0.64, yRung), w * 0.09, h * 0.12);  // coil
  p.setPen(QPen(QColor(0, 0, 0), 2));
  p.drawLine(QPointF(x0 + w * 0.73, yRung), QPointF(x0 + w * 0.85, yRung));
}
