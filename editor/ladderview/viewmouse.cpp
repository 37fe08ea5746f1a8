/*
 * Turns pointer positions into the control hit, and presses, moves and releases into marks, mark
 * drags, menus and clicks. The router hit-tests a press and holds on to that control; the
 * LadderMouse functions then dispatch on its target family. The progress of a gesture lives in
 * ed.view.mouse: a press sets either blnMouseDown for a new mark or blnDragging for an existing
 * one, and the moves read these flags. The release runs MouseDrop2 or MouseRelease accordingly,
 * and a click follows only after that. Moves at a pane's edge also arm a timer whose handler moves
 * the cursor on.
 */
#include "editor/core/monitorrunstate.h"
#include "editor/ladderview/viewmouse.h"

#include <QString>
#include <algorithm>
#include <cstdlib>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/editing/clipboardtext.h"
#include "editor/core/comparecontact.h"
#include "editor/editing/copybuffer.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/marks.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewclicks.h"
#include "editor/core/roles.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kRightButton = 2;
// The contact columns are 0 to 9 and the output cell counts as column 10. A contact cell index is
// row * 10 + column, so the output column has no index of that kind.
constexpr int kOutputCol = 10;


LadderMouseState& Mouse(Editor& ed) { return ed.view.mouse; }


// Saturates instead of wrapping, so a far position keeps its sign and stays far.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); }

// The last screen row that shows a grid row (0..35).
int LastScreenRow(const Editor& ed) { return std::clamp<int>(ed.view.intRowsShown - 1, 0, lv::kScreenRows - 1); }

// Keeps a target row of marking inside the pane being marked: the lower
// pane from its first row down, the upper (or only) pane up to its last row.
int LimitToPane(const Editor& ed, int row) {
  const LadderViewState& v = ed.view;
  // The first entry of intPaneRows serves both as the upper pane's row count and as the lower
  // pane's first row. With 12 there, row 9 becomes 12 in the lower pane and row 15 becomes 11 in
  // the upper one. The clamp to the rows shown comes last and wins.
  if (ed.view.intCurPane == 2) row = std::max<int>(row, v.intPaneRows[0]);
  else row = std::min<int>(row, v.intPaneRows[0] - 1);
  return std::clamp(row, 0, LastScreenRow(ed));
}

void RepaintFromTop(Editor& ed) {
  int16_t first = 0;
  RealShow_VisualObject_InForm(ed, first);
}

void Enable(Editor& ed, const char* item, bool on) {
  if (LadderHost* h = ed.roles.ladderHost) h->SetMenuEnabled(QString::fromLatin1(item), on);
}

// Whole pointer units of a position, divided by a pixel size and then by
// 15, both truncating towards zero.
int TwipsSteps(int32_t pos, int size) {
  // A size not yet set would otherwise divide by zero. With size 40, a position of 1300 gives 32
  // and then 2 steps; -500 gives -12 and then 0.
  if (size <= 0) return 0;
  return (pos / size) / 15;
}

// The cursor goes to the target of a marking move: the output cell for
// column 10 and beyond, else the contact cell.
void MoveCursorForMarking(Editor& ed, int column, int row) {
  // Row 3 and column 4 give cell 34. A negative column is held at 0, since it would otherwise name
  // a cell of the row above.
  if (column >= kOutputCol) imgConnectType_OCF_Click(ed, static_cast<int16_t>(row));
  else ClickContactCell(ed, static_cast<int16_t>(row * 10 + std::clamp(column, 0, 9)));
}

// A move of the pointer while a mark is dragged: the cursor follows the
// target, and the pointer tells whether the mark can land there.
void DragOver(Editor& ed, int column, int row) {
  LadderMouseState& m = Mouse(ed);
  DragCursorTo(ed, Clamp16(column), Clamp16(row));
  // blnDropRefused holds the verdict of the latest move, and MouseDrop2 reads it at the release. A
  // refused target also takes the cursor away and arms no scrolling.
  if (CanNotDropMark(ed, Clamp16(column), Clamp16(row))) {
    m.blnDropRefused = true;
    if (LadderHost* l = ed.roles.ladderHost) l->SetLadderPointer(pointers::kNoDrop, 0);
    ClearOldCursor(ed);
  } else {
    m.blnDropRefused = false;
    if (LadderHost* l = ed.roles.ladderHost) l->SetLadderPointer(pointers::kCustom, pointers::kIconDragMark);
    AutoScrollArm(ed, row);
  }
}

