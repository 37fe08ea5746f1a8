/*
 * Duplicates, moves, exports and imports whole line-marked rows at the cursor's grid row. Copy,
 * move and import share one sequence: check the mark or buffer and the room, record for undo, open
 * a gap with OpenRowsAtCursor, fill it, and let FinishRowsPaste raise the length and redraw. The
 * order matters, because opening works with the old length and may shift the mark from which the
 * filling step then reads. Export and import meet only in the row buffer in ed.edit, so an import
 * does not depend on the mark.
 */
#include "editor/editing/rowcopy.h"

#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/marks.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

int16_t Destination(const Editor& ed) { return CursorGridRow(ed); }

// Both ends belong to the mark: rows 3 to 5 give 3.
int16_t MarkedRows(const LadderState& e) { return static_cast<int16_t>(e.intMarkRowTo - e.intMarkRowFrom + 1); }

// True when n more rows fit in the rows a ladder may use; else "Over range!".
bool RowsFit(Editor& ed, int n) {
  // Filling the ladder exactly up to the limit is still allowed.
  if (ed.ladder.intLadderLength + n <= kLadderRowLimit) return true;
  ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation, QString());
  return false;
}

// Keeps every row of the mark a valid index into the grid and the mark non-empty; the row loops
// below rely on it.
bool MarkInsideGrid(const LadderState& e) {
  return e.intMarkRowFrom >= 0 && e.intMarkRowTo >= e.intMarkRowFrom && e.intMarkRowTo < kLadderRows;
}

}  // namespace

void CopyMarkedLines(Editor& ed, bool recordUndo) {
  if (ed.ladder.blnBlockMark) {
    ShowMessage(GetResText(kTextLineMarkForCopy), msgbox::OKOnly, QString());
    return;
  }
  if (!ed.ladder.blnLineMark || !MarkInsideGrid(ed.ladder)) return;
  const int16_t d = Destination(ed);
  // A destination inside the mark is refused, since opening rows there would tear the source
  // apart: with rows 4 to 6 marked and the cursor at 5, row 4 would stay while 5 and 6 moved down.
  // The row just after the mark is allowed.
  if (d >= ed.ladder.intMarkRowFrom && d <= ed.ladder.intMarkRowTo) {
    ShowMessage(GetResText(kTextRowsCopyOverlap), msgbox::OKOnly, QString());
    return;
  }
  const int16_t n = MarkedRows(ed.ladder);
  if (!RowsFit(ed, n)) return;
  if (recordUndo) {
    const int16_t answer = ConfirmUndoCapacity(ed, QStringLiteral("D"));
    // 2 gives up with the grid unchanged, 0 records the copy, and 1 carries on without a copy
    // record and only shifts the network table. This has to come before the rows are opened.
    if (answer == 2) return;
    if (answer == 0) RecordCopyRowsUndo(ed, ed.view.intCursorCol, d, n);
    else if (answer == 1) ShiftNetworkTableForBlock(ed, QStringLiteral("Z"), d);
  }
  OpenRowsAtCursor(ed, n);
  CopyMarkedRowsToCursor(ed);
  FinishRowsPaste(ed, n);
  ed.ladder.blnMarkApplied = true;
}

// Works as a copy followed by deletion of the source. With rows 10 to 12 marked and the cursor at
// 4, opening three rows shifts the mark to 13 to 15; these are copied to 4 to 6 and then deleted
// at 13 to 15. With the cursor at 20 the mark stays at 10 to 12.
void MoveMarkedLines(Editor& ed, bool recordUndo) {
  if (ed.ladder.blnBlockMark) {
    ShowMessage(GetResText(kTextLineMarkForMove), msgbox::OKOnly, QString());
    return;
  }
  if (!ed.ladder.blnLineMark || !MarkInsideGrid(ed.ladder)) return;
  const int16_t d = Destination(ed);
  if (d >= ed.ladder.intMarkRowFrom && d <= ed.ladder.intMarkRowTo) {
    ShowMessage(GetResText(kTextRowsMoveOverlap), msgbox::OKOnly, QString());
    return;
  }
  const int16_t n = MarkedRows(ed.ladder);
  // The rows are opened before the old ones are removed.
  if (!RowsFit(ed, n)) return;
  // Recorded before the rows are opened, while intMarkRowFrom still holds the source row of the
  // unchanged grid.
  if (recordUndo) RecordMoveRowsUndo(ed, ed.view.intCursorCol, d, ed.ladder.intMarkRowFrom, n);
  OpenRowsAtCursor(ed, n);
  CopyMarkedRowsToCursor(ed);
  FinishRowsPaste(ed, n);
  // Relies on the mark having followed its rows in OpenRowsAtCursor, so it must run before
  // blnLineMark is dropped.
  DeleteMarkArea(ed, false);
  ed.ladder.blnLineMark = false;
  ed.ladder.blnMarkApplied = false;
  SetModified(ed);
}

