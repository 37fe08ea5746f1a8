// The assembly globals that the operand checks share with the assembler and
// the line checks: the error pair, the value of the operand read last and
// the context the caller sets before a check (special devices allowed,
// 32-bit operand, class of the instruction, current operand kind).
#pragma once

#include <QString>
#include <cstdint>

// The operand kinds of the ladder elements' own dialogs (kinds of the
// operand-kind table, like those of the application instructions' operands).
enum ElementOperandKind : int16_t {
  kOpKindWordSource = 1,   // any word source: a compare contact's operands
  kOpKindStep = 64,        // a step contact: S
  kOpKindContact = 65,     // a contact: X Y M S T C
  kOpKindOutput = 66,      // an output coil: Y M S T C
  kOpKindSet = 67,         // SET: Y M S
  kOpKindReset = 68,       // RST: Y M S T C D V Z
  kOpKindPulse = 69,       // PLS, PLF: Y M
  kOpKindFunction = 70,    // a function box's first operand: any device or constant
};

struct AssemblyState {
  int16_t intAsmError = 0;   // result code of the last check or assembly
  QString strAsmError;       // its message
  int64_t curOperandValue = 0;  // value of the operand evaluated last
  bool blnAllowSpecialDev = false;  // M9000.. and D9000.. are allowed
  bool blnOperand32 = false;       // the operand belongs to a 32-bit instruction
  QString strFunClass;             // class of the current instruction ("BI", "WFUN" ...)
  int16_t intCurOperandKind = 0;   // operand kind being entered (index into udtOperandTypes)
};
