/*
 * Copies a rectangle of ladder cells into the buffer in ed.edit and writes it back at the cursor.
 * CopyMarkToBuffer checks the marked area and its jump-tag pairs, then FillCopyBuffer builds the
 * buffer row by row, contacts and output cells in separate vectors. PasteCopyBuffer reads the
 * cells back in that same order, after the range tests, any row insertion and the undo record. A
 * drop chains copy, delete and paste, so it first takes a snapshot of the editor state to restore
 * if a later step fails. The mark extents in ed.ladder are shared by copying and undo recording.
 */
#include "editor/editing/copybuffer.h"

#include <QString>
#include <algorithm>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/comparecontact.h"
#include "editor/editing/comparegrid.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/editing/marks.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/editing/wrappedrows.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/networktable.h"
#include "editor/files/roles.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

// The contact columns a buffer row holds.
int ContactWidth(const Editor& ed) {
  // intCopyCols counts the output column too, so a full row of 11 columns has 10 contacts, and a
  // buffer of output cells alone has none.
  return ed.edit.intCopyCols - (ed.edit.blnCopyHasOcf ? 1 : 0);
}

// True when the buffer holds what its sizes say.
bool BufferConsistent(const Editor& ed) {
  const int rows = ed.edit.intCopyRows;
  const int cols = ed.edit.intCopyCols;
  if (rows <= 0 || cols <= 0 || cols > 11) return false;
  const int width = ContactWidth(ed);
  if (width < 0 || width > kLadderColumns) return false;
  if (ed.edit.udtCopyContacts.size() < static_cast<size_t>(rows) * static_cast<size_t>(width)) return false;
  if (ed.edit.blnCopyHasOcf && ed.edit.udtCopyOcf.size() < static_cast<size_t>(rows)) return false;
  return true;
}

// The message number with which a paste at the cursor is refused for its
// range or fit, 0 when it passes. cursorCol is the column the paste would
// use (a comment-row cursor moves to column 0 for whole rows).
int PasteRefusal(const Editor& ed, int16_t& cursorCol) {
  const int rows = ed.edit.intCopyRows;
  const int cols = ed.edit.intCopyCols;
  // The row count is added to the ladder length wherever the cursor stands, so a paste that would
  // only overwrite rows is refused here too: the test does not depend on insert mode.
  if (rows + ed.ladder.intLadderLength > kLadderRowLimit) return 8512;
  const int r0 = CursorGridRow(ed);
  if (r0 < 0 || r0 + rows - 1 >= kLadderRows) return 8512;
  if (ed.edit.blnCopyHasOcf) {
    if (IsNetCommentRow(ed, r0) && cols >= 10) cursorCol = 0;
    // A buffer with output cells has to end in the output column, so one of 3 columns passes only
    // with the cursor in column 8.
    if (cursorCol + cols - 1 != kOutputColumn) return 4338;
  } else {
    // Contacts must stay left of the output column: 4 of them fit from column 6, since 10 - 6 = 4,
    // but not from column 7.
    if (kOutputColumn - cursorCol < cols) return 4339;
  }
  return 0;
}

void ShowPasteRefusal(int message) {
  ShowMessage(GetResText(message), message == 4339 ? msgbox::OKOnly : msgbox::Exclamation);
}

// Everything a failed drop has to put back.
struct DropSnapshot {
  LadderState ladder;
  // Holds the undo ring and its open-group bits as well as the copy buffer, so the undo history is
  // rolled back with the grid.
  EditState edit;
  NetworkTableState net;
  std::vector<QString> stepTexts;
  int16_t rowOffset = 0, rowOffset1 = 0, rowOffset2 = 0;
  int16_t cursorRow = 0, cursorCol = 0, cursorCell = 0, cursorOcfRow = 0;
  bool cursorInContact = false;
  int16_t nextJumpTag = 0, copyRows = 0;
  bool modified = false, parsingOK = false;
};

