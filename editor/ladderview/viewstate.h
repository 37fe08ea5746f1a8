// State of the ladder view: the geometry that every drawing, mouse and print
// routine measures with, the panes and their row offsets, the cursor, the
// pending status texts, the window's remembered place and the controls of
// the ladder window (viewcontrols.h).
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/viewcontrols.h"

// Mouse marking, drag and drop and auto-scroll of the ladder window
// (viewmouse.cpp). The splitter bar shares blnMouseDown and blnMouseMoved.
struct LadderMouseState {
  bool blnMouseDown = false;       // a left press armed marking (or holds the splitter bar)
  bool blnMouseMoved = false;      // marking (or a splitter drag) has begun
  int32_t intLastMouseCell = 0;   // absolute row x 10 + column last handled by a contact move
  int16_t intDownX = 0;           // press position; the drag origin's column while dragging
  int16_t intDownY = 0;           // press position; the drag origin's absolute row while dragging
  bool blnDragging = false;        // a mark is being dragged
  bool blnDropRefused = false;     // the dragged mark can not land at the current target
  bool blnDragFromCmtRow = false;  // the drag began on the output cell of a comment row
  // Timer1 (one-shot auto-scroll): its Tag (signed rows) and Enabled.
  int16_t intTimer1Tag = 0;
  bool blnTimer1Enabled = false;
};

struct LadderViewState {
  // --- Geometry, written only by InitLadderGeometry ---
  int16_t intStepColWidth = 41;
  int16_t intStepLabelX = 0;
  int16_t intBusBarX = 42;
  int16_t intRowHeight = 31;
  int16_t intStepLabelTop = 10;
  int16_t intBusBarWidth = 3;
  int16_t intLinkWidth = 3;
  int16_t intCellWidth = 56;
  int16_t intFirstCellX = 45;
  int16_t intColPitch = 59;
  int16_t intLadderRightEdge = 911;
  int16_t intDefaultWidth = 919;
  int16_t intExtraScrollCols = 6;

  float sngFontScale = 1.0f;      // 12 / height of "X" on the window
  int32_t lngScreenWidth = 1024;  // width of the screen in pixels

  // --- View options ---
  bool blnFlagComment = true;  // nicknames and comments shown under the cells
  bool bln3D = true;           // three-dimensional drawing
  bool blnInstMonVal = true;   // monitor values of applied instructions shown
  bool blnViewBookMark = true;  // the label bar shown (a stored option)

  // --- Edit modes: (0) insert mode, (1) quick entry ---
  std::array<bool, 2> blnEditModes{true, false};
  // Fast-entry mode: the editor walks from element to element opening
  // dialogs; the Cancel of the element dialogs ends it.
  bool blnFastEntry = false;
  // Element code that the contact entry is placing ("A", "B", "P", "F", "S").
  int16_t intEntryElementCode = 0;

  // --- What the editing leaves for the window's clicks and drawing ---
  bool blnPasteReady = false;         // a paste waits for its target cell
  bool blnSearchReplaceOpen = false;  // the find and replace window is open
  int16_t intFirstDirtyRow = 32767;  // first row whose step text is out of date
  // The instruction list window is open (the view then ignores mouse
  // presses).
  bool blnInstListOpen = false;

  // --- Panes ---
  int16_t intCurPane = 0;  // pane being drawn or edited: 0 no split, 1 upper, 2 lower
  int16_t intRowsShown = 1;                    // screen rows shown, 1..36
  std::array<int16_t, 2> intWindowSplit{0, 50};  // (0) split on, (1) splitter in percent
  std::array<int16_t, 2> intPaneRows{1, 0};      // rows of the upper and lower pane
  int16_t intRowOffset1 = 0;  // grid row on screen row 0 (VScroll1.Value)
  int16_t intRowOffset2 = 0;  // offset of the lower pane (VScroll2.Value)
  int16_t intRowOffset = 0;   // offset of the pane being drawn or edited
  int16_t intValueLine = 0;   // line of the monitor value label last pressed
  bool blnScrollPending = false;  // a thumb drag waits for the throttle timer

  // --- Cursor ---
  bool blnCursorInContact = false;
  int16_t intCursorCell = 0;    // screen cell 0..359 in the contact area
  int16_t intCursorOcfRow = 0;  // screen row in the output column
  int16_t intCursorRow = 0;     // screen row, either area
  int16_t intCursorCol = 0;     // 0..9 contact column, 10 output column
  // Pending texts of status-bar panels 6 (row) and 7 (column).
  QString strStatusRow;
  QString strStatusCol;

  // --- Small view services ---
  int16_t intDeferredKey = 0;  // element code of a double-clicked cell, for the main window's key timer

  // --- Window ---
  int32_t lngWindowLeft2 = 0, lngWindowTop2 = 0;          // twips
  float sngWindowWidth2 = 0.0f, sngWindowHeight2 = 0.0f;  // twips
  bool blnInResize = false;
  // The main window's size (twips) and state (0 normal, 2 maximised), which
  // the ladder window's remembered place is fitted into.
  int16_t intMainWindowState = 0;
  float sngMainWidth = 0;
  float sngMainHeight = 0;
  bool blnWindowLoaded = false;

  // The net-comment dialog was opened by a double click on a comment row
  // (its OK records a plain output-cell undo).
  bool blnNetCmtEditFromView = false;

  lv::LadderControls ctl;
  LadderMouseState mouse;
  // The page tabs of the label rows (pagetabs.h).
  PageTabsState pages;
  // The colour window is open.
  bool blnColorBarOpen = false;

  // Width in pixels of the longest line of a caption in a label font; the
  // window installs the real font metrics. Without one, 7 pixels a
  // character.
  std::function<int(const QString&, lv::LabelFont)> measureText;
  int16_t intLabelLineHeight = 12;  // pixels per caption line of an auto-sized label
  // Called when the controls changed, so the window repaints.
  std::function<void()> notify;
};
