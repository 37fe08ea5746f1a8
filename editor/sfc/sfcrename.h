// Carrying the chart's remembered changes into the ladder. Every chart edit
// that replaces a cell's element keeps the cell's old kind and state number
// (RememberOldCell, the double click); before the conversion writes its own
// rows it calls ApplyStateRenames, which rewrites the existing step ladder
// where such a change requires it: a renumbered state is renamed in every
// contact and output, and the outputs with which transitions reached a
// replaced or removed element get the element's new target. Every rewritten
// ladder cell goes through the ladder editor's undo as a group of its own.
//
// Where a new target has no state number (a deleted state, a line that leads
// nowhere) the outputs that named the old state become "NOP" boxes with an
// empty operand: an operand never names a negative state number.
#pragma once

#include <QString>

struct Editor;
struct SfcState;

// MarkStateUse; ApplyCellRename for every cell of the used chart, row by row,
// left to right; then ForgetOldCells, so that a second call rewrites nothing.
void ApplyStateRenames(Editor& ed);

// The remembered change of one cell (nothing when none is remembered).
void ApplyCellRename(Editor& ed, int col, int row);
// A renumbered state: every contact text and output operand naming the old
// number names the new one.
void RenameStateInLadder(Editor& ed, int col, int row);
// A replaced or removed element: the transitions that led to it lead to what
// now stands there (or through a line below it); the old state's step row is
// forgotten when the state no longer stands in the chart.
void RetargetCellInLadder(Editor& ed, int col, int row);
// The outputs naming the old state in the networks of the states that lead
// into the cell (the state above, every input of a selective junction above)
// get the cell's state and output kind ("RST" for a reset, else "SET"), or
// become "NOP" boxes when the cell names no state.
void RetargetIncomingOutputs(Editor& ed, int col, int row);
// A changed cell directly below the left end of a simultaneous junction: the
// junction rows of that junction that set the old state set the new target.
void RetargetSimJunctionRows(Editor& ed, int col, int row);
// Ladder rows r0..NetworkEndRow(r0): an output naming oldName names newName
// (an empty newName makes it a "NOP" box with an empty operand).
void RenameInNetwork(Editor& ed, int r0, const QString& oldName, const QString& newName);
// The next input state to the right of col on the selective junction line of
// chart row j: its state number, with col moved to its column; -1 at the end
// of the line or when the column holds no state above the line.
int NextJunctionInput(const SfcState& s, int& col, int j);

// The ladder row is a junction row of the simultaneous junction whose left
// end is the cell above (col, row): one of the junction's inputs (across a
// selective junction on the same cell, any of its inputs) is a step contact
// of the row.
bool IsJunctionRowOf(const Editor& ed, int col, int row, int ladderRow);
// Along the simultaneous junction line from (col, row) to its right end: the
// head state of a cell on the line is a step contact of the ladder row.
bool JunctionHasState(const Editor& ed, int col, int row, int ladderRow);
