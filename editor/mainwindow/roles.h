// What the main window's model code asks of the main window, one small role
// each, wired in ed.roles (editor/core/rolewiring.h); a null pointer means
// that nothing answers yet. The main window itself calls its own procedures
// and the windows it owns (printing, relay, charts, monitor, the editing
// windows) directly.
#pragma once

#include <cstdint>

// The ladder view's rows per screen, which the main window's height follows.
// Implemented by frmMain (the ladder view's CalcRowsPerScreen).
class LadderRows {
 public:
  virtual ~LadderRows() = default;
  // Adds the height of the default number of rows per screen to height
  // (pixels) and sets the rows per screen.
  virtual void CalcRowsPerScreen(int16_t& height) = 0;
};
