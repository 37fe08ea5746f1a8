#include "editor/sfc/sfcwindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/sfc/sfcmonitor.h"
#include "editor/sfc/sfcstate.h"
#include "platform/messagebox.h"

SfcWindows::SfcWindows(Editor& ed, QMdiArea* mdi) : ed_(ed), mdi_(mdi) {}

SfcWindows::~SfcWindows() {
  if (window_) delete window_->Frame();
}

bool SfcWindows::Loaded() const { return window_ != nullptr; }

bool SfcWindows::Visible() const { return window_ && window_->Frame()->isVisible(); }

void SfcWindows::Show() {
  if (!window_) {
    window_ = new frmSFC(ed_, place_, mdi_);
    if (openPrintPreview) window_->openPrintPreview = [this] { openPrintPreview(); };
    if (printChart) window_->printChart = [this] { printChart(); };
  }
  QWidget* frame = window_->Frame();
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  frame->raise();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && mdi_) mdi_->setActiveSubWindow(sub);
  window_->RedrawSfc();
}

void SfcWindows::ConstructSFC() {
  if (!window_) Show();
  window_->ConstructSFC();
}

void SfcWindows::Update_NeedToComm_SFC() {
  if (window_) ::Update_NeedToComm_SFC(ed_);
}

void SfcWindows::MonitorStart() {
  if (window_) window_->MonitorStart();
}

void SfcWindows::MonitorStop() {
  if (window_) window_->MonitorStop();
}

int16_t SfcWindows::CloseSfcWindow() {
  if (ed_.sfc.blnSfcModified) {
    if (ShowMessage(GetResText(kTextSfcModifiedAbandon), msgbox::YesNo | msgbox::Exclamation) == msgbox::No) return 2;
    ed_.sfc.blnSfcModified = false;
  }
  if (window_) {
    QWidget* frame = window_->Frame();
    frame->close();
    if (window_) delete frame;
  }
  return 0;
}
