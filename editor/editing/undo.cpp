// The undo ring, its groups and the two dispatchers.
#include "editor/core/gridcells.h"
#include "editor/editing/undo.h"

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/editing/jumptagedit.h"
#include "editor/editing/rowops.h"
#include "editor/editing/steptexts.h"
#include "editor/editing/undo_internal.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translate.h"
#include "editor/core/roles.h"
#include "editor/core/textids.h"
#include "editor/files/roles.h"
#include "editor/editing/roles.h"

namespace undo_internal {

// A slot outside the ring falls back to slot 0, so the index is valid whatever is passed.
// ClearUndoRecord ignores such a slot instead. The result refers to the ring's own record, so
// writing through it changes the history.
typUndoRecord& Rec(Editor& ed, int32_t slot) {
  if (slot < 0 || slot > kUndoLastSlot) slot = 0;
  return ed.edit.udtUndoRecords[static_cast<size_t>(slot)];
}

typUndoRecord& Cur(Editor& ed) { return Rec(ed, ed.edit.lngUndoPos); }

// Codes look like "@W" or "@WA": the letter at index 1 selects the handler. A code shorter than
// two characters gives an empty string, which the dispatchers turn into character 0.
QString LetterOf(const typUndoRecord& r) { return r.strCode.mid(1, 1); }

int32_t CountOf(const typUndoRecord& r) {
  bool ok = false;
  const int v = r.strCount.trimmed().toInt(&ok);
  return ok && v > 0 ? v : 0;
}

void Advance(Editor& ed) { AdvanceUndoSlot(ed, true); }

// Writes at the position without moving it, so a second call before an advance would overwrite the
// first record. Clearing leaves intKind as the slot's former record had it; a recorder whose undo
// or text depends on it must set it.
typUndoRecord& StartRecord(Editor& ed, const QString& code, int16_t row, int16_t col) {
  ClearUndoRecord(ed, ed.edit.lngUndoPos);
  typUndoRecord& r = Cur(ed);
  r.intGroup = ed.edit.intUndoGroup;
  r.strCode = code;
  r.intRow = row;
  r.intCol = col;
  return r;
}

void BackOneSlot(Editor& ed) {
  ed.edit.lngUndoPos = ed.edit.lngUndoPos <= 0 ? kUndoLastSlot : ed.edit.lngUndoPos - 1;
}

// Both conditions are needed: the dropped flag counts only while some group is open. GuardRecords,
// CloseUndoGroup and ConfirmUndoRecords all ask here, so one overflow silences the rest of a
// compound edit.
bool RecordingSuppressed(const Editor& ed) {
  const UndoWork& w = ed.edit.udtUndoWork;
  return w.intOpenGroups != 0 && w.blnOpenDropped;
}

void BeginOpenGroup(Editor& ed, int16_t bit) {
  UndoWork& w = ed.edit.udtUndoWork;
  // With drag-drop (1) open, opening a jump-tag group (2) gives 1 & ~2 = 1, so the outer start
  // slot is kept and the inner records count towards the outer group.
  if ((w.intOpenGroups & ~bit) == 0) {
    // Nothing else is open: this group starts the count (a step 1 that
    // follows an unclosed group of the same kind starts it afresh).
    w.lngOpenFirst = ed.edit.lngUndoPos;
    w.blnOpenDropped = false;
  }
  w.intOpenGroups = static_cast<int16_t>(w.intOpenGroups | bit);
}

void EndOpenGroup(Editor& ed, int16_t bit) {
  UndoWork& w = ed.edit.udtUndoWork;
  w.intOpenGroups = static_cast<int16_t>(w.intOpenGroups & ~bit);
  // The dropped flag outlives the end of an inner group. Clearing it earlier would let the outer
  // group go on recording with its first records already gone.
  if (w.intOpenGroups == 0) w.blnOpenDropped = false;
}

// Gives the records to reserve besides the caller's own, across the ring's end too: with the start
// at 9998 and the position at 3, (3 - 9998 + 10001) % 10001 = 6, and the two closing records make
// 8. With no group open it is 0.
int32_t RecordsInOpenGroups(const Editor& ed) {
  const UndoWork& w = ed.edit.udtUndoWork;
  if (w.intOpenGroups == 0) return 0;
  // An open group whose first record is gone was left unclosed by its
  // caller: it no longer counts.
  const typUndoRecord& first = ed.edit.udtUndoRecords[static_cast<size_t>(w.lngOpenFirst % kUndoSlots)];
  // A position still equal to the start means that nothing has been written yet, so an empty first
  // slot is normal then and the group still counts.
  if (ed.edit.lngUndoPos != w.lngOpenFirst && first.intGroup == -1) return 0;
  // The records written so far and the closing records still to come.
  return (ed.edit.lngUndoPos - w.lngOpenFirst + kUndoSlots) % kUndoSlots + 2;
}

// Must run before the first record is written, because a refusal empties the ring. If a group is
// open, emptying also marks it as dropped, so later calls return false at once until the last open
// group ends.
bool GuardRecords(Editor& ed, int32_t records) {
  if (RecordingSuppressed(ed)) return false;
  if (UndoRecordsFit(records + RecordsInOpenGroups(ed))) return true;
  EmptyUndoHistory(ed);
  return false;
}

// Works on the record at the position, so it has to be called before the ring advances past that
// record.
void Notify(Editor& ed, int16_t row) {
  ShiftRowStepTexts(ed, row);
  UpdateNetworkTableAfterEdit(ed, Cur(ed), row);
}

void RedrawAfterStep(Editor& ed) {
  RefreshJumpTagKinds(ed, 0, -1);
  if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
  if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
}

// Undo and Redo both ask this, so a group without log entries is skipped in both directions.
// Otherwise a step would take back or replay an entry that belongs to another edit. For example,
// "@W" alone gives false and "@WA" gives true.
bool GroupWasNotified(const typUndoRecord& last) {
  const QString letter = LetterOf(last);
  if (letter == QLatin1String("H") || letter == QLatin1String("N") || letter == QLatin1String("U")) return false;
  if (letter == QLatin1String("W")) return last.strCode.size() >= 3;  // chained to a cell or output edit
  return true;
}

QString StepTextLetter(const typUndoRecord& r) {
  // A component edit chained to a cell or output edit carries the step-text
  // entry of that edit.
  if (r.strCode.startsWith(QLatin1String("@W")) && r.strCode.size() >= 3) return r.strCode.mid(2, 1);
  return LetterOf(r);
}

}  // namespace undo_internal

