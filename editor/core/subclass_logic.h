// What the editor's window hooks do, without windows: the wheel message's
// parameter, a page scroll of a grid, and the reaction to a suspend query or
// to the removal of the serial port in use. The Qt event filters of
// subclass.h call these; the windows that scroll by the wheel call the first
// two from their own wheel handling.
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
