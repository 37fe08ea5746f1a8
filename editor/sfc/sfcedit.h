// Editing of the chart: the cell cursor and its bands, the commands that
// place elements at the cursor (ladder block, state, transition, branch and
// junction lines, vertical line, jump, reset), Delete, the chart's own undo
// ring, the double-click change of a state, jump or reset, the checks of the
// entry dialog, and the insertion of rows and columns. Plain functions over
// ed.sfc; the window calls them and redraws.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct SfcState;

// The entry dialog as the chart commands see it: shown modally, it reads
// and writes the exchange fields of ed.sfc (lngSfcEntrySymbol,
// intSfcEntryState; -1 after Cancel). The window answers it with
// frmSfcEntry; tests answer it with a fake.
class SfcEntryPrompt {
 public:
  virtual ~SfcEntryPrompt() = default;
  virtual void ShowSfcEntry() = 0;
};

// Before a cell's element changes: keeps its old kind and state number in
// the cell (a state is kept like a jump to it) until the next conversion.
void RememberOldCell(SfcState& s, int col, int row);

// Cursor moves; each keeps the view in step (intSfcTopRow, intSfcLeftCol
// within the scroll ranges the window shows).
void SfcCursorUp(SfcState& s);
void SfcCursorDown(SfcState& s);
void SfcCursorNextRow(SfcState& s);
void SfcCursorLeft(SfcState& s);
void SfcCursorRight(SfcState& s);
void SfcCursorHome(SfcState& s);
void SfcCursorEnd(SfcState& s);
void SfcCursorFirst(SfcState& s);
void SfcCursorLast(SfcState& s);
// The highest top row and left column the scroll bars allow.
int SfcVScrollMax(const SfcState& s);
int SfcHScrollMax(const SfcState& s);

// Element commands at the cursor cell.
void EnterLadderCell(SfcState& s);
// False when the dialog was cancelled (nothing changed).
bool EnterStateCell(SfcState& s, SfcEntryPrompt& prompt);
bool EnterJumpCell(SfcState& s, SfcEntryPrompt& prompt);
bool EnterResetCell(SfcState& s, SfcEntryPrompt& prompt);
void EnterSelBranch(SfcState& s);
void EnterSelJunction(SfcState& s);
void EnterSimBranch(SfcState& s);
void EnterSimJunction(SfcState& s);
void EnterVerticalLine(SfcState& s);
// Delete at the cursor band (the caller records the undo entry ".").
void DeleteSfcPart(SfcState& s);

// Runs one chart command by its key ("L", "S", "Q", "T", "H", "B", "U",
// "D", "V", "J", "R", "Undo", "Redo") and marks the chart modified. Unknown
// keys change nothing but the used area. "C" converts the chart into the
// ladder (sfcconvert.h) and, when it did, empties the chart's undo ring;
// true only then (the window hides itself).
bool SfcCommand(Editor& ed, const QString& key, SfcEntryPrompt& prompt);
// The Delete key: marks modified, records the undo entry, deletes.
void SfcDeleteKey(SfcState& s);

// The undo ring.
void RecordSfcUndo(SfcState& s, const QString& key, int col, int row);
void UndoSfc(SfcState& s);
void RedoSfc(SfcState& s);
// Empties the ring: building the chart anew, reading a chart file and
// converting it make the saved cells stale.
void ClearSfcUndo(SfcState& s);

// Every cell of the used area that names state o names n; the state-use
// table follows.
void RenameStateInChart(SfcState& s, int oldNo, int newNo);
// The double click on band 1 of a state, jump or reset: the entry dialog
// changes its number or symbol. True when the chart changed (then it is
// marked modified).
bool SfcDoubleClick(SfcState& s, SfcEntryPrompt& prompt);

// The ladder rows behind a chart cell, for a click: the ladder row of a
// state's step contact (-1 none), the first output from a row on that SETs,
// RSTs or drives (coil) the named state (-1 none), and the ladder cell that
// a click on band `band` of (col, row) shows: false when it shows none.
int FindStepRow(const Editor& ed, const QString& name);
int FindTargetOutputRow(const Editor& ed, int row, const QString& name);
bool SfcCellLadderPlace(const Editor& ed, int col, int row, int band, int& ladderColumn, int& ladderRow);

// The checks of the entry dialog's OK: text is upper-cased in place.
enum class SfcEntryCheck { Ignore, OutOfRange, StateUsed, Ok };
SfcEntryCheck CheckSfcEntry(const Editor& ed, QString& text, int32_t symbol, int16_t& stateNo);
// The range message of the entry dialog: text 6287 and " (S0~S<last>)".
QString SfcEntryRangeMessage(const Editor& ed);

// Insertion of rows and columns at the cursor (not recorded for undo).
// Columns stop at the grid's last column and rows at its last row: such an
// insert does nothing.
// The popup's Insert Row and Insert Column at the cursor; a changed chart is
// marked modified. True when the chart changed.
bool SfcInsertRowAtCursor(SfcState& s);
bool SfcInsertColumnAtCursor(SfcState& s);
bool IsBlankSfcCell(const SfcState& s, int col, int row);
void InsertSfcRow(SfcState& s, int col, int row);
bool InsertRowInColumn(SfcState& s, int col, int row);
void InsertRowAcross(SfcState& s, int fromCol, int toCol, int row);
// Column 0 is refused with message 8762.
void InsertSfcColumn(SfcState& s, int col, int row);
void ShiftColumnRun(SfcState& s, int c1, int r1, int c2, int r2);
