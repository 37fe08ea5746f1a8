// Edit state and cursor movement. The cursor keys (CursorUp .. CursorBottomOfPane),
// EnsureSpareRow and RowHasContent live with the ladder view's key table
// (editor/ladderview/ladderview.h) and are used from there; this header
// gathers them for the editing procedures and adds the edit-mode switches
// and the small cursor helpers the entries share.
#pragma once

#include <cstdint>

#include "editor/ladderview/ladderview.h"

struct Editor;

// Flips insert mode (blnEditModes(0)) and sets blnInsertModeChanged.
void ToggleInsertMode(Editor& ed);
// Flips quick mode (blnEditModes(1)) and sets blnEntryModeChanged.
void ToggleQuickMode(Editor& ed);
// True in insert mode / quick mode.
bool InInsertMode(const Editor& ed);
bool InQuickMode(const Editor& ed);


// Redraws the old cursor cell normally, then draws the cursor on a screen
// contact cell (row x 10 + column; out of range taken as 0).
void PlaceCursorOnContact(Editor& ed, int16_t& cell);
// Redraws the old cursor cell normally, then draws the cursor on the output
// cell of a screen row.
void PlaceCursorOnOutput(Editor& ed, int16_t row);
