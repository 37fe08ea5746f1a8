// The chart windows of the eight chart slots: the main window's Tools menu
// creates and shows them here, and asks them at its own close (the
// ChartWindows role of editor/mainwindow/roles.h).
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>

#include "editor/chart/chartstate.h"
#include "editor/mainwindow/roles.h"

struct Editor;
class CommDispatcher;
class QWidget;
class frmChart;

class ChartSlots : public ChartWindows {
 public:
  // parent owns the windows; dispatcher carries their link commands.
  ChartSlots(Editor& ed, CommDispatcher* dispatcher, QWidget* parent);
  ~ChartSlots() override;

  // 0 no window in the slot, 1 a hidden one, 2 a shown one.
  int16_t SlotState(int16_t slot) const;
  // A new chart window (loaded, not shown) in an empty slot.
  void New(int16_t slot);
  // Shows the slot's window modeless, creating it when missing.
  void Show(int16_t slot);
  frmChart* Window(int16_t slot) const;

  // ChartWindows
  bool ChartExists(int16_t slot) override;
  void QueryChartClose(int16_t slot, int16_t& cancel) override;

 private:
  Editor& ed_;
  CommDispatcher* disp_;
  QWidget* parent_;
  std::array<QPointer<frmChart>, kChartSlotCount> windows_{};
};
