// The cross reference printout: the list rows as a ruled table, page by
// page, with the project's file name as title and a page-number line. The
// page procedures measure on the printer and draw on the current print
// target (the printer, the preview's page or the recording target).
#pragma once

#include <array>
#include <cstdint>

struct Editor;
struct CrossRefList;
class PrintTarget;

struct CrossRefPrintout {
  // Margins in units of 15 twips from the printable area's edge (the print
  // settings derive them from "Ref_Left", "Ref_Top", "Ref_Right" and
  // "Ref_Buttom").
  int16_t intRefMarginLeft = 0;
  int16_t intRefMarginTop = 0;
  int16_t intRefMarginRight = 0;
  int16_t intRefMarginBottom = 0;

  // Layout of the current target (PrintCrossRefInit2).
  int32_t lngRefLeft = 0;
  int32_t lngRefTop = 0;
  int16_t intRefCharHeight = 0;
  std::array<int32_t, 10> intRefColWidth{};  // by grid column; 1 and 7 unused
  std::array<int32_t, 10> lngRefColX{};
  int32_t lngRefTableWidth = 0;
  int32_t intRightX = 0;
  int32_t lngRefY = 0;
  int16_t intRefPage = 0;
  // Set by GetTotalPages; 0 rows a page when the margins leave no room.
  int16_t intRowPerPage = 0;
  int16_t intPages = 0;
};

// Fixed-pitch font of size 11 on the printer; zoom 1. The orientation is
// portrait whatever the print settings hold (the caller applies it).
void PrintInit(Editor& ed, PrintTarget& printer);
// Rows a page and pages for the printer. When not one row fits the margins
// are refused: 0 rows a page and 0 pages, nothing divided.
int16_t GetTotalPages(Editor& ed, CrossRefPrintout& p, PrintTarget& printer, const CrossRefList& list);
// Left and top edges, text height, column widths and edges for the current
// target, measured on the printer.
void PrintCrossRefInit2(Editor& ed, CrossRefPrintout& p, PrintTarget& printer);
// Draws one page (from 1) on ed.printRun.objPrintTarget; false, drawing
// nothing, when there is no target or no row fits a page.
bool PrintCrossRefOne2(Editor& ed, CrossRefPrintout& p, const CrossRefList& list, PrintTarget& printer, int page);
