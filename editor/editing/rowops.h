// Row operations of the ladder grid: opening and removing rows (with or
// without an undo record), the Enter key's row insert, the deletion of the
// element under the cursor, the refresh after a menu row insert or delete,
// the fast entry of missing device numbers and the refresh of the name
// labels after a nickname changed.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// Opens n rows at row (rows from there move down); with recordUndo the "I"
// group is recorded first. False when the rows would not fit in the grid
// (nothing changes; the caller shows its message).
bool InsertRows(Editor& ed, int16_t column, int16_t row, int16_t n, bool recordUndo);
// Removes n rows from row on; with recordUndo the "D" group is recorded
// first. False when nothing was removed (a group too large for the undo
// ring was cancelled, or the range is outside the ladder).
bool DeleteRows(Editor& ed, int16_t row, int16_t n, bool recordUndo);
// Moves rows row.. down by n, clears the opened rows, intLadderLength += n;
// a mark at or below row moves with its rows. Callers keep the ladder in
// the grid.
void ShiftRowsDown(Editor& ed, int16_t row, int16_t n);
// Empties an opened row; a vertical line from below runs on through it.
void ClearOpenedRow(Editor& ed, int16_t row);
// Moves the rows below row + n - 1 up by n and empties the freed rows at the
// end; intLadderLength -= n (not below intRowsPerScreen).
void RemoveRows(Editor& ed, int16_t row, int16_t n);
// Rows intMarkRowFrom.. take the content of the row n below them.
void ShiftRowsUpOverMark(Editor& ed, int16_t n);
// Enter: inserts a row below the cursor row (above it on row 0).
void InsertRowBelowCursor(Editor& ed);
// Delete with no mark: empties the element under the cursor, with undo.
void DeleteElementAtCursor(Editor& ed);
// The contact cell / output cell under the cursor emptied with an undo
// record.
void DeleteCellWithUndo(Editor& ed);
void DeleteOcfWithUndo(Editor& ed);
// After a menu row insert or delete: cursor into the output cell of a
// comment row, redraw, modified.
void AfterRowInsertDelete(Editor& ed);
// Menu Component Number Quick Input: walks the ladder page by page and
// opens the entry dialog of every element without its device number.
void FastEntry(Editor& ed);
// True when a row of first..last has an element without its device number.
bool PageHasMissingNumbers(const Editor& ed, int16_t first, int16_t last);
// Opens the dialogs of the elements without numbers on the page shown from
// first; true when the user left fast entry (a dialog's Cancel).
bool EditMissingNumbers(Editor& ed, int16_t first, int16_t last);
// Opens the entry dialog of the element under the cursor.
void EditElementAtCursor(Editor& ed);
// After a nickname changed: the visible name labels of the device show it.
void RefreshNameLabels(Editor& ed, const QString& deviceText, const QString& nickname);

