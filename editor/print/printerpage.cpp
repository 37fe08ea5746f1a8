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

// Whether a picture of the list joins the pictures above and below it (a
// link strip, a piece of the bus bar) or only those beside it (a cell's
// element).
bool RunsOnVertically(lv::PictureList list) {
  return list != lv::PictureList::Element3D && list != lv::PictureList::Element2D;
}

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

PrinterPrintTarget::IndexedPicture& PrinterPrintTarget::Indexed(lv::PictureList list, int index, int width,
                                                                 int height) {
  const auto key = std::make_tuple(int(list), index, width, height);
  auto found = indexed_.find(key);
  if (found != indexed_.end()) return found->second;
  const QImage& image = pictures_.Get(list, index);
  IndexedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.reserve(size_t(width) * size_t(height));
  picture.ink.resize(size_t(height));
  if (colours_.empty()) colours_.push_back(kPaper);
  const int pw = image.width(), ph = image.height();
  for (int y = 0; y < height; ++y) {
    const int sy = height == ph ? y : std::min(ph - 1, int((y + 0.5) * ph / height));
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = line[width == pw ? x : std::min(pw - 1, int((x + 0.5) * pw / width))] | 0xFF000000u;
      auto known = std::find(colours_.begin(), colours_.end(), pixel);
      // The pictures have a handful of colours; past 255 the last stands in.
      if (known == colours_.end() && colours_.size() < 256) known = colours_.insert(colours_.end(), pixel);
      picture.pixels.push_back(uint8_t(std::min<ptrdiff_t>(known - colours_.begin(), 255)));
      if (picture.pixels.back() != 0) {
        InkSpan& span = picture.ink[size_t(y)];
        span.first = std::min(span.first, x);
        span.last = x;
      }
    }
  }
  return indexed_.emplace(key, std::move(picture)).first->second;
}

// The lines of a picture: a pixel row inked alike at both edges is a line
// through the picture, a rung that runs on to both neighbours, and holds
// that ink from edge to edge (through a contact it runs on under the
// symbol); otherwise the row's ink that reaches an edge is a line that
// runs on to that side. In a strip (a link or a piece of the bus bar) the
// columns alike reach the rows above and below. What the lines leave out
// or cover is the symbol: those pixels opaque, white among them, the rest
// clear.
void PrinterPrintTarget::Layer(IndexedPicture& picture, bool strip) {
  const int w = picture.width, h = picture.height;
  const auto at = [&](int x, int y) { return picture.pixels[size_t(y) * size_t(w) + size_t(x)]; };
  std::vector<uint8_t>& lines = picture.lines;
  lines.assign(picture.pixels.size(), 0);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = &lines[size_t(y) * size_t(w)];
    const uint8_t left = at(0, y), right = at(w - 1, y);
    if (left != 0 && left == right) {
      std::fill_n(row, w, left);
      continue;
    }
    for (int x = 0; left != 0 && x < w && at(x, y) == left; ++x) row[x] = left;
    for (int x = w - 1; right != 0 && x >= 0 && at(x, y) == right; --x) row[x] = right;
  }
  if (strip) {
    for (int x = 0; x < w; ++x) {
      // Where a column meets a row's line, the ink the picture has there.
      const auto put = [&](int y, uint8_t colour) {
        uint8_t& line = lines[size_t(y) * size_t(w) + size_t(x)];
        if (line == 0 || (line != at(x, y) && colour == at(x, y))) line = colour;
      };
      const uint8_t top = at(x, 0), bottom = at(x, h - 1);
      if (top != 0 && top == bottom) {
        for (int y = 0; y < h; ++y) put(y, top);
        continue;
      }
      for (int y = 0; top != 0 && y < h && at(x, y) == top; ++y) put(y, top);
      for (int y = h - 1; bottom != 0 && y >= 0 && at(x, y) == bottom; --y) put(y, bottom);
    }
  }
  picture.lineInk.assign(size_t(h), InkSpan());
  // The symbol: where the picture differs from its lines, and a pixel
  // around it of the lines it meets and, where it covers a line with paper,
  // of the paper, so that no edge of a line covered shows beside it.
  std::vector<uint8_t> cover(picture.pixels.size(), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (lines[i] != 0) {
        InkSpan& span = picture.lineInk[size_t(y)];
        span.first = std::min(span.first, x);
        span.last = x;
      }
      if (lines[i] == picture.pixels[i]) continue;
      cover[i] = 1;
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
          const size_t n = size_t(ny) * size_t(w) + size_t(nx);
          if (lines[n] != 0 || (picture.pixels[i] == 0 && picture.pixels[n] == 0)) cover[n] = 1;
        }
      }
    }
  }
  QRect symbol;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (cover[size_t(y) * size_t(w) + size_t(x)]) symbol |= QRect(x, y, 1, 1);
  picture.symbolRect = symbol;
  if (!symbol.isEmpty()) {
    QImage image(symbol.size(), QImage::Format_ARGB32);
    for (int y = 0; y < symbol.height(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < symbol.width(); ++x) {
        const size_t i = size_t(symbol.top() + y) * size_t(w) + size_t(symbol.left() + x);
        out[x] = cover[i] ? colours_[picture.pixels[i]] : (kPaper & 0x00FFFFFFu);
      }
    }
    picture.symbol = image;
  }
  picture.layered = true;
}

