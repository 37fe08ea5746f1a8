// Compare contacts as cells of the grid: turning one into plain line cells
// and testing whether a rectangle cuts one. The queries that recognise a
// compare contact and build its texts are in comparecontact.h.
#pragma once

#include <cstdint>

struct Editor;

// Every cell of the compare contact at (column, row) becomes a horizontal
// line 'H' with an empty text (links unchanged); nothing for another cell.
void CompareContactToLines(Editor& ed, int16_t column, int16_t row);
// True when a cell inside the rectangle belongs to a compare contact whose
// head lies left of firstColumn or whose last cell lies right of
// lastColumn; false when lastColumn < firstColumn.
bool CompareContactCutByRect(const Editor& ed, int16_t firstColumn, int16_t firstRow,
                             int16_t lastColumn, int16_t lastRow);
// The last column of the compare contact whose head is at (headColumn,
// row): head + 4 in the 32-bit form, head + 2 in the 16-bit form.
int16_t CompareContactLastColumn(const Editor& ed, int16_t headColumn, int16_t row);
