/*
 * Draws the small pictures from which the ladder grid is put together, pixel by pixel, in a flat
 * look or with 3D grooves. DrawLadderPicture splits a 1-based index into a shape and a colour set
 * and hands them to the drawing function of the list. These functions start from a filled blank
 * image and draw through Pen, which hides the difference between the two looks.
 * LadderPictureCache::Get calls DrawLadderPicture the first time a picture is asked for and
 * afterwards returns the stored image.
 */
#include "editor/ladderview/elementpictures.h"

#include <QPainter>
#include <QPolygon>
#include <functional>

#include "editor/ladderview/ladderview.h"

namespace {

// Colours of one set, as the pictures' descriptions give them.
struct ColourSet {
  QColor background;
  QColor line2D;                  // the one-pixel line of the flat look
  std::array<QColor, 3> groove;   // the three lines of a 3D groove, outer first
};

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kBlack(0, 0, 0);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kPurple(0x80, 0x00, 0x80);
const QColor kRed(0xFF, 0x00, 0x00);

// 0 normal (silver), 1 cursor (navy), 2 mark (purple), 3 paper (white),
// 4 an energised output of the monitor (red on silver).
ColourSet SetOf(int set) {
  switch (set) {
    case 1: return {kNavy, kYellow, {kWhite, kSilver, kGrey}};
    case 2: return {kPurple, kYellow, {kWhite, kSilver, kGrey}};
    // A white groove line would vanish on white paper, so this groove starts with silver and ends
    // in black.
    case 3: return {kWhite, kBlack, {kSilver, kGrey, kBlack}};
    case 4: return {kSilver, kRed, {kWhite, kRed, kRed}};
    // Set 0 and any unknown number get the normal colours.
    default: return {kSilver, kBlack, {kWhite, kSilver, kGrey}};
  }
}

// Keeps a reference to the image, which must outlive the pen, and a copy of the colours. Stroke
// and Fill open a painter for the length of one call, so none is active when Pixel writes to the
// image directly.
class Pen {
 public:
  Pen(QImage& image, const ColourSet& colours, bool look3D) : img_(image), c_(colours), d3_(look3D) {}

  // The thickness of a line in pixels; callers need it to find where the space beside a bar
  // begins.
  int Width() const { return d3_ ? 3 : 1; }

  void Pixel(int x, int y, const QColor& colour) {
    // QImage does not accept coordinates outside the picture, so parts of a line beyond the edge
    // are dropped here.
    if (x >= 0 && y >= 0 && x < img_.width() && y < img_.height()) img_.setPixelColor(x, y, colour);
  }
  // A horizontal line whose lowest pixel row is y (3D: a groove of rows
  // y - 2 .. y).
  void HLine(int x0, int x1, int y) {
    // Both ends are included, and x0 > x1 draws nothing.
    for (int x = x0; x <= x1; ++x) {
      if (d3_) {
        Pixel(x, y - 2, c_.groove[0]);
        Pixel(x, y - 1, c_.groove[1]);
        Pixel(x, y, c_.groove[2]);
      } else {
        Pixel(x, y, c_.line2D);
      }
    }
  }
  // A vertical line from its leftmost column x (3D: columns x .. x + 2).
  void VLine(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      if (d3_) {
        Pixel(x, y, c_.groove[0]);
        Pixel(x + 1, y, c_.groove[1]);
        Pixel(x + 2, y, c_.groove[2]);
      } else {
        Pixel(x, y, c_.line2D);
      }
    }
  }
  // Strokes that are neither horizontal nor vertical: the dark line, and in
  // the 3D look a light line one pixel up and left of it.
  void Stroke(const std::function<void(QPainter&)>& draw) {
    QPainter p(&img_);
    p.setRenderHint(QPainter::Antialiasing, false);
    // In the 3D look draw runs twice, so it may only draw and must not change anything outside.
    // The light copy goes first so that the dark line lies on top where they meet, and restore
    // takes back the shift.
    if (d3_) {
      p.save();
      p.translate(-1, -1);
      p.setPen(QPen(c_.groove[0], 1));
      p.setBrush(Qt::NoBrush);
      draw(p);
      p.restore();
      p.setPen(QPen(c_.groove[2], 1));
    } else {
      p.setPen(QPen(c_.line2D, 1));
    }
    // Without a brush, polygons and rectangles come out as outlines.
    p.setBrush(Qt::NoBrush);
    draw(p);
  }
  // Solid shapes have a single pass and no light copy; pen and brush share one colour, so the
  // outline belongs to the shape.
  void Fill(const std::function<void(QPainter&)>& draw) {
    QPainter p(&img_);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = d3_ ? c_.groove[2] : c_.line2D;
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    draw(p);
  }

