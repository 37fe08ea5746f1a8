// The checks and the OK of the element entry dialogs, without windows: the
// operand checks of the contact, coil and output dialogs, the output
// dialog's live check, the compare contact's check line and cell writing,
// and what each OK writes (undo, cell, comment record, cursor, modified
// flag). The dialogs call these with the texts of their boxes.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/core/ladder.h"

struct Editor;

// The nickname, wiring and comment boxes of a dialog.
struct CompDetails {
  QString nickname;
  QString wiring;
  QString comment;
};

// The cursor cell's absolute row and column; false when it lies outside the
// grid.
bool EntryCursorCell(const Editor& ed, int& column, int& row);

// True when the device's stored record differs from the boxes (the record
// is read into the current-component record).
bool CompDetailChanged(Editor& ed, const QString& text, const CompDetails& d);

// --- Contact dialog ---------------------------------------------------------

// The contact operand check (text trimmed and upper-cased); shows its
// message and returns false on refusal.
bool CheckContactOperand(Editor& ed, const QString& text);
// OK after the number was found (text not empty): checks, undo, the cell
// (the element code intEntryElementCode and the device), comment record,
// cursor, modified flag. True when written.
bool ContactEntryCommit(Editor& ed, const QString& text, const CompDetails& d);

// --- Coil dialog ------------------------------------------------------------

// The second text and operand kind of coil kinds 0..3 (SET, RST, PLS, PLF).
QString CoilKindText(int coilKind);
int16_t CoilKindOperandKind(int coilKind);
// The coil kind of a second text; -1 for none of the four.
int CoilKindOf(const QString& secondText);
// Checks the operand for the chosen coil kind (message on refusal).
bool CheckCoilOperand(Editor& ed, const QString& operand, int coilKind);
// OK with the operand found: checks, undo (from the saved row), operand,
// comment record, release of the old device, cursor, modified flag.
bool CoilEntryCommit(Editor& ed, const QString& operand, int coilKind, const CompDetails& d,
                     const typLadderRow& savedRow);

// --- Output dialog ----------------------------------------------------------

struct OutputCheck {
  bool changed = false;   // false: tooltip and colour stay
  bool red = false;
  QString message;        // the new tooltip
  bool keepTooltip = false;  // colour only; the tooltip stays
};
// The live check of the number box's text.
OutputCheck CheckOutputText(Editor& ed, const QString& text);
// OK steps 6..13 for the box text (device found, box not red).
bool OutputEntryCommit(Editor& ed, const QString& boxText, const CompDetails& d, const QString& loadedText);

// --- Compare contact dialog ------------------------------------------------

// One of the twelve operators.
bool IsCompareOperator(const QString& text);
// The one-line box: exactly three words after collapsing blanks.
bool SplitCompareLine(const QString& line, QString& op, QString& operand1, QString& operand2);
// OK: the checks, room or overwrite undo, the cells. True when written.
bool CompareContactCommit(Editor& ed, const QString& op, const QString& operand1, const QString& operand2,
                          bool newCompare);
