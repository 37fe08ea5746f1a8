// One frame of the I/O test panel (fraInput or fraOutput): a captioned
// frame that paints the cells, lamps, pictures and labels of all its points
// from their looks, and turns mouse events on a point's controls into the
// point's events (the point number p, or -1 off every point).
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

// A rectangle in twips as pixels of the screen.
QRect PixelRect(const QRect& twipsRect);

// What one point shows (twips inside the frame; colours 00BBGGRR).
struct HmiPointLook {
  bool visible = false;
  // Inputs: the cell, its lamp and the mode picture (0 none).
  QRect cell;
  uint32_t cellFill = 0xFFFFFF;
  QRect lamp;
  uint32_t lampFill = 0xFFFFFF;
  uint32_t lampBorder = 0x808080;
  // Inputs: the mode picture 1..4; outputs: the lamp picture 5..7.
  int picture = 0;
  QRect pictureRect;
  QRect lampRect;  // outputs: the lamp inside pictureRect (empty: the whole place)
  QRect numberRect;
  bool numberLeftAligned = false;
  QString number;
  uint32_t numberColor = 0;
  QRect nicknameRect;
  QString nickname;
  bool nicknameVisible = false;
  bool nicknameBackground = false;  // outputs: the button-face background
};

class HmiPointFrame : public QWidget {
  Q_OBJECT
 public:
  HmiPointFrame(const QString& name, const QString& caption, QWidget* parent);
  // The frame's caption, drawn in its top border.
  void SetCaption(const QString& caption) {
    caption_ = caption;
    update();
  }

  // The looks of the points, which the window sets and the frame paints.
  std::vector<HmiPointLook>& Points() { return points_; }
  // The frame's place in the window's client area, in twips.
  void SetPlaceTwips(const QRect& place);
  QRect PlaceTwips() const { return place_; }
  // The point whose controls lie under a position in pixels; -1 for none.
  int PointAt(const QPoint& pixel) const;

  // Paints one of the seven pictures into a rectangle.
  static void DrawPicture(class QPainter& g, int picture, const QRect& r);

 signals:
  void pointPressed(int p, Qt::MouseButton button);
  void pointReleased(int p, Qt::MouseButton button);
  void pointClicked(int p);
  void pointDoubleClicked(int p);
  void framePressed(Qt::MouseButton button);

 protected:
  void paintEvent(class QPaintEvent*) override;
  void mousePressEvent(class QMouseEvent* e) override;
  void mouseReleaseEvent(class QMouseEvent* e) override;
  void mouseDoubleClickEvent(class QMouseEvent* e) override;

 private:
  QString caption_;
  QRect place_;
  std::vector<HmiPointLook> points_;
  int pressed_ = -1;
  bool afterDouble_ = false;  // the next release ends a double click
};
