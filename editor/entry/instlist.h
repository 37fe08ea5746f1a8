// The instruction list window's model, without windows: the list lines
// (an 8-character step field, then the instruction line), the line an edit
// builds, the text a double click edits, the MPS/MPP balance, and the
// construction of the ladder from the edited list.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct Editor;

constexpr int kInstListStepField = 8;  // columns 1-8: the step number

// The list line of strILLines[i]: the step left-aligned in 8 columns while
// the program buffers match the grid (blanks otherwise), then the line.
QString InstListLine(const Editor& ed, int index);
// Every line of strILLines up to its first empty one, then one empty line.
QStringList InstListLines(const Editor& ed);

// The line an accepted edit inserts: 8 blanks, the first word of the text
// (upper-cased, split at single blanks), and when more words follow, that
// word padded to 6 characters and each further word after one blank
// (consecutive blanks give empty words and so extra blanks).
QString EditedInstListLine(const QString& text);
// The text a double click opens on a list line: from column 9 on, the words
// joined by single blanks; a line ending in a blank keeps one.
QString InstListEditText(const QString& line);
// The edit assembles (upper-cased); intAsmError is left as the assembly set
// it.
bool CheckInstLine(Editor& ed, const QString& text);

// The mnemonic of a list line: columns 9-14 without trailing blanks.
QString InstListMnemonic(const QString& line);
// MPS counts +1 and MPP -1 over the lines; true when the count ends at 0.
bool MpsMppBalanced(const QStringList& lines);

// The list fits an instruction list of `capacity` lines (empty lines at
// its end do not count).
bool InstListFits(const QStringList& lines, size_t capacity);

// What a construction from the list left.
enum class InstListBuild {
  Built,       // the ladder was constructed (intConstructError 0)
  Unbalanced,  // MPS/MPP differ: message 8639, intConstructError -1, nothing changed
  TooLong,     // more lines than the instruction list holds: message, nothing changed
  Failed,      // the construction stopped with its own message
};
// The list back into strILLines (mnemonic, one blank, the rest from column
// 15; the entries after it emptied) and ConstructLadder.
InstListBuild ConstructFromInstList(Editor& ed, const QStringList& lines);

// The "No" of the close question after a failed construction: strILLines
// from the lines copied when the window opened (each as its first six
// columns without trailing blanks and the rest from column 7) and the
// ladder constructed and compiled from them.
void RestoreInstListOpening(Editor& ed, const std::vector<QString>& opening);
