// The chart windows of the eight chart slots: the main window's Tools menu
// creates and shows them here, and asks them at its own close.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>

#include "editor/chart/chartstate.h"

struct Editor;
class CommDispatcher;
class ProgramPrinting;
class QWidget;
class frmChart;

class ChartSlots {
 public:
  // parent owns the windows; dispatcher carries their link commands;
  // printing is the program's printer, which the charts print on.
  ChartSlots(Editor& ed, CommDispatcher* dispatcher, ProgramPrinting* printing, QWidget* parent);
  ~ChartSlots();

  // 0 no window in the slot, 1 a hidden one, 2 a shown one.
  int16_t SlotState(int16_t slot) const;
  // A new chart window (loaded, not shown) in an empty slot.
  void New(int16_t slot);
  // Shows the slot's window modeless, creating it when missing.
  void Show(int16_t slot);
  frmChart* Window(int16_t slot) const;

  // The close query of the chart window in a slot: 2 when the user keeps
  // unsaved samples, -1 when it stops sampling and closes itself later.
  void QueryChartClose(int16_t slot, int16_t& cancel);

 private:
  Editor& ed_;
  CommDispatcher* disp_;
  ProgramPrinting* printing_;
  QWidget* parent_;
  std::array<QPointer<frmChart>, kChartSlotCount> windows_{};
};
