#include "editor/editing/editstate.h"

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/ladderview/viewstate.h"

bool IsCommentRow(const Editor& ed, int row) {
  if (row < 0 || row >= kLadderRows) return false;
  return ed.ladder.udtOcfCells[static_cast<size_t>(row)].instruction == QLatin1String("CMT");
}

int16_t CursorGridRow(const Editor& ed) {
  return static_cast<int16_t>(ed.view.intRowOffset + ed.view.intCursorRow);
}