void ExportMarkedLines(Editor& ed) {
  if (ed.ladder.blnLineMark) {
    CopyRowsToRowBuffer(ed);
    ClearMark(ed);
  } else if (ed.ladder.blnBlockMark) {
    ShowMessage(GetResText(kTextLineMarkForExport), msgbox::OKOnly, QString());
  } else {
    ShowMessage(GetResText(kTextNoValidMarkedArea), msgbox::OKOnly, QString());
  }
}

void ImportRows(Editor& ed) {
  EditState& e = ed.edit;
  // Both buffers must hold at least as many rows as the count says; otherwise it is treated as if
  // nothing had been exported.
  if (e.intRowBufCount <= 0 || e.udtRowBufContacts.size() < static_cast<size_t>(e.intRowBufCount) ||
      e.udtRowBufOcf.size() < static_cast<size_t>(e.intRowBufCount)) {
    ShowMessage(GetResText(kTextNotExportPartProgram), msgbox::OKOnly, QString());
    return;
  }
  const int16_t n = e.intRowBufCount;
  if (!RowsFit(ed, n)) return;
  const int16_t d = Destination(ed);
  // The group takes 11 records a row and 2 more; one that does not fit in
  // the ring is asked about before anything changes.
  const int16_t answer = ConfirmUndoRecords(ed, UndoRecordsForPastedRows(n));
  // Nothing has been changed up to here, so giving up needs no clean-up.
  if (answer == 2) return;
  if (answer == 0) {
    // The buffered rows carry no code the partial translation could reuse;
    // the block entries of the last line-mark copy belong to other rows.
    ResetBlockNetworks(ed, n);
    RecordPastedRowsUndo(ed, ed.view.intCursorCol, d, n);
  } else {
    // Carried out without a record: the partial translation cannot follow.
    ed.doc.blnPartialParseOK = false;
  }
  OpenRowsAtCursor(ed, n);
  CopyRowBufferToCursor(ed);
  FinishRowsPaste(ed, n);
}

// Only shifts: the gap keeps its old contents until the caller overwrites it. FinishRowsPaste must
// not run first, because the shift is worked out from the length before the insertion.
void OpenRowsAtCursor(Editor& ed, int16_t n) {
  if (n <= 0) return;
  LadderState& g = ed.ladder;
  const int d = CursorGridRow(ed);
  const int top = std::min(g.intLadderLength + n - 1, kLadderRows - 1);
  // Runs from the bottom up so that each row is read before it is overwritten. With length 10, n 2
  // and the cursor at row 4, row 9 goes to 11 first and row 4 to 6 last.
  for (int i = top; i >= d + n; --i) {
    for (int c = 0; c < kLadderColumns; ++c) g.udtContactCells[c][i] = g.udtContactCells[c][i - n];
    g.udtOcfCells[i] = g.udtOcfCells[i - n];
  }
  // A mark that starts above the cursor row keeps its numbers, since its first row has not moved.
  if (ed.ladder.intMarkRowFrom >= d) {
    ed.ladder.intMarkRowFrom = static_cast<int16_t>(ed.ladder.intMarkRowFrom + n);
    ed.ladder.intMarkRowTo = static_cast<int16_t>(ed.ladder.intMarkRowTo + n);
  }
}

