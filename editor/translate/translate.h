// The ladder translation: the grid, network by network, into the
// instruction list (strILLines), the program words (intProgWords), the step
// texts of the rows, the steps of every line and cell, the net-comment
// block and the network table. Errors are shown once, stop the run and put
// the cursor on the faulty cell.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

struct Editor;

// --- Translation driver ---

// Translates the whole grid; returns at once while a run is going on.
// Callers read ed.doc.blnParsingOK or ed.translate.blnParseError.
void ParseLadder(Editor& ed);
// The run itself (ParseLadder runs it between AllocParseWork and
// FreeParseWork).
void ParseAllNetworks(Editor& ed);
void AllocParseWork(Editor& ed);
void FreeParseWork(Editor& ed);
// The number of used rows (last used row + 1), also stored in rows; -1
// after "Ladder is Empty." when no row is used.
int16_t GetUsedRowCount(Editor& ed, int16_t& rows);
int16_t GetUsedRowCount(Editor& ed);
// Empties every step text and network entry and the line steps 0..16383.
void ClearStepTables(Editor& ed);
// The step recorded for a grid cell (column 10 = the output cell); 0 when
// the cell produced no instruction or lies outside the table.
int16_t CellStepAt(const Editor& ed, int column, int row);

// --- Grid row queries ---

// An element in some cell of the row (false outside the grid).
bool IsRowUsed(const Editor& ed, int row);
// No cell of the row is joined to the row above (true outside the grid).
bool IsNetworkStartRow(const Editor& ed, int row);
// Some cell of the row is joined to the row below (false outside the grid).
bool RowLinksDown(const Editor& ed, int row);
void SkipToNextUsedRow(const Editor& ed, int16_t& row, int limit);
// Sets ed.translate.intNetEndRow to the first row after startRow that
// starts a network, or to limit when none does before it.
void FindNetworkEndRow(Editor& ed, int startRow, int limit);

// --- Cell pre-check and error location ---

void PreCheckCells(Editor& ed, int rows);
// The same check for rows from..to-1 alone, in row order: false after the
// message of the first faulty cell (intErrCol / intErrRow set).
bool PreCheckRows(Editor& ed, int from, int to);
// A vertical link the tidying cleared: the cell (column 10 = the output
// cell), which half and its value before.
struct GridLinkChange {
  int16_t column = 0;
  int16_t row = 0;
  bool down = false;
  int16_t old = 0;
};
// What a network walk asks of every row, noted by the tidying when asked:
// an element in some cell (IsRowUsed) and, after the tidying, an up-link in
// some cell (the row does not start a network).
constexpr uint8_t kRowUsed = 1;
constexpr uint8_t kRowJoined = 2;
// Tidies the links of rows 0..rows-1; every cleared half goes to changes
// when given, so that PutBackGridLinks can undo the tidying, and the flags
// of rows 0..rows-1 to rowFlags when given.
void CleanGridLinks(Editor& ed, int rows, std::vector<GridLinkChange>* changes = nullptr,
                    std::vector<uint8_t>* rowFlags = nullptr);
void PutBackGridLinks(Editor& ed, const std::vector<GridLinkChange>& changes);
// True (after the message) when the current network has more than 256 rows.
bool CheckNetworkRowLimit(Editor& ed, int rows);
// Where the ladder view stands, as GotoLadderCell needs it.
struct LadderViewport {
  int16_t intWindowSplit = 0;  // non-zero: the view is split into two panes
  int16_t intCurPane = 0;      // 2: the lower pane is being edited
  int16_t intPaneRows0 = 0;    // rows of the upper pane
  int16_t intRowsShown = 0;    // screen rows shown
  int16_t intRowOffset = 0;    // grid row on the first screen row of the pane
  int16_t vScroll1Value = 0;   // the upper (or only) pane's scroll bar
  int16_t vScroll1Max = 0;
  int16_t vScroll2Value = 0;   // the lower pane's scroll bar
  int16_t vScroll2Max = -1;
};
// Scrolls the ladder view so that the row shows and puts the cursor on the
// cell (column 10 = the output cell) through ed.roles.ladderView; nothing
// for a negative column or row or while the ladder window is not loaded.
void GotoLadderCell(Editor& ed, int column, int row);
void ConvertCellSteps(Editor& ed);
// Empty program words and IL lines, every counter of a run at its start
// (instructions, steps, net comments, the network start row) and no error.
void ResetParseCounters(Editor& ed);
bool ParseOneNetwork(Editor& ed, int startRow, int endRow, int16_t& step, int16_t& line);

// --- Network assembly and net comments ---

// Assembles lines firstLine..intInstCount-1 behind the program so far;
// ed.assembly.intAsmError is 0 on success.
void AssembleNetwork(Editor& ed, int firstLine);
// The two words of a net comment and its record in the net-comment block.
void AssembleNetComment(Editor& ed, const QString& text);
// The same for a text already in its stored form (NetCommentTextBytes).
void AssembleNetCommentBytes(Editor& ed, const QByteArray& bytes);
// Splits a net-comment text for display: a first line of at most 100 bytes
// (or up to a carriage return) and the rest.
void SplitNetCommentLine(const QString& text, QString& firstLine, QString& rest);
