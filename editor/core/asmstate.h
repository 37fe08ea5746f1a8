// The assembly globals that the operand checks share with the assembler and
// the line checks: the error pair, the value of the operand read last and
// the context the caller sets before a check (special devices allowed,
// 32-bit operand, class of the instruction, current operand kind).
#pragma once

#include <QString>
#include <cstdint>

struct AssemblyState {
  int16_t intAsmError = 0;   // result code of the last check or assembly
  QString strAsmError;       // its message
  int64_t curOperandValue = 0;  // value of the operand evaluated last
  int16_t blnAllowSpecialDev = 0;  // M9000.. and D9000.. are allowed
  int16_t blnOperand32 = 0;        // the operand belongs to a 32-bit instruction
  QString strFunClass;             // class of the current instruction ("BI", "WFUN" ...)
  int16_t intCurOperandKind = 0;   // operand kind being entered (index into udtOperandTypes)
};
