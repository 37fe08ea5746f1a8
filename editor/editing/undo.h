// The undo ring: 10,001 records (ed.edit.udtUndoRecords) used as a ring,
// the position lngUndoPos (the slot the next record goes to), the group
// counter intUndoGroup (0..1000), the group boundaries, the dispatchers
// Undo and Redo, the action texts and button tips, the capacity question
// and the cursor placement after a step.
//
// Capacity: a group (a compound counts as one) must hold at most
// kUndoGroupMaxRecords records, else its last records would overwrite or
// sweep its own first one. Callers that edit many cells or rows ask
// ConfirmUndoRecords(ed, records) with the exact number of records the
// recorder will write before they change the grid:
//   rows deleted "D":          UndoRecordsForDeleteRows(rows)   = 2 + 11 x rows
//   rows imported/pasted "Z":  UndoRecordsForPastedRows(rows)   = 2 + 11 x rows
//   area "O"/"d":              UndoRecordsForArea(code, c0, r0, c1, r1)
// An answer of OK (1) empties the history (EmptyUndoHistory), so that no
// older record points at rows the unrecorded edit moved; the caller then
// edits without recording. Cancel (2) means: abandon the edit.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// The largest group the ring can hold and still undo (10,001 slots less the
// empty slot at the position).
constexpr int32_t kUndoGroupMaxRecords = 10000;

// Empties the history and disables Undo and Redo; the copy buffer is no
// longer ready to paste.
void ResetUndo(Editor& ed);
// The history part of ResetUndo (the copy buffer stays ready).
void EmptyUndoHistory(Editor& ed);
// Erases the copy buffer and the step-text undo's work array (unload).
void FreeEditBuffers(Editor& ed);
// intGroup -1 and the six texts empty; the other integers stay.
void ClearUndoRecord(Editor& ed, int32_t slot);
// One slot forward; with newGroup also drops stale records ahead and
// enables Undo. Returns the new position.
int32_t AdvanceUndoSlot(Editor& ed, bool newGroup);
// One slot back; updates the menu states. Returns the new position.
int32_t StepUndoBack(Editor& ed);
// The slot before the position.
int32_t PrevUndoSlot(const Editor& ed);
// (position + offset) reduced into 0..10000.
int32_t UndoSlotAt(const Editor& ed, int32_t offset);
// Group counter + 1; above 1000 it becomes 0.
void NextUndoGroup(Editor& ed);
// Group counter - 1; from 0 it becomes 1000.
void PrevUndoGroup(Editor& ed);
// Ends the action just recorded; returns the new position.
int32_t CloseUndoGroup(Editor& ed);
// Takes back the group before the position.
void Undo(Editor& ed);
// Replays the group at the position.
void Redo(Editor& ed);
// Takes back the group before the position and forgets it: an action the
// user called off leaves nothing to redo.
void UndoAndForget(Editor& ed);
// The action text of the record in a slot ("" for an inner record).
QString UndoActionText(Editor& ed, int32_t slot);
// Tips of the toolbar's Undo and Redo buttons.
QString UndoButtonTip(Editor& ed, bool atPosition);
QString RedoButtonTip(Editor& ed);
// 0 when the recording of the code ("O", "D", "d") for the current mark
// fits, else the answer of question 8490 (1 OK, after which the history is
// empty; 2 Cancel).
int16_t ConfirmUndoCapacity(Editor& ed, const QString& code);
// True when a group of that many records fits in the ring.
bool UndoRecordsFit(int32_t records);
// 0 when the records fit, else the answer of question 8490 (1 OK, after
// which the history is empty; 2 Cancel).
int16_t ConfirmUndoRecords(Editor& ed, int32_t records);
// Exact records of the groups that grow with their size.
int32_t UndoRecordsForDeleteRows(int32_t rows);
int32_t UndoRecordsForPastedRows(int32_t rows);
// Area group of code "O" or "d" over the rectangle (columns 0..10, 10 the
// output cell): one record per saved cell, comment rows as SaveAreaCells
// saves them, and the first and last record.
int32_t UndoRecordsForArea(const Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom,
                           int16_t colTo, int16_t rowTo);
// Puts the cursor on the cell of the record at the position.
void AfterUndoStep(Editor& ed);
// A negative cursor row scrolls the pane offset instead.
void ScrollCursorIntoPane(Editor& ed);

// The enable states of the Undo and Redo commands (menu items mnuUndo and
// mnuUndo2, mnuRedo; toolbar buttons 11 and 12) are kept in ed.edit and
// shown through ed.roles.undoButtons after every change.
void ShowUndoRedoStates(Editor& ed);
