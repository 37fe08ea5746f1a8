/*
 * Opens, raises and closes the cross reference windows and keeps what must outlast them: the
 * shared list, the filters and the states of the usage map. Each menu command makes its window
 * only when the stored pointer is null and otherwise brings the existing one to the front. A
 * window's onClosed clears that pointer, so the next command creates a fresh one.
 */
#include "editor/crossref/crossrefwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/crossref/frmcrossref.h"
#include "editor/crossref/frmprintinfo.h"
#include "editor/crossref/frmresourceusing.h"

CrossRefWindows::CrossRefWindows(Editor& ed, QMdiArea* mdi) : ed_(ed), mdi_(mdi) { ::PrintInfoInit(ed_, filters_); }

CrossRefWindows::~CrossRefWindows() {
  // The callbacks capture this object, and a window still open would call onClosed when it closes
  // later, so they are cut here.
  if (crossRef_) {
    crossRef_->onClosed = nullptr;
    crossRef_->focusLadder = nullptr;
  }
  if (printInfo_) printInfo_->onClosed = nullptr;
  if (usingChild_) usingChild_->onClosed = nullptr;
}

void CrossRefWindows::mnuViewResourceUsing_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  if (usingChild_) {
    if (mdi_ && usingChild_->Frame()) mdi_->setActiveSubWindow(usingChild_->Frame());
    usingChild_->setFocus();
    return;
  }
  usingChild_ = new frmResourceUsing(ed_, childState_, intResClass, mdi_);
  usingChild_->onClosed = [this] {
    // The class last shown in the child becomes the one the next open starts with.
    intResClass = childState_.intShownClass;
    usingChild_ = nullptr;
  };
  if (QMdiSubWindow* sub = usingChild_->Frame()) {
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
  } else {
    usingChild_->show();
  }
}

void CrossRefWindows::CloseResourceUsageWindow() {
  if (!usingChild_) return;
  if (QMdiSubWindow* sub = usingChild_->Frame()) sub->close();
  else usingChild_->close();
}

void CrossRefWindows::ShowResourceUsage(int16_t resClass) {
  // exec runs its own event loop, so a second request can arrive while the dialog is up; the
  // stored pointer turns it away.
  if (usingModal_) return;  // already up
  intResClass = resClass;
  blnResUsingOk = false;
  frmResourceUsing dialog(ed_, modalState_, resClass, nullptr, mdi_ ? mdi_->window() : nullptr);
  usingModal_ = &dialog;
  dialog.exec();
  usingModal_ = nullptr;
  // Taken over even without a commit; only blnResUsingOk tells the two apart.
  intResClass = modalState_.intShownClass;
  if (dialog.Committed()) blnResUsingOk = true;
}

void CrossRefWindows::ResetResourceFilters() { ::PrintInfoInit(ed_, filters_); }

namespace {

QWidget* FrameOf(QWidget* w, QMdiSubWindow* sub) { return sub ? static_cast<QWidget*>(sub) : w; }

void BringForward(QMdiArea* mdi, QWidget* w, QMdiSubWindow* sub) {
  QWidget* frame = FrameOf(w, sub);
  // show alone would leave a minimized window minimized.
  if (frame->isMinimized()) frame->showNormal();
  else frame->show();
  if (mdi && sub) mdi->setActiveSubWindow(sub);
  w->setFocus();
}

}  // namespace

void CrossRefWindows::mnuResourceUsingList_Click() {
  if (printInfo_) {
    BringForward(mdi_, printInfo_, printInfo_->Frame());
    return;
  }
  printInfo_ = new frmPrintInfo(ed_, filters_, mdi_);
  printInfo_->onClosed = [this] { printInfo_ = nullptr; };
  if (QMdiSubWindow* sub = printInfo_->Frame()) sub->setAttribute(Qt::WA_DeleteOnClose);
  FrameOf(printInfo_, printInfo_->Frame())->show();
}

void CrossRefWindows::mnuCrossRefList_Click() {
  if (RefuseWithoutWorkArea(ed_)) return;
  if (RefuseWhileMonitoring(ed_)) return;
  if (!crossRef_) {
    crossRef_ = new frmCrossRef(ed_, crossRefList_, mdi_);
    // The callbacks read this object's members when they are called, so the main window may set or
    // change them after the list is open, and an unset one does nothing.
    crossRef_->focusLadder = [this] {
      if (focusLadder) focusLadder();
    };
    crossRef_->printList = [this] {
      if (printCrossRef) printCrossRef();
    };
    crossRef_->openPrintPreview = [this] {
      if (previewCrossRef) previewCrossRef();
    };
    crossRef_->onClosed = [this] { crossRef_ = nullptr; };
    if (QMdiSubWindow* sub = crossRef_->Frame()) sub->setAttribute(Qt::WA_DeleteOnClose);
    (crossRef_->Frame() ? static_cast<QWidget*>(crossRef_->Frame()) : crossRef_.data())->show();
    return;
  }
  BringForward(mdi_, crossRef_, crossRef_->Frame());
}

frmCrossRef* CrossRefWindows::CrossRefWindow() const { return crossRef_.data(); }
