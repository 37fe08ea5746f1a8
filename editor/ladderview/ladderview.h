// The ladder view without windows: geometry of the ladder window, panes and
// scroll ranges, the drawing of rows, contact cells and output cells into
// the window's controls (viewcontrols.h), element and link pictures,
// function-box layout, value labels, the cursor and the print width.
//
// Every procedure works on ed.view (LadderViewState) and the shared grid.
// Procedures that take a screen index by reference may replace the caller's
// value (by 0 when it is out of range), as the callers rely on.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/ladderview/viewcontrols.h"

struct Editor;
struct typLadderCell;
struct typLadderRow;

// True for the instructions an output cell draws as a box of their own
// (SET, RST, PLS, PLF).
inline bool IsBoxInstruction(const QString& text) {
  return text == u"SET" || text == u"RST" || text == u"PLS" || text == u"PLF";
}
// The output cell of a row, or the blank cell for a row outside the grid.
const typLadderRow& RowOrBlank(const Editor& ed, int row);

// --- Window geometry ---------------------------------------------------

// True when the rows carry name lines: nicknames shown, or instruction
// monitor values shown while the view shows monitor results.
bool HasNameLines(const Editor& ed);
// Fills the geometry from bln3D, blnFlagComment, the monitor flags and
// blnUsesTCMP.
void InitLadderGeometry(Editor& ed);
// Replaces the width (pixels) by the number of columns it spans plus one.
void ColumnsForWidth(Editor& ed, int16_t& width);
// Sets intRowsPerScreen from the screen width and adds the height of that
// many rows to height (pixels).
void CalcRowsPerScreen(Editor& ed, int16_t& height);
// The default width capped on 640- and 800-pixel screens.
int16_t LimitWidthToScreen(const Editor& ed, int16_t width);
// Gives the window its default size (a Move in twips, normal state only).
void FormWidthHeight_Setting(Editor& ed);
// InitLadderGeometry, and with a non-zero flag the default size.
void Form_Layout_And_Show(Editor& ed, int16_t sizeFlag);
// Pixels the ladder is shifted left at a horizontal scroll position.
int16_t ScrollOffsetX(const Editor& ed, int16_t value);

// --- The window's life (model side of frm16x12) -------------------------

// Places and styles of the controls as the window has them when it is
// created (fonts, captions emptied, stacking order).
void InitLadderControls(Editor& ed);
// The load of the window: settings of its place fitted into the main
// window's client area (twips), geometry, cursor on cell 0.
void Form_Load(Editor& ed, int32_t mainScaleWidth, int32_t mainScaleHeight);
// Lays the window out for its client size (ctl.ScaleWidth/ScaleHeight).
void Form_Resize(Editor& ed);
// The scroll bars' thickness and the page tab strip's height as the
// platform draws them (its style and fonts); the window gives them before
// each layout, so that the rows, the horizontal bar and the tabs each keep
// a band of their own.
void SetControlExtents(Editor& ed, int16_t barExtent, int16_t tabHeight);
// The close question; true when the close is cancelled (the window then
// stays, or is only hidden).
bool Form_QueryUnload(Editor& ed);
// Writes the window's state and place to the settings store.
void Form_Unload(Editor& ed);
// The window repaints what the controls show.
void ViewChanged(Editor& ed);
// Stacking order helpers.
lv::ZOrder BringToFront(Editor& ed);
lv::ZOrder SendToBack(Editor& ed);
// Sets a caption; an auto-sized label takes the size of its text.
void SetCaption(Editor& ed, lv::ViewLabel& label, const QString& caption);

// --- Scrolling and panes --------------------------------------------------

