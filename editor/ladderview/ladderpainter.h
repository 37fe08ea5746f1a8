// Paints the controls of the ladder window's view model: labels, pictures
// and shapes in their stacking order, for one band of the grid picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <array>
#include <vector>

#include "editor/ladderview/elementpictures.h"

struct LadderViewState;
class QPainter;

// A colour stored as 0x00BBGGRR (as the settings and the view model hold it).
inline QColor Colour(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The fonts of the view's labels by lv::LabelFont, with the width of one
// character of the fixed-pitch font.
struct LadderFonts {
  std::array<QFont, 4> font;
  std::array<int, 4> charWidth{};
  std::array<int, 4> lineHeight{};
  void Set(lv::LabelFont kind, const QFont& f);
};

class LadderPainter {
 public:
  // Paints every visible control that meets band (grid-picture pixels).
  // The painter's origin is the grid picture's top left corner.
  void Paint(QPainter& p, const LadderViewState& view, const QRect& band, const LadderFonts& fonts);

 private:
  struct Item {
    int32_t z;
    uint16_t kind;
    uint16_t index;
  };
  // A label's text on one line, laid out once per caption and font and then
  // drawn again from its glyphs: laying a text out costs more than drawing
  // it, and a repaint draws hundreds of labels whose captions seldom change.
  const QStaticText& LineText(int font, const QString& caption);
  void PaintLabel(QPainter& p, const lv::ViewLabel& l, const LadderFonts& fonts);

  std::vector<Item> items_;
  LadderPictureCache pictures_;
  std::array<QFont, 4> textFonts_;
  std::array<QHash<QString, QStaticText>, 4> texts_;
};
