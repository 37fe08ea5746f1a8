/*
 * Keeps the two halves of a jump tag in step: the output cell of the tag row and the column-0
 * continuation cell further down, which share one number text and one letter. Numbers come from a
 * single counter in ed.construct that must be raised above every number in use before new ones are
 * drawn, as the project load and the paste do. The partner of a tag is found by scanning downward
 * for that text, so renumbering has to write both halves together. The letter is derived data,
 * worked out again from column 9 of the tag row whenever that cell may have changed.
 */
#include "editor/editing/jumptagedit.h"

#include <algorithm>
#include <vector>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/editstate.h"
#include "editor/core/gridcells.h"
#include "editor/translate/constructstate.h"

namespace {

// Last row a walk down the ladder may visit: the spare row, never past the
// grid.
int LastVisitRow(const Editor& ed) {
  return std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows - 1);
}

// The tag number of a tag text; -1 when the text is not a number.
int TagNumber(const QString& text) {
  // Text that is no number, and negative numbers, both give -1, so they never win the search for
  // the highest number.
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok && n >= 0 ? n : -1;
}

// True when the column-0 cell of row is a continuation carrying text.
bool IsContinuationOf(const Editor& ed, int row, const QString& text) {
  if (!IsLadderRow(row)) return false;
  const typLadderCell& cell = ed.ladder.udtContactCells[0][row];
  return IsJumpTagCode(cell.code) && cell.component == text;
}

}  // namespace

int16_t NextJumpTagNo(Editor& ed) {
  const int16_t n = ed.construct.intNextJumpTagNo;
  // The counter stops at 32767, the largest int16_t, instead of overflowing to a negative number.
  if (ed.construct.intNextJumpTagNo < 32767) ++ed.construct.intNextJumpTagNo;
  return n;
}

void InitJumpTagCounter(Editor& ed) {
  const int last = std::min<int>(ed.ladder.intLadderLength, kLadderRows) - 1;
  int highest = -1;
  for (int r = 0; r <= last; ++r) {
    const typLadderRow& out = ed.ladder.udtOcfCells[r];
    if (IsJumpTagCode(out.code)) highest = std::max(highest, TagNumber(out.operand));
  }
  // The counter is only ever raised. Tags 2 and 7 set it to 8 unless it is higher already; with no
  // tags highest stays -1 and the counter is left alone.
  if (highest + 1 > ed.construct.intNextJumpTagNo)
    ed.construct.intNextJumpTagNo = static_cast<int16_t>(std::min(highest + 1, 32767));
}

void PutJumpTagCell(Editor& ed, int16_t row, int16_t offset, bool connected, int16_t column) {
  const int target = row + offset;
  // Both cells are checked before a number is drawn, so a refused call uses up no number and
  // leaves no lone half.
  if (!IsLadderRow(row) || !IsLadderCell(column, target)) return;
  const int16_t letter = connected ? 'J' : 'j';
  const QString number = QString::number(NextJumpTagNo(ed));
  typLadderRow& out = ed.ladder.udtOcfCells[row];
  out.code = letter;
  out.operand = number;
  out.instruction.clear();
  typLadderCell& cell = ed.ladder.udtContactCells[column][target];
  cell.code = letter;
  cell.component = number;
}

void RefreshJumpTagKind(Editor& ed, int16_t row) {
  if (!IsLadderRow(row) || row > kLadderRowLimit) return;
  typLadderRow& out = ed.ladder.udtOcfCells[row];
  if (!IsJumpTagCode(out.code)) return;
  const int last = LastVisitRow(ed);
  // The first continuation below with the same text is the partner. Without one nothing changes,
  // so the letter is never altered on one half alone.
  for (int r = row + 1; r <= last; ++r) {
    if (!IsContinuationOf(ed, r, out.operand)) continue;
    const int16_t letter = ed.ladder.udtContactCells[9][row].code != 0 ? 'J' : 'j';
    out.code = letter;
    ed.ladder.udtContactCells[0][r].code = letter;
    return;
  }
}

void RefreshJumpTagKinds(Editor& ed, int16_t fromRow, int16_t toRow) {
  int to = toRow == -1 ? ed.ladder.intLadderLength : toRow;
  to = std::min<int>(to, ed.ladder.intLadderLength);
  to = std::min(to, kLadderRows - 1);
  for (int r = std::max<int>(fromRow, 0); r <= to; ++r) RefreshJumpTagKind(ed, static_cast<int16_t>(r));
}

void RefreshJumpTagKindAfterEntry(Editor& ed, int16_t column, int16_t row) {
  if (column == 9) RefreshJumpTagKind(ed, row);
}

