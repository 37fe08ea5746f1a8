// The PLC access component's poller (its blocks, proving reads, resends,
// its change callbacks) on the ticks of the model's clock, beside its
// direct requests and its port paths, against the simulated in-order PLC:
// see halvardmodel.h and linkmodel.h.
#include "tools/fuzz/halvardmodel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunHalvardModel(data, size, true);
}
