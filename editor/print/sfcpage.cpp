/*
 * Prints the SFC chart in three steps that share state in ed.sfc.print, ed.print and ed.printRun.
 * The settings become margins in units of 15 twips. The layout turns margins, printer size and
 * chart size into a fit factor, rows a page and a page count. The page drawing then replays the
 * chart's cell drawing on the current target, and it needs both earlier steps. Positions are kept
 * in chart units, 85 to a cell, and become twips through run.sngTwips.
 */
#include "editor/print/sfcpage.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/sfc/sfcdraw.h"
#include "editor/sfc/sfcstate.h"
#include "platform/settings.h"
#include "platform/vb.h"

namespace {

using vb::RoundHalfEven;
using vb::Val;

// An inch has 1440 twips, so a millimetre has 1440 / 25.4 = 56.69; a margin of 20 mm makes 1134
// twips.
constexpr double kTwipsPerMm = 56.7;
constexpr double kScreenTwips = 15.0;  // twips a screen pixel
constexpr double kPrinterFontSize = 9.0;

// The clamp comes before the cast, since converting an out-of-range double to int16_t is
// undefined; 40000 gives 32767.
int16_t Round16(double v) { return static_cast<int16_t>(std::clamp(RoundHalfEven(v), -32768.0, 32767.0)); }

// The fallback serves a missing entry and also one that is stored but blank; other text goes
// through Val, whatever it holds.
double Setting(const char* key, double fallback) {
  const QString text = settings::GetSetting(ProgramTitle(), QStringLiteral("Print"), QString::fromLatin1(key),
                                            QString::number(fallback));
  return text.trimmed().isEmpty() ? fallback : Val(text);
}

QString FontName(const Editor& ed) {
  return ed.start.strUiFontName.isEmpty() ? QStringLiteral("Arial") : ed.start.strUiFontName;
}

// A picture on the target: its shapes as boxes (a triangle as stripes),
// at its natural size times the print scale. The cursor pictures are not
// printed.
void TargetPicture(PrintTarget& t, float twips, float printScale, int picture, double x, double y) {
  if (picture == kPicCursor40 || picture == kPicCursor15) return;
  // The place follows twips and the size printScale, so the two must agree: after SetZoom2, at
  // zoom 1, twips is 15 * printScale.
  const double X = x * twips, Y = y * twips, k = kScreenTwips * printScale;
  for (const SfcShape& s : SfcPictureShapes(picture)) {
    const double x1 = X + s.x1 * k, y1 = Y + s.y1 * k, x2 = X + s.x2 * k, y2 = Y + s.y2 * k;
    if (s.kind != SfcShape::Triangle && s.kind != SfcShape::FillTriangle) {
      t.DrawBox(x1, y1, x2, y2);
      continue;
    }
    // The triangle points down: with half = 30 the stripes are 30, 25, 20, 15, 10 and 5 to each
    // side, from y1 to y2.
    constexpr int kStripes = 6;
    const double cx = (x1 + x2) / 2, half = (x2 - x1) / 2;
    if (s.kind == SfcShape::Triangle) t.DrawBox(x1, y1, x2, y1);
    for (int i = 0; i < kStripes; ++i) {
      const double top = y1 + (y2 - y1) * i / kStripes, bottom = y1 + (y2 - y1) * (i + 1) / kStripes;
      const double hw = half * (kStripes - i) / kStripes;
      if (s.kind == SfcShape::FillTriangle) {
        t.DrawBox(cx - hw, top, cx + hw, bottom);
      } else {
        t.DrawBox(cx - hw, top, cx - hw, bottom);
        t.DrawBox(cx + hw, top, cx + hw, bottom);
      }
    }
  }
}

// A text centred in its box, measured with the target's font.
void TargetText(PrintTarget& t, float twips, const SfcDrawOp& op) {
  const double w = std::floor(t.TextWidth(op.text) / twips);
  const double h = std::floor(t.TextHeight(QStringLiteral("X")) / twips);
  // A width below 1 means left-aligned at op.x. Otherwise the spare width is cut to a whole number
  // and halved; a text wider than its box hangs over on both sides.
  const double left = op.width < 1 ? op.x : op.x + static_cast<int>(op.width - w) / 2.0;
  const double top = op.y + (op.height - h) / 2;
  t.PrintText(left * twips, top * twips, op.text);
}

}  // namespace

