// The remote-port messages of a link: recognised, opened and split.
#include "protocol/remoteportmsg.h"
#include "tools/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray chunk = fuzz::Bytes(data, size);
  if (IsRemotePortMsg(chunk)) (void)RemotePortMsgFields(RemotePortMsgBody(chunk));
  (void)RemotePortMsgFields(chunk);
  return 0;
}