using namespace undo_internal;

void ShowUndoRedoStates(Editor& ed) {
  const EditState& e = ed.edit;
  if (UndoButtons* b = ed.roles.undoButtons)
    b->ShowUndoRedoStates(e.blnUndoMenuEnabled, e.blnRedoMenuEnabled, e.blnUndoButtonEnabled,
                          e.blnRedoButtonEnabled);
}

void EmptyUndoHistory(Editor& ed) {
  EditState& e = ed.edit;
  e.intUndoGroup = 0;
  for (int32_t slot = 0; slot <= kUndoLastSlot; ++slot) ClearUndoRecord(ed, slot);
  e.lngUndoPos = 0;
  e.udtUndoRecords[0].intGroup = -1;
  e.blnUndoMenuEnabled = false;
  e.blnRedoMenuEnabled = false;
  e.blnUndoButtonEnabled = false;
  e.blnRedoButtonEnabled = false;
  // The position is now 0, so the start of an open group moves there too. The flag stops its
  // remaining records from being written as a fragment without a beginning.
  if (e.udtUndoWork.intOpenGroups != 0) {
    e.udtUndoWork.blnOpenDropped = true;
    e.udtUndoWork.lngOpenFirst = 0;
  }
  ShowUndoRedoStates(ed);
}

void ResetUndo(Editor& ed) {
  // The open groups are closed before the history is emptied; in the other order EmptyUndoHistory
  // would mark them as dropped.
  ed.edit.udtUndoWork.intOpenGroups = 0;
  ed.edit.udtUndoWork.blnOpenDropped = false;
  EmptyUndoHistory(ed);
  ed.view.blnPasteReady = false;
}