void LoadSfcPrintSettings(Editor& ed, PrintTarget& printer) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  SfcPrintLayout& l = ed.sfc.print;
  // A left offset of 0 counts as not yet measured. GetPrinterOffsets takes no target, so the
  // printer is made the current one for the call and the former target put back.
  if (p.lngPrnOffsetLR[0] == 0) {
    PrintTarget* keep = run.objPrintTarget;
    run.objPrintTarget = &printer;
    GetPrinterOffsets(ed);
    run.objPrintTarget = keep;
  }
  if (l.intSfcMarginLeft != 0) return;
  // With an offset of 234 twips, 20 mm give (1134 - 234) / 15 = 60. A margin smaller than the
  // offset comes out negative.
  l.intSfcMarginLeft = Round16((Setting("SFC_Left", 20) * kTwipsPerMm - p.lngPrnOffsetLR[0]) / 15);
  l.intSfcMarginTop = Round16((Setting("SFC_Top", 20) * kTwipsPerMm - p.lngPrnOffsetTop) / 15);
  l.intSfcMarginRight = Round16((Setting("SFC_Right", 20) * kTwipsPerMm - p.lngPrnOffsetLR[1]) / 15);
  l.intSfcMarginBottom = Round16((Setting("SFC_Buttom", 20) * kTwipsPerMm - p.lngPrnOffsetBottom) / 15);
  l.intSfcOrientation = Round16(Setting("SFC_Orientation", 1));
  p.intOrientation = l.intSfcOrientation;
  l.intSfcRowsPerPage = Round16(Setting("SFC_RowsPerPage", 40));
}

void SetZoom2(Editor& ed, PrintTarget& printer) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  SfcState& s = ed.sfc;
  SfcPrintLayout& l = s.print;
  // Both factors start afresh, because sngTwips is multiplied by the fit below and a second call
  // would otherwise shrink the chart again.
  p.sngPrintScale = 1.0f;
  run.sngTwips = static_cast<float>(kScreenTwips);
  const double width = (s.intSfcCols * 85.0 + 85.0) * run.sngTwips;
  l.lngPrintWidth = static_cast<int32_t>(
      RoundHalfEven(printer.ScaleWidth() - (l.intSfcMarginRight + l.intSfcMarginLeft) * run.sngTwips));
  if (width > l.lngPrintWidth) p.sngPrintScale = static_cast<float>(l.lngPrintWidth / width);
  // A chart shorter than the chosen rows is measured by its own rows, so it isn't shrunk for rows
  // it lacks.
  const int n = std::min<int>(l.intSfcRowsPerPage, s.intSfcRows);
  const double height = s.intCharH * 30.0 + run.sngTwips * n * 85.0;
  l.lngPrintHeight = static_cast<int32_t>(RoundHalfEven(
      printer.ScaleHeight() - (l.intSfcMarginBottom + l.intSfcMarginTop + s.intCharH * 3.0) * 15.0));
  if (height > l.lngPrintHeight) {
    // The smaller factor wins, so width and height both fit. A negative print height makes the
    // factor negative, which ends in no pages below.
    const double h = l.lngPrintHeight / height;
    if (h < p.sngPrintScale) p.sngPrintScale = static_cast<float>(h);
  }
  // Kept apart because PrintSfcOne overwrites p.sngPrintScale with zoom times fit for each page.
  l.sngFitZoom = p.sngPrintScale;
  run.sngTwips *= p.sngPrintScale;
  // A page too small for one row, or margins larger than the page, gives
  // no pages rather than a division by zero.
  const double rows = run.sngTwips > 0 && l.lngPrintHeight > 0 ? RoundHalfEven(l.lngPrintHeight / (run.sngTwips * 85.0)) : 0;
  l.intRowPerPage = static_cast<int16_t>(std::clamp(rows, 0.0, 32767.0));
  // Rounds up: 85 rows at 40 a page give 124 / 40 = 3 pages, and a chart without rows gives 39 /
  // 40 = 0.
  l.intPages = l.intRowPerPage > 0 ? static_cast<int16_t>((l.intRowPerPage + s.intSfcRows - 1) / l.intRowPerPage) : 0;
  l.intPrintPages = l.intPages;
}

