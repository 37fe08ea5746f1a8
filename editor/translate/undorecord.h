// One record of the editing's undo ring. The network table follows an edit
// by the record that describes it, so the record's layout lives here, below
// the editing that writes the ring (editor/editing/editstate.h).
#pragma once

#include <QString>
#include <cstdint>

// One record of the undo ring: six integers and six texts.
struct typUndoRecord {
  int16_t intGroup = -1;  // group number 0..1000; -1 an empty slot
  int16_t intRow = 0;     // row of the recorded cell, or first row of the edit
  int16_t intCol = 0;     // column 0..9, 10 the output cell (other uses per kind)
  int16_t intKind = 0;    // saved element code (or a count, a row, a flag)
  int16_t intDown = 0;    // saved down-link, or last column of a rectangle
  int16_t intUp = 0;      // saved up-link, or last row of a rectangle
  QString strCode;        // "@" + letter on a group's first and last record
  QString strText;        // saved component or operand text
  QString strText2;       // saved second text of an output cell
  QString strNick;        // saved nickname
  QString strCount;       // decimal count of the group's records/rows/cells
  QString strWire;        // saved wiring text
};
