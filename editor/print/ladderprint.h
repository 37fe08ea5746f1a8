// The ladder printout: pagination (the printer's borders, the scale that
// fits the widest row to the paper, rows per page, the page walk that keeps
// networks whole), the drawing of a page and of its output cells on the
// print target, and the print job with its ranges, odd and even pages,
// reverse order and copies.
//
// Everything works on ed.print (PrintState) and draws on
// ed.printRun.objPrintTarget in drawing units: a unit is one pixel of the
// ladder window and lies sngTwips twips of the target from its origin.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct Editor;

// --- Pagination -------------------------------------------------------------

// Measures the target's unprintable borders (twips) into lngPrnOffsetLR,
// lngPrnOffsetTop and lngPrnOffsetBottom.
void GetPrinterOffsets(Editor& ed);
// Converts the ladder margins in millimetres (intPL_MarginsMM) into drawing
// units from the printable area (intPL_Left..intPL_Buttom) and from the
// paper edge (intPL_PaperLeft, intPL_PaperRight).
void ConvertLadderMargins(Editor& ed);
// sngTwips and sngPrintScale so that the widest row fills the paper width
// between intPL_PaperLeft and intPL_PaperRight.
void SetLadderPrintScale(Editor& ed);
// intRowsPerPage from the printable height, and intTotalPages for the range
// intPrintStartRow..intPrintEndRow. At least one row fits a page.
void CountLadderPages(Editor& ed);
// Completes udtPrintPage for the page whose first row is already in it.
void NextPageRows(Editor& ed, int16_t lastRow);
// Every page of the range into udtPrintPages and intPrintPageCount.
void BuildLadderPageTable(Editor& ed);
// The print range of the dialog's range choice: the marked rows for "Mark
// Area" while a mark is active, else the whole program.
void SetLadderPrintRange(Editor& ed);

// --- Page drawing --------------------------------------------------------------

// Draws the page in udtPrintPage; does not start or end a printer page.
void PrintLadderPage(Editor& ed);
// A box n + 2 character widths wide from (L + x, y0 + yOffset), height - 1
// units high, on row r of the page.
void Print_BoxFrame(Editor& ed, double x, int16_t r, double yOffset, int16_t n, int16_t height);
// A non-empty text in the box font, 6 units right of and 2 below the corner.
void Print_BoxText(Editor& ed, double cornerX, double cornerY, const QString& text);
// The output cell of row r of the page.
void Print_OcfCell(Editor& ed, int16_t r);

// The lines of a function box and its width in characters.
struct PrintFunctionBox {
  QStringList lines;
  int width = 0;
};
// Lays out the instruction text of a function box (tokenized with
// TokenizeILLine) with or without nicknames.
PrintFunctionBox LayoutPrintFunctionBox(Editor& ed, const QString& text, bool nicknames);

// --- Print job -----------------------------------------------------------------

// The pages one copy prints for a page range and the odd/even choice
// (0 all, 1 odd only, 2 even only): the odd or even page numbers within
// from..to, in reverse order when asked; and where an empty sheet goes so
// that even pages keep their side: before the first copy (reverse) or
// after the last (forward), when to is odd.
struct PageSequence {
  std::vector<int16_t> pages;
  bool emptySheetBefore = false;
  bool emptySheetAfter = false;
};
PageSequence LadderPageSequence(int16_t from, int16_t to, int16_t evenOdd, bool reverse);

// While it lives, the ladder view lays out with the print dialog's 3D and
// nickname choices (and the geometry they give); when it ends, the view has
// its own choices and geometry back.
class LadderViewForPrint {
 public:
  explicit LadderViewForPrint(Editor& ed);
  ~LadderViewForPrint();
  LadderViewForPrint(const LadderViewForPrint&) = delete;
  LadderViewForPrint& operator=(const LadderViewForPrint&) = delete;

 private:
  Editor& ed_;
  bool keep3D_;
  bool keepNames_;
};

// Prints the ladder with the dialog's options on objPrintTarget: sets the
// 3D and nickname flags and the geometry, scales and paginates, prints the
// chosen pages and ends the document unless cancelled, then gives the view
// back its own flags and geometry. The caller has set the target, cleared
// blnPrintCancel and, on a cancel, aborts the document.
void PrintLadder(Editor& ed);
// The ladder's layout on objPrintTarget with the view's current flags:
// borders, margins, scale (the margins then in drawing units of that
// scale), rows a page and the page table; blnPrintPictures is set.
void PrepareLadderPrintout(Editor& ed);
// Draws page n (from 1, brought into the page table) of the prepared
// layout on objPrintTarget.
void DrawLadderPrintPage(Editor& ed, int16_t n);
// Pages from..to (clamped to the page table) with copies and odd/even.
void PrintLadderPageRange(Editor& ed, int16_t from, int16_t to);