bool BelowThreshold(const Editor& ed, int32_t x, int32_t y) {
  const LadderMouseState& m = ed.view.mouse;
  // Both distances must be small, so a clear move along one axis is enough to pass. With a column
  // pitch of 40 the limit is 120 units, which is 8 pixels inside a cell control.
  return std::abs(x - m.intDownX) < 3 * ed.view.intColPitch && std::abs(y - m.intDownY) < 3 * ed.view.intRowHeight;
}

// --- Hit test ---

struct Candidate {
  // While this is false the ranking fields below mean nothing, and the first control that contains
  // the point is accepted whatever its z.
  bool found = false;
  int32_t z = 0;
  int order = 0;
  int index = 0;
  MouseHit hit;
};

// Replaces the best candidate when this control is visible, contains the point and is not ranked
// lower. The right and bottom edges are outside the box, so touching controls do not share a
// pixel. index serves the ranking and hitIndex is what the caller gets back; the two differ where
// an array holds several lines per cell.
void Consider(Candidate& best, int px, int py, bool visible, int16_t left, int16_t top, int16_t width, int16_t height,
              int32_t z, int order, int index, MouseTarget target, int16_t hitIndex) {
  if (!visible || width <= 0 || height <= 0) return;
  if (px < left || py < top || px >= left + width || py >= top + height) return;
  if (best.found && (z < best.z || (z == best.z && (order < best.order || (order == best.order && index < best.index)))))
    return;
  best.found = true;
  best.z = z;
  best.order = order;
  best.index = index;
  best.hit.target = target;
  best.hit.index = hitIndex;
  best.hit.left = left;
  best.hit.top = top;
  best.hit.width = width;
  best.hit.height = height;
}

// Offers each control of one family. A modulo above 0 folds the index reported: with 360 cells,
// label 365 is reported as cell 5, while the ranking still uses 365.
template <typename Array>
void ConsiderArray(Candidate& best, int px, int py, const Array& array, int order, MouseTarget target, int modulo) {
  for (size_t i = 0; i < array.size(); ++i) {
    const auto& c = array[i];
    const int index = static_cast<int>(i);
    Consider(best, px, py, c.visible, c.left, c.top, c.width, c.height, c.z, order, index, target,
             static_cast<int16_t>(modulo > 0 ? index % modulo : index));
  }
}

}  // namespace

MouseHit HitTestLadder(const Editor& ed, int px, int py) {
  const lv::LadderControls& c = ed.view.ctl;
  Candidate best;
  // The same stacking as the painting: higher z on top, then the later
  // family, then the higher index.
  ConsiderArray(best, px, py, c.imgConnectType_Contact, 1, MouseTarget::Contact, 0);
  ConsiderArray(best, px, py, c.imgCompType, 2, MouseTarget::Contact, 0);
  ConsiderArray(best, px, py, c.lblCompNum, 3, MouseTarget::Contact, 0);
  ConsiderArray(best, px, py, c.lblCompName, 4, MouseTarget::Contact, lv::kScreenCells);
  ConsiderArray(best, px, py, c.lblStepNum, 5, MouseTarget::StepNum, 0);
  // Families with target None still compete. When one lies on top, it hides the controls beneath
  // it and the event is dropped, instead of going to a lower cell or the background.
  ConsiderArray(best, px, py, c.imgMother, 6, MouseTarget::None, 0);
  ConsiderArray(best, px, py, c.imgConnectType_OCF, 8, MouseTarget::None, 0);
  for (int r = 0; r < lv::kScreenRows; ++r) {
    const lv::ViewImage& m = c.imgCompType_OCF[r];
    Consider(best, px, py, m.visible, m.left, m.top, m.width, m.height, m.z, 9, r, MouseTarget::OutputPicture,
             static_cast<int16_t>(r));
  }
  ConsiderArray(best, px, py, c.lblNullCompNum_Out, 10, MouseTarget::Output, 0);
  ConsiderArray(best, px, py, c.lblCompNum_OCF, 11, MouseTarget::Output, 0);
  ConsiderArray(best, px, py, c.lblKD_Fun_OCF, 12, MouseTarget::Output, 0);
  ConsiderArray(best, px, py, c.lblCompName_OCF, 13, MouseTarget::Output, lv::kScreenRows);
  ConsiderArray(best, px, py, c.lblCompName_D, 14, MouseTarget::None, 0);
  ConsiderArray(best, px, py, c.lblOutTC_CV, 15, MouseTarget::Value, 0);
  ConsiderArray(best, px, py, c.lblD_CV, 16, MouseTarget::RegisterValue, 0);
  // A default MouseHit names the background with index 0 and an empty box.
  if (!best.found) return MouseHit{};
  return best.hit;
}

