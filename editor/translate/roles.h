// What the translation asks of the subsystems built above it, one small
// role each, wired in ed.roles (editor/core/rolewiring.h); a null pointer
// means that nothing answers yet.
#pragma once

#include <cstdint>

struct LadderViewport;

// The ladder view as an error location and a finished run need it: a pane
// scrolled, the cursor placed, the step labels rewritten. Implemented once
// by the ladder view (LadderViewServices, editor/ladderview/viewservices.h);
// each call does nothing while the ladder window is not loaded.
class TranslateView {
 public:
  virtual ~TranslateView() = default;
  // Where the view stands (its panes and scroll bars); false while the
  // ladder window is not loaded.
  virtual bool GetLadderViewport(LadderViewport& view) = 0;
  // Sets the value of VScroll1 (pane 1 or 0) or VScroll2 (pane 2); the pane
  // scrolls and redraws.
  virtual void SetLadderVScroll(int16_t pane, int16_t value) = 0;
  // Redraws the old cursor cell normally, then puts the cursor on the cell
  // (column 0..9 a contact cell, 10 the output cell) of the screen row.
  virtual void PlaceLadderCursor(int16_t column, int16_t screenRow) = 0;
  // Rewrites the step labels of the visible rows from the network table.
  virtual void ShowStepLabels(int16_t firstScreenRow) = 0;
};

// The editing state a translation (and a file load) starts afresh.
// Implemented by EditingAnswers (editor/editing/editinganswers.h), which the
// main window owns.
class EditingResets {
 public:
  virtual ~EditingResets() = default;
  // No changed row in the step-text history; partial translation off.
  virtual void ResetStepTextHistory() = 0;
  // Removes the mark colour and the line or block mark.
  virtual void ClearMark() = 0;
};
