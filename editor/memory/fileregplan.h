// The file-register plan as the file-register editor edits it: a working
// copy of the file registers with their display formats and the edited unit
// count, the texts by which grid cells show registers, the conversion of
// typed or pasted texts into register values, the edit operations, and the
// hand-back that commits the copy to the project.
//
// The file registers are D1000 to D7999, table entries 1000 to 7999 of
// FileRegs (8065 entries, 0 to 8064). Unit k (from 1) is D(500k + 500) to
// D(500k + 999). A 32-bit pair is an even register (the low word, width
// "LL") and the odd one above it (the high word, width "LH"); the pair's kind
// is the kind of its low word. Kinds: 'D' decimal, 'H' hex, 'R' real (the
// pair holds a single-precision pattern). A register number outside the
// table is refused: nothing changes and the text of such a cell is empty.
//
// Nothing here talks to the PLC or saves a file; the committed state lives in
// ProjectFilesState (FileRegs, intFileRegUnits) and PlcAreaState (the bitmap
// area and link-table settings).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "editor/files/projectstate.h"

struct Editor;

inline constexpr int kFrFirstReg = 1000;
inline constexpr int kFrLastReg = 7999;
inline constexpr int kFrUnitRegs = 500;

// The editor's working copy, one per opening of the editor.
struct FrWorkingCopy {
  std::vector<typFileReg> regs = std::vector<typFileReg>(kFileRegCount);
  int16_t units = 0;      // the edited unit count
  bool modified = false;  // set by every edit, cleared by the hand-back
};

// Copies FileRegs and intFileRegUnits into the working copy and clears its
// modified flag.
void LoadFrWorkingCopy(FrWorkingCopy& wc, const ProjectFilesState& project);

// Checks the text of the unit choice and sets the edited unit count. An empty
// text is refused silently; a text that is no number brings text 6055, a
// number outside 0..maxUnits text 6054 (with the model's limit in place of
// 14); both put the committed count back into the working copy. maxUnits is
// the model's highest unit count (intMaxFrBlock).
bool CheckFrUnitText(FrWorkingCopy& wc, const QString& text, int16_t committedUnits, int16_t maxUnits);

// The 16-bit cell text of register n: kind 'D' the signed decimal value
// ("-1"), any other kind "H" + 4 hex digits ("H00FF").
QString FrText16(const FrWorkingCopy& wc, int n);
// The 32-bit cell text of the pair whose low word is n (n even): kind 'H'
// "H" + 8 hex digits, high word first; kind 'R' the single-precision number
// (at most 7 significant digits), or "H" + the digits when the pattern is not
// a number; any other kind the signed 32-bit decimal value.
QString FrText32(const FrWorkingCopy& wc, int n);

// Writes a checked 16-bit text into register n: "H" hex gives kind 'H';
// "K" followed by a decimal number, "B" followed by binary digits and a plain
// decimal number give kind 'D'. A decimal value beyond 16 bits shows
// "Over 32767! (text)" or "Over -32768! (text)" and stores the limit. When
// register n belonged to a 32-bit pair, that pair becomes two single words
// (the other word keeps its value and kind).
void SetFR16(FrWorkingCopy& wc, int n, const QString& text);
// Writes a checked 32-bit text into the pair whose low word is n (n even): an
// "H" text as hex (both words kind 'H'); on a real pair a decimal text as the
// nearest single-precision pattern; any other text ("K" decimal, "B" binary
// or a decimal number, fractions rounded half to even) as decimal (both
// words kind 'D'). The words become the pair "LL"/"LH". Refused for an odd n.
void SetFR32(FrWorkingCopy& wc, int n, const QString& text);

// The rows of a clipboard text: one per line ended by CR LF (the piece after
// the last CR LF is no row), each split into its cells at TAB.
std::vector<QStringList> FrClipboardRows(const QString& text);
// Paste from Clipboard into the 16-bit grid, whose rows (from 1) hold cols
// registers each from kFrFirstReg on and whose last row is gridRows - 1:
// the text's rows from the cell at row, col (from 1) on, each cell through
// SetFR16 (cells past the units are left out), with the registers written
// in order in written. Nothing is written when the rows run past the grid or
// any row past the columns, or when there is nothing to paste (an empty
// text, no complete row, a cursor outside the cells).
enum class FrPaste : uint8_t { Pasted, NothingToPaste, PastTheRows, PastTheColumns };
FrPaste PasteFrClipboard(FrWorkingCopy& wc, const QString& text, int row, int col, int cols, int gridRows,
                         std::vector<int>& written);
// The message of a refused paste ("Out of the Row's range!", "Out of the
// Column's range!"); 0 for a paste that needs none.
int FrPasteRefusalText(FrPaste result);

// The format commands Dec ('D'), Hex ('H') and Real Number 2 ('R', 32-bit
// cells only). A 16-bit cell of register n takes the kind and the pair that
// holds n becomes two words (width "W_" in both; the other word keeps its
// kind). A 32-bit cell of pair n gives both words the kind and the widths
// "LL"/"LH". Values never change.
enum class FrCellWidth { Word, Pair };
void SetFrCellKind(FrWorkingCopy& wc, char kind, const std::vector<int>& cells, FrCellWidth width);

// Insert or delete one cell of a registers (1 a 16-bit cell, 2 a 32-bit pair)
// at register n. The registers from n to the last register inside the edited
// units are one row shifted by a: insert pushes the last a registers out and
// gives the new cells the value -1 with their formats kept; delete pulls the
// registers after the cell in, and the last a registers keep their content.
// Registers outside the units are never touched; a cell outside them changes
// nothing.
void InsertFrCell(FrWorkingCopy& wc, int n, int a);
void DeleteFrCell(FrWorkingCopy& wc, int n, int a);

// The last D register of the units; kFrFirstReg - 1 for no unit.
int FrLastRegOfUnits(int units);

// The hand-back of the editor's OK. Marks the project changed; asks text 8750
// before giving up the bitmap area when its last register lies past the
// units, and text 8751 before giving up the link table when its last word
// does. A No answer ends with false and commits nothing (an area given up
// before stays given up). Otherwise the unit count and every entry of the
// copy replace the project's and the copy's modified flag is cleared.
bool CommitFrWorkingCopy(Editor& ed, FrWorkingCopy& wc);