std::unique_ptr<DropSnapshot> TakeSnapshot(const Editor& ed) {
  auto s = std::make_unique<DropSnapshot>();
  s->ladder = ed.ladder;
  s->edit = ed.edit;
  s->net = ed.translate.net;
  s->stepTexts = ed.prog.strRowStepNo;
  s->rowOffset = ed.view.intRowOffset;
  s->rowOffset1 = ed.view.intRowOffset1;
  s->rowOffset2 = ed.view.intRowOffset2;
  s->cursorRow = ed.view.intCursorRow;
  s->cursorCol = ed.view.intCursorCol;
  s->cursorCell = ed.view.intCursorCell;
  s->cursorOcfRow = ed.view.intCursorOcfRow;
  s->cursorInContact = ed.view.blnCursorInContact;
  s->nextJumpTag = ed.construct.intNextJumpTagNo;
  s->copyRows = ed.edit.intCopyRows;
  s->modified = ed.doc.blnModified;
  s->parsingOK = ed.doc.blnParsingOK;
  return s;
}

// Moves the large members out of the snapshot, so a snapshot can be restored only once. The undo
// and redo states are shown last, when the old undo ring is back in place.
void RestoreSnapshot(Editor& ed, DropSnapshot& s) {
  ed.ladder = std::move(s.ladder);
  ed.edit = std::move(s.edit);
  ed.translate.net = std::move(s.net);
  ed.prog.strRowStepNo = std::move(s.stepTexts);
  ed.view.intRowOffset = s.rowOffset;
  ed.view.intRowOffset1 = s.rowOffset1;
  ed.view.intRowOffset2 = s.rowOffset2;
  ed.view.intCursorRow = s.cursorRow;
  ed.view.intCursorCol = s.cursorCol;
  ed.view.intCursorCell = s.cursorCell;
  ed.view.intCursorOcfRow = s.cursorOcfRow;
  ed.view.blnCursorInContact = s.cursorInContact;
  ed.construct.intNextJumpTagNo = s.nextJumpTag;
  ed.edit.intCopyRows = s.copyRows;
  ed.doc.blnModified = s.modified;
  ed.doc.blnParsingOK = s.parsingOK;
  ShowUndoRedoStates(ed);
}

}  // namespace

bool CopyMarkToBuffer(Editor& ed, bool blnClearMark) {
  if (!AnyMark(ed.ladder)) {
    ed.ladder.intMarkColFrom = ed.ladder.intMarkColTo = ed.view.intCursorCol;
    ed.ladder.intMarkRowFrom = ed.ladder.intMarkRowTo = CursorGridRow(ed);
  }
  if (ed.ladder.intMarkRowFrom < 0 || ed.ladder.intMarkRowTo >= kLadderRows || ed.ladder.intMarkRowFrom > ed.ladder.intMarkRowTo ||
      ed.ladder.intMarkColFrom < 0 || ed.ladder.intMarkColTo > kOutputColumn || ed.ladder.intMarkColFrom > ed.ladder.intMarkColTo) {
    return false;
  }
  // A copy carries only whole jump-tag pairs.
  for (int r = ed.ladder.intMarkRowFrom; r <= ed.ladder.intMarkRowTo; ++r) {
    // Jump tags are looked for only when the area reaches column 0 or the output column. One hit
    // is enough, because JumpTagPairsInside is given the whole row range at once.
    const bool half = (ed.ladder.intMarkColFrom == 0 && IsJumpTagCell(ed, r, 0)) ||
                      (ed.ladder.intMarkColTo == kOutputColumn && IsJumpTagRow(ed, r));
    if (!half) continue;
    if (!JumpTagPairsInside(ed, ed.ladder.intMarkRowFrom, ed.ladder.intMarkRowTo)) {
      ShowMessage(GetResText(kTextFullJumpTag), msgbox::Exclamation);
      return false;
    }
    break;
  }
  return FillCopyBuffer(ed, blnClearMark);
}