void FreeEditBuffers(Editor& ed) {
  ed.edit.udtCopyContacts.clear();
  // clear() alone keeps the allocated capacity; shrink_to_fit() asks for the memory to be
  // released.
  ed.edit.udtCopyContacts.shrink_to_fit();
  ed.edit.udtCopyOcf.clear();
  ed.edit.udtCopyOcf.shrink_to_fit();
}

void ClearUndoRecord(Editor& ed, int32_t slot) {
  if (slot < 0 || slot > kUndoLastSlot) return;
  typUndoRecord& r = ed.edit.udtUndoRecords[static_cast<size_t>(slot)];
  // An intGroup of -1 is what marks a slot as empty: Undo, Redo and the button tips test it, not
  // the texts.
  r.intGroup = -1;
  r.strCode.clear();
  r.strText.clear();
  r.strText2.clear();
  r.strNick.clear();
  r.strCount.clear();
  r.strWire.clear();
}

// Without newGroup only the position moves, and the records ahead stay available for redo. With
// newGroup the slot arrived at is left empty, whether it held a redoable record or, after a full
// turn of the ring, the oldest history.
int32_t AdvanceUndoSlot(Editor& ed, bool newGroup) {
  EditState& e = ed.edit;
  e.lngUndoPos = e.lngUndoPos >= kUndoLastSlot ? 0 : e.lngUndoPos + 1;
  if (!newGroup) return e.lngUndoPos;
  e.blnUndoButtonEnabled = true;
  if (Cur(ed).intGroup != -1) {
    // Stale records ahead: cleared up to and including the first boundary.
    int32_t slot = e.lngUndoPos;
    for (;;) {
      // Read before the slot is cleared, since clearing empties the code. Sweeping on to the
      // boundary keeps the tail of a half-overwritten group from being taken for a whole one; the
      // slot comparison ends the loop after one full turn if no boundary is found.
      const bool boundary = Rec(ed, slot).strCode.startsWith(QLatin1Char('@'));
      ClearUndoRecord(ed, slot);
      slot = slot >= kUndoLastSlot ? 0 : slot + 1;
      if (slot == e.lngUndoPos || boundary) break;
    }
  }
  e.blnUndoMenuEnabled = true;
  ShowUndoRedoStates(ed);
  return e.lngUndoPos;
}

int32_t StepUndoBack(Editor& ed) {
  EditState& e = ed.edit;
  e.lngUndoPos = e.lngUndoPos <= 0 ? kUndoLastSlot : e.lngUndoPos - 1;
  const int16_t group = Cur(ed).intGroup;
  if (group == -1 || group == 0) e.blnUndoMenuEnabled = false;
  e.blnRedoMenuEnabled = true;
  ShowUndoRedoStates(ed);
  return e.lngUndoPos;
}

int32_t PrevUndoSlot(const Editor& ed) {
  return ed.edit.lngUndoPos <= 0 ? kUndoLastSlot : ed.edit.lngUndoPos - 1;
}

int32_t UndoSlotAt(const Editor& ed, int32_t offset) {
  // The sum is formed in 64 bits so that a large offset cannot overflow. In C++ the remainder
  // keeps the sign: position 2 with offset -5 gives -3, and adding 10001 gives slot 9998.
  int64_t v = static_cast<int64_t>(ed.edit.lngUndoPos) + offset;
  v %= kUndoSlots;
  if (v < 0) v += kUndoSlots;
  return static_cast<int32_t>(v);
}

void NextUndoGroup(Editor& ed) {
  ed.edit.intUndoGroup = ed.edit.intUndoGroup >= kUndoGroupLimit ? 0 : ed.edit.intUndoGroup + 1;
}

