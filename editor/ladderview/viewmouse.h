// Mouse marking, drag and drop, the popup menu and auto-scroll of the ladder
// window, without Qt Widgets.
//
// The window has no real control per cell: it hit-tests a pointer position
// of the grid picture against the boxes of the view model (HitTestLadder)
// and hands the events to the procedures below with the control found. A
// pressed control keeps every move and the release until the button goes
// up, with positions relative to that control (PointerInControl): twips
// inside a cell control, pixels on the grid background.
//
// Left drags over contact and output cells build a block mark, over the
// step-number column or the background a line mark (whole rows); a left
// press inside a mark drags it, and the release moves it as one undo step.
// The right button opens the edit popup (the monitor popup while
// monitoring). Timer1 (50 ms, one-shot) scrolls the pane while the pointer
// is held at its first or last row: the window starts it when
// ed.view.mouse.blnTimer1Enabled is set and calls Timer1_Timer when it fires.
#pragma once

#include <cstdint>

struct Editor;

// The families of controls that take mouse events.
enum class MouseTarget : uint8_t {
  None = 0,       // a control that takes no mouse events (bus bar, output link)
  Contact,        // imgCompType, imgConnectType_Contact, lblCompNum, lblCompName
  Output,         // lblCompNum_OCF, lblKD_Fun_OCF, lblNullCompNum_Out, lblCompName_OCF
  OutputPicture,  // imgCompType_OCF: output for the mouse, only the cursor for a click
  StepNum,        // lblStepNum
  Value,          // lblOutTC_CV, the monitor values beside an output cell
  RegisterValue,  // lblD_CV, the monitor value of a setting register
  Background,     // the window and its grid picture Picture1
};

struct MouseHit {
  MouseTarget target = MouseTarget::Background;
  // Contact: screen cell 0..359 (second name lines already reduced); the
  // other cell families: screen row 0..35; background: 0.
  int16_t index = 0;
  // The box of the control hit, pixels of the grid picture (0 for the
  // background, whose positions are pixels of the picture itself).
  int16_t left = 0, top = 0, width = 0, height = 0;
};

// The control under a position of the grid picture (pixels): the topmost
// visible control that contains it, else the background.
MouseHit HitTestLadder(const Editor& ed, int px, int py);
// True when the position lies inside the control's box (the background
// contains every position).
bool HitContains(const MouseHit& hit, int px, int py);
// The position relative to a control in the units its events deliver:
// twips (15 a pixel) inside a cell control, pixels on the background;
// kept within -32768..32767.
void PointerInControl(const MouseHit& hit, int px, int py, int32_t& x, int32_t& y);

// The window's events, with the control that takes them (for a move with a
// button held and for the release: the control that was pressed). button:
// 1 left, 2 right, 4 middle (the buttons held for a move, 0 none); shift:
// 1 Shift, 2 Ctrl, 4 Alt; x, y from PointerInControl.
void LadderMouseDown(Editor& ed, const MouseHit& hit, int16_t button, int16_t shift, int32_t x, int32_t y);
void LadderMouseMove(Editor& ed, const MouseHit& hit, int16_t button, int16_t shift, int32_t x, int32_t y);
void LadderMouseUp(Editor& ed, const MouseHit& hit, int16_t button, int16_t shift, int32_t x, int32_t y);
// A press and release on one control (the click rules of the cells) and a
// double click.
void LadderClick(Editor& ed, const MouseHit& hit);
void LadderDblClick(Editor& ed, const MouseHit& hit);

// The routing of the window's pointer events (positions in pixels of the
// grid picture): the pressed control takes the moves with a button held and
// the release; a left release inside it is a click; a double click runs the
// double-click rule, and the release that ends it is no click.
class LadderMouseRouter {
 public:
  void Press(Editor& ed, int px, int py, int16_t button, int16_t shift);
  void Move(Editor& ed, int px, int py, int16_t buttons, int16_t shift);
  void Release(Editor& ed, int px, int py, int16_t button, int16_t shift);
  void DoubleClick(Editor& ed, int px, int py, int16_t button, int16_t shift);
  // The control that takes the events while a button is held.
  bool Captured() const { return captured_; }

 private:
  MouseHit pressed_;
  bool captured_ = false;
  bool afterDouble_ = false;
};

// The procedures of the marking, by their own names.
void MousePress(Editor& ed, int16_t button, int16_t shift, int32_t x, int32_t y);
void MouseRelease(Editor& ed);
void MouseDrop2(Editor& ed);
void DragStart_Contact(Editor& ed, int16_t index, int16_t button);
void DragStart_Output(Editor& ed, int16_t row, int16_t button);
void DragCursorTo(Editor& ed, int16_t column, int16_t row);
void AutoScrollArm(Editor& ed, int32_t row);
void Timer1_Timer(Editor& ed);

// The moves of each family (index as in MouseHit).
void ContactCell_MouseMove(Editor& ed, int16_t index, int16_t button, int32_t x, int32_t y);
void OutputCell_MouseMove(Editor& ed, int16_t row, int32_t x, int32_t y);
void lblStepNum_MouseMove(Editor& ed, int16_t row, int32_t y);
void Background_MouseMove(Editor& ed, int32_t x, int32_t y);

// The edit popup's bookmark items for the cursor row: Set Label on, Delete
// Label and Delete Net Comment off; on a comment row Delete Net Comment on;
// on a page row (a comment beginning with "#") Delete Label on and Set
// Label off.
void UpdateBookmarkMenus(Editor& ed);
