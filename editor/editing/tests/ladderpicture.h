// Test helper: turns a text picture of a ladder into grid rows.
//
// One text line per grid row; tokens are separated by blanks (text inside
// [...] and (...) may hold blanks). The contact tokens fill columns 0..9 in
// order; the output token (the first one that begins with "(", "[" or ">")
// goes into the row's output cell. A leading "|" on any token draws a
// vertical line at the cell's left edge from the row above (up-link here,
// down-link on the cell above). An empty line is an empty row.
//
// Contact tokens:
//   .         empty            -        horizontal line
//   ~         horizontal lines up to column 9
//   X0        normally open    /X0      normally closed
//   P:X0      rising edge      F:X0     falling edge
//   S:S20     step contact     INV      inverter
//   J:3 j:3   jump-tag continuation with tag number 3
//   {>= D0 K10} {D<> D0 K5}   compare contact: head and its 2 (or 4) cells
//   #65:text  any element code with a component text (#0:X1, #200)
// Output tokens:
//   (Y0) (T0 K100)        coil, with a setting
//   [SET M0] [RST M0] [PLS M0] [PLF M0]
//   [CMT some text]       comment row (the text is the operand)
//   [MOV K10 D0]          function box (the text is the instruction)
//   >J:3 >j:3             jump tag      >         empty (for a link)
//   >#79:operand:second   any element code with its two texts
#pragma once

#include <QString>
#include <QStringList>

struct Editor;

// Writes the picture from grid row firstRow on and returns the number of
// rows written. The ladder length becomes at least the rows written plus
// one spare row; an open project ("New") is assumed. A malformed picture
// throws std::invalid_argument.
int DrawLadder(Editor& ed, const QString& picture, int firstRow = 0);
// The same for one picture line.
void DrawLadderRow(Editor& ed, const QString& line, int row);
// A ladder that fills the program: every one of the 8,232 rows used, 16,384
// steps (80 two-row networks of three steps, then one-row networks of two);
// the ladder length becomes the row count.
void DrawFullProgram(Editor& ed);

// strILLines up to the first empty line.
QStringList IlLines(const Editor& ed);