void PrinterPrintTarget::Compose(const std::vector<uint8_t>& pixels, const std::vector<InkSpan>& ink, int width,
                                 const QRect& place, const QRect& area) {
  for (int row = area.top(); row <= area.bottom(); ++row) {
    const size_t sy = size_t(row - place.top());
    std::copy_n(&pixels[sy * size_t(width) + size_t(area.left() - place.left())], area.width(),
                &canvas_[size_t(row) * size_t(canvasWidth_) + size_t(area.left())]);
    const InkSpan& span = ink[sy];
    if (span.first <= span.last) {
      InkSpan& inked = inked_[size_t(row)];
      inked.first = std::min(inked.first, std::max(area.left(), place.left() + span.first));
      inked.last = std::max(inked.last, std::min(area.right(), place.left() + span.last));
    }
  }
  painted_ |= area;
}

QRect PrinterPrintTarget::BucketsUnder(const QRect& pixels) const {
  const int rows = int(buckets_.size()) / std::max(bucketColumns_, 1);
  return QRect(QPoint(std::max(pixels.left(), 0) / kBucket, std::max(pixels.top(), 0) / kBucket),
               QPoint(std::max(pixels.right(), 0) / kBucket, std::max(pixels.bottom(), 0) / kBucket)) &
         QRect(0, 0, bucketColumns_, rows);
}

void PrinterPrintTarget::FlattenSymbolsUnder(const QRect& area) {
  const QRect cells = BucketsUnder(area);
  for (int by = cells.top(); by <= cells.bottom(); ++by) {
    for (int bx = cells.left(); bx <= cells.right(); ++bx) {
      for (const uint32_t k : buckets_[size_t(by) * size_t(bucketColumns_) + size_t(bx)]) {
        Placed& placed = placed_[k];
        const IndexedPicture& picture = *placed.picture;
        const QRect symbol = picture.symbolRect.translated(placed.at);
        if (placed.flattened || !symbol.intersects(area)) continue;
        placed.flattened = true;
        // The symbol's own pixels onto the canvas, as the picture has them.
        const QRect on = symbol & QRect(0, 0, canvasWidth_, canvasHeight_);
        for (int row = on.top(); row <= on.bottom(); ++row) {
          const size_t py = size_t(row - placed.at.y());
          InkSpan& inked = inked_[size_t(row)];
          for (int col = on.left(); col <= on.right(); ++col) {
            const size_t i = py * size_t(picture.width) + size_t(col - placed.at.x());
            if (picture.lines[i] == picture.pixels[i]) continue;
            canvas_[size_t(row) * size_t(canvasWidth_) + size_t(col)] = picture.pixels[i];
            inked.first = std::min(inked.first, col);
            inked.last = std::max(inked.last, col);
          }
        }
        painted_ |= on;
      }
    }
  }
}

void PrinterPrintTarget::PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) {
  const QImage& image = pictures_.Get(list, index);
  if (image.isNull() || w <= 0 || h <= 0) return;
  Ready();
  if (pitch_ <= 0) pitch_ = w / image.width();
  // The picture's place in whole canvas pixels (the bus bar is squeezed
  // into a row, a compare contact's leads are short pieces of the line
  // picture).
  const int left = int(std::lround(x / pitch_)), top = int(std::lround(y / pitch_));
  const int width = int(std::lround((x + w) / pitch_)) - left, height = int(std::lround((y + h) / pitch_)) - top;
  if (width <= 0 || height <= 0) return;
  IndexedPicture& picture = Indexed(list, index, width, height);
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
    bucketColumns_ = wide / kBucket + 1;
    buckets_.assign(size_t(bucketColumns_) * size_t(high / kBucket + 1), {});
    for (uint32_t k = 0; k < placed_.size(); ++k) File(k);
  }
  const QRect area = place & QRect(0, 0, canvasWidth_, canvasHeight_);
  if (surface_) {
    if (!area.isEmpty()) Compose(picture.pixels, picture.ink, width, place, area);
    return;
  }
  if (!picture.layered) Layer(picture, RunsOnVertically(list));
  if (!area.isEmpty()) {
    FlattenSymbolsUnder(area);
    Compose(picture.lines, picture.lineInk, width, place, area);
  }
  if (!picture.symbol.isNull()) {
    placed_.push_back({&picture, place.topLeft()});
    File(uint32_t(placed_.size() - 1));
  }
}

void PrinterPrintTarget::File(uint32_t k) {
  const QRect cells = BucketsUnder(placed_[k].picture->symbolRect.translated(placed_[k].at));
  for (int by = cells.top(); by <= cells.bottom(); ++by)
    for (int bx = cells.left(); bx <= cells.right(); ++bx)
      buckets_[size_t(by) * size_t(bucketColumns_) + size_t(bx)].push_back(k);
}

void PrinterPrintTarget::DrawPictures() {
  if (painted_.isEmpty() && placed_.empty()) return;
  std::vector<Block> blocks;
  if (!painted_.isEmpty()) {
    blocks = BlocksOf(painted_.top(), painted_.bottom());
    std::fill(inked_.begin() + painted_.top(), inked_.begin() + painted_.bottom() + 1, InkSpan());
  }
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
    // The symbols over the lines, each picture's image written once into
    // the document and placed again wherever the picture is; exact pixels,
    // not a photograph's compression.
    painter_.setBrush(Qt::NoBrush);
    painter_.setRenderHint(QPainter::LosslessImageRendering);
    for (const Placed& placed : placed_) {
      if (placed.flattened) continue;
      const QRect& symbol = placed.picture->symbolRect;
      painter_.drawImage(QRectF(placed.at + symbol.topLeft(), symbol.size()), placed.picture->symbol);
    }
  }
  painter_.restore();
  ClearSymbols();
}

void PrinterPrintTarget::ClearSymbols() {
  placed_.clear();
  for (auto& bucket : buckets_) bucket.clear();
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
  ClearSymbols();
}
