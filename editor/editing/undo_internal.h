// Helpers shared by the undo ring and the files of its record kinds.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct typUndoRecord;

namespace undo_internal {

// Bits of UndoWork::intOpenGroups.
constexpr int16_t kOpenDragDrop = 1;
constexpr int16_t kOpenJumpTag = 2;
constexpr int16_t kOpenImport = 4;
constexpr int16_t kOpenReplaceAll = 8;
constexpr int16_t kOpenUsage = 16;
constexpr int16_t kOpenLineFill = 32;
constexpr int16_t kOpenInsertSpace = 64;

// The record in a slot (a slot outside the ring is taken as 0).
typUndoRecord& Rec(Editor& ed, int32_t slot);
// The record at the position.
typUndoRecord& Cur(Editor& ed);
// The action letter: the second character of the code.
QString LetterOf(const typUndoRecord& r);
// The count text as a number (0 when empty or not a positive number).
int32_t CountOf(const typUndoRecord& r);
// AdvanceUndoSlot(True).
void Advance(Editor& ed);
// ShiftRowStepTexts, then UpdateNetworkTableAfterEdit, for the record at
// the position.
void Notify(Editor& ed, int16_t row);
// Jump-tag letters, page tabs and the redraw after an undo or redo step.
void RedrawAfterStep(Editor& ed);

// Groups that bracket others or are written in steps.
void BeginOpenGroup(Editor& ed, int16_t bit);
void EndOpenGroup(Editor& ed, int16_t bit);
// Records written since the outermost open group began.
int32_t RecordsInOpenGroups(const Editor& ed);
// True while an open group's history had to be dropped.
bool RecordingSuppressed(const Editor& ed);
// True when a group of that many more records may be written; else the
// history is emptied (silently: the caller asked already, or could not) and
// false.
bool GuardRecords(Editor& ed, int32_t records);
// The recorder of the group notified the step texts and the network table.
bool GroupWasNotified(const typUndoRecord& last);

}  // namespace undo_internal

namespace undo_internal {
// Starts a record at the position: the slot is cleared, then it takes the
// group number, the code, the row and the column.
typUndoRecord& StartRecord(Editor& ed, const QString& code, int16_t row, int16_t col);
// One slot back without touching the menu states.
void BackOneSlot(Editor& ed);
}  // namespace undo_internal
