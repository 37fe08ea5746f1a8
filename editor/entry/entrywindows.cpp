/*
 * Creates the entry windows on demand. The dialogs are modal and live on the stack for one run, so
 * an answer is read before they go; the instruction list is kept and shown again.
 */
#include "editor/entry/entrywindows.h"

#include <QWidget>

#include "editor/entry/frmentry_comment_comp2.h"
#include "editor/entry/frmentry_comment_net.h"
#include "editor/entry/frmentry_fun.h"
#include "editor/entry/frminstlist.h"

EntryWindows::EntryWindows(Editor& ed, QWidget* parent) : ed_(ed), parent_(parent) {}

EntryWindows::~EntryWindows() = default;

bool EntryWindows::RunFunctionDialog() {
  frmEntry_Fun dlg(ed_, parent_);
  dlg.exec();
  return dlg.Confirmed();
}

void EntryWindows::ShowCommentTable() {
  frmEntry_Comment_Comp2 dlg(ed_, parent_);
  dlg.exec();
}

bool EntryWindows::RunNetCommentDialog() {
  frmEntry_Comment_Net dlg(ed_, parent_);
  dlg.exec();
  return dlg.Confirmed();
}

void EntryWindows::frmInstList_Show() {
  // The QPointer turns null when the window is destroyed, and the next call then makes a new one.
  if (!instList_) instList_ = new frmInstList(ed_, parent_);
  instList_->show();
  instList_->raise();
  instList_->activateWindow();
}

