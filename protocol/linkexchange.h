// One exchange of the PLC link, for every program that talks to a PLC (the
// editor on a serial line or a socket, the package loader, the PLC access
// component): what came since the last exchange is placed against the
// requests still owed a reply, the request goes out (software parity when
// the line wants it), its reply is owed from then on and gathered until it
// is complete or the time is up, checked, settled, and sent again while the
// program's policy allows. The programs differ only in their policy.
//
// A reply is taken only for the request it answers, and only when nothing
// else owed could have produced it (protocol/owedreplies.h). When a reply
// to the request could come from another request still owed, the exchange
// first proves from the line that it cannot: it sends proving requests
// (NextSend), harmless reads whose replies no owed request could produce,
// until one's reply has ended the entries in the way, and only then the
// request. The proving requests count among the attempts: where no proof
// comes within them the exchange fails as a link error (no response) and
// the entries stay owed for the next one. What came behind a reply is placed
// against the requests still owed, and a damaged or unplaceable reply never
// ends the entry of a request whose reply may still come.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

#include "protocol/commcommand.h"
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
  // Runs once an exchange takes longer than the one wait of its request:
  // before its first proving request and before it sends the request again
  // (what the program shows may then be old for a while); empty: nothing.
  std::function<void()> waitsLonger;
  // A 10-character error reply of the PLC ends the wait before the expected
  // length has come (the socket links).
  bool errorReplyEnds = false;
  // The byte read of the proving requests besides the status read: the
  // memory read 50 (the editor, the loader) or the PLC access component's
  // own 51.
  QByteArray provingRead = csMemRead;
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
  // owed requests placed), sends frame and owes its reply of expected
  // characters. False when it could not be sent.
  bool Send(const QByteArray& frame, int expected);
  // Places what came since the last read.
  void PlaceArrived();
  // Checks a reply: 0 when good, else the link error code.
  using Check = std::function<int(const QByteArray& reply)>;
  // Whether the request is sent again after an attempt that gave code.
  using Retry = std::function<bool(int code, const LinkAttempt& attempt)>;
  // The whole exchange of one request: proved first when in doubt
  // (proving requests awaited up to proveTimeoutMs), then sent while retry
  // allows and the port stays open; every reply settled. attempts counts
  // the proving requests too, but a request that was proved goes out at
  // least once. The code of the last attempt, which is left in last.
  int Run(const QByteArray& frame, int expected, int timeoutMs, int proveTimeoutMs, int attempts, const Check& check,
          const Retry& retry, LinkAttempt& last);

 private:
  // Send and the wait for the reply, up to timeoutMs. provesFor: the
  // request (of a reply of provesForExpected characters) this one is the
  // proving request of; the wait then ends too as soon as that request
  // needs no proof any more (a late reply of another made it).
  LinkAttempt Attempt(const QByteArray& frame, int expected, int timeoutMs,
                      const QByteArray& provesFor = QByteArray(), int provesForExpected = 0);
  // Sends the proving requests frame (of a reply of expected characters)
  // needs (NextSend) until it needs none, each awaited up to timeoutMs, at
  // most budget of them. The number sent, or -1 when the proof did not come
  // (last then holds the last proving attempt, without a reply).
  int Prove(const QByteArray& frame, int expected, int timeoutMs, int budget, LinkAttempt& last);

  // Books the reply an attempt ended on (SettleReply), good or not, and
  // places what came behind it.
  void Settle(const LinkAttempt& attempt);
  int64_t Now() const;

  LinkPort& port_;
  OwedReplies& owed_;
  const LinkPolicy& policy_;
};
