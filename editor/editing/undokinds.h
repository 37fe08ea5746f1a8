// The kinds of undo groups, one per action letter: their recorders (called
// by the editing procedures before they change the grid) and the undo and
// redo procedures that the dispatchers Undo and Redo (undo.h) call.
//
//   cells, branches, comment rows, rows:  undokinds_cells.cpp
//   areas and compounds:                  undokinds_areas.cpp
//   component data and replace-all:       undokinds_data.cpp
//
// Every recorder writes into the ring at ed.edit.lngUndoPos; the records of
// one group lie in consecutive slots. Recorders that return bool answer
// "go on with the edit": false means the user cancelled (or the area cuts a
// compare contact). While a compound (drag and drop, jump-tag operation,
// replace-all, comment import) is open and its history had to be dropped
// because it grew past the ring, the recorders record nothing.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct typLadderRow;

// ---- Cells, branches, comment rows, rows ------------------------------------

// "A": element and text of a contact cell (column 10: RecordOcfUndo). The
// caller writes the cell, then calls CloseUndoGroup.
void RecordCellUndo(Editor& ed, int16_t column, int16_t row);
// "F": element, operand and second text of an output cell; caller closes.
void RecordOcfUndo(Editor& ed, int16_t row);
// "F" from the given output cell (as it was before an entry dialog).
void RecordOcfUndoFrom(Editor& ed, int16_t row, const typLadderRow& cell);
// "S": the cursor cell, one replace; closes the group.
void RecordReplaceUndo(Editor& ed);
// "V": the vertical line below the cell (column 10: the output cells); closes.
void RecordBranchUndo(Editor& ed, int16_t column, int16_t row);
// "B": the cell left of column deleted, count cells pulled left; closes.
void RecordBackspaceUndo(Editor& ed, int16_t column, int16_t row, int16_t count);
// "H": step 1 opens, step 2 per filled cell, step 3 closes (nothing kept
// when no cell was filled).
void RecordLineFillUndo(Editor& ed, int16_t step, int16_t column, int16_t row);
// "C": the output cell of a net-comment row; closes.
void RecordNetCommentUndo(Editor& ed, int16_t row);
// One record "@" + letter with the row count; closes.
void RecordRowsUndo(Editor& ed, int16_t column, int16_t row, const QString& letter, int16_t count);
// "I": count rows inserted at row; closes.
void RecordInsertRowsUndo(Editor& ed, int16_t column, int16_t row, int16_t count);
// "D": rows row..row+count-1 with all their cells; closes. A delete larger
// than the ring (more than 908 rows) is not recorded: the history is
// emptied instead (callers ask ConfirmUndoRecords first). True.
bool RecordDeleteRowsUndo(Editor& ed, int16_t row, int16_t count);
// "M": count rows moved from source to target; closes.
void RecordMoveRowsUndo(Editor& ed, int16_t column, int16_t target, int16_t source, int16_t count);
// "L"/"R": the marked block shifted one column; the options of the shift
// are kept for redo; closes. True.
bool RecordShiftUndo(Editor& ed, const QString& letter, bool join, bool moveLinks);
// "r"/"rv": brackets the shift of InsertSpaceWithinRow (steps 1, 4, 5) and
// InsertComponentSpace (steps 1, 2 per row, 3, 4, 5). join and moveLinks
// are the options the caller's shift uses (InsertSpaceWithinRow: true,
// false; InsertComponentSpace: false, false); redo repeats that shift.
void RecordInsertSpaceUndo(Editor& ed, int16_t step, int16_t row, bool join = true, bool moveLinks = false);
// "@A" with element, text and both links (column 10: RecordOcfFull); no
// notification, no advance.
void RecordCellFull(Editor& ed, int16_t column, int16_t row);
// "@F" with element, operand, second text and both links; no advance.
void RecordOcfFull(Editor& ed, int16_t row);

// Exchanges between the grid and the record at the position.
void SwapCellText(Editor& ed, int16_t column, int16_t row);
void SwapOcfText(Editor& ed, int16_t row);
void SwapCellLinks(Editor& ed, int16_t column, int16_t row);
void SwapOcfLinks(Editor& ed, int16_t row);
void SwapNetCommentOcf(Editor& ed, int16_t row);