bool HitContains(const MouseHit& hit, int px, int py) {
  if (hit.target == MouseTarget::Background) return true;
  return px >= hit.left && py >= hit.top && px < hit.left + hit.width && py < hit.top + hit.height;
}

void PointerInControl(const MouseHit& hit, int px, int py, int32_t& x, int32_t& y) {
  if (hit.target == MouseTarget::Background) {
    x = Clamp16(px);
    y = Clamp16(py);
    return;
  }
  // With the box starting at pixel 100, pixel 108 gives 120 and pixel 90 gives -150; negative
  // values are normal once the pointer leaves a captured control. Beyond 2184 pixels the result
  // stays at 32767.
  x = Clamp16((px - hit.left) * 15);
  y = Clamp16((py - hit.top) * 15);
}

// --- Presses ---

namespace {

// A left press on a cell while a mark exists: inside the mark it starts a
// drag (the drop refused until a move finds a target), outside it clears
// the mark. The origin's column and absolute row stay in intDownX/Y.
void DragStartAt(Editor& ed, int16_t column, int16_t screenRow) {
  LadderMouseState& m = Mouse(ed);
  m.intDownX = column;
  // The mark bounds are grid rows, so the scroll offset is added before comparing: screen row 4
  // with offset 100 is row 104, which lies inside a mark on rows 102 to 106.
  m.intDownY = static_cast<int16_t>(screenRow + ed.view.intRowOffset);
  if (m.intDownX >= ed.ladder.intMarkColFrom && m.intDownX <= ed.ladder.intMarkColTo && m.intDownY >= ed.ladder.intMarkRowFrom &&
      m.intDownY <= ed.ladder.intMarkRowTo) {
    m.blnDragging = true;
    m.blnDropRefused = true;
    if (LadderHost* l = ed.roles.ladderHost) l->SetLadderPointer(pointers::kCustom, pointers::kIconDragMark);
  } else {
    m.blnDragging = false;
    ClearMark(ed);
    RepaintFromTop(ed);
  }
}

}  // namespace

void DragStart_Contact(Editor& ed, int16_t index, int16_t button) {
  // Resets the flag so that the coming release is not taken for a drop.
  if (button != kLeftButton || !AnyMark(ed.ladder)) {
    Mouse(ed).blnDragging = false;
    return;
  }
  // Cell 47 is column 7 of screen row 4.
  DragStartAt(ed, static_cast<int16_t>(index % 10), static_cast<int16_t>(index / 10));
}

void DragStart_Output(Editor& ed, int16_t row, int16_t button) {
  if (button != kLeftButton || !AnyMark(ed.ladder)) {
    Mouse(ed).blnDragging = false;
    return;
  }
  // Remembered for OutputCell_MouseMove, which counts the target column from 0 instead of 10 when
  // the drag began on a net comment row.
  Mouse(ed).blnDragFromCmtRow = IsNetCommentRow(ed, row + ed.view.intRowOffset);
  DragStartAt(ed, kOutputCol, row);
}

void MousePress(Editor& ed, int16_t button, int16_t /*shift*/, int32_t x, int32_t y) {
  if (ed.view.blnInstListOpen) return;
  LadderMouseState& m = Mouse(ed);
  // DragStartAt has already run for cell presses and may have cleared the old mark, so one press
  // outside a mark can both remove it and begin a new one. With a mark still present the stored
  // position is left alone, because it then holds the drag's origin cell.
  if (button == kLeftButton && !AnyMark(ed.ladder)) {
    m.blnMouseDown = true;
    m.intDownX = Clamp16(x);
    m.intDownY = Clamp16(y);
  }
  if (button != kRightButton) return;

  bool cut = false, copy = false, paste = false, cut2 = false, copy2 = true, paste2 = false;
  // A pending paste takes precedence over a mark: cut and paste are offered, but mnuCopy is not.
  // mnuCopy2 stays enabled in all cases.
  if (ed.view.blnPasteReady) {
    cut = true;
    paste = true;
    cut2 = true;
    paste2 = true;
  } else if (AnyMark(ed.ladder)) {
    // Stops later moves from extending the mark, since the move handlers return while this flag is
    // set.
    ed.ladder.blnMarkApplied = true;
    cut = copy = cut2 = true;
  }
  Enable(ed, "mnuCut", cut);
  Enable(ed, "mnuCopy", copy);
  Enable(ed, "mnuPaste", paste);
  Enable(ed, "mnuCut2", cut2);
  Enable(ed, "mnuCopy2", copy2);
  Enable(ed, "mnuPaste2", paste2);
  // Needs ladder data in the clipboard, and then either no mark or a pending paste.
  Enable(ed, "mnuClipboardPaste", ClipboardHasLadder(ed) && (!AnyMark(ed.ladder) || ed.view.blnPasteReady));
  if (ed.monitorRun.blnMonitorRunning) {
    if (LadderHost* l = ed.roles.ladderHost) l->PopupLadderMenu(true);
  } else {
    UpdateBookmarkMenus(ed);
    if (LadderHost* l = ed.roles.ladderHost) l->PopupLadderMenu(false);
  }
}

