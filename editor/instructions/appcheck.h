// The application-instruction line check: before a function box is
// assembled its text is checked here (mnemonic on the current model, the
// instruction's own operand limits, index-register rules, the 16/32-bit
// counter boundary and the device ranges of every operand it reads or
// writes). The first problem is shown in one message box and the answer is
// false. Also the operand span computation that the used-device scan and
// the cross reference share, and the per-instruction operand limits.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct Editor;

// Results of the line checks that outlive one call.
struct LineCheckState {
  int16_t intBasicNo = -1;            // basic index found by GetBasicMnemonicIndex, -1 none
  bool blnUsesModulesOver8 = false;   // FROM/TO on KY2 addressed a module above 8
  int16_t intScanResult = 0;          // used-device scan: -1 when it met a broken instruction
};

// The token array of a checked text: upper-cased, blanks collapsed, split at
// each blank; element 0 the mnemonic, 1..n the operands.
QStringList CheckTokens(const QString& text);

// True when the line passes or is no application instruction; false after
// one message box.
bool CheckAppInstruction(Editor& ed, const QString& text);

// Function number 0..255 of an application mnemonic in any of its forms, or
// -1 (then 1 is added to intAsmError and strAsmError is text 6224). Sets
// intFunNo, strFunClass and blnFun32 as the assembler's look-up does.
int16_t GetFunctionNumber(Editor& ed, const QString& mnemonic);
// Index 0..28 of the basic mnemonic (exact comparison), or -1; also left in
// intBasicNo.
int16_t GetBasicMnemonicIndex(Editor& ed, const QString& mnemonic);
// The read and written operand lists of a function number; "" outside 0..255.
QString GetSourceOperandList(const Editor& ed, int fn);
QString GetDestOperandList(const Editor& ed, int fn);

// Checks every operand that the list names; false after a message box.
bool CheckOperandList(Editor& ed, const QStringList& tokens, const QString& list, bool source, bool fun32);
// Number of consecutive devices operand p covers for the span code of its
// operand list (OperandSpanCode, operandkinds.h).
int16_t GetOperandSpan(Editor& ed, const QStringList& tokens, int p, int16_t code, bool source, bool fun32);
// 2 for a 16-bit word register in a 32-bit instruction, else 1 (destinations
// of CMP, ZCP, DECMP and DEZCP stay 1).
int16_t WordWidthFactor(const Editor& ed, const QString& operand, bool source, bool fun32);

// --- Operand limits per instruction ---

// True when the line meets its instruction's rule or it has none; false
// after setting intAsmError 9, the rule's text in strAsmError, and showing it.
bool CheckOperandLimits(Editor& ed, int fn, const QStringList& tokens, bool fun32);
// True when the four register blocks of TPID do not overlap; else false with
// the overlap text in strAsmError.
bool CheckTpidOverlap(Editor& ed, const QStringList& tokens);
// Model-dependent limits.
int32_t MaxPulseFrequency(const Editor& ed, int16_t y);
bool IsPulseOutputY(const Editor& ed, const QString& operand, double value);
