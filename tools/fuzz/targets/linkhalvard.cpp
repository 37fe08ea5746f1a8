// The PLC access component's direct requests (Connect's probe, GetItem
// waiting for the PLC, SetItem), its port closed when the last station
// disconnects or a probe fails, and a device lost under its port, with
// nothing watched (the poller idle), against the simulated in-order PLC:
// see halvardmodel.h and linkmodel.h.
#include "tools/fuzz/halvardmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunHalvardModel(data, size, false);
}
