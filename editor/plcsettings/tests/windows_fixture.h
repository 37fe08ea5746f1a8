// Test helpers of the PLC settings windows: the operations' fixture (the
// editor and the simulated PLC on a pseudo-terminal) with the real windows
// answering the operations, a way to act on the modal window that an
// operation opens, as a user would, and to find a window that is open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/startup.h"
#include "editor/core/tests/test_app.h"
#include "editor/plcsettings/plcsettingswindows.h"

namespace plcwin {

// Runs act on the next modal window of type W once it is shown (its event
// loop runs). The polls only wait for the window: they end with a failure
// after a bounded number of turns, never by the clock.
template <class W>
void WhenShown(std::function<void(W&)> act, int turnsLeft = 1000) {
  QTimer::singleShot(0, [act, turnsLeft] {
    auto* w = qobject_cast<QWidget*>(QApplication::activeModalWidget());
    W* window = dynamic_cast<W*>(w);
    if (window && window->isVisible()) {
      act(*window);
      return;
    }
    if (turnsLeft <= 0) {
      ADD_FAILURE() << "the expected window was not shown";
      if (w) w->close();
      return;
    }
    WhenShown<W>(act, turnsLeft - 1);
  });
}

// The open window of type W among the program's windows; nullptr when none
// is.
template <class W>
W* OpenWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = dynamic_cast<W*>(w)) return window;
  return nullptr;
}

class WindowsTest : public opstest::OpsTest {
 public:
  void SetUp() override {
    TestApp<QApplication>();
    OpsTest::SetUp();
    BuildExpModuleTable(*ed);
    windows = std::make_unique<PlcSettingsWindows>(*ed, nullptr);
    ed->roles.plcSettings = windows.get();
    ed->roles.modemDial = windows.get();
  }
  void TearDown() override {
    windows.reset();
    OpsTest::TearDown();
  }
  std::unique_ptr<PlcSettingsWindows> windows;
};

}  // namespace plcwin
