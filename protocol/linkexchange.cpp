#include "protocol/linkexchange.h"

#include <QElapsedTimer>
#include <algorithm>

#include "protocol/commprotocol.h"

namespace {

// Slice in which an exchange waits for more reply bytes (ms).
constexpr int kReplySliceMs = 5;

}  // namespace

bool ReplyComplete(const QByteArray& reply, int expected) {
  if (expected > 0 && reply.size() >= expected) return true;
  return IsErrorReply(reply);
}

int64_t LinkExchange::Now() const { return policy_.tickMs ? policy_.tickMs() : 0; }

void LinkExchange::PlaceArrived() {
  if (port_.InBufferCount() > 0) PlaceArrivedBytes(owed_, port_.ReadAll(), policy_.softParity);
}

bool LinkExchange::Send(const QByteArray& frame, int expected) {
  PlaceArrived();
  port_.ClearInput();
  QByteArray wire = frame;
  if (policy_.softParity) AddSoftParity(frame, wire, true);
  if (!port_.Write(wire) && !(policy_.sendFailed && policy_.sendFailed(port_, wire))) return false;
  OweReply(owed_, frame, expected);
  return true;
}

LinkAttempt LinkExchange::Attempt(const QByteArray& frame, int expected, int timeoutMs, const QByteArray& provesFor,
                                  int provesForExpected) {
  LinkAttempt a;
  a.sent = Send(frame, expected);
  if (!a.sent) return a;
  const int64_t deadline = Now() + timeoutMs;
  QElapsedTimer real;
  real.start();
  QByteArray raw;
  for (;;) {
    if (policy_.yield) {
      // The events that run may close the port.
      policy_.yield();
      if (!port_.IsOpen()) {
        a.portLost = true;
        break;
      }
    }
    QByteArray more;
    if (port_.InBufferCount() > 0) more = port_.ReadAll();
    a.arrived += more.size();
    const ReplyState state = AddReplyBytes(owed_, raw, more, policy_.softParity, frame, expected);
    if (state == ReplyState::InDoubt) {
      a.inDoubt = true;
      break;
    }
    if (state == ReplyState::Complete) break;
    // A proving request's wait is over once another's late reply made the
    // proof; its own reply is placed when it comes.
    if (!provesFor.isEmpty() && !NeedsProof(owed_, provesFor, provesForExpected)) break;
    if (policy_.errorReplyEnds) {
      const QByteArray text = LineText(raw, policy_.softParity);
      if (ReplyComplete(text, 0) && !AwaitingEarlierReply(owed_, text, frame)) break;
    }
    if (Now() >= deadline || real.elapsed() > timeoutMs) break;
    port_.WaitForInput(kReplySliceMs);
  }
  a.after = LineText(raw, policy_.softParity);
  // A reply in doubt is no reply: the attempt fails as nothing received.
  if (!a.inDoubt) a.reply = CutReply(a.after, expected);
  // Under software parity a single byte received is no reply; it stays on
  // the line's account, as it may begin one.
  if (policy_.softParity && a.reply.size() == 1) {
    a.after.prepend(a.reply);
    a.reply.clear();
  }
  return a;
}

int LinkExchange::Prove(const QByteArray& frame, int expected, int timeoutMs, int budget, LinkAttempt& last) {
  PlaceArrived();
  for (int sent = 0;; ++sent) {
    const LineSend next = NextSend(owed_, frame, expected, policy_.provingRead);
    if (!next.proving) return next.frame.isEmpty() ? -1 : sent;
    if (sent >= budget) break;
    if (sent == 0 && policy_.waitsLonger) policy_.waitsLonger();
    last = Attempt(next.frame, next.replyLength, timeoutMs, frame, expected);
    if (!last.sent) return -1;
    Settle(last);
    if (last.portLost || !port_.IsOpen()) {
      last.portLost = true;
      break;
    }
  }
  // The proving request's reply is none of the request's.
  last.reply.clear();
  return -1;
}

void LinkExchange::Settle(const LinkAttempt& attempt) { SettleReply(owed_, attempt.reply, attempt.after); }

int LinkExchange::Run(const QByteArray& frame, int expected, int timeoutMs, int proveTimeoutMs, int attempts,
                      const Check& check, const Retry& retry, LinkAttempt& last) {
  last = LinkAttempt{};
  const int proving = Prove(frame, expected, proveTimeoutMs, attempts, last);
  if (proving < 0) return ceNoResponse;
  const int own = std::max(1, attempts - proving);
  int code = ceNoResponse;
  for (int n = 1;; ++n) {
    last = Attempt(frame, expected, timeoutMs);
    code = check(last.reply);
    if (last.sent) Settle(last);
    if (code == 0 || n >= own) break;
    // A port that closed under the wait (its device went away) is not
    // written again.
    if (!port_.IsOpen()) last.portLost = true;
    if (last.portLost || !retry(code, last)) break;
    if (policy_.betweenAttempts) policy_.betweenAttempts();
    // The request is sent again only as long as nothing owed could answer
    // it (it stays the last entry owed, so this holds).
    if (NeedsProof(owed_, frame, expected)) break;
    if (policy_.waitsLonger) policy_.waitsLonger();
  }
  return code;
}
