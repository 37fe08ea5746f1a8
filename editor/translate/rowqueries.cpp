// Grid row queries: used rows, network starts and ends.
#include "editor/core/editor.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"

// Answers from the codes and vertical links of the ladder grid which rows hold anything and where
// a network begins and ends; rows outside the grid count as unused and as network starts, which
// stops searches at the edge.
bool IsRowUsed(const Editor& ed, int row) {
  if (!IsLadderRow(row)) return false;
  if (ed.ladder.udtOcfCells[row].code != 0) return true;
  for (int c = 0; c < kLadderColumns; ++c)
    if (ed.ladder.udtContactCells[c][row].code != 0) return true;
  return false;
}

bool IsNetworkStartRow(const Editor& ed, int row) {
  if (!IsLadderRow(row)) return true;  // past the grid nothing is joined
  if (ed.ladder.udtOcfCells[row].upLink != 0) return false;
  for (int c = 0; c < kLadderColumns; ++c)
    if (ed.ladder.udtContactCells[c][row].upLink != 0) return false;
  return true;
}

bool RowLinksDown(const Editor& ed, int row) {
  if (!IsLadderRow(row)) return false;
  if (ed.ladder.udtOcfCells[row].downLink != 0) return true;
  for (int c = 0; c < kLadderColumns; ++c)
    if (ed.ladder.udtContactCells[c][row].downLink != 0) return true;
  return false;
}

// Rows with a jump tag in column 0 are passed over as well, so none of them is taken as a start.
void SkipToNextUsedRow(const Editor& ed, int16_t& row, int limit) {
  while (!IsRowUsed(ed, row)) {
    ++row;
    if (row >= limit) break;
  }
  while (row < limit && IsJumpTagCell(ed, row, 0)) ++row;
}

// The end is exclusive: from start 3, with links up in rows 4 and 5 but none in 6, it becomes 6.
void FindNetworkEndRow(Editor& ed, int startRow, int limit) {
  for (int r = startRow + 1;; ++r) {
    if (IsNetworkStartRow(ed, r)) {
      ed.translate.intNetEndRow = static_cast<int16_t>(r);
      return;
    }
    if (r >= limit) {
      // The last network of the used rows runs to their end.
      ed.translate.intNetEndRow = static_cast<int16_t>(limit);
      return;
    }
  }
}
