// The row output check: before the ladder is translated, the output cell of
// every row is tested on its own (the setting of a timer or counter coil,
// the instruction text of a function box, and whether an output writes a
// read-only special relay or register). The first failing row stops the
// check, its message has been shown and the cursor goes to its output cell.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// True when every row of the grid passes; false at the first row that fails
// (the cursor is moved to that row's output cell).
bool CheckAllRowOutputs(Editor& ed);
// True when the output cell of the row passes, false after the failure was
// shown.
bool CheckRowOutput(Editor& ed, int row);
// True (after showing "D : 0..<last D>") when a timer or counter setting
// names a special register D9000 and up.
bool CheckSpecialDSetting(Editor& ed, const QString& setting);
