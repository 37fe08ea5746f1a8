/*
 * Works out which columns a compare contact covers, replaces its cells with the code 'H', and
 * tells whether a rectangle would cut through one, locating the contact by its head column through
 * CompareContactHead.
 */
#include "editor/editing/comparegrid.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/comparecontact.h"

int16_t CompareContactLastColumn(const Editor& ed, int16_t headColumn, int16_t row) {
  // A head in column 2 ends in column 4, or in column 6 for a 32-bit compare.
  return static_cast<int16_t>(headColumn + (IsCompareContact32(ed, headColumn, row) ? 4 : 2));
}

void CompareContactToLines(Editor& ed, int16_t column, int16_t row) {
  int16_t head = 0;
  if (!CompareContactHead(ed, column, row, head)) return;
  const int last = std::min<int>(CompareContactLastColumn(ed, head, row), kLadderColumns - 1);
  for (int c = std::max<int>(0, head); c <= last; ++c) {
    // Only code and text change; the links of each cell stay.
    typLadderCell& cell = ed.ladder.udtContactCells[c][row];
    cell.code = 'H';
    cell.component.clear();
  }
}

bool CompareContactCutByRect(const Editor& ed, int16_t firstColumn, int16_t firstRow, int16_t lastColumn,
                             int16_t lastRow) {
  if (lastColumn < firstColumn) return false;
  const int c0 = std::max<int>(0, firstColumn);
  const int c1 = std::min<int>(kLadderColumns - 1, lastColumn);
  const int r0 = std::max<int>(0, firstRow);
  const int r1 = std::min<int>(kLadderRows - 1, lastRow);
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      int16_t head = 0;
      if (!CompareContactHead(ed, col, row, head)) continue;
      // Contacts lie within one row, so only the left and right edges can cut them.
      if (head < firstColumn) return true;
      if (CompareContactLastColumn(ed, head, static_cast<int16_t>(row)) > lastColumn) return true;
    }
  }
  return false;
}
