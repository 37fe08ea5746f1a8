// Drawing one page of the ladder printout: step numbers, bus bar, contact
// cells with links, pictures, device names and nicknames, compare contacts,
// net-comment rows and the footer.
#include <QCoreApplication>

#include "editor/core/comparecontact.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/ladderview/viewstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/pagedraw.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/translate/translate.h"

using namespace printdraw;

namespace {

// Draws a ladder page row by row onto the print target held in the editor's print run state.
// PrintLadderPage walks the rows of the current page, and each row gets its step number and bus
// bar, then either a net comment box or the output cell and the contact cells. In the row helpers
// r is the row on the page and gives the position, while g is the row in the program and gives the
// content. Positions are in drawing units and pass through Tw on their way to the target. Font and
// colour are state set before each text, so a helper sets its own.
bool Is3D(const Editor& ed) { return ed.view.bln3D; }

// Without a print target nothing is drawn. The size is given as width and height, unlike Box,
// which takes two corners.
void Picture(Editor& ed, lv::PictureList list, int index, double x, double y, double w, double h) {
  if (PrintTarget* t = ed.printRun.objPrintTarget) t->PaintPicture(list, index, Tw(ed, x), Tw(ed, y), Tw(ed, w), Tw(ed, h));
}

void Box(Editor& ed, double x1, double y1, double x2, double y2) {
  PrintTarget* t = ed.printRun.objPrintTarget;
  if (!t) return;
  SetBlack(ed);
  t->SetDrawWidth(2);
  t->DrawBox(Tw(ed, x1), Tw(ed, y1), Tw(ed, x2), Tw(ed, y2));
}

// The two name lines of a nickname under a cell.
void NicknameLines(Editor& ed, const QString& nickname, double x, double y) {
  QString line1, line2;
  SplitText8Cols(nickname, line1, line2);
  Text(ed, x, y, line1);
  if (!line2.isEmpty()) Text(ed, x, y + 12, line2);
}

void Print_StepNum(Editor& ed, int16_t r, int g) {
  // A zero scale is reported, but drawing goes on.
  if (ed.printRun.sngTwips == 0) ShowErrorAndTrace(ed, QStringLiteral("Print_StepNum() sngTwips =0"));
  SetFont(ed, Font::StepNum);
  SetTextColour(ed, kColorStepNumber);
  const QString& step = ed.prog.strRowStepNo[size_t(g)];
  if (!step.isEmpty())
    Text(ed, ed.print.intPL_Left + (41.0 - 6.0 * double(step.size())) / 2.0, RowTop(ed, r) + 10, step);
}

void Print_BusBar(Editor& ed, int16_t r, int g) {
  const double x = ed.print.intPL_Left + 42.0;
  const double y = RowTop(ed, r);
  if (Is3D(ed)) {
    // In the 3D look the bar's picture depends on whether the first contact column holds an
    // element in this row; the 2D look has one picture for both cases.
    const bool element = ed.ladder.udtContactCells[0][size_t(g)].code != 0;
    Picture(ed, lv::PictureList::BusBar3D, element ? 4 : 3, x, y, 3, ed.view.intRowHeight);
  } else {
    Picture(ed, lv::PictureList::BusBar2D, 1, x, y, 2, ed.view.intRowHeight);
  }
}

lv::PictureList ElementList(const Editor& ed) {
  return Is3D(ed) ? lv::PictureList::Element3D : lv::PictureList::Element2D;
}

// The white print variant of the picture the view shows for an element.
int PrintElementPicture(const Editor& ed, const typLadderCell& cell) {
  const int normal = GetContactPictureIndex(ed, cell, QStringLiteral("Normal"));
  // The view's pictures come in groups of ten, and the place within the group is kept: 13 becomes
  // 3 plus kPrintElementBand. An index below 1 means no picture and gives 0.
  return normal < 1 ? 0 : (normal - 1) % 10 + 1 + kPrintElementBand;
}

void Print_CompareContact(Editor& ed, int16_t r, int c, int g) {
  const bool is32 = IsCompareContact32(ed, c, g);
  const double x1 = ed.print.intPL_Left + ed.view.intFirstCellX + c * ed.view.intColPitch + ed.view.intLinkWidth;
  const double y0 = RowTop(ed, r);
  const lv::PictureList list = ElementList(ed);
  const int line = 6 + kPrintElementBand;
  Picture(ed, list, line, x1, y0 + 12, 2, 19);
  // The box is 161 units wide, or 275 for a 32-bit comparison. Short line pieces of 2 units before
  // it and 7 after it join it to the rung.
  const double right = x1 + 2 + (is32 ? 275 : 161);
  Picture(ed, list, line, right, y0 + 12, 7, 19);
  Box(ed, x1 + 2, y0 + 10, right, y0 + 27);
  Print_BoxText(ed, x1 + 2, y0 + 10, CompareContactPrintText(ed, c, g, is32));
}

// Three kinds of cell arrive here. An ordinary cell draws its link, element and device name; the
// head cell of a compare contact draws the whole contact and its link; the other cells the contact
// covers draw neither, since the head's box already lies over them.
void Print_ContactCell(Editor& ed, int16_t r, int c, int g, bool lastRow) {
  const typLadderCell& cell = ed.ladder.udtContactCells[size_t(c)][size_t(g)];
  const double L = ed.print.intPL_Left;
  const double x = L + ed.view.intFirstCellX + c * ed.view.intColPitch;
  const double K = ed.view.intLinkWidth;
  const double y0 = RowTop(ed, r);
  int16_t head = 0;
  const bool compare = CompareContactHead(ed, c, g, head);
  const bool atHead = compare && cell.code == kCellCompareHead;
  if (compare && atHead) Print_CompareContact(ed, r, c, g);
  if (!compare || atHead) {
    const int normal = GetContactLinkPictureIndex(ed, cell, QStringLiteral("Normal"));
    // Keeps the place within a group of eight and moves it to the print band: 11 becomes 3 plus
    // kPrintLinkBand.
    int link = (normal - 1) % 8 + 1 + kPrintLinkBand;
    if (!Nicknames(ed) && lastRow) {
      // No link line runs below the page's last row.
      if (link % 4 == 0) link = 34;
      else if (link % 4 == 3) link = 33;
    }
    Picture(ed, Is3D(ed) ? lv::PictureList::ContactLink3D : lv::PictureList::ContactLink2D, link, x, y0, K, 55);
  }
  if (!compare) {
    if (cell.code != 0) {
      // The element is made slightly taller, 19.8 units instead of 19, only when the output is not
      // for the printer, the look is 2D and nicknames are shown.
      const double h = (!ed.print.blnPrintToPrinter && !Is3D(ed) && Nicknames(ed)) ? 19 * 1.042 : 19;
      Picture(ed, ElementList(ed), PrintElementPicture(ed, cell), x + K, y0 + 12, 56, h);
    }
    if (!cell.component.isEmpty()) {
      SetFont(ed, Font::CompNum);
      SetTextColour(ed, kColorPrintCompNumber);
      // Centres the name over the 56-unit element, counting 6 units a character: four characters
      // take 24 and start 16 units in.
      Text(ed, x + K + (56.0 - 6.0 * double(cell.component.size())) / 2.0, y0, cell.component);
    }
  }
  if (Nicknames(ed) && !atHead) {
    SetFont(ed, Font::CompName);
    SetTextColour(ed, kColorPrintCompComment);
    // The lookup leaves its result in ed.devices, so the nickname must be read before another
    // lookup replaces it. It prints at 31 units, where the element's 12 units of offset and 19 of
    // height end.
    AccessCompRecord(ed, QStringLiteral("Read"), cell.component);
    if (!ed.devices.strCompNickName.isEmpty()) NicknameLines(ed, ed.devices.strCompNickName, x + K + kTextClearance, y0 + 31);
  }
}

void Print_NetComment(Editor& ed, int16_t r, int g) {
  const double x1 = ed.print.intPL_Left + ed.view.intFirstCellX + ed.view.intLinkWidth;
  const double y0 = RowTop(ed, r);
  // The frame is drawn before the comment is tested, so an empty net comment still prints an empty
  // box. Its height follows the taller rows used with nicknames.
  Box(ed, x1, y0, x1 + 613, y0 + (Nicknames(ed) ? 54 : 30));
  SetFont(ed, Font::OcfNum);
  SetTextColour(ed, kColorPrintCompComment);
  const QString& comment = ed.ladder.udtOcfCells[size_t(g)].operand;
  if (comment.isEmpty()) return;
  QString first, rest;
  SplitNetCommentLine(comment, first, rest);
  Text(ed, x1 + 3, y0 + 3, first);
  if (!rest.isEmpty()) Text(ed, x1 + 3, y0 + 15, rest);
}

void Print_Footer(Editor& ed) {
  const PrintState& p = ed.print;
  const double L = p.intPL_Left;
  // Uses the rows a full page can hold, not those on this page, so the footer stays at the same
  // height on a short last page.
  const double y = p.intPL_Top + double(p.intRowsPerPage) * ed.view.intRowHeight + 6;
  SetBlack(ed);
  SetFont(ed, Font::Box);
  const QString& path = ed.doc.strProjectFile;
  const QString name = path.isEmpty() ? QStringLiteral("From UpLoad") : FileNameOfPath(path);
  Text(ed, L + 200, y, GetResText(kTextPageOfPage) + name + QStringLiteral(" ]"));
  const QString page = QString::number(p.intPrintPageNo);
  // The numbers are printed separately into gaps of the footer text, each centred in 18 units, or
  // three characters: page 12 takes 12 units and starts 3 in.
  Text(ed, L + 218 + (18.0 - 6.0 * double(page.size())) / 2.0, y, page);
  const QString total = QString::number(p.intTotalPages);
  Text(ed, L + 278 + (18.0 - 6.0 * double(total.size())) / 2.0, y, total);
}

}  // namespace

