// The main window's toolbar: 49 buttons by index, each with its key, its
// tooltip text, the menu command it stands for and its picture, and the two
// faces the toolbar shows (edit mode and monitor mode).
#pragma once

#include <array>
#include <cstdint>

#include "editor/core/toolpicture.h"

inline constexpr int kToolbarButtons = 49;

// The buttons that the code names by index.
enum ToolButtonIndex : int {
  kToolEditFirst = 8,            // the editing buttons run from here ...
  kToolUndo = 11,
  kToolRedo = 12,
  kToolCompareContact = 20,
  kToolSeparatorCoils = 29,      // the separator before SET
  kToolSeparatorFunction = 34,   // the separator before Function
  kToolEditLast = 39,            // ... to here
  kToolDownload = 40,
  kToolMonitorStart = 44,
  kToolMonitorStop = 45,
  kToolDisableAll = 46,
  kToolEnableAll = 47,
  kToolSimpHmi = 48,
  kToolXYChart = 49,
};


struct ToolButton {
  int index;           // 1..49
  const char* key;     // "" for a separator
  int tooltipText;     // text number; 0 for a separator
  const char* action;  // the menu item whose command runs (or "Undo"/"Redo"); ""
  ToolPicture picture;
};

// Button 1..49; nullptr outside.
const ToolButton* ToolButtonAt(int index);
// The first button whose key equals the key exactly (with case); nullptr
// when none does.
const ToolButton* ToolButtonOfKey(const char* key);
inline bool IsToolSeparator(const ToolButton& b) { return b.key[0] == '\0'; }

// Visibility of buttons 1..49 (index 0 unused).
using ToolbarVisibility = std::array<bool, kToolbarButtons + 1>;

// Applies a face to the current visibility: monitor mode hides 8..40 and 44
// and shows 45..47; edit mode shows 8..39, then 20 only with compare
// contacts, hides the separators 29 and 34, shows 40 and 44 and hides
// 45..47. Buttons 1..7, 41..43, 48 and 49 keep their state.
void ApplyToolbarFace(ToolbarVisibility& visible, bool monitor, bool compareContact);

// True when x lies strictly between a button's left edge and its left edge
// plus its width (the test that refreshes the Undo and Redo tooltips).
inline bool PointerOverButton(int x, int left, int width) { return x > left && x < left + width; }
