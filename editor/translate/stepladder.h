// Queries over the step-ladder rows of the ladder grid: step rows, rows
// that set, reset or jump to S devices, network ends and outputs that hang
// on one rung. They only read the grid; the translation's syntax check asks
// them, and the chart editor (editor/sfc) builds its branch connectors on
// them. Rows are grid rows; a row outside the grid answers false (or 0).
#pragma once

#include <cstdint>

struct Editor;

// The last used row below intLadderLength plus 1; 0 when no row is used.
int16_t SfcUsedLineCount(const Editor& ed);
// The row before the next network start below r; r when the ladder's end
// is reached first.
int16_t NetworkEndRow(const Editor& ed, int r);
// The first contact cell holds a step contact "S".
bool IsStepRow(const Editor& ed, int row);
// Exactly one of the ten contact cells holds "S".
bool IsSingleStepRow(const Editor& ed, int row);
// More than one of the ten contact cells holds "S".
bool HasSimultaneousJunction(const Editor& ed, int row);
// Step contacts from the first cell rightwards without a gap (0..10).
int16_t CountLeadingStepContacts(const Editor& ed, int row);
// The output cell sets / resets / drives (coil) an S device.
bool IsSetStateRow(const Editor& ed, int row);
bool IsRstStateRow(const Editor& ed, int row);
bool IsOutStateRow(const Editor& ed, int row);
// Any of the three above.
bool IsTransitionRow(const Editor& ed, int row);
// The output cell's instruction is "RET" (false for a negative row).
bool IsRetRow(const Editor& ed, int row);
// Any row 0..intLadderLength (the spare row included) is a step row.
bool ProgramHasStepLadder(const Editor& ed);
// No row 0..intLadderLength-1 has an element in its first contact cell.
bool IsFirstColumnEmpty(const Editor& ed);
// From the row down: a step row gives true, a used row that is not a
// comment row false; false at the end of the grid.
bool NextUsedRowIsStep(const Editor& ed, int row);
// The row ends the step part of the program (see the chart construction).
bool EndsStepPart(const Editor& ed, int row);
// The outputs of rows a and b hang on one rung.
bool AreRowsJoined(const Editor& ed, int a, int b, int f, int l);
// The same walk from the upper row a down to b.
bool AreSetRowsJoined(const Editor& ed, int a, int b);
// Two SET S rows of the network starting at r hang on one rung.
bool HasSimultaneousBranch(const Editor& ed, int r);

// --- The cell walk under the queries ---
// The code of contact cell (column, row); 0 outside the grid.
int16_t StepCellCode(const Editor& ed, int column, int row);
// The vertical link up / down from a cell; column 10 and beyond is the
// output cell. False outside the grid.
bool StepCellUp(const Editor& ed, int column, int row);
bool StepCellDown(const Editor& ed, int column, int row);
// Cells from column c to 9 of the row are all horizontal lines.
bool StepLinesToOutput(const Editor& ed, int c, int row);
