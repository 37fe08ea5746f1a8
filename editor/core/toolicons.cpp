#include "editor/core/toolicons.h"

#include <QColor>
#include <QIconEngine>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

#include "editor/core/toolpicturesbaked.h"

namespace {

// The picture the build drew, at 16 or 32 pixels; a value past the last
// picture draws nothing, as the separator.
QPixmap BakedPicture(ToolPicture picture, int size) {
  int i = static_cast<int>(picture);
  if (i < 0 || i >= kBakedToolPictureCount) i = static_cast<int>(ToolPicture::None);
  const uint32_t* pixels = size == 16 ? kBakedToolPictures16[i] : kBakedToolPictures32[i];
  // The image reads the program's own copy; the pixmap takes one of its own.
  const QImage image(reinterpret_cast<const uchar*>(pixels), size, size, size * 4,
                     QImage::Format_ARGB32_Premultiplied);
  return QPixmap::fromImage(image);
}

// A tool icon that takes its pictures when it is first painted or asked for
// (not when the toolbar is built): the 16- and 32-pixel pictures, as a plain
// icon holds them, behind every question put to the icon. Each size is taken
// when a question first needs it, so a 16-pixel toolbar takes only the small
// one.
class ToolIconEngine : public QIconEngine {
 public:
  explicit ToolIconEngine(ToolPicture picture) : picture_(picture) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    DrawnFor(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return DrawnFor(size).pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return DrawnFor(size * scale).pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return DrawnFor(size).actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Both().availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new ToolIconEngine(*this); }
  QString key() const override { return QStringLiteral("ToolIconEngine"); }
  bool isNull() override { return false; }

 private:
  static constexpr int kSmall = 16, kLarge = 32;
  // The picture a plain icon holding both sizes takes for a request of the
  // given device size: the smallest one at least as large, else the larger.
  const QIcon& DrawnFor(const QSize& wanted) {
    Draw(wanted.width() <= kSmall && wanted.height() <= kSmall ? kSmall : kLarge);
    return drawn_;
  }
  const QIcon& Both() {
    Draw(kSmall);
    Draw(kLarge);
    return drawn_;
  }
  void Draw(int size) {
    bool& done = size == kSmall ? smallDrawn_ : largeDrawn_;
    if (done) return;
    drawn_.addPixmap(BakedPicture(picture_, size));
    done = true;
  }
  ToolPicture picture_;
  QIcon drawn_;
  bool smallDrawn_ = false, largeDrawn_ = false;
};

}  // namespace

QIcon ToolIcon(ToolPicture picture) { return QIcon(new ToolIconEngine(picture)); }

QPixmap ModemLightPixmap(int picture, int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  auto led = [&](QRectF r, const QColor& on, bool lit) {
    QRadialGradient g(r.center() - QPointF(1, 1), r.width() / 2);
    const QColor c = lit ? on : QColor(90, 90, 90);
    g.setColorAt(0, c.lighter(lit ? 170 : 130));
    g.setColorAt(1, c.darker(lit ? 110 : 140));
    p.setBrush(g);
    p.setPen(QPen(QColor(40, 40, 40), 0.8));
    p.drawEllipse(r);
  };
  switch (picture) {
    case 5:
    case 6:
      led(QRectF(3.5, 3.5, 9, 9), QColor(250, 170, 20), picture == 5);
      break;
    default: {
      const bool tx = picture == 2 || picture == 4;
      const bool rx = picture == 3 || picture == 4;
      led(QRectF(0.8, 4.5, 6.8, 6.8), QColor(60, 220, 60), tx);
      led(QRectF(8.4, 4.5, 6.8, 6.8), QColor(250, 200, 40), rx);
      break;
    }
  }
  return pm;
}
