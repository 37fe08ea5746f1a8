/*
 * Turns wheel, suspend and port-removal events into changes of the shared editor state. The sign
 * of the parameter packed by WheelParam gives WheelScrollGridTop its direction. Both stop handlers
 * raise their flags first and then close the main port through the main window, if one is
 * registered.
 */
#include "editor/core/subclass_logic.h"

#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/roles.h"
#include "editor/core/startup_state.h"
#include "editor/core/toolstate.h"
#include "platform/vb.h"

int32_t WheelParam(int delta, int keyState) {
  // Clamped first, since a bare cast would turn 40000 into -25536 and reverse the direction.
  const int16_t d = static_cast<int16_t>(delta < -32768 ? -32768 : (delta > 32767 ? 32767 : delta));
  const uint32_t high = static_cast<uint32_t>(static_cast<uint16_t>(d)) << 16;
  return static_cast<int32_t>(high | static_cast<uint16_t>(keyState));
}

int32_t WheelScrollGridTop(Editor& ed, int32_t gridHeightTwips, int32_t cellHeightTwips, int32_t rowCount,
                           int32_t wParam) {
  // A cell height of -15 would divide by zero; such a grid scrolls nothing.
  const int32_t divisor = cellHeightTwips + 15;
  const int32_t page = divisor > 0 ? gridHeightTwips / divisor - 1 : 0;
  int32_t& wheelTop = ed.start.lngWheelTopRow;
  int32_t top;
  if (wParam < 0) {
    top = wheelTop + page;
    // With 20 rows and a page of 5, a top of 18 gives 23, which becomes 20 - 5 + 1 = 16.
    if (top >= rowCount) top = rowCount - page + 1;
  } else {
    top = wheelTop - page;
    if (top < 1) top = 1;
  }
  // A page much longer than the grid goes negative above: 3 rows with a page of 10 give -6.
  if (top < 0) top = 1;
  wheelTop = top;
  return top;
}

void OnSuspendQuery(Editor& ed, int kind) {
  if (kind != 0 && kind != 1) return;
  if (ed.monitorRun.blnMonitorRunning) ed.monitorRun.blnMonitorAbort = true;
  if (ed.tools.intChartsSampling != 0) ed.link.blnCommLost = true;
  ed.tools.blnHmiSimulating = false;
  if (MainWindowHost* m = ed.roles.mainWindow) m->CloseMainPort();
}

void OnPortRemoved(Editor& ed, const QString& portName) {
  if (!portName.startsWith(QStringLiteral("COM"))) return;
  const double number = vb::Val(portName.mid(3, 2));
  // Off line (port 0) no port is in use, so no removal can concern it.
  if (ed.link.intCommPort == 0 || number != ed.link.intCommPort) return;
  ed.link.blnCommLost = true;
  if (ed.monitorRun.blnMonitorRunning) ed.monitorRun.blnMonitorAbort = true;
  ed.tools.blnHmiSimulating = false;
  if (MainWindowHost* m = ed.roles.mainWindow) m->CloseMainPort();
}
