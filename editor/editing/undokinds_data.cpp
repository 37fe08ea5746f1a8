// Undo kinds of component data and replace-all: "W", "N", "P" and "U".
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/editing/editstate.h"
#include "editor/editing/undo.h"
#include "editor/editing/undo_internal.h"
#include "editor/editing/undokinds.h"
#include "editor/core/roles.h"
#include "editor/editing/roles.h"
#include "editor/files/roles.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"

using namespace undo_internal;

namespace {

// The hand-assignment table of a class text; nullptr for any other text.
MarkArray* UsageTable(Editor& ed, const QString& cls) {
  // The result points into ed.devices, so a write through it changes the live table. The match is
  // exact and case-sensitive, and callers must test for nullptr.
  DeviceDbState& d = ed.devices;
  if (cls == QLatin1String("X")) return &d.blnAssignX;
  if (cls == QLatin1String("Y")) return &d.blnAssignY;
  if (cls == QLatin1String("M")) return &d.blnAssignM;
  if (cls == QLatin1String("S")) return &d.blnAssignS;
  if (cls == QLatin1String("T")) return &d.blnAssignT;
  if (cls == QLatin1String("C")) return &d.blnAssignC;
  if (cls == QLatin1String("D")) return &d.blnAssignD;
  if (cls == QLatin1String("MS")) return &d.blnAssignMS;
  if (cls == QLatin1String("DS")) return &d.blnAssignDS;
  if (cls == QLatin1String("D32")) return &d.blnAssignD32;
  if (cls == QLatin1String("DS32")) return &d.blnAssignDS32;
  return nullptr;
}

// Exchanges the comment record of the record at the position with the
// device database ("N" records).
void SwapImportRecord(Editor& ed) {
  typUndoRecord& r = Cur(ed);
  // A record without a device text has nothing to exchange, but the loops that call this still
  // step over it, so the group's count stays right.
  if (r.strText.isEmpty()) return;
  DeviceDbState& d = ed.devices;
  // "Read" loads the record of this text into the strComp and blnCompAssigned fields of
  // ed.devices. These are shared work fields, so the old values must be copied out before the new
  // ones go in.
  AccessCompRecord(ed, QStringLiteral("Read"), r.strText);
  const bool keptAssigned = d.blnCompAssigned;
  const QString keptNick = d.strCompNickName;
  const QString keptComment = d.strCompComment;
  const QString keptWire = d.strCompWireInfo;
  d.blnCompAssigned = r.intKind != 0;
  d.strCompNickName = r.strNick;
  d.strCompComment = r.strText2;
  d.strCompWireInfo = r.strWire;
  AccessCompRecord(ed, QStringLiteral("Fill"), r.strText);
  // The record now holds what the database held before, which lets one function serve both undo
  // and redo: a second call restores the first state.
  r.intKind = keptAssigned;
  r.strNick = keptNick;
  r.strText2 = keptComment;
  r.strWire = keptWire;
}

// Column 10 selects the output text of the row, which is swapped by row alone; other columns are
// ordinary cells.
void SwapReplacedCell(Editor& ed) {
  const typUndoRecord& r = Cur(ed);
  if (r.intCol == 10)
    SwapOcfText(ed, r.intRow);
  else
    SwapCellText(ed, r.intCol, r.intRow);
}

}  // namespace

QString DeviceTextFromSlot(const QString& classText, int32_t index) {
  // X and Y are numbered in octal, so index 8 of X gives "X10".
  if (classText == QLatin1String("X") || classText == QLatin1String("Y"))
    return classText + QString::number(index, 8);
  // The three interrupt-style classes lose their second letter and scale the index: IX 2 gives
  // "I200", IT 1 gives "I700" and IC 0 gives "I10".
  if (classText == QLatin1String("IX")) return QStringLiteral("I") + QString::number(index * 100);
  if (classText == QLatin1String("IT")) return QStringLiteral("I") + QString::number(index * 100 + 600);
  if (classText == QLatin1String("IC")) return QStringLiteral("I") + QString::number(index * 10 + 10);
  return classText + QString::number(index);
}

// The result is the position in the list, except that DS32 gives 11, so 10 is never returned. An
// unknown text gives 0, the same as X.
int16_t UsageClassIndex(const QString& classText) {
  static const char* const names[] = {"X", "Y", "M", "S", "T", "C", "D", "MS", "DS", "D32"};
  for (int16_t i = 0; i < 10; ++i)
    if (classText == QLatin1String(names[i])) return i;
  if (classText == QLatin1String("DS32")) return 11;
  return 0;
}

// ---- "W" component edit ----------------------------------------------------

