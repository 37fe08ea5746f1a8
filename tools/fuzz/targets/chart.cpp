// The trend-chart file (.DCC), read into a chart slot and shown afterwards.
#include "editor/chart/chartdoc.h"
#include "editor/chart/chartfile.h"
#include "editor/core/editor.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  // One editor for every input: making one costs far more than a read, and
  // a refused file changes nothing in it by design.
  static Editor ed;
  ChartDoc c(ed, 0);
  if (ReadDccFile(c, fuzz::Bytes(data, size))) ChartAfterOpen(c);
  return 0;
}
