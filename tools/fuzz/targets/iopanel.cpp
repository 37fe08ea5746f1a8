// The I/O panel's file (.IOB), read into the panel's tables.
#include "editor/chart/iobfile.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HmiTables tables;
  bool showNickname = false;
  (void)iopanel::ParseIobFile(fuzz::Bytes(data, size), tables, showNickname);
  return 0;
}