void RecordComponentEditUndo(Editor& ed, const QString& text, bool chain) {
  // The values saved are those in the database at the time of the call, so this must run before
  // the new comment data is written.
  if (!GuardRecords(ed, 1)) return;
  QString letter;
  if (chain) {
    typUndoRecord& prev = Rec(ed, PrevUndoSlot(ed));
    const QString l = LetterOf(prev);
    // Only a cell or output edit just recorded can be joined.
    if (prev.intGroup != -1 && prev.strCode.startsWith(QLatin1Char('@')) &&
        (l == QLatin1String("A") || l == QLatin1String("F"))) {
      // Both records of a joined pair get the same code, for example "@WA". Undo enters at the
      // later record and redo at the earlier one, and each reads the third character to learn
      // which cell routine to run.
      letter = l;
      prev.strCode = QStringLiteral("@W") + letter;
    }
  }
  typUndoRecord& r = StartRecord(ed, QStringLiteral("@W") + letter,
                                 CursorGridRow(ed),
                                 ed.view.intCursorCol);
  r.strText = text;
  AccessCompRecord(ed, QStringLiteral("Read"), text);
  r.strNick = ed.devices.strCompNickName;
  // In "W" records the comment sits in strCount. "N" records keep it in strText2, because there
  // strCount carries the size of the group.
  r.strCount = ed.devices.strCompComment;
  r.strWire = ed.devices.strCompWireInfo;
  NextUndoGroup(ed);
  Advance(ed);
  // A group of -1 marks the slot after the newest record as holding no step; the chain test above
  // relies on this mark.
  Cur(ed).intGroup = -1;
}

// Exchanges nickname, comment and wire text between the current record and the database, so the
// same call undoes and redoes. The record has no assigned flag, so it is set to true in both
// directions.
void SwapCompRecord(Editor& ed, const QString& text) {
  if (text.isEmpty()) return;
  typUndoRecord& r = Cur(ed);
  DeviceDbState& d = ed.devices;
  AccessCompRecord(ed, QStringLiteral("Read"), text);
  const QString keptNick = d.strCompNickName;
  const QString keptComment = d.strCompComment;
  const QString keptWire = d.strCompWireInfo;
  d.strCompNickName = r.strNick;
  d.strCompComment = r.strCount;
  d.strCompWireInfo = r.strWire;
  d.blnCompAssigned = true;
  AccessCompRecord(ed, QStringLiteral("Write"), text);
  r.strNick = keptNick;
  r.strCount = keptComment;
  r.strWire = keptWire;
}

void UndoComponentEdit(Editor& ed) {
  const QString text = Cur(ed).strText;
  // Taken before any stepping, since StepUndoBack changes which record is current.
  const QString chained = Cur(ed).strCode.mid(2, 1);
  SwapCompRecord(ed, text);
  PrevUndoGroup(ed);
  // The component data was recorded after the cell, so it is undone first and the joined cell edit
  // follows.
  if (chained == QLatin1String("A")) {
    StepUndoBack(ed);
    UndoCellEdit(ed);
  } else if (chained == QLatin1String("F")) {
    StepUndoBack(ed);
    UndoOcfEdit(ed);
  }
  AfterUndoStep(ed);
}

// Runs in recording order, the joined cell edit first. The swap after it reads the current record
// again, so it depends on the cell redo having moved on to the component record.
void RedoComponentEdit(Editor& ed) {
  const QString chained = Cur(ed).strCode.mid(2, 1);
  if (chained == QLatin1String("A"))
    RedoCellEdit(ed);
  else if (chained == QLatin1String("F"))
    RedoOcfEdit(ed);
  SwapCompRecord(ed, Cur(ed).strText);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "N" comment records in bulk ----------------------------------------------------

void RecordCommentImportUndo(Editor& ed, int16_t step, const QString& text) {
  UndoWork& w = ed.edit.udtUndoWork;
  if (step == 1) {
    BeginOpenGroup(ed, kOpenImport);
    w.lngImportFirst = ed.edit.lngUndoPos;
    w.intImportCount = 0;
    Cur(ed).strCount.clear();
  } else if (step == 2) {
    if (!GuardRecords(ed, 1)) return;
    // Records inside the group carry no code; step 9 tags the two ends.
    typUndoRecord& r = StartRecord(ed, QString(), 0, 0);
    r.strText = text;
    AccessCompRecord(ed, QStringLiteral("Read"), text);
    r.intKind = ed.devices.blnCompAssigned;
    r.strNick = ed.devices.strCompNickName;
    r.strText2 = ed.devices.strCompComment;
    r.strWire = ed.devices.strCompWireInfo;
    Advance(ed);
    ++w.intImportCount;
  } else if (step == 9) {
    if (!RecordingSuppressed(ed) && w.intImportCount > 0) {
      // First and last record both get the code and the count, because redo starts at the first
      // and undo at the last. With three records in slots 5 to 7, slots 5 and 7 get "3"; with one
      // record both are the same slot.
      for (int32_t slot : {w.lngImportFirst, PrevUndoSlot(ed)}) {
        typUndoRecord& r = Rec(ed, slot);
        r.strCode = QStringLiteral("@N");
        r.strCount = QString::number(w.intImportCount);
      }
      NextUndoGroup(ed);
      Cur(ed).intGroup = -1;
    }
    w.intImportCount = 0;
    EndOpenGroup(ed, kOpenImport);
  }
}

void UndoCommentImport(Editor& ed, bool show) {
  const int count = CountOf(Cur(ed));
  // Moves one past the last record so that the loop can step back before each swap. From slot 7
  // with a count of 3 it goes to 8, then swaps 7, 6 and 5, ending on the first record. Going
  // backwards restores the oldest values last if a text occurs twice.
  AdvanceUndoSlot(ed, false);
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    SwapImportRecord(ed);
  }
  PrevUndoGroup(ed);
  if (show) {
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
    if (CommentTableWindow* c = ed.roles.commentTable) c->ShowCommentTable();
  }
}

