// The step-text history: the step texts of the grid rows (strRowStepNo)
// follow rows that are inserted, deleted, moved or copied between two
// translations; intFirstDirtyRow marks the first row whose text may be
// stale; a ring of 5,001 slots (intStepTextRing) keeps what each edit
// changed so that undo and redo put the texts and the mark back.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// intFirstDirtyRow 32767, partial translation off, ring position 0.
void ResetStepTextHistory(Editor& ed);
// For the undo record at the ring position: shifts the texts as its edit
// shifts rows and writes a history entry.
void ShiftRowStepTexts(Editor& ed, int16_t row);
// Takes one history entry back for the group being undone.
void StepTextsUndo(Editor& ed, const QString& letter);
// Writes the history entry again for the group being redone.
void StepTextsRedo(Editor& ed);
// One history entry: the dirty row, then count saved step numbers of rows
// source.. (source -1: row..).
void PushStepTexts(Editor& ed, int16_t row, int16_t count, int16_t source);
// Reads one entry back into rows row..row+count-1 and the dirty row.
void PopStepTexts(Editor& ed, int16_t row, int16_t count);
