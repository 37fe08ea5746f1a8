#pragma once

#include <cstdint>

struct DeviceDbState {
  // The used-device records and marks are stale and must be rebuilt.
  int16_t blnRebuildUsedComps = -1;
};