void SelectPaneForRow(Editor& ed, int16_t& row);
// The pane offset of a screen row without changing intCurPane.
int16_t PaneOffsetOfRow(const Editor& ed, int row);
// The whole rows that fit above the horizontal scroll bar (1 to 36).
int16_t RowsThatFit(const Editor& ed);
void GetNewVScrollBar_Max(Editor& ed);
void SetHScrollMax(Editor& ed);
void ScrollBar_init(Editor& ed);
void ApplyHScroll(Editor& ed, int32_t position);
void PosAdj_Vertical(Editor& ed, int16_t offset);
// Setting a scroll bar's properties the way the window's bars take them: a
// Value outside Min..Max is kept inside; a changed Value raises the bar's
// Change event.
void SetVScroll1Value(Editor& ed, int32_t value);
void SetVScroll2Value(Editor& ed, int32_t value);
void SetHScroll1Value(Editor& ed, int32_t value);
void SetScrollMax(Editor& ed, lv::ViewScrollBar& bar, int32_t max);
void SetScrollMin(Editor& ed, lv::ViewScrollBar& bar, int32_t min);
// The scroll bars' events.
void VScroll1_Change(Editor& ed);
void VScroll2_Change(Editor& ed);
void HScroll1_Change(Editor& ed);
void VScroll1_Scroll(Editor& ed);  // thumb dragged: arms the throttle
void VScroll2_Scroll(Editor& ed);
// The throttle timer's tick; true when the window should stop the timer.
void Timer2_Timer(Editor& ed);
// The mouse wheel (wParam < 0: toward the user) on the upper and the lower
// pane: two rows a notch.
void MyVScroll1_Change(Editor& ed, int32_t wParam);
void MyVScroll2_Change(Editor& ed, int32_t wParam);
// Applies intWindowSplit(0): splits the view in two panes or joins them.
void WindowSplit(Editor& ed);
// The splitter bar pbSplit2: press, move with the pointer's offset from the
// bar's top edge in twips (the ghost bar pbSplit1 follows in whole rows),
// release (moves the split there, or removes it at the window's edges).
void pbSplit2_MouseDown(Editor& ed);
void pbSplit2_MouseMove(Editor& ed, int32_t yTwips);
void pbSplit2_MouseUp(Editor& ed);

// --- Row drawing -------------------------------------------------------

void Show_VisualObject_InForm(Editor& ed, int16_t& startRow);
// The whole ladder redrawn from screen row 0.
void RedrawLadder(Editor& ed);
void RealShow_VisualObject_InForm(Editor& ed, int16_t& startRow);
void Show_lblStepNum(Editor& ed, int16_t& startRow);
void LayoutRows(Editor& ed);
void ShowRowControls(Editor& ed, int16_t& startRow);
void HideRowControls(Editor& ed, int16_t& row);
void ShowBusBar(Editor& ed, int16_t& startRow);
void ShowContactCells(Editor& ed, int16_t& startRow);
void ShowOutputCells(Editor& ed, int16_t& startRow);

// --- Small view services ------------------------------------------------

void myVisible(Editor& ed, bool visible);
void ReLayout(Editor& ed);
// Leaves the element code of a double-clicked contact cell for the main
// window's key timer, which opens its entry dialog once the click is over.
void DeferCellDoubleClick(Editor& ed, int16_t code);
// The ladder window's own help topic (a contact cell, the window at load).
constexpr int16_t kLadderHelpContext = 202;
void SetHelpContextOfRow(Editor& ed, int16_t row);
// The help context of the cell under the cursor (what the help key opens):
// on an output cell the topic of its instruction (SetHelpContextOfRow), on
// a contact cell the ladder window's own topic.
int32_t LadderHelpContext(Editor& ed);

// --- Element pictures -----------------------------------------------------

// Indexes into the picture lists for a drawing mode ("Normal" or "Invert").
int16_t GetContactPictureIndex(const Editor& ed, const typLadderCell& cell, const QString& mode);
int16_t GetContactLinkPictureIndex(const Editor& ed, const typLadderCell& cell, const QString& mode);
int16_t GetOutLinkPictureIndex(const Editor& ed, const typLadderRow& row, const QString& mode);
void SetCompPicture(Editor& ed, lv::ViewImage& image, int16_t index);
void SetContactLinkPicture(Editor& ed, lv::ViewImage& image, int16_t index);
void SetOutLinkPicture(Editor& ed, lv::ViewImage& image, int16_t index);
void SetLabelColors(lv::ViewLabel& label, int32_t foreColor, int32_t backColor);
void InitContactCellControls(Editor& ed, int16_t& index);
// Natural size of the pictures of a list.
int16_t PictureWidth(lv::PictureList list);
int16_t PictureHeight(lv::PictureList list);
int16_t PictureCount(lv::PictureList list);