bool PrintSfcOne(Editor& ed, PrintTarget& printer, int page) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  SfcState& s = ed.sfc;
  SfcPrintLayout& l = s.print;
  PrintTarget* t = run.objPrintTarget;
  if (!t || page < 1 || page > l.intPages || l.intRowPerPage <= 0) return false;
  // Stays 2 only while the page is drawn; each exit below sets it back to 1, and a new one must
  // too.
  l.intDrawTarget = 2;
  printer.SetFont(FontName(ed), kPrinterFontSize);
  p.sngPrintScale = run.sngZoom * l.sngFitZoom;
  // A fifth of the size doesn't shrink, which keeps small print readable: at scale 0.5 the font is
  // 9 * 3 / 5 = 5.4, not 4.5.
  t->SetFont(FontName(ed), kPrinterFontSize * (4 * p.sngPrintScale + 1) / 5);
  t->SetForeColor(0);
  t->SetDrawWidth(1);
  l.intPrintTop = Round16(l.intSfcMarginTop * 15.0 * run.sngZoom);
  l.intPrintLeft = Round16(l.intSfcMarginLeft * 15.0 * run.sngZoom);
  t->PrintText(std::floor((t->ScaleWidth() - t->TextWidth(l.strSfcTitle)) / 2), l.intPrintTop, l.strSfcTitle);
  const double m = RoundHalfEven(printer.TextHeight(QStringLiteral("X")) / run.sngTwips * run.sngZoom);
  double y = l.intPrintTop / run.sngTwips + 1.5 * m;
  const int first = (page - 1) * l.intRowPerPage;
  const int last = std::min<int>(page * l.intRowPerPage, s.intSfcRows) - 1;
  for (int r = first; r <= last; ++r) {
    double x = l.intPrintLeft / run.sngTwips;
    SfcDrawOps ops;
    for (int c = 0; c < s.intSfcCols; ++c, x += 85) DrawSfcCell(s, x, y, c, r, 0, s.intCharH, ops);
    for (const SfcDrawOp& op : ops) {
      if (op.kind == SfcDrawOp::Picture) TargetPicture(*t, run.sngTwips, p.sngPrintScale, op.picture, op.x, op.y);
      else TargetText(*t, run.sngTwips, op);
    }
    y += 85;
    // Lets a click on Cancel arrive between rows; the flag is read only after a whole row, so no
    // row is left half drawn.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (run.blnPrintCancel) {
      l.intDrawTarget = 1;
      return false;
    }
  }
  const QString footer = QString::number(page) + QStringLiteral(" / ") + QString::number(l.intPrintPages);
  // Placed by the full row count, so a last page with fewer rows has its footer at the same
  // height.
  t->PrintText(std::floor((t->ScaleWidth() - t->TextWidth(footer)) / 2),
               l.intRowPerPage * 85.0 * run.sngTwips + l.intPrintTop + 2 * m * run.sngTwips, footer);
  l.intDrawTarget = 1;
  return true;
}

int PrintSfcAll(Editor& ed, PrintTarget& printer) {
  PrintRunState& run = ed.printRun;
  int drawn = 0;
  for (int page = 1; page <= ed.sfc.print.intPages; ++page) {
    // The sheet is started before its page, not after the previous one, so no empty sheet follows
    // the last page.
    if (page > 1 && run.objPrintTarget) run.objPrintTarget->NewPage();
    if (!PrintSfcOne(ed, printer, page)) break;
    ++drawn;
  }
  return drawn;
}
