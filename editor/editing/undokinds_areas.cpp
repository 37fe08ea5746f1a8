// Undo kinds of areas and compound actions: "O", "d", "t", "Z", and the
// compounds "m" (drag and drop) and "n" (jump-tag operations).
#include "editor/core/gridcells.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/comparegrid.h"
#include "editor/editing/editstate.h"
#include "editor/editing/marks.h"
#include "editor/editing/rowops.h"
#include "editor/editing/steptexts.h"
#include "editor/editing/undo.h"
#include "editor/editing/undo_internal.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"

using namespace undo_internal;

namespace {

// Links recorded for a column-0 cell of a rectangle of rows first..last.
void ColumnZeroLinks(int row, int first, int last, int16_t& down, int16_t& up) {
  // In a rectangle of rows 4..6, row 4 gets down 2 and up 0, row 5 gets 2 and 1, and row 6 gets 0
  // and 1, so the links join the rows of the block and don't reach outside it. A single row gets
  // down 2 and up 0.
  down = row < last || first == last ? 2 : 0;
  up = row > first ? 1 : 0;
  if (first == last) up = 0;
}

// realLinks matters for column 0 alone: the cell stores either its links as they stand in the grid
// or links worked out from its row's place in first..last. Where the grid has no cell, an empty
// one is recorded, so the number of records still matches the caller's count.
void WriteCellRecord(Editor& ed, int column, int row, bool realLinks, int first, int last) {
  typUndoRecord& r = StartRecord(ed, QString(), static_cast<int16_t>(row), static_cast<int16_t>(column));
  const typLadderCell* c = GridCellAt(ed, column, row);
  r.intKind = c ? c->code : 0;
  r.strText = c ? c->component : QString();
  if (column == 0 && !realLinks) {
    ColumnZeroLinks(row, first, last, r.intDown, r.intUp);
  } else {
    r.intDown = c ? c->downLink : 0;
    r.intUp = c ? c->upLink : 0;
  }
  Advance(ed);
}

void WriteOcfRecord(Editor& ed, int row) {
  typUndoRecord& r = StartRecord(ed, QString(), static_cast<int16_t>(row), 10);
  const typLadderRow* o = GridOcfAt(ed, row);
  r.intKind = o ? o->code : 0;
  r.strText = o ? o->operand : QString();
  r.strText2 = o ? o->instruction : QString();
  r.intDown = o ? o->downLink : 0;
  r.intUp = o ? o->upLink : 0;
  Advance(ed);
}

// Serves undo and redo alike, because the swap leaves the grid's former content in the record for
// the way back. Column 10 stands for the output cell of the row.
void SwapRecordIntoGrid(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  if (r.intCol == 10)
    SwapAreaOcf(ed, r.intRow);
  else
    SwapAreaCell(ed, r.intCol, r.intRow);
}

// Closes an area group whose first record is at first: the count on both
// boundary records, the last record's rectangle, notification, next group.
void CloseAreaGroup(Editor& ed, const QString& code, int32_t first, int32_t n, int16_t row, int16_t col,
                    int16_t rowTo, int16_t colTo) {
  // The count is known after the cells are saved, so the opening record is filled in late, through
  // its slot number. Both ends need it: undo starts from the closing record, redo from the opening
  // one. The position stays on the closing record, so the caller can still notify with it before
  // advancing.
  Rec(ed, first).strCount = QString::number(n);
  typUndoRecord& last = StartRecord(ed, QStringLiteral("@") + code, row, col);
  last.strCount = QString::number(n);
  last.intUp = rowTo;
  last.intDown = colTo;
}

// The part of a code after its compound prefix: "@mO" -> "O", "#d" -> "d",
// "@n-" -> "n-", "@mn-" -> "n-".
QString InnerCode(const QString& code) {
  // "@m" has to be tested before the one-character prefixes; otherwise "@mO" would yield "mO", and
  // the dispatch on the first letter would see 'm' instead of 'O'.
  if (code.startsWith(QLatin1String("@m"))) return code.mid(2);
  return code.mid(1);
}

// Matches the last record of the compound as well as the first, because MarkDragDropGroup puts
// "@m" on both. The callers also compare the slot with the one they started from.
bool IsDragDropStart(const QString& code) { return code.startsWith(QLatin1String("@m")); }

// Has to run while the position is still on the inner group's last record, before UndoInnerGroup
// moves it. Deleted rows ("D") take the step texts first and the network table second; the other
// kinds go the opposite way.
void InnerUndoBookkeeping(Editor& ed, const QString& part) {
  if (part == QLatin1String("D")) {
    StepTextsUndo(ed, part);
    UndoNetworkTableEdit(ed, part);
  } else {
    UndoNetworkTableEdit(ed, part);
    StepTextsUndo(ed, part);
  }
}

// Undoes the inner group whose last record is at the position; the
// position ends on the group's first record.
void UndoInnerGroup(Editor& ed, const QString& part);
// Redoes the inner group whose first record is at the position; the
// position ends after its last record.
void RedoInnerGroup(Editor& ed, const QString& part);

// The jump-tag compound whose "n-" record is at the position; ends on its
// "n+" record.
void WalkJumpTagUndo(Editor& ed) {
  // After this step a round of the loop starts on the last record of an inner group.
  // UndoInnerGroup ends on that group's first record, and one more step back reaches the group
  // before it, until the "n+" record comes up. An empty slot (intGroup -1) also ends the walk.
  StepUndoBack(ed);
  for (int guard = 0; guard < kUndoSlots; ++guard) {
    const QString inner = InnerCode(Cur(ed).strCode);
    if (inner.startsWith(QLatin1String("n+")) || Cur(ed).intGroup == -1) return;
    if (inner.startsWith(QLatin1String("n-"))) {
      WalkJumpTagUndo(ed);  // a nested compound
      // The nested call ended on its own "n+" record. Without this step the outer loop would take
      // that record for its own opening and stop too early.
      StepUndoBack(ed);
      continue;
    }
    const QString part = inner.left(1);
    if (part.isEmpty()) return;
    InnerUndoBookkeeping(ed, part);
    UndoInnerGroup(ed, part);
    StepUndoBack(ed);
  }
}

// The jump-tag compound whose "n+" record is at the position; ends after
// its "n-" record.
void WalkJumpTagRedo(Editor& ed) {
  AdvanceUndoSlot(ed, false);
  for (int guard = 0; guard < kUndoSlots; ++guard) {
    const QString inner = InnerCode(Cur(ed).strCode);
    if (Cur(ed).intGroup == -1) return;
    if (inner.startsWith(QLatin1String("n-"))) {
      AdvanceUndoSlot(ed, false);
      return;
    }
    if (inner.startsWith(QLatin1String("n+"))) {
      WalkJumpTagRedo(ed);  // a nested compound
      // Needs no extra step, unlike the undo walk: the nested call has already moved past its "n-"
      // record.
      continue;
    }
    const QString part = inner.left(1);
    if (part.isEmpty()) return;
    // This call and the next read the group's first record, so they come before RedoInnerGroup,
    // which moves the position past the group.
    ShiftRowStepTexts(ed, Cur(ed).intRow);
    RedoNetworkTableEdit(ed, Cur(ed), part);
    RedoInnerGroup(ed, part);
  }
}

void UndoInnerGroup(Editor& ed, const QString& part) {
  const char c = part.isEmpty() ? 0 : part.at(0).toLatin1();
  switch (c) {
    case 'O':
    case 'd':
    case 't': UndoAreaSwap(ed); break;
    case 'Z': UndoCopyRows(ed); break;
    case 'D': UndoDeleteRows(ed); break;
    case 'I': UndoInsertRowsInGroup(ed); break;
    default: break;
  }
}

void RedoInnerGroup(Editor& ed, const QString& part) {
  const char c = part.isEmpty() ? 0 : part.at(0).toLatin1();
  switch (c) {
    case 'D': RedoDeleteRows(ed); break;
    case 'd':
    case 'O':
    case 't': RedoAreaSwap(ed); break;
    case 'Z': RedoCopyRows(ed); break;
    case 'I': RedoInsertRows(ed); break;
    // An unknown kind must still move on by one slot; otherwise the redo walks would read the same
    // record again until their guard runs out.
    default: AdvanceUndoSlot(ed, false); break;
  }
}

}  // namespace

