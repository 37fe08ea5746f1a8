// State of the sequential function chart editor: the chart grid of cells
// (states, transitions, branch and junction connectors, jumps, resets,
// ladder blocks, vertical lines), the chart's used size and working width,
// the cell cursor and the visible part, the construction's work variables,
// and the two tables indexed by state number.
//
// How a chart reads: the flow runs downwards. A state (or ladder block)
// stands in a cell; its transition is drawn in the lower part of the same
// cell and the state it leads to stands in the cell below. A cell with a Top
// connector opens a branch whose line runs under its row from the TopL to
// the TopR column, each branch starting in the row below in its own column.
// Bottom connectors mark the last cells of joining branches; the flow goes
// on below the BottomL column. Vertical lines carry a column down across
// rows where it has nothing else. A jump or reset ends its branch and names
// its target state.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Cell kinds.
enum SfcKind : int32_t {
  kSfcEmpty = 0,
  kSfcLadder = 1,    // a block of plain ladder rows
  kSfcState = 2,
  kSfcJump = 3,      // the flow goes on at the named state
  kSfcReset = 4,     // the named state is reset
  kSfcVLine = 5,     // vertical line
};

// Connector codes of SelConnector (selective) and SimConnector
// (simultaneous).
enum SfcConnector : int32_t {
  conBranchNull = 0,
  conBranchTopL = 1,     // a branch opens below; left end of the branch line
  conBranchTop = 2,      // the branch line passes, a branch leaves downwards
  conBranchTopR = 3,     // right end of the branch line
  conBranchBottomL = 4,  // branches join; left end, the flow goes on below
  conBranchBottom = 5,   // the junction line passes
  conBranchBottomR = 6,  // right end of the junction line
};

// One cell of the chart. The first five fields are what the chart file
// stores; the others bind the cell to the program.
struct typSfcCell {
  int32_t Kind = kSfcEmpty;
  int16_t StateNo = -1;     // n of Sn (state, or jump/reset target); -1 none
  int32_t Transition = 0;   // 0 none, 1 condition bar below the cell, 2 plain line
  int32_t SelConnector = 0;
  int32_t SimConnector = 0;
  int16_t LadderRow = 0;    // ladder row the cell stands for; kept by a clear
  int16_t Linked = 0;       // -1: state built from the program with its transition
  int16_t TransLinked = 0;  // -1: transition built from a transition row
  int16_t OldStateNo = -1;  // number before the user changed it; -1 unchanged
  int32_t OldKind = 0;      // kind before that change; 0 none

  bool operator==(const typSfcCell&) const = default;
};

// Grid bounds: columns 0..150, rows 0..192.
inline constexpr int kSfcGridCols = 151;
inline constexpr int kSfcGridRows = 193;
// State numbers of the two state tables: 0..1000.
inline constexpr int kSfcStates = 1001;
// The chart's drawing unit: a cell is 85 x 85 pixels.
inline constexpr int kSfcCellSize = 85;

// The chart printout's settings and the layout of the last SetZoom2.
// Margins in pixels of 15 twips from the printable area's edge.
struct SfcPrintLayout {
  int16_t intSfcMarginLeft = 0, intSfcMarginTop = 0, intSfcMarginRight = 0, intSfcMarginBottom = 0;
  int16_t intSfcOrientation = 1;   // 1 portrait, 2 landscape
  int16_t intSfcRowsPerPage = 40;  // chart rows the page should take
  float sngFitZoom = 1.0f;         // fit factor of the last layout, at most 1
  int32_t lngPrintWidth = 0, lngPrintHeight = 0;  // printable twips less the margins
  int16_t intPrintTop = 0, intPrintLeft = 0;      // margins on the target
  int16_t intRowPerPage = 0;  // chart rows a page
  int16_t intPages = 0;
  int16_t intPrintPages = 0;  // the page count the footers show
  QString strSfcTitle;        // file name of the project: the page title
  int16_t intDrawTarget = 1;  // 2 while a page is drawn on the print target
};

// One recorded chart command: its key ("" marks a free slot, the end of
// the undo chain) and the rectangle of cells saved for it.
struct typSfcUndo {
  QString strKey;
  int16_t intFromCol = 0, intFromRow = 0, intToCol = 0, intToRow = 0;
};
// The chart's own undo store: eleven entry slots (one is always the free
// end mark, so ten commands can be undone) and twenty-one cell slots.
inline constexpr int kSfcUndoLast = 10;
inline constexpr int kSfcUndoCellLast = 20;