// Reads the mark as it stands after OpenRowsAtCursor, so the gap must be open already; otherwise
// rows in use at the cursor are overwritten.
void CopyMarkedRowsToCursor(Editor& ed) {
  LadderState& g = ed.ladder;
  if (!MarkInsideGrid(ed.ladder)) return;
  const int d = CursorGridRow(ed);
  for (int r = ed.ladder.intMarkRowFrom; r <= ed.ladder.intMarkRowTo; ++r) {
    // The distance from the start of the mark is kept: with the mark at 13 to 15 and the cursor at
    // 4, row 14 lands on 5.
    const int t = d + r - ed.ladder.intMarkRowFrom;
    if (!IsLadderRow(t)) break;
    for (int c = 0; c < kLadderColumns; ++c) {
      const typLadderCell& from = g.udtContactCells[c][r];
      typLadderCell& to = g.udtContactCells[c][t];
      to.code = from.code;
      to.upLink = from.upLink;
      to.downLink = from.downLink;
      to.component = from.component;
      // The copy must not look marked; only the source rows carry the flag.
      to.mark = 0;
    }
    const typLadderRow& from = g.udtOcfCells[r];
    typLadderRow& to = g.udtOcfCells[t];
    to.code = from.code;
    to.upLink = from.upLink;
    to.downLink = from.downLink;
    to.operand = from.operand;
    to.instruction = from.instruction;
    to.mark = 0;
  }
  // The last pasted row, held inside the grid: cursor 4 and mark 13 to 15 give 6. Only the pasted
  // rows are renumbered, as their jump tags would otherwise repeat those of the source.
  const int last = std::min(d + ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom, kLadderRows - 1);
  RenumberPastedJumpTags(ed, 0, static_cast<int16_t>(d), 10, static_cast<int16_t>(last));
}

void FinishRowsPaste(Editor& ed, int16_t n) {
  // The length is raised before the redraw and the new scroll range, so that both follow the
  // longer ladder.
  ed.ladder.intLadderLength =
      static_cast<int16_t>(std::min<int>(ed.ladder.intLadderLength + n, kLadderRowLimit));
  RedrawLadder(ed);
  SetModified(ed);
  GetNewVScrollBar_Max(ed);
}

void CopyRowsToRowBuffer(Editor& ed) {
  EditState& e = ed.edit;
  // With an invalid mark the previous export stays in the buffer.
  if (!MarkInsideGrid(ed.ladder)) return;
  const int n = MarkedRows(ed.ladder);
  e.udtRowBufContacts.assign(static_cast<size_t>(n), {});
  e.udtRowBufOcf.assign(static_cast<size_t>(n), typLadderRow{});
  e.intRowBufCount = static_cast<int16_t>(n);
  for (int i = 0; i < n; ++i) {
    const int r = ed.ladder.intMarkRowFrom + i;
    for (int c = 0; c < kLadderColumns; ++c) {
      // The buffer is indexed by row and then column, the grid by column and then row.
      e.udtRowBufContacts[i][c] = ed.ladder.udtContactCells[c][r];
      e.udtRowBufContacts[i][c].mark = 0;
    }
    e.udtRowBufOcf[i] = ed.ladder.udtOcfCells[r];
    e.udtRowBufOcf[i].mark = 0;
  }
}

void CopyRowBufferToCursor(Editor& ed) {
  const EditState& e = ed.edit;
  const int d = CursorGridRow(ed);
  // Takes the smallest of the count and the two buffer sizes, so that no row past either buffer is
  // read. Rows that would fall below the grid are dropped.
  const int n = std::min<int>({e.intRowBufCount, static_cast<int>(e.udtRowBufContacts.size()),
                               static_cast<int>(e.udtRowBufOcf.size())});
  for (int i = 0; i < n; ++i) {
    const int t = d + i;
    if (!IsLadderRow(t)) break;
    for (int c = 0; c < kLadderColumns; ++c) ed.ladder.udtContactCells[c][t] = e.udtRowBufContacts[i][c];
    ed.ladder.udtOcfCells[t] = e.udtRowBufOcf[i];
  }
}
