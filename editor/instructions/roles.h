// What the instruction set asks of the subsystems built above it, one small
// role each, wired in ed.roles (editor/core/rolewiring.h); a null pointer
// means that nothing answers yet.
#pragma once

#include <QString>
#include <cstdint>

// The compare contacts of the ladder grid, as the used-device scan needs
// them. Implemented by EditingAnswers (editor/editing/editinganswers.h) on
// the grid helpers of editor/core/comparecontact.h.
class CompareContacts {
 public:
  virtual ~CompareContacts() = default;
  // True when the contact cell belongs to a compare contact (code 134 the
  // head, 183..186 its following cells); headColumn then gives the head.
  virtual bool CompareContactHead(int16_t column, int16_t row, int16_t& headColumn) = 0;
  // The compare contact whose head is at (headColumn, row) is the 32-bit form.
  virtual bool IsCompareContact32(int16_t headColumn, int16_t row) = 0;
  // "operator operand1 operand2" of the compare contact at the head.
  virtual QString CompareContactText(int16_t headColumn, int16_t row) = 0;
};

// The ladder editor's cursor, which a row check puts on the cell it
// rejects. Implemented by TranslationAnswers (the translation's
// GotoLadderCell), which the main window owns.
class LadderCellJump {
 public:
  virtual ~LadderCellJump() = default;
  // Scrolls the ladder editor to the row and puts the cursor on the cell
  // (column 0..9 a contact cell, 10 the output cell); nothing when either is
  // negative.
  virtual void GotoLadderCell(int16_t column, int16_t row) = 0;
};

// The link's control characters, which the table build sets between the
// operand kinds and the operand lists. Implemented by CommAnswers (the
// link's InitCommChars), which the main window owns.
class LinkCharacters {
 public:
  virtual ~LinkCharacters() = default;
  // Sets STX, ETX, ACK and NAK and marks the link ready to report failed
  // transactions.
  virtual void InitCommChars() = 0;
};
