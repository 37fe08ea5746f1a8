/*
 * Paints the points of one panel frame and turns mouse events on them into point events. The looks
 * arrive in twips through Points(); painting and hit testing both convert them with PixelRect at
 * the moment of use, so what is drawn and what answers the mouse agree. A press stores the point
 * it hit in pressed_, and the release that follows is reported to that point; a click needs press
 * and release on the same point.
 */
#include "editor/chart/frmsimphmi_points.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/twips.h"

namespace {

// The lowest byte is red, the reverse of the usual RRGGBB: 0x0000FF gives QColor(255, 0, 0) and
// 0xFF0000 gives blue.
QColor Colour(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

// Width and height are converted on their own, not from the converted edges, so places of equal
// twip size get equal pixel sizes wherever they lie.
QRect PixelRect(const QRect& tw) {
  return QRect(twips::ToPixels(tw.left()), twips::ToPixels(tw.top()), twips::ToPixels(tw.width()),
               twips::ToPixels(tw.height()));
}

HmiPointFrame::HmiPointFrame(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
  setObjectName(name);
  // With this attribute Qt does not erase the background, so paintEvent must cover the whole
  // rectangle itself; its first fillRect does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void HmiPointFrame::SetPlaceTwips(const QRect& place) {
  place_ = place;
  setGeometry(PixelRect(place));
  setVisible(place.width() > 0 && place.height() > 0);
  update();
}

// The lowest point number wins where controls overlap. The nickname's place counts only while the
// nickname is shown.
int HmiPointFrame::PointAt(const QPoint& pixel) const {
  for (size_t p = 0; p < points_.size(); ++p) {
    const HmiPointLook& l = points_[p];
    if (!l.visible) continue;
    if (PixelRect(l.cell).contains(pixel) || PixelRect(l.pictureRect).contains(pixel) || PixelRect(l.numberRect).contains(pixel) ||
        (l.nicknameVisible && PixelRect(l.nicknameRect).contains(pixel)))
      return int(p);
  }
  return -1;
}

namespace {

int NumberFlags(const HmiPointLook& l) { return int(l.numberLeftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop; }

QFont NumberFont(const QFont& base) {
  QFont f = base;
  f.setPointSize(9);
  return f;
}

}  // namespace

void HmiPointFrame::DrawPicture(QPainter& g, int picture, const QRect& r) {
  g.save();
  g.setPen(Qt::black);
  if (picture >= 1 && picture <= 4) {
    // The input modes: a latch is a filled square, a push button an open
    // one; an A key has its bar above, a B key below.
    const int s = std::min(r.width(), r.height());
    // For a 16 x 16 place at (0, 0) the box is 12 pixels wide from (2, 2) to (13, 13), and the bar
    // runs from column 0 to 15 in row 0 for an A key or row 15 for a B key.
    const QRect box(r.left() + 2, r.top() + 2, std::max(4, s - 4), std::max(4, s - 4));
    if (picture <= 2) g.fillRect(box, Qt::darkGray);
    g.drawRect(box);
    const int y = (picture == 1 || picture == 3) ? r.top() : box.bottom() + 2;
    g.drawLine(r.left(), y, box.right() + 2, y);
  } else if (picture == 5 || picture == 6 || picture == 7) {
    // The output lamp: grey when off, red when on; a selected output has a
    // blue ring.
    const QColor fill = picture == 6 ? QColor(255, 0, 0) : picture == 7 ? QColor(128, 128, 255) : QColor(224, 224, 224);
    const int s = std::min(r.width(), r.height());
    // Centred across but kept at the top: in a place 30 wide and 20 high the lamp is 20 x 20 and
    // starts 5 pixels in.
    const QRect lamp(r.left() + (r.width() - s) / 2, r.top(), s, s);
    g.setBrush(fill);
    g.drawEllipse(lamp.adjusted(1, 1, -1, -1));
  }
  g.restore();
}

void HmiPointFrame::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.fillRect(rect(), palette().window());
  g.setPen(palette().color(QPalette::Mid));
  const int capH = fontMetrics().height();
  g.drawRect(rect().adjusted(1, capH / 2, -2, -2));
  g.setPen(Qt::black);
  // The border was drawn through the middle of the caption's height; this fill wipes it behind the
  // text, so it must come after drawRect and before drawText.
  g.fillRect(QRect(8, 0, fontMetrics().horizontalAdvance(caption_) + 6, capH), palette().window());
  g.drawText(QRect(11, 0, width(), capH), Qt::AlignLeft | Qt::AlignVCenter, caption_);
  g.setFont(NumberFont(font()));
  for (const HmiPointLook& l : points_) {
    if (!l.visible) continue;
    if (!l.cell.isEmpty()) {
      QPainterPath path;
      path.addRoundedRect(PixelRect(l.cell).adjusted(1, 1, -1, -1), 4, 4);
      g.fillPath(path, Colour(l.cellFill));
      g.setPen(Qt::gray);
      g.drawPath(path);
    }
    if (l.nicknameVisible) {
      if (l.nicknameBackground) g.fillRect(PixelRect(l.nicknameRect), palette().button());
      g.setPen(Qt::black);
      g.drawText(PixelRect(l.nicknameRect), Qt::AlignHCenter | Qt::AlignTop, l.nickname);
    }
    if (!l.lamp.isEmpty()) {
      g.setPen(Colour(l.lampBorder));
      g.setBrush(Colour(l.lampFill));
      g.drawEllipse(PixelRect(l.lamp));
      // Without this reset the next point's drawPath would fill its cell with this lamp's colour.
      g.setBrush(Qt::NoBrush);
    }
    if (l.picture != 0) DrawPicture(g, l.picture, PixelRect(l.lampRect.isEmpty() ? l.pictureRect : l.lampRect));
    g.setPen(Colour(l.numberColor));
    g.drawText(PixelRect(l.numberRect), NumberFlags(l), l.number);
  }
}

void HmiPointFrame::mousePressEvent(QMouseEvent* e) {
  const int p = PointAt(e->position().toPoint());
  pressed_ = p;
  if (p < 0) emit framePressed(e->button());
  else emit pointPressed(p, e->button());
}

void HmiPointFrame::mouseReleaseEvent(QMouseEvent* e) {
  const int p = PointAt(e->position().toPoint());
  // The press state is taken and cleared before the signals go out, so a slot that runs its own
  // event loop finds no old press.
  const int was = pressed_;
  const bool afterDouble = afterDouble_;
  pressed_ = -1;
  afterDouble_ = false;
  // A release belongs to the point that was pressed, wherever the mouse is.
  if (was >= 0) emit pointReleased(was, e->button());
  // A left double click on one point thus gives pressed, released, clicked, double-clicked and
  // released again, with no second click.
  if (was >= 0 && p == was && !afterDouble && e->button() == Qt::LeftButton) emit pointClicked(p);
}

void HmiPointFrame::mouseDoubleClickEvent(QMouseEvent* e) {
  const int p = PointAt(e->position().toPoint());
  // The second press of a double click is no press of its own; its
  // release still follows.
  pressed_ = p;
  afterDouble_ = true;
  if (p >= 0) emit pointDoubleClicked(p);
}
