// The print target of a printer: a real printer of the system or a PDF
// file, both through QPrinter. Positions in twips are placed from the top
// left corner of the printable area.
//
// The ladder's pictures of a sheet are composed in their own pixels on one
// grid, each covering what lay under it as on screen, and go onto the sheet
// when it ends. On paper a picture is two layers: its lines that run on
// into the next picture (a rung through a cell, a link or the bus bar from
// top to bottom, a line from one edge) and the rest, its symbol (a
// contact's bars and what lies between them, an arrow). The lines of the
// sheet go on as filled rectangles, one fill of every colour: a rung or a
// branch line that runs on through many pictures is one rectangle, so no
// seam shows at any resolution; a rung runs on through the contacts too,
// and each contact's symbol, an image made once for the document and placed
// wherever the picture is, covers it between the bars. Their white covers
// only other pictures: rectangles and symbols go onto the sheet after its
// texts and frames. The preview's image gets the composed pictures whole as
// rectangles, each covering at least one whole pixel, so that no line drops
// out at a small zoom.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QImage>
#include <QRect>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/ladderview/elementpictures.h"
#include "editor/print/printtarget.h"

class QPrinter;

class PrinterPrintTarget : public PrintTarget {
 public:
  explicit PrinterPrintTarget(QPrinter& printer);
  // The preview's page surface: an image standing for the printer's
  // printable area at zoom screen twips a printer twip (15 twips a pixel).
  // Sizes are the printer's times zoom; fonts are measured on the image;
  // every page lands on the one image, and ending the document keeps it.
  PrinterPrintTarget(QPrinter& printer, QImage& surface, double zoom);
  ~PrinterPrintTarget() override;

  double PaperWidth() const override;
  double PaperHeight() const override;
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  double PhysicalOffsetX() const override;
  double PhysicalOffsetY() const override;
  int ColorMode() const override;

  void SetFont(const QString& name, double pointSize) override;
  void SetForeColor(int32_t color) override;
  void SetDrawWidth(int width) override { drawWidth_ = width; }
  double TextWidth(const QString& text) override;
  double TextHeight(const QString& text) override;
  void PrintText(double x, double y, const QString& text) override;
  void DrawBox(double x1, double y1, double x2, double y2) override;
  void DrawEllipse(double cx, double cy, double rx, double ry) override;
  void SetPicturePitch(double twips) override { pitch_ = twips; }
  void PaintPicture(lv::PictureList list, int index, double x, double y, double w, double h) override;
  // An image of a window (the chart printout), stretched to w x h twips.
  void PaintImage(const QImage& image, double x, double y, double w, double h);
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;

  // The printer refused to start the document (no such printer, a file
  // that can not be written).
  bool Failed() const { return failed_; }

 private:
  void Begin();
  // Starts the document and moves the printer to the sheet being drawn.
  void Ready();
  QPen Pen() const;
  // The first and last pixel of a row that may hold ink (none while first
  // is past last).
  struct InkSpan {
    int first = INT_MAX, last = -1;
  };
  // A ladder picture at the size it is placed, in numbers of colours_, a
  // byte a pixel, with the ink of each row; for paper also its lines and
  // its symbol: the pixels where the picture differs from its lines, an
  // image whose other pixels are clear (null when the picture is all lines).
  struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<InkSpan> ink;
    bool layered = false;  // lines, lineInk, symbol and symbolRect are made
    std::vector<uint8_t> lines;
    std::vector<InkSpan> lineInk;
    QImage symbol;
    QRect symbolRect;  // in the picture's pixels
  };
  // The picture of a list at width x height canvas pixels (the picture's
  // own pixels taken nearest for each).
  IndexedPicture& Indexed(lv::PictureList list, int index, int width, int height);
  // Splits a picture into its lines and its symbol.
  void Layer(IndexedPicture& picture, bool strip);
  // Copies rows of picture pixels onto the canvas at place, within area.
  void Compose(const std::vector<uint8_t>& pixels, const std::vector<InkSpan>& ink, int width, const QRect& place,
               const QRect& area);
  // A symbol placed on the sheet, at its top left canvas pixel.
  struct Placed {
    const IndexedPicture* picture;
    QPoint at;
    bool flattened = false;  // put onto the canvas, covered by a later picture
  };
  // Puts the symbols under area onto the canvas, so that a picture painted
  // there covers them as it covers lines.
  void FlattenSymbolsUnder(const QRect& area);
  // Enters placed_[k] in the buckets its symbol reaches into.
  void File(uint32_t k);
  // The squares of buckets_ (column, row) that canvas pixels reach into.
  QRect BucketsUnder(const QRect& pixels) const;
  // Forgets the sheet's symbols.
  void ClearSymbols();
  // A rectangle of equal canvas pixels: x0..x1 and y0..y1, the ends excluded.
  struct Block {
    int x0, x1, y0, y1;
    uint8_t colour;
  };
  // The ink of canvas rows top to bottom as blocks of one colour.
  std::vector<Block> BlocksOf(int top, int bottom) const;
  // Draws the pictures composed since the sheet began and clears them.
  void DrawPictures();
  double Px(double twips) const { return twips * scale_; }

  QPrinter& printer_;
  QImage* surface_ = nullptr;
  double zoom_ = 1.0;
  QPainter painter_;
  double scale_ = 1.0;  // device pixels per twip
  bool begun_ = false;
  bool finished_ = false;
  bool failed_ = false;
  int sheets_ = 0;       // sheets ended by a page break
  bool dirty_ = false;   // the sheet being drawn holds something
  int printerPage_ = 0;  // the printer's current page, from 0
  QFont font_;
  QFontMetricsF metrics_;
  bool painterFont_ = false;  // the painter has font_
  QColor color_ = Qt::black;
  int drawWidth_ = 1;
  LadderPictureCache pictures_;
  // By list, index, width and height.
  std::map<std::tuple<int, int, int, int>, IndexedPicture> indexed_;
  std::vector<QRgb> colours_;  // the pictures' colours; 0 is the paper
  double pitch_ = 0;           // twips a picture pixel
  // The sheet's pictures (on paper their lines), a byte a pixel of a pitch,
  // row by row; 0 (paper) where no picture has ink.
  std::vector<uint8_t> canvas_;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  std::vector<InkSpan> inked_;  // of each canvas row: only there is ink looked for
  QRect painted_;               // the canvas pixels pictures cover since the sheet began
  // The sheet's symbols in the order painted, and for each square of
  // kBucket canvas pixels the symbols that reach into it.
  static constexpr int kBucket = 32;
  std::vector<Placed> placed_;
  std::vector<std::vector<uint32_t>> buckets_;
  int bucketColumns_ = 0;
};
