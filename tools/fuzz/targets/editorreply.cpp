// The editor's decoding of PLC replies: the first bytes choose the request's
// page/sector/address and count, the rest makes the reply (replyinput.h).
// Only a reply that passes the frame checks is decoded, as on the link.
#include "protocol/commcommand.h"
#include "editor/comm/commdata.h"
#include "editor/core/editor.h"
#include "tools/fuzz/replyinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApp();
  static Editor* ed = [] {
    auto* e = new Editor;
    InitCommChars(*e);
    return e;
  }();
  fuzz::Input in(data, size);
  const int16_t arg1 = in.Int16();
  const int16_t arg2 = in.Int16();
  const fuzz::ReplyInput r = fuzz::TakeReply(in);
  if (CheckReplyFrame(r.reply, r.station, r.code, ReplyLength(r.code, arg2)) == 0)
    DecodeReply(*ed, r.reply, arg1, arg2);
  return 0;
}
