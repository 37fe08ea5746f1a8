// Faults on demand: rules that make the simulated PLC misbehave for chosen
// commands (and addresses), the way a test server reacts to special inputs.
//
// A rule is written as one line:
//   KIND[:P1[:P2]] [cmd=CC] [addr=A[-B]] [times=N] [skip=N] [replies=STEP,STEP,...]
// KIND is one of the names of FaultKindName; cmd the two-digit code of a
// command the PLC knows (default: every command); addr a number or range
// (decimal, or hex with 0x) matched against the request's address, sector,
// page, block or bit number, and for 50/51/60/61 against the whole byte
// range they touch; times how many matching requests the rule applies to
// (default: all); skip how many matching requests it lets pass first;
// replies (the script kind) how the replies of the matching requests go,
// one step per request in order (see ReplyStep). A rule that can never act (a cmd the PLC does not
// know, an addr for a command that carries none) is refused, and so is a
// count of garbage bytes or babble chunks past a bound.
#pragma once

#include "tools/plcsim/plcengine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace plcsim {

enum class FaultKind {
  Silent,     // the request is not heard: no action, no reply
  NoReply,    // the request is carried out, its reply lost
  BadSum,     // the reply's checksum is wrong
  BadAck,     // the reply starts with NAK instead of ACK
  BadStation, // the reply echoes another station
  BadCmd,     // the reply echoes another command
  BadEtx,     // the reply's ETX is replaced
  Short,      // P1 (1) bytes cut off the end of the reply
  Long,       // P1 (1) extra bytes after the reply
  BadParity,  // bit 7 of every reply byte inverted
  Error,      // an error reply with status P1 (two digits), nothing carried out
  Split,      // the reply in two pieces: P1 bytes (half), then after P2 ms (30)
  Delay,      // the reply P1 ms late
  Lag,        // the reply P1 ms after its request came in (P2: every second lagged reply P2 ms), requests heard meanwhile
  Late,       // the reply held back until the next request has come in
  Trickle,    // the reply one byte at a time, P1 ms (5) apart
  Flood,      // P1 (256) garbage bytes, then the reply
  Stall,      // nothing is heard or answered for P1 ms (until cleared when 0)
  Drop,       // the line is dropped
  Maxed,      // every digit of a good reply's data F (counts and lengths at their maximum)
  Babble,     // garbage without end for P1 ms (60000), a chunk every P2 ms (20), instead of the reply
  Script,     // each matching request's reply as its step of the rule's script says
};

// A babble's length and the pause between its chunks when the rule does not
// say them.
inline constexpr int kBabbleDefaultMs = 60000;
inline constexpr int kBabbleDefaultGapMs = 20;

// How the script kind sends the reply of one request. A step is written as
// effects joined by "+": "ok" (the reply as it is), "late:N" (held back
// until N more requests have come in; the PLC answers in order, so the
// replies after it wait behind it), "late:N:Q" (the same, or sent once the
// line has been found settled Q times while it waits, whichever comes
// first: a test clock that moves a step on each settled reading then sees
// the reply at most Q steps late, even while the program sends nothing),
// "delay:MS", a damage of the reply
// ("badsum", "badack", "badstation", "badcmd", "badetx", as the fault kinds
// of those names), "noise:N" (N garbage bytes on the line at once, ahead of
// the reply however late it is) and "noreply" (carried out, not answered).
struct ReplyStep {
  int lateRequests = 0;
  int lateSettled = 0;  // > 0: released after this many settled readings at most
  int delayMs = 0;
  int noise = 0;
  FaultKind damage = FaultKind::Script;  // Script: none
  bool noReply = false;
};

struct FaultRule {
  int id = 0;
  FaultKind kind = FaultKind::Silent;
  int p1 = -1;              // -1: the kind's default
  int p2 = -1;
  QByteArray status;        // Error: the two-digit status
  QByteArray code;          // empty: every command
  int addrLo = -1;          // -1: every address
  int addrHi = -1;
  int times = -1;           // -1: unlimited
  int skip = 0;
  int hits = 0;             // requests the rule has acted on
  std::vector<ReplyStep> steps;  // Script: one step per matching request
  QString text;             // as written
  // Script: the step of the request the rule acted on last.
  const ReplyStep& Step() const { return steps.at(size_t(std::max(hits - 1, 0)) % steps.size()); }
};

const char* FaultKindName(FaultKind kind);

class FaultTable {
 public:
  // Parses and adds a rule; false with a message for a malformed one.
  bool Add(const QString& ruleText, QString* error, int* id = nullptr);
  bool Remove(int id);
  void Clear() { rules_.clear(); }

  // The first rule that matches the request and still applies; counts the
  // request against it. nullptr when none.
  const FaultRule* Match(const RequestInfo& request);

  QStringList Describe() const;

 private:
  std::vector<FaultRule> rules_;
  int nextId_ = 1;
};

}  // namespace plcsim
