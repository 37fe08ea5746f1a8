// The conversion of the edited chart back into the program's ladder. It is
// incremental: step rows, transition outputs and junction rows that exist
// and still match the chart stay with the conditions the user wrote; what
// the chart adds is inserted with a placeholder condition (an open contact
// without operand); outputs towards states that the chart no longer
// connects become "NOP" boxes; on request the step ladder of states the
// chart no longer uses is deleted. Every change is recorded in the ladder's
// undo ring (sfcladder.h).
#pragma once

struct Editor;

// Checks the chart (an incomplete branch or junction: 8764; a branch
// opening below a junction before a state: 8768 / 8767, the cursor on the
// faulty cell; a branch right after a branch: 8769), asks 8763 (Yes also
// deletes the unused step ladder), carries the renumbered and replaced
// cells into the ladder (sfcrename.h) and writes the chart into the ladder;
// the program is marked modified and the ladder window redrawn. True when
// the conversion ran (false: a check failed, the chart is empty, or no
// project could be made to write into; nothing changed then).
bool ConvertSfcToLadder(Editor& ed);

// The parts of the conversion, in the order it runs them.
bool IsSfcComplete(Editor& ed);
bool CheckSingleStateAfterJunction(Editor& ed);
bool CheckStateBetweenBranches(Editor& ed);
void ClearUnusedStepLadder(Editor& ed);
void RemoveStaleTransitions(Editor& ed);
void RemoveJunctionStateSets(Editor& ed);
void ConvertChartCells(Editor& ed);
void EndStepBlocksWithRet(Editor& ed);

// The ladder row where a new step row (belowState) or junction row for the
// chart cell goes.
int GetStateInsertRow(Editor& ed, int col, int row, bool belowState);
// Closes the step block whose last step row is stepRow with a RET row at
// row (nothing when the block already ends with one). True when a row was
// inserted.
bool InsertRetRow(Editor& ed, int stepRow, int row);
