// The hold-area file (.HA): the sections after the tag, stored into an editor.
#include "editor/core/editor.h"
#include "editor/files/holdarea.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One editor for every input: making one costs far more than a read, and
  // a refused file changes nothing in it by design.
  static Editor ed;
  (void)LoadHoldAreaFile(ed, fuzz::Bytes(data, size), 8);
  return 0;
}
