// The hold-area editor's model: which latched devices of the current model
// it lists (M, S, T, C and D segments above their latched bases), the texts
// of a device's value read from the PLC image bytPlcImage, and the store of
// a typed or pasted value text back into the image bytes of the device.
//
// Image bytes as the image map places them (protocol/plcimagemap.h): M and
// S their bits, T and C below 200 a word, C from 200 on a double word, D a
// word, a 32-bit pair the double word from there (Dn the low word). Words
// high byte first, double words low word first.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct Editor;

// Number systems of a value cell: 0 decimal, 1 hex, 5 Real 2, 6 Real 10.
inline constexpr int kHaDec = 0;
inline constexpr int kHaHex = 1;
inline constexpr int kHaReal2 = 5;
inline constexpr int kHaReal10 = 6;

// Class choices of the View menu: 0 all, 1 M, 2 S, 3 T, 4 C, 5 D.
inline constexpr int kHaAllTypes = 0;

// One listed device: the five cells of its grid row and its colour state.
struct HoldAreaRow {
  QString device;    // "D7000"
  QString nickname;
  QString value;     // in decimal (a 32-bit D pair by its real marks)
  QString marker;    // "*", "R", "R10" or empty
  QString comment;
  bool used = false;
  bool assigned = false;
};

// The rows of a class choice; all devices when showAll, else only the used
// or assigned ones. A 32-bit D pair is one row.
std::vector<HoldAreaRow> HoldAreaRows(Editor& ed, int showType, bool showAll);

// Whether the D register is shown as the low word of a 32-bit pair.
bool HoldAreaIsDPair(const Editor& ed, int n);

// The "32-bit" cell of a device's row as a rebuild shows it: "*" for a
// 32-bit counter, for a D pair "R10" or "R" by its real marks, else "*";
// empty for every other row.
QString HoldAreaRowMarker(const Editor& ed, const QString& device);

// Class letter and number of a device text ("C235" -> 'C', 235); false for a
// text that names no device of the hold-area classes.
bool HoldAreaDevice(const QString& device, QChar& letter, int& number);

// The value text of a device in a number system.
QString HoldAreaValueText(Editor& ed, QChar letter, int n, int numSys);
QString HoldAreaRowValueText(Editor& ed, const QString& device, int numSys);

// Stores a value text for a device into the image. True when accepted; the
// text then holds its normal form. A rejected text has shown its message
// (none for an empty 16-bit value) and nothing was written.
bool HoldAreaStoreText(Editor& ed, const QString& device, QString& text);

// Paste from Clipboard over the value cells: the text's lines (each ended by
// CR LF; the piece after the last one is not pasted) fill the chosen rows
// first..first + count - 1, repeated when more rows are chosen than the text
// has lines.
struct HoldAreaClipPaste {
  int message = 0;  // 8619, 8620 or 8511 when refused
  int first = 0;
  int count = 0;
  QStringList lines;
  const QString& Line(int i) const { return lines[i % lines.size()]; }
};
// The paste of a text over the chosen rows t0..t1 (from 1; t0 0 when the
// grid has no current cell) with the cursor in row current (from 1) of a
// grid of deviceRows rows. False when there is nothing to paste (an empty
// text, no complete line, no current cell); otherwise true, and a refused
// paste has its message: a TAB in the first line 8619, lines or rows past
// the last row 8620, a choice that is no multiple of the lines 8511.
bool PlanHoldAreaPaste(const QString& text, int t0, int t1, int current, int deviceRows, HoldAreaClipPaste& plan);

// The undo value of a cell: its text and its row's 32-bit marker.
int32_t HoldAreaCellToLong(const QString& text, const QString& marker);
// The text an undo writes back for a value and a marker.
QString HoldAreaUndoText(int32_t value, const QString& marker);

// The value cell of a row as the text export writes it: the shown text,
// except for a real pair shown as a number, which is written so that it
// reads back as the same two words: "R" the shortest text of the very same
// single (up to 9 significant digits where the grid shows 7), "R10" the
// mantissa with "E" and its exponent whenever either is 0 would lose a word
// ("0E+7"; "12345" for the exponent 0).
QString HoldAreaFileValueText(const Editor& ed, const QString& device, const QString& marker, const QString& shown);

// The grid's text export (Save As to a .TXT name) read back: a header line,
// then one line per listed row, its five cells (device, nickname, value,
// marker, comment) separated by TAB. The value is taken as the export writes
// it: 0 or 1 for M and S, a decimal number or "H" and hex digits, a real for
// the markers "R" and "R10" (for "R10" a whole number without exponent is the
// mantissa with the exponent 0); the marker "*" or a real one makes a D row
// the 32-bit pair. A file edited by hand is taken too: lines ended by CR LF,
// LF, CR or CR CR LF, the last one with or without its end, blank lines
// between and after the rows, a TAB after the last cell, a row of four cells
// (no comment), markers in small letters and a file without its header line.
// Every row must name a device of the model's hold ranges (a row of the grid
// with every device shown). When a line cannot be taken nothing was written
// and line names it (from 1): NotTabSeparated for a line without a TAB in a
// text whose lines name devices (commas or blanks in place of the TABs),
// NotHoldDevice for a device outside the hold ranges
// (device names it), Damaged for a cell that cannot be taken. NotText when
// the data is no such text at all.
enum class HoldAreaTextLoad { NotText, Damaged, NotTabSeparated, NotHoldDevice, Loaded };
struct HoldAreaTextResult {
  HoldAreaTextLoad load = HoldAreaTextLoad::NotText;
  int line = 0;
  QString device;
};
HoldAreaTextResult LoadHoldAreaText(Editor& ed, const QString& text);