struct SfcState {
  // The grid, indexed (column, row); use Cell() so that a place outside the
  // grid never reaches memory.
  std::vector<typSfcCell> udtSfcCells = std::vector<typSfcCell>(kSfcGridCols * kSfcGridRows);
  // A cell of the grid; outside the grid a scratch cell that is emptied at
  // every such call (reads give an empty cell, writes go nowhere).
  typSfcCell& Cell(int col, int row) {
    if (col < 0 || col >= kSfcGridCols || row < 0 || row >= kSfcGridRows) {
      outside_ = typSfcCell{};
      return outside_;
    }
    return udtSfcCells[static_cast<size_t>(row) * kSfcGridCols + col];
  }
  const typSfcCell& Cell(int col, int row) const {
    if (col < 0 || col >= kSfcGridCols || row < 0 || row >= kSfcGridRows) {
      outside_ = typSfcCell{};
      return outside_;
    }
    return udtSfcCells[static_cast<size_t>(row) * kSfcGridCols + col];
  }

  int16_t intSfcHeight = 192;   // rows of the chart; a state stands in rows 0..191
  int16_t intSfcWidth = 50;     // working width in columns
  int16_t intSfcMaxCols = 150;  // highest column the chart may use
  int16_t intSfcCols = 0;       // columns in use (highest used + 1)
  int16_t intSfcRows = 0;       // rows in use (highest used + 1)

  // Cell cursor and the visible part of the chart.
  int16_t intRow = 0, intCol = 0;
  int16_t intCursorPart = 0;  // 0 none, 1 cell box, 2 upper link, 3 transition, 4 lower link
  int16_t intSfcLeftCol = 0, intSfcTopRow = 0;
  int16_t intSfcVisCols = 0, intSfcVisRows = 0;

  // Construction work variables.
  bool blnSfcBuildError = false;  // set after a range message
  bool blnSfcBuildStop = false;   // set: the construction ends
  std::vector<bool> blnRowPlaced;  // ladder rows consumed by the construction
  std::vector<int16_t> intStlBlockStart = std::vector<int16_t>(11, 0);
  int16_t intStlBlockCap = 10;
  int16_t intStlBlockCount = 0;
  int16_t intBlockTopRow = 0, intBlockBottomRow = -1;
  int16_t intFoundRow = 0;
  int16_t intBlockFirstLine = 0, intBlockLastLine = 0;
  int16_t intUsedLines = 0;
  bool blnJunctionPending = false;
  int16_t intPendingCol = 0, intPendingRow = 0;
  QString strPendingState;
  // Step parts of the program the last construction found without a RET:
  // their states are not in the chart, so the chart does not stand for the
  // whole step ladder (a command that deletes step networks the chart does
  // not show must refuse while this is set).
  int16_t intUnterminatedBlocks = 0;
  // The last network scan of RetargetIncomingOutputs: the state's step row
  // and the row to resume from; both -1 outside a run.
  std::array<int16_t, 2> intJunctionScan{-1, -1};

  // Ladder row of state n's step contact (-1 none); 0 not in the chart,
  // 1 a state cell, 2 only named by a jump or reset.
  std::array<int16_t, kSfcStates> intSfcStateRow = [] {
    std::array<int16_t, kSfcStates> a{};
    a.fill(-1);
    return a;
  }();
  std::array<int16_t, kSfcStates> intSfcStateUse{};

  // Text height of "X" in the window's font, in pixels (the window measures
  // it when it loads).
  int16_t intCharH = 16;
  SfcPrintLayout print;

  // The undo ring of the chart's commands.
  std::array<typSfcUndo, kSfcUndoLast + 1> udtSfcUndo{};
  std::array<typSfcCell, kSfcUndoCellLast + 1> udtSfcUndoCells{};
  int16_t intSfcUndoPos = 0;
  int16_t intSfcUndoCellPos = 0;

  // Exchange with the entry dialog: the symbol list to offer (always 1),
  // the symbol to preselect / chosen, the state number to show / entered
  // (-1: empty field; after Cancel -1).
  int32_t lngSfcEntryMode = 1;
  int32_t lngSfcEntrySymbol = kSfcState;
  int16_t intSfcEntryState = -1;

  // The conversion into the ladder: the row at which a state that follows
  // nothing in the chart gets its step row (every inserted row moves it
  // down), and the output row that the last transition search found.
  int16_t intStepEndLine = 0;
  int16_t intFoundLine = 0;

  bool blnSfcModified = false;  // chart edits not yet carried into the ladder
  bool blnSfcLoaded = false;    // the chart window is loaded

 private:
  mutable typSfcCell outside_;
};
