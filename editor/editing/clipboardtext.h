// The clipboard text of ladder cells: a header line "KelvoID" TAB rows TAB
// columns TAB "True"/"False" (output column included) TAB first column,
// then one line per cell of the area, row by row, left to right, the output
// cell last: contact cells as code TAB up TAB down TAB text, output cells as
// code TAB up TAB down TAB operand TAB second text. Lines end with CR LF.
// Building and reading the text are pure; the system clipboard is reached
// through the Clipboard role (editor/editing/roles.h).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "editor/core/ladder.h"

struct Editor;

// The marker of the first header field (compared exactly).
inline constexpr const char* kClipboardMarker = "KelvoID";

// The clipboard text of the copy buffer and the copied area (the mark
// extents after a copy).
QString BuildClipboardText(const Editor& ed);

// A clipboard text taken apart and checked.
struct ClipboardLadder {
  int16_t rows = 0;
  int16_t cols = 0;
  bool hasOcf = false;
  int16_t colFrom = 0;
  // Every line after the header up to the first empty line, split at TAB.
  std::vector<QStringList> cellLines;
};

// Steps 1 and 2 of the reader: true when the first line has exactly five
// TAB-separated fields and the first is "KelvoID".
bool IsClipboardLadderText(const QString& text);
// Reads and checks the whole text: the header's numbers (rows at least 1,
// columns 1..11, first column 0..10, with output cells first column +
// columns = 11), at most rows x columns cell lines, every code, link and
// number field. False with a reason when the text breaks any of them.
bool ParseClipboardLadder(const QString& text, ClipboardLadder& out, QString& reason);

// Fills rows of ten contact cells and one output cell from the parsed cell
// lines, the area starting at column startCol; false when a cell would fall
// outside the rows or columns.
bool FillRowsFromClipboard(const ClipboardLadder& clip, int16_t startCol,
                           std::vector<std::array<typLadderCell, kLadderColumns>>& contacts,
                           std::vector<typLadderRow>& ocf);

// Menu "Copy to Clipboard": fills the copy buffer from the mark (or the
// cursor element) and puts its text on the clipboard.
void CopyMarkToClipboard(Editor& ed);
// Menu "Paste from Clipboard": pastes the clipboard's ladder text at the
// cursor (insert mode: as whole rows). A text that does not fit or is
// malformed changes nothing.
void PasteFromClipboard(Editor& ed);
// True when the clipboard holds ladder text (the popup menu's paste item).
bool ClipboardHasLadder(Editor& ed);
// True when a block of cols columns fits at the cursor (with output cells
// it must end on the output column; a comment-row cursor moves to column 0
// first); otherwise message 4338 or 4339 and false.
bool CheckPasteFit(Editor& ed, bool blnHasOcf, int16_t intCols);
