/*
 * Turns text pictures of ladder rows into cells of the editor's grid and reads the IL lines back
 * as a list. Each picture line is split into tokens, and a token writes either contact cells from
 * the current column on or the output cell that ends the row. Drawing lies over what the grid
 * already holds: cells that no token writes keep their content, and no link is ever cleared. A
 * refused picture throws std::invalid_argument, and whatever was drawn before the throw stays in
 * the grid.
 */
#include "editor/editing/tests/ladderpicture.h"

#include <stdexcept>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"

namespace {

[[noreturn]] void Bad(const QString& what, const QString& line) {
  throw std::invalid_argument((what + QStringLiteral(": ") + line).toStdString());
}

// Splits at blanks and tabs, except between an opening bracket and its partner, so "X0 {>= D0 K1}
// |(Y0)" gives three tokens. Only one closing character is awaited at a time; other brackets met
// meanwhile are plain text.
QStringList Tokens(const QString& line) {
  QStringList tokens;
  QString current;
  QChar close;
  for (QChar ch : line) {
    if (!close.isNull()) {
      current += ch;
      if (ch == close) close = QChar();
      continue;
    }
    if (ch == u' ' || ch == u'\t') {
      if (!current.isEmpty()) tokens << current;
      current.clear();
      continue;
    }
    current += ch;
    if (ch == u'(') close = u')';
    else if (ch == u'[') close = u']';
    else if (ch == u'{') close = u'}';
  }
  if (!close.isNull()) Bad(QStringLiteral("unclosed token"), line);
  if (!current.isEmpty()) tokens << current;
  return tokens;
}

// Looks past a leading | so that "|(Y1)" counts as an output. A compare such as "{>= D0 K1}" stays
// a contact because its > is not the first character.
bool IsOutputToken(const QString& token) {
  const QString t = token.startsWith(u'|') ? token.mid(1) : token;
  return t.startsWith(u'(') || t.startsWith(u'[') || t.startsWith(u'>');
}

// Leaves the links alone, which lets the caller set a link before the cell itself is written.
void SetContact(Editor& ed, int column, int row, int16_t code, const QString& text) {
  if (column >= kLadderColumns) Bad(QStringLiteral("more than ten contact cells"), QString::number(row));
  typLadderCell& cell = ed.ladder.udtContactCells[column][row];
  cell.code = code;
  cell.component = text;
}

// A vertical line is stored at both ends: "|." at column 1 of row 1 sets upLink 1 there and
// downLink 2 in row 0. Column 10 means the output cell, which lives in its own array.
void LinkFromAbove(Editor& ed, int column, int row) {
  if (row == 0) Bad(QStringLiteral("a line from above on the first row"), QString());
  if (column == 10) {
    ed.ladder.udtOcfCells[row].upLink = 1;
    ed.ladder.udtOcfCells[row - 1].downLink = 2;
  } else {
    ed.ladder.udtContactCells[column][row].upLink = 1;
    ed.ladder.udtContactCells[column][row - 1].downLink = 2;
  }
}

// Writes a contact token at column; returns the next free column.
int PutContact(Editor& ed, const QString& token, int column, int row, const QString& line) {
  if (token == u".") return column + 1;
  if (token == u"-") {
    SetContact(ed, column, row, 'H', QString());
    return column + 1;
  }
  // Fills up to column 9 and returns 10, so only an output token can write after it.
  if (token == u"~") {
    for (int c = column; c < kLadderColumns; ++c) SetContact(ed, c, row, 'H', QString());
    return kLadderColumns;
  }
  if (token == u"INV") {
    SetContact(ed, column, row, 'I', QString());
    return column + 1;
  }
  if (token.startsWith(u'{')) {
    const QStringList parts = token.mid(1, token.size() - 2).split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3) Bad(QStringLiteral("compare contact needs operator and two operands"), line);
    SetContact(ed, column, row, kCellCompareHead, parts[0]);
    SetContact(ed, column + 1, row, kCellCompareFirst, parts[1]);
    // An operator starting with D takes five cells instead of three. The second operand then moves
    // to the fourth cell, and the third and fifth hold a single blank.
    if (parts[0].startsWith(u'D')) {
      SetContact(ed, column + 2, row, kCellCompareFirst + 1, QStringLiteral(" "));
      SetContact(ed, column + 3, row, kCellCompareFirst + 2, parts[2]);
      SetContact(ed, column + 4, row, kCellCompareLast, QStringLiteral(" "));
      return column + 5;
    }
    SetContact(ed, column + 2, row, kCellCompareFirst + 1, parts[2]);
    return column + 3;
  }
  if (token.startsWith(u'#')) {
    const int colon = token.indexOf(u':');
    bool ok = false;
    // The code is the number between # and the first colon: "#65:X3" writes code 65 with the text
    // X3. Without a colon the text is empty.
    const int code = token.mid(1, colon < 0 ? -1 : colon - 1).toInt(&ok);
    if (!ok) Bad(QStringLiteral("bad element code"), line);
    SetContact(ed, column, row, static_cast<int16_t>(code), colon < 0 ? QString() : token.mid(colon + 1));
    return column + 1;
  }
  if (token.size() > 2 && token[1] == u':') {
    const QChar kind = token[0];
    if (kind == u'P' || kind == u'F' || kind == u'S' || kind == u'J' || kind == u'j') {
      SetContact(ed, column, row, static_cast<int16_t>(kind.unicode()), token.mid(2));
      return column + 1;
    }
  }
  if (token.startsWith(u'/')) {
    SetContact(ed, column, row, 'B', token.mid(1));
    return column + 1;
  }
  // Any token that matched no form above ends up here with its whole text.
  SetContact(ed, column, row, 'A', token);
  return column + 1;
}