void PrevUndoGroup(Editor& ed) {
  ed.edit.intUndoGroup = ed.edit.intUndoGroup <= 0 ? kUndoGroupLimit : ed.edit.intUndoGroup - 1;
}

// Called with the position on the group's last record. While recording is suppressed nothing was
// written, so neither the position nor the group counter may move.
int32_t CloseUndoGroup(Editor& ed) {
  if (RecordingSuppressed(ed)) return ed.edit.lngUndoPos;
  NextUndoGroup(ed);
  AdvanceUndoSlot(ed, true);
  // The slot at the position has to be empty after a new action: Redo reads -1 there as nothing to
  // replay, while Undo looks at the slot before it.
  Cur(ed).intGroup = -1;
  return ed.edit.lngUndoPos;
}

// ---- Dispatchers -----------------------------------------------------------

void Undo(Editor& ed) {
  if (Rec(ed, PrevUndoSlot(ed)).intGroup < 0) return;
  // The position now stands on the group's last record, which carries the code with "@". The
  // handlers below start from there.
  StepUndoBack(ed);
  const typUndoRecord& last = Cur(ed);
  if (last.strCode.startsWith(QLatin1Char('@'))) {
    const QString L = LetterOf(last);
    const QString stepLetter = StepTextLetter(last);
    // Step texts and network table. Groups whose recorder notified nothing
    // (line fill, comment import, usage flags, a component edit alone) have
    // no entry to take back.
    if (L == QLatin1String("P")) {
      StepTextsUndo(ed, L);
      // One replace-all covers many edits, so the number of network table entries to take back
      // comes from the count text of the group's last record.
      UndoNetworkTableEdits(ed, static_cast<int16_t>(CountOf(Cur(ed))));
    } else if (L == QLatin1String("m") || L == QLatin1String("n")) {
      // the compound walkers take back each inner group
    } else if (!GroupWasNotified(last)) {
      if (ed.view.blnWindowLoaded) {
        int16_t first = 0;
        Show_lblStepNum(ed, first);
      }
    } else if (L == QLatin1String("D") || L == QLatin1String("M")) {
      StepTextsUndo(ed, L);
      UndoNetworkTableEdit(ed, L);
    } else {
      // Reverse of the order in Notify, which handles the step texts first and the network table
      // second. For "D" and "M" the branch above takes the step texts back first.
      UndoNetworkTableEdit(ed, L);
      StepTextsUndo(ed, stepLetter);
    }
    const QString l = LetterOf(Cur(ed));
    const char c = l.isEmpty() ? 0 : l.at(0).toLatin1();
    switch (c) {
      case 'A': UndoCellEdit(ed); break;
      case 'B': UndoBackspace(ed); break;
      case 'C': UndoNetComment(ed); break;
      case 'D': UndoDeleteRows(ed); break;
      case 'd': UndoAreaSwap(ed); break;
      case 'F': UndoOcfEdit(ed); break;
      case 'H': UndoLineFill(ed); break;
      case 'I': UndoInsertRowsAlone(ed); break;
      case 'L': UndoShift(ed, QStringLiteral("L")); break;
      case 'M': UndoMoveRows(ed); break;
      case 'm': UndoDragDrop(ed); break;
      case 'N': UndoCommentImport(ed, true); break;
      case 'n': UndoJumpTagGroup(ed); break;
      case 'O': UndoAreaSwap(ed); break;
      case 'P': UndoReplaceAll(ed); break;
      case 'R': UndoShift(ed, QStringLiteral("R")); break;
      case 'r': UndoInsertSpace(ed); break;
      case 'S': UndoReplace(ed); break;
      case 't': UndoAreaSwap(ed); break;
      case 'U': UndoUsageStatus(ed); break;
      case 'V': UndoBranch(ed); break;
      case 'W': UndoComponentEdit(ed); break;
      case 'Z': UndoCopyRows(ed); break;
      default: break;  // "E", "Q": nothing more
    }
  }
  // The grid now differs from what was saved.
  SetModified(ed);
  RedrawAfterStep(ed);
  // The handler has moved the position to the start of the group; an empty slot before it means
  // that no older group is left.
  if (Rec(ed, PrevUndoSlot(ed)).intGroup < 0) ed.edit.blnUndoButtonEnabled = false;
  ed.edit.blnRedoButtonEnabled = true;
  ShowUndoRedoStates(ed);
}

