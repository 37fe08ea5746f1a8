// The page commands that change the grid.
#include "editor/editing/pageedit.h"

#include <QStringList>

#include "editor/core/editor.h"
#include "editor/core/jumptags.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/editing/editstate.h"
#include "editor/editing/entry.h"
#include "editor/editing/rowops.h"
#include "editor/editing/undo.h"
#include "editor/editing/undokinds.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/core/gridcells.h"
#include "editor/core/textids.h"
#include "platform/messagebox.h"

namespace {


// The range test comes first and short-circuits, so a row outside the grid gives false and never
// indexes udtOcfCells.
bool IsCommentRow(const Editor& ed, int row) {
  return IsLadderRow(row) && ed.ladder.udtOcfCells[size_t(row)].instruction == QLatin1String("CMT");
}

// A new comment row "#label" above the network.
void InsertPageCommentRow(Editor& ed, int16_t row, const LabelPrompt& ask) {
  // The label is asked for before any row is opened: a cancelled or empty answer, or no prompt at
  // all, leaves the grid and the undo record untouched.
  const std::optional<QString> answer = ask ? ask(QString()) : std::nullopt;
  if (!answer || answer->isEmpty()) return;
  if (!InsertRows(ed, 0, row, 1, true)) return;
  // InsertRows has pushed the old rows down, so row now names the new empty row. It is recorded a
  // second time here, before its text is written.
  RecordNetCommentUndo(ed, row);
  ed.view.intCursorCol = 0;
  FillRowWithLines(ed, false);
  typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
  o.code = 'U';
  o.instruction = QStringLiteral("CMT");
  o.operand = QStringLiteral("#") + *answer;
  SetModified(ed);
}

// A new label for a page: the first word of its comment.
void EditPageLabel(Editor& ed, int16_t row, const LabelPrompt& ask) {
  typLadderRow& o = ed.ladder.udtOcfCells[size_t(row)];
  // With the operand "#Main pump on", words[0] is "#Main" and mid(1) offers "Main" as the default.
  // The answer "Aux" gives "#Aux pump on"; the words after the first stay as they were. The
  // operand must already start with "#", which PageAdd checks.
  QStringList words = o.operand.split(u' ');
  const std::optional<QString> answer = ask ? ask(words[0].mid(1)) : std::nullopt;
  if (!answer || answer->isEmpty()) return;
  words[0] = QStringLiteral("#") + *answer;
  RecordNetCommentUndo(ed, row);
  o.operand = words.join(u' ');
  SetModified(ed);
}

void MarkCommentAsPage(Editor& ed, int16_t row) {
  RecordNetCommentUndo(ed, row);
  ed.ladder.udtOcfCells[size_t(row)].operand.prepend(u'#');
  SetModified(ed);
}

}  // namespace

bool PageAdd(Editor& ed, const LabelPrompt& ask) {
  const int16_t row = CursorGridRow(ed);
  // The row must be the top row of its own block as BranchBlockTop finds it. The range test runs
  // first, so an invalid row also ends in the message.
  if (!IsLadderRow(row) || BranchBlockTop(ed, 0, row) != row) {
    ShowMessage(GetResText(kTextSetLabelHeaderNet), msgbox::Exclamation);
    return false;
  }
  if (!IsCommentRow(ed, row))
    InsertPageCommentRow(ed, row, ask);
  else if (ed.ladder.udtOcfCells[size_t(row)].operand.startsWith(u'#'))
    EditPageLabel(ed, row, ask);
  else
    MarkCommentAsPage(ed, row);
  // True means that the row qualified, not that something changed: a cancelled label prompt also
  // ends here.
  return true;
}

bool UnmarkPage(Editor& ed, int16_t row) {
  if (!IsCommentRow(ed, row) || !ed.ladder.udtOcfCells[size_t(row)].operand.startsWith(u'#')) {
    ShowMessage(GetResText(kTextNotLabelNotRemove), msgbox::Exclamation);
    return false;
  }
  RecordNetCommentUndo(ed, row);
  ed.ladder.udtOcfCells[size_t(row)].operand.remove(0, 1);
  SetModified(ed);
  PageTabsState& p = ed.view.pages;
  if (p.Tabs() == 1) {
    p.captions[std::clamp<int>(p.intCurrentTab, 0, 0)] = kLonePageCaption;
  } else {
    p.captions.removeLast();
    p.visible.pop_back();
    // Dropping the last tab can leave the current index one past the end: with three tabs and
    // current tab 2, two remain and the current tab becomes 1.
    if (p.intCurrentTab >= p.Tabs()) p.intCurrentTab = static_cast<int16_t>(p.Tabs() - 1);
  }
  return true;
}
