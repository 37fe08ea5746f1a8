// One print of the ladder program: the page of the cursor or a range of
// pages, all, odd or even ones, forward or in reverse, as many copies as
// asked, in one printer document.
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "platform/vb.h"

PageSequence LadderPageSequence(int16_t from, int16_t to, int16_t evenOdd, bool reverse) {
  PageSequence s;
  for (int d = from; d <= to; ++d) {
    if (evenOdd == 1 && d % 2 == 0) continue;
    if (evenOdd == 2 && d % 2 != 0) continue;
    s.pages.push_back(static_cast<int16_t>(d));
  }
  if (reverse) std::reverse(s.pages.begin(), s.pages.end());
  // Even pages only of a range that ends on an odd page: an empty sheet
  // stands for the last odd page, so that the other side of each sheet is
  // where it belongs.
  if (evenOdd == 2 && to % 2 != 0 && from <= to) {
    if (reverse)
      s.emptySheetBefore = true;
    else
      s.emptySheetAfter = true;
  }
  return s;
}

void PrintLadderPageRange(Editor& ed, int16_t from, int16_t to) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  PrintTarget* t = run.objPrintTarget;
  if (!t) return;
  // Page numbers outside the page table are brought into it.
  from = std::max<int16_t>(from, 1);
  to = std::min<int16_t>(to, p.intPrintPageCount);
  const int copies = std::clamp<int>(p.dlg.vsbCopies, 1, 20);
  const int16_t choice = std::clamp<int16_t>(p.dlg.optEvnOdd, 0, 2);
  const int16_t reverseBox = choice == 0 ? p.dlg.chkReverseAll : choice == 1 ? p.dlg.chkReverseOdd : p.dlg.chkReverseEven;
  const PageSequence s = LadderPageSequence(from, to, choice, reverseBox != 0);
  if (s.emptySheetBefore) t->NewPage();
  for (int copy = 1; copy <= copies; ++copy) {
    for (int16_t d : s.pages) {
      p.udtPrintPage = p.udtPrintPages[size_t(d - 1)];
      p.intPrintPageNo = d;
      PrintLadderPage(ed);
      if (run.blnPrintCancel) return;
      t->NewPage();
    }
  }
  if (s.emptySheetAfter) t->NewPage();
  t->EndDoc();
}

void PrepareLadderPrintout(Editor& ed) {
  PrintState& p = ed.print;
  // The scale follows the printed flags, and the margins print at the size
  // the user asked for whatever the scale.
  GetPrinterOffsets(ed);
  ConvertLadderMargins(ed);
  SetLadderPrintScale(ed);
  if (p.sngPrintScale > 0) {
    auto scaled = [&](int16_t m) { return static_cast<int16_t>(vb::RoundHalfEven(m / double(p.sngPrintScale))); };
    p.intPL_Left = scaled(p.intPL_Left);
    p.intPL_Top = scaled(p.intPL_Top);
    p.intPL_Right = scaled(p.intPL_Right);
    p.intPL_Buttom = scaled(p.intPL_Buttom);
  }
  CountLadderPages(ed);
  p.blnPrintPictures = true;
  BuildLadderPageTable(ed);
}

void DrawLadderPrintPage(Editor& ed, int16_t n) {
  PrintState& p = ed.print;
  if (p.udtPrintPages.empty()) return;
  const size_t i = size_t(std::clamp<int>(n, 1, int(p.udtPrintPages.size())) - 1);
  p.udtPrintPage = p.udtPrintPages[i];
  p.intPrintPageNo = static_cast<int16_t>(i + 1);
  p.blnPrintPictures = true;
  PrintLadderPage(ed);
}

LadderViewForPrint::LadderViewForPrint(Editor& ed)
    : ed_(ed), keep3D_(ed.view.bln3D), keepNames_(ed.view.blnFlagComment) {
  ed_.view.bln3D = ed_.print.dlg.chkPrint3D != 0;
  ed_.view.blnFlagComment = ed_.print.dlg.chkPrintComment != 0;
  InitLadderGeometry(ed_);
}

LadderViewForPrint::~LadderViewForPrint() {
  ed_.view.bln3D = keep3D_;
  ed_.view.blnFlagComment = keepNames_;
  InitLadderGeometry(ed_);
}

void PrintLadder(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  LadderViewState& v = ed.view;
  if (!run.objPrintTarget) return;
  const LadderViewForPrint printView(ed);
  run.blnPrintRun = true;

  PrepareLadderPrintout(ed);

  if (p.dlg.optPrintRange == 0) {
    const int c = v.intRowOffset + v.intCursorRow;
    size_t i = 0;
    for (size_t k = 0; k < p.udtPrintPages.size(); ++k)
      if (p.udtPrintPages[k].firstRow <= c) i = k;
    if (!p.udtPrintPages.empty()) {
      p.udtPrintPage = p.udtPrintPages[i];
      p.intPrintPageNo = static_cast<int16_t>(i + 1);
      PrintLadderPage(ed);
    }
    if (!run.blnPrintCancel) run.objPrintTarget->EndDoc();
  } else if (p.dlg.optPrintRange == 3) {
    auto page = [](const QString& text) {
      const double v = vb::RoundHalfEven(vb::Val(text));
      return static_cast<int16_t>(std::clamp<double>(v, -32768, 32767));
    };
    PrintLadderPageRange(ed, page(p.dlg.txtPageFrom), page(p.dlg.txtPageTo));
  } else {
    PrintLadderPageRange(ed, 1, p.intPrintPageCount);
  }

  p.blnPrintPictures = false;
  run.blnPrintRun = false;
}
