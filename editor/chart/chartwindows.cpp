/*
 * Keeps up to one chart window per slot, creating it hidden on demand and showing or querying it
 * later. The slots hold guarded pointers, so a window that deletes itself on closing empties its
 * slot, and New can fill it again.
 */
#include "editor/chart/chartwindows.h"

#include "editor/chart/frmchart.h"

namespace {
bool Valid(int16_t slot) { return slot >= 0 && slot < kChartSlotCount; }
}  // namespace

ChartSlots::ChartSlots(Editor& ed, CommDispatcher* dispatcher, ProgramPrinting* printing, QWidget* parent)
    : ed_(ed), disp_(dispatcher), printing_(printing), parent_(parent) {}

ChartSlots::~ChartSlots() {
  // Deleting a null pointer does nothing, so empty slots need no test.
  for (QPointer<frmChart>& w : windows_) delete w.data();
}

int16_t ChartSlots::SlotState(int16_t slot) const {
  frmChart* w = Window(slot);
  if (!w) return 0;
  return w->isVisible() ? 2 : 1;
}

void ChartSlots::New(int16_t slot) {
  if (!Valid(slot) || windows_[static_cast<size_t>(slot)]) return;
  auto* w = new frmChart(ed_, disp_, slot, parent_);
  w->printing = printing_;
  windows_[static_cast<size_t>(slot)] = w;
}

void ChartSlots::Show(int16_t slot) {
  if (!Valid(slot)) return;
  // New leaves an existing window alone.
  New(slot);
  frmChart* w = Window(slot);
  w->show();
  w->raise();
  w->activateWindow();
}

frmChart* ChartSlots::Window(int16_t slot) const {
  return Valid(slot) ? windows_[static_cast<size_t>(slot)].data() : nullptr;
}

void ChartSlots::QueryChartClose(int16_t slot, int16_t& cancel) {
  if (frmChart* w = Window(slot)) w->Form_QueryUnload(cancel);
}
