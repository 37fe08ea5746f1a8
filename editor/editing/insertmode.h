// Insert mode and component space: the room-finding and shifting behind an
// entry in insert mode, Backspace that pulls cells left, the Insert
// Component command and the room a compare contact needs. Columns 0..9,
// absolute rows. A free cell holds "H" or nothing. The branch-block queries
// BranchBlockTop/BranchBlockBottom are in jumptags.h.
#pragma once

#include <cstdint>

#include "editor/core/jumptags.h"

struct Editor;

// Quick-mode insert of code at (column, row), single-row scheme; message
// 4330 when the row has no room.
void InsertCompAtCursor(Editor& ed, int16_t column, int16_t row, int16_t code);
// Finds room in the row: to the right of column, else to the left. Leaves
// the room column, row and direction in the insert work state.
bool FindInsertRoom(Editor& ed, int16_t column, int16_t row);
// Shifts the row's cells into the room FindInsertRoom found and writes code.
void ShiftCellsForInsert(Editor& ed, int16_t column, int16_t row, int16_t code);
// Backspace: deletes the cell left of column and pulls the run from column
// on one cell left; with withUndo a "B" group.
void DeleteCellPullLeft(Editor& ed, int16_t column, int16_t row, bool withUndo);
// The Backspace key at the cursor: in the contact area, not in column 0 nor
// in column 1 beside a jump-tag continuation; a compare contact left of the
// cursor is deleted whole (the cursor goes to its head's column), any other
// cell through DeleteCellPullLeft with undo; then the project is changed.
void BackspaceAtCursor(Editor& ed);
// Opens one free cell at column (within the row, else across the rows joined
// by branches); false when there is no room. The mark rectangle survives.
bool InsertComponentSpace(Editor& ed, int16_t column, int16_t row);
// The within-row step of InsertComponentSpace ("r" undo group).
bool InsertSpaceWithinRow(Editor& ed, int16_t column, int16_t row);
// A line into every opened cell of the shifted rectangle whose right
// neighbour holds an element.
void FillOpenedCell(Editor& ed, int16_t column);
// The variant with the row given, used by the redo of an insert space.
void FillOpenedCell(Editor& ed, int16_t column, int16_t row);
// In insert mode makes n free cells from the cursor column on; true at once
// in overwrite mode.
bool OpenRoomForEntry(Editor& ed, int16_t n);
// Room for a compare contact of n (3 or 5) cells at the cursor, with its "O"
// undo group; the mark rectangle is left on the shifted block.
bool InsertCompareContactSpace(Editor& ed, int16_t n);
// True when the cell holds "H" or nothing.
bool IsCellFree(const Editor& ed, int16_t column, int16_t row);
// The first row of the network that holds row (walking up while the row
// has an up-link and the row above a down-link).
int16_t NetworkStartRow(const Editor& ed, int16_t row);
