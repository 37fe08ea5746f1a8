/*
 * Paints the chart from a list of drawing operations. PaintSfcOps works through it in order, so
 * later operations cover earlier ones; it hands pictures to PaintSfcPicture and draws texts
 * itself. PaintSfcPicture restores the painter afterwards, so its shift and scale do not reach the
 * next operation.
 */
#include "editor/sfc/sfcpaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

void PaintSfcPicture(QPainter& painter, int picture, double x, double y, bool xorPaint, double scale) {
  painter.save();
  if (xorPaint) painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.translate(x, y);
  painter.scale(scale, scale);
  for (const SfcShape& s : SfcPictureShapes(picture)) {
    const QColor colour = s.yellow ? QColor(255, 255, 0) : QColor(Qt::black);
    // x2 and y2 name the last pixel covered, hence the + 1: 2..5 is four pixels wide.
    const QRectF box(QPointF(s.x1, s.y1), QPointF(s.x2 + 1, s.y2 + 1));
    switch (s.kind) {
      case SfcShape::Line:
        painter.setPen(QPen(colour, 1));
        // Half a pixel on centres the one-wide pen on the pixel.
        painter.drawLine(QPointF(s.x1 + 0.5, s.y1 + 0.5), QPointF(s.x2 + 0.5, s.y2 + 0.5));
        break;
      case SfcShape::Rect:
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(s.x1 + 0.5, s.y1 + 0.5, s.x2 - s.x1, s.y2 - s.y1));
        break;
      case SfcShape::FillRect:
        painter.fillRect(box, colour);
        break;
      case SfcShape::Triangle:
      case SfcShape::FillTriangle: {
        const QPolygonF tri{QPointF(box.left(), box.top()), QPointF(box.right(), box.top()),
                            QPointF(box.center().x(), box.bottom())};
        painter.setPen(QPen(colour, 1));
        painter.setBrush(s.kind == SfcShape::FillTriangle ? QBrush(colour) : QBrush(Qt::NoBrush));
        painter.drawPolygon(tri);
        break;
      }
    }
  }
  painter.restore();
}

void PaintSfcOps(QPainter& painter, const SfcDrawOps& ops, int charH) {
  const QFontMetricsF metrics(painter.font());
  for (const SfcDrawOp& op : ops) {
    if (op.kind == SfcDrawOp::Picture) {
      PaintSfcPicture(painter, op.picture, op.x, op.y);
      continue;
    }
    const double w = static_cast<int>(metrics.horizontalAdvance(op.text) + 0.5);
    // A width below 1 asks for text starting at x; otherwise it is centred, so 13 in a width of 40
    // starts 13.5 further right.
    const double left = op.width < 1 ? op.x : op.x + static_cast<int>(op.width - w) / 2.0;
    const double top = op.y + (op.height - charH) / 2;
    painter.setPen(Qt::black);
    // drawText takes the baseline, hence the ascent.
    painter.drawText(QPointF(left, top + metrics.ascent()), op.text);
  }
}