// ---- Swaps -----------------------------------------------------------------

void SwapAreaCell(Editor& ed, int16_t column, int16_t row) {
  typUndoRecord& r = Cur(ed);
  typLadderCell* c = GridCellAt(ed, column, row);
  if (!c) return;
  std::swap(c->code, r.intKind);
  std::swap(c->component, r.strText);
  std::swap(c->downLink, r.intDown);
  std::swap(c->upLink, r.intUp);
  // The swap has just put the recorded links into the grid; for column 0 they are set back to 0,
  // so that column ends without links whatever the record held. The record still receives the
  // links the grid had.
  if (column == 0) {
    c->downLink = 0;
    c->upLink = 0;
  }
}

void SwapAreaOcf(Editor& ed, int16_t row) {
  typUndoRecord& r = Cur(ed);
  typLadderRow* o = GridOcfAt(ed, row);
  if (!o) return;
  std::swap(o->code, r.intKind);
  std::swap(o->operand, r.strText);
  std::swap(o->instruction, r.strText2);
  std::swap(o->downLink, r.intDown);
  std::swap(o->upLink, r.intUp);
}

// ---- Area groups ---------------------------------------------------------------

int32_t SaveAreaCells(Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom, int16_t colTo,
                      int16_t rowTo) {
  colFrom = static_cast<int16_t>(std::max<int>(colFrom, 0));
  colTo = static_cast<int16_t>(std::min<int>(colTo, 10));
  rowFrom = static_cast<int16_t>(std::max<int>(rowFrom, 0));
  rowTo = static_cast<int16_t>(std::min<int>(rowTo, kLadderRowLimit));
  if (colTo < colFrom || rowTo < rowFrom) return 0;
  int32_t n = 0;
  for (int r = rowFrom; r <= rowTo; ++r) {
    // Columns run from right to left so that an area reaching column 10 meets the output cell
    // first and recognises a comment row before a contact cell is written. For rows 2..3 and
    // columns 8..10, with row 3 a comment row, "O" writes 3 + 11 = 14 records, while "d" writes 3
    // + 1 = 4.
    for (int c = colTo; c >= colFrom; --c) {
      if (c == 10 && IsNetCommentRow(ed, r)) {
        if (code == QLatin1String("O")) {
          for (int k = 0; k < kLadderColumns; ++k) {
            WriteCellRecord(ed, k, r, true, rowFrom, rowTo);
            ++n;
          }
        }
        WriteOcfRecord(ed, r);
        ++n;
        break;  // the row ends after its output cell
      }
      if (c == 10)
        WriteOcfRecord(ed, r);
      else
        WriteCellRecord(ed, c, r, false, rowFrom, rowTo);
      ++n;
    }
  }
  return n;
}

