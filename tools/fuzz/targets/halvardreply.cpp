// Halvard's reading of read replies ("51"), as its poller and its direct
// reads take them: the first byte chooses how many bytes were asked for, the
// rest makes the reply (replyinput.h). The reply goes through the
// software-parity strip as the received bytes do.
#include "protocol/commprotocol.h"
#include "plcaccess/cblink.h"
#include "tools/fuzz/replyinput.h"

#include <vector>

using namespace halvard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int count = in.Byte();
  const fuzz::ReplyInput r = fuzz::TakeReply(in);
  QByteArray received = r.reply;
  QByteArray text;
  StripSoftParity(received, text, true);
  std::vector<uint8_t> bytes{0xA5};
  const int code = ParseReadReply(text, r.station, CbReplyLength(kCmdRead, count), bytes);
  // A passed reply gives exactly the bytes asked for, a failed one none.
  if (bytes.size() != (code == 0 ? size_t(count) : 0u)) __builtin_trap();
  for (int width : {1, 2, 4})
    if (size_t(width) <= bytes.size()) (void)ValueOfBytes(bytes.data(), width);
  return 0;
}
