// Reply inputs of the reply targets. A reply that fails the frame checks is
// never decoded, so most inputs are made into well-framed replies here (the
// mode byte's low bit clear): the input gives station, command and data, and
// the frame builder adds the rest. With the low bit set the input is the raw
// reply, which exercises the frame checks themselves.
#pragma once

#include "protocol/commprotocol.h"
#include "tools/fuzz/fuzzinput.h"

namespace fuzz {

struct ReplyInput {
  QByteArray station;
  QByteArray code;
  QByteArray reply;
};

inline ReplyInput TakeReply(Input& in) {
  ReplyInput r;
  const bool raw = (in.Byte() & 1) != 0;
  const QByteArray rest = in.Rest();
  if (raw) {
    r.reply = rest;
    r.station = MidText(rest, 2, 2);
    r.code = MidText(rest, 4, 2);
  } else {
    r.station = rest.left(2);
    r.code = rest.mid(2, 2);
    r.reply = BuildReplyFrame(r.station, r.code, rest.mid(4));
  }
  return r;
}

}  // namespace fuzz
