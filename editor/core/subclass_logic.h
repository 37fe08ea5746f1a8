// What the editor's window hooks do, without windows: the mouse wheel routed
// by the active child window or by the grid window under it, a page scroll
// of a grid, and the reaction to a suspend query or to the removal of the
// serial port in use. The Qt event filters of subclass.h call these.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;

// The wheel message's parameter: the wheel delta in the high 16 bits
// (negative when the wheel turns toward the user), the key and button state
// in the low 16 bits. Only its sign matters to the handlers.
int32_t WheelParam(int delta, int keyState = 0);

// Key and button bits of the low word.
enum WheelKeyBits : int { kMkLButton = 0x01, kMkRButton = 0x02, kMkShift = 0x04, kMkControl = 0x08, kMkMButton = 0x10 };

// What a wheel turn over the main window does for the active child window.
enum class MainWheelAction {
  None,          // no child, or one without wheel handling
  Forwarded,     // the child window's role was called (when one answers)
  ScrollGrid,    // the caller scrolls the child's grid "MSFlexGrid1" with WheelScrollGrid
};

// Routes a wheel turn by the name of the active child window (empty: none).
MainWheelAction MainWindowWheel(Editor& ed, const QString& activeChild, int32_t wParam);

// Grid windows that the grid hook serves, in the order the hook tests them.
enum class GridWheelAction {
  None,       // a hooked window without an entry: the wheel goes on to the parents
  ScrollGrid, // the caller scrolls the window's grid "MSFlexGrid1"
  Forwarded,  // the window's role was called (when one answers)
};
GridWheelAction GridFormWheel(Editor& ed, const QString& formName, int32_t wParam);

// The top row after one page scroll of a grid: page = height / (cell height
// + 15) - 1 rows, counted from lngWheelTopRow (not the grid's own top row);
// sets lngWheelTopRow. Heights in twips.
int32_t WheelScrollGridTop(Editor& ed, int32_t gridHeightTwips, int32_t cellHeightTwips, int32_t rowCount,
                           int32_t wParam);

// Suspend notices: kind 0 (query suspend) and 1 (query standby) stop
// monitoring, chart loops and the I/O panel and close the serial port; any
// other kind does nothing. The query is never refused.
void OnSuspendQuery(Editor& ed, int kind);

// A port device was removed: when its name is "COM" with the number of the
// port in use, the link counts as lost, monitoring and the I/O panel stop
// and the port is closed. Any other name does nothing.
void OnPortRemoved(Editor& ed, const QString& portName);
