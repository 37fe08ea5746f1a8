// The SFC chart printout: pages of whole chart rows drawn with the chart's
// own cell drawing, scaled so that the used columns fit the page width and
// the chosen number of rows its height, with the project's file name as
// the title and "page / pages" below. The page procedures measure on the
// printer and draw on the current print target (ed.printRun.objPrintTarget).
#pragma once

#include <cstdint>

struct Editor;
class PrintTarget;

// The "Print" settings of the printout ("SFC_Left", "SFC_Top", "SFC_Right",
// "SFC_Buttom" in millimetres, default 20; "SFC_Orientation" 1;
// "SFC_RowsPerPage" 40), read once a run (while the left margin is 0); the
// margins less the printer's unprintable border (measured when unknown).
void LoadSfcPrintSettings(Editor& ed, PrintTarget& printer);
// Lays out the pages for the printer and the chart: fit factor, rows a
// page, pages (0 for a chart without rows, or when no row fits).
void SetZoom2(Editor& ed, PrintTarget& printer);
// Draws page (from 1) on ed.printRun.objPrintTarget; false when there is no
// target, no such page, or the print was cancelled (the page then ends
// after the row being drawn, without its footer).
bool PrintSfcOne(Editor& ed, PrintTarget& printer, int page);
// Every page on the printer target, a new sheet after each but the last;
// the count of pages drawn.
int PrintSfcAll(Editor& ed, PrintTarget& printer);
