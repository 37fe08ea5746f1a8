#include "editor/editing/editcursor.h"

#include "editor/core/editor.h"
#include "editor/mainwindow/mainstate.h"
#include "platform/vb.h"

void ToggleInsertMode(Editor& ed) {
  ed.main.blnEditModes[0] = static_cast<int16_t>(~ed.main.blnEditModes[0]);
  ed.main.blnInsertModeChanged = -1;
}

void ToggleQuickMode(Editor& ed) {
  ed.main.blnEditModes[1] = static_cast<int16_t>(~ed.main.blnEditModes[1]);
  ed.main.blnEntryModeChanged = -1;
}

bool InInsertMode(const Editor& ed) { return ed.main.blnEditModes[0] != 0; }
bool InQuickMode(const Editor& ed) { return ed.main.blnEditModes[1] != 0; }


void PlaceCursorOnContact(Editor& ed, int16_t& cell) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_Contact(ed, cell);
}

void PlaceCursorOnOutput(Editor& ed, int16_t row) {
  ClearOldCursor(ed);
  SetNewCursorTo_Invert_OCF(ed, row);
}