int16_t LastSegmentRow(const Editor& ed, int16_t row, int16_t fromRow) {
  if (!IsJumpTagRow(ed, row)) return row;
  QString number = ed.ladder.udtOcfCells[row].operand;
  const int last = LastVisitRow(ed);
  // Example with fromRow 4: row 4 has tag 7, row 5 continues 7 and has tag 8, row 6 continues 8
  // without a tag. The walk switches to 8 at row 5 and returns 6. The first row without a tag
  // decides: if it does not carry the current number, the starting row is returned.
  for (int r = std::max<int>(fromRow + 1, 0); r <= last; ++r) {
    if (IsJumpTagRow(ed, r)) {
      if (IsContinuationOf(ed, r, number)) number = ed.ladder.udtOcfCells[r].operand;
      continue;
    }
    return IsContinuationOf(ed, r, number) ? static_cast<int16_t>(r) : row;
  }
  return row;
}

bool JumpTagPairsInside(const Editor& ed, int16_t fromRow, int16_t toRow) {
  const int from = std::max<int>(fromRow, 0);
  const int to = std::min<int>(toRow, kLadderRows - 1);
  for (int r = from; r <= to; ++r) {
    if (IsJumpTagRow(ed, r)) {
      const QString& number = ed.ladder.udtOcfCells[r].operand;
      bool found = false;
      for (int p = r; p <= to && !found; ++p) found = IsContinuationOf(ed, p, number);
      if (!found) return false;
    }
    if (IsJumpTagCell(ed, r, 0)) {
      const QString& number = ed.ladder.udtContactCells[0][r].component;
      bool found = false;
      for (int p = from; p <= r && !found; ++p)
        found = IsJumpTagRow(ed, p) && ed.ladder.udtOcfCells[p].operand == number;
      if (!found) return false;
    }
  }
  return true;
}

void RenumberPastedJumpTags(Editor& ed, int16_t firstCol, int16_t firstRow, int16_t lastCol, int16_t lastRow) {
  const int r0 = std::max<int>(firstRow, 0);
  const int r1 = std::min<int>(lastRow, kLadderRows - 1);
  if (r1 < r0) return;
  const int rows = r1 - r0 + 1;
  // Pair every pasted tag with its continuation first, by the numbers the
  // rows brought along; only then hand out new numbers, so a new number can
  // never be taken for an old one further down.
  std::vector<int> partner(rows, -1);       // tag row -> continuation row
  std::vector<char> claimed(rows, 0);       // continuation rows with a pasted tag
  // Tags sit in the output cell, so only a paste that reaches column 10 can bring any; otherwise
  // no pair is formed here.
  if (lastCol == 10) {
    for (int r = r0; r <= r1; ++r) {
      if (!IsJumpTagRow(ed, r)) continue;
      const QString& number = ed.ladder.udtOcfCells[r].operand;
      for (int p = r + 1; p <= r1; ++p) {
        // A claimed continuation is passed over, so two pasted tags with equal numbers cannot
        // share one partner.
        if (!claimed[p - r0] && IsContinuationOf(ed, p, number)) {
          partner[r - r0] = p;
          claimed[p - r0] = 1;
          break;
        }
      }
    }
  }
  // New numbers lie above every number in the ladder, the pasted ones too.
  int highest = -1;
  // Pasted rows may lie beyond the ladder length, so the scan reaches at least to r1.
  const int last = std::min<int>(std::max<int>(ed.ladder.intLadderLength, r1 + 1), kLadderRows) - 1;
  for (int r = 0; r <= last; ++r) {
    if (IsJumpTagRow(ed, r)) highest = std::max(highest, TagNumber(ed.ladder.udtOcfCells[r].operand));
    if (IsJumpTagCell(ed, r, 0)) highest = std::max(highest, TagNumber(ed.ladder.udtContactCells[0][r].component));
  }
  if (highest + 1 > ed.construct.intNextJumpTagNo)
    ed.construct.intNextJumpTagNo = static_cast<int16_t>(std::min(highest + 1, 32767));

  for (int r = r0; r <= r1; ++r) {
    if (lastCol == 10 && IsJumpTagRow(ed, r)) {
      typLadderRow& out = ed.ladder.udtOcfCells[r];
      const int p = partner[r - r0];
      if (p >= 0) {
        const QString number = QString::number(NextJumpTagNo(ed));
        out.operand = number;
        ed.ladder.udtContactCells[0][p].component = number;
      } else {
        out.code = 0;
        out.operand.clear();
      }
    }
    if (firstCol == 0 && IsJumpTagCell(ed, r, 0) && !claimed[r - r0]) {
      typLadderCell& cell = ed.ladder.udtContactCells[0][r];
      cell.code = 0;
      cell.component.clear();
    }
  }
  RefreshJumpTagKinds(ed, static_cast<int16_t>(r0), static_cast<int16_t>(r1));
}

void SkipJumpTagCell(Editor& ed, int16_t& cell) {
  if (cell < 0 || cell >= lv::kScreenCells || cell % 10 != 0) return;
  // The cell index counts ten per screen row, so cell 30 is column 0 of screen row 3; adding the
  // pane's offset gives the grid row.
  const int row = PaneOffsetOfRow(ed, cell / 10) + cell / 10;
  if (!IsJumpTagCell(ed, row, 0)) return;
  cell = static_cast<int16_t>(cell + 1);
  PlaceCursorOnContact(ed, cell);
}
