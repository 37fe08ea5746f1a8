// Fonts, colours and units of the printed ladder.
#include "editor/print/pagedraw.h"

#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "platform/vb.h"

namespace printdraw {

namespace {

// Sets fonts and colours and places text for the other print drawing code, converting drawing
// units to the target's twips. Font sizes and positions both follow sngTwips, so the scale must be
// set before anything here is used. Without a target the drawing calls do nothing, while the pure
// conversions still work.
double SizeOfText(int number) {
  const double size = vb::Val(GetResText(number));
  return size > 0 ? size : 8.0;
}

}  // namespace

// The output operand and box fonts leave out the view's font scale; the others are multiplied by
// it.
void SetFont(Editor& ed, Font font) {
  PrintTarget* t = ed.printRun.objPrintTarget;
  if (!t) return;
  const QString mono = ed.start.strMonoFontName.isEmpty() ? GetResText(kTextCourierNew) : ed.start.strMonoFontName;
  const double factor = ed.view.sngFontScale > 0 ? ed.view.sngFontScale : 1.0;
  QString name = mono;
  double size = 8;
  switch (font) {
    case Font::StepNum:
    case Font::CompName:
    case Font::OcfName: size = SizeOfText(kStatusFontSizeText) * factor; break;
    case Font::CompNum: size = SizeOfText(kTextOperandFontSize) * factor; break;
    case Font::OcfNum:
      name = QStringLiteral("Courier");
      size = 9.75;
      break;
    case Font::Box: size = SizeOfText(kTextMonoFontSize); break;
  }
  // Sizes hold for 15 twips a unit, so at 12 twips a 9.75 point font is set to 7.8.
  t->SetFont(name, size * ed.printRun.sngTwips / 15.0);
}

bool Nicknames(const Editor& ed) { return ed.view.blnFlagComment; }

bool ColourMode(const Editor& ed) { return ed.printRun.objPrintTarget && ed.printRun.objPrintTarget->ColorMode() == 2; }

// An index outside the palette also leaves the previous colour in force.
void SetTextColour(Editor& ed, int paletteIndex) {
  if (!ColourMode(ed) || paletteIndex < 0 || paletteIndex >= kColorCount) return;
  ed.printRun.objPrintTarget->SetForeColor(ed.start.lngColorValues[size_t(paletteIndex)]);
}

void SetBlack(Editor& ed) {
  if (ed.printRun.objPrintTarget) ed.printRun.objPrintTarget->SetForeColor(0);
}

double Tw(const Editor& ed, double units) { return units * double(ed.printRun.sngTwips); }

// Row 3 at a row height of 55 and a top margin of 40 starts at 205.
double RowTop(const Editor& ed, int r) { return double(r) * ed.view.intRowHeight + ed.print.intPL_Top; }

void Text(Editor& ed, double x, double y, const QString& text) {
  if (ed.printRun.objPrintTarget) ed.printRun.objPrintTarget->PrintText(Tw(ed, x), Tw(ed, y), text);
}

// Gives 0 without a target, so callers must not divide by it.
double CharWidth(Editor& ed) {
  return ed.printRun.objPrintTarget ? vb::RoundHalfEven(ed.printRun.objPrintTarget->TextWidth(QStringLiteral("X"))) : 0.0;
}

}  // namespace printdraw