namespace {

// The order matters: the pane is selected first, then DragStart_Contact decides about an existing
// mark, and MousePress looks at whatever mark is left.
void ContactPress(Editor& ed, int16_t index, int16_t button, int16_t shift, int32_t x, int32_t y) {
  int16_t row = static_cast<int16_t>(index / 10);
  SelectPaneForRow(ed, row);
  DragStart_Contact(ed, index, button);
  MousePress(ed, button, shift, x, y);
}

void OutputPress(Editor& ed, int16_t row, int16_t button, int16_t shift, int32_t x, int32_t y) {
  int16_t r = row;
  SelectPaneForRow(ed, r);
  DragStart_Output(ed, row, button);
  MousePress(ed, button, shift, x, y);
}

// Screen row of a background position (whole rows, kept on the screen).
int16_t BackgroundRow(const Editor& ed, int32_t y) {
  // The minimum of 1 guards the division before a row height is set. With a height of 20, y = 130
  // is row 6; positions above or below the grid end on its first or last row.
  const int h = std::max<int>(1, ed.view.intRowHeight);
  return static_cast<int16_t>(std::clamp<int>(y / h, 0, lv::kScreenRows - 1));
}

// True when a background position lies right of the contact columns.
bool BackgroundOnOutput(const Editor& ed, int32_t x) {
  const int w = std::max<int>(1, ed.view.intCellWidth);
  // Measured from the left edge of imgMother[0]. With that edge at 50 and a cell width of 60, x =
  // 649 still counts as column 9, while 650 gives 10 and is output.
  return (x - ed.view.ctl.imgMother[0].left) / w > 9;
}

}  // namespace

void LadderMouseDown(Editor& ed, const MouseHit& hit, int16_t button, int16_t shift, int32_t x, int32_t y) {
  // While the instruction list window is open the view takes no presses.
  if (ed.view.blnInstListOpen) return;
  switch (hit.target) {
    case MouseTarget::Contact:
      if (hit.index >= 0 && hit.index < lv::kScreenCells) ContactPress(ed, hit.index, button, shift, x, y);
      break;
    case MouseTarget::Output:
    case MouseTarget::OutputPicture:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) OutputPress(ed, hit.index, button, shift, x, y);
      break;
    case MouseTarget::StepNum:
      // A press on a step number acts as a press on column 0 of its row, so row 6 becomes cell 60.
      // A background press left of the output column is treated the same way.
      if (hit.index >= 0 && hit.index < lv::kScreenRows)
        ContactPress(ed, static_cast<int16_t>(hit.index * 10), button, shift, x, y);
      break;
    case MouseTarget::Background: {
      const int16_t row = BackgroundRow(ed, y);
      if (BackgroundOnOutput(ed, x)) OutputPress(ed, row, button, shift, x, y);
      else ContactPress(ed, static_cast<int16_t>(row * 10), button, shift, x, y);
      break;
    }
    case MouseTarget::Value:
      // Presses on monitor values go to their own handlers and start neither a mark nor a drag.
      if (hit.index >= 0 && hit.index < lv::kScreenRows) lblOutTC_CV_MouseDown(ed, hit.index, button, y);
      break;
    case MouseTarget::RegisterValue:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) lblD_CV_MouseDown(ed, hit.index, button, y);
      break;
    case MouseTarget::None: break;
  }
}

// --- Moves ---

