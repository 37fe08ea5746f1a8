// The entry subsystem's windows as the layers below ask for them: the full
// application-instruction dialog (the instruction line dialog's Ref), the
// device comment table (Edit menu, undo of a comment import), the net
// comment dialog (ladder view, Edit menu) and the instruction list window
// (View menu). frmMain owns one and wires it in ed.roles.
#pragma once

#include <QPointer>

#include "editor/editing/roles.h"
#include "editor/entry/roles.h"
#include "editor/ladderview/roles.h"

class QWidget;
class frmInstList;
struct Editor;

class EntryWindows : public FunctionDialog, public CommentTableWindow, public NetCommentDialog {
 public:
  EntryWindows(Editor& ed, QWidget* parent);
  ~EntryWindows() override;

  bool RunFunctionDialog() override;
  void ShowCommentTable() override;
  bool RunNetCommentDialog() override;

  // Shows the instruction list window (not modal; at most one).
  void frmInstList_Show();

 private:
  Editor& ed_;
  QWidget* parent_;
  QPointer<frmInstList> instList_;
};