bool RecordBlockOverwriteUndo(Editor& ed, const QString& code) {
  const int16_t sc = ed.view.intCursorCol;
  const int16_t sr = CursorGridRow(ed);
  // The target has the mark's size with its corner at the cursor: cursor column 2 and a mark over
  // columns 3..5 give 2 + 5 - 3 = 4.
  const int16_t ec = static_cast<int16_t>((ed.view.intCursorCol + ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom) % 11);
  const int16_t er = static_cast<int16_t>(sr + ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom);
  if (CompareContactCutByRect(ed, sc, sr, ec, er)) {
    ShowMessage(GetResText(kTextCompareContactNotFull), 48, QString());
    return false;
  }
  if (RecordingSuppressed(ed)) return true;
  // The records of the target rectangle, counted exactly.
  const int16_t answer = ConfirmUndoRecords(ed, UndoRecordsForArea(ed, code, sc, sr, ec, er));
  // Answer 1 lets the edit go on without a record, 2 cancels it, and other answers lead on to the
  // recording.
  if (answer == 1) return true;
  if (answer == 2) return false;
  const int32_t first = ed.edit.lngUndoPos;
  StartRecord(ed, QStringLiteral("@") + code, sr, sc);
  Advance(ed);
  const int32_t n = SaveAreaCells(ed, code, sc, sr, ec, er);
  CloseAreaGroup(ed, code, first, n, ed.ladder.intMarkRowFrom, ed.ladder.intMarkColFrom, ed.ladder.intMarkRowTo, ed.ladder.intMarkColTo);
  Notify(ed, sr);
  Advance(ed);
  // In a ring the slot after the group may still hold part of an old one. The -1 marks it as
  // empty, and the redo walks stop there instead of running on into old records.
  Cur(ed).intGroup = -1;
  NextUndoGroup(ed);
  return true;
}

