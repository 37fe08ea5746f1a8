// The key codes and shift states that the editor's key procedures compare:
// the platform's virtual-key codes (a letter or digit key is its capital
// letter or digit) and the bits of the shift state that comes with a key.
#pragma once

#include <cstdint>

enum KeyCode : int16_t {
  kKeyBack = 8,
  kKeyReturn = 13,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyInsert = 45,
  kKeyDelete = 46,
  kKeyEqual = 187,  // the "=" key
};

// Shift state: a sum of these bits; 0 when no modifier is held.
enum KeyShiftBits : int16_t {
  kShiftMask = 1,
  kCtrlMask = 2,
  kAltMask = 4,
};