void DragCursorTo(Editor& ed, int16_t column, int16_t row) {
  LadderViewState& v = ed.view;
  // The cursor stops one row short of the pane border. With 12 rows in the upper pane, its rows
  // end at 10 here and the lower pane's begin at 13; rows 11 and 12 are left to AutoScrollArm,
  // which arms the timer there.
  if (ed.view.intCurPane == 2) {
    if (row <= v.intPaneRows[0]) return;
  } else if (row >= v.intPaneRows[0] - 1) {
    return;
  }
  // A target beyond the shown rows or right of the output cell has no cell
  // to put the cursor on.
  if (row < 0 || row > LastScreenRow(ed) || column < 0 || column > kOutputCol) return;
  // Must come before the assignments, while intCursorCol and intCursorRow still name the old cell.
  ClearOldCursor(ed);
  v.intCursorCol = column;
  v.intCursorRow = row;
  if (column == kOutputCol) {
    int16_t r = row;
    SetNewCursorTo_Invert_OCF(ed, r);
  } else {
    int16_t cell = static_cast<int16_t>(row * 10 + column);
    SetNewCursorTo_Invert_Contact(ed, cell);
  }
}

// Stores a signed row count for Timer1_Timer, positive for down. The lower pane scrolls by 2 and
// the upper by 4, or by its height if that is less: with 3 rows, row 2 gives 3 and row 0 gives -3.
// The bottom edge is tested first, so a one-row upper pane scrolls down. A row between the edges
// leaves an armed timer as it is.
void AutoScrollArm(Editor& ed, int32_t row) {
  const LadderViewState& v = ed.view;
  LadderMouseState& m = Mouse(ed);
  int16_t count = 0;
  if (ed.view.intCurPane == 2) {
    if (row >= v.intRowsShown - 1) count = 2;
    else if (row <= v.intPaneRows[0]) count = -2;
  } else {
    const int16_t n = v.intPaneRows[0] < 4 ? v.intPaneRows[0] : int16_t{4};
    if (row >= v.intPaneRows[0] - 1) count = n;
    else if (row <= 0) count = static_cast<int16_t>(-n);
  }
  if (count == 0) return;
  m.intTimer1Tag = count;
  m.blnTimer1Enabled = true;
}

void Timer1_Timer(Editor& ed) {
  LadderMouseState& m = Mouse(ed);
  // Cleared before the cursor moves, so one arming gives one scroll step and AutoScrollArm must
  // run again for the next.
  m.blnTimer1Enabled = false;
  const int16_t count = m.intTimer1Tag;
  if (count < 0) CursorUp(ed, static_cast<int16_t>(-count));
  else if (count > 0) CursorDown(ed, count);
}

void ContactCell_MouseMove(Editor& ed, int16_t index, int16_t button, int32_t x, int32_t y) {
  LadderViewState& v = ed.view;
  LadderMouseState& m = Mouse(ed);
  // Takes back the custom pointer that the step-number column sets, but leaves the drag pointer
  // alone.
  if (LadderHost* h = ed.roles.ladderHost; h && !m.blnDragging && h->LadderPointer() == pointers::kCustom)
    h->SetLadderPointer(pointers::kDefault, 0);
  if (button == 0) return;
  if (ed.view.intCurPane != 2) v.intRowOffset = v.intRowOffset1;
  if (BelowThreshold(ed, x, y)) return;

  const int pitch = v.intColPitch;
  const int height = v.intRowHeight;
  // Steps count from the pressed cell, and the added 8 sizes shift the switching point by about
  // half a cell. With pitch 40, x = -280 becomes -600 and gives -1, where plain division would
  // need -600. With height 20, y = 140 becomes 300 and already gives the next row.
  const int32_t xp = x > 0 ? x : x - 8 * pitch;
  const int32_t yp = y > 0 ? y + 8 * height : y - 8 * height;
  const int column = std::max(0, index % 10 + TwipsSteps(xp, pitch));
  int row = std::max(0, index / 10 + TwipsSteps(yp, height));
  // Only marking is held inside the pane. A drag keeps its real target row, and DragCursorTo
  // decides whether the cursor may go there.
  if (m.blnMouseDown) row = LimitToPane(ed, row);

  // Identifies the target so that further moves over the same cell do no work: row 4 with offset
  // 100 and column 7 gives 1047. Including the offset makes a scrolled view count as a new target
  // under a still pointer.
  const int32_t code = (row + v.intRowOffset) * 10 + column % 11;
  if (code == m.intLastMouseCell) return;
  m.intLastMouseCell = code;

  if (m.blnDragging) {
    DragOver(ed, column, row);
    return;
  }
  if (ed.ladder.blnMarkApplied) return;  // a finished mark operation is cleared first
  if (!m.blnMouseDown) return;
  ed.view.blnPasteReady = false;
  AutoScrollArm(ed, row);
  // Tells MouseRelease that a mark was drawn and not just a click made.
  m.blnMouseMoved = true;
  MoveCursorForMarking(ed, column, row);
  // MarkBlock must follow the cursor move, as the cursor is the mark's moving end. While the
  // monitor runs, only the cursor moves.
  if (!ed.monitorRun.blnMonitorRunning) MarkBlock(ed);
}