void PutOutput(Editor& ed, const QString& token, int row, const QString& line) {
  typLadderRow& out = ed.ladder.udtOcfCells[row];
  // Ends the row without writing the output cell; as "|>" it still draws the vertical line.
  if (token == u">") return;
  if (token.startsWith(u'(')) {
    const QStringList parts = token.mid(1, token.size() - 2).split(u' ', Qt::SkipEmptyParts);
    out.code = 'O';
    // A missing part reads as an empty string, so "(Y0)" clears the instruction.
    out.operand = parts.value(0);
    out.instruction = parts.value(1);
    return;
  }
  if (token.startsWith(u'[')) {
    const QString body = token.mid(1, token.size() - 2);
    const QString word = body.section(u' ', 0, 0);
    out.code = 'U';
    if (word == u"SET" || word == u"RST" || word == u"PLS" || word == u"PLF") {
      out.instruction = word;
      out.operand = body.section(u' ', 1);
    } else if (word == u"CMT") {
      out.instruction = word;
      // Skips "CMT" and one blank, keeping the rest of the text with its spacing.
      out.operand = body.mid(4);
    } else {
      out.instruction = body;
    }
    return;
  }
  if (token.startsWith(u">#")) {
    const QStringList parts = token.mid(2).split(u':');
    out.code = static_cast<int16_t>(parts.value(0).toInt());
    out.operand = parts.value(1);
    out.instruction = parts.value(2);
    return;
  }
  if (token.size() > 3 && (token.startsWith(u">J:") || token.startsWith(u">j:"))) {
    out.code = static_cast<int16_t>(token[1].unicode());
    out.operand = token.mid(3);
    return;
  }
  Bad(QStringLiteral("bad output token ") + token, line);
}

}  // namespace

void DrawLadderRow(Editor& ed, const QString& line, int row) {
  if (!IsLadderRow(row)) Bad(QStringLiteral("row outside the grid"), line);
  int column = 0;
  bool output = false;
  // The column advances by the cells each contact token takes: in "X0 {>= D0 K1} X1" the compare
  // fills columns 1 to 3 and X1 lands in column 4.
  for (QString token : Tokens(line)) {
    if (output) Bad(QStringLiteral("token after the output cell"), line);
    const bool link = token.startsWith(u'|');
    if (link) token = token.mid(1);
    if (IsOutputToken(token)) {
      if (link) LinkFromAbove(ed, 10, row);
      PutOutput(ed, token, row, line);
      output = true;
      continue;
    }
    if (link) LinkFromAbove(ed, column, row);
    column = PutContact(ed, token, column, row, line);
  }
}

// Draws 80 networks of two rows, X1 parallel to X0, then single-row networks from row 160 to the
// row limit.
void DrawFullProgram(Editor& ed) {
  int row = 0;
  for (int i = 0; i < 80; ++i) {
    DrawLadderRow(ed, QStringLiteral("X0 ~ (Y0)"), row++);
    DrawLadderRow(ed, QStringLiteral("X1 |."), row++);
  }
  while (row < kLadderRowLimit) DrawLadderRow(ed, QStringLiteral("M10 ~ (M20)"), row++);
  ed.ladder.intLadderLength = kLadderRowLimit;
}

int DrawLadder(Editor& ed, const QString& picture, int firstRow) {
  QStringList lines = picture.split(u'\n');
  // A raw string's first and last line break do not make rows.
  if (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
  // The list is tested again because removing the first line may have emptied it. Blank lines
  // inside the picture still count as rows.
  if (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  for (int i = 0; i < lines.size(); ++i) DrawLadderRow(ed, lines[i], firstRow + i);
  const int rows = static_cast<int>(lines.size());
  // Counts one row beyond the picture, up to the row limit: two lines drawn at row 5 need a length
  // of 8. A longer ladder is never shortened.
  const int length = std::min(firstRow + rows + 1, kLadderRowLimit);
  if (ed.ladder.intLadderLength < length) ed.ladder.intLadderLength = static_cast<int16_t>(length);
  if (ed.doc.strFileState.isEmpty()) ed.doc.strFileState = QStringLiteral("New");
  return rows;
}

QStringList IlLines(const Editor& ed) {
  QStringList lines;
  for (const QString& line : ed.prog.strILLines) {
    // The first empty line ends the program, so entries after it never reach a comparison.
    if (line.isEmpty()) break;
    lines << line;
  }
  return lines;
}