bool RecordAreaUndo(Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom, int16_t colTo,
                    int16_t rowTo) {
  if (CompareContactCutByRect(ed, colFrom, rowFrom, colTo, rowTo)) {
    // A cut contact doesn't refuse the edit at once: the area is first widened to column 0, for
    // example from 3..6 to 0..6, and tested again. This changes what is recorded; the caller's own
    // rectangle stays as it was.
    colFrom = 0;
    if (CompareContactCutByRect(ed, colFrom, rowFrom, colTo, rowTo)) {
      ShowMessage(GetResText(kTextCompareContactNotFull), 48, QString());
      return false;
    }
  }
  if (RecordingSuppressed(ed)) return true;
  // The area given, not the mark, decides the records.
  const int16_t answer = ConfirmUndoRecords(ed, UndoRecordsForArea(ed, code, colFrom, rowFrom, colTo, rowTo));
  if (answer == 1) return true;
  if (answer == 2) return false;
  const int32_t first = ed.edit.lngUndoPos;
  StartRecord(ed, QStringLiteral("@") + code, rowFrom, colFrom);
  Advance(ed);
  const int32_t n = SaveAreaCells(ed, code, colFrom, rowFrom, colTo, rowTo);
  CloseAreaGroup(ed, code, first, n, rowFrom, colFrom, rowTo, colTo);
  Notify(ed, rowFrom);
  Advance(ed);
  Cur(ed).intGroup = -1;
  NextUndoGroup(ed);
  return true;
}

bool RecordBlockClearUndo(Editor& ed, bool notify) {
  if (RecordingSuppressed(ed)) return true;
  const int16_t answer = ConfirmUndoCapacity(ed, QStringLiteral("d"));
  if (answer == 1) return true;
  if (answer == 2) return false;
  const int16_t cursorRow = CursorGridRow(ed);
  const int32_t first = ed.edit.lngUndoPos;
  StartRecord(ed, QStringLiteral("@d"), cursorRow, ed.view.intCursorCol);
  Advance(ed);
  const int32_t n = SaveAreaCells(ed, QStringLiteral("d"), ed.ladder.intMarkColFrom, ed.ladder.intMarkRowFrom, ed.ladder.intMarkColTo,
                                  ed.ladder.intMarkRowTo);
  CloseAreaGroup(ed, QStringLiteral("d"), first, n, ed.ladder.intMarkRowFrom, ed.ladder.intMarkColFrom, ed.ladder.intMarkRowTo,
                 ed.ladder.intMarkColTo);
  // RecordCopyRowsUndo passes false because it renames the group to "Z" and notifies after that.
  // With true, this must come before Advance, while Cur(ed) is still the closing record.
  if (notify) {
    ShiftRowStepTexts(ed, cursorRow);
    UpdateNetworkTableAfterEdit(ed, Cur(ed), ed.ladder.intMarkRowFrom);
  }
  Advance(ed);
  Cur(ed).intGroup = -1;
  NextUndoGroup(ed);
  return true;
}

