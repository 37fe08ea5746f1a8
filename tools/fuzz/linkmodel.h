// The model check of the link that the link* targets share: a program's own
// code (the editor's transaction, the package loader's, the PLC access
// component's members and poller) talks to a simulated PLC that answers in
// order (protocol/tests/inorderplc.h) on a clock of its own, which is the
// program's clock for the run. The simulated line has every behaviour a
// real one can have and no bound a real one does not promise: each reply on
// time or late without bound, held back until later requests have come in,
// lost, damaged, refused, split anywhere (a lone first byte) with its rest
// coming any time later, behind noise, or with another station's echo; the
// port closed and opened again between operations, by the program's own
// paths, with the replies still on their way coming after or lost.
//
// The input is one run: each operation takes its byte (which operation, and
// how long the line is idle before it), and each request the PLC hears
// takes its step (TakeStep) when it is heard. Once the input is used up
// every reply comes on time.
//
// The oracle:
// - a success holds a reply the PLC sent to a request with exactly this
//   frame (every read's reply carries a serial, so none is alike; a write
//   refused every time it was heard has no good reply to hold);
// - the requests owed stay within kMaxOwedEntries;
// - one operation sends at most its attempts and one frame more (proving
//   requests count among the attempts, and the request goes out once after
//   a proof that took the last of them; CheckFrames).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/clock.h"
#include "protocol/commcommand.h"
#include "protocol/commprotocol.h"
#include "protocol/owedreplies.h"
#include "protocol/plcimagemap.h"
#include "protocol/tests/inorderplc.h"
#include "tools/fuzz/fuzzinput.h"

