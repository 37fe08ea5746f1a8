#include "editor/ladderview/viewservices.h"

#include "editor/core/editor.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

bool GetLadderViewport(const Editor& ed, LadderViewport& view) {
  if (ed.view.blnWindowLoaded == 0) return false;
  FillLadderViewport(ed, view);
  return true;
}

void FillLadderViewport(const Editor& ed, LadderViewport& view) {
  const LadderViewState& v = ed.view;
  view.intWindowSplit = v.intWindowSplit[0];
  view.intCurPane = ed.view.intCurPane;
  view.intPaneRows0 = v.intPaneRows[0];
  view.intRowsShown = v.intRowsShown;
  view.intRowOffset = v.intRowOffset;
  view.vScroll1Value = static_cast<int16_t>(v.ctl.VScroll1.value);
  view.vScroll1Max = static_cast<int16_t>(v.ctl.VScroll1.max);
  view.vScroll2Value = static_cast<int16_t>(v.ctl.VScroll2.value);
  view.vScroll2Max = static_cast<int16_t>(v.ctl.VScroll2.max);
}

void SetLadderVScroll(Editor& ed, int16_t pane, int16_t value) {
  if (pane == 2) SetVScroll2Value(ed, value);
  else SetVScroll1Value(ed, value);
}

void PlaceLadderCursor(Editor& ed, int16_t column, int16_t screenRow) {
  ClearOldCursor(ed);
  if (column >= 10) {
    int16_t row = screenRow;
    SetNewCursorTo_Invert_OCF(ed, row);
  } else {
    int16_t cell = static_cast<int16_t>(screenRow * 10 + (column < 0 ? 0 : column));
    SetNewCursorTo_Invert_Contact(ed, cell);
  }
}
