// The chart's cell operations and the walks that follow the flow of the
// chart (heads above a cell, tails below it). Plain functions over the
// chart state; the window, the construction, the file, the monitor and the
// printout share them.
#pragma once

#include <QString>
#include <cstdint>

struct SfcState;

// Kind 0, no state, no transition, no connectors, not linked; LadderRow
// and the remembered old values stay.
void ClearSfcCell(SfcState& s, int col, int row);
// Every cell of the working area (intSfcHeight x intSfcWidth), then
// ForgetOldCells.
void ClearSfcChart(SfcState& s);
void ForgetOldCells(SfcState& s);
// Kind, SelConnector and SimConnector all 0 (a transition alone does not
// make a cell used).
bool IsEmptySfcCell(const SfcState& s, int col, int row);
// Kind 5 with a plain line through the transition place.
void MakeVerticalLine(SfcState& s, int col, int row);
// "S" and the number.
QString SfcStateName(int n);
// The number of a state name: the value of its second to fifth characters
// (-1 when they are no number).
int SfcStateNumber(const QString& name);

void ResetStateRows(SfcState& s);
void ClearStateUse(SfcState& s);
// 1 for every state in the used part of the chart, 2 for a number that only
// a jump or reset names.
void MarkStateUse(SfcState& s);

// The state whose flow reaches (col, row) from above; on true the
// arguments hold its cell.
bool GetHead(const SfcState& s, int& col, int& row);
// GetHead, and from a cell of the chart's first row (where GetHead finds
// nothing) the cell itself when it is a state, or the state that the branch
// or junction line of that row leaves from.
bool GetHeadOrSelf(const SfcState& s, int& col, int& row);
// "Sn" of that head; empty when there is none.
QString GetHeadName(const SfcState& s, int col, int row);
// The state, jump or reset target that the flow reaches going down from
// (col, row); with ref the arguments receive the cell where the walk ended;
// with old a renumbered cell answers its old number.
QString GetTailName(const SfcState& s, int& col, int& row, bool ref, bool old);

// Puts the cell cursor on band 1 of (col, row) and brings the cell into
// the visible part (the window follows the view variables at its redraw).
void ShowSfcCell(SfcState& s, int col, int row);