void UndoAndForget(Editor& ed) {
  Undo(ed);
  // Marking the slot at the position as empty is enough to block Redo. The group's other records
  // stay in the ring until a later advance with newGroup sweeps them.
  Cur(ed).intGroup = -1;
  ed.edit.blnRedoButtonEnabled = false;
  ShowUndoRedoStates(ed);
}

void Redo(Editor& ed) {
  ed.edit.blnUndoButtonEnabled = true;
  ShowUndoRedoStates(ed);
  if (Cur(ed).intGroup == -1) return;
  const typUndoRecord& first = Cur(ed);
  // Column, row and letter are copied out first, because the calls below work on the ring and the
  // handler is chosen only after them.
  const int16_t col = first.intCol;
  const int16_t row = first.intRow;
  const QString L = LetterOf(first);
  if (first.strCode.startsWith(QLatin1Char('@'))) {
    if (L == QLatin1String("M")) {
      // "M" replays the network table before the step texts, the reverse of its order in Undo; the
      // other logged groups replay the step texts first.
      RedoNetworkTableEdit(ed, Cur(ed), QString());
      StepTextsRedo(ed);
    } else if (L == QLatin1String("n") || L == QLatin1String("m")) {
      // the compound walkers replay each inner group
    } else if (!GroupWasNotified(first)) {
      // nothing was logged for this group
    } else {
      StepTextsRedo(ed);
      RedoNetworkTableEdit(ed, Cur(ed), QString());
    }
  }
  ClearOldCursor(ed);
  ed.view.intCursorCol = col;
  // The difference is negative when the row lies above the pane, for example row 12 with offset 30
  // gives -18. ScrollCursorIntoPane then moves the offset instead.
  ed.view.intCursorRow = static_cast<int16_t>(row - ed.view.intRowOffset);
  ScrollCursorIntoPane(ed);
  if (!Cur(ed).strCode.startsWith(QLatin1Char('@'))) {
    AdvanceUndoSlot(ed, false);
    NextUndoGroup(ed);
    return;
  }
  const char c = L.isEmpty() ? 0 : L.at(0).toLatin1();
  switch (c) {
    case 'A': RedoCellEdit(ed); break;
    case 'B': RedoBackspace(ed); break;
    case 'C': RedoNetComment(ed); break;
    case 'D': RedoDeleteRows(ed); break;
    case 'd': RedoAreaSwap(ed); break;
    case 'F': RedoOcfEdit(ed); break;
    case 'H': RedoLineFill(ed); break;
    case 'I': RedoInsertRows(ed); break;
    case 'L': RedoShiftLeft(ed); break;
    case 'M': RedoMoveRows(ed); break;
    case 'm': RedoDragDrop(ed); break;
    case 'N': RedoCommentImport(ed, true); break;
    case 'n': RedoJumpTagGroup(ed); break;
    case 'O': RedoAreaSwap(ed); break;
    case 'P': RedoReplaceAll(ed); break;
    case 'R': RedoShiftRight(ed); break;
    case 'r': RedoInsertSpace(ed); break;
    case 'S': RedoReplace(ed); break;
    case 't': RedoAreaSwap(ed); break;
    case 'U': RedoUsageStatus(ed); break;
    case 'V': RedoBranch(ed); break;
    case 'W': RedoComponentEdit(ed); break;
    case 'Z': RedoCopyRows(ed); break;
    default: ShowErrorAndTrace(ed, QStringLiteral("Redo(), ") + Cur(ed).strCode); break;
  }
  // The replay has moved the position past the group, so an empty slot here means that nothing
  // more can be redone.
  if (Cur(ed).intGroup == -1) ed.edit.blnRedoButtonEnabled = false;
  SetModified(ed);
  ShowUndoRedoStates(ed);
  RedrawAfterStep(ed);
}

