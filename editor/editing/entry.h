// Element entry at the cursor: contacts, lines and inverters in the contact
// area, outputs and function boxes in the output cell, vertical branch
// lines, a row filled with lines up to the output and compare contacts.
// Each entry checks whether it may happen, then places the bare element
// (quick mode) or opens its entry dialog through ed.roles.entryDialogs, records its undo
// group and moves the cursor on. Element codes are ANSI letter values.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "editor/core/ladder.h"

struct Editor;

// A contact ("A", "B", "P", "F", "S") at the cursor.
void EnterContact(Editor& ed, int16_t code);
// The quick-mode half of EnterContact: the bare element, "A" undo group.
void PlaceContactQuick(Editor& ed, int16_t code);
// The dialog half of EnterContact: room, the contact dialog, the code.
void EnterContactDialog(Editor& ed, int16_t code);
// A horizontal line ("H") or an inverter ("I") at the cursor.
void EnterLineOrInv(Editor& ed, int16_t code);
// An output at the cursor row: "O", "T", "C", "S" (SET), "R" (RST),
// "U" (PLS), "D" (PLF), "F" (application instruction).
void EnterOutput(Editor& ed, int16_t code);
// The quick-mode half of EnterOutput.
void PlaceOutputQuick(Editor& ed, int16_t code);
// The dialog half of EnterOutput; true when the dialog was confirmed.
bool EnterOutputDialog(Editor& ed, int16_t code);

// What a line fill in front of an output entry changes, kept so that a
// cancelled entry can take the fill back: the row's contact codes, the undo
// position, the ladder length, the contact cursor and the document flags.
struct LineFillState {
  int16_t row = -1;
  std::array<int16_t, kLadderColumns> codes{};
  int32_t undoPos = 0;
  int16_t ladderLength = 0;
  int16_t cursorCell = 0;
  bool modified = false, parsingOk = false, rebuildUsed = false, tabsDirty = false;
};
LineFillState KeepLineFillState(const Editor& ed);
// Puts the row, the undo ring (the fill's group and its redo go), the
// length, the flags and the contact cursor back as they were kept.
void TakeBackLineFill(Editor& ed, const LineFillState& before);
// Adds ("Add") or deletes ("Del") the vertical line below the cursor cell
// and moves the cursor down a row.
void EditBranch(Editor& ed, const QString& op);
// Shift+Up / Shift+Down: a vertical line to the row above / below the
// cursor cell (recorded as a "V" undo group).
void BranchUp(Editor& ed);
void BranchDown(Editor& ed);
// A compare contact at the cursor through its dialog.
void EnterCompareContact(Editor& ed);
// After an element was written at the cursor: the ladder is drawn again,
// the cursor moves on past the entered cell and the project counts as
// modified.
void FinishCellEntry(Editor& ed);
// Fills the rest of the cursor row with lines up to the output cell; the
// cursor ends on the output cell.
void FillRowWithLines(Editor& ed, bool withUndo);
// Deletes the 3- or 5-cell compare contact whose head is at (column, row)
// as a block mark ("d" undo group).
void DeleteCompareContact(Editor& ed, int16_t column, int16_t row);
// True when the text's first character (upper-cased) is "T" or "C".
bool IsTimerOrCounter(const QString& text);
// "Contact" with the cursor on an output cell: message 4090 and false.
bool CheckEntryArea(Editor& ed, const QString& area);
// Inputs of the cursor row: elements other than "H", up-links of contact
// cells and the output cell's up-link.
int16_t CountInputsInRow(Editor& ed);

// The entry keys of the ladder view's key table (virtual-key code; shift
// state 1 Shift, 2 Ctrl, 4 Alt): A, B, H, I, V, O, T, C, S, R, U, D, F, E,
// Enter, Backspace, Insert and "=" without modifier; Shift+S, U, D, V, Up
// and Down. Keys refused while the view shows monitor results are dropped.
// True when the key is one of them (or the ladder is being translated).
bool EditingKeyDown(Editor& ed, int16_t keyCode, int16_t shift);
