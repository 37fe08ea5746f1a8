/*
 * Lays out and draws the cross reference printout one page at a time. GetTotalPages fixes the rows
 * a page and PrintCrossRefInit2 the edges and column widths; both must have run before
 * PrintCrossRefOne2, which reads their results from the shared CrossRefPrintout. The layout is
 * measured on the printer, while the drawing goes to the target held in ed.printRun.
 */
#include "editor/crossref/crossrefpage.h"

#include <QCoreApplication>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/startup_state.h"
#include "editor/crossref/crossref.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/printtarget.h"
#include "platform/settings.h"

namespace {

// Whole numbers from floating point round to the nearest, halves to even.
int32_t Round(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

constexpr int kPrintedColumns[] = {kCrDrive, kCrNumber, kCrNickname, kCrRow, kCrCol, kCrStep, kCrD32, kCrRemark};
// Widths in characters, index for index with kPrintedColumns; together they make a table 71
// characters wide.
constexpr int kPrintedWidthInX[] = {7, 9, 17, 6, 4, 6, 4, 18};

void Rule(PrintTarget& t, double x1, double y1, double x2, double y2) { t.DrawBox(x1, y1, x2, y2); }

}  // namespace

void PrintInit(Editor& ed, PrintTarget& printer) {
  ed.printRun.objPrintTarget = &printer;
  printer.SetFont(ed.start.strFixedFontName, 11);
  ed.printRun.sngZoom = 1.0f;
}

int16_t GetTotalPages(Editor& ed, CrossRefPrintout& p, PrintTarget& printer, const CrossRefList& list) {
  (void)ed;
  printer.SetFont(ed.start.strFixedFontName, 11);
  const int32_t h = Round(printer.TextHeight(QStringLiteral("X")));
  // The top margin counts twice, and the three text heights hold the title and the page-number
  // line. With h = 220, a top margin of 40 and a height of 15000, u is 15000 - 1200 - 660 = 13140,
  // so at 240 a row 54 rows fit.
  const int32_t u = Round(printer.ScaleHeight() - 30.0 * p.intRefMarginTop - 3.0 * h);
  const int32_t r = (h + 20) > 0 && u > 0 ? u / (h + 20) : 0;
  if (r <= 0) {
    // Margins that leave no room for a row give no page count.
    p.intRowPerPage = 0;
    p.intPages = 0;
    return 0;
  }
  p.intRowPerPage = static_cast<int16_t>(std::min<int32_t>(r, 32767));
  // Rounds up, so a part-filled last page counts: 120 rows at 54 a page give 173 / 54 = 3. The
  // rows include the heading row.
  p.intPages = static_cast<int16_t>(std::min<int32_t>((list.intCrossRefRows + r - 1) / r, 32767));
  return p.intPages;
}

void PrintCrossRefInit2(Editor& ed, CrossRefPrintout& p, PrintTarget& printer) {
  const double twips = ed.printRun.sngTwips, zoom = ed.printRun.sngZoom;
  p.lngRefLeft = Round(p.intRefMarginLeft * twips);
  p.lngRefTop = Round(p.intRefMarginTop * twips);
  p.intRefCharHeight = static_cast<int16_t>(Round(printer.TextHeight(QStringLiteral("X")) * zoom));
  if (PrintTarget* t = ed.printRun.objPrintTarget) t->SetDrawWidth(1);
  const int32_t c = Round(printer.TextWidth(QStringLiteral("X")) * zoom);
  p.intRefColWidth.fill(0);
  p.lngRefColX.fill(0);
  int32_t x = p.lngRefLeft;
  p.lngRefTableWidth = 0;
  for (size_t i = 0; i < std::size(kPrintedColumns); ++i) {
    const int col = kPrintedColumns[i];
    p.intRefColWidth[size_t(col)] = kPrintedWidthInX[i] * c;
    // Each column starts where the one before ends: with c = 100 and a left edge of 600 the first
    // three start at 600, 1300 and 2200.
    p.lngRefColX[size_t(col)] = x;
    x += p.intRefColWidth[size_t(col)];
    p.lngRefTableWidth += p.intRefColWidth[size_t(col)];
  }
  p.intRightX = p.lngRefLeft + p.lngRefTableWidth;
}

bool PrintCrossRefOne2(Editor& ed, CrossRefPrintout& p, const CrossRefList& list, PrintTarget& printer, int page) {
  PrintTarget* t = ed.printRun.objPrintTarget;
  if (!t || p.intRowPerPage <= 0 || page < 1) return false;
  const double twips = ed.printRun.sngTwips;
  const double g = twips * 20 / 15;
  const int32_t h = p.intRefCharHeight;
  (void)printer;
  t->SetForeColor(0);
  auto centred = [&](double left, double width, int32_t y, const QString& text) {
    // Text wider than its column gets a negative offset and runs over both edges.
    t->PrintText(left + static_cast<int32_t>(width - t->TextWidth(text)) / 2, y, text);
  };

  p.intRefPage = static_cast<int16_t>(page);
  p.lngRefY = p.lngRefTop;
  centred(p.lngRefLeft, p.lngRefTableWidth, p.lngRefY, FileNameOfPath(ed.doc.strProjectFile));
  p.lngRefY = Round(p.lngRefY + 1.5 * h);
  const int32_t y1 = p.lngRefY;
  Rule(*t, p.lngRefLeft, p.lngRefY, p.intRightX, p.lngRefY);
  p.lngRefY = Round(p.lngRefY + g);

  // The headings are list row 0, so they appear on page 1 only; page 2 at 54 rows a page draws
  // rows 54 to 107.
  const int64_t first = int64_t(page - 1) * p.intRowPerPage;
  const int64_t end = std::min<int64_t>({int64_t(list.intCrossRefRows), int64_t(page) * p.intRowPerPage,
                                         int64_t(list.rows.size())});
  for (int64_t i = first; i < end; ++i) {
    const CrossRefRow& row = list.rows[size_t(i)];
    for (int col : kPrintedColumns) {
      const QString& text = row[size_t(col)];
      const double x = p.lngRefColX[size_t(col)];
      if (col == kCrNickname)
        t->PrintText(x + static_cast<int32_t>(t->TextWidth(QStringLiteral("X"))) / 2, p.lngRefY, text);
      else
        centred(x, p.intRefColWidth[size_t(col)], p.lngRefY, text);
    }
    p.lngRefY += h;
    Rule(*t, p.lngRefLeft, p.lngRefY, p.intRightX, p.lngRefY);
    p.lngRefY = Round(p.lngRefY + g);
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    // A cancel also returns true, with the vertical rules and the page number left undrawn, so the
    // caller has to test blnPrintCancel itself.
    if (ed.printRun.blnPrintCancel) return true;
  }
  // The vertical rules wait for the rows, as only then is the table's lower edge known.
  for (int col : kPrintedColumns) Rule(*t, p.lngRefColX[size_t(col)], y1, p.lngRefColX[size_t(col)], p.lngRefY);
  Rule(*t, p.intRightX, y1, p.intRightX, p.lngRefY);

  const int32_t gi = Round(twips * 20) / 15;
  const QString number = u' ' + QString::number(page) + QStringLiteral(" / ") + QString::number(p.intPages);
  // Counts a full page of rows even when fewer were drawn, so the number stands at the same height
  // on each page.
  centred(p.lngRefLeft, p.lngRefTableWidth, p.lngRefTop + p.intRowPerPage * (h + gi) + 2 * h, number);
  return true;
}
