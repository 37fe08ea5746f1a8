// State of printing: the scale and margins of the ladder printout, its page
// table and page numbers, and the ladder options of the print dialog that
// the page procedures read while they print. The run, the surface the pages
// are drawn on and the cancel request are in ed.printRun
// (editor/ladderview/printrunstate.h).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One page of the ladder printout.
struct typPrintPage {
  int16_t firstRow = 0;  // grid row printed at the top of the page
  int16_t rows = 0;      // consecutive grid rows on the page (0: only the footer)
};

// The controls of the print dialog that printing reads at the moment it
// prints. The dialog writes them; the page procedures only read them.
struct PrintDialogOptions {
  int16_t chkPrint3D = 0;       // 3D pictures and widths
  int16_t chkPrintComment = 0;  // nicknames under the elements, 55-unit rows
  int16_t chkCutNet = 1;        // networks may run across a page end
  int16_t optPrintRange = 1;    // 0 current page, 1 all, 2 mark area, 3 from-to
  QString txtPageFrom;
  QString txtPageTo;
  int16_t vsbCopies = 1;  // 1 to 20
  int16_t optEvnOdd = 0;  // 0 all, 1 odd only, 2 even only
  int16_t chkReverseAll = 0;
  int16_t chkReverseOdd = 0;
  int16_t chkReverseEven = 1;
};

struct PrintState {
  float sngPrintScale = 1.0f;  // printed drawing against the screen drawing

  int16_t intPrintKind = 1;    // 1 ladder, 2 title page, 3 resources, 4 cross reference, 5 SFC
  int16_t intOrientation = 1;  // 1 portrait, 2 landscape

  // Ladder margins in drawing units from the printable area, and the left
  // and right margins from the paper edge in units of 15 twips.
  int16_t intPL_Left = 0, intPL_Top = 0, intPL_Right = 0, intPL_Buttom = 0;
  int16_t intPL_PaperLeft = 0, intPL_PaperRight = 0;
  int16_t intPL_Orientation = 1;
  std::array<int16_t, 4> intPL_MarginsMM{20, 20, 20, 20};  // left, top, right, bottom

  // The printer's unprintable borders in twips (left, right; top; bottom).
  std::array<int32_t, 2> lngPrnOffsetLR{0, 0};
  int32_t lngPrnOffsetTop = 0;
  int32_t lngPrnOffsetBottom = 0;

  // Pagination of the ladder printout.
  int16_t intTotalPages = 0;
  int16_t intPrintStartRow = 0;
  int16_t intPrintEndRow = 0;
  int16_t intRowsPerPage = 0;
  typPrintPage udtPrintPage;
  std::vector<typPrintPage> udtPrintPages;  // index 0 = page 1
  int16_t intPrintPageCount = 0;
  int16_t intPrintPageNo = 0;  // page number printed in the footer
  int16_t intFunBoxRightX = 0;  // where the nickname column beside a function box begins

  bool blnPrintToPrinter = false;  // pages go to the printer, not to the preview
  bool blnPrinting = false;        // the print dialog's print command runs
  bool blnPrintPictures = false;   // a ladder page is being drawn

  PrintDialogOptions dlg;

  // The layouts of the five printout kinds (index = intPrintKind; 0 unused):
  // margins in millimetres (left, top, right, bottom) as the print dialog
  // shows them, the stored orientation, and whether the dialog changed the
  // kind since it opened (only a changed kind is written back).
  struct KindLayout {
    std::array<int16_t, 4> mm{20, 20, 20, 20};
    int16_t orientation = 1;
    bool changed = false;
  };
  std::array<KindLayout, 6> kinds{};
  // Margins of the title page, the cross reference, the used resource list
  // and the SFC chart in drawing units from the printable area (the ladder's
  // are intPL_Left..intPL_Buttom above).
  int16_t intPT_Left = 0, intPT_Top = 0, intPT_Right = 0, intPT_Buttom = 0;
  int16_t intRef_Left = 0, intRef_Top = 0, intRef_Right = 0, intRef_Buttom = 0;
  int16_t intInfo_Left = 0, intInfo_Top = 0, intInfo_Right = 0, intInfo_Buttom = 0;
  int16_t intSFC_Left = 0, intSFC_Top = 0, intSFC_Right = 0, intSFC_Buttom = 0;
  int16_t intSFC_RowsPerPage = 40;
};
