// The monitor page file (.MP).
#include "editor/core/editor.h"
#include "editor/monitor/monitorpage.h"
#include "tools/fuzz/fuzzinput.h"

// Loads the input bytes as a monitor page into freshly initialised pages, while one editor is kept
// across runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Editor ed;
  MonitorPages pages;
  InitPages(pages);
  QString detail;
  (void)LoadMonitorPageBytes(ed, pages, fuzz::Bytes(data, size), &detail);
  return 0;
}
