/*
 * Adds the scroll offset to the cursor's screen row: 40 and 3 give grid row 43.
 */
#include "editor/editing/editstate.h"

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/ladderview/viewstate.h"


int16_t CursorGridRow(const Editor& ed) {
  return static_cast<int16_t>(ed.view.intRowOffset + ed.view.intCursorRow);
}
