// Copy, move, export and import of line-marked rows. Rows are always
// inserted at the cursor's absolute row; the row buffer (ed.edit
// udtRowBufContacts, udtRowBufOcf, intRowBufCount) holds the last export
// until the program ends.
#pragma once

#include <cstdint>

struct Editor;

// Alt+Z: copies the marked rows to the cursor row.
void CopyMarkedLines(Editor& ed, bool recordUndo);
// Alt+M: moves the marked rows to the cursor row.
void MoveMarkedLines(Editor& ed, bool recordUndo);
// Alt+Ctrl+E, File Export part of program: the marked rows into the row
// buffer; the mark is cleared.
void ExportMarkedLines(Editor& ed);
// Alt+Ctrl+I, File Import part of program: the row buffer inserted at the
// cursor row.
void ImportRows(Editor& ed);
// Moves the rows from the cursor row on down by n (intLadderLength is left
// to the caller); a mark starting at or below the cursor row moves along.
void OpenRowsAtCursor(Editor& ed, int16_t n);
// The marked rows copied to the cursor row (mark flags 0), jump tags
// renumbered.
void CopyMarkedRowsToCursor(Editor& ed);
// Redraw, modified, intLadderLength += n, scroll range.
void FinishRowsPaste(Editor& ed, int16_t n);
// The marked rows into the row buffer.
void CopyRowsToRowBuffer(Editor& ed);
// The row buffer into the rows at the cursor.
void CopyRowBufferToCursor(Editor& ed);
