/*
 * Recognises compare contacts by cell code and joins the texts of their cells into instruction and
 * print lines. Cells are read through GridCellAt, whose null result counts as no contact or as
 * empty text. The text builders trust the head column they are given, so a caller starting from
 * another cell first gets it from CompareContactHead.
 */
#include "editor/core/comparecontact.h"

#include <algorithm>

#include "editor/core/editor.h"

namespace {

QString TextAt(const Editor& ed, int column, int row) {
  const typLadderCell* cell = GridCellAt(ed, column, row);
  return cell ? cell->component : QString();
}

}  // namespace

bool CompareContactHead(const Editor& ed, int column, int row, int16_t& headColumn) {
  const typLadderCell* cell = GridCellAt(ed, column, row);
  if (!cell) return false;
  if (cell->code == kCellCompareHead) {
    headColumn = static_cast<int16_t>(column);
    return true;
  }
  if (cell->code >= kCellCompareFirst && cell->code <= kCellCompareLast) {
    // The code alone gives the distance: 184 in column 5 is two cells right of its head, so the
    // head is in column 3. The head cell itself is not looked at.
    headColumn = static_cast<int16_t>(column - (cell->code - (kCellCompareFirst - 1)));
    return true;
  }
  return false;
}

bool IsCompareContinuation(const Editor& ed, int column, int row) {
  const typLadderCell* cell = GridCellAt(ed, column, row);
  return cell && cell->code >= kCellCompareFirst && cell->code <= kCellCompareLast;
}

bool IsCompareContact32(const Editor& ed, int column, int row) {
  const typLadderCell* cell = GridCellAt(ed, column, row);
  return cell && cell->code == kCellCompareHead && cell->component.startsWith(u'D');
}

QString CompareMnemonic(const QString& prefix, const QString& compareText) {
  if (compareText.startsWith(u'D')) return QStringLiteral("D") + prefix + compareText.mid(1);
  return prefix + compareText;
}

QString CompareContactText(const Editor& ed, int headColumn, int row) {
  const bool is32 = IsCompareContact32(ed, headColumn, row);
  // The 32-bit form has a blank cell at head + 2, so its second operand is read at head + 3.
  return TextAt(ed, headColumn, row) + u' ' + TextAt(ed, headColumn + 1, row) + u' ' +
         TextAt(ed, headColumn + (is32 ? 3 : 2), row);
}

QString CompareContactIL(const Editor& ed, int column, int row) {
  const typLadderCell* cell = GridCellAt(ed, column, row);
  if (!cell || cell->code != kCellCompareHead) return QString();
  return CompareMnemonic(QStringLiteral("LD"), CompareContactText(ed, column, row));
}

QString CompareContactPrintText(const Editor& ed, int headColumn, int row, bool is32) {
  QString text = u' ' + TextAt(ed, headColumn, row).leftJustified(8, u' ');
  const QString first = TextAt(ed, headColumn + 1, row);
  if (is32) {
    text += first.leftJustified(18, u' ');
    text += TextAt(ed, headColumn + 3, row).leftJustified(18, u' ');
    return text;
  }
  const QString second = TextAt(ed, headColumn + 2, row);
  // A second operand of nine characters starts one place earlier, taking a blank from the gap.
  const int d = second.size() == 9 ? 1 : 0;
  if (first.size() < 9) {
    text += first + QString(std::max<int>(0, 9 - static_cast<int>(first.size()) - d), u' ');
  } else {
    // A long first operand cuts into the operator's padding instead: with nine characters, 8 + 9 +
    // 1 still puts the second operand at place 18.
    text = text.left(std::max<int>(0, 17 - static_cast<int>(first.size()) - d));
    text += first + u' ';
  }
  return text + second;
}
