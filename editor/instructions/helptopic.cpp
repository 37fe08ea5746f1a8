#include "editor/instructions/helptopic.h"

#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/funtable.h"

int16_t HelpContextOfInstruction(Editor& ed, const QString& text) {
  if (text.isEmpty()) return kGeneralHelpTopic;
  const QString mnemonic = text.section(u' ', 0, 0).toUpper();
  const int16_t fn = GetFunctionNumber(ed, mnemonic);
  if (fn < 0) return kGeneralHelpTopic;
  return HelpContextOfFunction(ed.model.lngPlcType, fn);
}

int16_t HelpContextOfFunction(int32_t model, int16_t fn) {
  // MBUS on KW and the pulse outputs PLSY and PLSR on KY1 have pages of
  // their own.
  if ((model == kModelKW && fn == FunctionNumber("MBUS")) ||
      (model == kModelKY1 && (fn == FunctionNumber("PLSY") || fn == FunctionNumber("PLSR"))))
    return static_cast<int16_t>(2000 + fn);
  return static_cast<int16_t>(1000 + fn);
}