bool RecordCopyRowsUndo(Editor& ed, int16_t column, int16_t targetRow, int16_t rows) {
  const int32_t first = ed.edit.lngUndoPos;
  if (!RecordBlockClearUndo(ed, false)) return false;
  // A true answer can also mean that the edit goes on unrecorded. The unmoved position or an empty
  // first slot shows that, and rewriting the two ends then would change records that aren't this
  // group's.
  if (ed.edit.lngUndoPos == first || Rec(ed, first).intGroup == -1) return false;  // nothing recorded
  typUndoRecord& f = Rec(ed, first);
  f.strCode = QStringLiteral("@Z");
  f.intKind = rows;
  f.intCol = column;
  f.intRow = targetRow;
  // The cell records hold the source rows; these are the offsets that RedoCopyRows adds to them.
  // Rows 4..5 copied to row 9 give intUp = 9 - 4 = 5, so the record of row 5 is redone in row 10.
  // With a line mark the column offset is 0.
  f.intDown = ed.ladder.blnLineMark ? 0 : static_cast<int16_t>(column - ed.ladder.intMarkColFrom);
  f.intUp = static_cast<int16_t>(targetRow - ed.ladder.intMarkRowFrom);
  typUndoRecord& l = Rec(ed, PrevUndoSlot(ed));
  l.strCode = QStringLiteral("@Z");
  l.intKind = rows;
  l.intCol = column;
  l.intRow = targetRow;
  BackOneSlot(ed);
  Notify(ed, targetRow);
  AdvanceUndoSlot(ed, false);
  return true;
}

bool RecordPastedRowsUndo(Editor& ed, int16_t column, int16_t targetRow, int16_t rows) {
  const EditState& e = ed.edit;
  // The rows asked for are cut down to what both buffers hold: 5 rows with 4 contact rows and 3
  // output rows leave 3. A negative number becomes 0 first, as it would turn into a huge value in
  // the unsigned comparison.
  rows = static_cast<int16_t>(std::min<size_t>(rows > 0 ? rows : 0,
                                                std::min(e.udtRowBufContacts.size(), e.udtRowBufOcf.size())));
  if (rows <= 0) return false;
  if (!GuardRecords(ed, UndoRecordsForPastedRows(rows))) return false;
  const QString count = QString::number(rows * 11);
  typUndoRecord& first = StartRecord(ed, QStringLiteral("@Z"), targetRow, column);
  first.intKind = rows;
  // The records written below already carry target rows, so redo has to add nothing to them.
  // RecordCopyRowsUndo stores source rows and needs real offsets here.
  first.intDown = 0;
  first.intUp = 0;
  first.strCount = count;
  Advance(ed);
  for (int i = 0; i < rows; ++i) {
    const int row = targetRow + i;
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& cell = e.udtRowBufContacts[static_cast<size_t>(i)][static_cast<size_t>(c)];
      typUndoRecord& r = StartRecord(ed, QString(), static_cast<int16_t>(row), static_cast<int16_t>(c));
      r.intKind = cell.code;
      r.strText = cell.component;
      if (c == 0) {
        ColumnZeroLinks(i, 0, rows - 1, r.intDown, r.intUp);
      } else {
        r.intDown = cell.downLink;
        r.intUp = cell.upLink;
      }
      Advance(ed);
    }
    const typLadderRow& o = e.udtRowBufOcf[static_cast<size_t>(i)];
    typUndoRecord& r = StartRecord(ed, QString(), static_cast<int16_t>(row), 10);
    r.intKind = o.code;
    r.strText = o.operand;
    r.strText2 = o.instruction;
    r.intDown = o.downLink;
    r.intUp = o.upLink;
    Advance(ed);
  }
  typUndoRecord& last = StartRecord(ed, QStringLiteral("@Z"), targetRow, column);
  last.intKind = rows;
  last.strCount = count;
  Notify(ed, targetRow);
  Advance(ed);
  Cur(ed).intGroup = -1;
  // Raised like every other group, so that undo and redo keep the counter.
  NextUndoGroup(ed);
  return true;
}

