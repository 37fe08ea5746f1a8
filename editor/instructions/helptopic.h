// The help topic of an instruction: one topic per application instruction
// and a general topic for everything else.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

constexpr int16_t kGeneralHelpTopic = 906;

// The help topic number of an instruction text (a whole function-box text
// with its operands, or a mnemonic): 1000 + the function number, 2000 + it
// for the model-specific pages (MBUS on KW, PLSY and PLSR on KY1), 906 for
// basic instructions and texts that name no application instruction of the
// current model.
int16_t HelpContextOfInstruction(Editor& ed, const QString& text);
// The topic number of a function number on a model (lngPlcType), by the
// same rule.
int16_t HelpContextOfFunction(int32_t model, int16_t fn);