bool FillCopyBuffer(Editor& ed, bool blnClearMark) {
  EditState& m = ed.edit;
  const SavedMark saved(ed.ladder);

  if (ed.ladder.blnBlockMark && ed.ladder.intMarkColFrom == 0 && ed.ladder.intMarkColTo == kOutputColumn) {
    ed.ladder.blnLineMark = true;
    ed.ladder.blnBlockMark = false;
  }
  int cols = 0;
  if (ed.ladder.blnLineMark) {
    ed.ladder.intMarkColFrom = 0;
    ed.ladder.intMarkColTo = kOutputColumn;
    cols = 11;
  } else if (ed.ladder.blnBlockMark) {
    cols = ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom + 1;
  } else {
    const int16_t row = CursorGridRow(ed);
    ed.ladder.intMarkRowFrom = ed.ladder.intMarkRowTo = row;
    if (IsNetCommentRow(ed, row)) {
      ed.ladder.blnLineMark = true;
      ed.ladder.intMarkColFrom = 0;
      ed.ladder.intMarkColTo = kOutputColumn;
      cols = 11;
    } else {
      ed.ladder.blnBlockMark = true;
      ed.ladder.intMarkColFrom = ed.view.intCursorCol;
      int16_t head = 0;
      int width = 1;
      // A compare contact is copied whole whichever of its cells holds the cursor, so the area
      // starts at its head and takes 5 cells in the 32-bit form or 3 in the 16-bit form. The width
      // is cut at the last contact column: a head in column 8 leaves 2.
      if (ed.view.intCursorCol < kLadderColumns && CompareContactHead(ed, ed.view.intCursorCol, row, head)) {
        ed.ladder.intMarkColFrom = head;
        width = IsCompareContact32(ed, head, row) ? 5 : 3;
        width = std::min(width, kLadderColumns - head);
      }
      ed.ladder.intMarkColTo = static_cast<int16_t>(ed.ladder.intMarkColFrom + width - 1);
      cols = width;
    }
  }
  const int rows = ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1;
  if (rows <= 0 || cols <= 0 || ed.ladder.intMarkRowFrom < 0 || ed.ladder.intMarkRowTo >= kLadderRows ||
      ed.ladder.intMarkColFrom < 0 || ed.ladder.intMarkColTo > kOutputColumn) {
    ClearMark(ed);
    saved.Restore(ed.ladder);
    return false;
  }
  // Whole rows count 11 cells each, so 909 rows (9999 cells) pass and 910 rows (10010 cells) are
  // refused.
  if (rows * cols > kCopyCellLimit) {
    // Refused: the buffer, its sizes and the extents that describe it stay
    // as they were, so a later Paste still writes what was copied before.
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    ClearMark(ed);
    ed.view.blnPasteReady = false;
    saved.Restore(ed.ladder);
    return false;
  }

  SaveBlockNetworks(ed);
  // The extents are read after ClearMark, so ClearMark must leave them standing; a later paste
  // also compares them with the buffer's size.
  if (blnClearMark) ClearMark(ed);

  const int16_t colFrom = ed.ladder.intMarkColFrom, colTo = ed.ladder.intMarkColTo;
  const int16_t rowFrom = ed.ladder.intMarkRowFrom;
  const bool hasOcf = colTo == kOutputColumn;
  const int width = cols - (hasOcf ? 1 : 0);
  std::vector<typLadderCell> contacts;
  std::vector<typLadderRow> ocf;
  contacts.reserve(static_cast<size_t>(rows) * static_cast<size_t>(width));
  if (hasOcf) ocf.reserve(static_cast<size_t>(rows));
  for (int k = 0; k < rows; ++k) {
    const int r = rowFrom + k;
    for (int c = colFrom; c <= colTo; ++c) {
      if (c == kOutputColumn) {
        typLadderRow out = ed.ladder.udtOcfCells[static_cast<size_t>(r)];
        out.mark = 0;
        ocf.push_back(out);
      } else {
        typLadderCell cell = ed.ladder.udtContactCells[c][static_cast<size_t>(r)];
        cell.mark = 0;
        // These links count only when the block is pasted elsewhere than in column 0:
        // PasteCopyBuffer clears both links of the cells it writes there.
        if (c == 0) {
          // The copied rows hang together along column 0.
          if (k == 0) {
            cell.downLink = 2;
          } else {
            cell.upLink = 1;
            if (k < rows - 1) cell.downLink = 2;
          }
        }
        contacts.push_back(cell);
      }
    }
  }
  if (colFrom == 0 && width > 0) {
    // Trailing rows with an empty column 0 are not joined.
    for (int k = rows - 1; k >= 0; --k) {
      if (ed.ladder.udtContactCells[0][static_cast<size_t>(rowFrom + k)].code != 0) break;
      typLadderCell& cell = contacts[static_cast<size_t>(k) * static_cast<size_t>(width)];
      cell.upLink = 0;
      cell.downLink = 0;
      if (k > 0) contacts[static_cast<size_t>(k - 1) * static_cast<size_t>(width)].downLink = 0;
    }
  }
  // The old buffer is replaced only here, past all the refusals.
  m.udtCopyContacts = std::move(contacts);
  m.udtCopyOcf = std::move(ocf);
  m.blnCopyHasOcf = hasOcf;
  m.intCopyCols = static_cast<int16_t>(cols);
  ed.edit.intCopyRows = static_cast<int16_t>(rows);
  return true;
}

