#include "editor/entry/netcmtentry.h"

#include "editor/core/editor.h"
#include "editor/core/roles.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/entry.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/entry/entrycommit.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/netcomment.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/translate/translate.h"
#include "platform/vb.h"

bool NetCmtLineFits(const QString& line) { return NetCommentByteCount(line) <= kNetCmtLineBytes; }

void NetCmtLinesOf(const QString& comment, QString& first, QString& second) {
  first.clear();
  second.clear();
  if (comment.isEmpty()) return;
  SplitNetCommentLine(comment, first, second);
}

QString ComposeNetComment(const QString& first, const QString& second) {
  const QString a = vb::RTrim(first);
  const QString b = vb::RTrim(second);
  QString out = a;
  // A full first line runs on into the second without a break.
  if (NetCommentByteCount(first) < kNetCmtLineBytes && !b.isEmpty()) out += QChar(u'\r');
  return out + b;
}

bool NetCommentEntryCommit(Editor& ed, const QString& first, const QString& second, const typLadderRow& savedRow) {
  if (!NetCmtLineFits(first) || !NetCmtLineFits(second)) return false;
  int col = 0, row = 0;
  if (!EntryCursorCell(ed, col, row)) return false;
  const QString comment = ComposeNetComment(first, second);
  const int16_t gridRow = static_cast<int16_t>(row);

  // The undo holds the output cell as it is before the change (the dialog
  // leaves it alone until here).
  if (ed.view.blnNetCmtEditFromView) {
    RecordOcfUndo(ed, gridRow);
    CloseUndoGroup(ed);
  } else {
    RecordNetCommentUndo(ed, gridRow);
  }
  typLadderRow& ocf = ed.ladder.udtOcfCells[row];

  const bool pageName = savedRow.operand.startsWith(u'#') || comment.startsWith(u'#');
  ocf.code = 'U';
  ocf.instruction = QStringLiteral("CMT");
  ocf.operand = comment;

  // The row's empty contact cells become lines; the cursor ends on the
  // output cell.
  int16_t cell = static_cast<int16_t>(ed.view.intCursorRow * 10);
  PlaceCursorOnContact(ed, cell);
  FillRowWithLines(ed, false);
  int16_t screenRow = ed.view.intCursorRow;
  SetNewCursorTo_Invert_OCF(ed, screenRow);
  SetModified(ed);
  if (pageName)
    if (LabelPages* l = ed.roles.labelPages) l->UpdatePageTabs();
  return true;
}
