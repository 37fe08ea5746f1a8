#include "protocol/linkexchange.h"

#include <QElapsedTimer>

#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"

namespace {

// Slice in which an exchange waits for more reply bytes (ms).
constexpr int kReplySliceMs = 5;

}  // namespace

bool ReplyComplete(const QByteArray& reply, int expected) {
  if (expected > 0 && reply.size() >= expected) return true;
  // ACK, station, command, status other than "00", ETX and checksum.
  return reply.size() == 10 && reply.at(0) == kACK && reply.mid(5, 2) != "00" && reply.at(7) == kETX;
}

int64_t LinkExchange::Now() const { return policy_.tickMs ? policy_.tickMs() : 0; }

bool LinkExchange::Send(const QByteArray& frame, int expected) {
  if (port_.InBufferCount() > 0) PlaceArrivedBytes(owed_, port_.ReadAll(), policy_.softParity);
  port_.ClearInput();
  QByteArray wire = frame;
  if (policy_.softParity) AddSoftParity(frame, wire, true);
  if (!port_.Write(wire) && !(policy_.sendFailed && policy_.sendFailed(port_, wire))) return false;
  OweReply(owed_, frame, expected);
  return true;
}

LinkAttempt LinkExchange::Attempt(const QByteArray& frame, int expected, int timeoutMs) {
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
    if (AddReplyBytes(owed_, raw, more, policy_.softParity, frame, expected)) break;
    if (policy_.errorReplyEnds) {
      const QByteArray text = LineText(raw, policy_.softParity);
      if (ReplyComplete(text, 0) && !AwaitingEarlierReply(owed_, text, frame)) break;
    }
    if (Now() >= deadline || real.elapsed() > timeoutMs) break;
    port_.WaitForInput(kReplySliceMs);
  }
  a.after = LineText(raw, policy_.softParity);
  a.reply = CutReply(a.after, expected);
  return a;
}

void LinkExchange::SettleOwed(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs) {
  if (!RepliesInDoubt(owed_, frame, expected)) return;
  const QByteArray settle = SettlingRequest(station);
  const int length = SettlingReplyLength();
  const LinkAttempt a = Attempt(settle, length, timeoutMs);
  if (a.sent) Settle(settle, a, CheckReplyFrame(a.reply, station, csStatus_Read, length) == 0);
}

void LinkExchange::Settle(const QByteArray& frame, const LinkAttempt& attempt, bool good) {
  SettleReply(owed_, frame, attempt.reply, good, attempt.after);
}

int LinkExchange::Run(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs,
                      int settleTimeoutMs, int attempts, const Check& check, const Retry& retry, LinkAttempt& last) {
  if (settleTimeoutMs >= 0) SettleOwed(station, frame, expected, settleTimeoutMs);
  int code = ceNoResponse;
  for (int n = 1;; ++n) {
    last = Attempt(frame, expected, timeoutMs);
    code = check(last.reply);
    if (last.sent) Settle(frame, last, code == 0);
    if (code == 0 || n >= attempts) break;
    // A port that closed under the wait (its device went away) is not
    // written again.
    if (!port_.IsOpen()) last.portLost = true;
    if (last.portLost || !retry(code, last)) break;
    if (policy_.betweenAttempts) policy_.betweenAttempts();
  }
  return code;
}