bool PasteCopyBuffer(Editor& ed) {
  EditState& m = ed.edit;
  // Nothing copied yet: nothing to paste.
  if (!BufferConsistent(ed)) return false;
  const int16_t rows = ed.edit.intCopyRows;
  const int16_t cols = m.intCopyCols;
  const bool hasOcf = m.blnCopyHasOcf;
  if (rows + ed.ladder.intLadderLength > kLadderRowLimit) {
    ShowMessage(GetResText(kTextOverRange), msgbox::Exclamation);
    return false;
  }
  if (ed.view.intCursorRow < 0) return false;
  int16_t paneRow = ed.view.intCursorRow;
  SelectPaneForRow(ed, paneRow);

  int16_t col = ed.view.intCursorCol;
  const int refusal = PasteRefusal(ed, col);
  ed.view.intCursorCol = col;  // a comment-row cursor may have moved to column 0
  if (refusal != 0) {
    ShowPasteRefusal(refusal);
    return false;
  }

  const int16_t savedCursorRow = ed.view.intCursorRow;
  // The target rows are fixed before any insertion, and the cursor row is put back at the end, so
  // what the insertion does to the cursor does not shift the paste.
  const int16_t R0 = CursorGridRow(ed);
  const int16_t R1 = static_cast<int16_t>(R0 + rows - 1);
  if (ed.view.blnEditModes[0]) {
    if (InsertRowsWithJumpTags(ed, col, R0, rows) == 0) return false;
  }

  // The undo record takes the size of the area from the mark extents; when
  // they no longer describe the buffer (a mark was made since the copy)
  // they are set to the target area for the record and put back after it.
  const SavedMark saved(ed.ladder);
  // Only the sizes are compared, not the position: rows 5 to 7 and columns 2 to 5 still describe
  // any buffer of 3 rows and 4 columns.
  const bool extentsDiffer = ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom != rows - 1 ||
                             ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom != cols - 1;
  if (extentsDiffer) {
    ed.ladder.intMarkRowFrom = R0;
    ed.ladder.intMarkRowTo = R1;
    ed.ladder.intMarkColFrom = col;
    ed.ladder.intMarkColTo = static_cast<int16_t>(col + cols - 1);
  }
  // Has to come before the first cell is written, as it records what the paste overwrites.
  const bool go = RecordBlockOverwriteUndo(ed, QStringLiteral("O"));
  if (extentsDiffer) {
    saved.Restore(ed.ladder);
  }
  if (!go) return false;

  const int lastCol = col + cols - 1;
  // Walks the buffer in the order FillCopyBuffer wrote it. It moves on for the skipped cells of a
  // comment row as well, or the rows after it would receive shifted cells.
  size_t index = 0;
  for (int r = R0; r <= R1; ++r) {
    const int k = r - R0;
    const bool commentRow = IsNetCommentRow(ed, r);
    for (int c = col; c <= lastCol; ++c) {
      if (c == kOutputColumn) continue;
      typLadderCell& cell = ed.ladder.udtContactCells[c][static_cast<size_t>(r)];
      if (!(commentRow && !hasOcf)) {
        int16_t head = 0;
        // A pasted cell can hit the middle of a compare contact, whose remaining cells would make
        // no sense without it, so the whole contact becomes lines first.
        if (CompareContactHead(ed, c, r, head)) CompareContactToLines(ed, static_cast<int16_t>(c), static_cast<int16_t>(r));
        cell = m.udtCopyContacts[index];
        cell.mark = 0;
        if (c == 0) {
          cell.upLink = 0;
          cell.downLink = 0;
        }
      }
      ++index;
      if (r == R0) cell.upLink = 0;
      if (r == R1) cell.downLink = 0;
    }
    if (hasOcf) {
      // The output column is part of the pasted area: its output cell is
      // written and cut loose at the block's edges. (A block of contact
      // cells leaves the output cells, which its undo record does not
      // hold, as they are.)
      typLadderRow out = m.udtCopyOcf[static_cast<size_t>(k)];
      out.mark = 0;
      if (r == R0) out.upLink = 0;
      if (r == R1) out.downLink = 0;
      ed.ladder.udtOcfCells[static_cast<size_t>(r)] = out;
      // A row whose output is CMT gets lines in all its contact columns, replacing the cells just
      // pasted and also those left of the pasted columns.
      if (out.instruction == QLatin1String("CMT")) {
        for (int c = 0; c < kLadderColumns; ++c) {
          typLadderCell line;
          line.code = 'H';
          ed.ladder.udtContactCells[c][static_cast<size_t>(r)] = line;
        }
      }
    }
  }
  // Pasting 3 rows at row 19 of a ladder of 20 rows ends in row 21, so the length becomes 22.
  if (R1 >= ed.ladder.intLadderLength) ed.ladder.intLadderLength = static_cast<int16_t>(R1 + 1);
  RenumberPastedJumpTags(ed, col, R0, static_cast<int16_t>(lastCol), R1);

  ed.view.intCursorRow = savedCursorRow;
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  SetModified(ed);
  return true;
}

