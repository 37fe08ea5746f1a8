/*
 * Answers which rows of the ladder grid belong together, either through vertical links or through
 * jump tags. The WrappedNetwork functions follow the tags and fall back to BranchBlockTop and
 * BranchBlockBottom for a row without them. The grid is only read, and the functions that return a
 * row hand back one outside the grid unchanged.
 */
#include "editor/core/jumptags.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "platform/messagebox.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"

namespace {

// Up-link (down-link) in columns column+1..9 or on the output cell.
bool HasLinkRightOf(const Editor& ed, int column, int row, bool up) {
  if (!IsLadderRow(row)) return false;
  // A negative column scans every contact column; the last column or beyond leaves just the output
  // cell.
  for (int c = std::max(column + 1, 0); c < kLadderColumns; ++c) {
    const typLadderCell& cell = ed.ladder.udtContactCells[c][row];
    if ((up ? cell.upLink : cell.downLink) != 0) return true;
  }
  const typLadderRow& out = ed.ladder.udtOcfCells[row];
  return (up ? out.upLink : out.downLink) != 0;
}

}  // namespace

bool IsJumpTagCell(const Editor& ed, int row, int column) {
  // The bounds test must come first. The grid is indexed column before row, the reverse of this
  // function's parameters.
  return IsLadderCell(column, row) && IsJumpTagCode(ed.ladder.udtContactCells[column][row].code);
}

bool IsJumpTagRow(const Editor& ed, int row) {
  return IsLadderRow(row) && IsJumpTagCode(ed.ladder.udtOcfCells[row].code);
}

int16_t BranchBlockTop(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row)) return static_cast<int16_t>(row);
  while (row > 0 && HasLinkRightOf(ed, column, row, true)) --row;
  return static_cast<int16_t>(row);
}

int16_t BranchBlockBottom(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row)) return static_cast<int16_t>(row);
  while (row < kLadderRows - 1 && HasLinkRightOf(ed, column, row, false)) ++row;
  return static_cast<int16_t>(row);
}

int16_t WrappedNetworkStart(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row)) return static_cast<int16_t>(row);
  while (row > 0 && IsJumpTagCell(ed, row, 0)) --row;
  // Example: a first segment in rows 5 and 6 continues in rows 7 and 8. From row 8 the loop above
  // climbs the column-0 tags to row 6; the output tags then lead up to row 5.
  if (!IsJumpTagRow(ed, row)) return BranchBlockTop(ed, column, row);
  while (row > 0 && IsJumpTagRow(ed, row - 1)) --row;
  return static_cast<int16_t>(row);
}

int16_t WrappedNetworkEnd(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row)) return static_cast<int16_t>(row);
  if (!IsJumpTagCell(ed, row, 0) && !IsJumpTagRow(ed, row)) return BranchBlockBottom(ed, column, row);
  const int start = WrappedNetworkStart(ed, column, row);
  const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows - 1);
  for (int r = start; r <= last; ++r) {
    // In the same example the scan starts at 5, meets the first column-0 tag in row 7 and returns
    // 6. Column 1 ends the segment too, but only with 'J'.
    if (IsJumpTagCell(ed, r, 0) || ed.ladder.udtContactCells[1][r].code == 'J') return static_cast<int16_t>(r - 1);
  }
  ShowMessage(GetResText(kTextErrorNotFoundJump), msgbox::Exclamation);
  return static_cast<int16_t>(row);
}
