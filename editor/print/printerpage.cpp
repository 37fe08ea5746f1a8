// Drawing the printout on a QPrinter.
#include "editor/print/printerpage.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

namespace {

constexpr double kTwipsPerPoint = 20.0;

QColor FromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// How far, in the picture's own pixels, a block at the picture's edge
// reaches beyond it along its length (a rung sideways, a branch line up and
// down), so that it meets the block of the next picture without a seam
// however the page is rendered.
constexpr double kEdgeOverlap = 0.5;
// The paper: the pictures' white, which covers what the picture of the row
// above drew beyond its row, keeps to the picture's own pixels.
constexpr QRgb kPaper = 0xFFFFFFFF;

}  // namespace

PrinterPrintTarget::PictureShapes PrinterPrintTarget::ShapesOf(const QImage& image) {
  // Blocks of equal pixels: runs on a row, stacked while the rows below
  // repeat them.
  struct Block {
    QRect pixels;
    QRgb colour;
  };
  std::vector<Block> blocks;
  std::vector<size_t> open;  // blocks that reach the row above
  for (int y = 0; y < image.height(); ++y) {
    std::vector<size_t> next;
    for (int x = 0; x < image.width();) {
      const QRgb colour = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == colour) ++end;
      bool grown = false;
      for (size_t i : open) {
        QRect& r = blocks[i].pixels;
        if (blocks[i].colour == colour && r.left() == x && r.right() == end - 1) {
          r.setBottom(y);
          next.push_back(i);
          grown = true;
          break;
        }
      }
      if (!grown) {
        blocks.push_back({QRect(x, y, end - x, 1), colour});
        next.push_back(blocks.size() - 1);
      }
      x = end;
    }
    open = std::move(next);
  }
  PictureShapes shapes;
  for (const Block& b : blocks) {
    // A block of ink at the picture's edge reaches beyond it along its length.
    const QRect& r = b.pixels;
    const double reach = b.colour == kPaper ? 0 : kEdgeOverlap;
    const double across = r.width() >= r.height() ? reach : 0, down = r.height() >= r.width() ? reach : 0;
    const QRectF place(QPointF(r.left() == 0 ? -across : r.left(), r.top() == 0 ? -down : r.top()),
                       QPointF(r.right() == image.width() - 1 ? image.width() + across : r.right() + 1,
                               r.bottom() == image.height() - 1 ? image.height() + down : r.bottom() + 1));
    auto layer = std::find_if(shapes.begin(), shapes.end(), [&](const auto& l) { return l.first == b.colour; });
    if (layer == shapes.end()) layer = shapes.insert(shapes.end(), {b.colour, {}});
    layer->second.push_back(place);
  }
  return shapes;
}

PrinterPrintTarget::PrinterPrintTarget(QPrinter& printer) : printer_(printer), metrics_(font_, &printer) {
  scale_ = printer_.resolution() / 1440.0;
  font_.setStyleHint(QFont::TypeWriter);
  metrics_ = QFontMetricsF(font_, &printer_);
}

PrinterPrintTarget::PrinterPrintTarget(QPrinter& printer, QImage& surface, double zoom)
    : printer_(printer), surface_(&surface), zoom_(zoom), metrics_(font_, &surface) {
  scale_ = 1.0 / 15.0;
  font_.setStyleHint(QFont::TypeWriter);
  metrics_ = QFontMetricsF(font_, &surface);
}

PrinterPrintTarget::~PrinterPrintTarget() {
  if (begun_ && !finished_) painter_.end();
}

double PrinterPrintTarget::PaperWidth() const { return printer_.pageLayout().fullRectPoints().width() * kTwipsPerPoint * zoom_; }
double PrinterPrintTarget::PaperHeight() const {
  return printer_.pageLayout().fullRectPoints().height() * kTwipsPerPoint * zoom_;
}
double PrinterPrintTarget::ScaleWidth() const { return printer_.pageLayout().paintRectPoints().width() * kTwipsPerPoint * zoom_; }
double PrinterPrintTarget::ScaleHeight() const {
  return printer_.pageLayout().paintRectPoints().height() * kTwipsPerPoint * zoom_;
}
double PrinterPrintTarget::PhysicalOffsetX() const {
  return printer_.pageLayout().paintRectPoints().left() * kTwipsPerPoint * zoom_;
}
double PrinterPrintTarget::PhysicalOffsetY() const {
  return printer_.pageLayout().paintRectPoints().top() * kTwipsPerPoint * zoom_;
}
int PrinterPrintTarget::ColorMode() const { return printer_.colorMode() == QPrinter::Color ? 2 : 1; }