bool CanNotDropMark(Editor& ed, int16_t column, int16_t screenRow) {
  // One less than the number of columns. A mark of 3 columns (width 2) that ends before the output
  // column may land at column 7, where 10 - 7 = 3 is above 2, but not at 8. The hovered column is
  // only range-checked; the fit is judged from the cursor column.
  const int width = ed.ladder.intMarkColTo - ed.ladder.intMarkColFrom;
  if (screenRow < 0 || screenRow >= ed.view.intRowsShown) return true;
  if (column < 0 || column > kOutputColumn) return true;
  if (ed.ladder.intMarkColTo == kOutputColumn) return ed.view.intCursorCol + width != kOutputColumn;
  return !(kOutputColumn - ed.view.intCursorCol > width);
}

bool DropMarkAtCursor(Editor& ed) {
  if (!CopyMarkToBuffer(ed, false)) return false;
  // The paste's own tests, made before anything is cut.
  int16_t col = ed.view.intCursorCol;
  const int refusal = PasteRefusal(ed, col);
  if (refusal != 0) {
    ShowPasteRefusal(refusal);
    return false;
  }
  // Whatever still refuses the paste after the cut (the undo question
  // cancelled, a compare contact in the way) takes the cut back.
  std::unique_ptr<DropSnapshot> before = TakeSnapshot(ed);
  // The undo group opens after the snapshot, so restoring the snapshot also drops the open group
  // and a failed drop needs no closing call with 3.
  MarkDragDropGroup(ed, 1);
  if (!DeleteMarkArea(ed, true)) {
    RestoreSnapshot(ed, *before);
    ClearMark(ed);
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
    return false;
  }
  MarkDragDropGroup(ed, 2);
  const bool pasted = PasteCopyBuffer(ed);
  if (!pasted) {
    RestoreSnapshot(ed, *before);
    ClearMark(ed);
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
    return false;
  }
  MarkDragDropGroup(ed, 3);
  return true;
}

bool EditCopy(Editor& ed) {
  ed.view.blnPasteReady = true;
  // A refused copy switches paste-ready off even though the buffer may still hold an earlier copy.
  if (!CopyMarkToBuffer(ed, true)) {
    ed.view.blnPasteReady = false;
    return false;
  }
  return true;
}

bool EditCut(Editor& ed) {
  if (ed.doc.strFileState.isEmpty() || ed.monitorRun.blnMonitorLadder) return false;
  ed.view.blnPasteReady = true;
  if (!CopyMarkToBuffer(ed, false)) {
    ed.view.blnPasteReady = false;
    return false;
  }
  DeleteMarkArea(ed, true);
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
  return true;
}

void EditPaste(Editor& ed) {
  if (ed.doc.strFileState.isEmpty() || ed.monitorRun.blnMonitorLadder) return;
  // blnPasteReady is not tested here; PasteCopyBuffer judges the buffer by its own sizes.
  PasteCopyBuffer(ed);
}