void UndoAreaSwap(Editor& ed) {
  // With the opening record in slot 10, three cells in 11..13 and the closing record in 14, the
  // loop swaps 13, 12 and 11, and the step after it ends on 10. A wrong count would leave the
  // position inside the group.
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    SwapRecordIntoGrid(ed);
  }
  StepUndoBack(ed);
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoAreaSwap(Editor& ed) {
  AfterUndoStep(ed);
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    AdvanceUndoSlot(ed, false);
    SwapRecordIntoGrid(ed);
  }
  // The first of these two steps reaches the closing record, the second the slot behind the group.
  AdvanceUndoSlot(ed, false);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

void UndoCopyRows(Editor& ed) {
  const typUndoRecord& last = Cur(ed);
  const int row = last.intRow;
  const int k = last.intKind > 0 ? last.intKind : 0;
  const int count = CountOf(last);
  LadderState& g = ed.ladder;
  for (int i = row; i < g.intLadderLength; ++i) {
    if (!IsLadderRow(i)) break;
    // Closes the gap from the top down, so a source row is read before it is overwritten: with
    // rows inserted at 9 and k = 2, row 9 takes row 11 and row 10 takes row 12. Sources past the
    // end of the grid give empty cells.
    const int from = i + k;
    for (int c = 0; c < kLadderColumns; ++c) {
      typLadderCell& to = g.udtContactCells[static_cast<size_t>(c)][static_cast<size_t>(i)];
      to = IsLadderRow(from) ? g.udtContactCells[static_cast<size_t>(c)][static_cast<size_t>(from)] : typLadderCell{};
    }
    g.udtOcfCells[static_cast<size_t>(i)] = IsLadderRow(from) ? g.udtOcfCells[static_cast<size_t>(from)] : typLadderRow{};
  }
  ClearTailRows(ed, static_cast<int16_t>(k));
  g.intLadderLength = static_cast<int16_t>(std::max(0, g.intLadderLength - k));
  if (ed.ladder.intMarkRowFrom > row) {
    ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom - k);
    ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo - k);
  }
  // The cell records are passed over unread, since the rows they describe are simply gone. One
  // step more than the count reaches the opening record.
  for (int i = 0; i < count + 1; ++i) StepUndoBack(ed);
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoCopyRows(Editor& ed) {
  const typUndoRecord& first = Cur(ed);
  const int16_t k = first.intKind;
  const int colOffset = first.intDown;
  const int rowOffset = first.intUp;
  const int count = CountOf(first);
  ed.view.intCursorRow = static_cast<int16_t>(first.intRow - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  if (ed.ladder.intLadderLength + k <= kLadderRowLimit) ShiftRowsDown(ed, first.intRow, k);
  for (int i = 0; i < count; ++i) {
    AdvanceUndoSlot(ed, false);
    // The content is copied, not swapped: undo takes the rows out without reading the records, so
    // they must stay as they are for the next redo.
    const typUndoRecord& r = Cur(ed);
    const int tr = r.intRow + rowOffset;
    if (r.intCol == 10) {
      if (typLadderRow* o = GridOcfAt(ed, tr)) {
        o->code = r.intKind;
        o->operand = r.strText;
        o->instruction = r.strText2;
        o->downLink = r.intDown;
        o->upLink = r.intUp;
        // SaveAreaCells writes just the output record for a comment row of a "d" area, the group
        // that RecordCopyRowsUndo builds on. The contact cells of such a row therefore have no
        // records and get the line cell here.
        if (r.strText2 == QLatin1String("CMT")) {
          for (int c = 0; c < kLadderColumns; ++c)
            if (typLadderCell* p = GridCellAt(ed, c, tr)) *p = ed.edit.udtLineCell;
        }
      }
    } else {
      int tc = r.intCol + colOffset;
      if (tc > 9 || tc < 0) tc = r.intCol;
      if (typLadderCell* c = GridCellAt(ed, tc, tr)) {
        c->code = r.intKind;
        c->component = r.strText;
        c->downLink = tc == 0 ? 0 : r.intDown;
        c->upLink = tc == 0 ? 0 : r.intUp;
      }
    }
  }
  AdvanceUndoSlot(ed, false);
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- Drag and drop "m" -----------------------------------------------------------

void MarkDragDropGroup(Editor& ed, int16_t step) {
  // A delete "@d"…"@d" followed by a paste "@O"…"@O" ends up as "@md"…"#d", "#O"…"@mO": "@m"
  // stands on the outer ends of the compound and "#" on the inner ones. The walks in UndoDragDrop
  // and RedoDragDrop find their end by these prefixes.
  UndoWork& w = ed.edit.udtUndoWork;
  if (step == 1) {
    BeginOpenGroup(ed, kOpenDragDrop);
    w.lngDragFirst = ed.edit.lngUndoPos;
    w.lngDragPart1 = -1;
    return;
  }
  if (RecordingSuppressed(ed)) {
    if (step == 3) EndOpenGroup(ed, kOpenDragDrop);
    return;
  }
  const int32_t pos = ed.edit.lngUndoPos;
  if (step == 2) {
    // The delete has recorded something if the position moved and the remembered slot isn't empty.
    // Otherwise lngDragPart1 stays -1, and step 3 makes the paste a compound of its own.
    if (pos != w.lngDragFirst && Rec(ed, w.lngDragFirst).intGroup != -1) {
      typUndoRecord& f = Rec(ed, w.lngDragFirst);
      f.strCode = QStringLiteral("@m") + f.strCode.mid(1);
      typUndoRecord& l = Rec(ed, PrevUndoSlot(ed));
      if (PrevUndoSlot(ed) != w.lngDragFirst) l.strCode = QStringLiteral("#") + l.strCode.mid(1);
      w.lngDragPart1 = w.lngDragFirst;
    }
    w.lngDragFirst = pos;
    return;
  }
  if (step == 3) {
    const bool part2 = pos != w.lngDragFirst && Rec(ed, w.lngDragFirst).intGroup != -1;
    if (part2) {
      typUndoRecord& f = Rec(ed, w.lngDragFirst);
      if (w.lngDragPart1 >= 0)
        f.strCode = QStringLiteral("#") + f.strCode.mid(1);
      else
        f.strCode = QStringLiteral("@m") + f.strCode.mid(1);
      typUndoRecord& l = Rec(ed, PrevUndoSlot(ed));
      // A paste of one record without a first part has just become "@m" plus its letter. Cutting
      // two characters instead of one avoids a doubled prefix such as "@mmI".
      l.strCode = QStringLiteral("@m") + (l.strCode.startsWith(QLatin1String("@m")) ? l.strCode.mid(2) : l.strCode.mid(1));
    } else if (w.lngDragPart1 >= 0) {
      // Only the first part was recorded: its last record closes the compound.
      typUndoRecord& l = Rec(ed, PrevUndoSlot(ed));
      if (PrevUndoSlot(ed) != w.lngDragPart1) l.strCode = QStringLiteral("@m") + l.strCode.mid(1);
    }
    EndOpenGroup(ed, kOpenDragDrop);
  }
}

void UndoDragDrop(Editor& ed) {
  // The slot of the closing "@m" record. When the second part is a single record, its first record
  // is this one too; the comparison with start then sends the walk on to the first part.
  const int32_t start = ed.edit.lngUndoPos;
  for (int guard = 0; guard < kUndoSlots; ++guard) {
    if (Cur(ed).intGroup == -1) return;
    const QString inner = InnerCode(Cur(ed).strCode);
    if (inner.startsWith(QLatin1String("n-"))) {
      // A jump-tag compound inside the drop (rows inserted into a wrapped
      // network): its inner groups are taken back one by one.
      WalkJumpTagUndo(ed);
    } else {
      const QString part = inner.left(1);
      if (part.isEmpty()) return;
      InnerUndoBookkeeping(ed, part);
      UndoInnerGroup(ed, part);
    }
    // The position is on the first record of the part just taken back.
    if (IsDragDropStart(Cur(ed).strCode) && ed.edit.lngUndoPos != start) return;
    StepUndoBack(ed);
  }
}

void RedoDragDrop(Editor& ed) {
  // A first part of one record carries the opening "@m" and, once redone, is the slot just passed.
  // Comparing with start keeps the walk from taking it for the end of the compound.
  const int32_t start = ed.edit.lngUndoPos;
  for (int guard = 0; guard < kUndoSlots; ++guard) {
    if (Cur(ed).intGroup == -1) return;
    const QString inner = InnerCode(Cur(ed).strCode);
    if (inner.startsWith(QLatin1String("n+"))) {
      WalkJumpTagRedo(ed);
    } else {
      const QString part = inner.left(1);
      if (part.isEmpty()) {
        AdvanceUndoSlot(ed, false);
        return;
      }
      ShiftRowStepTexts(ed, Cur(ed).intRow);
      RedoNetworkTableEdit(ed, Cur(ed), part);
      RedoInnerGroup(ed, part);
    }
    // Stop after the compound's last record.
    const int32_t lastSlot = PrevUndoSlot(ed);
    if (IsDragDropStart(Rec(ed, lastSlot).strCode) && lastSlot != start) return;
  }
}

// ---- Jump-tag compound "n" -------------------------------------------------------------

void MarkJumpTagGroup(Editor& ed, int16_t step) {
  if (step == 1) {
    BeginOpenGroup(ed, kOpenJumpTag);
    // Asks at once for the room of both the "@n+" record and the later "@n-" record.
    if (RecordingSuppressed(ed) || !GuardRecords(ed, 2)) return;
    StartRecord(ed, QStringLiteral("@n+"), CursorGridRow(ed),
                ed.view.intCursorCol);
    Advance(ed);
  } else if (step == 9) {
    if (!RecordingSuppressed(ed)) {
      if (Rec(ed, PrevUndoSlot(ed)).strCode == QLatin1String("@n+")) {
        // The operation recorded nothing inside: no empty compound is kept.
        BackOneSlot(ed);
        ClearUndoRecord(ed, ed.edit.lngUndoPos);
        // If the slot before the removed record is empty as well, nothing is left to undo, so the
        // menu entry and the button go off.
        if (Rec(ed, PrevUndoSlot(ed)).intGroup == -1) {
          ed.edit.blnUndoMenuEnabled = false;
          ed.edit.blnUndoButtonEnabled = false;
          ShowUndoRedoStates(ed);
        }
      } else {
        StartRecord(ed, QStringLiteral("@n-"), CursorGridRow(ed),
                    ed.view.intCursorCol);
        Advance(ed);
        Cur(ed).intGroup = -1;
      }
    }
    EndOpenGroup(ed, kOpenJumpTag);
  }
}

void UndoJumpTagGroup(Editor& ed) { WalkJumpTagUndo(ed); }

void RedoJumpTagGroup(Editor& ed) { WalkJumpTagRedo(ed); }
