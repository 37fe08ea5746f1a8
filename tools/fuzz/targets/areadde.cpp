// The DDE server's project file (the body after its magic).
#include "ddeprogram/ddeproject.h"
#include "tools/fuzz/fuzzinput.h"

using namespace dunmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  typDdeProject project;
  (void)DdeReadProjectBody(fuzz::Bytes(data, size), project);
  return 0;
}
