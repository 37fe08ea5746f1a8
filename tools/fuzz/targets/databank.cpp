// The data-bank file (.DBK) as the data-bank editor opens it.
#include "editor/core/editor.h"
#include "editor/memory/databankfile.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One editor for every input: making one costs far more than a read, and
  // a refused file changes nothing in it by design.
  static Editor ed;
  (void)ReadDataBankBytes(ed, fuzz::Bytes(data, size));
  return 0;
}
