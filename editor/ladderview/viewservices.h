// The ladder view's answers to the translation's questions (TranslateView,
// editor/translate/roles.h): a scroll of one pane, a cursor placed on a
// screen cell and the step labels rewritten. The main window wires one
// LadderViewServices as ed.roles.ladderView; tests call the same object.
#pragma once

#include <cstdint>

#include "editor/translate/roles.h"
#include "editor/translate/translate.h"

struct Editor;

// Sets the value of VScroll1 (pane 1 or 0) or VScroll2 (pane 2); the pane
// scrolls and redraws.
void SetLadderVScroll(Editor& ed, int16_t pane, int16_t value);
// Redraws the old cursor cell normally and draws the cursor on a cell of a
// screen row (column 0..9 a contact cell, 10 the output cell).
void PlaceLadderCursor(Editor& ed, int16_t column, int16_t screenRow);

// The panes and scroll bars of the ladder view's state; false while the
// ladder window is not loaded.
bool GetLadderViewport(const Editor& ed, LadderViewport& view);

// TranslateView on the ladder view's state; each call does nothing while the
// ladder window is not loaded.
class LadderViewServices final : public TranslateView {
 public:
  explicit LadderViewServices(Editor& ed) : ed_(ed) {}
  bool GetLadderViewport(LadderViewport& view) override;
  void SetLadderVScroll(int16_t pane, int16_t value) override;
  void PlaceLadderCursor(int16_t column, int16_t screenRow) override;
  void ShowStepLabels(int16_t firstScreenRow) override;

 private:
  Editor& ed_;
};
