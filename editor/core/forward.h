// Calls from one subsystem of the editor into subsystems that are built
// later (windows, dialogs, views). Each method does nothing by default; the
// subsystem that owns the target overrides it, and tests install recording
// fakes. Grouped by the subsystem that answers the call.
#pragma once

#include <QString>

struct Editor;

class Forward {
 public:
  virtual ~Forward() = default;

  // --- Ladder translation ---

  // --- Project files ---

  // --- Ladder view ---

  // --- Ladder editing ---

  // --- Main window ---

  // --- PLC communication ---
  // Sets the link's control characters (STX, ETX, ACK, NAK) and marks the
  // link ready to report failed transactions; called on every table build.
  virtual void InitCommChars() {}

  // --- Entry dialogs ---

  // --- Monitoring ---

  // --- PLC memory editors ---

  // --- Cross reference ---

  // --- SFC editor ---

  // --- Trend chart and I/O panel ---
};
