// Compare contacts in the ladder grid. A compare contact takes three
// adjacent contact cells in its 16-bit form and five in its 32-bit form: a
// head cell (code 134) holding the operator ("=", ">", "<", "<>", ">=", "<=",
// or the same with a leading "D" for the 32-bit form) and continuation cells
// 183.. whose code tells how far right of the head they stand:
//   183 operand 1, 184 operand 2 (16-bit) or " " (32-bit),
//   185 operand 2 (32-bit), 186 " " (32-bit).
// These queries recognise a compare contact from any of its cells and build
// its instruction-list, translation and print texts.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// True when the contact cell belongs to a compare contact; headColumn then
// holds the head's column. False for a negative or too large row, a column
// outside 0..9, or any other code.
bool CompareContactHead(const Editor& ed, int column, int row, int16_t& headColumn);
// True for the continuation codes 183..186.
bool IsCompareContinuation(const Editor& ed, int column, int row);
// True when the cell is a head (134) whose operator begins with "D".
bool IsCompareContact32(const Editor& ed, int column, int row);

// The translation mnemonic: prefix "LD", "AND" or "OR" joined to the
// operator text, a leading "D" of the operator moving in front:
// ("AND", "D>= D0 K1") -> "DAND>= D0 K1", ("OR", "= D0 K1") -> "OR= D0 K1".
QString CompareMnemonic(const QString& prefix, const QString& compareText);
// "operator operand1 operand2" of the contact whose head is at the column.
QString CompareContactText(const Editor& ed, int headColumn, int row);
// The instruction line of a head cell ("LD>= D0 K10", "DLD<> D10 K100000");
// empty for any other cell.
QString CompareContactIL(const Editor& ed, int column, int row);
// The fixed-width text the view and the printout show in the head label.
QString CompareContactPrintText(const Editor& ed, int headColumn, int row, bool is32);
