// The row output check: before the ladder is translated, the output cell of
// every row is tested on its own (the setting of a timer or counter coil,
// the instruction text of a function box, and whether an output writes a
// read-only special relay or register). The first failing row stops the
// check, its message has been shown and the cursor goes to its output cell.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// -1 when every row of the grid passes; 0 at the first row that fails (the
// cursor is moved to that row's output cell).
int16_t CheckAllRowOutputs(Editor& ed);
// -1 when the output cell of the row passes, 0 after the failure was shown.
int16_t CheckRowOutput(Editor& ed, int row);
// -1 (after showing "D : 0..<last D>") when a timer or counter setting names
// a special register D9000 and up; 0 otherwise.
int16_t CheckSpecialDSetting(Editor& ed, const QString& setting);
