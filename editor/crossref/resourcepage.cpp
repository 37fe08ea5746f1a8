/*
 * Fits the used resource list to a printed page and draws it page by page. SetZoom chooses the
 * printer font and derives rows per page and page count. PrintResourceInit2 then measures with
 * that font and stores the zoomed margins and column positions in the ResourcePrintout.
 * PrintResourceOne2 reads those stored figures for each page, so both earlier steps have to run
 * first, and Init2 again after a change of zoom or margins.
 */
#include "editor/crossref/resourcepage.h"

#include <QCoreApplication>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/startup_state.h"
#include "editor/crossref/resourcelist.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/printtarget.h"

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Widths in characters, not inches: 110 in all, multiplied by the measured width of an "X".
constexpr int kResColumnsInX[4] = {9, 17, 73, 11};

}  // namespace

int16_t SetZoom(Editor& ed, ResourcePrintout& p, PrintTarget& printer, const ResourceList& list) {
  const bool portrait = p.intOrientation == 1;
  const double usable = printer.ScaleHeight() - (p.intInfoMarginBottom + p.intInfoMarginTop) * 15.0;
  printer.SetFont(ed.start.strFixedFontName, portrait ? 7 : 10);
  ed.printRun.sngTwips = portrait ? 10.0f : 15.0f;
  const int32_t th = RoundEven(printer.TextHeight(QStringLiteral("X")));
  p.lngResPrintHeight = RoundEven(usable - 2.0 * th - 40);
  const double row = ed.printRun.sngTwips * 20.0 / 15.0 + th;
  const int32_t r = row > 0 ? RoundEven(p.lngResPrintHeight / row) : 0;
  if (r <= 0) {
    // Margins that leave no room for a row give no page count.
    p.intRowPerPage = 0;
    p.intPages = 0;
    return 0;
  }
  p.intRowPerPage = static_cast<int16_t>(std::min<int32_t>(r, 32767));
  // Rounds up over the list without its last row: with r = 5, 11 rows give (11 + 3) / 5 = 2 pages
  // and 12 rows give 3. An empty list with r = 1 would give -1, which the clamp lifts to 0.
  p.intPages = static_cast<int16_t>(std::clamp<int32_t>((list.intResListRows + r - 2) / r, 0, 32767));
  return p.intPages;
}

void PrintResourceInit2(Editor& ed, ResourcePrintout& p, PrintTarget& printer) {
  const double zoom = ed.printRun.sngZoom;
  p.intResCharHeight = RoundEven(printer.TextHeight(QStringLiteral("X")) * zoom);
  p.intResLeft = RoundEven(p.intInfoMarginLeft * 15.0 * zoom);
  p.intResTop = RoundEven(p.intInfoMarginTop * 15.0 * zoom);
  if (PrintTarget* t = ed.printRun.objPrintTarget) t->SetDrawWidth(1);
  p.intResCharWidth = RoundEven(printer.TextWidth(QStringLiteral("X")));
  p.lngResTableWidth = 0;
  int32_t x = p.intResLeft;
  for (size_t c = 0; c < 4; ++c) {
    // The character width is stored unzoomed, unlike the height, so the zoom is applied here, once
    // for each column.
    p.intResColWidth[c] = RoundEven(kResColumnsInX[c] * p.intResCharWidth * zoom);
    p.lngResColX[c] = x;
    x += p.intResColWidth[c];
    p.lngResTableWidth += p.intResColWidth[c];
  }
  p.lngRightX = p.intResLeft + p.lngResTableWidth;
}

bool PrintResourceOne2(Editor& ed, ResourcePrintout& p, const ResourceList& list, int page) {
  PrintTarget* t = ed.printRun.objPrintTarget;
  if (!t || p.intRowPerPage <= 0 || page < 1) return false;
  const double gap = ed.printRun.sngTwips * 20.0 / 15.0;
  const int32_t h = p.intResCharHeight;
  t->SetForeColor(0);
  auto centred = [&](double left, double width, double y, const QString& text) {
    t->PrintText(left + static_cast<int32_t>(width - RoundEven(t->TextWidth(text))) / 2, y, text);
  };
  auto rule = [&] {
    t->DrawBox(p.lngResColX[0], p.lngResY, p.lngRightX, p.lngResY);
    p.lngResY = RoundEven(p.lngResY + gap);
  };

  p.lngResY = p.intResTop;
  p.intResPage = static_cast<int16_t>(page);
  centred(p.intResLeft, p.lngResTableWidth, p.lngResY, FileNameOfPath(ed.doc.strProjectFile));
  p.lngResY = RoundEven(p.lngResY + 1.5 * h);
  const int32_t top = p.lngResY;
  rule();
  // With 40 rows a page, page 2 covers indexes 40 to 79. Past the end of the list the loop draws
  // no row, but title, top rule and page number still appear.
  const int64_t first = int64_t(page - 1) * p.intRowPerPage;
  const int64_t end = std::min<int64_t>({int64_t(page) * p.intRowPerPage, int64_t(list.intResListRows),
                                         int64_t(list.rows.size())});
  for (int64_t i = first; i < end; ++i) {
    const auto& row = list.rows[size_t(i)];
    for (size_t c = 0; c < 4; ++c) {
      if (c == 0)
        centred(p.lngResColX[c], p.intResColWidth[c], p.lngResY, row[c]);
      else
        t->PrintText(p.lngResColX[c] + static_cast<int32_t>(t->TextWidth(QStringLiteral("X"))) / 2, p.lngResY, row[c]);
    }
    p.lngResY += h;
    rule();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    // Handling events is what lets a cancel arrive in mid-page. The page then stays without its
    // vertical lines and number, yet the result is true.
    if (ed.printRun.blnPrintCancel) return true;
  }
  for (size_t c = 0; c < 4; ++c) t->DrawBox(p.lngResColX[c], top, p.lngResColX[c], p.lngResY);
  t->DrawBox(p.lngRightX, top, p.lngRightX, p.lngResY);
  const int32_t pitch = RoundEven(gap + h);
  // Placed from the full row count, so the page number keeps its height on a short last page; it
  // moves up if it would leave the sheet.
  int32_t y = p.intRowPerPage * pitch + 2 * h + p.intResTop;
  if (y + h > t->ScaleHeight()) y = static_cast<int32_t>(t->ScaleHeight()) - h;
  centred(p.lngResColX[2], p.intResColWidth[2], y,
          u' ' + QString::number(page) + QStringLiteral(" / ") + QString::number(p.intPages));
  return true;
}
