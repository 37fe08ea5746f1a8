// The package file (.PKG) as the package loader reads it.
#include "loader/loaderpackage.h"
#include "tools/fuzz/fuzzinput.h"

using namespace carrowby;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static LoaderPackage pkg;
  ClearPackageForRead(pkg);
  (void)ReadPackageBytes(fuzz::Bytes(data, size), pkg);
  return 0;
}