void UndoCellEdit(Editor& ed);
void RedoCellEdit(Editor& ed);
void UndoOcfEdit(Editor& ed);
void RedoOcfEdit(Editor& ed);
void UndoReplace(Editor& ed);
void RedoReplace(Editor& ed);
void UndoBranch(Editor& ed);
void RedoBranch(Editor& ed);
void UndoBackspace(Editor& ed);
void RedoBackspace(Editor& ed);
void UndoLineFill(Editor& ed);
void RedoLineFill(Editor& ed);
void UndoNetComment(Editor& ed);
void RedoNetComment(Editor& ed);
// "I" inside a compound (a lone "I" is undone by Undo itself).
void UndoInsertRowsInGroup(Editor& ed);
// "I" alone: cursor to the record's cell, the rows deleted without undo.
void UndoInsertRowsAlone(Editor& ed);
void RedoInsertRows(Editor& ed);
void UndoDeleteRows(Editor& ed);
void RedoDeleteRows(Editor& ed);
void UndoMoveRows(Editor& ed);
void RedoMoveRows(Editor& ed);
void UndoShift(Editor& ed, const QString& letter);
void RedoShiftRight(Editor& ed);
void RedoShiftLeft(Editor& ed);
void UndoInsertSpace(Editor& ed);
void RedoInsertSpace(Editor& ed);

// ---- Areas and compounds ---------------------------------------------------

// Saves the cells of a rectangle, one record each (comment rows by code);
// returns the records written.
int32_t SaveAreaCells(Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom, int16_t colTo,
                      int16_t rowTo);
// "O": the target rectangle of the mark at the cursor.
bool RecordBlockOverwriteUndo(Editor& ed, const QString& code);
// "O": the given rectangle.
bool RecordAreaUndo(Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom, int16_t colTo,
                    int16_t rowTo);
// "d": the mark rectangle (notify: step texts and network table).
bool RecordBlockClearUndo(Editor& ed, bool notify);
// "Z": the marked rows copied to target row (caller asks the capacity).
// False when nothing was recorded.
bool RecordCopyRowsUndo(Editor& ed, int16_t column, int16_t targetRow, int16_t rows);
// "Z": rows of the row buffer inserted at target row; false when the group
// does not fit in the ring (the history is then emptied, nothing recorded).
bool RecordPastedRowsUndo(Editor& ed, int16_t column, int16_t targetRow, int16_t rows);
// Drag and drop compound "m": step 1 before the delete, 2 between delete
// and paste, 3 after the paste.
void MarkDragDropGroup(Editor& ed, int16_t step);
// Jump-tag compound "n": step 1 writes "@n+", step 9 "@n-".
void MarkJumpTagGroup(Editor& ed, int16_t step);

void SwapAreaCell(Editor& ed, int16_t column, int16_t row);
void SwapAreaOcf(Editor& ed, int16_t row);
void UndoAreaSwap(Editor& ed);
void RedoAreaSwap(Editor& ed);
void UndoCopyRows(Editor& ed);
void RedoCopyRows(Editor& ed);
void UndoDragDrop(Editor& ed);
void RedoDragDrop(Editor& ed);
void UndoJumpTagGroup(Editor& ed);
void RedoJumpTagGroup(Editor& ed);

// ---- Component data and replace-all ----------------------------------------

// "W": the comment record of a component (chain: joined to the cell or
// output record recorded just before).
void RecordComponentEditUndo(Editor& ed, const QString& text, bool chain);
// "N": step 1 opens, step 2 records the entry of a device text, step 9 closes.
void RecordCommentImportUndo(Editor& ed, int16_t step, const QString& text);
// "P": step 1 opens, step 2 records one cell (row -1: nothing), step 3 closes.
void RecordReplaceAllUndo(Editor& ed, int16_t step, int16_t column, int16_t row);
// "U": step 1 opens, step 2 records one flag's old value, step 3 closes.
void RecordUsageStatusUndo(Editor& ed, int16_t step, const QString& classText, int16_t index,
                           bool oldFlag);
// Device text of a comment-table slot ("X" 15 -> "X17", "IX" 2 -> "I200").
QString DeviceTextFromSlot(const QString& classText, int32_t index);
// The resource-usage window's class index of a class text.
int16_t UsageClassIndex(const QString& classText);
void SwapCompRecord(Editor& ed, const QString& text);
void SwapUsageFlag(Editor& ed);
void UndoComponentEdit(Editor& ed);
void RedoComponentEdit(Editor& ed);
void UndoCommentImport(Editor& ed, bool show);
void RedoCommentImport(Editor& ed, bool show);
void UndoReplaceAll(Editor& ed);
void RedoReplaceAll(Editor& ed);
// The usage records of the group at the position swapped back or forth
// (alone, or nested in a replace-all group).
void UndoUsageRecords(Editor& ed);
void RedoUsageRecords(Editor& ed);
void UndoUsageStatus(Editor& ed);
void RedoUsageStatus(Editor& ed);
