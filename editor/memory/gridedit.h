// The in-place edit box of the memory editors' grids: a line edit laid over
// the grid's current cell with the cell's text selected.
#pragma once

class QLineEdit;
class QString;
class QTableWidget;

// Lays the box over the grid's current cell (in the grid's viewport), puts
// the cell's text in it selected, shows it and gives it the focus. Nothing
// when the grid has no current cell.
void PlaceGridEditBox(QTableWidget* grid, QLineEdit* box);

// The question of the memory editors before changes are dropped: nothing
// asked while modified is clear; otherwise text 8558 with OK and Cancel,
// titled with the window's caption. OK clears modified and gives true.
bool ConfirmGiveUpModified(bool& modified, const QString& title);
