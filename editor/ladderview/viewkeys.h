// The key dispatcher of the ladder window: every key pressed in the window
// arrives here with its virtual-key code and shift state (1 Shift, 2 Ctrl,
// 4 Alt) and runs the cursor, entry, mark or row command of its key.
#pragma once

#include <cstdint>

struct Editor;

void Form_KeyDown(Editor& ed, int16_t keyCode, int16_t shift);
