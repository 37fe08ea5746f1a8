// Cutting the ladder program into printed pages.
#include <algorithm>
#include <array>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/insertmode.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/translate/translate.h"
#include "platform/vb.h"

namespace {

// Turns paper size, margins and the print range into a list of pages. Borders come first, then the
// margins that subtract them, then the scale that uses the paper margins, and last the rows per
// page that depend on that scale. The page walks need the print range and use udtPrintPage as
// their cursor, so after a walk it points past the last page rather than at one to draw.
int32_t RoundToInt(double v) { return static_cast<int32_t>(vb::RoundHalfEven(v)); }

// Saturates at the 16-bit limits, so an oversized value does not wrap to the opposite sign.
int16_t Clamp16(double v) { return static_cast<int16_t>(std::clamp<double>(vb::RoundHalfEven(v), -32768, 32767)); }

}  // namespace

// The far borders are what the paper has left: paper 11900, printable width 11300 and a left
// border of 300 give 300 on the right. Without a target the old values stay.
void GetPrinterOffsets(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  PrintTarget* t = run.objPrintTarget;
  if (!t) return;
  const int32_t left = RoundToInt(t->PhysicalOffsetX());
  p.lngPrnOffsetLR[0] = left;
  p.lngPrnOffsetLR[1] = RoundToInt(t->PaperWidth() - (t->ScaleWidth() + left));
  const int32_t top = RoundToInt(t->PhysicalOffsetY());
  p.lngPrnOffsetTop = top;
  p.lngPrnOffsetBottom = RoundToInt(t->PaperHeight() - (t->ScaleHeight() + top));
}

void ConvertLadderMargins(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  // Limits are applied to a copy, so the stored millimetre settings stay as they were entered.
  std::array<int16_t, 4> mm = p.intPL_MarginsMM;
  // No margin takes more than a third of the paper (57 twips a millimetre),
  // so the ladder always keeps room between them.
  if (const PrintTarget* t = run.objPrintTarget) {
    // Paper 11906 twips wide gives 208 whole millimetres and a limit of 69, so a side margin of 80
    // is cut to 69.
    const int across = static_cast<int>(t->PaperWidth()) / 57 / 3;
    const int down = static_cast<int>(t->PaperHeight()) / 57 / 3;
    for (int i = 0; i < 4; ++i)
      mm[size_t(i)] = static_cast<int16_t>(std::clamp<int>(mm[size_t(i)], 0, i % 2 == 0 ? across : down));
  }
  // A 20 mm margin with a 240 twip border gives (1134 - 240) / 15 = 59.6, rounded to 60. A margin
  // smaller than the border comes out negative, since drawing starts at the printable area.
  auto units = [](double millimetres, double offset) { return Clamp16((millimetres * 56.7 - offset) / 15.0); };
  p.intPL_Left = units(mm[0], p.lngPrnOffsetLR[0]);
  p.intPL_Top = units(mm[1], p.lngPrnOffsetTop);
  p.intPL_Right = units(mm[2], p.lngPrnOffsetLR[1]);
  p.intPL_Buttom = units(mm[3], p.lngPrnOffsetBottom);
  p.intPL_PaperLeft = units(mm[0], 0);
  p.intPL_PaperRight = units(mm[2], 0);
}

void SetLadderPrintScale(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  if (!run.objPrintTarget) return;
  // At least 1, because the width is the divisor of the scale. Paper 11900 with margins of 60
  // units on both sides leaves 10100 twips; a row 1010 units wide then gets 10 twips a unit.
  const int32_t w = std::max<int32_t>(1, CalcPrintWidth(ed));
  run.sngTwips = static_cast<float>((run.objPrintTarget->PaperWidth() - 15.0 * (p.intPL_PaperLeft + p.intPL_PaperRight)) / w);
  p.sngPrintScale = run.sngTwips / 15.0f;
}

