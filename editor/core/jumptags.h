// Jump tags: a network whose rung is longer than one row continues on
// further rows, cut into segments of equal height stacked one below the
// other. Every row of a segment that continues carries a tag ("J", or "j"
// when its column 9 is empty) in its output cell, and the row at the same
// place in the next segment carries the same letter and number in its
// column-0 contact cell. These are the queries over that geometry that the
// translation and the other readers of the grid use.
#pragma once

#include <cstdint>

struct Editor;

// True when the contact cell (row, column) holds a jump tag "J" or "j".
bool IsJumpTagCell(const Editor& ed, int row, int column);
// True when the output cell of the row holds a jump tag "J" or "j".
bool IsJumpTagRow(const Editor& ed, int row);

// The rows joined to row by vertical lines in columns column+1..9 or at the
// output cell: the top row (walking up while the row has such an up-link)
// and the bottom row (walking down while it has such a down-link). Links in
// column itself are not looked at.
int16_t BranchBlockTop(const Editor& ed, int column, int row);
int16_t BranchBlockBottom(const Editor& ed, int column, int row);

// The first row of the wrapped network that holds row; for a row of no
// wrapped network the top of its branch block.
int16_t WrappedNetworkStart(const Editor& ed, int column, int row);
// The last row of the first segment of the wrapped network that holds row;
// for a row of no wrapped network the bottom of its branch block. A tag
// without any continuation below shows "Error! Not found the Jump Tag!"
// and gives row.
int16_t WrappedNetworkEnd(const Editor& ed, int column, int row);
