// What the entry dialogs ask of the subsystems built above them, wired in
// ed.roles (editor/core/rolewiring.h); a null pointer means that nothing
// answers yet.
#pragma once

// The full application-instruction dialog (mnemonic and operands one by
// one), shown modally; it starts from strFunPreText (ed.entry) when the
// instruction line dialog hands its line over. True when the user confirmed
// it (its OK wrote the cell).
class FunctionDialog {
 public:
  virtual ~FunctionDialog() = default;
  virtual bool RunFunctionDialog() = 0;
};
