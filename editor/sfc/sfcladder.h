// The step-ladder rows as the chart editor writes and finds them: writers
// of step contacts, placeholder conditions, lines, links and the S-device
// outputs, the insertion and deletion of ladder rows that keep the chart's
// state-row table in step, and the queries that match chart cells with the
// rows that already stand for them.
//
// Every write is recorded in the ladder's undo ring before it is made, one
// closed group per cell, per link and per row, so that the user can take a
// conversion back step by step in the ladder window. A state name with a
// negative or missing number ("S-1", "S") is never written: such a write
// does nothing and answers false.
//
// Row layouts (columns 0..9 contact cells, the output cell):
//   step row        0: step contact "Sn"; 1..9 lines; box "NOP"
//   transition row  1: open contact without operand (linked down column 1
//                   from the step row); 2..9 lines; SET / RST box or coil
//   parallel output output cell only, linked from the row above
//   junction row    0..k-1: step contacts of the joined states; k: open
//                   contact; k+1..9 lines; box "SET" of the next state
//   RET row         lines from column e (linked from the closing step row
//                   down column e); box "RET"
#pragma once

#include <QString>
#include <QStringList>

struct Editor;
struct SfcState;
struct typLadderRow;

// The output cell of a ladder row; an empty one outside the grid.
const typLadderRow& StepOcf(const Editor& ed, int row);
// True for "S" followed by a number 0 or above.
bool IsWritableStateName(const QString& name);
// The step row recorded for a state number; -1 when none (or no state
// number of the tables).
int StepRowOf(const SfcState& s, int n);

// ---- Grid writers ------------------------------------------------------------

bool PutStepContact(Editor& ed, int col, int row, const QString& name);
void PutOpenContact(Editor& ed, int col, int row);
// Lines from the first column to column 9.
void PutHLine(Editor& ed, int first, int row);
// Lines from the first column, then a "NOP" box in the output cell.
void PutNopRow(Editor& ed, int first, int row);
// A vertical link in the column (10: the output cells) from row `from`
// down to row `to`; nothing when `to` is not below `from`.
void PutVerticalLink(Editor& ed, int col, int from, int to);
bool PutSetOutput(Editor& ed, int row, const QString& name);
bool PutRstOutput(Editor& ed, int row, const QString& name);
bool PutOutCoil(Editor& ed, int row, const QString& name);
void PutRetOutput(Editor& ed, int row);
// The output becomes a "NOP" box without operand.
void ClearOutputToNop(Editor& ed, int row);

// ---- Rows ------------------------------------------------------------------

// Opens a row (with its undo record); the state-row table, the step end
// line and the conversion's placed rows move with the rows. False when the
// ladder is full (nothing changed; the ladder says so).
bool InsertLadderRow(Editor& ed, int row);
// Deletes a row (with its undo record); a state whose step row goes keeps
// the row above. A link that would hang from the row above into the next
// row is taken away, recorded like any other link.
void DeleteLadderRow(Editor& ed, int row);
// Deletes the network that starts at the row, its last row first.
void DeleteNetwork(Editor& ed, int row);

// ---- Ladder queries ------------------------------------------------------------

// Searches the network of the state row (intBlockFirstLine..intBlockLastLine
// are set to it) for an output with the target as operand, "RST" exactly
// when reset is set; the hit goes to intFoundLine.
bool FindTransitionRow(Editor& ed, int stateRow, const QString& target, bool reset);
// The first RET row from start on; the row after the last used row when
// there is none or start lies beyond the used rows.
int FindRetRow(const Editor& ed, int start);
// intSfcStateRow from the single-step rows of the ladder.
void RebuildStateRows(Editor& ed);
// The first junction row not yet placed whose output sets the target;
// with headTest it must also hold the step contact of the chart cell's
// head state. The row found is marked placed.
bool FindJunctionRow(Editor& ed, int col, int row, const QString& target, bool headTest, int& ladderRow);
// The states of the chart's junction line from (col, row) are not exactly
// the leading step contacts of the ladder row.
bool JunctionRowDiffers(const Editor& ed, int col, int row, int ladderRow);
// The head states of the simultaneous junction line from (col, row)
// rightwards, in line order.
QStringList SimJunctionHeads(const SfcState& s, int col, int row);
// A step contact of the row names the head state of a chart cell on a
// simultaneous junction line.
bool IsChartJunctionRow(const Editor& ed, int ladderRow);

// ---- Chart queries -----------------------------------------------------------

// What the cell above joins: 3 the left end of a junction line, 2 the
// middle or right end of a branch line, else 1.
int GetLinkAbove(const SfcState& s, int col, int row);
// The rightmost column of the branch that opens at (col, row).
int GetBranchRightCol(const SfcState& s, int col, int row);
// For a state in column 0: the chart rows of its sequence
// (intBlockTopRow..intBlockBottomRow) when it starts one.
void SetSequenceRange(SfcState& s, int row);
// A state cell with the name's number lies in the current sequence.
bool IsStateInSequence(const SfcState& s, const QString& name);
// For the simultaneous branch that the column reaches at (col, row): the
// ladder row at which the output of the leftmost branch goes, found from
// its neighbour's output in the state's network; -1 when none.
int FindSiblingTransitionRow(const Editor& ed, int stateRow, int col, int row);
