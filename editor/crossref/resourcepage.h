// The used resource list printout: the list as a ruled four-column table,
// page by page, measured on the printer and drawn on the current print
// target. Portrait pages use a 7-point font and a rule gap of 13.33 twips,
// landscape pages 10 points and 20 twips.
#pragma once

#include <array>
#include <cstdint>

struct Editor;
struct ResourceList;
class PrintTarget;

struct ResourcePrintout {
  // Margins in units of 15 twips ("Info_Left", "Info_Top", "Info_Right",
  // "Info_Buttom") and the orientation ("Info_Orientation": 1 portrait, 2
  // landscape).
  int16_t intInfoMarginLeft = 0;
  int16_t intInfoMarginTop = 0;
  int16_t intInfoMarginRight = 0;
  int16_t intInfoMarginBottom = 0;
  int16_t intOrientation = 2;

  int32_t intResLeft = 0;
  int32_t intResTop = 0;
  int32_t lngResTableWidth = 0;
  int32_t lngResPrintHeight = 0;
  int32_t intResCharHeight = 0;
  int32_t intResCharWidth = 0;
  std::array<int32_t, 4> intResColWidth{};
  std::array<int32_t, 4> lngResColX{};
  int32_t lngResY = 0;
  int16_t intResPage = 0;
  int32_t lngRightX = 0;
  // Set by SetZoom; 0 rows a page when the margins leave no room for one.
  int16_t intRowPerPage = 0;
  int16_t intPages = 0;
};

// Font and rule gap for the orientation on the printer, rows a page and
// pages (the list's final empty row is not printed). Margins that leave no
// room for a row give 0 rows and 0 pages.
int16_t SetZoom(Editor& ed, ResourcePrintout& p, PrintTarget& printer, const ResourceList& list);
void PrintResourceInit2(Editor& ed, ResourcePrintout& p, PrintTarget& printer);
// Draws one page (from 1) on ed.printRun.objPrintTarget; false, drawing
// nothing, without a target or when no row fits a page.
bool PrintResourceOne2(Editor& ed, ResourcePrintout& p, const ResourceList& list, int page);
