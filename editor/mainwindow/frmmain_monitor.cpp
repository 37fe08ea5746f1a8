// frmMain: the monitor side of the main window. The monitor's answers to
// the roles of the layers below (MonitorAnswers, editor/monitor) and the
// main window's own answers to the monitor (MonitorHost): the toolbar face,
// the ladder window kept still while it is laid out for monitoring, its
// repaint after each monitor step, the monitor timer.
#include <QMdiSubWindow>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/monitor/monitoranswers.h"
#include "editor/monitor/roles.h"
#include "editor/sfc/sfcstate.h"

class MainMonitor : public QObject, public MonitorHost {
 public:
  MainMonitor(frmMain& main, Editor& ed) : QObject(&main), main_(main), ed_(ed), answers(ed, &main, this) {
    answers.Wire();
  }

  void ShowToolbar(bool monitor) override { main_.ShowToolbar(monitor); }
  void SetLadderVisible(bool visible) override {
    frm16x12* view = main_.LadderWindow();
    if (!view) return;
    // Hidden only from painting: the work area stays, with its panels.
    view->setUpdatesEnabled(visible);
    if (!visible) return;
    if (QWidget* frame = view->parentWidget()) frame->show();
    view->SyncFromModel();
  }
  void SetLadderMinimized(bool minimized) override {
    frm16x12* view = main_.LadderWindow();
    auto* frame = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
    if (!frame) return;
    if (minimized) frame->showMinimized();
    else if (frame->isMinimized()) frame->showNormal();
  }
  void RepaintLadder() override {
    if (frm16x12* view = main_.LadderWindow()) view->SyncFromModel();
  }
  int32_t LadderWidthTwips() override {
    frm16x12* view = main_.LadderWindow();
    QWidget* frame = view ? view->parentWidget() : nullptr;
    return frame ? frame->width() * 15 : 0;
  }
  void SetLadderWidthTwips(int32_t width) override {
    frm16x12* view = main_.LadderWindow();
    if (QWidget* frame = view ? view->parentWidget() : nullptr) frame->resize(std::max(width / 15, 1), frame->height());
  }
  void StartMonitorTimer() override { main_.StartMonitorTimer(); }

  frmMain& main_;
  Editor& ed_;
  MonitorAnswers answers;
};

void frmMain::CreateMonitor() {
  if (!monitor_) monitor_ = new MainMonitor(*this, ed_);
}

MonitorAnswers* frmMain::Monitor() const { return monitor_ ? &monitor_->answers : nullptr; }
