// The device comment table's model, without windows: the work copies of
// the comments and wiring texts, the rows listed per device class (with the
// used and assigned marks that colour their numbers), the storing of an
// edited row into the work copies, the copy text of a cell block and the
// cells of a pasted text, and what OK writes back into the device tables.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Editor;

// Device classes of the work copies.
enum CommentClass : int { kCmtX, kCmtY, kCmtM, kCmtS, kCmtT, kCmtC, kCmtD, kCmtP, kCmtIX, kCmtIT, kCmtIC, kCmtClasses };

constexpr int kCommentTableColumns = 4;  // number, nickname, comment, wiring

// The comments (every class) and wiring texts (X and Y) being edited,
// indexed by the number within the class (X and Y by the octal number's
// value).
struct CommentWork {
  std::array<std::vector<QString>, kCmtClasses> strCmtWork;
  std::vector<QString> strWireWorkX, strWireWorkY;
  CommentWork();
};

// One listed row.
struct CommentTableRow {
  QString number;
  QString nickname;
  QString comment;
  QString wiring;
  bool used = false;
  bool assigned = false;
};

// Load: nickname work copies cleared and filled, used marks brought up to
// date, comments and wiring texts copied.
void LoadCommentTable(Editor& ed, CommentWork& work);
// The comment field of every record of every segment of the model into
// the work copies (the wiring of X and Y too).
void GetCC_All(Editor& ed, CommentWork& work);
// Empties every nickname work copy.
void ClearNickWork(Editor& ed);

// The rows a class choice lists ("ALL", "X".."I", or a class letter with a
// number; a text whose first letter names no class lists nothing). With
// the filter only the numbers that are used or assigned.
std::vector<CommentTableRow> CommentTableRows(const Editor& ed, const CommentWork& work, const QString& choice,
                                              bool usingFilter);
// The row a class choice with a number scrolls to: the first whose number,
// read from its second character, is not less than that number; -1 when
// none is, or the choice has no number.
int CommentTableScrollRow(const std::vector<CommentTableRow>& rows, const QString& choice);
// The wiring column belongs to the choice ("ALL", "X..." or "Y...").
bool CommentTableHasWiring(const QString& choice);
// X and Y rows take wiring texts.
bool IsXYRow(const QString& number);

// Stores one grid row into the work copies: line breaks removed, texts cut
// to 16, 72 and 10 bytes (with the cut message); the wiring only for X and
// Y. An empty number or an unknown class stores nothing.
void StoreCompRow(Editor& ed, CommentWork& work, const QString& number, const QString& nickname,
                  const QString& comment, const QString& wiring);
// OK: the nickname work copies into the device tables, and the comments and
// wiring texts of the work copies.
void StoreNicknames(Editor& ed);
void StoreComments(Editor& ed, const CommentWork& work);
QString StripLineBreaks(const QString& text);

// A cell text as the clipboard and the text export carry it: TAB, CR and
// LF become blanks, so a text cannot break the rows and cells apart.
QString CommentCellText(const QString& text);
// The clipboard text of a block of cells: each cell followed by TAB, the
// last of a row by CR LF (also after the last row).
QString CommentCopyText(const std::vector<QStringList>& cells);
// A pasted text cut into pieces at CR LF and cells at TAB.
std::vector<QStringList> CommentPasteCells(const QString& text);
// One cell a paste sets: grid row (from 0), column and text.
struct CommentPasteCell {
  int row = 0;
  int col = 0;
  QString text;
};
// Paste into a table of rowCount rows with the current cell at row, col
// (from 0): the cells to set, in order. refused is set when the text does not
// fit (text 8547): no cells when its first line or its pieces run past the
// table, else the cells before the first that would.
std::vector<CommentPasteCell> CommentPastePlan(const QString& text, int row, int col, int rowCount, bool& refused);
