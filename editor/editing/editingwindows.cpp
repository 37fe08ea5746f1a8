// The ladder editing's windows, wired into ed.roles.
#include "editor/editing/editingwindows.h"

#include <QCursor>
#include <QMenu>

#include "editor/core/editor.h"
#include "editor/editing/coilsearch.h"
#include "editor/editing/frmgoto.h"
#include "editor/editing/frmmdr.h"
#include "editor/editing/frmmenu.h"
#include "editor/editing/frmsearchreplace.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/frmcolorbar.h"
#include "editor/ladderview/frmgotobookmark2.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/viewstate.h"

EditingWindows::EditingWindows(Editor& ed, QWidget* owner, std::function<frm16x12*()> ladder)
    : QObject(owner), ed_(ed), owner_(owner), ladder_(std::move(ladder)) {}

// Each role is cleared only while it still points here, so an object wired in later keeps its
// place.
EditingWindows::~EditingWindows() {
  RoleInterfaces& r = ed_.roles;
  if (r.findReplace == this) r.findReplace = nullptr;
  if (r.labelPages == this) r.labelPages = nullptr;
  if (r.pageTabMenu == this) r.pageTabMenu = nullptr;
}

void EditingWindows::Wire() {
  RoleInterfaces& r = ed_.roles;
  r.findReplace = this;
  r.labelPages = this;
  r.pageTabMenu = this;
}

int EditingWindows::RunModal(QDialog* dialog) {
  dialog->setModal(true);
  return dialog->exec();
}

void EditingWindows::ShowLadder() {
  // ladder_ may be an empty function or return null; then there is nothing to refresh.
  if (frm16x12* w = ladder_ ? ladder_() : nullptr) w->SyncFromModel();
}

void EditingWindows::ShowMultipleReplace() {
  // mdr_ is a QPointer and the window deletes itself on close, so the pointer turns null and a
  // later call makes a new window.
  if (!mdr_) {
    mdr_ = new frmMDR(ed_, owner_);
    mdr_->setAttribute(Qt::WA_DeleteOnClose);
    mdr_->setWindowFlag(Qt::Window);
  }
  mdr_->show();
  mdr_->raise();
}

void EditingWindows::ShowGoTo(const QString& tag) {
  // Closes the previous go-to window before goto_ is pointed at the new one.
  if (goto_) goto_->close();
  auto* dialog = new frmGoto(ed_, tag, owner_);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  goto_ = dialog;
  dialog->show();
  dialog->raise();
  connect(dialog, &QDialog::finished, this, [this] { ShowLadder(); });
}

// The callback runs a modal dialog that lives on the stack; goto_ turns null by itself when the
// dialog goes. The leading :: picks the free function instead of calling this method again.
void EditingWindows::FindCoil() {
  ::FindCoil(ed_, [this] {
    frmGoto dialog(ed_, QStringLiteral("3"), owner_);
    goto_ = &dialog;
    RunModal(&dialog);
  });
  ShowLadder();
}

void EditingWindows::FindCoilNext() {
  ::FindCoilNext(ed_);
  ShowLadder();
}

void EditingWindows::ShowColourWindow() {
  // A window that exists but is no longer marked open is not reused; color_ then moves on to a new
  // one.
  if (color_ && ed_.view.blnColorBarOpen) {
    color_->raise();
    color_->activateWindow();
    return;
  }
  color_ = new frmColorBar(ed_, owner_);
  color_->setAttribute(Qt::WA_DeleteOnClose);
  color_->setWindowFlag(Qt::Window);
  color_->show();
}

void EditingWindows::ShowFindReplace() {
  // Made once and without delete-on-close, so closing only hides it and its contents remain.
  if (!search_) {
    search_ = new frmSearchReplaceOld(ed_, owner_);
    search_->setWindowFlag(Qt::Window);
  }
  search_->ShowWindow();
}

void EditingWindows::ResetPageTabs() {
  ::ResetPageTabs(ed_);
  ShowLadder();
}

void EditingWindows::UpdatePageTabs() {
  // Without a ladder window the free function is called instead, with null in place of the window.
  if (frm16x12* w = ladder_ ? ladder_() : nullptr)
    w->PageUpdateName();
  else
    ::PageUpdateName(ed_, nullptr);
}

void EditingWindows::AddPage() {
  if (frm16x12* w = ladder_ ? ladder_() : nullptr) w->mnuPageAdd_Click();
}

void EditingWindows::RemovePage(int16_t row) {
  if (frm16x12* w = ladder_ ? ladder_() : nullptr) w->PageRemoveY(row);
}

void EditingWindows::ShowGoToLabel() {
  if (!gotoBookmark_) gotoBookmark_ = new frmGotoBookmark2(ed_, owner_);
  // Blocks until the list is closed, so the refresh below shows its result.
  RunModal(gotoBookmark_);
  ShowLadder();
}

frmMenu* EditingWindows::Menus() {
  if (!menus_) menus_ = new frmMenu(ed_, ladder_, owner_);
  return menus_;
}

void EditingWindows::PopupPageMenu() {
  Menus()->PageMenu()->exec(QCursor::pos());
}
