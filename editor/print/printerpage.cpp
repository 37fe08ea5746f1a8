// Drawing the printout on a QPrinter.
#include "editor/print/printerpage.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kTwipsPerPoint = 20.0;

QColor FromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The paper: the pictures' white, which covers what lay under a picture on
// the canvas and is not drawn itself; colour number 0 of the canvas.
constexpr QRgb kPaper = 0xFFFFFFFF;

// Eight canvas pixels as one number.
uint64_t Eight(const uint8_t* pixels) {
  uint64_t eight;
  std::memcpy(&eight, pixels, sizeof eight);
  return eight;
}

}  // namespace

// The canvas pixels of rows top to bottom other than paper as blocks of one
// colour: the runs of a pixel row, stacked while the rows below repeat them.
// Only the row's ink span is looked at.
std::vector<PrinterPrintTarget::Block> PrinterPrintTarget::BlocksOf(int top, int bottom) const {
  std::vector<Block> blocks;
  std::vector<size_t> open, next;  // blocks that reach the row above, left to right
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* line = &canvas_[size_t(y) * size_t(canvasWidth_)];
    next.clear();
    size_t k = 0;
    const int right = std::min(inked_[size_t(y)].last + 1, canvasWidth_);
    for (int x = std::max(inked_[size_t(y)].first, 0); x < right;) {
      // Paper, thirty-two and then eight pixels at a time.
      while (x + 32 <= right && Eight(line + x) == 0 && Eight(line + x + 8) == 0 && Eight(line + x + 16) == 0 &&
             Eight(line + x + 24) == 0)
        x += 32;
      while (x + 8 <= right && Eight(line + x) == 0) x += 8;
      while (x < right && line[x] == 0) ++x;
      if (x == right) break;
      const uint8_t colour = line[x];
      // The run, eight pixels at a time while they are all of its colour.
      const uint64_t same = 0x0101010101010101ULL * colour;
      int end = x + 1;
      while (end + 8 <= right && Eight(line + end) == same) end += 8;
      while (end < right && line[end] == colour) ++end;
      while (k < open.size() && blocks[open[k]].x0 < x) ++k;
      if (k < open.size() && blocks[open[k]].x0 == x && blocks[open[k]].x1 == end && blocks[open[k]].colour == colour) {
        blocks[open[k]].y1 = y + 1;
        next.push_back(open[k++]);
      } else {
        blocks.push_back({x, end, y, y + 1, colour});
        next.push_back(blocks.size() - 1);
      }
      x = end;
    }
    std::swap(open, next);
  }
  return blocks;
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

const PrinterPrintTarget::IndexedPicture& PrinterPrintTarget::Indexed(lv::PictureList list, int index) {
  auto found = indexed_.find({int(list), index});
  if (found != indexed_.end()) return found->second;
  const QImage& image = pictures_.Get(list, index);
  IndexedPicture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.pixels.reserve(size_t(picture.width) * size_t(picture.height));
  if (colours_.empty()) colours_.push_back(kPaper);
  picture.ink.resize(size_t(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      auto known = std::find(colours_.begin(), colours_.end(), line[x] | 0xFF000000u);
      // The pictures have a handful of colours; past 255 the last stands in.
      if (known == colours_.end() && colours_.size() < 256) known = colours_.insert(colours_.end(), line[x] | 0xFF000000u);
      picture.pixels.push_back(uint8_t(std::min<ptrdiff_t>(known - colours_.begin(), 255)));
      if (picture.pixels.back() != 0) {
        InkSpan& span = picture.ink[size_t(y)];
        span.first = std::min(span.first, x);
        span.last = x;
      }
    }
  }
  return indexed_.emplace(std::make_pair(int(list), index), std::move(picture)).first->second;
}

