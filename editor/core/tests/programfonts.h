// Test helper: the interface fonts as the program's start chooses them, for
// tests that measure or picture windows as the program shows them. Without
// it a window asks for "MS Sans Serif" or "Courier New" with nobody having
// named their installed stand-ins, and gets whatever font the system
// matches to the name.
#pragma once

#include "editor/core/editor.h"
#include "editor/core/startup.h"
#include "editor/core/uifont.h"

// Chooses the interface, fixed-pitch and serif fonts among the installed
// ones and registers the stand-ins of the Windows font names, as the start
// does; false when a required font is missing.
inline bool UseProgramFonts(Editor& ed) {
  if (!CheckFonts(ed, ScreenFonts())) return false;
  RegisterFontSubstitutes();
  return true;
}
