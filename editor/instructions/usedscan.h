// The used-device scan: walks the ladder grid once (all contact cells, then
// all output cells) and marks every device the program uses in the device
// database: the records' used flags, and the word-level marks of D
// registers, special registers, T and C (16-bit, 32-bit pair, floating
// point). Application instructions are marked token by token and by their
// operand lists with spans, which also brings in the special relays and
// registers they use without naming them. Runs only when the program
// changed since the last scan (blnRebuildUsedComps).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct Editor;

// Operand kinds of floating point (OperandFloatKind).
constexpr int16_t kFloatPlain = 0;
constexpr int16_t kFloatIeee = 5;     // IEEE single precision over two words
constexpr int16_t kFloatDecimal = 6;  // mantissa word and power-of-ten exponent word

void RebuildUsedComps(Editor& ed);
void MarkOutputCellUsed(Editor& ed, int row);
// Marks the operand tokens of the row's application instruction.
void Set_blnUsing_Comp_Function(Editor& ed, int row);
// Marks by the source list, then by the destination list.
void MarkInstructionOperandLists(Editor& ed, const QString& text);
// Marks the operands and implied devices of one list (tokens: element 0 the
// mnemonic, 1..n the operands).
void MarkOperandList(Editor& ed, const QStringList& tokens, const QString& list, bool fun32, int fn);
// The word-level marks of one operand over count devices.
void MarkOperandUsed(Editor& ed, bool fun32, const QString& text, int count, int16_t kind);
// The index register V or Z and the special register that holds it.
void MarkIndexRegisterUsed(Editor& ed, const QString& text);
// The X inputs of a high-speed counter C235..C255.
void MarkHighSpeedCounterInputs(Editor& ed, const QString& text);
// The two operands of a compare contact ("operator operand1 operand2").
void MarkCompareOperands(Editor& ed, const QString& text, bool fun32);
// The input X0..X5 of an input-interrupt label I000..I501.
void MarkInterruptInput(Editor& ed, const QString& text);
int16_t OperandFloatKind(int fn, int p);
// True for operand 3 of a mnemonic beginning with "MUL" (its product is a
// 32-bit pair).
bool IsMulProductOperand(const QStringList& tokens, int i);