// Swaps forwards and ends on the slot after the group, where RedoReplaceAll looks for a nested
// usage group. It passes show as false to leave the windows alone.
void RedoCommentImport(Editor& ed, bool show) {
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    SwapImportRecord(ed);
    AdvanceUndoSlot(ed, false);
  }
  NextUndoGroup(ed);
  if (show) {
    if (DocumentWindow* d = ed.roles.documentWindow) d->ShowLadderFromRow(0);
    if (CommentTableWindow* c = ed.roles.commentTable) c->ShowCommentTable();
  }
}

// ---- "P" replace-all ----------------------------------------------------------------------

void RecordReplaceAllUndo(Editor& ed, int16_t step, int16_t column, int16_t row) {
  UndoWork& w = ed.edit.udtUndoWork;
  if (step == 1) {
    BeginOpenGroup(ed, kOpenReplaceAll);
    w.lngReplaceFirst = ed.edit.lngUndoPos;
    w.lngReplaceCount = 0;
  } else if (step == 2) {
    if (row == -1) return;
    if (!GuardRecords(ed, 1)) return;
    ++w.lngReplaceCount;
    RecordCellUndo(ed, column, row);
    // The code left by RecordCellUndo is cleared so that the cell does not count as a step of its
    // own.
    Cur(ed).strCode.clear();
    Advance(ed);
    w.intReplaceCol = column;
    w.intReplaceRow = row;
  } else if (step == 3) {
    if (RecordingSuppressed(ed)) {
      EndOpenGroup(ed, kOpenReplaceAll);
      return;
    }
    if (w.lngReplaceCount == 0) {
      Cur(ed).strCode.clear();
      EndOpenGroup(ed, kOpenReplaceAll);
      return;
    }
    const QString count = QString::number(w.lngReplaceCount);
    typUndoRecord& first = Rec(ed, w.lngReplaceFirst);
    first.strCode = QStringLiteral("@P");
    first.strCount = count;
    // Unlike "N" and "U", this group ends in an extra record that holds no cell text, just the
    // count and the position of the last replaced cell.
    typUndoRecord& last = StartRecord(ed, QStringLiteral("@P"), w.intReplaceRow, w.intReplaceCol);
    last.strCount = count;
    // A group of usage marks recorded last, and a comment group recorded
    // after the cells, are nested in this group.
    int32_t nested = 0;
    // Example: cells in slots 10 to 12, comments in 13 and 14, flags in 15 to 18, closing record
    // in 19. Slot 18 is "@U" with count 4, so 19 - 4 = 15 is its first record. Slot 19 - 4 - 1 =
    // 14 is then "@N" with count 2, and 19 - 4 - 2 = 13 is its first.
    typUndoRecord& lastRecord = Rec(ed, PrevUndoSlot(ed));
    if (lastRecord.strCode == QLatin1String("@U")) {
      nested = CountOf(lastRecord);
      Rec(ed, UndoSlotAt(ed, -nested)).strCode = QStringLiteral("#U");
      lastRecord.strCode = QStringLiteral("#U");
    }
    typUndoRecord& prev = Rec(ed, UndoSlotAt(ed, -nested - 1));
    if (prev.strCode == QLatin1String("@N")) {
      const int32_t nFirst = UndoSlotAt(ed, -nested - CountOf(prev));
      // Both ends change from "@" to "#", the codes that undo and redo of the replace-all look for
      // when they run the nested groups.
      prev.strCode = QStringLiteral("#N");
      Rec(ed, nFirst).strCode = QStringLiteral("#N");
    }
    Advance(ed);
    NextUndoGroup(ed);
    Cur(ed).intGroup = -1;
    w.lngReplaceCount = 0;
    EndOpenGroup(ed, kOpenReplaceAll);
  }
}