 private:
  QImage& img_;
  ColourSet c_;
  bool d3_;
};

QImage Blank(int width, int height, const ColourSet& colours) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels until it is filled.
  image.fill(colours.background);
  return image;
}

// Element pictures: the rung on row 7; contacts between bars at x 18 and 28.
QImage DrawElement(int kind, int set, bool look3D) {
  const ColourSet colours = SetOf(set);
  QImage image = Blank(56, 19, colours);
  Pen pen(image, colours, look3D);
  constexpr int kRung = 7, kLeftBar = 18, kRightBar = 28, kBarBottom = 15;
  const int bw = pen.Width();
  // The two bars with the rung leading up to them. The left rung ends at column 17; the right one
  // starts just behind the second bar, at column 29 when flat and 31 in 3D.
  auto contact = [&] {
    pen.HLine(0, kLeftBar - 1, kRung);
    pen.HLine(kRightBar + bw, 55, kRung);
    pen.VLine(kLeftBar, 0, kBarBottom);
    pen.VLine(kRightBar, 0, kBarBottom);
  };
  // The free columns between the bars: 19 to 27 with the middle at 23 when flat, 21 to 27 with the
  // middle at 24 in 3D.
  const int gapLeft = kLeftBar + bw, gapRight = kRightBar - 1;
  const int mid = (gapLeft + gapRight) / 2;
  switch (kind) {
    case 1: contact(); break;
    case 2:
      contact();
      // The slash runs from the lower left to the upper right of the gap.
      pen.Stroke([&](QPainter& p) { p.drawLine(gapLeft, kBarBottom - 1, gapRight, 1); });
      break;
    case 3:
      contact();
      pen.Stroke([&](QPainter& p) {
        // The shaft with its two head strokes at row 2, an arrow pointing up. Kind 4 has its head
        // at row 13 and points down.
        p.drawLine(mid, 13, mid, 2);
        p.drawLine(mid, 2, mid - 2, 4);
        p.drawLine(mid, 2, mid + 2, 4);
      });
      break;
    case 4:
      contact();
      pen.Stroke([&](QPainter& p) {
        p.drawLine(mid, 2, mid, 13);
        p.drawLine(mid, 13, mid - 2, 11);
        p.drawLine(mid, 13, mid + 2, 11);
      });
      break;
    case 5:
      pen.HLine(0, kLeftBar - 1, kRung);
      // With a one-pixel pen drawRect covers one column more than its width, so the filled box
      // takes columns 18 to 21 and the open one 25 to 28; the rung goes on at 29.
      pen.Fill([&](QPainter& p) { p.drawRect(kLeftBar, 0, 3, kBarBottom); });
      pen.Stroke([&](QPainter& p) { p.drawRect(kRightBar - 3, 0, 3, kBarBottom); });
      pen.HLine(kRightBar + 1, 55, kRung);
      break;
    case 6: pen.HLine(0, 55, kRung); break;
    case 7:
      pen.HLine(0, 17, kRung);
      pen.Stroke([&](QPainter& p) {
        // The parts meet without a gap: rung to 17, triangle from 18 to its tip at 29, circle
        // about 33 with radius 3 over 30 to 36, rung again from 37.
        p.drawPolygon(QPolygon({QPoint(18, 2), QPoint(18, 12), QPoint(29, 7)}));
        p.drawEllipse(QPoint(33, 7), 3, 3);
      });
      pen.HLine(37, 55, kRung);
      break;
    case 9:
      // A solid arrowhead whose tip at column 20 starts the rung; nothing is drawn to its left.
      // Kind 10 mirrors the order, with the rung running into the arrowhead.
      pen.Fill([&](QPainter& p) { p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(8, 12), QPoint(20, 7)})); });
      pen.HLine(20, 55, kRung);
      break;
    case 10:
      pen.HLine(0, 40, kRung);
      pen.Fill([&](QPainter& p) { p.drawPolygon(QPolygon({QPoint(40, 2), QPoint(40, 12), QPoint(52, 7)})); });
      break;
    default: break;  // 8: the empty cell
  }
  return image;
}