void PrinterPrintTarget::SetFont(const QString& name, double pointSize) {
  const double size = pointSize > 0 ? pointSize : 1.0;
  if (font_.family() == name && font_.pointSizeF() == size) return;
  font_.setFamily(name);
  font_.setPointSizeF(size);
  if (surface_)
    metrics_ = QFontMetricsF(font_, surface_);
  else
    metrics_ = QFontMetricsF(font_, &printer_);
  painterFont_ = false;
}

void PrinterPrintTarget::SetForeColor(int32_t color) { color_ = FromBgr(color); }

double PrinterPrintTarget::TextWidth(const QString& text) { return metrics_.horizontalAdvance(text) / scale_; }

double PrinterPrintTarget::TextHeight(const QString&) { return metrics_.height() / scale_; }

QPen PrinterPrintTarget::Pen() const {
  // A line width counts pixels of the screen, 15 twips each.
  QPen pen(color_);
  pen.setWidthF(std::max(1.0, Px(15.0 * drawWidth_) / 2.0));
  return pen;
}

void PrinterPrintTarget::Begin() {
  if (begun_ || failed_) return;
  begun_ = surface_ ? painter_.begin(surface_) : painter_.begin(&printer_);
  failed_ = !begun_;
  finished_ = false;
}

void PrinterPrintTarget::Ready() {
  Begin();
  if (surface_) {
    dirty_ = true;
    return;
  }
  while (begun_ && printerPage_ < sheets_) {
    printer_.newPage();
    ++printerPage_;
  }
  dirty_ = true;
}

void PrinterPrintTarget::PrintText(double x, double y, const QString& text) {
  Ready();
  if (!painterFont_) {
    painter_.setFont(font_);
    painterFont_ = true;
  }
  painter_.setPen(color_);
  painter_.drawText(QPointF(Px(x), Px(y) + metrics_.ascent()), text);
}

void PrinterPrintTarget::DrawBox(double x1, double y1, double x2, double y2) {
  Ready();
  painter_.setPen(Pen());
  painter_.setBrush(Qt::NoBrush);
  painter_.drawRect(QRectF(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2))));
}

void PrinterPrintTarget::DrawEllipse(double cx, double cy, double rx, double ry) {
  Ready();
  painter_.setPen(Pen());
  painter_.setBrush(Qt::NoBrush);
  painter_.drawEllipse(QPointF(Px(cx), Px(cy)), Px(rx), Px(ry));
}

void PrinterPrintTarget::PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) {
  const QImage& image = pictures_.Get(list, index);
  if (image.isNull()) return;
  Ready();
  const QRectF target(Px(x), Px(y), Px(w), Px(h));
  if (surface_) {
    // The preview draws the pictures pixel for pixel.
    painter_.drawImage(target, image);
    return;
  }
  // On paper the picture is drawn as shapes: a scaled image is resampled at
  // its own edges, so a rung or a branch line running on from one picture
  // into the next showed a tick or a gap at each seam.
  auto found = shapes_.find({int(list), index});
  if (found == shapes_.end()) found = shapes_.emplace(std::make_pair(int(list), index), ShapesOf(image)).first;
  const double sx = target.width() / image.width(), sy = target.height() / image.height();
  for (const auto& [colour, places] : found->second) {
    const QBrush brush{QColor::fromRgb(colour)};
    for (const QRectF& p : places)
      painter_.fillRect(QRectF(target.left() + p.left() * sx, target.top() + p.top() * sy, p.width() * sx, p.height() * sy),
                        brush);
  }
}

void PrinterPrintTarget::PaintImage(const QImage& image, double x, double y, double w, double h) {
  if (image.isNull()) return;
  Ready();
  painter_.drawImage(QRectF(Px(x), Px(y), Px(w), Px(h)), image);
}

void PrinterPrintTarget::NewPage() {
  ++sheets_;
  dirty_ = false;
}

void PrinterPrintTarget::EndDoc() {
  if (finished_) return;
  if (surface_) {
    if (begun_ && !finished_) painter_.end();
    finished_ = true;
    return;
  }
  if (dirty_) ++sheets_;
  dirty_ = false;
  if (sheets_ == 0) {
    // Nothing was printed: no document at all.
    if (begun_) {
      printer_.abort();
      painter_.end();
    }
    finished_ = true;
    return;
  }
  Begin();
  while (begun_ && printerPage_ < sheets_ - 1) {
    printer_.newPage();
    ++printerPage_;
  }
  if (begun_) painter_.end();
  finished_ = true;
}

void PrinterPrintTarget::KillDoc() {
  if (surface_) {
    EndDoc();
    return;
  }
  if (begun_ && !finished_) {
    printer_.abort();
    painter_.end();
  }
  finished_ = true;
  dirty_ = false;
}
