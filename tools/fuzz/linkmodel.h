// The model check of the link exchange that the linkexchange_* targets
// share: a program's policy drives the exchange (protocol/linkexchange.h)
// against the simulated in-order PLC (protocol/tests/inorderplc.h) on its
// own clock. The input is a run of requests: for each, an idle time before
// it and which read (two reads of the same length at other addresses, one of
// another length, a status read, a read of another station); for each
// request the PLC hears, its reply's fate and delay. The oracle:
// - a success holds a reply the PLC sent to a request with exactly this
//   frame (every read's reply carries a serial, so none is alike);
// - the requests owed stay within kMaxOwedEntries;
// - one exchange sends at most its attempts and a settling read.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/linkexchange.h"
#include "protocol/tests/inorderplc.h"
#include "tools/fuzz/fuzzinput.h"

namespace fuzz {

struct ExchangePolicy {
  bool softParity = true;
  int attempts = 3;
  int timeoutMs = 1000;
  int settleTimeoutMs = 1000;
  int pauseMs = 0;  // between two attempts
  QByteArray readCommand = csMemRead;
  LinkExchange::Retry retry;
};

[[noreturn]] inline void Violation(const char* what, const QByteArray& detail = QByteArray()) {
  std::fprintf(stderr, "link model violated: %s %s\n", what, detail.toHex(' ').constData());
  std::abort();
}

// Each request's step from two input bytes: the fate, and the delay, up to
// the time-out and kMaxLateMs past it.
inline linksim::Step TakeStep(Input& in, int timeoutMs) {
  const uint8_t f = in.Byte();
  const uint8_t d = in.Byte();
  return {static_cast<linksim::Fate>(f % linksim::kFates), d * (timeoutMs + linksim::kMaxLateMs) / 255};
}

inline int RunLinkModel(const uint8_t* data, size_t size, const ExchangePolicy& policy) {
  // One input for both: each exchange takes its byte, and each request the
  // PLC hears its two, in the order they happen. Once the input is used up
  // every reply comes on time.
  Input in(data, size);
  linksim::InOrderPlc plc(policy.timeoutMs, policy.softParity, [&] { return TakeStep(in, policy.timeoutMs); });
  OwedReplies owed;
  plc.beforeSend = [&] {
    if (owed.size() > kMaxOwedEntries) Violation("more requests owed than kMaxOwedEntries");
  };
  LinkPolicy link;
  link.softParity = policy.softParity;
  link.tickMs = [&] { return plc.Now(); };
  if (policy.pauseMs > 0) link.betweenAttempts = [&] { plc.Advance(policy.pauseMs); };
  const QByteArray& cmd = policy.readCommand;
  // Reads at D0 and D8 (the same reply length), at D0 of four bytes, the
  // status read, and D0 of another station.
  const QByteArray requests[] = {
      BuildCommandFrame("00", cmd, "1C0002"), BuildCommandFrame("00", cmd, "1C1002"),
      BuildCommandFrame("00", cmd, "1C0004"), BuildCommandFrame("00", csStatus_Read, QByteArray()),
      BuildCommandFrame("01", cmd, "1C0002"),
  };
  for (int run = 0; run < 64 && in.Rest().size() > 0; ++run) {
    const uint8_t op = in.Byte();
    const QByteArray& frame = requests[op % 5];
    plc.Advance((op / 5) * 100);
    const QByteArray station = frame.mid(1, 2);
    const QByteArray command = frame.mid(3, 2);
    const int expected = command == csStatus_Read ? ReplyLength(csStatus_Read, 0) : 10 + 2 * HexField(frame, 10, 2);
    LinkExchange exchange(plc, owed, link);
    LinkAttempt last;
    const int sentBefore = plc.Sent();
    const int code = exchange.Run(
        frame, expected, policy.timeoutMs, policy.settleTimeoutMs, policy.attempts,
        [&](const QByteArray& reply) { return CheckReplyFrame(reply, station, command, expected); }, policy.retry,
        last);
    if (plc.Sent() - sentBefore > policy.attempts + 1) Violation("an exchange sent more than its attempts and a settling read");
    if (owed.size() > kMaxOwedEntries) Violation("more requests owed than kMaxOwedEntries");
    if (code != ceOK) continue;
    const std::vector<QByteArray>& sent = plc.RepliesTo(frame);
    if (std::find(sent.begin(), sent.end(), last.reply) == sent.end())
      Violation("a reply taken that the PLC never sent to this request:", frame + " <- " + last.reply);
  }
  return 0;
}

}  // namespace fuzz
