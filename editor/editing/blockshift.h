// Shifting a block mark one column left or right inside the ten contact
// columns; the mark rectangle follows the cells.
#pragma once

struct Editor;

// Alt+Left, menu Shift Left; recordUndo records the "L" group first.
void ShiftMarkLeft(Editor& ed, bool recordUndo);
// Alt+Right, menu Shift Right; recordUndo records the "R" group first.
void ShiftMarkRight(Editor& ed, bool recordUndo);
// The cell move of a left shift (nothing when the block starts in column 0).
void ShiftBlockLeft(Editor& ed);
// The cell move of a right shift: join links a block leaving the bus bar
// with a vertical line in its new first column; moveLinks takes the links
// of the first column along and empties the vacated cells.
void ShiftBlockRight(Editor& ed, bool join, bool moveLinks);
