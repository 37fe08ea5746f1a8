// The package loader's check and decoding of PLC replies: the first bytes
// choose the address and count of the request, the rest makes the reply
// (replyinput.h), whose length is taken as the expected one so that every
// command's decoding is reached.
#include "loader/loader.h"
#include "tools/fuzz/replyinput.h"

using namespace carrowby;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  static Loader* loader = new Loader;
  fuzz::Input in(data, size);
  const int address = in.Int16();
  const int count = in.Int16();
  const fuzz::ReplyInput r = fuzz::TakeReply(in);
  (void)loader->CheckReply(r.reply, r.station, r.code, int(r.reply.size()), address, count);
  return 0;
}