// Link strips and pieces: bit 0 the line from the row above, bit 1 the line
// to the row below, bit 2 the rung across on row 19.
QImage DrawLink(int width, int bits, int set, bool look3D) {
  const ColourSet colours = SetOf(set);
  QImage image = Blank(width, 55, colours);
  Pen pen(image, colours, look3D);
  constexpr int kRung = 19;
  // Both vertical halves include row 19, so bits 1 and 2 together give an unbroken line from row 0
  // to 54. The rung comes last and covers the crossing.
  if (bits & 1) pen.VLine(0, 0, kRung);
  if (bits & 2) pen.VLine(0, kRung, 54);
  if (bits & 4) pen.HLine(0, width - 1, kRung);
  return image;
}

QImage DrawBusBar(int index, bool look3D) {
  // The flat bar is two plain columns in the normal colours, whatever the index.
  if (!look3D) {
    const ColourSet colours = SetOf(0);
    QImage image = Blank(2, 55, colours);
    Pen pen(image, colours, false);
    pen.VLine(0, 0, 54);
    pen.VLine(1, 0, 54);
    return image;
  }
  // In 3D, indexes from 3 up use the paper colours, and 2 and 4 add the start of a rung on row 19.
  const ColourSet colours = SetOf(index >= 3 ? 3 : 0);
  QImage image = Blank(3, 55, colours);
  Pen pen(image, colours, true);
  pen.VLine(0, 0, 54);
  if (index == 2 || index == 4) pen.HLine(0, 2, 19);
  return image;
}

int ListIndex(lv::PictureList list) { return static_cast<int>(list); }

}  // namespace

QImage DrawLadderPicture(lv::PictureList list, int index) {
  if (index < 1 || index > PictureCount(list)) return QImage();
  const int k = index - 1;
  switch (list) {
    case lv::PictureList::Element3D:
    case lv::PictureList::Element2D:
      // Each colour set holds ten kinds in a row: index 23 gives k = 22, so kind 3 in set 2.
      return DrawElement(k % 10 + 1, k / 10, list == lv::PictureList::Element3D);
    case lv::PictureList::ContactLink3D:
    case lv::PictureList::ContactLink2D: {
      const bool look3D = list == lv::PictureList::ContactLink3D;
      const int width = PictureWidth(list);
      // The first 32 pictures are four sets of eight bit patterns: index 20 gives k = 19, bits 3
      // in set 2. Behind them come the energised ones, the rung alone at k = 32 and then all three
      // lines.
      if (k >= 32) return DrawLink(width, k == 32 ? 4 : 7, 4, look3D);
      return DrawLink(width, k % 8, k / 8, look3D);
    }
    case lv::PictureList::OutLink3D:
    case lv::PictureList::OutLink2D: {
      const bool look3D = list == lv::PictureList::OutLink3D;
      // The energised pieces always have the rung, and k - 32 adds the vertical lines: k = 34
      // gives bits 6, rung and line down.
      if (k >= 32) return DrawLink(8, 4 + (k - 32), 4, look3D);
      return DrawLink(8, k % 8, k / 8, look3D);
    }
    case lv::PictureList::BusBar3D: return DrawBusBar(index, true);
    case lv::PictureList::BusBar2D: return DrawBusBar(index, false);
    default: return QImage();
  }
}

const QImage& LadderPictureCache::Get(lv::PictureList list, int index) {
  const int l = ListIndex(list);
  // List value 0 and values beyond the array get the shared null image.
  if (l <= 0 || l >= static_cast<int>(lists_.size()) || index < 1 || index > PictureCount(list)) return none_;
  std::vector<QImage>& images = lists_[l];
  // Each vector is sized once, on first use, and not again, so references handed out earlier stay
  // valid as long as the cache lives.
  if (images.empty()) images.resize(PictureCount(list));
  QImage& image = images[index - 1];
  // A null image marks a picture that has not been drawn yet.
  if (image.isNull()) image = DrawLadderPicture(list, index);
  return image;
}
