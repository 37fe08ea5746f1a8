#include "editor/editing/editstate.h"

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/ladderview/viewstate.h"

bool IsCommentRow(const Editor& ed, int row) { return IsNetCommentRow(ed, row); }

int16_t CursorGridRow(const Editor& ed) {
  return static_cast<int16_t>(ed.view.intRowOffset + ed.view.intCursorRow);
}
