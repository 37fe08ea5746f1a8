// The copy buffer of the ladder editor: a rectangle of grid cells, with or
// without the output cells of its rows, filled from the mark (or from the
// element under the cursor) by Cut and Copy and written back at the cursor
// by Paste; and the test whether a dragged mark may be dropped at the cell
// under the mouse. The buffer itself is ed.edit.udtCopyContacts /
// udtCopyOcf / intCopyCols / blnCopyHasOcf / blnPasteReady with the row count
// in ed.edit.intCopyRows; the mark extents hold the copied area.
#pragma once

#include <cstdint>

struct Editor;

// Largest copy: rows x columns at most this many cells (the undo ring's
// last slot).
constexpr int kCopyCellLimit = 10000;

// Cut, Copy, the clipboard copy and a drag: takes the cursor element when
// no mark is active, refuses an area that holds half a jump-tag pair
// ("Need a full Jump Tag!"), then fills the buffer. True when filled.
bool CopyMarkToBuffer(Editor& ed, bool blnClearMark);
// Fills the buffer from the mark (or the cursor element); false, with
// "Over range!", for more than 10,000 cells: the buffer and its sizes then
// stay as they were.
bool FillCopyBuffer(Editor& ed, bool blnClearMark);
// Writes the buffer at the cursor (in insert mode after inserting its rows,
// in every segment of a wrapped network). True when the cells were written;
// false when it was refused (its message shown) or the undo was refused.
bool PasteCopyBuffer(Editor& ed);
// True when the dragged mark can not land at the cursor cell; column 0..10
// and the screen row of the hovered cell.
bool CanNotDropMark(Editor& ed, int16_t column, int16_t screenRow);

// The drop of a dragged mark at the cursor (the drag-and-drop undo group
// around a cut and a paste). Everything the paste tests is tested before
// anything is cut; when the paste is still refused afterwards (the undo
// question cancelled, a compare contact in the way) the cut is taken back
// and the ladder is as before. True when the mark was moved.
bool DropMarkAtCursor(Editor& ed);

// The main window's Edit commands. Each returns the menu state it leaves:
// Copy and Cut refuse (false) when the buffer was not filled.
bool EditCopy(Editor& ed);
bool EditCut(Editor& ed);
void EditPaste(Editor& ed);
