/*
 * Plays the PLC's end of one serial line: it cuts incoming bytes into frames, has the shared
 * engine answer them and sends the replies with realistic timing or with injected faults. Data
 * runs from Feed to ProcessFrame, then by way of Damaged and SendFaulty into the queue out_, which
 * Pump and SendNext empty through the Send signal. Engine, fault rules and journal belong to
 * Shared, which must outlive the session, as its destructor still uses it. One single-shot timer
 * serves the whole queue, so only the front item is ever being waited for.
 */
#include "tools/plcsim/session.h"

#include <algorithm>
#include <cstdio>

namespace plcsim {

namespace {

constexpr int kMaxPending = 4096;  // bytes kept while no complete frame has come
constexpr int kBabbleChunk = 32;   // bytes of noise a babble sends at a time

}  // namespace

// Counts and sequence cover only frames for this station, while frames and wire take in the others
// too. An arg1 below 0 means there is none to append.
void Journal::Record(const QByteArray& code, const QByteArray& raw, bool forUs, int arg1) {
  if (forUs) {
    ++perCommand[code];
    ++total;
    // sequence and wire stop growing when full and so keep the oldest entries; frames drops from
    // the front and keeps the newest.
    if (sequence.size() < kKeepSequence)
      sequence.push_back(arg1 < 0 ? code : code + ':' + QByteArray::number(arg1));
  }
  frames.push_back(raw);
  while (frames.size() > kKeep) frames.pop_front();
  if (wire.size() < kKeepWire) wire.push_back('<' + raw);
}

void Journal::RecordSent(const QByteArray& bytes, int pauseMs, int wireMs) {
  // Returns before both lists, so each '>' entry in wire has its entry in paces, in the same
  // order.
  if (wire.size() >= kKeepWire) return;
  wire.push_back('>' + bytes);
  paces.push_back({int(bytes.size()), pauseMs, wireMs});
}

void Journal::Reset() {
  perCommand.clear();
  total = 0;
  frames.clear();
  sequence.clear();
  wire.clear();
  paces.clear();
}

LinkSession::LinkSession(Shared& shared, QObject* parent) : QObject(parent), shared_(shared) {
  outTimer_.setSingleShot(true);
  // Replies are paced like a real line; a coarse timer may fire 5% early.
  outTimer_.setTimerType(Qt::PreciseTimer);
  connect(&outTimer_, &QTimer::timeout, this, &LinkSession::SendNext);
  // Time base for OutItem::dueMs; it must run before the first reply is queued.
  clock_.start();
  shared_.sessions.push_back(this);
}

LinkSession::~LinkSession() { std::erase(shared_.sessions, this); }

// After a timed stall runs out the clock stays valid, but the comparison fails, so the session
// hears again without any reset.
bool LinkSession::Stalled() const {
  if (stallForever_) return true;
  return stallClock_.isValid() && stallClock_.elapsed() < stallMs_;
}

void LinkSession::ClearFaultState() {
  stallForever_ = false;
  stallClock_.invalidate();
  stallMs_ = 0;
  heldLate_.clear();
  // A reply still trickling or flooding out ends here too: after a clear the
  // line carries nothing of the faults before it.
  out_.clear();
  outTimer_.stop();
}

// Forgets half-received input and unsent output and tells the engine that the link is gone. A
// stall is not ended here; ClearFaultState does that.
void LinkSession::Reset() {
  rx_.clear();
  rxRaw_.clear();
  out_.clear();
  outTimer_.stop();
  heldLate_.clear();
  shared_.engine.LinkDropped();
}

void LinkSession::Feed(const QByteArray& bytes) {
  if (Stalled()) return;
  rxRaw_ += bytes;
  // rx_ holds the bytes without their top bit for parsing, rxRaw_ the same bytes as received for
  // the parity check. They must stay equally long, so every removal below is made on both.
  for (char c : bytes) rx_ += char(static_cast<uint8_t>(c) & 0x7F);

  for (;;) {
    const int stx = rx_.indexOf(kSTX);
    if (stx < 0) {
      // Nothing that starts a frame: the noise is dropped.
      rx_.clear();
      rxRaw_.clear();
      return;
    }
    if (stx > 0) {
      rx_.remove(0, stx);
      rxRaw_.remove(0, stx);
    }
    // A second STX before the first ETX means the first frame was cut short.
    const int etx = rx_.indexOf(kETX, 1);
    const int nextStx = rx_.indexOf(kSTX, 1);
    // Resuming at the second STX saves a complete frame that follows a broken one; otherwise the
    // two would be parsed as one.
    if (nextStx > 0 && (etx < 0 || nextStx < etx)) {
      rx_.remove(0, nextStx);
      rxRaw_.remove(0, nextStx);
      continue;
    }
    CommFrame frame;
    int used = 0;
    const FrameParse parse = ParseCommandFrame(rx_, frame, used);
    if (parse == FrameParse::Incomplete) {
      // Bounds the buffers when an STX is followed by endless bytes that never complete a frame.
      if (rx_.size() > kMaxPending) {
        rx_.clear();
        rxRaw_.clear();
      }
      return;
    }
    if (parse == FrameParse::Malformed) {
      // Only the STX goes, so the search resumes in the bytes right behind it.
      rx_.remove(0, 1);
      rxRaw_.remove(0, 1);
      continue;
    }
    const QByteArray raw = rxRaw_.left(used);
    rx_.remove(0, used);
    rxRaw_.remove(0, used);
    ProcessFrame(raw, frame, parse);
    // The frame just processed may have started a stall. Whatever arrived in the same batch behind
    // it is then lost as well.
    if (Stalled()) {
      rx_.clear();
      rxRaw_.clear();
      return;
    }
  }
}

QByteArray LinkSession::Encode(const QByteArray& reply, bool soft) const {
  if (!soft) return reply;
  QByteArray bytes;
  AddSoftParity(reply, bytes, true);
  return bytes;
}

int LinkSession::WireMs(int bytes) const {
  if (shared_.wireBaud <= 0) return 0;
  // Ten bits per byte on the line, rounded up to whole milliseconds: 14 bytes at 9600 baud take
  // 14.58 ms and count as 15. A baud rate of 0 or less turns pacing off.
  return int((qint64(bytes) * 10 * 1000 + shared_.wireBaud - 1) / shared_.wireBaud);
}

// Decides whether the reply carries parity in the top bit and whether the request had a parity
// error. Plain mode checks nothing.
LinkSession::Parity LinkSession::ParityOf(const QByteArray& raw) const {
  Parity p;
  // Feed makes sure that a frame starts with STX, 02 hex. It has a single one bit, so even parity
  // sets its top bit (82 hex), and this byte alone tells the two formats apart.
  const bool softIn = !raw.isEmpty() && (static_cast<uint8_t>(raw.at(0)) & 0x80) != 0;
  switch (shared_.parity) {
    case ParityMode::Plain:
      break;
    case ParityMode::Soft:
      p.soft = true;
      for (char c : raw) p.error |= IsOddParity(static_cast<uint8_t>(c));
      break;
    case ParityMode::Auto:
      p.soft = softIn;
      if (p.soft) {
        for (char c : raw) p.error |= IsOddParity(static_cast<uint8_t>(c));
      } else {
        // Without software parity the top bit should be clear, so a set one counts as an error.
        for (char c : raw) p.error |= (static_cast<uint8_t>(c) & 0x80) != 0;
      }
      break;
  }
  return p;
}

void LinkSession::ProcessFrame(const QByteArray& raw, const CommFrame& frame, FrameParse parse) {
  const RequestInfo info = shared_.engine.Classify(frame);
  shared_.journal.Record(frame.command, raw, info.forUs, info.arg1);
  if (shared_.verbose) std::fprintf(stderr, "plcsim: <- %s\n", qPrintable(FrameForLog(frame.Build())));
  const Parity parity = ParityOf(raw);

  if (!info.forUs) return;  // another station's frame: a PLC keeps quiet

  // A reply held back until this request came in goes now, before its own.
  ++heard_;
  // The count just raised may have freed a reply that waits for later requests. A running timer
  // already looks after the front item, so it is left alone.
  if (!outTimer_.isActive()) Pump();

  // Comes before the fault match, so the late reply goes out even when this request itself gets
  // none.
  if (!heldLate_.isEmpty()) {
    Enqueue({0, heldLate_, false});
    heldLate_.clear();
  }

  const FaultRule* rule = shared_.faults.Match(info);
  // Such a request never reaches the engine and changes nothing in the PLC. An Error rule also
  // bypasses the engine, whereas NoReply below lets the command take effect and drops only its
  // answer.
  if (rule && NotHeard(*rule)) return;

  QByteArray reply = rule && rule->kind == FaultKind::Error
                         ? BuildErrorReply(frame.station, frame.command, rule->status)
                         : shared_.engine.Handle(frame, parse, parity.error);
  if (reply.isEmpty()) return;
  if (shared_.verbose) std::fprintf(stderr, "plcsim: -> %s\n", qPrintable(FrameForLog(reply)));
  if (!rule) {
    Enqueue({0, Encode(reply, parity.soft), false});
    return;
  }
  if (rule->kind == FaultKind::NoReply) return;
  if (rule->kind == FaultKind::Script && rule->Step().noReply) {
    if (rule->Step().noise > 0) Enqueue({0, Noise(rule->Step().noise), false});
    return;
  }

  // Damage comes before the parity, so a damaged reply still has correct parity bits and fails
  // only in the intended way. BadParity flips them afterwards.
  QByteArray bytes = Encode(Damaged(reply, *rule, frame), parity.soft);
  if (rule->kind == FaultKind::BadParity) {
    for (auto& b : bytes) b = char(static_cast<uint8_t>(b) ^ 0x80);
  }
  if (bytes.isEmpty()) return;
  SendFaulty(bytes, *rule);
}

bool LinkSession::NotHeard(const FaultRule& rule) {
  switch (rule.kind) {
    case FaultKind::Silent:
      return true;
    case FaultKind::Stall:
      if (rule.p1 > 0) {
        stallMs_ = rule.p1;
        stallClock_.start();
      } else {
        stallForever_ = true;
      }
      return true;
    case FaultKind::Drop:
      // Queued like a reply, so that the line drops only after what is already waiting has been
      // sent.
      Enqueue({0, QByteArray(), true});
      return true;
    default:
      return false;
  }
}

// Positions in a reply: 0 ACK, 1-2 station, 3-4 command, 5-6 status, then data, with ETX at n - 3
// and the checksum in the last two. The replacements differ from the character they overwrite, so
// the fault is real for every value.
QByteArray LinkSession::Damaged(QByteArray reply, const FaultRule& rule, const CommFrame& frame) {
  const int n = reply.size();
  const int p1 = rule.p1;
  switch (rule.kind) {
    case FaultKind::BadSum:
      reply[n - 1] = reply.at(n - 1) == '0' ? '1' : '0';
      break;
    case FaultKind::Script:
      // A script step names its damage by kind; the kind Script stands for none, which also ends
      // the recursion.
      if (rule.Step().damage != FaultKind::Script) {
        FaultRule damage;
        damage.kind = rule.Step().damage;
        return Damaged(reply, damage, frame);
      }
      break;
    case FaultKind::BadAck:
      reply[0] = kNAK;
      break;
    case FaultKind::BadStation:
      reply[1] = reply.at(1) == 'F' ? 'E' : 'F';
      break;
    case FaultKind::BadCmd:
      reply[3] = reply.at(3) == '9' ? '8' : '9';
      break;
    case FaultKind::BadEtx:
      reply[n - 3] = '?';
      break;
    case FaultKind::Short:
      // Cutting n or more characters leaves an empty reply, which ProcessFrame does not send.
      reply.chop(std::clamp(p1 < 0 ? 1 : p1, 0, n));
      break;
    case FaultKind::Long:
      reply += QByteArray(p1 < 0 ? 1 : p1, '0');
      break;
    case FaultKind::Maxed:
      // ACK, station, command, "00", data, ETX, checksum: a good reply's
      // data all F, framed anew so that only the values are hostile.
      if (n > 10 && reply.mid(5, 2) == kPlcStatusOk)
        reply = BuildReplyFrame(frame.station, frame.command, QByteArray(n - 10, 'F'));
      break;
    default:
      break;
  }
  return reply;
}

void LinkSession::SendFaulty(const QByteArray& bytes, const FaultRule& rule) {
  const int p1 = rule.p1;
  const int p2 = rule.p2;
  switch (rule.kind) {
    case FaultKind::Delay:
      Enqueue({std::max(p1, 0), bytes, false});
      break;
    case FaultKind::Lag: {
      // Timed from the request's arrival, not from the reply before: a PLC
      // slow to answer goes on hearing the requests that come meanwhile.
      const int first = std::max(p1, 0);
      // With p2 given, replies alternate between the two lags; without it lagTurn_ is not
      // advanced.
      const int lag = (p2 >= 0 && (lagTurn_++ % 2) == 1) ? p2 : first;
      OutItem item{0, bytes, false, clock_.elapsed() + lag};
      // Set by hand because Enqueue fills pauseMs only for items without a due time.
      item.pauseMs = lag;
      Enqueue(std::move(item));
      break;
    }
    case FaultKind::Late:
      heldLate_ = bytes;
      break;
    case FaultKind::Split: {
      // At least one byte goes into the first part, and one into the second if there are two or
      // more. By default 11 bytes split into 5 and 6.
      const int at = std::clamp(p1 < 0 ? int(bytes.size()) / 2 : p1, 1, std::max(1, int(bytes.size()) - 1));
      Enqueue({0, bytes.left(at), false});
      Enqueue({p2 < 0 ? 30 : p2, bytes.mid(at), false});
      break;
    }
    case FaultKind::Trickle: {
      const int gap = p1 < 0 ? 5 : p1;
      for (int i = 0; i < bytes.size(); ++i) Enqueue({i == 0 ? 0 : gap, bytes.mid(i, 1), false});
      break;
    }
    case FaultKind::Flood:
      Enqueue({0, Noise(p1 < 0 ? 256 : p1), false});
      Enqueue({0, bytes, false});
      break;
    case FaultKind::Script: {
      const ReplyStep& step = rule.Step();
      if (step.noise > 0) Enqueue({0, Noise(step.noise), false});
      OutItem item{step.delayMs, bytes, false};
      // Held until that many more requests for this station have been heard; ProcessFrame counts
      // them in heard_.
      if (step.lateRequests > 0) item.releaseAt = heard_ + step.lateRequests;
      item.settledLeft = step.lateSettled;
      Enqueue(std::move(item));
      break;
    }
    case FaultKind::Babble: {
      // The reply never comes: the line carries noise until the time is up
      // (or the faults are cleared), one chunk after the other.
      const int total = p1 < 0 ? kBabbleDefaultMs : p1;
      // A gap of at least 1 ms keeps the loop below finite. A total of 100 ms with a gap of 30
      // queues four chunks, at 0, 30, 60 and 90.
      const int gap = std::max(p2 < 0 ? kBabbleDefaultGapMs : p2, 1);
      for (qint64 t = 0; t < total; t += gap) Enqueue({t == 0 ? 0 : gap, Noise(kBabbleChunk), false});
      break;
    }
    default:
      Enqueue({0, bytes, false});
      break;
  }
}

QByteArray LinkSession::Noise(int size) {
  // Never STX or ACK, so that no reply seems to begin inside the noise.
  QByteArray noise(size, '\0');
  for (auto& b : noise) {
    noise_ = noise_ * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after a short cycle.
    uint8_t v = uint8_t(noise_ >> 24);
    // Flipping this bit turns 02 into 12 and 06 into 16 hex, and neither is a forbidden value.
    if ((v & 0x7F) == kSTX || (v & 0x7F) == kACK) v ^= 0x10;
    b = char(v);
  }
  return noise;
}

void LinkSession::Enqueue(OutItem item) {
  // Taken before the wire time is added, so the journal can tell a deliberate pause from
  // transmission time. Bytes are emitted when the last of them would have arrived on a real line.
  if (item.dueMs < 0) item.pauseMs = item.waitMs;
  item.wireMs = WireMs(int(item.bytes.size()));
  item.waitMs += item.wireMs;
  // Evaluated before the push. If items are waiting already, the timer or the release of a held
  // front item will get to the new one, and the order is kept.
  const bool idle = out_.empty() && !outTimer_.isActive();
  out_.push_back(std::move(item));
  if (idle) Pump();
}

// Counts down the front item's settledLeft while it is held, and releases it at 0: with 2, the
// first call returns false and the second sends the item on its way and returns true.
bool LinkSession::SettledWhileHeld() {
  if (!FrontHeld() || out_.front().settledLeft <= 0) return false;
  if (--out_.front().settledLeft > 0) return false;
  out_.front().releaseAt = -1;
  Pump();
  return true;
}

void LinkSession::Pump() {
  if (out_.empty() || FrontHeld()) return;
  const int wait = FrontWaitMs();
  if (wait <= 0) {
    SendNext();
  } else {
    outTimer_.start(wait);
  }
}

int LinkSession::FrontWaitMs() const {
  const OutItem& front = out_.front();
  if (front.dueMs < 0) return front.waitMs;
  // An overdue item waits only for its wire time. Due at 1000 with 15 ms on the wire, it waits 55
  // ms when asked at 960 and 15 ms when asked at 1100.
  return int(std::max<qint64>(front.dueMs - clock_.elapsed(), 0) + front.waitMs);
}

// Sends the front item and goes straight on with those that need no wait. It stops at a held item
// or restarts the timer for the next one.
void LinkSession::SendNext() {
  while (!out_.empty() && !FrontHeld()) {
    OutItem item = std::move(out_.front());
    out_.pop_front();
    if (item.drop) {
      // Nothing queued behind a drop may go out, since the line it was meant for is gone.
      out_.clear();
      emit DropLine();
      return;
    }
    shared_.journal.RecordSent(item.bytes, item.pauseMs, item.wireMs);
    emit Send(item.bytes);
    if (out_.empty() || FrontHeld()) return;
    const int wait = FrontWaitMs();
    if (wait > 0) {
      outTimer_.start(wait);
      return;
    }
  }
}

}  // namespace plcsim