void CountLadderPages(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  if (run.objPrintTarget) {
    PrintTarget& t = *run.objPrintTarget;
    // The footer's font: the room left for the footer line does not depend
    // on whatever font the target had last.
    const QString mono = ed.start.strMonoFontName.isEmpty() ? GetResText(kTextCourierNew) : ed.start.strMonoFontName;
    double size = vb::Val(GetResText(kTextMonoFontSize));
    if (size <= 0) size = 8;
    t.SetFont(mono, size * run.sngTwips / 15.0);
    const int32_t h = Clamp16(t.TextHeight(QStringLiteral("X")));
    // With a printable height of 16000, a footer of 200, margins of 60 and 60 units and 10 twips a
    // unit, 16000 - 200 - 1260 = 14540 remain; at 550 twips a row that makes 26 rows.
    const int32_t available = RoundToInt(t.ScaleHeight() - h - (p.intPL_Buttom + p.intPL_Top + 6) * double(run.sngTwips));
    const int32_t row = RoundToInt(double(run.sngTwips) * (p.dlg.chkPrintComment != 0 ? 55 : 31));
    p.intRowsPerPage = row > 0 ? static_cast<int16_t>(std::clamp<int32_t>(available / row, 0, 32767)) : 0;
  }
  // Margins that leave no room for a row still print one row a page, so
  // the page walk always advances.
  if (p.intRowsPerPage < 1) p.intRowsPerPage = 1;

  p.udtPrintPage.firstRow = p.intPrintStartRow;
  int n = 0;
  int next;
  // Counts one page at the least. When a page ends just before the last row of the range, another
  // page follows only if that row is used. BuildLadderPageTable repeats this walk, so the two
  // conditions must stay alike.
  do {
    NextPageRows(ed, p.intPrintEndRow);
    ++n;
    next = p.udtPrintPage.firstRow + p.udtPrintPage.rows;
    p.udtPrintPage.firstRow = static_cast<int16_t>(next);
  } while (next < p.intPrintEndRow || (next == p.intPrintEndRow && IsRowUsed(ed, next)));
  p.intTotalPages = static_cast<int16_t>(std::min(n, 32767));
}

// Moves firstRow past leading unused rows and then past jump tag rows, stopping at lastRow at the
// latest, and sets how many rows the page takes.
void NextPageRows(Editor& ed, int16_t lastRow) {
  PrintState& p = ed.print;
  int f = p.udtPrintPage.firstRow;
  const int e = lastRow;
  while (f < e && !IsRowUsed(ed, f)) ++f;
  while (f < e && IsJumpTagCell(ed, f, 0)) ++f;
  p.udtPrintPage.firstRow = static_cast<int16_t>(f);
  const int perPage = std::max<int>(1, p.intRowsPerPage);
  const int last = f + perPage - 1;
  int end;
  if (last > e) {
    end = e;
  } else {
    end = last;
    // If the bottom row links down, its network would be cut, so the page ends above it: rows 0 to
    // 25 with a network starting at 23 become 0 to 22. A network that starts at or before the
    // page's first row is cut all the same, or the page would have no rows.
    if (p.dlg.chkCutNet == 0 && IsRowUsed(ed, last) && RowLinksDown(ed, last)) {
      const int s = NetworkStartRow(ed, static_cast<int16_t>(last));
      if (s > f) end = s - 1;
    }
  }
  p.udtPrintPage.rows = static_cast<int16_t>(std::max(0, end - f + 1));
}

// Stores a copy of the cursor after NextPageRows has completed it, so the table holds the adjusted
// first rows.
void BuildLadderPageTable(Editor& ed) {
  PrintState& p = ed.print;
  p.udtPrintPages.clear();
  p.udtPrintPages.reserve(101);
  p.udtPrintPage.firstRow = p.intPrintStartRow;
  int next;
  do {
    NextPageRows(ed, p.intPrintEndRow);
    p.udtPrintPages.push_back(p.udtPrintPage);
    next = p.udtPrintPage.firstRow + p.udtPrintPage.rows;
    p.udtPrintPage.firstRow = static_cast<int16_t>(next);
  } while (next < p.intPrintEndRow || (next == p.intPrintEndRow && IsRowUsed(ed, next)));
  p.intPrintPageCount = static_cast<int16_t>(std::min<size_t>(p.udtPrintPages.size(), 32767));
}

void SetLadderPrintRange(Editor& ed) {
  PrintState& p = ed.print;
  const bool marked = ed.ladder.blnLineMark || ed.ladder.blnBlockMark;
  if (p.dlg.optPrintRange == 2 && marked) {
    // The end is never placed before the start: a mark from 12 to 8 prints row 12 alone.
    p.intPrintStartRow = std::max<int16_t>(0, ed.ladder.intMarkRowFrom);
    p.intPrintEndRow = std::max(p.intPrintStartRow, ed.ladder.intMarkRowTo);
  } else {
    p.intPrintStartRow = 0;
    // An empty program gives the range 0 to 0 instead of a negative end.
    p.intPrintEndRow = static_cast<int16_t>(std::max(0, ed.ladder.intLadderLength - 1));
  }
  p.intPrintEndRow = static_cast<int16_t>(std::min<int>(p.intPrintEndRow, kLadderRows - 1));
}