void PrinterPrintTarget::PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) {
  const IndexedPicture& picture = Indexed(list, index);
  if (picture.pixels.empty() || w <= 0 || h <= 0) return;
  Ready();
  if (pitch_ <= 0) pitch_ = w / picture.width;
  // The picture's place in whole canvas pixels, its own pixels taken
  // nearest for each (the bus bar is squeezed into a row, a compare
  // contact's leads are short pieces of the line picture).
  const int left = int(std::lround(x / pitch_)), top = int(std::lround(y / pitch_));
  const int width = int(std::lround((x + w) / pitch_)) - left, height = int(std::lround((y + h) / pitch_)) - top;
  if (width <= 0 || height <= 0) return;
  const QRect place(left, top, width, height);
  if (place.right() >= canvasWidth_ || place.bottom() >= canvasHeight_) {
    const int wide = std::max({canvasWidth_, place.right() + 1, int(ScaleWidth() / pitch_) + 1});
    const int high = std::max({canvasHeight_, place.bottom() + 1, int(ScaleHeight() / pitch_) + 1});
    std::vector<uint8_t> grown(size_t(wide) * size_t(high), 0);
    for (int row = painted_.top(); row <= painted_.bottom(); ++row)
      std::copy_n(&canvas_[size_t(row) * size_t(canvasWidth_) + size_t(painted_.left())], painted_.width(),
                  &grown[size_t(row) * size_t(wide) + size_t(painted_.left())]);
    canvas_ = std::move(grown);
    canvasWidth_ = wide;
    canvasHeight_ = high;
    inked_.resize(size_t(high));
  }
  const QRect area = place & QRect(0, 0, canvasWidth_, canvasHeight_);
  if (area.isEmpty()) return;
  const int pw = picture.width, ph = picture.height;
  for (int row = area.top(); row <= area.bottom(); ++row) {
    const int sy = height == ph ? row - top : std::min(ph - 1, int((row - top + 0.5) * ph / height));
    const uint8_t* from = &picture.pixels[size_t(sy) * size_t(pw)];
    uint8_t* to = &canvas_[size_t(row) * size_t(canvasWidth_)];
    const InkSpan& ink = picture.ink[size_t(sy)];
    InkSpan& inked = inked_[size_t(row)];
    if (width == pw) {
      std::copy_n(from + (area.left() - left), area.width(), to + area.left());
      if (ink.first <= ink.last) {
        inked.first = std::min(inked.first, std::max(area.left(), left + ink.first));
        inked.last = std::max(inked.last, std::min(area.right(), left + ink.last));
      }
    } else {
      for (int col = area.left(); col <= area.right(); ++col)
        to[col] = from[std::min(pw - 1, int((col - left + 0.5) * pw / width))];
      if (ink.first <= ink.last) {
        inked.first = std::min(inked.first, area.left());
        inked.last = std::max(inked.last, area.right());
      }
    }
  }
  painted_ |= area;
}

void PrinterPrintTarget::DrawPictures() {
  if (painted_.isEmpty()) return;
  const std::vector<Block> blocks = BlocksOf(painted_.top(), painted_.bottom());
  std::fill(inked_.begin() + painted_.top(), inked_.begin() + painted_.bottom() + 1, InkSpan());
  painted_ = QRect();
  // One fill of each colour, the lightest first: on the preview's image a
  // line thinner than a pixel is widened to one, and the darkest line of a
  // groove stays on top.
  std::vector<std::pair<QRgb, std::vector<QRectF>>> fills;
  for (const Block& b : blocks) {
    for (int row = b.y0; row < b.y1; ++row)
      std::fill_n(&canvas_[size_t(row) * size_t(canvasWidth_) + size_t(b.x0)], b.x1 - b.x0, uint8_t(0));
    const QRgb colour = colours_[b.colour];
    auto fill = std::find_if(fills.begin(), fills.end(), [&](const auto& f) { return f.first == colour; });
    if (fill == fills.end()) fill = fills.insert(fills.end(), {colour, {}});
    fill->second.emplace_back(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1));
  }
  std::sort(fills.begin(), fills.end(), [](const auto& a, const auto& b) { return qGray(a.first) > qGray(b.first); });
  const double s = Px(pitch_);  // device pixels a canvas pixel
  painter_.save();
  painter_.setPen(Qt::NoPen);
  if (surface_) {
    for (auto& [colour, rects] : fills) {
      for (QRectF& r : rects) {
        const int x0 = int(std::lround(r.left() * s)), y0 = int(std::lround(r.top() * s));
        const int x1 = std::max(x0 + 1, int(std::lround(r.right() * s)));
        const int y1 = std::max(y0 + 1, int(std::lround(r.bottom() * s)));
        r = QRectF(x0, y0, x1 - x0, y1 - y0);
      }
      painter_.setBrush(QColor::fromRgb(colour));
      painter_.drawRects(rects.data(), int(rects.size()));
    }
  } else {
    // In the pictures' own pixels: whole numbers in the page's content.
    painter_.setTransform(QTransform::fromScale(s, s), true);
    for (const auto& [colour, rects] : fills) {
      painter_.setBrush(QColor::fromRgb(colour));
      painter_.drawRects(rects.data(), int(rects.size()));
    }
  }
  painter_.restore();
}

void PrinterPrintTarget::PaintImage(const QImage& image, double x, double y, double w, double h) {
  if (image.isNull()) return;
  Ready();
  painter_.drawImage(QRectF(Px(x), Px(y), Px(w), Px(h)), image);
}

void PrinterPrintTarget::NewPage() {
  DrawPictures();
  ++sheets_;
  dirty_ = false;
}

void PrinterPrintTarget::EndDoc() {
  if (finished_) return;
  DrawPictures();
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
  // The pictures of the discarded sheet go with it.
  std::fill(canvas_.begin(), canvas_.end(), uint8_t(0));
  std::fill(inked_.begin(), inked_.end(), InkSpan());
  painted_ = QRect();
}