// ---- Texts -----------------------------------------------------------------

QString UndoActionText(Editor& ed, int32_t slot) {
  if (slot < 0 || slot > kUndoLastSlot) return QString();
  const typUndoRecord& r = Rec(ed, slot);
  if (!r.strCode.startsWith(QLatin1Char('@'))) return QString();
  const QString l = LetterOf(r);
  const char c = l.isEmpty() ? 0 : l.at(0).toLatin1();
  int number = 0;
  switch (c) {
    case 'A': number = 8492; break;
    case 'B': number = 8493; break;
    case 'C': number = 1233; break;
    case 'D': number = 1023; break;
    case 'd': number = 1209; break;
    case 'E': number = 8494; break;
    case 'F': {
      // The text depends on the grid as it is now as well as on the record. If the row holds 'O'
      // and intKind is 0, or intKind itself is 'O', the number is 8495; otherwise it is 1232. A
      // row outside the ladder counts as code 0, leaving intKind to decide.
      const int16_t rowCode = IsLadderRow(r.intRow) ? ed.ladder.udtOcfCells[static_cast<size_t>(r.intRow)].code : 0;
      const bool applied = (rowCode != 'O' || r.intKind != 0) && r.intKind != 'O';
      number = applied ? 1232 : 8495;
      break;
    }
    case 'H': number = 1136; break;
    case 'I': number = 1022; break;
    case 'L': number = 8499; break;
    case 'M': number = 8484; break;
    case 'm': number = 8502; break;
    case 'N': number = 1028; break;
    case 'O': number = 1146; break;
    case 'P': number = 8496; break;
    case 'Q': number = 8498; break;
    case 'R': number = 8500; break;
    case 'r': number = 8503; break;
    case 'S': number = 4361; break;
    case 't': number = 8505; break;
    case 'U': number = 1030; break;
    case 'V': number = 1220; break;
    case 'W': number = 8497; break;
    case 'Z': number = 8486; break;
    default: return QString();
  }
  return GetResText(number);
}

QString UndoButtonTip(Editor& ed, bool atPosition) {
  // Normally the tip describes the group that Undo would take next, whose last record lies just
  // before the position. With atPosition it describes the record at the position itself.
  const int32_t slot = atPosition ? ed.edit.lngUndoPos : PrevUndoSlot(ed);
  if (Rec(ed, slot).intGroup == -1) return GetResText(kTextUndo);
  return GetResText(kTextUndo) + QLatin1Char(' ') + UndoActionText(ed, slot);
}

QString RedoButtonTip(Editor& ed) {
  // The position holds the first record of the group that Redo would replay, so its code names the
  // action.
  const int32_t slot = ed.edit.lngUndoPos;
  if (Rec(ed, slot).intGroup == -1) return GetResText(kTextRedo);
  return GetResText(kTextRedo) + QLatin1Char(' ') + UndoActionText(ed, slot);
}

// ---- Capacity --------------------------------------------------------------

bool UndoRecordsFit(int32_t records) { return records <= kUndoGroupMaxRecords; }

// Three rows need 2 + 11 x 3 = 35 records. The largest deletion that fits in one group is 908
// rows, with 9990 records; 909 rows would need 10001. A negative count is treated as zero rows.
int32_t UndoRecordsForDeleteRows(int32_t rows) { return 2 + 11 * (rows > 0 ? rows : 0); }

int32_t UndoRecordsForPastedRows(int32_t rows) { return 2 + 11 * (rows > 0 ? rows : 0); }

