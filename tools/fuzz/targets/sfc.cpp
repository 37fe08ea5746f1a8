// The SFC chart file (.sfc).
#include "editor/sfc/sfcfile.h"
#include "editor/sfc/sfcstate.h"
#include "tools/fuzz/fuzzinput.h"

// Reads the input bytes as a chart into a state made anew for the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SfcState s;
  (void)ReadSfcChartFileBytes(s, fuzz::Bytes(data, size));
  return 0;
}
