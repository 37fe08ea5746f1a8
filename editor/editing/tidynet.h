// Tidy Net: compacts the network under the cursor (elements and vertical
// lines pushed left over plain lines and empty cells) and cuts a wrapped
// network again into as few segments as its elements need, with fresh
// jump-tag pairs; rows no longer needed are deleted. One undo group.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "editor/core/ladder.h"

struct Editor;

// The work storage of one run: the network's rungs side by side.
struct TidyWork {
  int16_t height = 0;   // h, rows of the network
  int16_t columns = 0;  // columns of the matrix
  int16_t W = 10;       // matrix column of the output cells
  std::vector<std::vector<typLadderCell>> matrix;  // [row][column]
  std::vector<QString> secondTexts;                // per row
  typLadderCell& At(int row, int col) { return matrix[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
  const typLadderCell& At(int row, int col) const { return matrix[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
};

// Tidies the network that holds (column, row); false when nothing changed
// (already tidy, or refused with a message).
bool TidyNet(Editor& ed, int16_t column, int16_t row);
// The menu command: mark extents set to the cursor's branch block, TidyNet
// at the cursor, redraw.
void TidyNetAtCursor(Editor& ed);

// Copies one segment from grid rows first..end-1 into the matrix (columns
// from c0, grid columns from g0) and, while it continues, the following
// segments; end becomes the row after the network. False when the chain is
// broken or the matrix is too small.
bool GatherWrappedRows(Editor& ed, TidyWork& work, int16_t first, int16_t& end, int16_t c0, int16_t g0);
// Packs the matrix; true when anything moved. firstMarkCol is the first
// column of pass A (the mark's first column).
bool PackNetworkCells(TidyWork& work, int16_t c0, int16_t r0, int16_t c1, int16_t r1, int16_t firstMarkCol = 0);
// The new output column; moves the output cells (and the vertical links
// between them) there.
int16_t TidyOutputColumn(TidyWork& work, int16_t r0, int16_t r1);
// The output column that the rightmost element needs.
int16_t LastElementWidth(const TidyWork& work, int16_t r0, int16_t r1);
// Writes the matrix back into the grid from row S as segments of the
// network's height with new jump tags.
void WriteBackWrappedRows(Editor& ed, const TidyWork& work, int16_t S, int16_t E1);
