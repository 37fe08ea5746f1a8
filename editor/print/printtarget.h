// The surface the page procedures draw on. Every position and size is in
// twips of the target, measured from the top left corner of its printable
// area; colours are 0x00BBGGRR. Three surfaces implement it: the printer or
// a PDF file and the preview's page (and, in the tests, a recording target).
//
// Pages follow the printer's rules: NewPage ends the current page; ending
// the document right after a page break adds no page; a page break on a
// page that holds nothing yet gives an empty sheet.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/ladderview/viewcontrols.h"

class PrintTarget {
 public:
  virtual ~PrintTarget() = default;

  // Paper size and printable area (twips) and the printable area's offset
  // from the paper edge.
  virtual double PaperWidth() const = 0;
  virtual double PaperHeight() const = 0;
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  virtual double PhysicalOffsetX() const = 0;
  virtual double PhysicalOffsetY() const = 0;
  // 1 monochrome, 2 colour.
  virtual int ColorMode() const = 0;

  virtual void SetFont(const QString& name, double pointSize) = 0;
  virtual void SetForeColor(int32_t color) = 0;
  virtual void SetDrawWidth(int width) = 0;
  // Width and height of a text in the current font.
  virtual double TextWidth(const QString& text) = 0;
  virtual double TextHeight(const QString& text) = 0;

  // A text whose top left corner is (x, y).
  virtual void PrintText(double x, double y, const QString& text) = 0;
  // The outline of a rectangle in the fore colour and draw width.
  virtual void DrawBox(double x1, double y1, double x2, double y2) = 0;
  // The outline of an ellipse around (cx, cy).
  virtual void DrawEllipse(double cx, double cy, double rx, double ry) = 0;
  // The size in twips of one pixel of the ladder's pictures as the page
  // places them: the pictures of a page lie on a grid of that pitch.
  virtual void SetPicturePitch(double twips) = 0;
  // A picture of the ladder's picture lists (index from 1), stretched.
  virtual void PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) = 0;

  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void KillDoc() = 0;
};