// Must match what the recorder writes, or the capacity check is wrong. Columns 8 to 10 over one
// normal row and one comment row need 2 + 3 + 11 = 16 records for "O" but 2 + 3 + 1 = 6 for "d".
int32_t UndoRecordsForArea(const Editor& ed, const QString& code, int16_t colFrom, int16_t rowFrom, int16_t colTo,
                           int16_t rowTo) {
  if (colTo < colFrom || rowTo < rowFrom) return 2;
  const int32_t width = colTo - colFrom + 1;
  int32_t records = 2;
  for (int32_t r = rowFrom; r <= rowTo; ++r) {
    // A comment row is special only if the area reaches the output column; otherwise it costs the
    // area's width like other rows.
    if (colTo == 10 && IsNetCommentRow(ed, r)) {
      // "O" saves the comment row's ten contact cells and its output cell;
      // "d" only the output cell.
      records += code == QLatin1String("O") ? 11 : 1;
    } else {
      records += width;
    }
  }
  return records;
}

int16_t ConfirmUndoRecords(Editor& ed, int32_t records) {
  // Once an open group has lost its history the question is not put again, and 0 lets the edit go
  // on.
  if (RecordingSuppressed(ed)) return 0;
  if (UndoRecordsFit(records + RecordsInOpenGroups(ed))) return 0;
  // Nothing has been changed at this point, so the caller can still abandon the edit. Only answer
  // 1 empties the history; any other answer is returned as 2.
  const int answer = ShowMessage(GetResText(kTextCannotUndoSure), 1, QString());
  if (answer == 1) {
    // The edit goes on unrecorded: older records would point at cells and
    // rows that it changes.
    EmptyUndoHistory(ed);
    return 1;
  }
  return 2;
}

int16_t ConfirmUndoCapacity(Editor& ed, const QString& code) {
  int32_t records = 0;
  if (code == QLatin1String("O") || code == QLatin1String("d")) {
    records = UndoRecordsForArea(ed, code, ed.ladder.intMarkColFrom, ed.ladder.intMarkRowFrom, ed.ladder.intMarkColTo, ed.ladder.intMarkRowTo);
  } else if (code == QLatin1String("D")) {
    records = UndoRecordsForDeleteRows(ed.ladder.intMarkRowTo - ed.ladder.intMarkRowFrom + 1);
  } else {
    // Other codes are not measured here, so 0 does not prove that their records fit.
    return 0;
  }
  return ConfirmUndoRecords(ed, records);
}

// ---- Cursor ----------------------------------------------------------------

void ScrollCursorIntoPane(Editor& ed) {
  // Only a row above the pane is handled; a cursor row beyond the lower edge is left as it is.
  // CursorGridRow is asked before the cursor row is set to 0.
  if (ed.view.intCursorRow < 0) {
    ed.view.intRowOffset = CursorGridRow(ed);
    if (ed.view.intRowOffset < 0) ed.view.intRowOffset = 0;
    ed.view.intCursorRow = 0;
  }
}

void AfterUndoStep(Editor& ed) {
  ClearOldCursor(ed);
  const typUndoRecord& r = Cur(ed);
  int row = r.intRow - ed.view.intRowOffset;
  if (row < 0 || row > 35) row = 0;
  ed.view.intCursorRow = static_cast<int16_t>(row);
  ScrollCursorIntoPane(ed);
  // The pane may show fewer rows than the 36 accepted above. A row beyond those shown goes to
  // GotoLadderCell, which gets grid coordinates instead of screen ones.
  if (ed.view.intCursorRow >= 0 && ed.view.intCursorRow < ed.view.intRowsShown) {
    int16_t col = r.intCol;
    if (col < 0 || col > 10) col = 0;
    ed.view.intCursorCol = col;
    if (col == 10) {
      int16_t screenRow = ed.view.intCursorRow;
      SetNewCursorTo_Invert_OCF(ed, screenRow);
    } else {
      // Contact cells are numbered ten to a screen row: record row 50 with offset 30 is screen row
      // 20, and column 3 gives cell 203. Column 10 is the output cell and has its own call, since
      // here it would run into the next row.
      int16_t cell = static_cast<int16_t>(ed.view.intCursorRow * 10 + col);
      SetNewCursorTo_Invert_Contact(ed, cell);
    }
  } else {
    GotoLadderCell(ed, r.intCol, r.intRow);
  }
}
