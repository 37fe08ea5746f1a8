// The IL program file: parsed, and a file that passed is stored into an editor.
#include "editor/core/editor.h"
#include "editor/files/ilfile.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IlFileContents contents;
  QString why;
  if (ParseIlFile(fuzz::Bytes(data, size), contents, &why) == IlRead::Damaged) return 0;
  // One editor for every input: making one costs far more than a read, and
  // a refused file changes nothing in it by design.
  static Editor ed;
  StoreIlFile(ed, contents);
  return 0;
}
