// Construction of the chart from the step-ladder part of the program: each
// step contact that opens a state's network becomes a state cell, the SET,
// RST and OUT outputs of S devices in that network its transitions and
// targets; several targets become selective or simultaneous branches,
// targets already drawn become junctions or jumps, and plain ladder rows in
// front of the steps a ladder-block cell. It reads the ladder grid only.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// Rebuilds the whole chart of ed.sfc (the window redraws afterwards).
// Messages: 8581 when the program has rows but no step row (the chart
// stays), 8519 for a step part without RET, 8620/8619 when the chart's rows
// or columns run out, 8765 for a simultaneous junction across other lines.
void ConstructSFC(Editor& ed);

// Places the state name at (col, row) with everything that follows from
// it; width receives the chart columns its successors took. Recursive.
void ConstructSTL2(Editor& ed, const QString& strState, int col, int row, int& width);

// The blocks of the program: a block starts at a row after a RET (or row
// 0) and ends with a RET row; intStlBlockStart holds their first rows.
void FindStepLadderBlocks(Editor& ed);
// The next initial state to start a chain with ("" when the block is done).
QString FindInitialState(Editor& ed);
// Removes empty columns inside selective branches and sets the chart's
// used and working width.
void TidySfcChart(Editor& ed);

// The chart row equals the reference row, is not row 0, the column lies
// left of count, and every cell right of the column up to count is empty.
bool IsRowTailEmpty(const Editor& ed, int count, int row, int col, int refRow);
// The ladder row has a step contact with that text in any of its cells.
bool RowHasStepContact(const Editor& ed, const QString& name, int row);