// --- Cells ------------------------------------------------------------------

void ClrOldCursorTo_Normal_Contact(Editor& ed, int16_t& index);
void SetNewCursorTo_Invert_Contact(Editor& ed, int16_t& index);
void ClrOldCursorTo_Normal_OCF(Editor& ed, int16_t& row);
void SetNewCursorTo_Invert_OCF(Editor& ed, int16_t& row);
// Lays out a whole compare contact from its head cell.
void ShowCompareContact(Editor& ed, int16_t& index, const QString& mode);

// --- Cursor -------------------------------------------------------------

void MoveCursorToContact(Editor& ed, int16_t& index);
void MoveCursorToOutput(Editor& ed, int16_t& row);
void ClearOldCursor(Editor& ed);
void DrawCursor(Editor& ed);
void SetCursorToContact(Editor& ed, int16_t& index);
void SetCursorToOutput(Editor& ed, int16_t& row);
// The status bar's row and column texts for the cursor where it stands, in
// the interface language of the moment (shown by the main window's timer).
void NoteCursorPlace(Editor& ed);
// The cursor's absolute grid row: the pane's offset + the cursor's screen row.
int16_t CursorGridRow(const Editor& ed);
// Moves the cursor on past the cell just entered (the output cell of the
// row, or the first cell of the next row), keeping a spare row below the
// ladder. Moving the cursor leaves the document as it is: the entry that
// changed it marks it modified.
void AdvanceCursorAfterEntry(Editor& ed);
// Draws the cursor again at intCursorRow / intCursorCol (RedrawCursorInView).
void RestoreCursor(Editor& ed);
inline void RedrawCursorInView(Editor& ed) { RestoreCursor(ed); }
void ShowShapeCursor(Editor& ed);

// --- Function boxes, value labels, print width -----------------------------

void ProcessLayout_Function(Editor& ed, const QString& mode, int16_t& index, int16_t& x, int16_t& y);
QString BuildFunctionNicknameText(Editor& ed, const QString& head);
void PlaceOutputNameLabels(Editor& ed, int16_t& index, int16_t x, int16_t& top);
void LayoutCurVal(Editor& ed, int16_t& index, int16_t x, int16_t& top);
int32_t CalcPrintWidth(Editor& ed);
int16_t RowPrintWidth(Editor& ed, int16_t& row);

// --- Name lines -------------------------------------------------------------

// Splits a nickname or comment into two display lines: the first ends after
// 8 byte columns (a double-byte character counts 2 and is never cut),
// looking at the first 20 characters.
void SplitText8Cols(const QString& text, QString& line1, QString& line2);

// --- Cursor keys and the spare row -------------------------------------------

bool RowHasContent(const Editor& ed, int16_t row);
void EnsureSpareRow(Editor& ed);
void CursorUp(Editor& ed, int16_t n);
void CursorDown(Editor& ed, int16_t n);
void CursorLeft(Editor& ed);
void CursorRight(Editor& ed);
void CursorHome(Editor& ed);
void CursorEnd(Editor& ed);
void CursorPageUp(Editor& ed);
void CursorPageDown(Editor& ed);
void CursorTopOfLadder(Editor& ed);
void CursorEndOfLadder(Editor& ed);
void CursorTopOfPane(Editor& ed);
void CursorBottomOfPane(Editor& ed);
// The navigation keys of the view's key table (key code, shift state 1
// Shift, 2 Ctrl, 4 Alt); true when the key was one of them.
bool NavigationKeyDown(Editor& ed, int16_t keyCode, int16_t shift);
