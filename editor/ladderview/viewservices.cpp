/*
 * Scrolls a ladder pane, places the cursor by column and screen row, and copies the view's state
 * out as a viewport. The free functions work on the Editor they are given; the class methods
 * forward to such functions and test blnWindowLoaded before a call that changes the window. The
 * free scroll and cursor functions do not make that test, so code calling them directly must.
 */
#include "editor/ladderview/viewservices.h"

#include "editor/core/editor.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

void SetLadderVScroll(Editor& ed, int16_t pane, int16_t value) {
  if (pane == 2)
    SetVScroll2Value(ed, value);
  else
    SetVScroll1Value(ed, value);
}

void PlaceLadderCursor(Editor& ed, int16_t column, int16_t screenRow) {
  if (column >= 10) {
    int16_t row = screenRow;
    MoveCursorToOutput(ed, row);
  } else {
    // Contact cells count ten to a row: column 4 of screen row 3 is cell 34. A negative column
    // counts as 0.
    int16_t cell = static_cast<int16_t>(screenRow * 10 + (column < 0 ? 0 : column));
    MoveCursorToContact(ed, cell);
  }
}

bool GetLadderViewport(const Editor& ed, LadderViewport& view) {
  const LadderViewState& v = ed.view;
  // view is left untouched here, so its fields mean nothing after false.
  if (!v.blnWindowLoaded) return false;
  view.intWindowSplit = v.intWindowSplit[0];
  view.intCurPane = v.intCurPane;
  view.intPaneRows0 = v.intPaneRows[0];
  view.intRowsShown = v.intRowsShown;
  view.intRowOffset = v.intRowOffset;
  view.vScroll1Value = static_cast<int16_t>(v.ctl.VScroll1.value);
  view.vScroll1Max = static_cast<int16_t>(v.ctl.VScroll1.max);
  view.vScroll2Value = static_cast<int16_t>(v.ctl.VScroll2.value);
  view.vScroll2Max = static_cast<int16_t>(v.ctl.VScroll2.max);
  return true;
}

bool LadderViewServices::GetLadderViewport(LadderViewport& view) { return ::GetLadderViewport(ed_, view); }

void LadderViewServices::SetLadderVScroll(int16_t pane, int16_t value) {
  if (ed_.view.blnWindowLoaded) ::SetLadderVScroll(ed_, pane, value);
}

void LadderViewServices::PlaceLadderCursor(int16_t column, int16_t screenRow) {
  if (ed_.view.blnWindowLoaded) ::PlaceLadderCursor(ed_, column, screenRow);
}

void LadderViewServices::ShowStepLabels(int16_t firstScreenRow) {
  if (ed_.view.blnWindowLoaded) Show_lblStepNum(ed_, firstScreenRow);
}