namespace fuzz {

// Frames as text, their control characters as dots.
inline QByteArray Printable(const QByteArray& bytes) {
  QByteArray text = bytes;
  for (char& c : text) {
    c = static_cast<char>(c & 0x7F);
    if (c < ' ') c = '.';
  }
  return text;
}

[[noreturn]] inline void Violation(const char* what, const QByteArray& detail = QByteArray()) {
  std::fprintf(stderr, "link model violated: %s %s\n", what, Printable(detail).constData());
  std::abort();
}

// A delay from one byte: 10 ms steps up to 1.59 s (around the time-outs),
// then ever longer steps up to about 28.7 s (past every quiet line the
// programs wait for, long commands' among them).
inline int DelayOf(uint8_t d) { return d < 160 ? d * 10 : 1600 + (d - 160) * (d - 160) * 3; }

// The idle times before an operation (the high half of its byte).
inline constexpr int kIdleMs[16] = {0,    10,   50,   100,  200,  500,  800,   1000,
                                   1500, 2000, 3000, 4000, 5000, 8000, 14000, 30000};

// The requests of the editor's and the package loader's runs, by the low
// half of an operation's byte: reads of the same length at other addresses
// (D0, D8, D12, D24), of another length, of another station; the status
// read; sector reads and writes; a long command (10.3 s) and a memory write
// (of kModelWriteData). Kinds kPortKindFirst.. act on the port instead.
struct ModelRequest {
  const char* station;
  const char* command;
  int address;  // the PLC byte address or the sector
  int count;    // the bytes of a memory read or write
};
inline constexpr int kModelD0 = plcmap::kDataRegisters.first;
inline constexpr ModelRequest kModelRequests[16] = {
    {"00", csMemRead, kModelD0, 2},
    {"00", csMemRead, kModelD0 + 16, 2},
    {"00", csMemRead, kModelD0, 4},
    {"00", csStatus_Read, 0, 0},
    {"01", csMemRead, kModelD0, 2},
    {"00", csUserPgmSectorRead, 0, 0},
    {"00", csUserPgmSectorRead, 1, 0},
    {"00", csUserPgmSectorWrite, 1, 0},
    {"00", csUserPgmSectorWrite, 2, 0},
    {"00", csClrPlcPgm, 0, 0},
    {"00", csMemWrite, kModelD0, 2},
    {}, {}, {},
    {"00", csMemRead, kModelD0 + 48, 2},
    {"00", csMemRead, kModelD0 + 24, 2},
};
inline constexpr char kModelWriteData[] = "1234";
// The port kinds: the port opened again (closed and opened), the same
// while the line loses what was on its way, the port left closed.
enum ModelPortKind { kPortReopen = 11, kPortReopenLineDrops = 12, kPortClosed = 13 };

// A request's step from its bytes. The first: the fate (low three bits; 7
// is on time), the later requests the reply is held for (bits 3-4), where a
// split reply is cut (bits 5-7: half, after the first byte, or after 3 x n
// characters). The second: the delay. A split reply's third: how long after
// the first piece the rest comes.
inline linksim::Step TakeStep(Input& in) {
  const uint8_t f = in.Byte();
  linksim::Step s;
  const int fate = f & 7;
  s.fate = fate < linksim::kFates ? static_cast<linksim::Fate>(fate) : linksim::Fate::Good;
  s.heldFor = (f >> 3) & 3;
  s.delayMs = DelayOf(in.Byte());
  if (s.fate == linksim::Fate::Split) {
    const int cut = f >> 5;
    s.splitAt = cut <= 1 ? cut : 3 * cut;
    s.splitGapMs = DelayOf(in.Byte());
  }
  return s;
}

// How late a reply may come past a second's time-out: without a bound,
// unless KELVO_LINK_LATE_BOUND_MS names one (no reply is then held for
// later requests): the world a program that trusts such a bound assumes,
// in which only its other faults can show.
inline int LateBoundMs() {
  const char* bound = std::getenv("KELVO_LINK_LATE_BOUND_MS");
  return bound ? std::max(0, std::atoi(bound)) : linksim::kNoBound;
}

// The line of one run: the PLC, fed its steps from the input. With
// KELVO_LINK_TRACE set in the environment the line is traced on stderr (to
// follow a finding up).
struct ModelLine {
  ModelLine(const uint8_t* data, size_t size, bool softParity = true)
      : in(data, size), plc(1000, softParity, [this] { return TakeStep(in); }, LateBoundMs()) {
    if (!std::getenv("KELVO_LINK_TRACE")) return;
    plc.onHeard = [this](const QByteArray& frame, const linksim::Step& s) {
      std::fprintf(stderr, "%8lld heard %s: fate %d delay %d held %d split %d/%d\n",
                   static_cast<long long>(plc.Now()), frame.mid(1, frame.size() - 4).constData(),
                   static_cast<int>(s.fate), s.delayMs, s.heldFor, s.splitAt, s.splitGapMs);
    };
    plc.onArrived = [this](const QByteArray& bytes, bool received) {
      std::fprintf(stderr, "%8lld %s %s\n", static_cast<long long>(plc.Now()), received ? "came" : "lost",
                   Printable(bytes).constData());
    };
  }
  // The next operation's kind (the low half of its byte), once the idle
  // time its high half names has passed (by pass: in the program's event
  // loop; by default the line's clock simply moves on).
  int NextOp(const std::function<void(int ms)>& pass = {}) {
    const uint8_t op = in.Byte();
    const int idle = kIdleMs[op >> 4];
    if (pass)
      pass(idle);
    else
      plc.Advance(idle);
    Note("op " + QByteArray::number(op & 15) + " after " + QByteArray::number(idle) + " ms");
    return op & 15;
  }
  // Traces what the model does (with KELVO_LINK_TRACE).
  void Note(const QByteArray& what) const {
    if (std::getenv("KELVO_LINK_TRACE"))
      std::fprintf(stderr, "%8lld %s\n", static_cast<long long>(plc.Now()), what.constData());
  }
  Input in;
  linksim::InOrderPlc plc;
};

// The run's clock for the program (installed while it lives): the PLC's.
// stepPerReadMs moves it on every time it is read, for the program's short
// busy waits on the clock.
class ModelClock : public clk::Clock {
 public:
  explicit ModelClock(linksim::InOrderPlc& plc, int stepPerReadMs = 0) : plc_(plc), step_(stepPerReadMs) {
    previous_ = clk::Set(this);
  }
  ~ModelClock() override { clk::Set(previous_); }
  ModelClock(const ModelClock&) = delete;
  ModelClock& operator=(const ModelClock&) = delete;
  int64_t TickMs() const override {
    plc_.Advance(step_);
    return plc_.Now();
  }
  QDateTime Now() const override { return QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addMSecs(plc_.Now()); }
  void SleepMs(int64_t ms) override { plc_.Advance(std::max<int64_t>(ms, 0)); }

 private:
  linksim::InOrderPlc& plc_;
  int step_;
  clk::Clock* previous_;
};

// A success of frame holds reply: the PLC must have sent exactly that reply
// to exactly that frame.
inline void CheckTaken(const linksim::InOrderPlc& plc, const QByteArray& frame, const QByteArray& reply) {
  if (!plc.Built(frame, reply))
    Violation("a reply taken that the PLC never sent to this request:", frame + " <- " + reply);
}

// A success of a request whose reply the program keeps to itself: the PLC
// must have answered exactly that frame well at least once.
inline void CheckAnsweredWell(const linksim::InOrderPlc& plc, const QByteArray& frame) {
  const std::vector<QByteArray>& sent = plc.RepliesTo(frame);
  if (std::none_of(sent.begin(), sent.end(), [](const QByteArray& r) { return !IsErrorReply(r); }))
    Violation("a success of a request the PLC never answered well:", frame);
}

// Before each send: the program owes at most kMaxOwedEntries entries (a
// send beyond them joins the last entry as another copy).
inline void CheckOwedBeforeSend(size_t owed) {
  if (owed > kMaxOwedEntries) Violation("more requests owed than kMaxOwedEntries");
}

// bound: the operation's attempts and one more, for the request's own send
// after proving requests that took every attempt.
inline void CheckFrames(int sent, int bound) {
  if (sent > bound) Violation("an operation sent more than its attempts and the request after its proof");
}

}  // namespace fuzz
