// The owner of the chart window for the rest of the program: it opens,
// shows and closes frmSFC, keeps the window's place for the whole run,
// answers the core's SfcWindow role (the close question) and
// the monitor's calls for the chart, and builds the chart on request.
#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>

#include "editor/core/roles.h"
#include "editor/sfc/frmsfc.h"

class QMdiArea;
struct Editor;

class SfcWindows : public SfcWindow {
 public:
  SfcWindows(Editor& ed, QMdiArea* mdi);
  ~SfcWindows() override;

  bool Loaded() const;
  bool Visible() const;
  // Opens the window when it is not open, restores it when minimised and
  // gives it the focus.
  void Show();
  // Rebuilds the chart from the step ladder (opening the window first).
  void ConstructSFC();

  // The monitor's calls while the window is loaded.
  void Update_NeedToComm_SFC();
  void MonitorStart();
  void MonitorStop();

  // SfcWindow
  // With a modified chart asks text 8582 (Yes/No): No keeps the window and
  // the modified mark (2: the caller stops); otherwise the window closes
  // (0). The mark is cleared only when the chart is discarded.
  int16_t CloseSfcWindow() override;

  // The chart's print preview and its printing on the program's printer
  // (wired by the main window).
  std::function<void()> openPrintPreview;
  std::function<void()> printChart;

 private:
  Editor& ed_;
  QMdiArea* mdi_;
  QPointer<frmSFC> window_;
  SfcWindowPlace place_;
};
