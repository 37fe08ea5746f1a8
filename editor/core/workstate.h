// The running work that every layer reads or sets: its name, the status
// message it leaves for the main window's next housekeeping tick, and a newer
// version announced at the start.
#pragma once

#include <QString>

struct WorkState {
  // Name of the running work ("MainQuit" once the program is closing).
  QString strWork_Now;
  // Pending text of status panel 1.
  QString strStatusMsg;
  // A newer version was announced by the version window.
  bool blnNewVersion = false;
};