void Print_BoxFrame(Editor& ed, double x, int16_t r, double yOffset, int16_t n, int16_t height) {
  PrintTarget* t = ed.printRun.objPrintTarget;
  if (!t) return;
  // Boxes are measured in the font their texts print in.
  SetFont(ed, Font::Box);
  const double left = Tw(ed, ed.print.intPL_Left + x);
  const double top = Tw(ed, RowTop(ed, r) + yOffset);
  // The width is n characters plus two, measured in the font set above; changing the font later
  // would not fit the frame to its text. CharWidth is added to a converted position and so does
  // not go through Tw.
  const double right = left + (n + 2) * CharWidth(ed);
  SetBlack(ed);
  t->SetDrawWidth(2);
  t->DrawBox(left, top, right, top + Tw(ed, height - 1));
}

// The corner already includes the left margin, unlike the x of Print_BoxFrame. The text is set in
// by 6 units across and 2 down.
void Print_BoxText(Editor& ed, double cornerX, double cornerY, const QString& text) {
  if (text.isEmpty()) return;
  SetFont(ed, Font::Box);
  SetTextColour(ed, kColorPrintApplied);
  Text(ed, cornerX + 6, cornerY + 2, text);
}

void PrintLadderPage(Editor& ed) {
  PrintState& p = ed.print;
  PrintRunState& run = ed.printRun;
  if (!run.objPrintTarget) return;
  // The pictures lie on the grid of drawing units.
  run.objPrintTarget->SetPicturePitch(Tw(ed, 1));
  const int rows = p.udtPrintPage.rows;
  for (int16_t r = 0; r < rows; ++r) {
    const int g = p.udtPrintPage.firstRow + r;
    // Running past the ladder's last row ends the rows but still prints the footer, whereas a
    // cancel below leaves the page without one.
    if (!IsLadderRow(g)) break;
    Print_StepNum(ed, r, g);
    Print_BusBar(ed, r, g);
    const typLadderRow& out = ed.ladder.udtOcfCells[size_t(g)];
    // A net comment takes the whole row, so neither the output cell nor the contact cells are
    // drawn for it.
    if (out.code == kCellBox && out.instruction == u"CMT") {
      Print_NetComment(ed, r, g);
    } else {
      Print_OcfCell(ed, r);
      for (int c = 0; c < kLadderColumns; ++c) Print_ContactCell(ed, r, c, g, r == rows - 1);
    }
    // Pending window events run here, so that a Cancel click is seen.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (run.blnPrintCancel) return;
  }
  Print_Footer(ed);
}

