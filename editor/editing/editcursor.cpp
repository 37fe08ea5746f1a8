/*
 * Flips the edit-mode flags, noting each change for the main window, and moves the cursor by
 * redrawing the old cell before the new one.
 */
#include "editor/editing/editcursor.h"

#include "editor/core/editor.h"
#include "editor/editing/editstate.h"
#include "editor/ladderview/viewstate.h"

void ToggleInsertMode(Editor& ed) {
  ed.view.blnEditModes[0] = !ed.view.blnEditModes[0];
  ed.edit.blnInsertModeChanged = true;
}

void ToggleQuickMode(Editor& ed) {
  ed.view.blnEditModes[1] = !ed.view.blnEditModes[1];
  ed.edit.blnEntryModeChanged = true;
}

bool InInsertMode(const Editor& ed) { return ed.view.blnEditModes[0]; }
bool InQuickMode(const Editor& ed) { return ed.view.blnEditModes[1]; }


// ClearOldCursor is given no position, so it must run while ed still holds the old one.
void PlaceCursorOnContact(Editor& ed, int16_t& cell) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_Contact(ed, cell);
}

void PlaceCursorOnOutput(Editor& ed, int16_t row) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_OCF(ed, row);
}
