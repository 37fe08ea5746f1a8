// What other subsystems ask of the ladder view through their forward calls
// (editor/core/forward.h), in the form the application's forward object
// passes on: the viewport that GotoLadderCell scrolls, a scroll of one pane
// and a cursor placed on a screen cell. The other forward calls of the view
// map one to one onto ladderview.h (Show_VisualObject_InForm,
// RealShow_VisualObject_InForm, Show_lblStepNum, InitLadderGeometry,
// CalcRowsPerScreen, Form_Layout_And_Show, Form_Resize, ScrollBar_init,
// DrawCursor, MoveCursorToContact, MyVScroll1_Change, MyVScroll2_Change) and
// onto the window frm16x12 (SetCaption, ShowProgress, ShowBookmarkBar,
// SetWindowState).
#pragma once

#include <cstdint>

struct Editor;
struct LadderViewport;

// The panes and scroll bars; false while the ladder window is not loaded.
bool GetLadderViewport(const Editor& ed, LadderViewport& view);
// The panes and scroll bars as the view state holds them (whether or not a
// window shows them).
void FillLadderViewport(const Editor& ed, LadderViewport& view);
// Sets the value of VScroll1 (pane 1 or 0) or VScroll2 (pane 2); the pane
// scrolls and redraws.
void SetLadderVScroll(Editor& ed, int16_t pane, int16_t value);
// Redraws the old cursor cell normally and draws the cursor on a cell of a
// screen row (column 0..9 a contact cell, 10 the output cell).
void PlaceLadderCursor(Editor& ed, int16_t column, int16_t screenRow);