void OutputCell_MouseMove(Editor& ed, int16_t index, int32_t x, int32_t y) {
  LadderViewState& v = ed.view;
  LadderMouseState& m = Mouse(ed);
  const int pitch = v.intColPitch;
  const int height = v.intRowHeight;
  const int32_t xp = x > 0 ? x : x - 8 * pitch;
  const int32_t yp = y > 0 ? y : y - 8 * height;
  const int columnOffset = TwipsSteps(xp, pitch);
  int row = std::max(0, index + TwipsSteps(yp, height));
  // An offset of -3 means column 7 for a normal output cell. From a comment row it means column 0,
  // and an offset of 2 means column 2.
  const int column = std::max(0, (m.blnDragFromCmtRow ? 0 : kOutputCol) + columnOffset);

  if (m.blnDragging) {
    DragOver(ed, column, row);
    return;
  }
  if (ed.ladder.blnMarkApplied || !m.blnMouseDown) return;
  if (BelowThreshold(ed, x, y)) return;
  m.blnMouseMoved = true;
  // Drops the target remembered by ContactCell_MouseMove, whose next move is compared with 0
  // instead.
  m.intLastMouseCell = 0;
  ed.view.blnPasteReady = false;
  row = LimitToPane(ed, row);
  AutoScrollArm(ed, row);
  // At or right of the output cell the target is the output itself; an offset of -2 goes to
  // contact column 8.
  if (columnOffset >= 0) imgConnectType_OCF_Click(ed, static_cast<int16_t>(row));
  else MoveCursorForMarking(ed, std::max(0, kOutputCol + columnOffset), row);
  if (!ed.monitorRun.blnMonitorRunning) MarkBlock(ed);
}

void lblStepNum_MouseMove(Editor& ed, int16_t index, int32_t y) {
  LadderMouseState& m = Mouse(ed);
  // Set before the button test, so the step-column pointer also shows while merely hovering.
  if (LadderHost* h = ed.roles.ladderHost; h && h->LadderPointer() != pointers::kCustom)
    h->SetLadderPointer(pointers::kCustom, pointers::kIconStepColumn);
  if (ed.ladder.blnMarkApplied || !m.blnMouseDown) return;
  const int height = ed.view.intRowHeight;
  const int32_t yp = y > 0 ? y : y - 8 * height;
  const int row = LimitToPane(ed, std::max(0, index + TwipsSteps(yp, height)));
  AutoScrollArm(ed, row);
  ed.view.blnPasteReady = false;
  // The column plays no part in a line mark, so the cursor simply goes to the output cell of the
  // target row.
  imgConnectType_OCF_Click(ed, static_cast<int16_t>(row));
  if (!ed.monitorRun.blnMonitorRunning) MarkLines(ed);
}

void Background_MouseMove(Editor& ed, int32_t /*x*/, int32_t y) {
  LadderMouseState& m = Mouse(ed);
  if (ed.ladder.blnMarkApplied) return;
  const int height = std::max<int>(1, ed.view.intRowHeight);
  // Background positions are pixels, so one division by the row height is enough. Half a height is
  // taken off above the grid: with height 20, y = -10 already gives row -1, while -9 still gives
  // 0.
  const int32_t yp = y > 0 ? y : y - height / 2;
  const int32_t rawRow = yp / height;
  int row = std::clamp<int32_t>(rawRow, 0, lv::kScreenRows - 1);
  if (!m.blnMouseDown) return;
  row = LimitToPane(ed, row);
  AutoScrollArm(ed, rawRow);  // above or below the grid scrolls
  ed.view.blnPasteReady = false;
  imgConnectType_OCF_Click(ed, static_cast<int16_t>(row));
  if (!ed.monitorRun.blnMonitorRunning) MarkLines(ed);
}

