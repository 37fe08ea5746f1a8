#include "editor/instructions/helptopic.h"

#include "editor/core/editor.h"
#include "editor/core/plcmodel.h"
#include "editor/instructions/appcheck.h"

int16_t HelpContextOfInstruction(Editor& ed, const QString& text) {
  if (text.isEmpty()) return kGeneralHelpTopic;
  const QString mnemonic = text.section(u' ', 0, 0).toUpper();
  const int16_t fn = GetFunctionNumber(ed, mnemonic);
  if (fn < 0) return kGeneralHelpTopic;
  const int32_t model = ed.model.lngPlcType;
  if ((model == kModelKW && fn == 149) || (model == kModelKY1 && (fn == 57 || fn == 59)))
    return static_cast<int16_t>(2000 + fn);
  return static_cast<int16_t>(1000 + fn);
}
