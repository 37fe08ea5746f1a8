// The project file reader: takes the file apart without touching an editor.
#include "editor/files/projectfile.h"
#include "tools/fuzz/fuzzinput.h"

using namespace projfile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const ProjectImage image = ParseProjectFile(bytes);
  (void)image;
  (void)PreReadPlcType(bytes, 0);
  return 0;
}
