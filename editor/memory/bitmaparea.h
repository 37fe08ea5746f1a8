// The bitmap kept in file registers: a row of columns eight pixels high,
// packed two columns per register, the column buffer in which the bitmap
// editor edits a working copy, its character font, the editing operations
// and the hand-back into the file registers.
//
// Packing: a column is one byte, bit r is pixel row r (row 0 at the top), a 1
// a lit pixel. Register Dn holds column 2n in its low byte and column 2n + 1
// in its high byte, so the area D(first)..D(last) is the columns 2 first to
// 2 last + 1 and Dn = (column 2n + 1) x 256 + column 2n. Example: 117E hex
// shows the column 7E hex on the left and 11 hex on its right.
//
// The buffer bytBmpColumns (MemoryEditorsState) has the columns 0..16000,
// those of D0 to D7999 and one more; only the columns of D1000 to D7999 are
// loaded or stored, the rest is scratch. Every operation keeps its writes
// inside the buffer: a column that would lie past 16000 is not written.
// A character cell is six columns: the five of a glyph and a blank one.
#pragma once

#include <QChar>
#include <array>
#include <cstdint>

struct Editor;
struct MemoryEditorsState;
struct ProjectFilesState;

inline constexpr int kBmpFirstReg = 1000;
inline constexpr int kBmpLastReg = 7999;
inline constexpr int kBmpLastColumn = 16000;
inline constexpr int kBmpGlyphCodes = 257;  // codes 0..256

// Words 0, 1 and 2 of a code's glyph (word k: columns 2k low byte, 2k + 1
// high byte); zeros for a code without one or outside 0..256.
std::array<uint16_t, 3> GlyphWords(int code);
// The glyph code of a typed character: its Latin-1 code (so the accented
// letters 192..255 map directly), 0 (blank) for anything beyond Latin-1.
int GlyphCodeOfChar(QChar c);

// Fills the whole buffer with 255 (all lit), then loads the registers.
void InitBmpBuffer(MemoryEditorsState& s, const ProjectFilesState& project, int first, int last);
// Columns 2n and 2n + 1 = low and high byte of FileRegs entry n, for the
// registers from first to last that lie in D1000..D7999.
void LoadRegsToBmp(MemoryEditorsState& s, const ProjectFilesState& project, int first, int last);
// Inverts pixel row (0..7) of column col.
void TogglePixel(MemoryEditorsState& s, int col, int row);
// Writes the glyph of a code (0..256) into columns col to col + 5, even past
// the range's last column, never past the buffer.
void WriteGlyph(MemoryEditorsState& s, int col, int code);
// Shifts the columns from col up to 2 end (the low-byte column of register
// end) n places to the right and clears col..col + n - 1; the last n columns
// of that stretch are pushed out, column 2 end + 1 stays.
void InsertColumns(MemoryEditorsState& s, int col, int n, int end);
// Shifts the columns after col..col + n - 1 up to 2 end n places to the left;
// the last n columns of the stretch keep their content, column 2 end + 1
// stays. Nothing changes when col lies beyond 2 end - n.
void DeleteColumns(MemoryEditorsState& s, int col, int n, int end);
// Sets both columns of every register from the one holding col to end to
// value (0 clears, 255 lights).
void FillAfterCursor(MemoryEditorsState& s, int col, uint8_t value, int end);
// The first column of the character cell that holds col: cells are counted in
// steps of six from column 2000 (the first column of D1000).
int BmpCharCellStart(int col);
// Copies the cell that holds col into bytCopiedChar (columns past the buffer
// read as 0).
void CopyCharCell(MemoryEditorsState& s, int col);
// Writes the copied cell into the cell that holds col; false, and nothing
// changes, while nothing has been copied.
bool PasteCharCell(MemoryEditorsState& s, int col);
// The hand-back of the editor's OK: records the area (in use, first, last),
// raises intFileRegUnits to cover its last register (never lowers it), stores
// the buffer into the registers first..last that lie in D1000..D7999 (formats
// unchanged) and marks the project changed.
void SaveBmpArea(Editor& ed, int first, int last);