void LadderMouseMove(Editor& ed, const MouseHit& hit, int16_t button, int16_t /*shift*/, int32_t x, int32_t y) {
  switch (hit.target) {
    case MouseTarget::Contact:
      if (hit.index >= 0 && hit.index < lv::kScreenCells) ContactCell_MouseMove(ed, hit.index, button, x, y);
      break;
    case MouseTarget::Output:
    case MouseTarget::OutputPicture:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) OutputCell_MouseMove(ed, hit.index, x, y);
      break;
    case MouseTarget::StepNum:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) lblStepNum_MouseMove(ed, hit.index, y);
      break;
    case MouseTarget::Background: Background_MouseMove(ed, x, y); break;
    case MouseTarget::Value:
    case MouseTarget::RegisterValue:
    case MouseTarget::None: break;
  }
}

// --- Release and drop ---

void MouseRelease(Editor& ed) {
  LadderMouseState& m = Mouse(ed);
  m.blnMouseDown = false;
  // A press without marking moves ends here and leaves the menu items and the mark as they were.
  if (!m.blnMouseMoved) return;
  m.blnMouseMoved = false;
  Enable(ed, "mnuCut", true);
  Enable(ed, "mnuCopy", true);
  Enable(ed, "mnuPaste", false);
  Enable(ed, "mnuPaste2", false);
  Enable(ed, "mnuClipboardPaste", false);
  ClearOldCursor(ed);
  if (!ed.ladder.blnBlockMark) return;
  // A block over all columns, 0 to 10, is the same area as whole rows, so it is turned into a line
  // mark.
  if (ed.ladder.intMarkColFrom == 0 && ed.ladder.intMarkColTo == kOutputCol) {
    ed.ladder.blnBlockMark = false;
    ed.ladder.blnLineMark = true;
  } else if (ed.ladder.intMarkColFrom == ed.ladder.intMarkColTo && ed.ladder.intMarkColFrom < kOutputCol &&
             IsLadderCell(ed.ladder.intMarkColFrom, ed.ladder.intMarkRowFrom) &&
             ed.ladder.udtContactCells[ed.ladder.intMarkColFrom][ed.ladder.intMarkRowFrom].code == kCellCompareHead) {
    // A marked compare-contact head takes the whole compare contact.
    const int width = IsCompareContact32(ed, ed.ladder.intMarkColFrom, ed.ladder.intMarkRowFrom) ? 4 : 2;
    // Stops at the last contact column: a head in column 3 with width 2 extends to 5, and one in
    // column 7 with width 4 extends to 9 rather than 11. intMarkEndCol has to follow, and
    // PaintMark then applies the wider area.
    ed.ladder.intMarkColTo = static_cast<int16_t>(std::min(ed.ladder.intMarkColFrom + width, 9));
    ed.ladder.intMarkEndCol = ed.ladder.intMarkColTo;
    PaintMark(ed, -1);  // the cells' mark value
  }
}

void MouseDrop2(Editor& ed) {
  LadderViewState& v = ed.view;
  LadderMouseState& m = Mouse(ed);
  // The drag flags and the pointer are reset before the checks, so the early returns below end the
  // drag too.
  m.blnDragFromCmtRow = false;
  m.blnDragging = false;
  if (LadderHost* l = ed.roles.ladderHost) l->SetLadderPointer(pointers::kDefault, 0);
  // The cursor row is a screen row; with the offset it becomes the grid row the mark would start
  // on. For the width check that follows, a mark on columns 2 to 5 fits at cursor column 7 (3 + 7
  // = 10) but not at column 8.
  const int row = v.intRowOffset + v.intCursorRow;
  const bool rowValid = row >= 0 && row < kLadderRows;
  if (row < 0) ShowErrorAndTrace(ed, QStringLiteral("MouseDrop2 intRowOffset=%1").arg(v.intRowOffset));
  // A mark that would pass the output column stays where it is.
  if (ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom + v.intCursorCol > kOutputCol) return;
  // A refused target, the mark's own first cell, or a cursor row outside
  // the grid: the mark is only cleared.
  if (m.blnDropRefused || !rowValid || (v.intCursorCol == ed.ladder.intMarkColFrom && row == ed.ladder.intMarkRowFrom)) {
    ClearMark(ed);
    RepaintFromTop(ed);
    m.blnDropRefused = false;
    return;
  }
  // The cut and the paste as one undo step; a paste still refused after the
  // cut takes the cut back, so the cells are never lost.
  DropMarkAtCursor(ed);
  m.blnDropRefused = false;
}

