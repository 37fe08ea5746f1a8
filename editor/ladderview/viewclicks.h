// Clicks and double clicks on the cells of the ladder window. Every control
// of a contact cell (picture, link picture, number label, the two comment
// lines) leads to the contact handlers with the screen cell index
// (screen row x 10 + column); every control of an output cell leads to the
// output handlers with the screen row. The window's mouse code hit-tests a
// pointer position and calls these.
#pragma once

#include <cstdint>

#include "editor/editing/roles.h"

struct Editor;

// A click on a contact cell: a jump tag in column 0 sends the click to
// column 1, then ClickContactCell.
void ContactCell_Click(Editor& ed, int16_t index);
// Moves the cursor to the contact cell (while the view shows monitor
// results only the frame cursor); a row below the ladder lengthens it.
void ClickContactCell(Editor& ed, int16_t index);
// A click on an output cell (every control but the output picture): moves
// the cursor there; never lengthens the ladder.
void imgConnectType_OCF_Click(Editor& ed, int16_t row);
// A click on the output picture: only places the cursor on the output cell.
void imgCompType_OCF_Click(Editor& ed, int16_t row);

// A double click on a contact cell: opens the entry dialog of the element
// (or, while monitoring, the force or register dialog beside the cell).
void ContactCell_DblClick(Editor& ed, int16_t index);
// A double click on an output cell (every control but the output picture).
void OutputCell_DblClick(Editor& ed, int16_t row);

// The monitor value labels beside an output cell (lblOutTC_CV, one line per
// value) and of a setting register (lblD_CV), by screen row. A left press
// frames the pressed line (y in twips, 180 a line); a right press on the
// values opens the Num System menu. A double click opens the force dialog
// of a bit device or the set-value dialog of a register; bit groups and
// indexed operands are refused with "Not support!", read-only special
// devices with their message.
void lblOutTC_CV_MouseDown(Editor& ed, int16_t index, int16_t button, int32_t y);
void lblD_CV_MouseDown(Editor& ed, int16_t index, int16_t button, int32_t y);
void lblOutTC_CV_DblClick(Editor& ed, int16_t index);
void lblD_CV_DblClick(Editor& ed, int16_t index);

// The double-click rules as the editing asks for them (CellDoubleClicks):
// the E key and fast entry open the entry dialog of the element under the
// cursor through here. The main window wires one as
// ed.roles.cellDoubleClicks.
class LadderCellDoubleClicks final : public CellDoubleClicks {
 public:
  explicit LadderCellDoubleClicks(Editor& ed) : ed_(ed) {}
  void OpenContactEntry(int16_t index) override { ContactCell_DblClick(ed_, index); }
  void OpenOutputEntry(int16_t row) override { OutputCell_DblClick(ed_, row); }

 private:
  Editor& ed_;
};
