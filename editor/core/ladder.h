// The ladder grid, the program buffers and the document state that every
// window of the editor works on, with the operations that clear them, the
// program length rule, the marking of an edit and the two Save commands.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct Editor;

constexpr int kLadderColumns = 10;     // contact cells 0..9 of a row
constexpr int kLadderRows = 8233;      // rows 0..8232
constexpr int kLadderRowLimit = 8232;  // the ladder grows while below this
constexpr int kProgWords = 16386;      // program words 0..16385
constexpr int kProgStepLimit = 16384;  // steps a program may take
constexpr int kILLines = 16884;        // instruction-list lines 0..16883

// Element codes of a contact cell besides the letters "A", "B", "P", "F",
// "S", "I", "H".
constexpr int16_t kCellCompareHead = 134;     // first cell of a compare contact
constexpr int16_t kCellCompareFirst = 183;    // further cells of a compare contact
constexpr int16_t kCellCompareLast = 186;

// One contact cell.
struct typLadderCell {
  int16_t code = 0;      // element code; 0 empty
  int16_t upLink = 0;    // 1 when a vertical line comes down from the row above
  int16_t downLink = 0;  // 2 when a vertical line leaves downwards
  QString component;     // operand text
  int16_t mark = 0;      // selection mark; never stored
  // Every field as typLadderCell{} leaves it.
  bool IsBlank() const { return code == 0 && upLink == 0 && downLink == 0 && mark == 0 && component.isNull(); }
};

// The output cell of one row.
struct typLadderRow {
  int16_t code = 0;      // 0 empty, "O" coil, "U" function box, "J"/"j" jump tags
  int16_t upLink = 0;
  int16_t downLink = 0;
  QString operand;       // device, or the comment of a net-comment row
  QString instruction;   // timer/counter setting for "O"; instruction text for "U" ("CMT" on a comment row)
  int16_t mark = 0;
  // Every field as typLadderRow{} leaves it.
  bool IsBlank() const {
    return code == 0 && upLink == 0 && downLink == 0 && mark == 0 && operand.isNull() && instruction.isNull();
  }
};

struct LadderState {
  // udtContactCells[column][row], columns 0..9, rows 0..8232.
  std::array<std::vector<typLadderCell>, kLadderColumns> udtContactCells = [] {
    std::array<std::vector<typLadderCell>, kLadderColumns> a;
    for (auto& column : a) column.resize(kLadderRows);
    return a;
  }();
  std::vector<typLadderRow> udtOcfCells = std::vector<typLadderRow>(kLadderRows);
  int16_t intLadderLength = 0;   // rows in use, 0..intLadderLength-1
  typLadderRow udtBlankOcfCell;  // every field zero or empty

  // --- The mark: a line mark (whole rows) or a block mark, its anchor and
  // end cell, the rows and columns it covers, and whether the mark colour
  // is applied ---
  bool blnLineMark = false;
  bool blnBlockMark = false;
  bool blnMarkApplied = false;
  int16_t intMarkAnchorRow = 0, intMarkAnchorCol = 0;
  int16_t intMarkEndRow = 0, intMarkEndCol = 0;
  int16_t intMarkRowFrom = 0, intMarkRowTo = 0;
  int16_t intMarkColFrom = 0, intMarkColTo = 0;
};

struct ProgramState {
  std::vector<int16_t> intProgWords = std::vector<int16_t>(kProgWords, static_cast<int16_t>(-1));
  int16_t intProgSteps = 0;
  std::vector<QString> strILLines = std::vector<QString>(kILLines);
  std::vector<QString> strRowStepNo = std::vector<QString>(kLadderRows);
};

struct DocumentState {
  QString strFileState;      // "", "New", "Old" or "UpLoad"
  bool blnModified = false;  // changed since opened, saved, created or uploaded
  bool blnParsingOK = false;  // the program buffers match the grid
  QString strProjectFile;    // path of the open project file
  // The next translation may be a partial one: false after a model or device
  // change and after edits the network table cannot follow.
  bool blnPartialParseOK = false;
  bool blnPageTabsDirty = false;  // page tabs to be rebuilt from the comment rows
};

// Bounds of the grid: a cell or row outside them is never touched.
inline bool IsLadderCell(int column, int row) {
  return column >= 0 && column < kLadderColumns && row >= 0 && row < kLadderRows;
}
inline bool IsLadderRow(int row) { return row >= 0 && row < kLadderRows; }
// The contact cell or the output cell at a place; null outside the grid.
typLadderCell* GridCellAt(Editor& ed, int column, int row);
const typLadderCell* GridCellAt(const Editor& ed, int column, int row);
typLadderRow* GridOcfAt(Editor& ed, int row);

void ClearGridCell(Editor& ed, int column, int row);
void ClearGridRowRecord(Editor& ed, int row);
// Clears every row of the grid (all 8,233), and with withStepTexts also the
// step texts and network entries. intLadderLength is left to the caller.
void ClearLadderGrid(Editor& ed, bool withStepTexts);
void ClearProgramWords(Editor& ed);
void UpdateStepCount(Editor& ed);
void ClearRowStepTexts(Editor& ed);
// Empties every instruction-list line.
void ClearILLines(Editor& ed);
// The refusals the commands share: "no work area" (text 4410) and "monitor
// mode" (texts 6066 and 6067). The Refuse... forms show the message and
// return true when there is no project / while monitoring runs.
void ShowNoWorkArea();
void ShowMonitorModeRefusal();
bool RefuseWithoutWorkArea(const Editor& ed);
bool RefuseWhileMonitoring(const Editor& ed);
// Marks an edit; always true.
bool SetModified(Editor& ed);
// File Save and File Save As (asIL: the Save As IL command).
void SaveDocument(Editor& ed);
void SaveDocumentAs(Editor& ed, bool asIL);
// Clears the IL lines and puts the bitmap area and the link table back to
// their defaults (those of PlcAreaState).
void ResetAreaDefaults(Editor& ed);
