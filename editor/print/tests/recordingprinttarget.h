// A print target that keeps what is drawn, page by page: the tests read a
// printout from it without a printer. Text widths are those of a
// fixed-pitch font: 0.6 of the point size a character, 1.2 of it high.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/ladderview/viewcontrols.h"
#include "editor/print/printtarget.h"

class RecordingPrintTarget : public PrintTarget {
 public:
  enum class Kind : uint8_t { Text, Box, Ellipse, Picture };
  struct Op {
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;  // a box: x, y to w, h (the far corner)
    QString text;
    QString font;
    double size = 0;
    int32_t color = 0;
    int drawWidth = 1;
    lv::PictureList list = lv::PictureList::None;
    int index = 0;
  };
  using Page = std::vector<Op>;

  // A4 portrait with 1/4 inch borders unless told otherwise.
  double paperWidth = 11906, paperHeight = 16838;
  double offsetX = 360, offsetY = 360, offsetRight = 360, offsetBottom = 360;
  int colorMode = 1;

  double PaperWidth() const override { return paperWidth; }
  double PaperHeight() const override { return paperHeight; }
  double ScaleWidth() const override { return paperWidth - offsetX - offsetRight; }
  double ScaleHeight() const override { return paperHeight - offsetY - offsetBottom; }
  double PhysicalOffsetX() const override { return offsetX; }
  double PhysicalOffsetY() const override { return offsetY; }
  int ColorMode() const override { return colorMode; }

  void SetFont(const QString& name, double pointSize) override;
  void SetForeColor(int32_t color) override { color_ = color; }
  void SetDrawWidth(int width) override { drawWidth_ = width; }
  double TextWidth(const QString& text) override;
  double TextHeight(const QString& text) override;
  void PrintText(double x, double y, const QString& text) override;
  void DrawBox(double x1, double y1, double x2, double y2) override;
  void DrawEllipse(double cx, double cy, double rx, double ry) override;
  void SetPicturePitch(double twips) override { picturePitch = twips; }
  void PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) override;
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;

  // The finished sheets, then the page being drawn.
  std::vector<Page> sheets;
  Page current;
  bool ended = false;
  bool killed = false;
  double picturePitch = 0;

  // Runs after each drawing is kept on the current page, while the page
  // procedures are still drawing: a test does there what a user does
  // during a printout, such as clicking Cancel.
  std::function<void(const Op&)> onDraw;

  // Every text of a sheet, in drawing order.
  std::vector<QString> Texts(size_t sheet) const;

 private:
  void Add(Op op);
  QString font_;
  double size_ = 8;
  int32_t color_ = 0;
  int drawWidth_ = 1;
};
