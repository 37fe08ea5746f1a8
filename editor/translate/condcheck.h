// Whether an instruction may stand in a row's output cell with the row's
// contact cells as they are: structure instructions and pointer labels
// hang on the bus bar by lines only, every other instruction needs a
// condition contact in front of it.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// True when the mnemonic (upper case; a label as letter and number, "P10")
// may stand in the output cell of the row; false after the message (text
// 4080 or 4081). A row outside the grid counts as one without lines.
bool CheckConditionContact(Editor& ed, int16_t row, const QString& mnemonic);
// IsPointerLabel (a "P" or "I" followed by a digit or "-") is the
// instruction set's (editor/instructions/tokentests.h).
