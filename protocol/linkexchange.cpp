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
  return IsErrorReply(reply);
}

int64_t LinkExchange::Now() const { return policy_.tickMs ? policy_.tickMs() : 0; }

void LinkExchange::PlaceArrived() {
  // The clock is read only when there is something to judge.
  const bool arrived = port_.InBufferCount() > 0;
  if (!arrived && owed_.empty()) return;
  const int64_t now = Now();
  if (arrived) PlaceArrivedBytes(owed_, port_.ReadAll(), policy_.softParity, now);
  ForgetAfterQuiet(owed_, now);
}

bool LinkExchange::Send(const QByteArray& frame, int expected, int timeoutMs) {
  PlaceArrived();
  port_.ClearInput();
  QByteArray wire = frame;
  if (policy_.softParity) AddSoftParity(frame, wire, true);
  if (!port_.Write(wire) && !(policy_.sendFailed && policy_.sendFailed(port_, wire))) return false;
  OweReply(owed_, frame, expected, timeoutMs, Now());
  return true;
}

bool LinkExchange::AwaitQuietLine(const QByteArray& frame, int expected) {
  const int64_t start = Now();
  int64_t now = start;
  // A line that never falls quiet (noise without end) ends the wait.
  const int64_t bound = 2 * QuietProofMs(owed_);
  QElapsedTimer real;
  real.start();
  QByteArray raw;
  for (;;) {
    if (policy_.yield) {
      policy_.yield();
      if (!port_.IsOpen()) return false;
    }
    if (port_.InBufferCount() > 0) {
      // A reply cut across two reads is placed once it is complete.
      owed_.lastTrafficMs = now;
      raw += port_.ReadAll();
      QByteArray text = LineText(raw, policy_.softParity);
      SetAsideLateReplies(owed_, text, QByteArray());
      if (text.isEmpty() || text.at(0) != kACK || !FrontFrame(text).isEmpty()) text.clear();
      raw = policy_.softParity ? raw.right(text.size()) : text;
    }
    if (!frame.isEmpty() && !RepliesInDoubt(owed_, frame, expected) && owed_.size() < kMaxOwedReplies) return true;
    now = Now();
    if (ForgetAfterQuiet(owed_, now)) return true;
    if (now - start > bound || real.elapsed() > bound) return false;
    port_.WaitForInput(kReplySliceMs);
  }
}

LinkAttempt LinkExchange::Attempt(const QByteArray& frame, int expected, int timeoutMs) {
  LinkAttempt a;
  if (owed_.size() >= kMaxOwedReplies) {
    PlaceArrived();
    if (owed_.size() >= kMaxOwedReplies && !AwaitQuietLine()) return a;
  }
  a.sent = Send(frame, expected, timeoutMs);
  if (!a.sent) return a;
  int64_t now = owed_.lastTrafficMs;  // the send
  const int64_t deadline = now + timeoutMs;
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
    // Bytes are timed by the clock's last reading, a slice before they were
    // seen at most (kLateReplyMs leaves room for it).
    const ReplyState state = AddReplyBytes(owed_, raw, more, policy_.softParity, frame, expected, now);
    if (state == ReplyState::InDoubt) {
      a.inDoubt = true;
      break;
    }
    if (state == ReplyState::Complete) break;
    if (policy_.errorReplyEnds) {
      const QByteArray text = LineText(raw, policy_.softParity);
      if (ReplyComplete(text, 0) && !AwaitingEarlierReply(owed_, text, frame)) break;
    }
    now = Now();
    if (now >= deadline || real.elapsed() > timeoutMs) break;
    port_.WaitForInput(kReplySliceMs);
  }
  a.after = LineText(raw, policy_.softParity);
  // A reply in doubt is no reply: the attempt fails as nothing received.
  if (!a.inDoubt) a.reply = CutReply(a.after, expected);
  return a;
}

void LinkExchange::SettleOwed(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs) {
  PlaceArrived();
  if (!RepliesInDoubt(owed_, frame, expected)) return;
  const QByteArray settle = SettlingRequest(station);
  const LinkAttempt a = Attempt(settle, SettlingReplyLength(), timeoutMs);
  if (a.sent) Settle(a);
  // A status read that brought no undamaged answer of its own, or one an
  // earlier status read may have had, proves nothing: a quiet line does.
  if (RepliesInDoubt(owed_, frame, expected)) AwaitQuietLine(frame, expected);
}

void LinkExchange::Settle(const LinkAttempt& attempt) { SettleReply(owed_, attempt.reply, attempt.after); }

int LinkExchange::Run(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs,
                      int settleTimeoutMs, int attempts, const Check& check, const Retry& retry, LinkAttempt& last) {
  if (settleTimeoutMs >= 0) SettleOwed(station, frame, expected, settleTimeoutMs);
  int code = ceNoResponse;
  for (int n = 1;; ++n) {
    last = Attempt(frame, expected, timeoutMs);
    code = check(last.reply);
    if (last.sent) Settle(last);
    if (code == 0 || n >= attempts) break;
    // A port that closed under the wait (its device went away) is not
    // written again.
    if (!port_.IsOpen()) last.portLost = true;
    if (last.portLost || !retry(code, last)) break;
    if (policy_.betweenAttempts) policy_.betweenAttempts();
  }
  return code;
}
