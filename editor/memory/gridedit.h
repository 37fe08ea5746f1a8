// The in-place edit box of the memory editors' grids: a line edit laid over
// the grid's current cell with the cell's text selected.
#pragma once

class QLineEdit;
class QTableWidget;

// Lays the box over the grid's current cell (in the grid's viewport), puts
// the cell's text in it selected, shows it and gives it the focus. Nothing
// when the grid has no current cell.
void PlaceGridEditBox(QTableWidget* grid, QLineEdit* box);