void LadderMouseUp(Editor& ed, const MouseHit& /*hit*/, int16_t /*button*/, int16_t /*shift*/, int32_t /*x*/,
                   int32_t /*y*/) {
  // blnDragging alone decides, whichever button was released.
  if (Mouse(ed).blnDragging) MouseDrop2(ed);
  else MouseRelease(ed);
}

// --- Clicks ---

void LadderClick(Editor& ed, const MouseHit& hit) {
  switch (hit.target) {
    case MouseTarget::Contact:
      if (hit.index >= 0 && hit.index < lv::kScreenCells) ContactCell_Click(ed, hit.index);
      break;
    case MouseTarget::Output:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) imgConnectType_OCF_Click(ed, hit.index);
      break;
    case MouseTarget::OutputPicture:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) imgCompType_OCF_Click(ed, hit.index);
      break;
    // Step numbers, monitor values and the background have no click action; their work is done on
    // the press and the moves.
    default: break;
  }
}

void LadderDblClick(Editor& ed, const MouseHit& hit) {
  switch (hit.target) {
    case MouseTarget::Contact:
      if (hit.index >= 0 && hit.index < lv::kScreenCells) ContactCell_DblClick(ed, hit.index);
      break;
    case MouseTarget::Output:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) OutputCell_DblClick(ed, hit.index);
      break;
    case MouseTarget::Value:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) lblOutTC_CV_DblClick(ed, hit.index);
      break;
    case MouseTarget::RegisterValue:
      if (hit.index >= 0 && hit.index < lv::kScreenRows) lblD_CV_DblClick(ed, hit.index);
      break;
    default: break;  // the output picture has no double click
  }
}

// --- The popup's bookmark items ---

void UpdateBookmarkMenus(Editor& ed) {
  // Sets the state for an ordinary row first; the comment-row cases below then change only what
  // differs.
  Enable(ed, "mnuBookmarkSet2", true);
  Enable(ed, "mnuBookmarkDel2", false);
  Enable(ed, "mnuBookmarkDelCmt", false);
  const int row = CursorGridRow(ed);
  // This return also comes before the row is used as an index into udtOcfCells.
  if (!IsNetCommentRow(ed, row)) return;
  Enable(ed, "mnuBookmarkDelCmt", true);
  if (ed.ladder.udtOcfCells[row].operand.startsWith(QLatin1Char('#'))) {
    Enable(ed, "mnuBookmarkDel2", true);
    Enable(ed, "mnuBookmarkSet2", false);
  }
}

// --- Routing of the window's events ---

void LadderMouseRouter::Press(Editor& ed, int px, int py, int16_t button, int16_t shift) {
  // Kept until the release, so a gesture stays with the control it began on even when the pointer
  // crosses others.
  pressed_ = HitTestLadder(ed, px, py);
  captured_ = true;
  afterDouble_ = false;
  int32_t x = 0, y = 0;
  PointerInControl(pressed_, px, py, x, y);
  LadderMouseDown(ed, pressed_, button, shift, x, y);
}

void LadderMouseRouter::Move(Editor& ed, int px, int py, int16_t buttons, int16_t shift) {
  // No button held: a release went elsewhere (a popup menu took it).
  if (buttons == 0) captured_ = false;
  const MouseHit hit = captured_ ? pressed_ : HitTestLadder(ed, px, py);
  int32_t x = 0, y = 0;
  PointerInControl(hit, px, py, x, y);
  LadderMouseMove(ed, hit, buttons, shift, x, y);
}

void LadderMouseRouter::Release(Editor& ed, int px, int py, int16_t button, int16_t shift) {
  const MouseHit hit = captured_ ? pressed_ : HitTestLadder(ed, px, py);
  // Decided before the two flags are reset, but delivered last, so the click handler runs after
  // the mark or the drop has been finished.
  const bool click = captured_ && !afterDouble_ && button == kLeftButton && HitContains(hit, px, py);
  captured_ = false;
  afterDouble_ = false;
  int32_t x = 0, y = 0;
  PointerInControl(hit, px, py, x, y);
  LadderMouseUp(ed, hit, button, shift, x, y);
  if (click) LadderClick(ed, hit);
}

void LadderMouseRouter::DoubleClick(Editor& ed, int px, int py, int16_t button, int16_t /*shift*/) {
  pressed_ = HitTestLadder(ed, px, py);
  captured_ = true;
  // The second press does not go through LadderMouseDown, so it starts no mark or drag. The flag
  // keeps the release that follows from counting as another click.
  afterDouble_ = true;
  if (button == kLeftButton) LadderDblClick(ed, pressed_);
}
