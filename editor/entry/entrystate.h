// Globals that the element entry dialogs share with the editing procedures
// that open them.
// The operand kind being entered, the special-device permission, the
// 32-bit flag and the instruction class live with the operand checks
// (ed.assembly: intCurOperandKind, blnAllowSpecialDev, blnOperand32,
// strFunClass); the current-component record with the device database
// (ed.devices). The element code being placed, fast entry and the open
// instruction list are the ladder view's (ed.view), and the "Using" box of
// the device comment table is the device database's (ed.devices).
#pragma once

#include <QString>
#include <cstdint>

struct EntryState {
  // 1-based operand slot of the application-instruction operand being
  // entered (keys the constant limit texts of the range panel).
  int16_t intCurOperandSlot = 1;
  // The current operand takes X, Y, M or S only as bit groups.
  bool blnKnOnly = false;
  // Compare contact dialog: the parameter (0 or 1) being composed.
  int16_t intCurParIndex = 0;
  // The instruction line that the instruction line dialog's Ref button
  // hands over to the full application-instruction dialog.
  QString strFunPreText;
};