void UndoReplaceAll(Editor& ed) {
  const int count = CountOf(Cur(ed));
  // Nested groups are undone in reverse order, usage flags before comments before cells. Each
  // nested undo ends on its first record, so the previous slot is again the end of what comes
  // next.
  if (Rec(ed, PrevUndoSlot(ed)).strCode == QLatin1String("#U")) {
    StepUndoBack(ed);
    UndoUsageRecords(ed);
  }
  if (Rec(ed, PrevUndoSlot(ed)).strCode == QLatin1String("#N")) {
    StepUndoBack(ed);
    UndoCommentImport(ed, false);
  }
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    SwapReplacedCell(ed);
  }
  PrevUndoGroup(ed);
  AfterUndoStep(ed);
}

void RedoReplaceAll(Editor& ed) {
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    SwapReplacedCell(ed);
    AdvanceUndoSlot(ed, false);
  }
  // The cell loop stops on the slot after the last cell, which is a nested group or the closing
  // record. Comments must come before flags, as they were recorded.
  if (Cur(ed).strCode == QLatin1String("#N")) RedoCommentImport(ed, false);
  if (Cur(ed).strCode == QLatin1String("#U")) RedoUsageRecords(ed);
  // Called while the closing record, with the position of the last replaced cell, is still
  // current; only then is it stepped over.
  AfterUndoStep(ed);
  AdvanceUndoSlot(ed, false);
  NextUndoGroup(ed);
}

// ---- "U" resource-usage flags ----------------------------------------------------------------

void RecordUsageStatusUndo(Editor& ed, int16_t step, const QString& classText, int16_t index, bool oldFlag) {
  UndoWork& w = ed.edit.udtUndoWork;
  if (step == 1) {
    BeginOpenGroup(ed, kOpenUsage);
    w.lngUsageFirst = ed.edit.lngUndoPos;
    w.intUsageCount = 0;
  } else if (step == 2) {
    if (!GuardRecords(ed, 1)) return;
    // The old flag travels in the column field, and the index into the class table goes into
    // intKind.
    typUndoRecord& r = StartRecord(ed, QString(), 0, oldFlag ? -1 : 0);  // the record keeps -1/0
    r.strText = classText;
    r.intKind = index;
    Advance(ed);
    ++w.intUsageCount;
  } else if (step == 3) {
    if (!RecordingSuppressed(ed) && w.intUsageCount > 0) {
      for (int32_t slot : {w.lngUsageFirst, PrevUndoSlot(ed)}) {
        typUndoRecord& r = Rec(ed, slot);
        r.strCode = QStringLiteral("@U");
        r.strCount = QString::number(w.intUsageCount);
      }
      NextUndoGroup(ed);
      Cur(ed).intGroup = -1;
    }
    w.intUsageCount = 0;
    EndOpenGroup(ed, kOpenUsage);
  }
}

void SwapUsageFlag(Editor& ed) {
  typUndoRecord& r = Cur(ed);
  MarkArray* table = UsageTable(ed, r.strText);
  // An unknown class or an index outside the table leaves both table and record untouched.
  if (!table || r.intKind < 0 || static_cast<size_t>(r.intKind) >= table->size()) return;
  auto flag = (*table)[static_cast<size_t>(r.intKind)];
  const bool old = flag;
  flag = r.intCol != 0;
  r.intCol = old ? -1 : 0;
}

// Works on flags alone and refreshes no window, so UndoReplaceAll can use it for a nested group.
void UndoUsageRecords(Editor& ed) {
  const int count = CountOf(Cur(ed));
  AdvanceUndoSlot(ed, false);
  for (int i = 0; i < count; ++i) {
    StepUndoBack(ed);
    SwapUsageFlag(ed);
  }
  PrevUndoGroup(ed);
}

void RedoUsageRecords(Editor& ed) {
  const int count = CountOf(Cur(ed));
  for (int i = 0; i < count; ++i) {
    SwapUsageFlag(ed);
    AdvanceUndoSlot(ed, false);
  }
  NextUndoGroup(ed);
}

void UndoUsageStatus(Editor& ed) {
  UndoUsageRecords(ed);
  // The undo ends on the group's first record, whose class text picks the usage table to show.
  if (CrossReference* c = ed.roles.crossReference) c->ShowResourceUsage(UsageClassIndex(Cur(ed).strText));
}

void RedoUsageStatus(Editor& ed) {
  RedoUsageRecords(ed);
  // The redo has moved past the group, so the class is read from the slot before, the group's last
  // record.
  if (CrossReference* c = ed.roles.crossReference) c->ShowResourceUsage(UsageClassIndex(Rec(ed, PrevUndoSlot(ed)).strText));
}
