// One exchange of the PLC link, for every program that talks to a PLC (the
// editor on a serial line or a socket, the package loader, the PLC access
// component): what came since the last exchange is placed against the
// requests still owed a reply, the request goes out (software parity when
// the line wants it), its reply is owed from then on and gathered until it
// is complete or the time is up, checked, settled, and sent again while the
// program's policy allows. When a reply could come from another request
// still owed, a status read settles those first (SettlingRequest); when it
// brings no proof, the exchange waits for a quiet line (QuietProofMs), which
// ends every entry, before the request goes out. The programs differ only
// in their policy.
//
// A reply is taken only for the request it answers, and only when nothing
// else owed could have produced it; where that cannot be proved the attempt
// fails as a link error (no response) and the retries go on. What came
// behind a reply is placed against the requests still owed, and a damaged
// or unplaceable reply never ends the entry of a request whose reply may
// still come (protocol/owedreplies.h).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

#include "protocol/linkport.h"
#include "protocol/owedreplies.h"

// How a program waits and tries again.
struct LinkPolicy {
  bool softParity = true;
  // The monotonic clock in ms that decides time-outs (the program's
  // injectable clock). A clock that stands still is bounded by the real time
  // of the same wait.
  std::function<int64_t()> tickMs;
  // Runs in every slice of a wait (events of the program, which may close
  // the port: the wait then ends); empty: nothing.
  std::function<void()> yield;
  // A send the port refused: may reopen the port and send wire again; true
  // when the frame went out after all. Empty: the attempt ends unsent.
  std::function<bool(LinkPort& port, const QByteArray& wire)> sendFailed;
  // Runs between two attempts of one request; empty: nothing.
  std::function<void()> betweenAttempts;
  // A 10-character error reply of the PLC ends the wait before the expected
  // length has come (the socket links).
  bool errorReplyEnds = false;
};

// True when a reply gathered so far is complete: the expected length, or
// a 10-character error reply of the PLC (IsErrorReply).
bool ReplyComplete(const QByteArray& reply, int expected);

// What one attempt brought.
struct LinkAttempt {
  QByteArray reply;  // the reply text (parity stripped), late replies of earlier requests taken off
  QByteArray after;  // text that came behind the reply (CutReply), placed once the reply is booked
  qsizetype arrived = 0;  // bytes that came while it was awaited
  bool sent = false;      // the request went out
  bool portLost = false;  // the port closed while the reply was awaited
  bool inDoubt = false;   // a frame came that another owed request may have sent (ReplyState::InDoubt)
};

class LinkExchange {
 public:
  LinkExchange(LinkPort& port, OwedReplies& owed, const LinkPolicy& policy)
      : port_(port), owed_(owed), policy_(policy) {}

  // Takes what came since the last exchange off the line (late replies of
  // owed requests placed, every entry ended after a quiet line), sends frame
  // and owes its reply of expected characters, awaited up to timeoutMs.
  // False when it could not be sent.
  bool Send(const QByteArray& frame, int expected, int timeoutMs);
  // Places what came since the last read and ends every entry after a
  // quiet line.
  void PlaceArrived();
  // Send and the wait for the reply, up to timeoutMs. Not sent (sent false)
  // while kMaxOwedReplies are owed and the line would not fall quiet.
  LinkAttempt Attempt(const QByteArray& frame, int expected, int timeoutMs);
  // When a reply to frame could come from another owed request, a status
  // read of station settles the owed requests first; when doubt remains,
  // the exchange waits for a quiet line (AwaitQuietLine).
  void SettleOwed(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs);
  // Reads and places what arrives, sending nothing, until the line has been
  // quiet for QuietProofMs (every entry ends) or, when frame is given, no
  // reply to it could come from another request owed any more. Bounded by
  // a few quiet proofs of real and clock time on a line that never falls
  // quiet. True when it ended on proof.
  bool AwaitQuietLine(const QByteArray& frame = QByteArray(), int expected = 0);

  // Books the reply an attempt ended on (SettleReply), good or not, and
  // places what came behind it.
  void Settle(const LinkAttempt& attempt);

  // Checks a reply: 0 when good, else the link error code.
  using Check = std::function<int(const QByteArray& reply)>;
  // Whether the request is sent again after an attempt that gave code.
  using Retry = std::function<bool(int code, const LinkAttempt& attempt)>;
  // The whole exchange of one request: settled first when in doubt (with a
  // status read of settleTimeoutMs; none when it is negative), then up to
  // attempts sends while retry allows and the port stays open; every reply
  // settled. The code of the last attempt, which is left in last.
  int Run(const QByteArray& station, const QByteArray& frame, int expected, int timeoutMs, int settleTimeoutMs,
          int attempts, const Check& check, const Retry& retry, LinkAttempt& last);

 private:
  int64_t Now() const;

  LinkPort& port_;
  OwedReplies& owed_;
  const LinkPolicy& policy_;
};
